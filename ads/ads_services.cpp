#include "ads/ads_services.h"

#include "ads/ads_manager.h"
#include "ads/feedback_more_games_generic_share_manager.h"
#include "platform/assets/asset_data.h"
#include "platform/engine/engine.h"

namespace dm {
namespace {
constexpr const char* kAdsData = "data/ads.json";
constexpr const char* kOutreachData = "data/outreach.json";
}  // namespace

void BuildAdsServices(Engine& engine, ObjectHandle adMayAppearPanel) {
  // A scene file sets its values before any creation step runs; so does this scope.
  Engine::BuildScope scope(engine);
  const nlohmann::json ads = Assets::LoadJson(kAdsData).value_or(nlohmann::json::object());
  auto* manager = engine.CreateObject("AdsManager")->AddComponent<AdsManager>();
  manager->RewardedVideoId = Assets::Get<std::string>(ads, "RewardedVideoId", "", kAdsData);
  manager->AdMayAppearPanel = adMayAppearPanel;

  const nlohmann::json data = Assets::LoadJson(kOutreachData).value_or(nlohmann::json::object());
  auto* outreach = engine.CreateObject("FeedbackMoreGamesGenericShareManager")
                       ->AddComponent<FeedbackMoreGamesGenericShareManager>();
  auto field = [&](const char* key, std::string& target) {
    target = Assets::Get<std::string>(data, key, target, kOutreachData);
  };
  field("FeedbackAndroidPackageName", outreach->FeedbackAndroidPackageName);
  field("DeveloperPageLinkAndroid", outreach->DeveloperPageLinkAndroid);
  field("GameTitleAndroid", outreach->GameTitleAndroid);
  field("GameSubjectAndroid", outreach->GameSubjectAndroid);
  field("GameMessageToShareAndroid", outreach->GameMessageToShareAndroid);
  field("PrivacyPolicyWebLink", outreach->PrivacyPolicyWebLink);
  field("SupportMailAddress", outreach->SupportMailAddress);
  field("FeedbackMailSubject", outreach->FeedbackMailSubject);
  field("JobItemsRequestMailSubject", outreach->JobItemsRequestMailSubject);
}

}  // namespace dm
