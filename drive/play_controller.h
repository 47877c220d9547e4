#pragma once
// The drive scene's controller. Its duties are split by file:
//   play_controller.cpp         the start ("StartingCo"), the job and mode choice, the job
//                               set-up, restart and leaving
//   play_controller_finish.cpp  delivery ("OnJobCompleteCo"), game over ("OnGameOver"), the
//                               reckless deduction and the game-over panel's commands
//   controls/play_controller_controls.cpp  the control scheme and side, the on-screen
//                               controls' layout and the pause menu's sections
// It is also what the truck's VehicleController reports to (hard hits, start figures).
//
// Lists of scene objects (job cards, texts) are given by the scene file as lists of object
// paths ("...Paths") and resolved when the controller is created.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/sequence.h"
#include "platform/vehicle/vehicle_game_hooks.h"

namespace dm {

class Button;
class GamePlayVehiclesHandler;
class Image;
class JobDetail;
class MiniMapFollower;
class Slider;
class Text;
class VehicleCargoSetup;
class VehicleController;

class PlayController final : public Component, public VehicleGameHooks {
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

  // ---- control scheme and on-screen layout
  ComponentHandle<Text> ControlSideText;
  ObjectHandle ControlSideBg;
  ComponentHandle<Button> ArrowsBtn, SteeringBtn, TiltBtn;
  ObjectHandle ArrowsSidesHolder, SteeringSidesHolder, TiltSidesHolder;
  ObjectHandle Gas, Handbrake, LeftArrow, RightArrow, Steering;
  // Not in the fixed table: the brake pedal rides above the hand brake beside the gas pedal (in
  // tilt it takes the hand brake's place), and the transparency toggle above the gas pedal.
  ObjectHandle Brake, TransparencyToggle;
  ObjectHandle ControlSideSection, PauseJobDescriptionSection;
  std::int32_t CurrentControlSide = 1;
  // Reference pixels per layout unit of the on-screen offsets: the fixed offsets scaled so the
  // steering stays in the screen's outer third.
  float ControlLayoutUnit = 0.75f;

  // The scene file's lists of paths.
  std::vector<std::string> jobDetailsPaths, JobTitleTextsPaths, FromCountryTextsPaths, ToCountryTextsPaths,
      RewardAmountTextPaths, MiniMapBigLocationsPaths, TotalCashTextPaths;

  PlayController();

  void SelectJobCargo(int jobindex);
  void OnBtnClick(const std::string& btnname);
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
  void SetControlBtnsPositions();
  // The drive start's step: the stored side and scheme shown and laid out.
  void ApplyStoredControlScheme();
  // A hard hit counted by the truck: 5 gold off this delivery.
  void AddRecklessDeduction();
  // The finish trigger was entered.
  void OnJobComplete();

  // The spawned truck's controller, or null.
  VehicleController* Truck() const;
  VehicleCargoSetup* CargoSetup();

  void OnCreate() override;
  void OnFirstFrame() override;

  // VehicleGameHooks
  VehicleHooksRole HooksRole() const override { return VehicleHooksRole::Drive; }
  std::optional<VehicleStartFigures> StartFigures() override;
  void OnHardHit(VehicleController& vehicle) override;

 private:
  void ResolveLists();
  // The pause menu's "Control" and "JobDetails"; whether the name was one of them.
  bool OnControlBtnClick(const std::string& btnname);
  void SetLoadingBar(float value);
  void ShowJobCargoSelectionPanel();
  void ChooseMode(const char* mode);
  void GameOverMode(const char* mode);
  Sequence StartingCo();
  Sequence OnJobCompleteCo();
  Sequence OnGameOverCo();

  ComponentHandle<VehicleCargoSetup> vehicleCargoSetup_;
  std::mt19937 random_{std::random_device{}()};
};

// Shows or hides a handle's object; a null handle does nothing.
void ShowObject(ObjectHandle handle, bool active);
void WriteText(ComponentHandle<Text> text, const std::string& content);
// The parking gauge's image and the captions under it.
void ShowParkingGauge(Image& gauge, bool shown);

}  // namespace dm
