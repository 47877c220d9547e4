// The drive's helpers on a flat yard: mud and water drag, cargo on the ground, the exhaust by
// throttle, the mini-map's zooms, hard hits counted against the delivery, the loads that
// every kind makes on every truck, and a Tough load riding with its truck.
#include <memory>

#include <gtest/gtest.h>

#include "core/game_controller.h"
#include "drive/cargo_models.h"
#include "drive/drive_scene.h"
#include "drive/game_over.h"
#include "drive/mini_map_follower.h"
#include "drive/play_controller.h"
#include "drive/riding_load.h"
#include "drive/truck_player.h"
#include "drive/vehicle_exhaust.h"
#include "menu/cargo_items.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/platform_services.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/render_components.h"
#include "platform/vehicle/truck_builder.h"
#include "platform/vehicle/truck_catalog.h"
#include "platform/vehicle/vehicle_controller.h"
#include "tests/support/temp_folder.h"

namespace dm {
namespace {

// Runs the drive's helpers in a real engine and physics world on a simulated clock, with one
// ground box and trucks made from registered resources. Time passes only when a test advances the
// clock and runs a frame, so each test changes something, runs a known number of frames and then
// reads the state. Where a physical event would be hard to stage, a test calls the receiving
// method itself, as with OnContact and Touched. The engine must exist before the stores, physics
// and audio that are attached to it, and teardown runs in the opposite direction.
class DriveYard : public ::testing::Test {
 protected:
  DriveYard() {
    // The data path and the cross-scene state are process-wide, so both are set before the engine
    // exists; otherwise a test could start from what an earlier one left.
    Platform::SetPersistentDataPath(folder_.path());
    GameController::ResetCrossSceneState();
    engine_ = std::make_unique<Engine>(clock_);
    prefs_ = PreferenceStore::OpenInMemory();
    PreferenceStore::Give(*engine_, prefs_.get());
    physics_ = std::make_unique<PhysicsWorld>(*engine_);
    audio_ = std::make_unique<AudioSystem>(*engine_, nullptr);
    RegisterPlayModeSceneTypes();
    RegisterTruckResources(*engine_, DefaultTruckSpecs(),
                           [](SceneObject& t, const TruckSpec&, int) { DecorateDriveTruck(t); });
    // Centred at -0.5 and 1 high, the box has its top face at y = 0, so every height in the tests
    // is a height above the ground.
    ground_ = Box("Ground", {0.0f, -0.5f, 0.0f}, {400.0f, 1.0f, 400.0f}, false);
  }
  ~DriveYard() override {
    // Shutdown runs while physics and audio still exist; those two then go before the engine they
    // were built on. The preference store is a later member than the engine and is not reset here,
    // so it outlives the engine that holds its raw pointer.
    engine_->Shutdown();
    audio_.reset();
    physics_.reset();
    engine_.reset();
  }
  SceneObject* Box(const char* name, glm::vec3 at, glm::vec3 size, bool trigger, const char* tag = "Untagged") {
    SceneObject* o = engine_->CreateObject(name);
    o->SetTag(tag);
    o->GetTransform().SetPosition(at);
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return o;
  }
  // Player input is switched off so that only SetInput calls from a test can drive the truck.
  SceneObject* Truck(glm::vec3 at) {
    SceneObject* truck = engine_->Instantiate(TruckResourcePath(2));
    truck->GetTransform().SetPosition(at);
    truck->GetComponent<VehicleController>()->ReadsPlayerInput = false;
    return truck;
  }
  // The clock moves before each frame, so 60 frames are one simulated second.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      clock_.Advance(1.0 / 60.0);
      engine_->RunFrame();
    }
  }
  static float Drag(SceneObject* truck) { return truck->GetComponent<VehicleController>()->Body()->Drag(); }
  // Moves the truck through its body rather than its transform, and levels it with the identity
  // rotation (w first).
  static void Place(SceneObject* truck, glm::vec3 at) {
    truck->GetComponent<Rigidbody>()->SetPose(at, glm::quat(1, 0, 0, 0));
  }

  test::TempFolder folder_{"dm_drive"};
  // Declared before the engine, which is built on it, so the clock is destroyed later.
  SimulatedClock clock_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<AudioSystem> audio_;
  SceneObject* ground_ = nullptr;
};

