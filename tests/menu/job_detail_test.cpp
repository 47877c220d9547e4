// A job card fills its texts from the chosen route and its reward as it is created, and the
// cargo kinds read and write their exact names.
#include "menu/job_detail.h"

#include <gtest/gtest.h>

#include "core/game_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/graphic.h"

namespace dm {
namespace {

// Builds a job card in an engine of its own and reads its texts back, so each case starts from a
// fresh card. Make lays out the child objects by the names the card looks up, then adds the
// component that fills them; TextOf finds the same texts by path. The cargo name test needs no
// engine and checks the conversions alone.
struct Card {
  SimulatedClock clock;
  Engine engine{clock};
  SceneObject* root = nullptr;

  JobDetail* Make(std::int32_t reward, bool withReward) {
    // The scope lasts until Make returns, so a reward set after AddComponent still reaches the
    // texts, though no frame is run.
    Engine::BuildScope scope(engine);
    root = engine.CreateObject("JobCard");
    SceneObject* details = engine.CreateObject("JobDetails", root);
    // The placeholder shows which texts the card wrote and which it left alone.
    for (const char* name : {"JobText", "LocationFromText", "LocationToText", "RewardText"})
      engine.CreateObject(name, details)->AddComponent<Text>()->Content = "untouched";
    auto* job = root->AddComponent<JobDetail>();
    if (withReward) job->JobReward = reward;
    return job;
  }
  std::string TextOf(const char* name) const {
    return root->FindChild(std::string("JobDetails/") + name)->GetComponent<Text>()->Content;
  }
};

TEST(JobDetail, FillsRouteAndRewardButNeverTheTitle) {
  GameController::ResetCrossSceneState();
  GameController::StartingLocation = "Millbrook";
  GameController::DestinationLocation = "Redmoor";
  struct Case {
    bool set;
    std::int32_t reward;
    const char* shown;
  };
  // A reward never set shows 900, while one set to 0 shows 0, so zero does not stand for unset.
  for (const Case& c : {Case{false, 0, "900"}, Case{true, 1250, "1250"}, Case{true, -40, "-40"}, Case{true, 0, "0"}}) {
    SCOPED_TRACE(c.shown);
    Card card;
    card.Make(c.reward, c.set);
    EXPECT_EQ(card.TextOf("RewardText"), c.shown);
    EXPECT_EQ(card.TextOf("LocationFromText"), "Millbrook");
    EXPECT_EQ(card.TextOf("LocationToText"), "Redmoor");
    EXPECT_EQ(card.TextOf("JobText"), "untouched");
  }
  // The route is static and would otherwise carry over into later tests.
  GameController::ResetCrossSceneState();
}

TEST(CargoItems, NamesRoundTripAndOutOfRangeHasNone) {
  EXPECT_EQ(CargoItemsName(CargoItems::Apple), "Apple");
  EXPECT_EQ(CargoItemsName(CargoItems::Tjabo), "Tjabo");
  EXPECT_EQ(CargoItemsName(CargoItems::WoodLumber2), "WoodLumber2");
  EXPECT_EQ(static_cast<int>(CargoItems::WoodLumber2), 28);
  for (int i = 0; i < CargoItemsCount; ++i)
    EXPECT_EQ(ParseCargoItems(CargoItemsName(static_cast<CargoItems>(i))), static_cast<CargoItems>(i));
  // 28 is the last kind, so 29 is the first number with no name and gives an empty string.
  EXPECT_EQ(CargoItemsName(static_cast<CargoItems>(29)), "");
  EXPECT_FALSE(ParseCargoItems("apple").has_value());
}

}  // namespace
}  // namespace dm
