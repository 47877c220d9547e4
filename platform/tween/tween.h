#pragma once
// A handle to one running tween, returned by the Tweens:: calls so that its options can be
// chained:
//
//   Tweens::Scale(object, 1.2f, 0.5f).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
//
// The handle names the tween by slot and generation: once the tween has finished or been
// killed, the handle goes stale and every call on it does nothing. A default-constructed
// handle (what a call on a missing target returns) is stale from the start. Handles are valid
// while their engine's tween system lives.
#include <cstdint>
#include <functional>

#include "platform/tween/tween_settings.h"

namespace dm {

class TweenSystem;

// Restart: every loop runs from the start value again. Yoyo: loops alternate forwards and
// backwards, so a there-and-back is two loops.
enum class LoopType : std::uint8_t { Restart, Yoyo };

class Tween {
 public:
  Tween() = default;

  Tween SetEase(Ease ease) const;
  // loops: how many times the tween runs (1 by default); -1 runs without end and never
  // completes. Values below -1 count as -1, 0 as 1.
  Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
  // Seconds (of the tween's clock) before it starts; the start value is read when it starts.
  // No effect once the tween has started.
  Tween SetDelay(float seconds) const;
  Tween SetUpdate(TweenClock clock) const;
  // Called once, after the last loop has reached its end value. Not called when the tween is
  // killed or its target is destroyed.
  Tween OnComplete(std::function<void()> callback) const;

  // Stops the tween where it is, without completing it.
  void Kill() const;
  bool IsActive() const;

  bool operator==(const Tween&) const = default;

 private:
  friend class TweenSystem;
  Tween(TweenSystem* system, std::uint32_t index, std::uint32_t generation)
      : system_(system), index_(index), generation_(generation) {}

  TweenSystem* system_ = nullptr;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace dm