TEST_F(DriveYard, MudAndWaterDragWhileInsideAndOnLeaving) {
  Box("Mud", {0.0f, 1.0f, 0.0f}, {10.0f, 3.0f, 10.0f}, true, "MudPatch");
  Box("Ford A", {40.0f, 1.0f, 0.0f}, {10.0f, 3.0f, 10.0f}, true, "water");
  // Ford A covers x 35 to 45 and Ford B 41 to 51, so they overlap from 41 to 45.
  Box("Ford B", {46.0f, 1.0f, 0.0f}, {10.0f, 3.0f, 10.0f}, true, "water");
  Box("Shallows", {80.0f, 1.0f, 0.0f}, {10.0f, 3.0f, 10.0f}, true, "Water");  // not the tag
  SceneObject* truck = Truck({0.0f, 0.6f, 0.0f});
  Frames(10);
  EXPECT_FLOAT_EQ(Drag(truck), TruckPlayer::MudDrag);
  // Whatever set it meanwhile (the hand brake), the next step inside sets 2 again.
  truck->GetComponent<VehicleController>()->Body()->SetDrag(0.7f);
  Frames(2);
  EXPECT_FLOAT_EQ(Drag(truck), 2.0f);
  // At x = -30 the truck is clear of every box, so only the ground is under it.
  Place(truck, {-30.0f, 0.6f, 0.0f});
  Frames(3);
  EXPECT_FLOAT_EQ(Drag(truck), TruckPlayer::DryDrag);

  // Standing where the two fords overlap, then leaving A while still in B: the exit sets 0.05,
  // the next step in B 2 again.
  Place(truck, {43.0f, 0.6f, 0.0f});
  Frames(3);
  EXPECT_FLOAT_EQ(Drag(truck), 2.0f);
  // 49.5 is 4.5 past the edge of A but still inside B, which ends at 51.
  Place(truck, {49.5f, 0.6f, 0.0f});
  clock_.Advance(1.0 / 50.0);
  engine_->RunFrame();
  const float right = Drag(truck);
  Frames(3);
  EXPECT_FLOAT_EQ(Drag(truck), 2.0f);
  // Straight after the move either value is accepted, because the exit from A and the next step in
  // B may both fall within that one frame. Only the settled value, three frames later, is fixed at
  // 2.
  EXPECT_TRUE(right == TruckPlayer::DryDrag || right == TruckPlayer::MudDrag);

  Place(truck, {80.0f, 0.6f, 0.0f});
  Frames(3);
  EXPECT_FLOAT_EQ(Drag(truck), TruckPlayer::DryDrag);
}

TEST_F(DriveYard, OnlyCargoInEitherSpellingOnTheGroundEndsTheDriveOnce) {
  ground_->AddComponent<GameOver>();
  GameController& game = *GameController::Instance();
  // Drops a ball whose underside starts 0.7 above the ground and gives it a second to land.
  // Callers space the pieces 2 apart in x so that they don't land on each other.
  auto drop = [this](const char* tag, float x) {
    SceneObject* piece = engine_->CreateObject(tag);
    piece->SetTag(tag);
    piece->GetTransform().SetPosition({x, 1.0f, 30.0f});
    piece->AddComponent<SphereCollider>()->SetRadius(0.3f);
    piece->AddComponent<Rigidbody>()->SetMass(10.0f);
    Frames(60);
  };
  // The tag match is not blind to case: all capitals leaves the flag down, while the lower-case
  // piece below raises it.
  drop("CARGO", 0.0f);
  drop("Player", 2.0f);
  EXPECT_FALSE(game.IsGameOver);
  drop("cargo", 4.0f);
  EXPECT_TRUE(game.IsGameOver);
  // The latch holds: a second piece changes nothing more.
  drop("Cargo", 6.0f);
  EXPECT_TRUE(game.IsGameOver);

  // A piece fixed to the truck (its body removed) is part of the truck, not cargo on its own.
  game.IsGameOver = false;
  SceneObject* truck = Truck({0.0f, 0.6f, -30.0f});
  Frames(30);
  GameOver water;
  EXPECT_EQ(IsCargoTag(*truck), false);
  SceneObject* fixed = truck->FindChild("CargoItems")->GetChild(0);
  fixed->SetActive(true);
  Frames(2);
  SceneObject* piece = fixed->GetChild(0);
  // Without bodies of their own the pieces stay children of the truck with their tags intact, so
  // the tag alone can't decide whether one counts as fallen.
  for (Rigidbody* body : fixed->GetComponentsInChildren<Rigidbody>(true)) body->Object().RemoveComponent(body);
  Frames(2);
  ground_->GetComponent<GameOver>()->Touched(piece, truck);
  EXPECT_FALSE(game.IsGameOver);
}

