// The cab's buttons: the cockpit rows of OnBtnClick and the operations bound to cockpit
// buttons. Rows that click do so before anything else; the horn, the weather report, the
// belt and the pause make their own sounds instead.
#include <algorithm>
#include <any>
#include <cmath>
#include <optional>
#include <random>

#include "ads/feedback_more_games_generic_share_manager.h"
#include "core/audio_controller.h"
#include "drive/mini_map_follower.h"
#include "drive/play_controller.h"
#include "drive/truck_player.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_library.h"
#include "platform/audio/voice_clips.h"
#include "platform/bridge/url_opener.h"
#include "platform/engine/engine.h"
#include "platform/engine/graphic.h"
#include "platform/engine/scene_object.h"
#include "platform/prefs/preference_store.h"
#include "platform/sky/sky_system.h"
#include "platform/tween/tweens.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"

namespace dm {
namespace {

constexpr float LimiterStepKmh = 3.0f;
constexpr double WeatherPopUpDelay = 2.0;  // game seconds after the spoken clip starts
constexpr float Camera360FadeSeconds = 3.0f;
const glm::vec4 Red{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 White{1.0f};
const glm::vec4 Grey{0.5f, 0.5f, 0.5f, 1.0f};

void PlayClick() { AudioController::Instance()->PlaySFX("BtnClick"); }

void Tint(ComponentHandle<Text> text, glm::vec4 color) {
  if (Text* t = text.Get()) t->Color = color;
}

bool IsShown(ObjectHandle handle) {
  const SceneObject* object = handle.Get();
  return object && object->ActiveSelf();
}

TruckPlayer* TruckPlayerOf(VehicleController* truck) {
  return truck ? truck->Object().GetComponentInChildren<TruckPlayer>(true) : nullptr;
}

std::string TopSpeedText(const VehicleController* truck) {
  const float kmh = truck ? truck->TopSpeed() : 0.0f;
  return std::to_string(int(std::lround(kmh))) + "\nKm/h";
}

}  // namespace

void PlayClipOn(ComponentHandle<AudioSource> source, const std::string& clipName) {
  AudioSource* s = source.Get();
  if (!s || clipName.empty() || !SoundLibrary::Has(clipName)) return;
  s->Clip = SoundLibrary::Get(clipName);
  s->Play();
}

void StopSource(ComponentHandle<AudioSource> source) {
  if (AudioSource* s = source.Get()) s->Stop();
}

bool IsSourcePlaying(ComponentHandle<AudioSource> source) {
  const AudioSource* s = source.Get();
  return s && s->IsPlaying();
}

float PlayController::ControlsAlpha() const {
  PreferenceStore& prefs = PreferenceStore::Current();
  return prefs.HasKey("Transparency") ? std::clamp(prefs.GetFloat("Transparency"), 0.0f, 1.0f) : 1.0f;
}

void PlayController::DefineCockpitSequences() {
  DefineSequence("ReverseLightCo", [this](const std::any&) { return ReverseLightCo(); });
  DefineSequence("ApplyBreakCo", [this](const std::any&) { return ApplyBreakCo(); });
  DefineSequence("FastenSeatBeltCo", [this](const std::any&) { return FastenSeatBeltCo(); });
  DefineSequence("SeatBeltBlinking", [this](const std::any&) { return SeatBeltBlinking(); });
  DefineSequence("PauseCo", [this](const std::any&) { return PauseCo(); });
  DefineSequence("FuelWarningCo", [this](const std::any&) { return FuelWarningCo(); });
  DefineSequence("FuelPopUpCo", [this](const std::any&) { return FuelPopUpCo(); });
  DefineSequence("FuelRefilledOrNotCo", [this](const std::any&) { return FuelRefilledOrNotCo(); });
  DefineOperation("WeatherPopUpF", [this] { WeatherPopUpF(); });
}

// The drive's first frame: every cab control as a new drive finds it.
void PlayController::StartCockpit() {
  const float alpha = ControlsAlpha();
  Tint(DriveText, {Red.r, Red.g, Red.b, alpha});
  Tint(ReverseText, {1.0f, 1.0f, 1.0f, alpha});
  WriteText(CameraNumberText, std::to_string(CameraNumber) + "/7");
  ShowObject(LightOff, true);
  ShowObject(LightLowBeam, false);
  ShowObject(LightHighBeam, false);
  ShowObject(SideMirrorLeft, false);
  ShowObject(SideMirrorRight, false);
  ShowObject(SpeedChangeHolder, false);
  ShowObject(MiniMapBig, false);
  ShowObject(WeatherPopUp, false);
  ShowObject(FuelPopUp, false);
  ShowObject(FuelRefilledOrNot, false);
  ShowObject(EngineOn, false);
  ShowObject(EngineOff, true);
  ShowObject(EngineArrowIndicator, false);
  Tint(SeatbeltImage, {1.0f, 1.0f, 1.0f, alpha});
}

bool PlayController::CockpitCommand(const std::string& btnname) {
  if (btnname == "OnPause") {
    StartSequence("PauseCo");
  } else if (btnname == "OnResume") {
    OnResume();
  } else if (btnname == "Horn") {
    SoundHorn();
  } else if (btnname == "Weather") {
    Weather();
  } else if (btnname == "Light") {
    NextLightState();
  } else if (btnname == "RightIndicator") {
    ToggleIndicator(1);
  } else if (btnname == "LeftIndicator") {
    ToggleIndicator(2);
  } else if (btnname == "HazardLight") {
    ToggleIndicator(3);
  } else if (btnname == "SideMirrors") {
    NextSideMirrorState();
  } else if (btnname == "EngineStartOrStop") {
    ToggleEngine();
  } else if (btnname == "SeatBelt") {
    SeatBelt();
  } else if (btnname == "Drive") {
    ChooseGear(false);
  } else if (btnname == "Reverse") {
    ChooseGear(true);
  } else if (btnname == "Camera") {
    NextCamera();
  } else if (btnname == "SpeedChangeHolder") {
    ToggleSpeedChangeHolder();
  } else if (btnname == "MiniMapBig") {
    PlayClick();
    ShowObject(MiniMapBig, !IsShown(MiniMapBig));
  } else if (btnname == "Feedback") {
    PlayClick();
    FeedbackMoreGamesGenericShareManager::Instance()->OpenFeedback();
  } else if (btnname == "requestmorejobitems") {
    PlayClick();
    UrlOpener::Open(FeedbackMoreGamesGenericShareManager::Instance()->JobItemsRequestMailLink());
  } else {
    return FuelCommand(btnname);
  }
  return true;
}

// ---------------------------------------------------------------- engine

void PlayController::ToggleEngine() {
  PlayClick();
  if (VehicleController* truck = Truck()) truck->ToggleEngine();
}

void PlayController::OnEngineStarted(VehicleController&) {
  ShowObject(EngineArrowIndicator, false);
  ShowObject(EngineOff, false);
  ShowObject(EngineOn, true);
  isEngineRunning = true;
}

void PlayController::OnEngineKilled(VehicleController&) {
  ShowObject(EngineOff, true);
  ShowObject(EngineOn, false);
  isEngineRunning = false;
}

void PlayController::OnGasPressedCheckIsEngineStart() {
  if (isEngineRunning && IsShown(FuelPopUp)) ShowObject(FuelPopUp, false);
  const VehicleController* truck = Truck();
  if (!isEngineRunning && truck && truck->FuelLevel() != 0.0f && !IsShown(EngineArrowIndicator))
    ShowObject(EngineArrowIndicator, true);
}

// ---------------------------------------------------------------- gear

void PlayController::ChooseGear(bool reverse) {
  PlayClick();
  const float alpha = ControlsAlpha();
  const glm::vec4 red{Red.r, Red.g, Red.b, alpha}, white{1.0f, 1.0f, 1.0f, alpha};
  Tint(DriveText, reverse ? white : red);
  Tint(ReverseText, reverse ? red : white);
  VehicleController* truck = Truck();
  Text* label = ReverseText.Get();
  AudioSource* beeper = label ? label->Object().GetComponent<AudioSource>() : nullptr;
  if (reverse) {
    if (beeper) {
      beeper->Loop = true;
      beeper->Play();
    }
    if (truck) {
      truck->SetCanReverse(true);
      truck->SetDirection(-1);
    }
    StartSequence("ReverseLightCo");
    return;
  }
  if (truck) {
    truck->SetCanReverse(false);
    truck->SetDirection(1);
  }
  if (beeper) beeper->Stop();
  StopSequence("ReverseLightCo");
  if (truck) ShowObject(truck->ReverseLightHolder, false);
}

Sequence PlayController::ReverseLightCo() {
  for (;;) {
    if (VehicleController* truck = Truck()) ShowObject(truck->ReverseLightHolder, true);
    co_await WaitSeconds(0.5);
    if (VehicleController* truck = Truck()) ShowObject(truck->ReverseLightHolder, false);
    co_await WaitSeconds(0.5);
  }
}

// ---------------------------------------------------------------- lights, indicators, horn

void PlayController::NextLightState() {
  PlayClick();
  const std::string next = LightState == "Off" ? "LowBeam" : LightState == "LowBeam" ? "HighBeam" : "Off";
  LightState = next;
  ShowObject(LightOff, next == "Off");
  ShowObject(LightLowBeam, next == "LowBeam");
  ShowObject(LightHighBeam, next == "HighBeam");
  if (VehicleController* truck = Truck()) {
    ShowObject(truck->LowHeadLightHodler, next == "LowBeam");
    ShowObject(truck->HighHeadLightHodler, next == "HighBeam");
  }
}

void PlayController::ToggleIndicator(int mode) {
  PlayClick();
  if (VehicleController* truck = Truck()) truck->SetIndicatorMode(truck->IndicatorMode() != mode ? mode : 0);
}

void PlayController::SoundHorn() {
  AudioSource* horn = HornAudioSource.Get();
  if (!horn || HornClips.empty() || horn->IsPlaying()) return;
  const std::string& name = HornClips[std::uniform_int_distribution<std::size_t>(0, HornClips.size() - 1)(random_)];
  if (!SoundLibrary::Has(name)) return;
  horn->Clip = SoundLibrary::Get(name);
  horn->Play();
}

// ---------------------------------------------------------------- mirrors, camera views

void PlayController::NextSideMirrorState() {
  PlayClick();
  TruckPlayer* player = TruckPlayerOf(Truck());
  const auto show = [&](bool left, std::optional<bool> right) {
    ShowObject(SideMirrorLeft, left);
    if (player) ShowObject(player->SideMirrorLeft, left);
    if (!right) return;
    ShowObject(SideMirrorRight, *right);
    if (player) ShowObject(player->SideMirrorRight, *right);
  };
  if (SideMirrorState == "Off") {
    SideMirrorState = "Left";
    show(true, std::nullopt);
  } else if (SideMirrorState == "Left") {
    SideMirrorState = "Right";
    show(false, true);
  } else if (SideMirrorState == "Right") {
    SideMirrorState = "Both";
    show(true, true);
  } else {
    SideMirrorState = "Off";
    show(false, false);
  }
}

void PlayController::NextCamera() {
  PlayClick();
  const std::int32_t n = CameraNumber;
  CameraNumber = n + 1;
  VehicleCamera* camera = VehicleSceneManager::ActiveCamera(GetEngine());
  TruckPlayer* player = TruckPlayerOf(Truck());
  if (n == 1) {
    if (Text* icon = Camera360.Get()) {
      Tweens::Kill(*icon);
      icon->Object().SetActive(false);
    }
    if (camera) camera->SetCameraMode(VehicleCameraMode::FirstPerson);
  } else if (n == 2) {
    if (camera) camera->SetCameraMode(VehicleCameraMode::Wheel);
    if (player) player->SetFixedCameraPos(3);
  } else if (n >= 3 && n <= 6) {
    if (player) player->SetFixedCameraPos(n + 1);
  } else {
    CameraNumber = 1;
    if (camera) camera->SetCameraMode(VehicleCameraMode::ThirdPerson);
    ShowCamera360Hint();
  }
  WriteText(CameraNumberText, std::to_string(CameraNumber) + "/7");
}

void PlayController::ShowCamera360Hint() {
  Text* icon = Camera360.Get();
  if (!icon) return;
  Tweens::Kill(*icon);
  icon->Object().SetActive(true);
  icon->Color = White;
  Tweens::Color(*icon, {1.0f, 1.0f, 1.0f, 0.0f}, Camera360FadeSeconds).OnComplete([handle = HandleAs<PlayController>()] {
    if (PlayController* drive = handle.Get()) drive->OffCamera360icon();
  });
}

void PlayController::OffCamera360icon() {
  if (Text* icon = Camera360.Get()) icon->Object().SetActive(false);
}

// ---------------------------------------------------------------- limiter, map, weather

void PlayController::ToggleSpeedChangeHolder() {
  PlayClick();
  WriteText(TruckMaxSpeedText, TopSpeedText(Truck()));
  const bool open = IsShown(SpeedChangeHolder);
  ShowObject(SpeedChangeHolder, !open);
  Tint(SpeedIcon, open ? White : Grey);
  Tint(SpeedText, open ? White : Grey);
}

void PlayController::ChangeTruckSpeed(int value) {
  PlayClick();
  MaxSpeedStep += value;
  VehicleController* truck = Truck();
  if (truck && MaxSpeedStep >= 1 && MaxSpeedStep <= 3)
    truck->SetTopSpeed(truck->TopSpeed() + (value == 1 ? LimiterStepKmh : -LimiterStepKmh));
  if (MaxSpeedStep > 3) MaxSpeedStep = 4;
  if (MaxSpeedStep <= 0) MaxSpeedStep = 0;
  WriteText(TruckMaxSpeedText, TopSpeedText(truck));
}

void PlayController::MiniMapNearOrFarSwitch() {
  if (MiniMapFollower* map = MiniMap.Get()) map->SetMiniMapPos();
}

std::string PlayController::WeatherClipName() const {
  const SkySystem& sky = SkySystem::Instance();
  const std::string name = WeatherReportClipName(sky.CurrentWeatherPreset().Name, sky.TimeOfDay());
  return SoundLibrary::Has(name) ? name : WeatherMale;
}

void PlayController::Weather() {
  if (AudioSource* voice = WeatherAudioSource.Get(); voice && !voice->IsPlaying()) {
    const std::string name = WeatherClipName();
    if (SoundLibrary::Has(name)) {
      voice->Clip = SoundLibrary::Get(name);
      voice->Play();
    }
  }
  Invoke("WeatherPopUpF", WeatherPopUpDelay);
}

void PlayController::WeatherPopUpF() { ShowObject(WeatherPopUp, true); }

void PlayController::CloseWeatherPopUp() {
  PlayClick();
  ShowObject(WeatherPopUp, false);
}

}  // namespace dm
