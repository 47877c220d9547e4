// The job board's duties of the menu controller: choosing the starting location and the
// destination on the two maps, starting the search, and leaving for the drive.
#include "ads/ads_manager.h"
#include "core/audio_controller.h"
#include "core/game_controller.h"
#include "menu/game_play_ui_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/platform_services.h"
#include "platform/engine/scene_object.h"

namespace dm {
namespace {

void Click() { AudioController::Instance()->PlaySFX("BtnClick"); }

void SetStartOrFinish(SceneObject& highlight, const char* text) {
  if (SceneObject* label = highlight.FindDescendant("StartOrFinishText"))
    if (Text* t = label->GetComponent<Text>()) t->Content = text;
}

}  // namespace

// Works like a group of radio buttons keyed by object names. The chosen button stops being
// interactable, the others are released, and the highlight of the same name is lit. The argument
// must equal the names of the scene objects exactly, or no highlight is lit.
void GamePlayUIController::SelectLocation(const std::string& _LocationName) {
  Click();
  StartingLocation = _LocationName;
  SetActive(LocationSelectedBtn, true);
  for (const auto& handle : StartingLocationBtns)
    if (Button* button = handle.Get()) button->Interactable = button->Object().Name() != StartingLocation;
  for (ObjectHandle handle : StartingLocationHighlighting)
    if (SceneObject* highlight = handle.Get()) highlight->SetActive(highlight->Name() == StartingLocation);
}

// Stores the start in GameController, where JobSearch and JobDetail read it, and prepares the
// destination map. The button named like the start is hidden there, so the start is not offered as
// a destination.
void GamePlayUIController::LocationSelected() {
  Click();
  GameController::StartingLocation = StartingLocation;
  for (const auto& handle : DestinationLocationBtns)
    if (Button* button = handle.Get()) button->Object().SetActive(button->Object().Name() != StartingLocation);
  // Every highlight is set again, not just the start's, because an earlier visit may have left a
  // "FINISH" mark on another one.
  for (ObjectHandle handle : DestinationLocationHighlighting) {
    SceneObject* highlight = handle.Get();
    if (!highlight) continue;
    const bool start = highlight->Name() == StartingLocation;
    highlight->SetActive(start);
    SetStartOrFinish(*highlight, start ? "START" : "");
  }
  SetActive(LocationPanel, false);
  SetActive(DestinationPanel, true);
}

void GamePlayUIController::SelectDestination(const std::string& _DestinationName) {
  Click();
  DestinationLocation = _DestinationName;
  SetActive(DestinationSelectedBtn, true);
  for (const auto& handle : DestinationLocationBtns)
    if (Button* button = handle.Get()) button->Interactable = button->Object().Name() != DestinationLocation;
  for (ObjectHandle handle : DestinationLocationHighlighting) {
    SceneObject* highlight = handle.Get();
    if (!highlight) continue;
    // The start's highlight normally fits neither branch and so keeps its "START" mark. An earlier
    // destination falls into the second branch and is cleared.
    if (highlight->Name() == DestinationLocation) {
      highlight->SetActive(true);
      SetStartOrFinish(*highlight, "FINISH");
    } else if (highlight->Name() != StartingLocation) {
      highlight->SetActive(false);
      SetStartOrFinish(*highlight, "");
    }
  }
}

void GamePlayUIController::DestinationSelected() {
  Click();
  // With this the route is complete in GameController, which the job cards read instead of asking
  // this controller.
  GameController::DestinationLocation = DestinationLocation;
  SetActive(DestinationPanel, false);
  SetActive(SearchingJobPanel, true);
  SetActive(JobSearchObj, true);
}

void GamePlayUIController::LetsPlay() {
  Click();
  StartSequence("GoingInPlayModeCo");
}

void GamePlayUIController::OnLevelSelected() { BackFrom("LevelSelectionPanel"); }

// Hands the truck's figures to GameController first, because the arrays here belong to the menu's
// controller. The loading panel covers the wait for the ad, and the scene changes only after
// MoveOnAfterAd() returns true.
Sequence GamePlayUIController::GoingInPlayModeCo() {
  const auto index = std::size_t(TruckShowing);
  // Each array is checked against its own length. A missing entry leaves the figure already held
  // by GameController in place.
  if (TruckShowing >= 0 && index < TruckFuelCapacity.size()) GameController::ThisTruckTotalFuel = TruckFuelCapacity[index];
  if (TruckShowing >= 0 && index < TruckSpeed.size()) GameController::TruckMaxSpeed = TruckSpeed[index];
  SetActive(SearchingJobPanel, false);
  SetActive(LoadingPanel, true);
  co_await WaitRealSeconds(0.5);
  AdsManager::Instance()->ShowInterstitial();
  co_await WaitUntil([] { return AdsManager::Instance()->MoveOnAfterAd(); });
  if (Slider* slider = LoadingSlider.Get()) slider->SetValue(10.0f);
  co_await WaitRealSeconds(1.0);
  Platform::ReclaimMemory();
  GetEngine().LoadScene("PlayMode");
}

}  // namespace dm