TEST_F(DriveYard, SmokeIsDenseFromAThirdOfThrottleAndStopsWithTheEngine) {
  SceneObject* truck = Truck({0.0f, 0.6f, 0.0f});
  Frames(10);
  auto* vehicle = truck->GetComponent<VehicleController>();
  auto* exhaust = truck->GetComponent<VehicleExhaust>();
  // Stops the test here if the list is empty, because the next line reads its first entry.
  ASSERT_EQ(exhaust->SmokeParticle.size(), 1u);
  ParticleSystem* smoke = exhaust->SmokeParticle[0].Get();
  vehicle->StartEngine();
  struct Case {
    float Throttle;
    int Particles;
  };
  // The switch lies above 0.34 and no higher than 0.35. High and low throttle alternate, so each
  // case has to change the count the previous one left.
  for (const Case c : {Case{0.35f, 20}, Case{0.34f, 2}, Case{1.0f, 20}, Case{0.0f, 2}}) {
    DriverInput input;
    input.Throttle = c.Throttle;
    // Full brake holds the truck back while the throttle varies.
    input.Brake = 1.0f;
    vehicle->SetInput(input);
    Frames(1);
    EXPECT_TRUE(smoke->IsPlaying());
    EXPECT_EQ(smoke->MaxParticles, c.Particles) << "throttle " << c.Throttle;
  }
  vehicle->KillEngine();
  Frames(1);
  EXPECT_FALSE(smoke->IsPlaying());
}

TEST_F(DriveYard, TheMiniMapStartsAtTheTopZoomAndCyclesBackToIt) {
  SceneObject* rig = engine_->CreateObject("MiniMap");
  auto* follower = rig->AddComponent<MiniMapFollower>();
  SceneObject* camera = engine_->CreateObject("Camera", rig);
  // Anchors hang below the rig at local heights, so their world height is the rig's height plus
  // their own.
  auto anchor = [&](const char* name, float height) {
    SceneObject* a = engine_->CreateObject(name, rig);
    a->GetTransform().SetLocalPosition({0.0f, height, 0.0f});
    return a->Handle();
  };
  follower->MiniMapCamera = camera->Handle();
  follower->MiniMapFar = anchor("Far", 90.0f);
  follower->MiniMapNear = anchor("Near", -18.0f);
  follower->MiniMapTop = anchor("Top", 0.0f);
  follower->Distance_Between_Player_And_Follower = 5.0f;
  SceneObject* truck = Truck({20.0f, 0.6f, 30.0f});
  follower->SetPlayer(truck->Handle());
  Frames(1);
  EXPECT_EQ(follower->MiniMapCameraPosition, "Top");
  // The rig's height is 46.1, not the truck's, while in z it trails the truck by the distance set
  // above: about 25 for a truck at 30.
  EXPECT_NEAR(rig->GetTransform().Position().y, 46.1f, 1e-3f);
  EXPECT_NEAR(rig->GetTransform().Position().z, truck->GetTransform().Position().z - 5.0f, 1e-3f);
  EXPECT_NEAR(camera->GetTransform().Position().y, 46.1f, 1e-3f);
  const char* expected[] = {"Near", "Far", "Top"};
  // Near is 46.1 - 18 = 28.1, Far is 46.1 + 90 = 136.1, and Top is the rig's own height.
  const float heights[] = {46.1f - 18.0f, 46.1f + 90.0f, 46.1f};
  for (int i = 0; i < 3; ++i) {
    follower->SetMiniMapPos();
    EXPECT_EQ(follower->MiniMapCameraPosition, expected[i]);
    EXPECT_NEAR(camera->GetTransform().Position().y, heights[i], 1e-3f);
  }
  // A name outside the cycle is left as it is rather than reset to a known zoom.
  follower->MiniMapCameraPosition = "Sideways";
  follower->SetMiniMapPos();
  EXPECT_EQ(follower->MiniMapCameraPosition, "Sideways");
}

