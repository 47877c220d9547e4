#include "platform/tween/tween_system.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/graphic.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/scene_object.h"

namespace dm {
namespace {

// Frames of 1/60 s add up to 0.2 s only within rounding; a hair of slack keeps a 12-frame
// tween from spilling into a 13th frame.
constexpr double kEndSlack = 1e-6;

}  // namespace

TweenSettings& TweenSettings::Project() {
  static TweenSettings settings;
  return settings;
}

TweenSystem::TweenSystem(Engine& engine, const TweenSettings& settings) : engine_(engine), settings_(settings) {
  engine_.AddSystem(this);
}

TweenSystem::~TweenSystem() { engine_.RemoveSystem(this); }

TweenSystem* TweenSystem::For(const Engine& engine) { return engine.GetSystem<TweenSystem>(); }

TweenSystem& TweenSystem::Ensure(Engine& engine) {
  if (TweenSystem* existing = For(engine)) return *existing;
  // The engine owns this one and destroys it after its objects, so it never outlives it.
  return static_cast<TweenSystem&>(engine.AdoptSystem(std::make_unique<TweenSystem>(engine)));
}

// ---------------------------------------------------------------- creation

Tween TweenSystem::Add(Property what, ObjectHandle object, std::uint64_t componentId, glm::vec4 to, float duration) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = std::uint32_t(tweens_.size());
    tweens_.emplace_back();
  }
  Data& t = tweens_[index];
  const std::uint32_t generation = t.Generation;
  t = Data{};
  t.Generation = generation;
  t.Active = true;
  t.What = what;
  t.EaseKind = what == Property::Shake ? Ease::Linear : settings_.DefaultEase;
  t.Clock = settings_.DefaultClock;
  t.Object = object;
  t.ComponentId = componentId;
  t.CreatedFrame = engine_.Time().FrameCount;
  t.To = to;
  t.Duration = std::max(0.0f, duration);
  ++activeCount_;
  return Tween(this, index, generation);
}

Tween TweenSystem::ScaleTo(SceneObject& object, glm::vec3 to, float duration) {
  return Add(Property::Scale, object.Handle(), 0, glm::vec4(to, 0.0f), duration);
}

Tween TweenSystem::ScaleYTo(SceneObject& object, float to, float duration) {
  return Add(Property::ScaleY, object.Handle(), 0, glm::vec4(0.0f, to, 0.0f, 0.0f), duration);
}

Tween TweenSystem::ColorTo(Graphic& graphic, glm::vec4 to, float duration) {
  return Add(Property::Color, graphic.Object().Handle(), graphic.Id(), to, duration);
}

Tween TweenSystem::AnchorPosTo(RectTransform& rect, glm::vec2 to, float duration) {
  return Add(Property::AnchorPos, rect.Object().Handle(), rect.Id(), glm::vec4(to, 0.0f, 0.0f), duration);
}

Tween TweenSystem::ShakeScale(SceneObject& object, float duration, glm::vec3 strength, int vibrato,
                              float randomness, bool fadeOut) {
  Tween tween = Add(Property::Shake, object.Handle(), 0, glm::vec4(0.0f), duration);
  Data& t = tweens_[tween.index_];
  t.Strength = strength;
  t.Vibrato = vibrato;
  t.Randomness = randomness;
  t.FadeOut = fadeOut;
  return tween;
}

// ---------------------------------------------------------------- handles

TweenSystem::Data* TweenSystem::Find(const Tween& tween) {
  if (tween.index_ >= tweens_.size()) return nullptr;
  Data& t = tweens_[tween.index_];
  return t.Active && t.Generation == tween.generation_ ? &t : nullptr;
}

const TweenSystem::Data* TweenSystem::Find(const Tween& tween) const {
  return const_cast<TweenSystem*>(this)->Find(tween);
}

void TweenSystem::Release(std::uint32_t index) {
  Data& t = tweens_[index];
  if (!t.Active) return;
  t.Active = false;
  ++t.Generation;
  if (t.Generation == 0) t.Generation = 1;
  t.Completed = nullptr;
  t.Path = ShakePath();
  free_.push_back(index);
  --activeCount_;
}

namespace {

// Whose a live tween is. Killing and asking must agree: an object's own tweens are those of
// its transform, not of its components.
template <class Data>
bool OnObject(const Data& t, const SceneObject& object) {
  return t.Active && t.ComponentId == 0 && t.Object == object.Handle();
}

template <class Data>
bool OnComponent(const Data& t, const Component& component) {
  return t.Active && t.ComponentId == component.Id();
}

}  // namespace

int TweenSystem::Kill(const SceneObject& object) {
  int killed = 0;
  for (std::uint32_t i = 0; i < tweens_.size(); ++i)
    if (OnObject(tweens_[i], object)) {
      Release(i);
      ++killed;
    }
  return killed;
}

int TweenSystem::Kill(const Component& component) {
  int killed = 0;
  for (std::uint32_t i = 0; i < tweens_.size(); ++i)
    if (OnComponent(tweens_[i], component)) {
      Release(i);
      ++killed;
    }
  return killed;
}

