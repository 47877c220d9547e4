/*
 * Creates the two service objects and fills them from their data files before their creation steps
 * can run. The build scope holds those steps back, so AdsManager already has its video id when it
 * sends its first request.
 */
#include "ads/ads_services.h"

#include "ads/ads_manager.h"
#include "ads/ads_scene_types.h"
#include "ads/feedback_more_games_generic_share_manager.h"
#include "platform/assets/asset_data.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_types.h"

namespace dm {
namespace {
constexpr const char* kAdsData = "data/ads.json";
constexpr const char* kOutreachData = "data/outreach.json";
}  // namespace

void BuildAdsServices(Engine& engine, ObjectHandle adMayAppearPanel) {
  // Must come before ApplyFieldValues, which finds the members through the registered field
  // tables.
  RegisterAdsSceneTypes();
  // A scene file sets its values before any creation step runs; so does this scope.
  Engine::BuildScope scope(engine);
  auto* manager = engine.CreateObject("AdsManager")->AddComponent<AdsManager>();
  // If the file yields no data, the members keep their defaults and the build goes on.
  if (auto ads = Assets::LoadJson(kAdsData)) ApplyFieldValues(*manager, *ads, kAdsData);
  manager->AdMayAppearPanel = adMayAppearPanel;

  auto* outreach = engine.CreateObject("FeedbackMoreGamesGenericShareManager")
                       ->AddComponent<FeedbackMoreGamesGenericShareManager>();
  if (auto data = Assets::LoadJson(kOutreachData)) ApplyFieldValues(*outreach, *data, kOutreachData);
}

}  // namespace dm
