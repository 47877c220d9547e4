#pragma once
// Pulses its object's height: Y scale to 10, then 3, then 10 again, a second each, for as
// long as the object exists.
#include "platform/engine/component.h"
#include "platform/tween/ease.h"

namespace dm {

class ScaleUpDown : public Component {
 public:
  static constexpr float High = 10.0f;
  static constexpr float Low = 3.0f;
  static constexpr float PulseSeconds = 1.0f;

  Ease Easytype = Ease::Linear;
  float ScaleToValue = 1.0f;  // the height the current pulse goes to

  void OnFirstFrame() override;

  // Starts the next pulse; each pulse starts the one after it when it completes.
  void Scale();
};

}  // namespace dm
