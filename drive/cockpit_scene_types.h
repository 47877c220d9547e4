/*
 * Describes a cockpit controller to the scene loader through one template, which is instantiated
 * for the controller type whose describer is passed in. Handles, plain values and callable methods
 * are registered under fixed strings in a single chain of calls. The body sits in the header so
 * that each controller's own source file can instantiate it. Pause, large map and fuel pop-up
 * entries are kept out of the template, so a controller without those members still compiles.
 */
#pragma once
// The cockpit's part of a controller's scene-file description: the cab's objects, gauges,
// sources and clip names, and the operations its buttons call. The drive (PlayController) and
// the tutorial (TruckTutorial) describe the same fields, so the same scene pieces wire to both.
#include <string>
#include <type_traits>

#include "drive/cockpit.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/graphic.h"
#include "platform/engine/slider.h"
#include "platform/scene/scene_types.h"

namespace dm {

// A forward declaration is enough here, since the type is just named in a reference parameter;
// this spares includers the whole drive controller.
class PlayController;

template <class T>
void DefineCockpitFields(SceneTypes::Describer<T>& d) {
  // Stops a wrong type with one readable message. T must be a complete type where the template is
  // instantiated, because the base class test needs its definition.
  static_assert(std::is_base_of_v<Cockpit, T>, "the cockpit's fields are a Cockpit's");
  // The casts on the operations pick the overload with the stated parameters. They also turn a
  // pointer to a method inherited from a base, whose type names that base, into a pointer to a
  // member of T.
  d.Ref("EngineOn", &T::EngineOn)
      .Ref("EngineOff", &T::EngineOff)
      .Ref("EngineArrowIndicator", &T::EngineArrowIndicator)
      .Ref("EngineRPMSlider", &T::EngineRPMSlider)
      .Ref("GearSlider", &T::GearSlider)
      .Ref("DriveText", &T::DriveText)
      .Ref("ReverseText", &T::ReverseText)
      .Ref("SpeedometerText", &T::SpeedometerText)
      .Ref("TruckBrakeAudioSource", &T::TruckBrakeAudioSource)
      .Field("HandBrakeClip", &T::HandBrakeClip)
      .Field("HandBrakePressureClip", &T::HandBrakePressureClip)
      .Field("IsSeatBeltFastened", &T::IsSeatBeltFastened)
      .Field("IsCheckingSeatBelt", &T::IsCheckingSeatBelt)
      .Ref("SeatbeltImage", &T::SeatbeltImage)
      .Ref("SeatBeltAudioSource", &T::SeatBeltAudioSource)
      .Field("SeatBeltWarning", &T::SeatBeltWarning)
      .Field("SeatBeltFastened", &T::SeatBeltFastened)
      .Field("LightState", &T::LightState)
      .Ref("LightOff", &T::LightOff)
      .Ref("LightLowBeam", &T::LightLowBeam)
      .Ref("LightHighBeam", &T::LightHighBeam)
      .Ref("IndicatorAudioSource", &T::IndicatorAudioSource)
      .Field("HornClips", &T::HornClips)
      .Ref("HornAudioSource", &T::HornAudioSource)
      .Field("SideMirrorState", &T::SideMirrorState)
      .Ref("SideMirrorLeft", &T::SideMirrorLeft)
      .Ref("SideMirrorRight", &T::SideMirrorRight)
      .Field("CameraNumber", &T::CameraNumber)
      .Ref("CameraNumberText", &T::CameraNumberText)
      .Ref("Camera360", &T::Camera360)
      .Ref("SpeedChangeHolder", &T::SpeedChangeHolder)
      .Ref("TruckMaxSpeedText", &T::TruckMaxSpeedText)
      .Ref("SpeedIcon", &T::SpeedIcon)
      .Ref("SpeedText", &T::SpeedText)
      .Field("MaxSpeedStep", &T::MaxSpeedStep)
      .Ref("WeatherPopUp", &T::WeatherPopUp)
      .Ref("LeftIndicatorIcon", &T::LeftIndicatorIcon)
      .Ref("RightIndicatorIcon", &T::RightIndicatorIcon)
      .Ref("HazardIcon", &T::HazardIcon)
      .Ref("WeatherAudioSource", &T::WeatherAudioSource)
      .Field("WeatherMale", &T::WeatherMale)
      .Ref("FuelSlider", &T::FuelSlider)
      .Field("isEngineRunning", &T::isEngineRunning)
      .Operation("OnHandBrakeDown", static_cast<void (T::*)()>(&T::OnHandBrakeDown))
      .Operation("OnHandBrakeUp", static_cast<void (T::*)()>(&T::OnHandBrakeUp))
      .Operation("ChangeTruckSpeed", static_cast<void (T::*)(int)>(&T::ChangeTruckSpeed))
      .Operation("WeatherPopUpF", static_cast<void (T::*)()>(&T::WeatherPopUpF))
      .Operation("CloseWeatherPopUp", static_cast<void (T::*)()>(&T::CloseWeatherPopUp));
}

// The drive's own: pause, large map, fuel.
void DefineDriveCockpitFields(SceneTypes::Describer<PlayController>& d);

}  // namespace dm