TEST_F(DriveYard, HardHitsCountOnceASecond) {
  SceneObject* truck = Truck({0.0f, 0.6f, 0.0f});
  SceneObject* holder = engine_->CreateObject("Drive");
  holder->SetActive(false);  // its start sequence is not what is tested here
  auto* drive = holder->AddComponent<PlayController>();
  auto* vehicle = truck->GetComponent<VehicleController>();
  Frames(5);
  // Connects the truck to the drive, so that a contact reported to the vehicle can reach the
  // deduction.
  vehicle->SetGameHooks(drive);
  ContactEvent hit;
  hit.Other = ground_;
  hit.RelativeVelocity = {0.0f, 0.0f, 9.0f};
  hit.Points.push_back({});
  auto hitAfter = [&](double seconds) {
    // Adding 0.5 rounds to the nearest frame: 0.2 s gives 12 frames and 1.5 s gives 90.
    Frames(int(seconds * 60.0 + 0.5));
    vehicle->OnContact(hit);
  };
  hitAfter(0.0);
  hitAfter(0.2);
  hitAfter(0.2);
  // The hits come at about 0, 0.2 and 0.4 s. The first costs 5 and the other two fall inside its
  // second.
  EXPECT_EQ(drive->RecklessDeduction, 5);
  hitAfter(1.5);
  hitAfter(1.5);
  // Both later hits come 1.5 s after the one before, so each costs another 5: 5 + 5 + 5 = 15.
  EXPECT_EQ(drive->RecklessDeduction, 15);
  ContactEvent soft = hit;
  soft.RelativeVelocity = {0.0f, 0.0f, 2.0f};
  // Waiting 1.5 s rules out the one-second limit, so the low speed of 2 is what keeps this hit
  // from counting.
  Frames(90);
  vehicle->OnContact(soft);
  EXPECT_EQ(drive->RecklessDeduction, 15);
}

TEST_F(DriveYard, EveryCargoKindFitsEveryTruckAndRidesOnItsBed) {
  const int trucks = int(DefaultTruckSpecs().size());
  for (int number = 1; number <= trucks; ++number) {
    SceneObject* truck = engine_->Instantiate(TruckResourcePath(number));
    truck->GetTransform().SetPosition({number * 12.0f, 0.6f, 60.0f});
    // A kinematic truck stays put while loads settle, so the bed is a fixed frame to measure
    // against.
    truck->GetComponent<Rigidbody>()->SetIsKinematic(true);
    SceneObject* holder = truck->FindChild("CargoItems");
    ASSERT_EQ(int(holder->ChildCount()), CargoItemsCount);
    const CargoBed bed = FindCargoBed(*truck);
    for (int kind = 0; kind < CargoItemsCount; ++kind) {
      SceneObject* cargo = holder->GetChild(std::size_t(kind));
      // Children of the holder must stand in the order of the enum, as the kind's number is used
      // as the child index.
      EXPECT_EQ(cargo->Name(), CargoItemsName(CargoItems(kind)));
      cargo->SetActive(true);
      Frames(90);  // settled
      for (SceneObject* piece : cargo->Children()) {
        const Transform& frame = truck->GetTransform();
        // Takes the piece's position into the truck's own frame: x across the bed, y up, z along
        // it. It is the piece's origin that is checked, not its outer edges.
        const glm::vec3 p = glm::inverse(frame.Rotation()) * (piece->GetTransform().Position() - frame.Position());
        EXPECT_TRUE(IsCargoTag(*piece)) << piece->Name();
        EXPECT_LT(std::abs(p.x), bed.Width * 0.5f + 0.05f) << "truck " << number << " " << piece->Name();
        EXPECT_GT(p.y, bed.Deck - 0.05f) << "truck " << number << " " << piece->Name();
        EXPECT_GT(p.z, bed.RearZ - 0.2f) << "truck " << number << " " << piece->Name();
        EXPECT_LT(p.z, bed.FrontZ + 0.2f) << "truck " << number << " " << piece->Name();
      }
      // Put away before the next kind is switched on, so each load settles on an empty bed.
      cargo->SetActive(false);
    }
  }
}


