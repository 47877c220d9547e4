// The drive's own part of PlayController's scene-file description: the pause menu, the large
// map, the fuel pop-up and the operations only the drive's buttons call.
#include "drive/cockpit_scene_types.h"

#include "drive/play_controller.h"

namespace dm {

void DefineDriveCockpitFields(SceneTypes::Describer<PlayController>& d) {
  using P = PlayController;
  d.Ref("PausePanel", &P::PausePanel)
      .Ref("PauseJobDescriptionSection", &P::PauseJobDescriptionSection)
      .Ref("ControlSideSection", &P::ControlSideSection)
      .Ref("MiniMapBig", &P::MiniMapBig)
      .Ref("FuelImage", &P::FuelImage)
      .Ref("FuelPopUp", &P::FuelPopUp)
      .Ref("FuelPopUpCloseBtn", &P::FuelPopUpCloseBtn)
      .Ref("FuelRefilledOrNot", &P::FuelRefilledOrNot)
      .Ref("FuelRefilledOrNOtText", &P::FuelRefilledOrNOtText)
      .Field("IsFuelPopUpCoCalled", &P::IsFuelPopUpCoCalled)
      .Operation("MiniMapNearOrFarSwitch", &P::MiniMapNearOrFarSwitch)
      .Operation("OnGasPressedCheckIsEngineStart", &P::OnGasPressedCheckIsEngineStart)
      .Operation("OnFuelStation", &P::OnFuelStation)
      .Operation("FreeGoldRewardedOrNot", &P::FreeGoldRewardedOrNot);
}

}  // namespace dm
