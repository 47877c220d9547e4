/*
 * Passes each button call on to the Cockpit that Controller() returns, and drops the call when
 * there is none.
 */
#include "drive/cockpit_panel.h"

#include "drive/cockpit.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace dm {

Cockpit* CockpitPanel::Controller() {
  // The handle is tested on each call, so a cockpit that has gone is looked up again. While none
  // is found, the search and the warning repeat with each call, and the forwarding methods do
  // nothing.
  if (!controller_.Get()) {
    if (auto* found = GetEngine().FindObjectOfType<Cockpit>(true)) controller_ = found->HandleAs<Cockpit>();
    else Log::Warning("cockpit", "the cockpit's buttons found no cockpit controller in this scene");
  }
  return controller_.Get();
}

void CockpitPanel::OnBtnClick(const std::string& btnname) {
  if (Cockpit* cab = Controller()) cab->OnBtnClick(btnname);
}

void CockpitPanel::ChangeTruckSpeed(int value) {
  if (Cockpit* cab = Controller()) cab->ChangeTruckSpeed(value);
}

void CockpitPanel::CloseWeatherPopUp() {
  if (Cockpit* cab = Controller()) cab->CloseWeatherPopUp();
}

void CockpitPanel::OnHandBrakeDown() {
  if (Cockpit* cab = Controller()) cab->OnHandBrakeDown();
}

void CockpitPanel::OnHandBrakeUp() {
  if (Cockpit* cab = Controller()) cab->OnHandBrakeUp();
}

void CockpitPanel::OnGasPressedCheckIsEngineStart() {
  if (Cockpit* cab = Controller()) cab->OnGasPressedCheckIsEngineStart();
}

}  // namespace dm
