#pragma once
// The tutorial drive's controller (scene "PlayTutorial"): a free drive in a truck that stands
// ready on the practice ground, with the drive's own cockpit (the Cockpit it derives from,
// under the tutorial's rules) and the instruction pages over it (TruckTutorialWalkThrough and
// TutorialSystem on the same object). No job, cargo, fuel rules, pause or mode choice.
//
//   created       reclaim memory, report the truck to this controller, "StartingCo"
//   "StartingCo"  the loading bar 10..100 in real-time steps; camera on the truck with a near
//                 clip of 0.1 and the on-screen controls in the stored scheme and side (the
//                 drive's DriveControlsLayout); then the cockpit and page one
//   pages done    "LoadingHome": pages hidden, "IsTruckTutorial" = "No", the closing panel
//   "LetsGo"      the loading panel, then the menu ("GamePlay")
//
// The cab against the drive's: a limiter of 5 steps of 10 km/h, the near clip on the cab,
// wheel and chase views, the camera's fixed views on the tutorial's own anchors, no truck
// lamps or mirrors switched, and a hand brake that ramps by `dragvalue` a frame.
#include <string>

#include "drive/cockpit.h"
#include "platform/engine/handle.h"
#include "platform/engine/sequence.h"

namespace dm {

class MiniMapFollower;
class Slider;
class VehicleController;

class TruckTutorial final : public Cockpit {
 public:
  ObjectHandle LetsGo;
  ObjectHandle TempInstructionsHolder;
  ObjectHandle Truck;
  ObjectHandle PlayPanel, LoadingPanel;
  ComponentHandle<Slider> LoadingSlider;
  ComponentHandle<MiniMapFollower> miniMapFollower;
  ObjectHandle OldWheelcamPos, WheelCameraPosition, TopCameraPosition, LeftSideCameraPosition, RightSideCameraPoition,
      FrontCameraPosition;
  float dragvalue = 0.011f;

  TruckTutorial();

  void OnBtnClick(const std::string& btnname) override;
  // The gas pedal's press: the drive's engine arrow has no place in the tutorial.
  void OnGasPressedCheckIsEngineStart() override {}

  VehicleController* TruckController() const;
  VehicleController* CockpitTruck() const override { return TruckController(); }

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;

  // VehicleGameHooks: the truck keeps the fuel and top speed the scene gives it.
  VehicleHooksRole HooksRole() const override { return VehicleHooksRole::Tutorial; }

 protected:
  void SetFixedCameraPos(int number) override;

 private:
  void SetLoadingBar(float value);
  Sequence StartingCo();
};

}  // namespace dm
