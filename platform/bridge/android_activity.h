#pragma once
// The app's current activity, as the engine exposes it to game code. The desktop build has
// one of its own (DesktopActivity) that turns intents into what a desktop player expects; a
// port installs the platform's.
#include <vector>

#include "platform/bridge/android_intent.h"

namespace dm::Android {

class Activity {
 public:
  virtual ~Activity() = default;
  virtual void startActivity(const Intent& intent) = 0;
};

// The installed activity, else the desktop one.
Activity& CurrentActivity();
// nullptr goes back to the desktop activity. The activity must outlive its installation.
void SetCurrentActivity(Activity* activity);

// The desktop's activity:
//  - a plain-text send (ACTION_SEND, "text/plain") opens the desktop share sheet, which
//    offers to copy the message to the clipboard or to send it by mail;
//  - anything else finds no app: a log line, as Android's "no activity found".
// Every started intent is recorded for the automation driver.
class DesktopActivity final : public Activity {
 public:
  void startActivity(const Intent& intent) override;
  static DesktopActivity& Get();

  std::vector<Intent> StartedIntents() const { return started_; }
  void ClearStartedIntents() { started_.clear(); }

 private:
  std::vector<Intent> started_;
};

}  // namespace dm::Android
