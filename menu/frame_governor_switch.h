#pragma once
// The display settings' "AUTO QUALITY" switch: a button whose caption (child "Text") shows
// whether the frame-time governor is on, and whose click turns it over. The governor lowers
// the picture's detail while frames run slow (platform/render/frame_governor.h).
#include "platform/engine/component.h"

namespace dm {

class FrameGovernorSwitch final : public Component {
 public:
  void OnCreate() override;
  void OnEnable() override;
  void Toggle();

 private:
  void ShowChoice();
};

}  // namespace dm
