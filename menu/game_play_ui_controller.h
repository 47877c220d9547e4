#pragma once
// The menu scene's controller: it prepares the scene as it loads (truck records, fuel entries,
// the stored settings, a short loading bar), shows the gold, moves between the menu's panels,
// and carries the settings screen, the garage and the job board as further duties, each in a
// file of its own (settings_screen.cpp, control_settings.cpp, garage.cpp, job_board.cpp).
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "ads/rewarded_ad_receivers.h"
#include "platform/engine/button.h"
#include "platform/engine/component.h"
#include "platform/engine/graphic.h"
#include "platform/engine/handle.h"
#include "platform/engine/slider.h"
#include "platform/render/render_components.h"

namespace dm {

class AudioMixerGroup;

class GamePlayUIController : public Component, public MainFreeCashReceiver {
 public:
  ObjectHandle LoadingPanel;
  ObjectHandle MainScreenPanel;
  ObjectHandle SettingsPanel;
  ObjectHandle DailyRewardPanel;
  ObjectHandle DailyRewardObj;
  ObjectHandle FeedbackPanel;
  ObjectHandle SearchingJobPanel;
  ObjectHandle JobSearchObj;
  ObjectHandle LocationPanel;
  ObjectHandle DestinationPanel;
  ObjectHandle LocationSelectedBtn;
  ObjectHandle DestinationSelectedBtn;
  ObjectHandle VehiclesHolder;
  std::vector<ComponentHandle<Button>> StartingLocationBtns;
  std::vector<ComponentHandle<Button>> DestinationLocationBtns;
  std::vector<ObjectHandle> StartingLocationHighlighting;
  std::vector<ObjectHandle> DestinationLocationHighlighting;
  ObjectHandle NotEnoughCurrenyObj;
  ComponentHandle<Text> NotEnoughCurrencyText;
  std::vector<ComponentHandle<Text>> TotalCashText;
  ComponentHandle<Slider> LoadingSlider;

  // Settings screen.
  ObjectHandle DisplaySec, ControlSec, SoundSec, PrivacySec, AboutUsSec, ResetSec;
  ComponentHandle<Button> DisplaySecBtn, ControlSecBtn, SoundSecBtn, PrivacySecBtn, AboutUsSecBtn, ResetSecBtn;
  ComponentHandle<Text> GraphicsStateText;
  ObjectHandle GraphicsBg;
  std::int32_t CurrentGraphics = 1;
  ComponentHandle<Text> ShadowsStateText;
  ObjectHandle ShadowsBg;
  std::int32_t CurrentShadows = 1;
  ComponentHandle<Text> AntiAliasingStateText;
  ObjectHandle AntiAliasingBg;
  std::int32_t CurrentAntiAliasing = 4;
  ComponentHandle<Text> CameraFarText;
  ObjectHandle CameraFarBg;
  std::int32_t CurrentCameraFar = 1;

  // Control scheme and side.
  ComponentHandle<Text> ControlSideText;
  ObjectHandle ControlSideBg;
  std::int32_t CurrentControlSide = 1;
  ComponentHandle<Button> ArrowsBtn, SteeringBtn, TiltBtn;
  ObjectHandle ArrowsSidesHolder, SteeringSidesHolder, TiltSidesHolder;

  // Volumes. The groups belong to the audio system's mixer, which outlives the scene.
  AudioMixerGroup* MasterAMG = nullptr;
  AudioMixerGroup* MusicAMG = nullptr;
  AudioMixerGroup* SfxAMG = nullptr;
  ComponentHandle<Slider> MasterVolumeSlider, MusicVolumeSlider, SfxVolumeSlider;
  // The on-screen controls' transparency, which the drive's controls are drawn with.
  ComponentHandle<Slider> ControlsTransparencySlider;

  ComponentHandle<Camera> MainCamera;
  ComponentHandle<Camera> TruckSelectionCamera;
  ObjectHandle TruckUpgradePanel;

