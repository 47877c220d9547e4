#pragma once
// The daily gold rewards: one day panel after another, the next due 24 hours after the last
// claim, with a countdown until then and the panel opening by itself when a reward is due.
//
// Dates: "PlayDate" is written in the fixed form "yyyy/MM/dd HH:mm:ss", which reads the same
// whatever the device's locale, and read in that form, in the locale's general form, or in any
// other locale's general form (older saves). A date that reads in none of them, or lies in the
// future (the clock was set back), is replaced by the present moment: the wait starts over,
// nothing is paid for it, and the countdown never shows more than 24 hours.
#include <cstdint>
#include <vector>

#include "platform/datetime/local_clock.h"
#include "platform/engine/component.h"
#include "platform/engine/graphic.h"
#include "platform/engine/handle.h"

namespace dm {

class GamePlayUIController;

class DailyRewardHandler : public Component {
 public:
  static constexpr float kParkedY = -187.3f;

  ComponentHandle<GamePlayUIController> gamePlayUIController;
  std::vector<ObjectHandle> Days;
  std::vector<std::int32_t> CashRewardAmount;
  ObjectHandle DailyRewardPanel;
  ObjectHandle RewardedOrNotPanel;
  ComponentHandle<Text> RewardedOrNotPanelTitleText;
  ComponentHandle<Text> RewardedOrNotPanelDesText;
  LocalSeconds oldDate = 0;
  bool StartCounting = false;
  std::int32_t CurrentDay = 0;

  DailyRewardHandler();
  void OnCreate() override;
  void CollectDailyReward();
  void CoinsRewarded();

 private:
  Sequence Counting();
  void OfferClaim(std::int32_t day);
  SceneObject* Day(std::int32_t index) const;
  // "PlayDate" as a time no later than now (see the file comment).
  LocalSeconds ReadPlayDate();
};

}  // namespace dm
