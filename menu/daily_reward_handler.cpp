/*
 * Runs the chain of daily rewards from two preferences, "Day" (claims made so far) and "PlayDate"
 * (when the current wait began). OnCreate fills the panels, then offers a reward that is due or
 * starts the Counting sequence, which makes the offer itself once a day has passed.
 * CollectDailyReward pays, stores both preferences and starts Counting for the next panel.
 * StartCounting links them: true means a reward is on offer, and Counting loops only while it is
 * false.
 */
#include "menu/daily_reward_handler.h"

#include <string>

#include "core/audio_controller.h"
#include "core/game_controller.h"
#include "menu/game_play_ui_controller.h"
#include "platform/engine/button.h"
#include "platform/engine/log.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/scene_object.h"
#include "platform/prefs/preference_store.h"

namespace dm {
namespace {

// A null panel or a missing child gives null, so callers can fill whatever parts a panel has.
Text* ChildText(SceneObject* panel, const char* name) {
  SceneObject* child = panel ? panel->FindChild(name) : nullptr;
  return child ? child->GetComponent<Text>() : nullptr;
}

void Park(SceneObject* panel) {
  // Index 4 is the panel's fifth child; reordering the children in the scene would move a
  // different one.
  if (SceneObject* fifth = panel ? panel->GetChild(4) : nullptr)
    if (auto* rect = fifth->GetComponent<RectTransform>()) rect->AnchoredPosition = {0.0f, DailyRewardHandler::kParkedY};
}

void SetButton(SceneObject* panel, bool interactable) {
  if (Button* button = panel ? panel->GetComponent<Button>() : nullptr) button->Interactable = interactable;
}

}  // namespace

DailyRewardHandler::DailyRewardHandler() {
  DefineSequence("Counting", [this](const std::any&) { return Counting(); });
  DefineOperation("CollectDailyReward", [this] { CollectDailyReward(); });
  DefineOperation("CoinsRewarded", [this] { CoinsRewarded(); });
}

SceneObject* DailyRewardHandler::Day(std::int32_t index) const {
  return index >= 0 && std::size_t(index) < Days.size() ? Days[std::size_t(index)].Get() : nullptr;
}

// The result is never later than the clock reading taken here, which keeps the elapsed time from
// starting out negative.
LocalSeconds DailyRewardHandler::ReadPlayDate() {
  PreferenceStore& prefs = PreferenceStore::Current();
  const LocalSeconds now = LocalClock::Now();
  const std::string text = prefs.GetString("PlayDate");
  const auto parsed = ParseAnyForm(text, LocalClock::Locale());
  if (parsed && *parsed <= now) return *parsed;
  Log::Warning("reward", parsed ? "\"PlayDate\" \"" + text + "\" lies in the future; the wait starts again now"
                                : "\"PlayDate\" \"" + text + "\" cannot be read; the wait starts again now");
  // Writing the present back lets the next start go on with this wait instead of beginning
  // another.
  prefs.SetString("PlayDate", FormatFixed(now));
  return now;
}

void DailyRewardHandler::OnCreate() {
  PreferenceStore& prefs = PreferenceStore::Current();
  // Written before ReadPlayDate runs, so that a new store is not reported as an unreadable date.
  if (!prefs.HasKey("PlayDate")) prefs.SetString("PlayDate", FormatFixed(LocalClock::Now()));
  if (!prefs.HasKey("Day")) prefs.SetInt("Day", 0);
  // A count below zero can only come from a damaged store; it reads as no claim yet.
  CurrentDay = std::max(0, prefs.GetInt("Day"));
  oldDate = ReadPlayDate();
  for (std::int32_t i = 0; i < std::int32_t(Days.size()); ++i) {
    SceneObject* panel = Day(i);
    // With CurrentDay 2, panels 0 and 1 read COMPLETED, panel 2 stays blank until OfferClaim or
    // Counting fills it, and the later ones are parked.
    if (Text* status = ChildText(panel, "StatusText")) status->Content = i < CurrentDay ? "COMPLETED" : "";
    if (Text* day = ChildText(panel, "DayText")) day->Content = "DAY " + std::to_string(i + 1);
    if (Text* cash = ChildText(panel, "CashAmountText"))
      cash->Content = std::to_string(std::size_t(i) < CashRewardAmount.size() ? CashRewardAmount[std::size_t(i)] : 0) +
                      " GOLD";
    if (i > CurrentDay) Park(panel);
  }
  const Elapsed elapsed = SplitElapsed(LocalClock::Now() - oldDate);
  // The first reward is due at once, whatever "PlayDate" holds.
  if (CurrentDay == 0) {
    OfferClaim(0);
  } else if (CurrentDay >= std::int32_t(Days.size())) {
    // Each panel has been claimed, so nothing is offered and no countdown runs.
    return;
  } else if (elapsed.Days >= 1) {
    OfferClaim(CurrentDay);
  } else {
    StartCounting = false;
    StartSequence("Counting");
  }
}

void DailyRewardHandler::OfferClaim(std::int32_t day) {
  SceneObject* panel = Day(day);
  if (Text* status = ChildText(panel, "StatusText")) status->Content = "CLAIM";
  SetButton(panel, true);
  if (SceneObject* highlight = panel ? panel->FindChild("Highlight") : nullptr) highlight->SetActive(true);
  if (SceneObject* rewardPanel = DailyRewardPanel.Get()) rewardPanel->SetActive(true);
  // Ends the loop in Counting and lets CollectDailyReward pay.
  StartCounting = true;
}

Sequence DailyRewardHandler::Counting() {
  // Panel and text are looked up once, so one run serves one day; the next claim starts a new run.
  SceneObject* panel = Day(CurrentDay);
  Text* countdown = ChildText(panel, "StatusText");
  if (countdown) countdown->Object().SetActive(true);
  Park(panel);
  while (!StartCounting) {
    LocalSeconds now = LocalClock::Now();
    if (now < oldDate) {
      // The clock went back while the menu was open: the wait starts again from now.
      PreferenceStore::Current().SetString("PlayDate", FormatFixed(now));
      oldDate = now;
    }
    const Elapsed elapsed = SplitElapsed(now - oldDate);
    if (elapsed.Days >= 1) {
      OfferClaim(CurrentDay);
      co_return;
    }
    // The parts shown and the elapsed time add up to 24 hours: after 1 hour, 30 minutes and 15
    // seconds the text is "22 : 29 : 45".
    if (countdown)
      countdown->Content = std::to_string(23 - elapsed.Hours) + " : " + std::to_string(59 - elapsed.Minutes) + " : " +
                           std::to_string(60 - elapsed.Seconds);
    co_await WaitSeconds(1.0);
  }
}

void DailyRewardHandler::CollectDailyReward() {
  // Only the reward on offer pays, and only once.
  SceneObject* panel = Day(CurrentDay);
  if (!StartCounting || !panel) return;
  if (SceneObject* highlight = panel->FindChild("Highlight")) highlight->SetActive(false);
  SetButton(panel, false);
  if (Text* status = ChildText(panel, "StatusText")) status->Content = "REWARDED";
  // A day without an entry in CashRewardAmount pays 0 but still counts as claimed.
  const std::int32_t amount =
      std::size_t(CurrentDay) < CashRewardAmount.size() ? CashRewardAmount[std::size_t(CurrentDay)] : 0;
  GameController* game = GameController::Instance();
  game->ChangeTotalCash(game->GetTotalCash() + amount, "daily reward");
  if (Text* title = RewardedOrNotPanelTitleText.Get()) title->Content = "CONGRATULATIONS";
  if (Text* description = RewardedOrNotPanelDesText.Get())
    description->Content = "- " + std::to_string(amount) + " GOLD REWARDED";
  if (GamePlayUIController* menu = gamePlayUIController.Get()) menu->UpdateCash();
  PreferenceStore& prefs = PreferenceStore::Current();
  const LocalSeconds now = LocalClock::Now();
  prefs.SetString("PlayDate", FormatFixed(now));
  // The stored count is clamped as in OnCreate, so a damaged -3 becomes 1 after this claim.
  prefs.SetInt("Day", std::max(0, prefs.GetInt("Day")) + 1);
  CurrentDay = prefs.GetInt("Day");
  // Has to be false before Counting starts, or its loop would end at once; it also turns away a
  // second claim.
  StartCounting = false;
  // After the last panel CurrentDay equals Days.size(), and no further wait begins.
  if (CurrentDay < std::int32_t(Days.size())) {
    oldDate = now;
    StartSequence("Counting");
  }
  if (SceneObject* box = RewardedOrNotPanel.Get()) box->SetActive(true);
  Invoke("CoinsRewarded", 2.0);
}

void DailyRewardHandler::CoinsRewarded() {
  AudioController::Instance()->PlaySFX("Achievement");
  if (SceneObject* box = RewardedOrNotPanel.Get()) box->SetActive(false);
}

}  // namespace dm
