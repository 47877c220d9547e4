#pragma once
// The truck's cockpit, one for the drive (PlayController) and the tutorial drive
// (TruckTutorial): the cab's objects, gauges and sounds, the commands every cab button sends,
// the hand brake, the seat belt and its watch, the camera views, the limiter, the weather
// report, and the per-frame indicator tick and dashboard. The two controllers derive from it
// and differ only where CockpitRules says. Its duties are split by file:
//   cockpit_commands.cpp    engine key, gear, lights, indicators, horn, mirrors, camera views,
//                           limiter, weather
//   cockpit_hand_brake.cpp  the hand brake's drag ramp, brake lamps and sounds
//   cockpit_seat_belt.cpp   the belt, its watch (asked by the truck), chime and blink
//   cockpit_frame.cpp       the per-frame rules: indicator tick, dashboard lamps and speed
// Icons are glyphs of the icon font, so the tinted "images" are Texts.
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

class AudioSource;
class Slider;
class Text;
class VehicleController;

// Where the tutorial's cockpit is not the drive's.
struct CockpitRules {
  // The limiter: this many raises above the truck's own top speed, this much each.
  std::int32_t LimiterSteps = 3;
  float LimiterStepKmh = 3.0f;
  // The cab, wheel and chase views also bring the camera's near clip in (the tutorial's truck
  // is seen from close by).
  bool NearClipOnViews = false;
  // Head, brake and reverse lamps and the truck's own mirrors follow the cab's switches.
  bool SwitchesTruckLamps = true;
  // The hand brake's drag grows by this each frame from the dry road's until it reaches 1.
  float HandBrakeDragStep = 0.5f;
};

class Cockpit : public Component, public VehicleGameHooks {
 public:
  static constexpr float ViewNearClip = 0.1f;

  CockpitRules Rules;

  ObjectHandle EngineOn, EngineOff, EngineArrowIndicator;
  bool isEngineRunning = false;
  ComponentHandle<Slider> EngineRPMSlider, GearSlider, FuelSlider;
  ComponentHandle<Text> DriveText, ReverseText;
  ComponentHandle<Text> SpeedometerText;  // the speed in whole km/h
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
  ObjectHandle WeatherPopUp;
  // The indicator buttons' arrows light with the truck's lamps.
  ComponentHandle<Text> LeftIndicatorIcon, RightIndicatorIcon, HazardIcon;

  // The truck the cab works, or null.
  virtual VehicleController* CockpitTruck() const = 0;
  // Every cab button reports here with its command name.
  virtual void OnBtnClick(const std::string& btnname) = 0;

  void OnHandBrakeDown();
  void OnHandBrakeUp();
  // The on-screen gas pedal's press (the drive points at the engine key if it is off).
  virtual void OnGasPressedCheckIsEngineStart() {}
  void ChangeTruckSpeed(int value);
  void WeatherPopUpF();
  void CloseWeatherPopUp();
  void OffCamera360icon();
  // Shows the camera hint icon and fades it out over 3 s.
  void ShowCamera360Hint();
  // The weather clip for the sky as it is now: "Weather" + the preset's name without spaces +
  // "Day" or "Night" ("WeatherLightRainNight"), or WeatherMale when the library has none.
  std::string WeatherClipName() const;

  // VehicleGameHooks: the engine icons, the gauges and the seat-belt watch.
  VehicleGauges Gauges() override;
  void OnEngineStarted(VehicleController& vehicle) override;
  void OnEngineKilled(VehicleController& vehicle) override;
  bool SeatBeltOn() const override { return IsSeatBeltFastened; }
  bool SeatBeltWarningOn() const override { return IsCheckingSeatBelt; }
  void StartSeatBeltWarning() override;
  void StopSeatBeltWarning() override;

 protected:
  Cockpit();

  // Every cab control as a new drive finds it (the first frame).
  void StartCockpit();
  // The rows both cockpits share; false for a name that is none of them.
  bool CockpitCommand(const std::string& btnname);
  // The per-frame rules while a truck exists.
  void CockpitFrame(VehicleController& truck);
  // Fixed camera views 3 to 7: the wheel camera's mount onto one of the anchors. The drive's
  // anchors are the truck's own (TruckPlayer).
  virtual void SetFixedCameraPos(int number);
  float ControlsAlpha() const;
  void TintSeatBelt(glm::vec4 color);

  std::mt19937 random_{std::random_device{}()};

 private:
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
  void TickIndicator(VehicleController& truck);
  void UpdateDashboard(const VehicleController& truck);
  void SetNearClip();
  Sequence ReverseLightCo();
  Sequence ApplyBreakCo();
  Sequence FastenSeatBeltCo();
  Sequence SeatBeltBlinking();

  int shownKmh_ = -1;
};

// Shows or hides a handle's object; a null handle does nothing.
void ShowObject(ObjectHandle handle, bool active);
void WriteText(ComponentHandle<Text> text, const std::string& content);
// Restarts a source with a library clip by name; a missing source or name does nothing.
void PlayClipOn(ComponentHandle<AudioSource> source, const std::string& clipName);
void StopSource(ComponentHandle<AudioSource> source);
bool IsSourcePlaying(ComponentHandle<AudioSource> source);

}  // namespace dm
