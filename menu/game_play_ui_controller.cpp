/*
 * Runs the menu scene. The constructor registers sequences and operations by name, creation
 * prepares the truck and fuel records and starts the loading sequence, and the click handlers then
 * move between panels by switching one object off and another on. Scene references are handles
 * resolved at each use, so a missing panel, text or slider is skipped. The index of the truck on
 * show is shared with the garage and job board code, while the gold and the current truck are
 * asked of GameController.
 */
#include "menu/game_play_ui_controller.h"

#include <any>

#include "ads/ads_manager.h"
#include "ads/feedback_more_games_generic_share_manager.h"
#include "core/audio_controller.h"
#include "core/game_controller.h"
#include "platform/bridge/url_opener.h"
#include "platform/engine/engine.h"
#include "platform/engine/platform_services.h"
#include "platform/engine/scene_object.h"
#include "platform/prefs/preference_store.h"

namespace dm {

void SetActive(ObjectHandle handle, bool active) {
  if (SceneObject* object = handle.Get()) object->SetActive(active);
}

std::string TruckTitle(std::int32_t index) { return "PICKUP TRUCK # " + std::to_string(index + 1); }

namespace {
void Click() { AudioController::Instance()->PlaySFX("BtnClick"); }
void SetCameraEnabled(const ComponentHandle<Camera>& camera, bool enabled) {
  if (Camera* c = camera.Get()) c->SetEnabled(enabled);
}
void SetSliderValue(const ComponentHandle<Slider>& slider, float value) {
  if (Slider* s = slider.Get()) s->SetValue(value);
}
void SetText(const ComponentHandle<Text>& text, std::string content) {
  if (Text* t = text.Get()) t->Content = std::move(content);
}
}  // namespace

GamePlayUIController::GamePlayUIController() {
  // StartSequence finds a sequence by these strings, as OnCreate does with "LoadGameAssets" and
  // LetsPlay with "GoingInPlayModeCo", so a name has to change at both ends.
  DefineSequence("LoadGameAssets", [this](const std::any&) { return LoadGameAssets(); });
  DefineSequence("GoingInPlayModeCo", [this](const std::any&) { return GoingInPlayModeCo(); });
  DefineSequence("FreeGoldRewardedOrNot", [this](const std::any& arg) {
    // The pointer form of any_cast gives null instead of throwing when the argument is empty or
    // not a bool, and both cases count as not rewarded.
    const bool* rewarded = std::any_cast<bool>(&arg);
    return FreeGoldRewardedOrNot(rewarded && *rewarded);
  });
  DefineOperation("UpdateCash", [this] { UpdateCash(); });
  DefineOperation("OnSettingsClick", [this] { OnSettingsClick(); });
  DefineOperation("OnFeedbackClick", [this] { OnFeedbackClick(); });
  DefineOperation("GiveFeedback", [this] { GiveFeedback(); });
  DefineOperation("OnMoreGamesClick", [this] { OnMoreGamesClick(); });
  DefineOperation("OpenPrivacy", [this] { OpenPrivacy(); });
  DefineOperation("OpenGenericShare", [this] { OpenGenericShare(); });
  DefineOperation("OpenMail", [this] { OpenMail(); });
  DefineOperation("OnGarageClick", [this] { OnGarageClick(); });
  DefineOperation("OnNextClick", [this] { OnNextClick(); });
  DefineOperation("OpenDailyRewards", [this] { OpenDailyRewards(); });
  DefineOperation("BackToMain", [this] { BackToMain(); });
  DefineOperation("QuitGame", [this] { QuitGame(); });
  DefineOperation("FreeCash", [this] { FreeCash(); });
  DefineOperation("HiddenGold", [this] { HiddenGold(); });
  DefineOperation("SetSettings", [this] { SetSettings(); });
  DefineOperation("SetGraphicsProfile", [this] { SetGraphicsProfile(); });
  DefineOperation("ResetSettings", [this] { ResetSettings(); });
  DefineOperation("TruckProperties", [this] { TruckProperties(); });
  DefineOperation("TSelectThisTruck", [this] { TSelectThisTruck(); });
  DefineOperation("TPurchaseThisTruckWithCash", [this] { TPurchaseThisTruckWithCash(); });
  DefineOperation("LocationSelected", [this] { LocationSelected(); });
  DefineOperation("DestinationSelected", [this] { DestinationSelected(); });
  DefineOperation("LetsPlay", [this] { LetsPlay(); });
  DefineOperation("OnLevelSelected", [this] { OnLevelSelected(); });
  DefineOperation("SetControlSides", [this] { SetControlSides(); });
}

void GamePlayUIController::OnCreate() {
  TakeSceneFigures();
  GetEngine().SetTimeScale(1.0);
  AdsManager::Instance()->ShowBanner(0);
  // The sequence reads TruckShowing, which is set a few lines below. Its timed waits come before
  // that read, so the index is in place by then.
  StartSequence("LoadGameAssets");
  GameController* game = GameController::Instance();
  game->PopulateTrucksData(std::int32_t(Trucks.size()), TrucksUnlockedOrNot);
  TruckShowing = game->GetTruckData("CurrentTruck");
  TitleTruck();
  // The truck on show at the start is the current one, so the garage begins with the selected mark
  // and with neither the select nor the buy button.
  SetActive(SelectTruckObj, false);
  SetActive(SelectedTruckObj, true);
  SetActive(BuyWithCashObj, false);
  TruckProperties();
  if (TruckShowing >= 0 && std::size_t(TruckShowing) < TruckFuelCapacity.size())
    GameController::ThisTruckTotalFuel = TruckFuelCapacity[std::size_t(TruckShowing)];
  PreferenceStore& prefs = PreferenceStore::Current();
  // A truck without a stored fuel entry starts at its full capacity. An existing key is left
  // alone, or each return to the menu would refill the tank. The truck at index 2 uses the key
  // "Truck2CurrentFuel".
  for (std::size_t i = 0; i < TruckFuelCapacity.size(); ++i) {
    const std::string key = "Truck" + std::to_string(i) + "CurrentFuel";
    if (!prefs.HasKey(key)) prefs.SetFloat(key, TruckFuelCapacity[i]);
  }
  UpdateCash();
  SetActive(VehiclesHolder, true);
  OpenSettingSec("Display");
  // The flag belongs to the class and outlives this scene's objects, so it is cleared here;
  // otherwise the next creation of the menu would take this branch too.
  if (GameController::IsFromPlay) {
    GameController::IsFromPlay = false;
    SetSettings();
  }
}

// The bar runs on time and does not measure any work: four steps of 0.1 s, then 0.5 s at 100, and
// only then are the truck and the settings applied. The main screen appears after MoveOnAfterAd()
// has turned true and one more second has passed.
Sequence GamePlayUIController::LoadGameAssets() {
  SetActive(LoadingPanel, true);
  for (float step : {20.0f, 40.0f, 60.0f, 80.0f}) {
    SetSliderValue(LoadingSlider, step);
    co_await WaitRealSeconds(0.1);
  }
  SetSliderValue(LoadingSlider, 100.0f);
  co_await WaitRealSeconds(0.5);
  ShowTruck(TruckShowing, true);
  SetGraphicsProfile();
  SetSettings();
  AdsManager::Instance()->ShowInterstitial();
  co_await WaitUntil([] { return AdsManager::Instance()->MoveOnAfterAd(); });
  co_await WaitRealSeconds(1.0);
  SetActive(DailyRewardObj, true);
  SetActive(LoadingPanel, false);
  SetActive(MainScreenPanel, true);
  // GoingInPlayModeCo shows this same panel again, so the bar must not still stand at 100.
  SetSliderValue(LoadingSlider, 0.0f);
}

// Nothing watches the balance, so code that changes the gold has to call this afterwards to bring
// the texts up to date.
void GamePlayUIController::UpdateCash() {
  const std::string cash = std::to_string(GameController::Instance()->GetTotalCash());
  for (const auto& text : TotalCashText) SetText(text, cash);
}

void GamePlayUIController::OnSettingsClick() {
  Click();
  SetActive(SettingsPanel, true);
  SetActive(MainScreenPanel, false);
}

void GamePlayUIController::OnFeedbackClick() {
  Click();
  SetActive(FeedbackPanel, true);
  SetActive(MainScreenPanel, false);
}

void GamePlayUIController::GiveFeedback() {
  Click();
  FeedbackMoreGamesGenericShareManager::Instance()->OpenFeedback();
}

void GamePlayUIController::OnMoreGamesClick() {
  Click();
  UrlOpener::Open(FeedbackMoreGamesGenericShareManager::Instance()->DeveloperPageLinkAndroid);
}

void GamePlayUIController::OpenPrivacy() {
  Click();
  UrlOpener::Open(FeedbackMoreGamesGenericShareManager::Instance()->PrivacyPolicyWebLink);
}

void GamePlayUIController::OpenGenericShare() {
  Click();
  FeedbackMoreGamesGenericShareManager::Instance()->OpenShareIt();
}

void GamePlayUIController::OpenMail() {
  Click();
  UrlOpener::Open(FeedbackMoreGamesGenericShareManager::Instance()->FeedbackMailLink());
}

void GamePlayUIController::OnGarageClick() {
  Click();
  // The garage has a camera of its own, so the cameras swap together with the panels. BackFrom
  // reverses both for "Garage" and "Truck".
  SetCameraEnabled(MainCamera, false);
  SetCameraEnabled(TruckSelectionCamera, true);
  SetActive(TruckUpgradePanel, true);
  SetActive(MainScreenPanel, false);
}

void GamePlayUIController::OnNextClick() {
  Click();
  SetActive(MainScreenPanel, false);
  SetActive(LocationPanel, true);
}

void GamePlayUIController::OpenDailyRewards() {
  Click();
  SetActive(DailyRewardPanel, true);
}

// Picks the way back by the panel's name, which must match exactly; an unknown name plays the
// click and changes nothing. "DailyReward" and "NotEnoughCurrency" just close what lies on top,
// and "Destination" goes one step back to the location map, not to the main screen.
void GamePlayUIController::BackFrom(const std::string& name) {
  Click();
  if (name == "Settings") {
    SetActive(SettingsPanel, false);
    SetActive(MainScreenPanel, true);
  } else if (name == "Garage") {
    SetCameraEnabled(MainCamera, true);
    SetCameraEnabled(TruckSelectionCamera, false);
    SetActive(TruckUpgradePanel, false);
    SetActive(MainScreenPanel, true);
  } else if (name == "Feedback") {
    SetActive(FeedbackPanel, false);
    SetActive(MainScreenPanel, true);
  } else if (name == "DailyReward") {
    SetActive(DailyRewardPanel, false);
  } else if (name == "Truck") {
    SetCameraEnabled(MainCamera, true);
    SetCameraEnabled(TruckSelectionCamera, false);
    SetActive(TruckUpgradePanel, false);
    SetActive(MainScreenPanel, true);
    // Paging may have left another truck on show. It is hidden while TruckShowing still points at
    // it; after the index is reset to the current truck, the other one could no longer be found.
    ShowTruck(TruckShowing, false);
    TruckShowing = GameController::Instance()->GetTruckData("CurrentTruck");
    TitleTruck();
    SetActive(SelectTruckObj, false);
    SetActive(SelectedTruckObj, true);
    SetActive(BuyWithCashObj, false);
    ShowTruck(TruckShowing, true);
  } else if (name == "NotEnoughCurrency") {
    SetActive(NotEnoughCurrenyObj, false);
  } else if (name == "Location") {
    SetActive(LocationPanel, false);
    SetActive(MainScreenPanel, true);
  } else if (name == "Destination") {
    SetActive(DestinationPanel, false);
    SetActive(LocationPanel, true);
  }
}

void GamePlayUIController::BackToMain() {
  Click();
  GetEngine().LoadScene("GamePlay");
}

void GamePlayUIController::QuitGame() {
  Click();
  Platform::Quit();
}

void GamePlayUIController::Gdpr(const std::string& RelevantOrIrrelevant) {
  Click();
  // Only the exact text "ShowRelevant" is stored as such. Any other argument, an empty one
  // included, is stored as "ShowIrrelevant".
  PreferenceStore::Current().SetString("Gdpr", RelevantOrIrrelevant == "ShowRelevant" ? "ShowRelevant" : "ShowIrrelevant");
}

void GamePlayUIController::FreeCash() {
  Click();
  // The purpose is noted before the ad is requested, and FreeGoldRewardedOrNot clears it once the
  // outcome is known.
  GameController::RewardedAdFor = "MainFreeCash";
  AdsManager::Instance()->ShowRewardedVideoAd();
}

// Shows the outcome of the ad for two seconds. A reward changes the balance before UpdateCash
// reads it back, so 100 gold shows as 125; without a reward the balance stays untouched.
Sequence GamePlayUIController::FreeGoldRewardedOrNot(bool isrewarded) {
  if (isrewarded) {
    AudioController::Instance()->PlaySFX("Achievement");
    GameController* game = GameController::Instance();
    game->ChangeTotalCash(game->GetTotalCash() + 25, "advert reward");
    UpdateCash();
    SetText(RewardedOrNotPanelTitleText, "CONGRATULATIONS");
    SetText(RewardedOrNotPanelDesText, "25 GOLD BRICKS REWARDED");
  } else {
    AudioController::Instance()->PlaySFX("Error");
    SetText(RewardedOrNotPanelTitleText, "ERROR");
    SetText(RewardedOrNotPanelDesText, "- AD SKIPPED OR NOT AVAILABLE\n- CHECK INTERNET CONNECTION");
  }
  GameController::RewardedAdFor = "";
  SetActive(RewardedOrNotPanel, true);
  co_await WaitRealSeconds(2.0);
  SetActive(RewardedOrNotPanel, false);
}

void GamePlayUIController::HiddenGold() {
  ++hiddentap;
  // The test is for equality, so the gold is paid on the fifteenth call alone. The sixteenth and
  // later calls only raise the counter, which starts at 0 again with a new controller.
  if (hiddentap == 15) {
    GameController* game = GameController::Instance();
    game->ChangeTotalCash(game->GetTotalCash() + 150000, "hidden gold");
    UpdateCash();
  }
}

// The range check is here so that callers can pass TruckShowing as it is, even when a stored index
// lies beyond the truck list.
void GamePlayUIController::ShowTruck(std::int32_t index, bool shown) {
  if (index >= 0 && std::size_t(index) < Trucks.size()) SetActive(Trucks[std::size_t(index)], shown);
}

void GamePlayUIController::TitleTruck() { SetText(CurrentTruckNmbrText, TruckTitle(TruckShowing)); }

}  // namespace dm
