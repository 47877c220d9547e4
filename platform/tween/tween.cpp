/*
 * Forwards each call on a handle to the tween's data in its system, looking it up afresh every
 * time, so a stale handle changes nothing and can still be chained.
 */
#include "platform/tween/tween.h"

#include <algorithm>

#include "platform/tween/tween_system.h"

namespace dm {

Tween Tween::SetEase(Ease ease) const {
  if (auto* t = system_ ? system_->Find(*this) : nullptr) t->EaseKind = ease;
  return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
  if (auto* t = system_ ? system_->Find(*this) : nullptr) {
    t->Loops = loops < 0 ? -1 : std::max(1, loops);
    t->Loop = type;
  }
  return *this;
}

Tween Tween::SetDelay(float seconds) const {
  if (auto* t = system_ ? system_->Find(*this) : nullptr)
    if (!t->Started) t->Delay = std::max(0.0f, seconds);
  return *this;
}

Tween Tween::SetUpdate(TweenClock clock) const {
  if (auto* t = system_ ? system_->Find(*this) : nullptr) t->Clock = clock;
  return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
  if (auto* t = system_ ? system_->Find(*this) : nullptr) t->Completed = std::move(callback);
  return *this;
}

void Tween::Kill() const {
  // Release takes only a slot index, so Find must first match the generation; otherwise a stale
  // handle could end a newer tween reusing the slot.
  if (system_ && system_->Find(*this)) system_->Release(index_);
}

bool Tween::IsActive() const { return system_ && system_->Find(*this); }

}  // namespace dm
