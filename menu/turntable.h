#pragma once
// Turns the garage's display platform slowly about its vertical axis, in game time.
#include "platform/engine/component.h"

namespace dm {

class Turntable : public Component {
 public:
  float DegreesPerSecond = 12.0f;
  void OnFrame() override;

 private:
  float angle_ = 0.0f;
};

}  // namespace dm
