#pragma once
// The drive scene's controller. Its duties are split by file:
//   play_controller.cpp         the start ("StartingCo"), the job and mode choice, the job
//                               set-up, restart and leaving
//   play_controller_finish.cpp  delivery ("OnJobCompleteCo"), game over ("OnGameOver"), the
//                               reckless deduction and the game-over panel's commands
//   cockpit_commands.cpp        the cab's buttons: engine key, gear, lights, indicators, horn,
//                               mirrors, camera views, limiter, large map, weather, links
//   cockpit_hand_brake.cpp      the hand brake's drag ramp, brake lamps and sounds
//   cockpit_seat_belt.cpp       the belt, its watch (asked by the truck), chime and blink
//   cockpit_pause.cpp           "PauseCo" and resume
//   cockpit_fuel.cpp            the fuel warnings, the fuel pop-up and its commands
//   cockpit_frame.cpp           the per-frame rules: indicator tick, empty tank, speed readout
// It is also what the truck's VehicleController reports to (hard hits, start figures).
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/sequence.h"
#include "ads/rewarded_ad_receivers.h"
#include "platform/vehicle/vehicle_game_hooks.h"

namespace dm {

class AudioSource;
class GamePlayVehiclesHandler;
class Image;
class JobDetail;
class MiniMapFollower;
class Slider;
class Text;
class VehicleCargoSetup;
class VehicleController;

class PlayController final : public Component, public VehicleGameHooks, public PlayFreeCashReceiver {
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

  // ---- the cockpit. Icons are glyphs of the icon font, so the tinted "images" are Texts.
  ObjectHandle PausePanel, PauseJobDescriptionSection, ControlSideSection;
  ObjectHandle EngineOn, EngineOff, EngineArrowIndicator;
  bool isEngineRunning = false;
  ComponentHandle<Slider> EngineRPMSlider, GearSlider;
  ComponentHandle<Text> DriveText, ReverseText;
  ComponentHandle<Text> SpeedometerText;  // the speed in whole km/h
  ObjectHandle Handbrake;
  ComponentHandle<AudioSource> TruckBrakeAudioSource, SeatBeltAudioSource, IndicatorAudioSource, HornAudioSource,
      WeatherAudioSource;
  // Sound library names.
  std::string HandBrakeClip = "HandBrake", HandBrakePressureClip = "HandBrakePressure";
  std::string SeatBeltWarning = "SeatBeltWarning", SeatBeltFastened = "SeatBeltFastened";
  std::vector<std::string> HornClips{"Horn", "HornLow", "HornAir"};
  // The spoken report when no clip for the sky as it is exists (see WeatherClipName).
  std::string WeatherMale = "WeatherMale";
  bool IsSeatBeltFastened = false, IsCheckingSeatBelt = false;
  ComponentHandle<Text> SeatbeltImage;
  std::string LightState = "Off";
  ObjectHandle LightOff, LightLowBeam, LightHighBeam;
  std::string SideMirrorState = "Off";
  ObjectHandle SideMirrorLeft, SideMirrorRight;
  std::int32_t CameraNumber = 1;
  ComponentHandle<Text> CameraNumberText;
  ComponentHandle<Text> Camera360;
  ObjectHandle SpeedChangeHolder;
  ComponentHandle<Text> TruckMaxSpeedText, SpeedIcon, SpeedText;
  std::int32_t MaxSpeedStep = 0;
  ObjectHandle MiniMapBig, WeatherPopUp;
  // The indicator buttons' arrows light with the truck's lamps.
  ComponentHandle<Text> LeftIndicatorIcon, RightIndicatorIcon, HazardIcon;

  // ---- fuel
  ComponentHandle<Slider> FuelSlider;
  ComponentHandle<Image> FuelImage;  // its object carries the fuel alarm's source
  ObjectHandle FuelPopUp, FuelPopUpCloseBtn, FuelRefilledOrNot;
  ComponentHandle<Text> FuelRefilledOrNOtText;
  bool IsFuelPopUpCoCalled = false;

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

  // ---- cockpit operations
  void OnHandBrakeDown();
  void OnHandBrakeUp();
  void ChangeTruckSpeed(int value);
  void MiniMapNearOrFarSwitch();
  void OnGasPressedCheckIsEngineStart();
  void WeatherPopUpF();
  void CloseWeatherPopUp();
  void OffCamera360icon();
  // Shows the camera hint icon and fades it out over 3 s.
  void ShowCamera360Hint();
  // The truck drove into a fuel station (its trigger is already off).
  void OnFuelStation();
  void FreeGoldRewardedOrNot(bool isrewarded) override;
  // The weather clip for the sky as it is now: "Weather" + the preset's name without spaces +
  // "Day" or "Night" ("WeatherLightRainNight"), or WeatherMale when the library has none.
  std::string WeatherClipName() const;
  // The "Truck" + current truck index + "CurrentFuel" preference key.
  static std::string CurrentFuelKey();

  // The spawned truck's controller, or null.
  VehicleController* Truck() const;
  VehicleCargoSetup* CargoSetup();

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;

  // VehicleGameHooks
  VehicleHooksRole HooksRole() const override { return VehicleHooksRole::Drive; }
  std::optional<VehicleStartFigures> StartFigures() override;
  VehicleGauges Gauges() override;
  void OnEngineStarted(VehicleController& vehicle) override;
  void OnEngineKilled(VehicleController& vehicle) override;
  bool SeatBeltOn() const override { return IsSeatBeltFastened; }
  bool SeatBeltWarningOn() const override { return IsCheckingSeatBelt; }
  void StartSeatBeltWarning() override;
  void StopSeatBeltWarning() override;
  void OnLowFuel(VehicleController& vehicle) override;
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

  // cockpit_*.cpp
  void DefineCockpitSequences();
  void StartCockpit();
  bool CockpitCommand(const std::string& btnname);
  bool FuelCommand(const std::string& btnname);
  void ToggleEngine();
  void ChooseGear(bool reverse);
  void NextLightState();
  void ToggleIndicator(int mode);
  void SoundHorn();
  void NextSideMirrorState();
  void NextCamera();
  void ToggleSpeedChangeHolder();
  void Weather();
  void SeatBelt();
  void OnResume();
  void RefillFuelTank();
  void WatchVideoAd();
  void TickIndicator(VehicleController& truck);
  void WatchEmptyTank(VehicleController& truck);
  void UpdateDashboard(const VehicleController& truck);
  void TintSeatBelt(glm::vec4 color);
  void TintFuelImage(glm::vec4 color);
  float ControlsAlpha() const;
  Sequence ReverseLightCo();
  Sequence ApplyBreakCo();
  Sequence FastenSeatBeltCo();
  Sequence SeatBeltBlinking();
  Sequence PauseCo();
  Sequence FuelWarningCo();
  Sequence FuelPopUpCo();
  Sequence FuelRefilledOrNotCo();

  ComponentHandle<VehicleCargoSetup> vehicleCargoSetup_;
  int shownKmh_ = -1;
  std::mt19937 random_{std::random_device{}()};
};

// Shows or hides a handle's object; a null handle does nothing.
void ShowObject(ObjectHandle handle, bool active);
void WriteText(ComponentHandle<Text> text, const std::string& content);
// The parking gauge's image and the captions under it.
void ShowParkingGauge(Image& gauge, bool shown);
// Restarts a source with a library clip by name; a missing source or name does nothing.
void PlayClipOn(ComponentHandle<AudioSource> source, const std::string& clipName);
void StopSource(ComponentHandle<AudioSource> source);
bool IsSourcePlaying(ComponentHandle<AudioSource> source);

}  // namespace dm
