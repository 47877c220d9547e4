#pragma once
// Steady time that stands still while paused, so that a window paused on focus loss does not
// find its real-time waits run out when it comes back.
#include "platform/engine/clock.h"

namespace dm {

class PausableClock final : public Clock {
 public:
  double Now() const override { return paused_ ? pausedAt_ : steady_.Now() - pausedTotal_; }
  void SetPaused(bool paused) {
    if (paused == paused_) return;
    if (paused) {
      pausedAt_ = Now();
    } else {
      pausedTotal_ = steady_.Now() - pausedAt_;
    }
    paused_ = paused;
  }
  bool Paused() const { return paused_; }

 private:
  SteadyClock steady_;
  bool paused_ = false;
  double pausedAt_ = 0.0;
  double pausedTotal_ = 0.0;
};

}  // namespace dm
