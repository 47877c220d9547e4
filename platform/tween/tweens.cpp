/*
 * Forwards each tween request to the TweenSystem of the engine that its target belongs to. Calls
 * that start a tween reach it through SystemOf, which uses Ensure, while Kill and IsTweening look
 * it up with For and accept that there may be none. Pointer overloads test for null and then call
 * the reference overloads, so each kind of tween has a single route into the system. Nothing is
 * stored here; running tweens are the system's business.
 */
#include "platform/tween/tweens.h"

#include "platform/engine/engine.h"
#include "platform/engine/graphic.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/scene_object.h"
#include "platform/tween/tween_system.h"

namespace dm::Tweens {
namespace {

// Start calls need a system to hold the new tween, hence Ensure here and not For.
TweenSystem& SystemOf(const SceneObject& object) { return TweenSystem::Ensure(object.GetEngine()); }
TweenSystem& SystemOf(const Component& component) { return SystemOf(component.Object()); }

}  // namespace

void Init() { Init(Engine::Current()); }
void Init(Engine& engine) { TweenSystem::Ensure(engine); }

// One number becomes a uniform vector: 1.2 is passed on as (1.2, 1.2, 1.2).
Tween Scale(SceneObject& object, float to, float duration) { return Scale(object, glm::vec3(to), duration); }
Tween Scale(SceneObject& object, glm::vec3 to, float duration) {
  return SystemOf(object).ScaleTo(object, to, duration);
}
Tween Scale(SceneObject* object, float to, float duration) {
  // The default-constructed Tween is the stale handle callers get for a null target, so chained
  // options need no null check.
  return object ? Scale(*object, to, duration) : Tween();
}

Tween ScaleY(SceneObject& object, float to, float duration) {
  return SystemOf(object).ScaleYTo(object, to, duration);
}
Tween ScaleY(SceneObject* object, float to, float duration) {
  return object ? ScaleY(*object, to, duration) : Tween();
}

Tween Color(Graphic& graphic, glm::vec4 to, float duration) {
  return SystemOf(graphic).ColorTo(graphic, to, duration);
}
Tween Color(Graphic* graphic, glm::vec4 to, float duration) {
  return graphic ? Color(*graphic, to, duration) : Tween();
}

Tween AnchorPos(RectTransform& rect, glm::vec2 to, float duration) {
  return SystemOf(rect).AnchorPosTo(rect, to, duration);
}
Tween AnchorPos(RectTransform* rect, glm::vec2 to, float duration) {
  return rect ? AnchorPos(*rect, to, duration) : Tween();
}

Tween ShakeScale(SceneObject& object, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  return ShakeScale(object, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}
Tween ShakeScale(SceneObject& object, float duration, glm::vec3 strength, int vibrato, float randomness,
                 bool fadeOut) {
  return SystemOf(object).ShakeScale(object, duration, strength, vibrato, randomness, fadeOut);
}
// Goes through the float overload, which spreads the strength over the three axes before the
// system is called.
Tween ShakeScale(SceneObject* object, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  return object ? ShakeScale(*object, duration, strength, vibrato, randomness, fadeOut) : Tween();
}

// Killing and asking never install a system: an engine without one has no tweens.
int Kill(const SceneObject& object) {
  TweenSystem* system = TweenSystem::For(object.GetEngine());
  // With no system there is nothing to stop, so the count is 0.
  return system ? system->Kill(object) : 0;
}
int Kill(const Component& component) {
  TweenSystem* system = TweenSystem::For(component.GetEngine());
  return system ? system->Kill(component) : 0;
}
int Kill(const SceneObject* object) { return object ? Kill(*object) : 0; }
int Kill(const Component* component) { return component ? Kill(*component) : 0; }

bool IsTweening(const SceneObject& object) {
  const TweenSystem* system = TweenSystem::For(object.GetEngine());
  return system && system->IsTweening(object);
}
bool IsTweening(const Component& component) {
  const TweenSystem* system = TweenSystem::For(component.GetEngine());
  return system && system->IsTweening(component);
}

}  // namespace dm::Tweens