  // Garage: one entry per truck in every array.
  std::vector<ObjectHandle> Trucks;
  std::vector<bool> TrucksUnlockedOrNot;
  std::vector<std::int32_t> TruckUnlockedCashPrice;
  std::vector<float> TruckWeight, TruckSpeed, TruckTorque, TruckRpm, TruckFuelCapacity;
  ComponentHandle<Slider> TruckWeightSlider, TruckSpeedSlider, TruckTorqueSlider, TruckRpmSlider,
      TruckFuelCapacitySlider;
  ObjectHandle SelectTruckObj, SelectedTruckObj, BuyWithCashObj;
  ComponentHandle<Text> TruckSpeedText, TruckTorqueText, TruckRpmText, TruckFuelCapacityText, TruckWeightText;
  ComponentHandle<Text> CurrentTruckNmbrText;
  std::int32_t TruckShowing = 0;

  std::string StartingLocation = "None";
  std::string DestinationLocation = "None";
  ObjectHandle RewardedOrNotPanel;
  ComponentHandle<Text> RewardedOrNotPanelTitleText;
  ComponentHandle<Text> RewardedOrNotPanelDesText;
  std::int32_t hiddentap = 0;

  GamePlayUIController();
  void OnCreate() override;

  // ---- navigation (this file's .cpp)
  void UpdateCash();
  void OnSettingsClick();
  void OnFeedbackClick();
  void GiveFeedback();
  void OnMoreGamesClick();
  void OpenPrivacy();
  void OpenGenericShare();
  void OpenMail();
  void OnGarageClick();
  void OnNextClick();
  void OpenDailyRewards();
  void BackFrom(const std::string& name);
  void BackToMain();
  void QuitGame();
  void Gdpr(const std::string& RelevantOrIrrelevant);
  void FreeCash();
  void HiddenGold();

  // ---- settings screen (settings_screen.cpp)
  void OpenSettingSec(const std::string& secname);
  void SetSections(bool isdisplay, bool iscontrol, bool issound, bool isprivacy, bool isaboutus, bool isreset);
  void ChangeGraphics(int LeftOrRight);
  void SetGraphicsProfile();
  void ChangeShadows(int LeftOrRight);
  void ChangeAntiAliasing(int LeftOrRight);
  void ChangeCameraFar(int LeftOrRight);
  void ChangeGraphicsColor(const std::vector<glm::vec4>& colors);
  void ChangeShadowsColor(const std::vector<glm::vec4>& colors);
  void ChangeAntiAliasingColor(const std::vector<glm::vec4>& colors);
  void ChangeCameraFarColor(const std::vector<glm::vec4>& colors);
  void MasterVolume(float masterVolume);
  void MusicVolume(float musicVolume);
  void SfxVolume(float sfxVolume);
  void SetSettings();
  void ResetSettings();
  // The volume sliders: their bottom stop is silence.
  void OnMasterVolumeSlider(float value);
  void OnMusicVolumeSlider(float value);
  void OnSfxVolumeSlider(float value);
  void SetControlsTransparency(float value);

  // ---- control scheme and side (control_settings.cpp)
  void ChangeControlSide(int LeftOrRight);
  void ChangeControlSideColor(glm::vec4 FirstImageColor, glm::vec4 SecondImageColor);
  void SetControlSides();
  void SetVehicleControl(const std::string& control);
  void SetControlBtns(bool arrows, bool steering, bool tilt);

  // ---- garage (garage.cpp)
  void TruckProperties();
  void TViewTrucks(int LeftOrRight);
  void TSelectThisTruck();
  void TPurchaseThisTruckWithCash();
  void NotEnoughCurrency(const std::string& message);

  // ---- job board (job_board.cpp)
  void SelectLocation(const std::string& _LocationName);
  void LocationSelected();
  void SelectDestination(const std::string& _DestinationName);
  void DestinationSelected();
  void LetsPlay();
  void OnLevelSelected();
  // The search panel's back button: back to the destination map.
  void BackFromSearch();

 private:
  // menu_scene_setup.cpp
  void TakeSceneFigures();
  void PreviewTransparency(float alpha);
  Sequence LoadGameAssets();
  Sequence FreeGoldRewardedOrNot(bool isrewarded);
  Sequence GoingInPlayModeCo();
  void ShowTruck(std::int32_t index, bool shown);
  void TitleTruck();
  void ApplyStoredControls();
};

// Shows or hides the object behind a handle; a dead handle does nothing.
void SetActive(ObjectHandle handle, bool active);
// "PICKUP TRUCK # " and the truck's number from 1.
std::string TruckTitle(std::int32_t index);

}  // namespace dm
