#pragma once
// Moves the job search's scan band across the map and round again, like a radar's sweep, for
// as long as its object is active. It starts from the left edge at every showing.
#include "platform/engine/component.h"

namespace dm {

class SweepMotion : public Component {
 public:
  float Width = 800.0f;         // the map's width the band crosses
  float SecondsPerPass = 1.6f;  // game time

  void OnEnable() override;
  void OnFrame() override;

 private:
  float progress_ = 0.0f;
  void Place();
};

}  // namespace dm
