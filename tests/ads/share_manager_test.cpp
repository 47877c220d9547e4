// The outreach manager: the links it hands to the URL opener, the share intent it starts, one
// manager per run, and the services as the first scene places them from data.
#include "ads/ads_services.h"
#include "ads/feedback_more_games_generic_share_manager.h"
#include "platform/assets/asset_data.h"
#include "tests/ads/ads_fixture.h"

namespace dm::test {
namespace {

using Outreach = AdsFixture;
using Manager = FeedbackMoreGamesGenericShareManager;
using Android::Intent;

std::string LastUrl() {
  const auto history = UrlOpener::History();
  return history.empty() ? "<none>" : history.back().Url;
}

// The build scope stays open until the fields are filled, as it does in the fixture's
// PlaceManager. When a manager already exists the new one destroys itself, so the returned pointer
// must not be kept in that case.
Manager* PlaceOutreach(Engine& engine, const std::string& package) {
  Engine::BuildScope scope(engine);
  auto* manager = engine.CreateObject("FeedbackMoreGamesGenericShareManager")->AddComponent<Manager>();
  manager->FeedbackAndroidPackageName = package;
  manager->DeveloperPageLinkAndroid = "https://apps.store.example/store/apps/developer?id=Dunmarrow+Studio&hl=en";
  manager->PrivacyPolicyWebLink = "https://dunmarrow.example/privacy?v=2";
  manager->GameTitleAndroid = "Dunmarrow";
  manager->GameSubjectAndroid = "Cargo runs";
  manager->GameMessageToShareAndroid = "Drive with me: https://dunmarrow.example/";
  return manager;
}

TEST_F(Outreach, LinksReachTheOpenerExactlyAsTheyAreBuilt) {
  Manager* m = PlaceOutreach(*engine, "com.dunmarrow.cargo");
  m->OpenFeedback();
  // The feedback link is put together from the package name, while the developer and privacy links
  // below are expected exactly as they were set.
  EXPECT_EQ(LastUrl(), "https://apps.store.example/store/apps/details?id=com.dunmarrow.cargo");
  m->OpenMoreGames();
  EXPECT_EQ(LastUrl(), "https://apps.store.example/store/apps/developer?id=Dunmarrow+Studio&hl=en");
  m->OpenPrivacyPolicy();
  EXPECT_EQ(LastUrl(), "https://dunmarrow.example/privacy?v=2");
  EXPECT_EQ(m->FeedbackMailLink(), "mailto:support@dunmarrow.example?subject=Player Feedback | Dunmarrow&body=");
  EXPECT_EQ(m->JobItemsRequestMailLink(),
            "mailto:support@dunmarrow.example?subject=Brackenhold | Please Add More Cargo Job Items&body=");
  // The two checks above only read the mail links as text; these commands hand them to the opener.
  Run("outreach feedback-mail");
  Run("outreach job-items-mail");
  for (const UrlOpenRecord& record : UrlOpener::History()) EXPECT_TRUE(record.Accepted) << record.Url;
  // Three links were opened by the calls and two by the commands. The count matters because the
  // loop above would also pass on an empty history. The fixture has switched launching off, so
  // Accepted is the opener's decision and no browser starts.
  EXPECT_EQ(UrlOpener::History().size(), 5u);
}

TEST_F(Outreach, AnEmptyLinkIsHandedOnUnchangedAndTheOpenerRefusesIt) {
  Manager* m = Manager::Instance();  // no scene values: no privacy link
  m->OpenPrivacyPolicy();
  const auto history = UrlOpener::History();
  // A refused link is still recorded, so the history holds one entry with Accepted false, and the
  // refusal is expected in the log as well.
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0].Url, "");
  EXPECT_FALSE(history[0].Accepted);
  Run("expect-log \"refused to open\"");
}

TEST_F(Outreach, TheShareIntentCarriesPlainTextAndThreeExtrasInOrder) {
  PlaceOutreach(*engine, "com.dunmarrow.cargo");
  Run("outreach share");
  const auto intents = Android::DesktopActivity::Get().StartedIntents();
  ASSERT_EQ(intents.size(), 1u);
  EXPECT_EQ(intents[0].getAction(), Intent::ACTION_SEND);
  EXPECT_EQ(intents[0].getType(), "text/plain");
  // Comparing the whole list checks the order and the number of extras too, which looking them up
  // one by one would not.
  EXPECT_EQ(intents[0].Extras(), (std::vector<Intent::Extra>{{Intent::EXTRA_SUBJECT, "Cargo runs"},
                                                              {Intent::EXTRA_TITLE, "Dunmarrow"},
                                                              {Intent::EXTRA_TEXT, "Drive with me: https://dunmarrow.example/"}}));
  // On the desktop the intent becomes the share sheet.
  Run("expect-text ShareSheet/Card/Message/Text \"Drive with me: https://dunmarrow.example/\"");
}