// A Tough load at rest rides as part of the truck, its weight on the truck's body; a gentle
// pull away keeps it riding; a blow lets every piece go at once, moving as it moved before the
// blow, so the truck leaves it behind. What rolls never rides.
TEST_F(DriveYard, ALoadAtRestRidesUntilABlowAndWhatRollsNeverRides) {
  SceneObject* truck = Truck({0.0f, 0.6f, 0.0f});
  auto* body = truck->GetComponent<Rigidbody>();
  auto* vehicle = truck->GetComponent<VehicleController>();
  Frames(60);
  // Read before any load is switched on, as the baseline for the mass checks below.
  const float own = body->Mass();
  SceneObject* crates = truck->FindChild("CargoItems/MilkBottle");
  crates->SetActive(true);
  auto* riding = truck->AddComponent<RidingLoad>();
  Frames(150);
  ASSERT_TRUE(riding->Riding());
  float load = 0.0f;
  for (SceneObject* piece : crates->Children()) {
    // A riding piece has no body of its own; its 14 is added to the truck's mass instead.
    EXPECT_EQ(piece->GetComponent<Rigidbody>(), nullptr) << piece->Name();
    EXPECT_TRUE(riding->Carries(*piece));
    load += 14.0f;
  }
  EXPECT_NEAR(body->Mass(), own + load, 1e-3f);

  vehicle->StartEngine();
  vehicle->SetInput({.Throttle = 0.3f});
  Frames(120);
  EXPECT_TRUE(riding->Riding()) << "a gentle pull away should not shift a load of crates";
  // Proves the truck really moved; a load still riding on a standing truck would show nothing.
  EXPECT_GT(glm::length(body->Position() - glm::vec3(0.0f, 0.6f, 0.0f)), 0.5f);
  EXPECT_EQ(riding->Lets(), 0);

  // Knocked sideways at 5 m/s in a step: far past what friction holds.
  vehicle->SetInput({});
  const glm::vec3 before = body->Velocity();
  // The 5 m/s is sideways in the truck's frame, so it is turned into world directions before being
  // added.
  body->SetVelocity(before + body->Rotation() * glm::vec3(5.0f, 0.0f, 0.0f));
  Frames(3);
  EXPECT_FALSE(riding->Riding());
  EXPECT_EQ(riding->Lets(), 1);
  // Letting go gives the weight back: the truck returns to its own mass and each piece has a body
  // of 14 again.
  EXPECT_NEAR(body->Mass(), own, 1e-3f);
  const Transform& frame = truck->GetTransform();
  float slid = 0.0f;
  for (SceneObject* piece : crates->Children()) {
    auto* own_body = piece->GetComponent<Rigidbody>();
    ASSERT_NE(own_body, nullptr) << piece->Name();
    EXPECT_NEAR(own_body->Mass(), 14.0f, 1e-3f);
    // Still going as before the blow, not as the truck after it.
    EXPECT_LT(glm::length(own_body->Velocity() - before), 2.0f) << piece->Name();
    slid = std::max(slid, std::abs((glm::inverse(frame.Rotation()) * (piece->GetTransform().Position() - frame.Position())).x));
  }
  EXPECT_GT(slid, 0.0f);

  crates->SetActive(false);
  SceneObject* melons = truck->FindChild("CargoItems/WaterMelon");
  melons->SetActive(true);
  // The blow above has already been counted, so the melons are compared with this number and not
  // with zero.
  const int lets = riding->Lets();
  Frames(200);
  EXPECT_FALSE(riding->Riding());
  EXPECT_EQ(riding->Lets(), lets);
  for (SceneObject* piece : melons->Children()) EXPECT_NE(piece->GetComponent<Rigidbody>(), nullptr) << piece->Name();
}

}  // namespace
}  // namespace dm