int TweenSystem::KillAll() {
  const int killed = activeCount_;
  for (std::uint32_t i = 0; i < tweens_.size(); ++i) Release(i);
  return killed;
}

bool TweenSystem::IsTweening(const SceneObject& object) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const Data& t) { return OnObject(t, object); });
}

bool TweenSystem::IsTweening(const Component& component) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const Data& t) { return OnComponent(t, component); });
}

// ---------------------------------------------------------------- the frame

void TweenSystem::Frame(double deltaTime, double realDelta) {
  const long long frame = engine_.Time().FrameCount;
  // Tweens that callbacks add during the walk land beyond `count` or in released slots; the
  // creation frame check skips the latter.
  const std::uint32_t count = std::uint32_t(tweens_.size());
  for (std::uint32_t i = 0; i < count; ++i) {
    const Data& t = tweens_[i];
    if (!t.Active || t.CreatedFrame == frame) continue;
    Advance(i, t.Clock == TweenClock::Real ? realDelta : deltaTime);
  }
}

void TweenSystem::Advance(std::uint32_t index, double delta) {
  Data* t = &tweens_[index];
  SceneObject* object = engine_.Resolve(t->Object);
  Component* component = object && t->ComponentId != 0 ? object->FindComponentById(t->ComponentId) : nullptr;
  if (!object || object->IsDestroyPending() || (t->ComponentId != 0 && !component)) {
    Release(index);  // the target is gone (or going at the end of this frame): end quietly
    return;
  }
  if (!t->Started) {
    if (t->Delay > 0.0) {
      t->Delay -= delta;
      if (t->Delay > 0.0) return;
      delta = -t->Delay;
      t->Delay = 0.0;
    }
    if (!Begin(*t, *object, component)) {
      Release(index);
      return;
    }
  }
  t->Elapsed += delta;
  for (;;) {
    if (t->Elapsed + kEndSlack < double(t->Duration)) {
      Apply(*t, *object, component, float(t->Elapsed / double(t->Duration)));
      return;
    }
    ++t->LoopsDone;
    if (t->Loops >= 0 && t->LoopsDone >= t->Loops) break;
    // The next loop starts with what this one overran; a zero-length tween takes one loop a
    // frame rather than spinning here for ever.
    t->Elapsed = t->Duration > 0.0f ? std::max(0.0, t->Elapsed - double(t->Duration)) : 0.0;
    if (t->What == Property::Shake && t->Loop == LoopType::Restart)
      t->Path = ShakePath(t->Strength, t->Vibrato, t->Randomness, t->FadeOut, random_);
    if (t->Duration <= 0.0f) {
      Apply(*t, *object, component, 0.0f);
      return;
    }
  }
  // The last loop ends exactly on its end: the target value, or for a Yoyo that ran an even
  // number of loops, the start value. Apply reads the loop's direction from LoopsDone.
  --t->LoopsDone;
  Apply(*t, *object, component, 1.0f);
  std::function<void()> completed = std::move(t->Completed);
  Release(index);
  if (completed) completed();
}

bool TweenSystem::Begin(Data& t, SceneObject& object, Component* component) {
  t.Started = true;
  const glm::vec3 scale = object.GetTransform().LocalScale();
  switch (t.What) {
    case Property::Scale: t.From = glm::vec4(scale, 0.0f); return true;
    case Property::ScaleY: t.From = glm::vec4(0.0f, scale.y, 0.0f, 0.0f); return true;
    case Property::Shake:
      t.From = glm::vec4(scale, 0.0f);
      t.Path = ShakePath(t.Strength, t.Vibrato, t.Randomness, t.FadeOut, random_);
      return true;
    case Property::Color:
      if (auto* graphic = dynamic_cast<Graphic*>(component)) {
        t.From = graphic->Color;
        return true;
      }
      return false;
    case Property::AnchorPos:
      if (auto* rect = dynamic_cast<RectTransform*>(component)) {
        t.From = glm::vec4(rect->AnchoredPosition, 0.0f, 0.0f);
        return true;
      }
      return false;
  }
  return false;
}

void TweenSystem::Apply(Data& t, SceneObject& object, Component* component, float progress) {
  // Odd loops of a Yoyo run backwards: the same curve, travelled from its end.
  const bool backwards = t.Loop == LoopType::Yoyo && t.LoopsDone % 2 == 1;
  const float eased = EaseValue(t.EaseKind, backwards ? 1.0f - progress : progress);
  const glm::vec4 value = t.From + (t.To - t.From) * eased;
  Transform& transform = object.GetTransform();
  switch (t.What) {
    case Property::Scale: transform.SetLocalScale(glm::vec3(value)); break;
    case Property::ScaleY: {
      glm::vec3 scale = transform.LocalScale();
      scale.y = value.y;
      transform.SetLocalScale(scale);
      break;
    }
    case Property::Shake: transform.SetLocalScale(glm::vec3(t.From) + t.Path.OffsetAt(eased)); break;
    // The component's type was checked when the tween began, and its id never changes hands.
    case Property::Color: static_cast<Graphic*>(component)->Color = value; break;
    case Property::AnchorPos: static_cast<RectTransform*>(component)->AnchoredPosition = glm::vec2(value); break;
  }
}

}  // namespace dm
