#pragma once
// The tutorial drive's controller (scene "PlayTutorial"): a free drive in a truck that stands
// ready on the practice ground, the drive's own cockpit over it, and the instruction pages
// (TruckTutorialWalkThrough, TutorialSystem on the same object).
//
//   created       reclaim memory, report the truck to this controller, "StartingCo"
//   "StartingCo"  the loading bar 10..100 in real-time steps; camera on the truck with a near
//                 clip of 0.1 and the on-screen steering wheel; then the cockpit and page one
//   pages done    "LoadingHome": pages hidden, "IsTruckTutorial" = "No", the closing panel
//   "LetsGo"      the loading panel, then the menu ("GamePlay")
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/sequence.h"
#include "platform/vehicle/vehicle_game_hooks.h"

namespace dm {

class MiniMapFollower;
class Slider;
class TruckTutorialWalkThrough;
class VehicleController;

class TruckTutorial final : public Component, public VehicleGameHooks {
 public:
  ObjectHandle LetsGo;
  ObjectHandle TempInstructionsHolder;
  ObjectHandle Truck;
  ObjectHandle PlayPanel, LoadingPanel;
  ComponentHandle<Slider> LoadingSlider;
  ComponentHandle<MiniMapFollower> miniMapFollower;

  TruckTutorial();

  void OnBtnClick(const std::string& btnname);
  void OnGasPressedCheckIsEngineStart() {}

  VehicleController* TruckController() const;

  void OnCreate() override;
  void OnFirstFrame() override;

  // VehicleGameHooks: the truck keeps the fuel and top speed the scene gives it.
  VehicleHooksRole HooksRole() const override { return VehicleHooksRole::Tutorial; }

 private:
  void SetLoadingBar(float value);
  Sequence StartingCo();
};

}  // namespace dm
