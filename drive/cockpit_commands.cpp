// The cab's buttons: the rows of OnBtnClick both cockpits share and the operations bound to
// cockpit buttons. Rows that click do so before anything else; the horn, the weather report, the
// belt and the pause make their own sounds instead.
#include <algorithm>
#include <any>
#include <cmath>
#include <optional>
#include <random>

#include "ads/feedback_more_games_generic_share_manager.h"
#include "core/audio_controller.h"
#include "core/control_transparency.h"
#include "drive/mini_map_follower.h"
#include "drive/cockpit.h"
#include "drive/play_controller.h"
#include "drive/truck_player.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_library.h"
#include "platform/audio/voice_clips.h"
#include "platform/bridge/url_opener.h"
#include "platform/engine/engine.h"
#include "platform/engine/graphic.h"
#include "platform/engine/scene_object.h"
#include "platform/render/render_components.h"
#include "platform/sky/sky_system.h"
#include "platform/tween/tweens.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"

namespace dm {
namespace {

constexpr double WeatherPopUpDelay = 2.0;  // game seconds after the spoken clip starts
constexpr float Camera360FadeSeconds = 3.0f;
const glm::vec4 Red{1.0f, 0.0f, 0.0f, 1.0f};
// The single value fills all four parts, alpha included, so tinting with White also makes a faded
// icon opaque again.
const glm::vec4 White{1.0f};
const glm::vec4 Grey{0.5f, 0.5f, 0.5f, 1.0f};

void PlayClick() { AudioController::Instance()->PlaySFX("BtnClick"); }

// Replaces the whole colour with its alpha. Callers that must respect the player's control
// transparency have to put that alpha into the colour they pass.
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

// Rounds to the nearest whole number, so 79.6 reads "80" above "Km/h". Without a truck it reads 0.
std::string TopSpeedText(const VehicleController* truck) {
  const float kmh = truck ? truck->TopSpeed() : 0.0f;
  return std::to_string(int(std::lround(kmh))) + "\nKm/h";
}

}  // namespace

// All the checks come before the source is touched, so an unknown name leaves whatever is playing
// undisturbed.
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

// Read from the store on each call, not cached, so a changed setting shows at the next tint.
float Cockpit::ControlsAlpha() const {
  return StoredControlTransparency();
}

// StartSequence, StopSequence and Invoke find these by their text, so a name changed here must
// change at its callers too.
Cockpit::Cockpit() {
  DefineSequence("ReverseLightCo", [this](const std::any&) { return ReverseLightCo(); });
  DefineSequence("ApplyBreakCo", [this](const std::any&) { return ApplyBreakCo(); });
  DefineSequence("FastenSeatBeltCo", [this](const std::any&) { return FastenSeatBeltCo(); });
  DefineSequence("SeatBeltBlinking", [this](const std::any&) { return SeatBeltBlinking(); });
  DefineOperation("WeatherPopUpF", [this] { WeatherPopUpF(); });
}

// Sets only what the cab shows. It resets none of the state fields and sends nothing to the truck,
// so the icons shown here must agree with the fields' initial values: lights "Off", mirrors "Off",
// engine not running, forward gear (red marks the chosen one).
void Cockpit::StartCockpit() {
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
  ShowObject(WeatherPopUp, false);
  ShowObject(EngineOn, false);
  ShowObject(EngineOff, true);
  ShowObject(EngineArrowIndicator, false);
  Tint(SeatbeltImage, {1.0f, 1.0f, 1.0f, alpha});
}

// The result says whether the name is known, not whether anything happened: "Light" without a
// truck still returns true. PlayController relies on the false to go on to its fuel commands.
bool Cockpit::CockpitCommand(const std::string& btnname) {
  if (btnname == "Horn") {
    SoundHorn();
  } else if (btnname == "Weather") {
    Weather();
  } else if (btnname == "Light") {
    NextLightState();
  } else if (btnname == "RightIndicator") {
    // The mode numbers are shared with the truck and the dashboard: 1 is right, 2 is left, 3 is
    // both.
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
  } else {
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- engine

void Cockpit::ToggleEngine() {
  PlayClick();
  // The icons and isEngineRunning are not touched here. They change in OnEngineStarted and
  // OnEngineKilled, so a press that doesn't start the engine doesn't show it as running.
  if (VehicleController* truck = CockpitTruck()) truck->ToggleEngine();
}

void Cockpit::OnEngineStarted(VehicleController&) {
  ShowObject(EngineArrowIndicator, false);
  ShowObject(EngineOff, false);
  ShowObject(EngineOn, true);
  isEngineRunning = true;
}

// Leaves the engine arrow alone. The drive brings it up when the gas is pressed with the engine
// off.
void Cockpit::OnEngineKilled(VehicleController&) {
  ShowObject(EngineOff, true);
  ShowObject(EngineOn, false);
  isEngineRunning = false;
}

// ---------------------------------------------------------------- gear

void Cockpit::ChooseGear(bool reverse) {
  PlayClick();
  // The player's transparency goes into both colours, or choosing a gear would turn the labels
  // opaque.
  const float alpha = ControlsAlpha();
  const glm::vec4 red{Red.r, Red.g, Red.b, alpha}, white{1.0f, 1.0f, 1.0f, alpha};
  Tint(DriveText, reverse ? white : red);
  Tint(ReverseText, reverse ? red : white);
  VehicleController* truck = CockpitTruck();
  Text* label = ReverseText.Get();
  // The reversing beeper is an AudioSource on the same object as the ReverseText label, so without
  // that label there is no beep.
  AudioSource* beeper = label ? label->Object().GetComponent<AudioSource>() : nullptr;
  if (reverse) {
    if (beeper) {
      // Looped, so the beep lasts until Drive is chosen and stops it below.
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
  // The sequence may have been stopped in its lit half-second, so the lamp is put out here, after
  // the stop. Done before it, the sequence could light the lamp again.
  if (truck && Rules.SwitchesTruckLamps) ShowObject(truck->ReverseLightHolder, false);
}

// Without the truck's lamps (the tutorial) it only keeps time until the gear changes.
Sequence Cockpit::ReverseLightCo() {
  // Has no end of its own; choosing Drive stops it. The truck is looked up again after each wait,
  // since it may have come or gone in that half-second. Each round lasts a second, lit for the
  // first half.
  for (;;) {
    if (VehicleController* truck = CockpitTruck(); truck && Rules.SwitchesTruckLamps)
      ShowObject(truck->ReverseLightHolder, true);
    co_await WaitSeconds(0.5);
    if (VehicleController* truck = CockpitTruck(); truck && Rules.SwitchesTruckLamps)
      ShowObject(truck->ReverseLightHolder, false);
    co_await WaitSeconds(0.5);
  }
}

// ---------------------------------------------------------------- lights, indicators, horn

void Cockpit::NextLightState() {
  PlayClick();
  // Off, LowBeam, HighBeam and back to Off. Any other text also leads to Off.
  const std::string next = LightState == "Off" ? "LowBeam" : LightState == "LowBeam" ? "HighBeam" : "Off";
  LightState = next;
  ShowObject(LightOff, next == "Off");
  ShowObject(LightLowBeam, next == "LowBeam");
  ShowObject(LightHighBeam, next == "HighBeam");
  // The cab's icons have already moved on, so without a truck, or where the rules leave its lamps
  // alone, the switch still works in the cab.
  if (VehicleController* truck = CockpitTruck(); truck && Rules.SwitchesTruckLamps) {
    ShowObject(truck->LowHeadLightHodler, next == "LowBeam");
    ShowObject(truck->HighHeadLightHodler, next == "HighBeam");
  }
}

void Cockpit::ToggleIndicator(int mode) {
  PlayClick();
  // Pressing the active mode again switches it off, and another mode takes over directly: from 1,
  // pressing 3 gives 3, and pressing 3 again gives 0.
  if (VehicleController* truck = CockpitTruck()) truck->SetIndicatorMode(truck->IndicatorMode() != mode ? mode : 0);
}

void Cockpit::SoundHorn() {
  AudioSource* horn = HornAudioSource.Get();
  // A horn still sounding is left to finish. The empty check also guards the draw below, where
  // size() - 1 on an empty list would wrap round to a huge index.
  if (!horn || HornClips.empty() || horn->IsPlaying()) return;
  // The distribution includes its upper bound, hence the minus one: three clips draw 0, 1 or 2.
  const std::string& name = HornClips[std::uniform_int_distribution<std::size_t>(0, HornClips.size() - 1)(random_)];
  if (!SoundLibrary::Has(name)) return;
  horn->Clip = SoundLibrary::Get(name);
  horn->Play();
}

// ---------------------------------------------------------------- mirrors, camera views

void Cockpit::NextSideMirrorState() {
  PlayClick();
  // Null both when there is no truck and when the rules leave its mirrors alone, so the lambda
  // below needs only one test and the cab's icons change either way.
  TruckPlayer* player = Rules.SwitchesTruckLamps ? TruckPlayerOf(CockpitTruck()) : nullptr;
  // A nullopt for the right mirror means leave it as it is. The step from Off to Left uses it, as
  // the right one is already hidden then.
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

// Here n is the view being left: 1 goes to first person (2), 2 to the wheel camera on anchor 3, 3
// to 6 on to anchors 4 to 7, and 7 back to the chase view.
void Cockpit::NextCamera() {
  PlayClick();
  const std::int32_t n = CameraNumber;
  CameraNumber = n + 1;
  VehicleCamera* camera = VehicleSceneManager::ActiveCamera(GetEngine());
  if (n == 1) {
    if (Text* icon = Camera360.Get()) {
      // The fade is stopped before the icon is hidden, so it doesn't go on working on a hidden
      // icon.
      Tweens::Kill(*icon);
      icon->Object().SetActive(false);
    }
    if (camera) camera->SetCameraMode(VehicleCameraMode::FirstPerson);
    SetNearClip();
  } else if (n == 2) {
    if (camera) camera->SetCameraMode(VehicleCameraMode::Wheel);
    SetNearClip();
    SetFixedCameraPos(3);
  } else if (n >= 3 && n <= 6) {
    // Only the mount moves. The camera is already in Wheel mode from the step into view 3.
    SetFixedCameraPos(n + 1);
  } else {
    // Overrides the n + 1 set above, so the number written below is 1 and not 8.
    CameraNumber = 1;
    if (camera) camera->SetCameraMode(VehicleCameraMode::ThirdPerson);
    SetNearClip();
    ShowCamera360Hint();
  }
  WriteText(CameraNumberText, std::to_string(CameraNumber) + "/7");
}

void Cockpit::SetFixedCameraPos(int number) {
  if (TruckPlayer* player = TruckPlayerOf(CockpitTruck())) player->SetFixedCameraPos(number);
}

void Cockpit::SetNearClip() {
  // The cab, wheel and chase views all get the same value, so going back to the chase view does
  // not bring back the clip the camera started with.
  if (!Rules.NearClipOnViews) return;
  if (VehicleCamera* camera = VehicleSceneManager::ActiveCamera(GetEngine()))
    if (Camera* view = camera->CameraComponent()) view->NearClip = ViewNearClip;
}

void Cockpit::ShowCamera360Hint() {
  Text* icon = Camera360.Get();
  if (!icon) return;
  // A fade from an earlier round may still be running and would fight the new one over the colour.
  // The colour is then set back to opaque, since a finished fade leaves alpha at 0.
  Tweens::Kill(*icon);
  icon->Object().SetActive(true);
  icon->Color = White;
  // Completion comes seconds later, when the cockpit may be gone, so the callback holds a handle
  // and not this.
  Tweens::Color(*icon, {1.0f, 1.0f, 1.0f, 0.0f}, Camera360FadeSeconds).OnComplete([handle = HandleAs<Cockpit>()] {
    if (Cockpit* cab = handle.Get()) cab->OffCamera360icon();
  });
}

void Cockpit::OffCamera360icon() {
  if (Text* icon = Camera360.Get()) icon->Object().SetActive(false);
}

// ---------------------------------------------------------------- limiter, map, weather

void Cockpit::ToggleSpeedChangeHolder() {
  PlayClick();
  // Written on each toggle, so the panel opens with the truck's present top speed. The icons are
  // grey while it is open and white once it is closed.
  WriteText(TruckMaxSpeedText, TopSpeedText(CockpitTruck()));
  const bool open = IsShown(SpeedChangeHolder);
  ShowObject(SpeedChangeHolder, !open);
  Tint(SpeedIcon, open ? White : Grey);
  Tint(SpeedText, open ? White : Grey);
}

void Cockpit::ChangeTruckSpeed(int value) {
  PlayClick();
  MaxSpeedStep += value;
  VehicleController* truck = CockpitTruck();
  if (truck && MaxSpeedStep >= 1 && MaxSpeedStep <= Rules.LimiterSteps)
    truck->SetTopSpeed(truck->TopSpeed() + (value == 1 ? Rules.LimiterStepKmh : -Rules.LimiterStepKmh));
  if (MaxSpeedStep > Rules.LimiterSteps) MaxSpeedStep = Rules.LimiterSteps + 1;
  if (MaxSpeedStep <= 0) MaxSpeedStep = 0;
  WriteText(TruckMaxSpeedText, TopSpeedText(truck));
}

// The fallback is returned without a check that the library has it, so a caller must test the name
// once more, as Weather() does.
std::string Cockpit::WeatherClipName() const {
  const SkySystem& sky = SkySystem::Instance();
  const std::string name = WeatherReportClipName(sky.CurrentWeatherPreset().Name, sky.TimeOfDay());
  return SoundLibrary::Has(name) ? name : WeatherMale;
}

void Cockpit::Weather() {
  if (AudioSource* voice = WeatherAudioSource.Get(); voice && !voice->IsPlaying()) {
    const std::string name = WeatherClipName();
    if (SoundLibrary::Has(name)) {
      voice->Clip = SoundLibrary::Get(name);
      voice->Play();
    }
  }
  // Scheduled whether or not a clip could be played, so the written report still appears when the
  // voice is missing or already speaking.
  Invoke("WeatherPopUpF", WeatherPopUpDelay);
}

void Cockpit::WeatherPopUpF() { ShowObject(WeatherPopUp, true); }

// Clicks because a button calls it. WeatherPopUpF, which the timer runs, stays silent.
void Cockpit::CloseWeatherPopUp() {
  PlayClick();
  ShowObject(WeatherPopUp, false);
}

}  // namespace dm
