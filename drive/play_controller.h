#pragma once
// The drive scene's controller. Its duties are split by file:
//   play_controller.cpp         the start ("StartingCo"), the job and mode choice, the job
//                               set-up, restart and leaving
//   play_controller_finish.cpp  delivery ("OnJobCompleteCo"), game over ("OnGameOver"), the
//                               reckless deduction and the game-over panel's commands
//   cockpit_drive.cpp           the cab's rows only the drive has: pause, large map, links
//   cockpit_pause.cpp           "PauseCo" and resume
//   cockpit_fuel.cpp            the fuel warnings, the fuel pop-up and its commands
//   controls/play_controller_controls.cpp  the control scheme and side and the pause menu's
//                               sections (the on-screen controls' layout: DriveControlsLayout)
// The cab itself (engine key, gear, lights, indicators, horn, mirrors, camera views, limiter,
// weather, hand brake, seat belt, the per-frame rules) is the Cockpit it derives from, shared
// with the tutorial.
// It is also what the truck's VehicleController reports to (hard hits, start figures).
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "ads/rewarded_ad_receivers.h"
#include "drive/cockpit.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/sequence.h"
#include "platform/vehicle/vehicle_game_hooks.h"

namespace dm {

class AudioSource;
class Button;
class DriveControlsLayout;
class GamePlayVehiclesHandler;
class Image;
class JobDetail;
class MiniMapFollower;
class Slider;
class Text;
class VehicleCargoSetup;
class VehicleController;

class PlayController final : public Cockpit, public PlayFreeCashReceiver {
 public:
  // ---- drive start and job set-up
  ObjectHandle Environment;
  std::vector<ComponentHandle<JobDetail>> jobDetails;
  ObjectHandle MiniMapBase;
  ComponentHandle<GamePlayVehiclesHandler> _GamePlayVehiclesHandler;
  ComponentHandle<MiniMapFollower> MiniMap;
  ObjectHandle JobCargoSelectionPanel, ModeSelectionPanel, PlayPanel, LoadingPanel;
  ObjectHandle LetsPlayBtn, PauseBtn;
  ComponentHandle<Text> LoadingText;
  ComponentHandle<Slider> LoadingSlider;
  std::vector<ComponentHandle<Text>> JobTitleTexts, FromCountryTexts, ToCountryTexts, RewardAmountText;
  std::vector<ObjectHandle> MiniMapBigLocations;
  ObjectHandle FinishPoints;  // found in the Environment when the scene gives none
  std::vector<ComponentHandle<Text>> TotalCashText;
  ComponentHandle<Text> RefillAmountText;
  std::int32_t ReFillFuelTankAmount = 100;
  std::int32_t OnTimeBonus = 0;

  // ---- delivery and game over
  ObjectHandle CompletePanel, GameOverPanel, GameOverHolder, GameOverModeSelection;
  ComponentHandle<Image> ParkingImage;
  ComponentHandle<Text> GoldRewardedText, RecklessDeductionText, OnTimeBonusText, TotalJobGoldText;
  std::int32_t RecklessDeduction = 0;
  std::int32_t TotalJobGold = 0;
  std::int32_t StoppedAtCheckPointReward = 0;
  std::int32_t NotStoppedAtCheckPointReward = 0;

  // ---- the cab's parts only the drive has
  ObjectHandle PausePanel, PauseJobDescriptionSection, ControlSideSection;
  ObjectHandle MiniMapBig;

  // ---- fuel
  ComponentHandle<Image> FuelImage;  // its object carries the fuel alarm's source
  ObjectHandle FuelPopUp, FuelPopUpCloseBtn, FuelRefilledOrNot;
  ComponentHandle<Text> FuelRefilledOrNOtText;
  bool IsFuelPopUpCoCalled = false;

  // ---- control scheme and on-screen layout
  ComponentHandle<Text> ControlSideText;
  ObjectHandle ControlSideBg;
  ComponentHandle<Button> ArrowsBtn, SteeringBtn, TiltBtn;
  ObjectHandle ArrowsSidesHolder, SteeringSidesHolder, TiltSidesHolder;
  std::int32_t CurrentControlSide = 1;

  PlayController();

  void SelectJobCargo(int jobindex);
  void OnBtnClick(const std::string& btnname) override;
  void FillJobDetails();
  void SetDestination();
  void IsRestarting();
  void GoToScene(const std::string& SceneName);
  void UpdateCash();

  void ChangeControlSide(int LeftOrRight);
  void ChangeControlSideColor(glm::vec4 FirstImageColor, glm::vec4 SecondImageColor);
  void SetControlSides();
  void SetVehicleControl(const std::string& control);
  void SetControlBtns(bool arrows, bool steering, bool tilt);
  // The on-screen controls laid out again (DriveControlsLayout, found once).
  void SetControlBtnsPositions();
  DriveControlsLayout* Controls();
  // The drive start's step: the stored side and scheme shown and laid out.
  void ApplyStoredControlScheme();
  // A hard hit counted by the truck: 5 gold off this delivery.
  void AddRecklessDeduction();
  // The finish trigger was entered.
  void OnJobComplete();

  // ---- the drive's own cab operations
  void MiniMapNearOrFarSwitch();
  void OnGasPressedCheckIsEngineStart() override;
  // The truck drove into a fuel station (its trigger is already off).
  void OnFuelStation();
  void FreeGoldRewardedOrNot(bool isrewarded) override;
  // The "Truck" + current truck index + "CurrentFuel" preference key.
  static std::string CurrentFuelKey();

  // The spawned truck's controller, or null.
  VehicleController* Truck() const;
  VehicleController* CockpitTruck() const override { return Truck(); }
  VehicleCargoSetup* CargoSetup();

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;

  // VehicleGameHooks
  VehicleHooksRole HooksRole() const override { return VehicleHooksRole::Drive; }
  std::optional<VehicleStartFigures> StartFigures() override;
  void OnLowFuel(VehicleController& vehicle) override;
  void OnHardHit(VehicleController& vehicle) override;

 private:
  void ResetJobCards();
  // The pause menu's "Control" and "JobDetails"; whether the name was one of them.
  bool OnControlBtnClick(const std::string& btnname);
  void SetLoadingBar(float value);
  void ShowJobCargoSelectionPanel();
  void ChooseMode(const char* mode);
  void GameOverMode(const char* mode);
  Sequence StartingCo();
  Sequence OnJobCompleteCo();
  Sequence OnGameOverCo();

  // cockpit_drive.cpp, cockpit_pause.cpp, cockpit_fuel.cpp
  void DefineDriveCockpitSequences();
  void StartDriveCockpit();
  bool DriveCockpitCommand(const std::string& btnname);
  bool FuelCommand(const std::string& btnname);
  void OnResume();
  void RefillFuelTank();
  void WatchVideoAd();
  void WatchEmptyTank(VehicleController& truck);
  void TintFuelImage(glm::vec4 color);
  Sequence PauseCo();
  Sequence FuelWarningCo();
  Sequence FuelPopUpCo();
  Sequence FuelRefilledOrNotCo();

  ComponentHandle<VehicleCargoSetup> vehicleCargoSetup_;
  ComponentHandle<DriveControlsLayout> controls_;
};

// The parking gauge's image and the captions under it.
void ShowParkingGauge(Image& gauge, bool shown);

}  // namespace dm
