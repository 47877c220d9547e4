#pragma once
// The drive scene's controller. Its duties are split by file:
//   play_controller.cpp         the start ("StartingCo"), the job and mode choice, the job
//                               set-up, restart and leaving
//   play_controller_finish.cpp  delivery ("OnJobCompleteCo"), game over ("OnGameOver"), the
//                               reckless deduction and the game-over panel's commands
// It is also what the truck's VehicleController reports to (hard hits, start figures).
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/sequence.h"
#include "platform/vehicle/vehicle_game_hooks.h"

namespace dm {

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

  PlayController();

  void SelectJobCargo(int jobindex);
  void OnBtnClick(const std::string& btnname);
  void FillJobDetails();
  void SetDestination();
  void IsRestarting();
  void GoToScene(const std::string& SceneName);
  void UpdateCash();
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
  void ResetJobCards();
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
