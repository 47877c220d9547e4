// The cab's rows only the drive has: the pause and resume, the large map, the links, the
// fuel pop-up's commands, the engine arrow the gas pedal shows, the mini-map's zoom. The
// shared rows are the Cockpit's.
#include "ads/feedback_more_games_generic_share_manager.h"
#include "core/audio_controller.h"
#include "drive/mini_map_follower.h"
#include "drive/play_controller.h"
#include "platform/bridge/url_opener.h"
#include "platform/engine/scene_object.h"
#include "platform/vehicle/vehicle_controller.h"

namespace dm {
namespace {

void PlayClick() { AudioController::Instance()->PlaySFX("BtnClick"); }

bool IsShown(ObjectHandle handle) {
  const SceneObject* object = handle.Get();
  return object && object->ActiveSelf();
}

}  // namespace

void PlayController::DefineDriveCockpitSequences() {
  DefineSequence("PauseCo", [this](const std::any&) { return PauseCo(); });
  DefineSequence("FuelWarningCo", [this](const std::any&) { return FuelWarningCo(); });
  DefineSequence("FuelPopUpCo", [this](const std::any&) { return FuelPopUpCo(); });
  DefineSequence("FuelRefilledOrNotCo", [this](const std::any&) { return FuelRefilledOrNotCo(); });
}

// The drive's first frame: the cab as a new drive finds it, its own pop-ups closed.
void PlayController::StartDriveCockpit() {
  StartCockpit();
  ShowObject(MiniMapBig, false);
  ShowObject(FuelPopUp, false);
  ShowObject(FuelRefilledOrNot, false);
}

bool PlayController::DriveCockpitCommand(const std::string& btnname) {
  if (btnname == "OnPause") {
    StartSequence("PauseCo");
  } else if (btnname == "OnResume") {
    OnResume();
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
    return CockpitCommand(btnname) || FuelCommand(btnname);
  }
  return true;
}

void PlayController::OnFrame() {
  VehicleController* truck = Truck();
  if (!truck) return;
  CockpitFrame(*truck);
  WatchEmptyTank(*truck);
}

void PlayController::OnGasPressedCheckIsEngineStart() {
  if (isEngineRunning && IsShown(FuelPopUp)) ShowObject(FuelPopUp, false);
  const VehicleController* truck = Truck();
  if (!isEngineRunning && truck && truck->FuelLevel() != 0.0f && !IsShown(EngineArrowIndicator))
    ShowObject(EngineArrowIndicator, true);
}

void PlayController::MiniMapNearOrFarSwitch() {
  if (MiniMapFollower* map = MiniMap.Get()) map->SetMiniMapPos();
}

}  // namespace dm
