#pragma once
// The game's tweening calls. Each starts a tween on its target with the project's default
// ease and clock (TweenSettings) and returns a handle to chain options on:
//
//   Tweens::Scale(object, 1.2f, 0.5f).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
//   Tweens::Color(image, {1, 1, 1, 0}, 3.0f).OnComplete([this] { OffCamera360icon(); });
//   Tweens::Kill(outline);  // stops its tweens where they are; no callbacks
//
// A tween runs on its target's engine, installing that engine's TweenSystem if it has none.
// Pointer forms do nothing for nullptr and return a stale handle, so that operations on
// missing scene content do nothing.
#include <glm/glm.hpp>

#include "platform/tween/ease.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_settings.h"

namespace dm {

class Component;
class Engine;
class Graphic;
class RectTransform;
class SceneObject;

namespace Tweens {

// Makes sure the engine (the current one, or the given one) has a tween system with the
// project's settings; no effect when it already has one.
void Init();
void Init(Engine& engine);

// The object's local scale, to (to, to, to) or to a vector.
Tween Scale(SceneObject& object, float to, float duration);
Tween Scale(SceneObject& object, glm::vec3 to, float duration);
Tween Scale(SceneObject* object, float to, float duration);
// The local scale's y alone.
Tween ScaleY(SceneObject& object, float to, float duration);
Tween ScaleY(SceneObject* object, float to, float duration);
// An image's or a text's colour, all four channels.
Tween Color(Graphic& graphic, glm::vec4 to, float duration);
Tween Color(Graphic* graphic, glm::vec4 to, float duration);
// A rect's anchored position, continuously (never snapped to whole units).
Tween AnchorPos(RectTransform& rect, glm::vec2 to, float duration);
Tween AnchorPos(RectTransform* rect, glm::vec2 to, float duration);
// Shakes the local scale around its value when the shake starts, `vibrato` times, by up to
// `strength` on each axis, each shake turned up to `randomness` degrees from the reverse of
// the last, shrinking towards the end with `fadeOut`; it ends on the scale it started from.
Tween ShakeScale(SceneObject& object, float duration, float strength = 1.0f, int vibrato = 10,
                 float randomness = 90.0f, bool fadeOut = true);
Tween ShakeScale(SceneObject& object, float duration, glm::vec3 strength, int vibrato = 10,
                 float randomness = 90.0f, bool fadeOut = true);
Tween ShakeScale(SceneObject* object, float duration, float strength = 1.0f, int vibrato = 10,
                 float randomness = 90.0f, bool fadeOut = true);

// Kill without completing: the target keeps the value it has now and no callback runs.
// An object's tweens are those on its transform (scale, Y scale, shakes); a component's are
// its colour or anchored-position tweens. Returns how many were killed.
int Kill(const SceneObject& object);
int Kill(const Component& component);
int Kill(const SceneObject* object);
int Kill(const Component* component);
bool IsTweening(const SceneObject& object);
bool IsTweening(const Component& component);

}  // namespace Tweens
}  // namespace dm
