#pragma once
// The screens that take a rewarded video's outcome. The menu's and the drive's controllers
// derive from these, so the advert manager finds them in the current scene by type without
// the adverts depending on the menu or the drive.
namespace dm {

class Component;

// Purpose "MainFreeCash": GamePlayUIController. The outcome starts its timed sequence
// "FreeGoldRewardedOrNot" with the outcome (bool) as the argument, so an implementer must be
// a Component that defines that sequence.
class MainFreeCashReceiver {
 public:
  virtual ~MainFreeCashReceiver() = default;
};

// Purpose "PlayFreeCash": PlayController, called directly.
class PlayFreeCashReceiver {
 public:
  virtual ~PlayFreeCashReceiver() = default;
  virtual void FreeGoldRewardedOrNot(bool isrewarded) = 0;
};

}  // namespace dm
