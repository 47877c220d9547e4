#pragma once
// The welcome scene's controller: it waits a few seconds of real time and loads the loading
// screen.
#include "platform/engine/component.h"

namespace dm {

class WelcomeOneTime : public Component {
 public:
  float waittime = 5.0f;  // seconds of real time before "GameLoading"

  WelcomeOneTime();
  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  Sequence LoadSceneCo();
};

}  // namespace dm
