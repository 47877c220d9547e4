// The cockpit's part of PlayController's scene-file description: the cab's objects, gauges,
// sources and clip names, and the operations its buttons call.
#include "drive/cockpit_scene_types.h"

#include "drive/play_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/graphic.h"
#include "platform/engine/slider.h"

namespace dm {

// Ties the names used in the scene file to members of PlayController. The compiler checks the
// member pointers but not the strings, so renaming a member leaves the scene file working as long
// as its string stays the same, while changing a string cuts off scene files that use the old one.
// Names that also appear in the header's template must be spelled alike in both lists, because the
// same scene pieces wire to the drive and the tutorial.
void DefineCockpitFields(SceneTypes::Describer<PlayController>& d) {
  using P = PlayController;
  // Ref is used for members that are handles to scene objects or components, Field for plain
  // values such as flags, counters and clip names, and Operation for methods the scene can call by
  // name. The odd capitals in "FuelRefilledOrNOtText" are part of the name and have to stay.
  // RefillFuelTank, WatchVideoAd and CloseFuelPopUp are not listed as operations, because
  // FuelCommand recognises them as button names. IsFuelPopUpCoCalled is listed, so a scene file
  // that sets it to true would keep the empty-tank pop-up from opening until a paid refill.
  d.Ref("PausePanel", &P::PausePanel)
      .Ref("PauseJobDescriptionSection", &P::PauseJobDescriptionSection)
      .Ref("ControlSideSection", &P::ControlSideSection)
      .Ref("EngineOn", &P::EngineOn)
      .Ref("EngineOff", &P::EngineOff)
      .Ref("EngineArrowIndicator", &P::EngineArrowIndicator)
      .Ref("EngineRPMSlider", &P::EngineRPMSlider)
      .Ref("GearSlider", &P::GearSlider)
      .Ref("DriveText", &P::DriveText)
      .Ref("ReverseText", &P::ReverseText)
      .Ref("SpeedometerText", &P::SpeedometerText)
      .Ref("Handbrake", &P::Handbrake)
      .Ref("TruckBrakeAudioSource", &P::TruckBrakeAudioSource)
      .Field("HandBrakeClip", &P::HandBrakeClip)
      .Field("HandBrakePressureClip", &P::HandBrakePressureClip)
      .Field("IsSeatBeltFastened", &P::IsSeatBeltFastened)
      .Field("IsCheckingSeatBelt", &P::IsCheckingSeatBelt)
      .Ref("SeatbeltImage", &P::SeatbeltImage)
      .Ref("SeatBeltAudioSource", &P::SeatBeltAudioSource)
      .Field("SeatBeltWarning", &P::SeatBeltWarning)
      .Field("SeatBeltFastened", &P::SeatBeltFastened)
      .Field("LightState", &P::LightState)
      .Ref("LightOff", &P::LightOff)
      .Ref("LightLowBeam", &P::LightLowBeam)
      .Ref("LightHighBeam", &P::LightHighBeam)
      .Ref("IndicatorAudioSource", &P::IndicatorAudioSource)
      .Field("HornClips", &P::HornClips)
      .Ref("HornAudioSource", &P::HornAudioSource)
      .Field("SideMirrorState", &P::SideMirrorState)
      .Ref("SideMirrorLeft", &P::SideMirrorLeft)
      .Ref("SideMirrorRight", &P::SideMirrorRight)
      .Field("CameraNumber", &P::CameraNumber)
      .Ref("CameraNumberText", &P::CameraNumberText)
      .Ref("Camera360", &P::Camera360)
      .Ref("SpeedChangeHolder", &P::SpeedChangeHolder)
      .Ref("TruckMaxSpeedText", &P::TruckMaxSpeedText)
      .Ref("SpeedIcon", &P::SpeedIcon)
      .Ref("SpeedText", &P::SpeedText)
      .Field("MaxSpeedStep", &P::MaxSpeedStep)
      .Ref("MiniMapBig", &P::MiniMapBig)
      .Ref("WeatherPopUp", &P::WeatherPopUp)
      .Ref("LeftIndicatorIcon", &P::LeftIndicatorIcon)
      .Ref("RightIndicatorIcon", &P::RightIndicatorIcon)
      .Ref("HazardIcon", &P::HazardIcon)
      .Ref("WeatherAudioSource", &P::WeatherAudioSource)
      .Field("WeatherMale", &P::WeatherMale)
      .Ref("FuelSlider", &P::FuelSlider)
      .Ref("FuelImage", &P::FuelImage)
      .Ref("FuelPopUp", &P::FuelPopUp)
      .Ref("FuelPopUpCloseBtn", &P::FuelPopUpCloseBtn)
      .Ref("FuelRefilledOrNot", &P::FuelRefilledOrNot)
      .Ref("FuelRefilledOrNOtText", &P::FuelRefilledOrNOtText)
      .Field("IsFuelPopUpCoCalled", &P::IsFuelPopUpCoCalled)
      .Field("isEngineRunning", &P::isEngineRunning)
      .Operation("OnHandBrakeDown", &P::OnHandBrakeDown)
      .Operation("OnHandBrakeUp", &P::OnHandBrakeUp)
      .Operation("ChangeTruckSpeed", &P::ChangeTruckSpeed)
      .Operation("MiniMapNearOrFarSwitch", &P::MiniMapNearOrFarSwitch)
      .Operation("OnGasPressedCheckIsEngineStart", &P::OnGasPressedCheckIsEngineStart)
      .Operation("WeatherPopUpF", &P::WeatherPopUpF)
      .Operation("CloseWeatherPopUp", &P::CloseWeatherPopUp)
      .Operation("OnFuelStation", &P::OnFuelStation)
      .Operation("FreeGoldRewardedOrNot", &P::FreeGoldRewardedOrNot);
}

}  // namespace dm
