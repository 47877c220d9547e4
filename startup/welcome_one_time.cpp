#include "startup/welcome_one_time.h"

#include "platform/engine/engine.h"

namespace dm {

WelcomeOneTime::WelcomeOneTime() {
  DefineSequence("LoadSceneCo", [this](const std::any&) { return LoadSceneCo(); });
}

void WelcomeOneTime::OnCreate() { StartSequence("LoadSceneCo"); }

// The loading screen's files are read while the title shows, not at the switch.
void WelcomeOneTime::OnFirstFrame() { GetEngine().PrepareScene("GameLoading"); }

Sequence WelcomeOneTime::LoadSceneCo() {
  co_await WaitRealSeconds(waittime);
  GetEngine().LoadScene("GameLoading");
}

}  // namespace dm
