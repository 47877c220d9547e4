#pragma once
// The tween system: one per engine, registered as an EngineSystem. Once a frame it advances
// every tween by the frame's game or real delta (each tween's own clock) and writes the value
// into its target: a transform's local scale, a graphic's colour or a rect's anchored
// position.
//
// Invariants:
// - Targets are held by handle (object handle plus component id), never by pointer; a tween
//   whose target has been destroyed ends silently on its next frame, without its callback.
// - A tween created during a frame is first advanced in the next frame: it was created at this
//   frame's clock reading, so this frame's delta lies before it began.
// - The start value is read when the tween starts (after its delay), not when it is created.
// - Completion callbacks run after the tween has been released, so a callback may start new
//   tweens on the same target (chains) or kill others; tweens created there wait for the next
//   frame.
//
// Engines normally get their system from the host. Tweens::Init (and every Tweens:: call)
// installs one on an engine that has none; the engine adopts it and destroys it with itself,
// after its objects.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/engine_system.h"
#include "platform/engine/handle.h"
#include "platform/tween/shake_path.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_settings.h"

namespace dm {

class Component;
class Engine;
class Graphic;
class RectTransform;
class SceneObject;

class TweenSystem final : public EngineSystem {
 public:
  // Registers itself with the engine.
  explicit TweenSystem(Engine& engine, const TweenSettings& settings = TweenSettings::Project());
  ~TweenSystem() override;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  // The engine's system, or nullptr when it has none.
  static TweenSystem* For(const Engine& engine);
  // The engine's system; when it has none, one with the project's settings is created and
  // adopted by the engine.
  static TweenSystem& Ensure(Engine& engine);

  Engine& GetEngine() const { return engine_; }
  const TweenSettings& Settings() const { return settings_; }
  // For tweens created from now on.
  void SetSettings(const TweenSettings& settings) { settings_ = settings; }

  Tween ScaleTo(SceneObject& object, glm::vec3 to, float duration);
  // Only the y component moves; x and z keep whatever they hold each frame.
  Tween ScaleYTo(SceneObject& object, float to, float duration);
  Tween ColorTo(Graphic& graphic, glm::vec4 to, float duration);
  Tween AnchorPosTo(RectTransform& rect, glm::vec2 to, float duration);
  // Shakes the local scale around the value it has when the shake starts (see ShakePath) and
  // ends on exactly that value. Linear unless SetEase says otherwise.
  Tween ShakeScale(SceneObject& object, float duration, glm::vec3 strength, int vibrato, float randomness,
                   bool fadeOut);

  // Kills, without completing, every tween on the object's transform (scale, Y scale,
  // shakes), or on one component (colour, anchored position). Returns how many.
  int Kill(const SceneObject& object);
  int Kill(const Component& component);
  int KillAll();
  bool IsTweening(const SceneObject& object) const;
  bool IsTweening(const Component& component) const;
  int ActiveCount() const { return activeCount_; }

  SystemPhase Phase() const override { return SystemPhase::Logic; }
  void Frame(double deltaTime, double realDelta) override;

 private:
  friend class Tween;
  enum class Property : std::uint8_t { Scale, ScaleY, Color, AnchorPos, Shake };
  struct Data {
    std::uint32_t Generation = 1;
    bool Active = false;
    bool Started = false;
    Property What = Property::Scale;
    Ease EaseKind = Ease::Linear;
    LoopType Loop = LoopType::Restart;
    TweenClock Clock = TweenClock::Game;
    ObjectHandle Object;
    std::uint64_t ComponentId = 0;  // 0: the object's transform
    long long CreatedFrame = 0;
    glm::vec4 From{0.0f};
    glm::vec4 To{0.0f};
    float Duration = 0.0f;
    double Delay = 0.0;
    double Elapsed = 0.0;  // within the current loop
    int Loops = 1;         // -1: endless
    int LoopsDone = 0;
    // Shakes only.
    glm::vec3 Strength{0.0f};
    int Vibrato = 0;
    float Randomness = 0.0f;
    bool FadeOut = false;
    ShakePath Path;
    std::function<void()> Completed;
  };

  Tween Add(Property what, ObjectHandle object, std::uint64_t componentId, glm::vec4 to, float duration);
  Data* Find(const Tween& tween);
  const Data* Find(const Tween& tween) const;
  void Release(std::uint32_t index);
  void Advance(std::uint32_t index, double delta);
  // Reads the target's current value (start) or writes the value at `progress` of a loop.
  bool Begin(Data& t, SceneObject& object, Component* component);
  void Apply(Data& t, SceneObject& object, Component* component, float progress);

  Engine& engine_;
  TweenSettings settings_;
  std::vector<Data> tweens_;
  std::vector<std::uint32_t> free_;
  int activeCount_ = 0;
  std::uint64_t random_ = 0x5DEECE66Dull;
};

}  // namespace dm
