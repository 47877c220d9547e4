/*
 * Lets an automation script inspect and drive the advert and outreach services without going
 * through the screens. The queries only look: they use InstanceOrNull, so printing creates
 * nothing, and they answer with "present" false while there is no instance. The commands go
 * through Instance, which makes the service when there is none, and then call its public methods.
 * Both sides share GameController::RewardedAdFor, which "ad-ask" writes and "ads-manager" reports.
 */
#include "ads/ads_automation.h"

#include <ostream>

#include "ads/ads_manager.h"
#include "ads/ads_scene_types.h"
#include "ads/feedback_more_games_generic_share_manager.h"
#include "core/game_controller.h"
#include "platform/ads_sdk/ads_sdk_automation.h"
#include "platform/automation/automation_driver.h"
#include "platform/bridge/bridge_automation.h"
#include "platform/bridge/url_opener.h"
#include "platform/scene/scene_types.h"

namespace dm {

void RegisterAdsAutomation(AutomationDriver& driver) {
  // Needed by the "outreach" query below, whose FieldValues call reads the share manager through
  // its registered field table.
  RegisterAdsSceneTypes();
  RegisterAdsSdkAutomation(driver);
  RegisterBridgeAutomation(driver);

  driver.RegisterQuery("ads-manager", [](const AutomationDriver::Arguments&) -> nlohmann::json {
    // The purpose lives in GameController, not in the manager, so it is reported even when no
    // manager exists. An unset purpose comes out as JSON null.
    const auto& purpose = GameController::RewardedAdFor;
    AdsManager* manager = AdsManager::InstanceOrNull();
    if (!manager) return {{"present", false}, {"RewardedAdFor", purpose ? nlohmann::json(*purpose) : nlohmann::json()}};
    return {{"present", true},
            {"IsMoveOn", manager->IsMoveOn},
            {"RewardedVideoId", manager->RewardedVideoId},
            {"RewardedAdFor", purpose ? nlohmann::json(*purpose) : nlohmann::json()},
            {"attempts", manager->RunningSequenceCount("RewardedVideoAdHandler")}};
  });
  driver.RegisterQuery("outreach", [](const AutomationDriver::Arguments&) -> nlohmann::json {
    auto* m = FeedbackMoreGamesGenericShareManager::InstanceOrNull();
    if (!m) return {{"present", false}};
    nlohmann::json j = FieldValues(*m);
    j["present"] = true;
    j["FeedbackMailLink"] = m->FeedbackMailLink();
    j["JobItemsRequestMailLink"] = m->JobItemsRequestMailLink();
    return j;
  });

  driver.RegisterCommand("ad-ask", "ad-ask PURPOSE   set the rewarded-advert purpose and ask for a video",
                         [](const AutomationDriver::Arguments& args, std::ostream&) {
                           // The purpose has to be in place before the attempt starts, because the
                           // outcome is routed by whatever it holds when the result arrives.
                           // Success here means only that the attempt was started, not that a
                           // video was shown.
                           GameController::RewardedAdFor = args[0];
                           AdsManager::Instance()->ShowRewardedVideoAd();
                           return CommandResult::Success();
                         });
  driver.RegisterCommand("interstitial", "interstitial   pass the interstitial step",
                         [](const AutomationDriver::Arguments&, std::ostream&) {
                           AdsManager::Instance()->ShowInterstitial();
                           return CommandResult::Success();
                         });
  driver.RegisterCommand(
      "outreach", "outreach feedback|more-games|privacy|share|feedback-mail|job-items-mail",
      [](const AutomationDriver::Arguments& args, std::ostream&) {
        // Fetched before the word is compared, so even an unknown word leaves a share manager
        // behind.
        auto* m = FeedbackMoreGamesGenericShareManager::Instance();
        const std::string& what = args[0];
        if (what == "feedback")
          m->OpenFeedback();
        else if (what == "more-games")
          m->OpenMoreGames();
        else if (what == "privacy")
          m->OpenPrivacyPolicy();
        else if (what == "share")
          m->OpenShareIt();
        else if (what == "feedback-mail")
          UrlOpener::Open(m->FeedbackMailLink());
        else if (what == "job-items-mail")
          UrlOpener::Open(m->JobItemsRequestMailLink());
        else
          return CommandResult::Failure("no outreach link \"" + what + "\"");
        return CommandResult::Success();
      });
}

}  // namespace dm
