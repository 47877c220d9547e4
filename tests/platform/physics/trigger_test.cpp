// Trigger enter / stay / exit as a player sees them: once per pair per step, from every side.
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace dm::test {
namespace {

struct TriggerTest : PhysicsFixture {};

struct CrossingCase {
  float Speed;      // m/s
  float Thickness;  // of the trigger, m
};

class FastCrossing : public PhysicsFixture, public ::testing::WithParamInterface<CrossingCase> {};

TEST_P(FastCrossing, OneEnterAndOneExitWhateverTheSpeed) {
  const CrossingCase c = GetParam();
  SceneObject* gate = Make("Gate", {0, 0, 0});
  Box(gate, {10, 10, c.Thickness}, true);
  PhysicsRecorder* gateLog = Record(gate);

  SceneObject* crate = Make("Crate", {0, 0, -20});
  Box(crate, {0.5f, 0.5f, 0.5f});
  Rigidbody* body = Body(crate);
  body->SetUseGravity(false);
  body->SetVelocity({0, 0, c.Speed});
  PhysicsRecorder* crateLog = Record(crate);

  Seconds(40.0 / c.Speed + 0.5);
  ASSERT_GT(crate->GetTransform().Position().z, 10.0f) << "the crate flew past the gate";
  EXPECT_EQ(gateLog->Count("Enter"), 1);
  EXPECT_EQ(gateLog->Count("Exit"), 1);
  EXPECT_EQ(crateLog->Count("Enter"), 1);
  EXPECT_EQ(crateLog->Count("Exit"), 1);
  // The exit never comes before the enter, and nothing is heard outside the crossing.
  ASSERT_EQ(gateLog->Events.front().Kind, "Enter");
  EXPECT_EQ(gateLog->Events.back().Kind, "Exit");
  EXPECT_EQ(gateLog->Events.front().Other, "Crate");
  EXPECT_EQ(gateLog->Events.front().OtherBody, "Crate");
  EXPECT_EQ(crateLog->Events.front().Other, "Gate");
  EXPECT_EQ(crateLog->Events.front().OtherBody, "");
}

INSTANTIATE_TEST_SUITE_P(Speeds, FastCrossing,
                         ::testing::Values(CrossingCase{3, 0.1f}, CrossingCase{40, 0.1f}, CrossingCase{150, 0.05f},
                                           CrossingCase{400, 0.02f}));

TEST_F(TriggerTest, StayEveryStepInsideEvenAsleep) {
  Floor();
  SceneObject* mud = Make("Mud", {0, 0.5f, 0});
  Box(mud, {6, 1, 6}, true);
  mud->SetTag("MudPatch");
  PhysicsRecorder* mudLog = Record(mud);
  SceneObject* crate = Make("Crate", {0, 0.25f, 0});
  Box(crate, {0.5f, 0.5f, 0.5f});
  Body(crate);
  PhysicsRecorder* crateLog = Record(crate);

  Step(1);
  ASSERT_EQ(crateLog->Count("Enter"), 1);
  const long long entered = crateLog->Events.front().Step;
  Seconds(5.0);
  EXPECT_TRUE(crate->GetComponent<Rigidbody>()->IsSleeping()) << "a resting crate should sleep after a few seconds";
  EXPECT_EQ(crateLog->Count("Stay"), steps - entered);
  EXPECT_EQ(mudLog->Count("Stay"), steps - entered);
  EXPECT_EQ(crateLog->Count("Exit"), 0);
  // One stay per step, never two.
  long long last = entered;
  for (const PhysicsEvent& e : crateLog->Events) {
    if (e.Kind != "Stay") continue;
    EXPECT_EQ(e.Step, ++last);
  }
}

TEST_F(TriggerTest, AFixedTriggerMadeOrMovedOverASleepingBodyFindsIt) {
  // Fixed triggers sleep once they have looked at what lies in them: making one, moving one
  // and moving it away must each still be heard by a body asleep the whole time.
  Floor();
  SceneObject* crate = Make("Crate", {0, 0.25f, 0});
  Box(crate, {0.5f, 0.5f, 0.5f});
  Body(crate);
  PhysicsRecorder* crateLog = Record(crate);
  Seconds(5.0);
  ASSERT_TRUE(crate->GetComponent<Rigidbody>()->IsSleeping());
  SceneObject* zone = Make("Zone", {0, 0.5f, 0});
  Box(zone, {4, 1, 4}, true);
  Step(2);
  EXPECT_EQ(crateLog->Count("Enter"), 1) << "made around the sleeping crate";
  SceneObject* gate = Make("Gate", {20, 0.5f, 0});
  Box(gate, {2, 1, 2}, true);
  Step(2);
  gate->GetTransform().SetPosition({0, 0.5f, 0});
  Step(2);
  EXPECT_EQ(crateLog->Count("Enter"), 2) << "moved onto it";
  const int stays = crateLog->Count("Stay");
  Step(3);
  EXPECT_EQ(crateLog->Count("Stay"), stays + 6) << "both triggers go on counting it inside";
  gate->GetTransform().SetPosition({20, 0.5f, 0});
  Step(2);
  EXPECT_EQ(crateLog->Count("Exit"), 1) << "moved away again";
  EXPECT_TRUE(crate->GetComponent<Rigidbody>()->IsSleeping());
}

TEST_F(TriggerTest, BodyOfChildColliderHearsItsChildrensEventsToo) {
  SceneObject* zone = Make("Zone", {0, 0, 0});
  Box(zone, {4, 4, 4}, true);
  PhysicsRecorder* zoneLog = Record(zone);
  SceneObject* truck = Make("Truck", {0, 0, -10});
  Rigidbody* body = Body(truck);
  body->SetUseGravity(false);
  PhysicsRecorder* truckLog = Record(truck);
  SceneObject* cab = Make("Cab", {0, 0, -9}, truck);
  Box(cab, {1, 1, 1});
  PhysicsRecorder* cabLog = Record(cab);

  body->SetVelocity({0, 0, 10});
  Seconds(0.8);
  ASSERT_EQ(zoneLog->Count("Enter"), 1);
  EXPECT_EQ(zoneLog->Events.front().Other, "Cab");
  EXPECT_EQ(zoneLog->Events.front().OtherBody, "Truck");
  EXPECT_EQ(truckLog->Count("Enter"), 1);
  EXPECT_EQ(cabLog->Count("Enter"), 1);
  EXPECT_EQ(cabLog->Events.front().Other, "Zone");
}

TEST_F(TriggerTest, KinematicAndDynamicBodiesTriggerButStaticsDoNot) {
  SceneObject* zone = Make("Zone", {0, 0, 0});
  Box(zone, {2, 2, 2}, true);
  PhysicsRecorder* zoneLog = Record(zone);
  SceneObject* wall = Make("Wall", {0.5f, 0, 0});  // static, inside the zone from the start
  Box(wall, {0.2f, 3, 3});
  SceneObject* lift = Make("Lift", {0, 0, 8});
  Box(lift, {1, 1, 1});
  Body(lift)->SetIsKinematic(true);

  Step(3);
  EXPECT_EQ(zoneLog->Events.size(), 0u) << "a static collider never pairs with a static trigger";
  // The game moves the kinematic body by its transform, a step at a time.
  for (int i = 0; i < 8; ++i) {
    lift->GetTransform().SetPosition({0, 0, 8.0f - float(i + 1)});
    Step();
  }
  ASSERT_EQ(zoneLog->Count("Enter"), 1);
  EXPECT_EQ(zoneLog->Events.front().Other, "Lift");
  EXPECT_GT(zoneLog->Count("Stay"), 0);
}

TEST_F(TriggerTest, DeactivatingOrDestroyingEitherSideSendsTheExits) {
  SceneObject* zone = Make("Zone", {0, 0, 0});
  Box(zone, {4, 4, 4}, true);
  SceneObject* crate = Make("Crate", {0, 0, 0});
  Box(crate, {1, 1, 1});
  Body(crate)->SetUseGravity(false);
  PhysicsRecorder* crateLog = Record(crate);
  Step(2);
  ASSERT_EQ(crateLog->Count("Enter"), 1);

  zone->SetActive(false);  // the exit comes at once, with the trigger still named
  EXPECT_EQ(crateLog->Count("Exit"), 1);
  EXPECT_EQ(crateLog->Events.back().Other, "Zone");
  Step(3);
  EXPECT_EQ(crateLog->Count("Exit"), 1);
  EXPECT_EQ(crateLog->Events.back().Kind, "Exit");

  zone->SetActive(true);
  Step(1);
  EXPECT_EQ(crateLog->Count("Enter"), 2) << "back in the world, the trigger sees the crate anew";

  engine->Destroy(zone);  // queued: the exit arrives when the frame flushes its destroys
  const int exitsBefore = crateLog->Count("Exit");
  Step(1);
  EXPECT_EQ(crateLog->Count("Exit"), exitsBefore + 1);
  Step(3);
  EXPECT_EQ(crateLog->Count("Exit"), exitsBefore + 1);

  // The other way round: a body destroyed inside a trigger leaves it.
  SceneObject* pit = Make("Pit", {10, 0, 0});
  Box(pit, {4, 4, 4}, true);
  PhysicsRecorder* pitLog = Record(pit);
  SceneObject* rock = Make("Rock", {10, 0, 0});
  Box(rock, {1, 1, 1});
  Body(rock)->SetUseGravity(false);
  Step(2);
  ASSERT_EQ(pitLog->Count("Enter"), 1);
  engine->Destroy(rock);
  Step(1);
  EXPECT_EQ(pitLog->Count("Exit"), 1);
  EXPECT_EQ(pitLog->Events.back().Other, "Rock");
}

TEST_F(TriggerTest, LoadingASceneSendsNoExits) {
  PhysicsRecorder* keeperLog = nullptr;
  engine->RegisterScene("Yard", [&](Engine&) {
    SceneObject* zone = Make("Zone", {0, 0, 0});
    Box(zone, {4, 4, 4}, true);
    SceneObject* crate = Make("Crate", {0, 0, 0});
    Box(crate, {1, 1, 1});
    Body(crate)->SetUseGravity(false);
  });
  engine->RegisterScene("Empty", [](Engine&) {});
  ASSERT_TRUE(engine->LoadSceneNow("Yard"));
  // A survivor inside the zone hears the enter, then nothing when the scene goes.
  SceneObject* keeper = Make("Keeper", {0, 0, 0});
  engine->MarkSurvivesSceneLoad(keeper);
  Box(keeper, {1, 1, 1});
  Body(keeper)->SetUseGravity(false);
  keeperLog = Record(keeper);
  Step(2);
  ASSERT_EQ(keeperLog->Count("Enter"), 1);
  engine->LoadScene("Empty");
  Step(2);
  EXPECT_EQ(keeperLog->Count("Exit"), 0);
  EXPECT_EQ(world->Stats().TriggerPairs, 0);
  // The next scene's triggers work as usual.
  SceneObject* gate = Make("Gate", {0, 0, 0});
  Box(gate, {3, 3, 3}, true);
  Step(1);
  EXPECT_EQ(keeperLog->Count("Enter"), 2);
  gate->SetActive(false);
  EXPECT_EQ(keeperLog->Count("Exit"), 1);
}

// A trigger that turns itself off on its first enter (the finish point) must not deliver the
// rest of that step's enters; the pair it announced is heard on both sides, then left.
class SwitchOffOnEnter : public Component {
 public:
  void OnTriggerEnter(const TriggerEvent&) override {
    ++Enters;
    Object().SetActive(false);
  }
  int Enters = 0;
};

TEST_F(TriggerTest, ATriggerSwitchedOffInItsEnterHearsNoMoreOfThatStep) {
  SceneObject* finish = Make("FinishPoint", {0, 0, 0});
  Box(finish, {6, 6, 1}, true);
  auto* switcher = finish->AddComponent<SwitchOffOnEnter>();
  SceneObject* truck = Make("Truck", {0, 0, -5});
  Rigidbody* body = Body(truck);
  body->SetUseGravity(false);
  PhysicsRecorder* truckLog = Record(truck);
  for (int i = 0; i < 3; ++i) {  // three colliders side by side reach the line together
    SceneObject* part = Make("Part" + std::to_string(i), {float(i) - 1.0f, 0, -5}, truck);
    Box(part, {0.8f, 0.8f, 0.8f});
  }
  body->SetVelocity({0, 0, 10});
  Seconds(1.0);
  EXPECT_EQ(switcher->Enters, 1);
  EXPECT_EQ(truckLog->Count("Enter"), 1);
  EXPECT_EQ(truckLog->Count("Exit"), 1);
  EXPECT_EQ(truckLog->Count("Stay"), 0);
}

TEST_F(TriggerTest, LayersThatDoNotCollideNeitherTriggerNorTouch) {
  world->SetLayerCollision(3, 4, false);
  EXPECT_FALSE(world->LayersCollide(4, 3));
  Floor();
  SceneObject* zone = Make("Zone", {0, 1, 0});
  zone->SetLayer(3);
  Box(zone, {4, 4, 4}, true);
  PhysicsRecorder* zoneLog = Record(zone);
  SceneObject* ghost = Make("Ghost", {0, 1, 0});
  ghost->SetLayer(4);
  Box(ghost, {1, 1, 1});
  Body(ghost);
  Step(5);
  EXPECT_EQ(zoneLog->Events.size(), 0u);
  // Changing the object's layer takes effect from the next step.
  ghost->SetLayer(0);
  Step(2);
  EXPECT_EQ(zoneLog->Count("Enter"), 1);
}

}  // namespace
}  // namespace dm::test
