#pragma once
// On the cockpit piece's root (Canvas/PlayPanel/Cockpit): its buttons and the on-screen
// driving controls' (pieces/drive_controls.json) call this, and it hands each call to the
// scene's one Cockpit — the drive's PlayController or the tutorial's
// TruckTutorial — so the same piece serves both scenes.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace dm {

class Cockpit;

class CockpitPanel final : public Component {
 public:
  void OnBtnClick(const std::string& btnname);
  void ChangeTruckSpeed(int value);
  void CloseWeatherPopUp();
  void OnHandBrakeDown();
  void OnHandBrakeUp();
  void OnGasPressedCheckIsEngineStart();

  // The scene's cockpit, found once; null (logged) in a scene without one.
  Cockpit* Controller();

 private:
  ComponentHandle<Cockpit> controller_;
};

}  // namespace dm