// Nothing sets the fields here, so the expected texts are the ones a manager holds on its own.
// Changing those defaults means changing this test.
TEST_F(Outreach, AManagerMadeByTheAccessorSharesThePlaceholders) {
  Manager* m = Manager::Instance();
  EXPECT_EQ(m->Object().Name(), "FeedbackMoreGamesGenericShareManager");
  m->OpenShareIt();
  const auto intents = Android::DesktopActivity::Get().StartedIntents();
  ASSERT_EQ(intents.size(), 1u);
  EXPECT_EQ(intents[0].getStringExtra(Intent::EXTRA_TEXT), "Message + Game Link");
  EXPECT_EQ(intents[0].getStringExtra(Intent::EXTRA_SUBJECT), "'Game Subject' For Generic Share");
  EXPECT_EQ(intents[0].getStringExtra(Intent::EXTRA_TITLE), "'Game Title' Here For Generic Share");
}

TEST_F(Outreach, ASecondManagerDestroysItselfAndTheFirstKeepsItsSettings) {
  Manager* first = PlaceOutreach(*engine, "com.dunmarrow.cargo");
  // The second manager is built while the scene loads, with a different package name. If it
  // replaced the first or overwrote its settings, the feedback link at the end would carry
  // com.other.game. The pointer to the first stays usable because that manager outlives the scene
  // change.
  engine->RegisterScene("Later", [](Engine& e) { PlaceOutreach(e, "com.other.game"); });
  ASSERT_TRUE(engine->LoadSceneNow("Later"));
  EXPECT_EQ(Manager::Instance(), first);
  EXPECT_EQ(engine->FindObjectsOfType<Manager>().size(), 1u);
  first->OpenFeedback();
  EXPECT_EQ(LastUrl(), "https://apps.store.example/store/apps/details?id=com.dunmarrow.cargo");
}

TEST_F(Outreach, TheFirstScenePlacesBothServicesWithTheirDataValues) {
  // This scene holds the services alone, without the rest of the welcome screen.
  engine->RegisterScene("Welcome", [](Engine& e) { BuildAdsServices(e); });
  ASSERT_TRUE(engine->LoadSceneNow("Welcome"));
  // The expected values come from the data files, so editing an address or a text there does not
  // break the test, but a value that fails to reach its manager does.
  const nlohmann::json ads = *Assets::LoadJson("data/ads.json");
  const nlohmann::json data = *Assets::LoadJson("data/outreach.json");

  // InstanceOrNull is used because Instance would make a missing manager itself and hide that the
  // scene had placed none.
  ASSERT_NE(AdsManager::InstanceOrNull(), nullptr);
  Run("expect-json ad-requests /requests/0/adUnitId " + ads["RewardedVideoId"].get<std::string>());
  Manager* m = Manager::InstanceOrNull();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->FeedbackAndroidPackageName, data["FeedbackAndroidPackageName"]);
  EXPECT_EQ(m->GameMessageToShareAndroid, data["GameMessageToShareAndroid"]);
  EXPECT_EQ(m->SupportMailAddress, data["SupportMailAddress"]);
  EXPECT_EQ(m->FeedbackMailLink(), "mailto:" + data["SupportMailAddress"].get<std::string>() +
                                       "?subject=Player Feedback | Dunmarrow&body=");

  // Every link the shipped data makes is one the opener takes.
  for (const char* what : {"feedback", "more-games", "privacy", "feedback-mail", "job-items-mail"}) Run(std::string("outreach ") + what);
  // The link and the opener's reason are printed on failure, which points to the data entry at
  // fault.
  for (const UrlOpenRecord& record : UrlOpener::History()) EXPECT_TRUE(record.Accepted) << record.Url << ": " << record.Refusal;

  // Both survive the way to the next scene.
  engine->RegisterScene("GameLoading", [](Engine&) {});
  // The next scene builds nothing, so a manager found after the load must have come from the first
  // one. The outreach manager is also compared by address, which rules out a replacement.
  ASSERT_TRUE(engine->LoadSceneNow("GameLoading"));
  EXPECT_NE(AdsManager::InstanceOrNull(), nullptr);
  EXPECT_EQ(Manager::InstanceOrNull(), m);
}

}  // namespace
}  // namespace dm::test
