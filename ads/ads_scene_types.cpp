/*
 * Tells the scene system which values, object references and operations of the two services can be
 * named in scene data. Each entry ties a text name to a member, and its Service function supplies
 * the instance through the class's own accessor. The names are therefore a data format: renaming
 * one here breaks the files that use it.
 */
#include "ads/ads_scene_types.h"

#include <mutex>

#include "ads/ads_manager.h"
#include "ads/feedback_more_games_generic_share_manager.h"
#include "platform/scene/scene_types.h"

namespace dm {

void RegisterAdsSceneTypes() {
  // Registration is requested both when the services are built and when automation is set up; the
  // flag makes every call after the first do nothing, so each type is defined once.
  static std::once_flag once;
  std::call_once(once, [] {
    SceneTypes& types = SceneTypes::Shared();
    using Share = FeedbackMoreGamesGenericShareManager;
    // AdMayAppearPanel is a Ref because it points at a scene object instead of holding a plain
    // value. IsMoveOn is left out, being run-time state.
    types.Define<AdsManager>("AdsManager")
        .Field("RewardedVideoId", &AdsManager::RewardedVideoId)
        .Ref("AdMayAppearPanel", &AdsManager::AdMayAppearPanel)
        .Operation("ShowRewardedVideoAd", &AdsManager::ShowRewardedVideoAd)
        .Operation("ShowInterstitial", &AdsManager::ShowInterstitial)
        .Service([] { return AdsManager::Instance(); });
    types.Define<Share>("FeedbackMoreGamesGenericShareManager")
        .Field("FeedbackAndroidPackageName", &Share::FeedbackAndroidPackageName)
        .Field("DeveloperPageLinkAndroid", &Share::DeveloperPageLinkAndroid)
        .Field("GameTitleAndroid", &Share::GameTitleAndroid)
        .Field("GameSubjectAndroid", &Share::GameSubjectAndroid)
        .Field("GameMessageToShareAndroid", &Share::GameMessageToShareAndroid)
        .Field("PrivacyPolicyWebLink", &Share::PrivacyPolicyWebLink)
        .Field("SupportMailAddress", &Share::SupportMailAddress)
        .Field("FeedbackMailSubject", &Share::FeedbackMailSubject)
        .Field("JobItemsRequestMailSubject", &Share::JobItemsRequestMailSubject)
        .Operation("OpenFeedback", &Share::OpenFeedback)
        .Operation("OpenMoreGames", &Share::OpenMoreGames)
        .Operation("OpenPrivacyPolicy", &Share::OpenPrivacyPolicy)
        .Operation("OpenShareIt", &Share::OpenShareIt)
        .Service([] { return Share::Instance(); });
  });
}

}  // namespace dm
