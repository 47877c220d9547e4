/*
 * Picks the activity that receives the game's intents and, on the desktop, turns a plain-text send
 * into the share sheet.
 */
#include "platform/bridge/android_activity.h"

#include "platform/bridge/desktop_share_sheet.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace dm::Android {
namespace {
Activity* gInstalled = nullptr;
}

Activity& CurrentActivity() { return gInstalled ? *gInstalled : DesktopActivity::Get(); }

void SetCurrentActivity(Activity* activity) { gInstalled = activity; }

DesktopActivity& DesktopActivity::Get() {
  static DesktopActivity activity;
  return activity;
}

void DesktopActivity::startActivity(const Intent& intent) {
  // Recorded before any check, so an intent that is refused or finds no app still appears in
  // StartedIntents.
  started_.push_back(intent);
  // Both strings must match exactly: a send of type "text/html" falls through to the warning
  // below.
  if (intent.getAction() == Intent::ACTION_SEND && intent.getType() == "text/plain") {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine || !engine->IsLogicThread()) {
      Log::Warning("outreach", "share: the share sheet needs the game-logic thread; nothing shown");
      return;
    }
    ShowDesktopShareSheet(*engine, intent);
    return;
  }
  Log::Warning("outreach", "no app here handles the intent (action \"" + intent.getAction() + "\", type \"" +
                               intent.getType() + "\")");
}

}  // namespace dm::Android
