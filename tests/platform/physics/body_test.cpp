// Rigid bodies as the drive uses them: freezing in place, drag in mud, cargo that joins the
// truck, terrain that carries a body, and hits reported to both sides.
#include <cmath>

#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/physics/heightfield_collider.h"

namespace dm::test {
namespace {

// The tests call the inherited Make, Box, Body, Record and Step helpers and read the world the
// fixture holds, so state left by one test cannot reach the next: gtest builds a new fixture for
// each.
struct BodyTest : PhysicsFixture {};

// Compares each axis on its own, so the tolerance bounds a cube around the expected point and not
// a distance. A failure is reported at these lines rather than at the caller, which is why the
// text in what has to name the check.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST_F(BodyTest, KinematicOnAndOffKeepsThePoseAndStopsTheBody) {
  SceneObject* crate = Make("Crate", {0, 20, 0});
  Box(crate, {1, 1, 1});
  Rigidbody* body = Body(crate);
  body->SetCenterOfMass({0.2f, -0.3f, 0.1f});  // the pose must not jump by this offset either
  ExpectNear(crate->GetTransform().Position(), {0, 20, 0}, 1e-6f, "moving the centre of mass");
  ExpectNear(body->WorldCenterOfMass(), {0.2f, 19.7f, 0.1f}, 1e-5f, "centre of mass in the world");
  // Together with the fall this gives the body both linear and angular motion, so the freeze below
  // has something of each kind to discard.
  body->SetAngularVelocity({0, 2, 0});
  Seconds(0.5);
  // Half a second of free fall gives about 4.9 m/s. This is an assertion because the checks on
  // freezing mean nothing if the body was not moving.
  ASSERT_LT(body->Velocity().y, -4.0f);
  const glm::vec3 frozenAt = crate->GetTransform().Position();
  const glm::quat frozenTurn = crate->GetTransform().Rotation();

  body->SetIsKinematic(true);  // mid-fall, as the drive freezes the truck
  ExpectNear(crate->GetTransform().Position(), frozenAt, 1e-5f, "switching on");
  Seconds(1.0);
  ExpectNear(crate->GetTransform().Position(), frozenAt, 1e-5f, "while kinematic");
  // The dot product of two unit quaternions is 1 when they are equal, so one number covers the
  // whole rotation.
  EXPECT_NEAR(glm::dot(crate->GetTransform().Rotation(), frozenTurn), 1.0f, 1e-5f);
  ExpectNear(body->Velocity(), glm::vec3(0.0f), 1e-5f, "kinematic velocity");

  body->SetIsKinematic(false);
  ExpectNear(crate->GetTransform().Position(), frozenAt, 1e-5f, "switching off");
  ExpectNear(body->Velocity(), glm::vec3(0.0f), 1e-5f, "released at rest");
  Step(1);
  // One step of free fall from rest: no stored velocity comes back.
  const float dt = 1.0f / 50.0f;
  EXPECT_NEAR(body->Velocity().y, -9.81f * dt, 1e-3f);
  // Velocity is advanced before position, so the first step drops the body by g * dt * dt, about
  // 3.9 mm, and not by the half of that which the continuous formula gives.
  EXPECT_NEAR(crate->GetTransform().Position().y, frozenAt.y - 9.81f * dt * dt, 1e-3f);
  ExpectNear(body->AngularVelocity(), glm::vec3(0.0f), 1e-4f, "no spin after release");
}

TEST_F(BodyTest, RestingBodiesSleepUnlessTheyMayNotAndWakeWhenPushed) {
  Floor();
  SceneObject* crate = Make("Crate", {0, 0.5f, 0});
  Box(crate, {1, 1, 1});
  Rigidbody* body = Body(crate);
  SceneObject* truck = Make("Truck", {5, 0.5f, 0});
  Box(truck, {2, 1, 4});
  Rigidbody* truckBody = Body(truck);
  truckBody->SetCanSleep(false);
  Seconds(4.0);
  EXPECT_TRUE(body->IsSleeping());
  EXPECT_FALSE(truckBody->IsSleeping());
  // With sleeping disallowed, even an explicit request to sleep must leave the body awake.
  truckBody->Sleep();
  EXPECT_FALSE(truckBody->IsSleeping());
  body->AddForce({0, 0, 500}, ForceMode::Impulse);
  // Checked before any step runs: the impulse itself has to wake the body, or the push would be
  // lost on a sleeping one.
  EXPECT_FALSE(body->IsSleeping());
  Step();
  EXPECT_GT(crate->GetTransform().Position().z, 0.1f);
}

TEST_F(BodyTest, KinematicBodyFollowsItsObjectAndPushesOthers) {
  Floor();
  SceneObject* pusher = Make("Pusher", {-3, 0.5f, 0});
  Box(pusher, {1, 1, 1});
  Body(pusher)->SetIsKinematic(true);
  SceneObject* crate = Make("Crate", {0, 0.5f, 0});
  Box(crate, {1, 1, 1});
  Rigidbody* crateBody = Body(crate);
  // The pusher's top is at y = 1.0 and the lid is 0.5 high, so a centre at 1.25 puts it exactly in
  // contact.
  SceneObject* lid = Make("Lid", {-3, 1.25f, 0});  // resting on the pusher
  Box(lid, {0.8f, 0.5f, 0.8f});
  Rigidbody* lidBody = Body(lid);
  Seconds(3.0);
  EXPECT_TRUE(lidBody->IsSleeping()) << "a standing kinematic body lets what rests on it sleep";
  EXPECT_TRUE(crateBody->IsSleeping());
  // 4 cm per step is 2 m/s at 50 steps a second. The faces start 2 m apart, so the crate is
  // reached about halfway through, and the last position is -3 + 0.04 * 99 = 0.96.
  for (int i = 0; i < 100; ++i) {
    pusher->GetTransform().SetPosition({-3.0f + 0.04f * float(i), 0.5f, 0});
    Step();
  }
  EXPECT_NEAR(pusher->GetTransform().Position().x, 0.96f, 1e-4f);
  // The pusher's leading face ends at 1.46, which would put a crate still touching it at about
  // 1.96. The lower bound leaves room for how the contact is solved.
  EXPECT_GT(crate->GetTransform().Position().x, 1.2f) << "the kinematic body shoved the crate along";
  EXPECT_GT(lid->GetTransform().Position().x, -2.5f) << "and woke the lid, which it dragged along";
}

struct DragCase {
  float Drag;
};

// The physics fixture already brings gtest's Test base, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class DragLaw : public PhysicsFixture, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragLaw, SpeedAfterTwoSecondsIsInitialTimesExpOfMinusDragTimesTwo) {
  Floor(0.0f);
  SceneObject* crate = Make("Crate", {0, 0.5f, 0});
  // Without friction on the crate, drag is what slows it, and the exponential law can be compared
  // directly.
  Box(crate, {1, 1, 1})->SetFriction(0.0f);
  Rigidbody* body = Body(crate, 800.0f);
  body->SetDrag(GetParam().Drag);
  body->SetVelocity({10, 0, 0});
  Seconds(2.0);
  // For a drag of 1.05 this is 10 * exp(-2.1), about 1.22 m/s.
  const float expected = 10.0f * std::exp(-2.0f * GetParam().Drag);
  // The relative part of the tolerance shrinks with the speed: at drag 2 the expected value is
  // only 0.18 m/s, so the small constant keeps the bound from becoming too tight.
  EXPECT_NEAR(glm::length(body->Velocity()), expected, 0.01f * expected + 1e-3f);
  // Distance is the integral of the same law.
  const float travelled = crate->GetTransform().Position().x;
  // Integrating 10 * exp(-drag * t) over two seconds gives the first form, about 8.36 m for a drag
  // of 1.05. It divides by the drag, so zero drag needs its own limit, 10 m/s for 2 s.
  const float law = GetParam().Drag > 0 ? 10.0f * (1.0f - std::exp(-2.0f * GetParam().Drag)) / GetParam().Drag : 20.0f;
  EXPECT_NEAR(travelled, law, 0.02f * law);
}

// Coasting, the hand brake's end value, mud and water.
INSTANTIATE_TEST_SUITE_P(GameValues, DragLaw, ::testing::Values(DragCase{0.05f}, DragCase{1.05f}, DragCase{2.0f}));

TEST_F(BodyTest, RemovingAChildsBodyMakesItPartOfTheParentAtOnce) {
  Floor();
  SceneObject* truck = Make("Truck", {0, 0.5f, 0});
  Box(truck, {2, 1, 4});
  Rigidbody* truckBody = Body(truck, 1500.0f);
  SceneObject* cargo = Make("Cargo", {0, 1.5f, 0.5f}, truck);
  cargo->SetTag("Cargo");
  BoxCollider* cargoBox = Box(cargo, {0.8f, 1, 0.8f});
  Rigidbody* cargoBody = Body(cargo, 50.0f);
  Seconds(0.5);
  // While the cargo has a body of its own, the truck counts just its own box, even though the
  // cargo is its child in the scene.
  ASSERT_EQ(truckBody->ColliderCount(), 1);
  ASSERT_EQ(cargoBox->AttachedRigidbody(), cargoBody);

  cargo->RemoveComponent(cargoBody);
  EXPECT_EQ(cargoBox->AttachedRigidbody(), truckBody) << "within the same call";
  EXPECT_EQ(truckBody->ColliderCount(), 2);
  // Taken after the merge but before the truck is set moving, so any later change is slip between
  // the two.
  const glm::vec3 offset = cargo->GetTransform().Position() - truck->GetTransform().Position();

  truckBody->SetVelocity({0, 0, 6});
  Seconds(1.0);
  const glm::vec3 moved = truck->GetTransform().Position();
  EXPECT_GT(moved.z, 3.0f);
  ExpectNear(cargo->GetTransform().Position() - moved, offset, 0.02f, "the cargo rides along");
  // The truck's compound holds the cargo's shape: a ray finds it as the truck's.
  auto hit = world->Raycast(cargo->GetTransform().Position() + glm::vec3(0, 5, 0), {0, -1, 0});
  ASSERT_TRUE(hit);
  // The hit names the object that holds the shape, while Body names the rigid body that shape now
  // belongs to.
  EXPECT_EQ(hit->Object, cargo);
  EXPECT_EQ(hit->Body, truckBody);
}

// No step runs in this test, so every change of attachment has to be complete when the call that
// causes it returns.
TEST_F(BodyTest, AColliderAddedBelowABodyJoinsItAndLeavesWithItsBody) {
  SceneObject* truck = Make("Truck", {0, 10, 0});
  Rigidbody* truckBody = Body(truck);
  truckBody->SetUseGravity(false);
  SceneObject* bed = Make("Bed", {0, 10.5f, -1}, truck);
  BoxCollider* bedBox = Box(bed, {2, 0.2f, 2});
  EXPECT_EQ(bedBox->AttachedRigidbody(), truckBody);
  SceneObject* crate = Make("Crate", {0, 11, -1}, bed);
  Rigidbody* crateBody = Body(crate);  // a body of its own takes the colliders below it
  BoxCollider* crateBox = Box(crate, {0.5f, 0.5f, 0.5f});
  EXPECT_EQ(crateBox->AttachedRigidbody(), crateBody);
  EXPECT_EQ(truckBody->ColliderCount(), 1);
  // Taking away the truck's body must re-home the bed's collider but leave the crate's alone,
  // since the crate's own body is nearer in the hierarchy.
  truck->RemoveComponent(truckBody);
  EXPECT_EQ(bedBox->AttachedRigidbody(), nullptr) << "no body above: static";
  EXPECT_TRUE(bedBox->IsSimulated());
  EXPECT_EQ(crateBox->AttachedRigidbody(), crateBody);
}

TEST_F(BodyTest, SleepingChildBodyKeepsItsWorldPoseWhenItsParentMoves) {
  Floor();
  SceneObject* truck = Make("Truck", {0, 0.5f, 0});
  Box(truck, {2, 1, 4});
  Rigidbody* truckBody = Body(truck, 1500.0f);
  truckBody->SetIsKinematic(true);
  // At x = 5 the crate is well clear of the 2 m wide truck, which will drive along z, so no
  // contact can wake or push it.
  SceneObject* crate = Make("Crate", {5, 0.25f, 0}, truck);
  Box(crate, {0.5f, 0.5f, 0.5f});
  Rigidbody* crateBody = Body(crate);
  Seconds(3.0);
  ASSERT_TRUE(crateBody->IsSleeping());
  const glm::vec3 restingAt = crate->GetTransform().Position();
  truckBody->SetIsKinematic(false);
  truckBody->SetVelocity({0, 0, 5});
  Seconds(0.5);
  // The crate is a child of the truck, so its world pose would follow the parent if it were
  // derived from the stored local pose alone. Being a body, it must stay put even though it is
  // asleep and the solver is not moving it.
  ExpectNear(crate->GetTransform().Position(), restingAt, 1e-3f, "the crate stays where it lies");
}

TEST_F(BodyTest, AStaticColliderFollowsEveryWayItsObjectIsMovedOrRelayered) {
  // Fixed colliders are looked at only when something moved them: each way of moving one must
  // still reach the collision world by the next step.
  SceneObject* yard = Make("Yard", {0, 0, 0});
  SceneObject* shed = Make("Shed", {0, 0, 0}, yard);
  SceneObject* wall = Make("Wall", {0, 1, 0}, shed);
  Box(wall, {2, 2, 2});
  SceneObject* elsewhere = Make("Elsewhere", {-40, 0, 0});
  const glm::vec3 down(0, -1, 0);
  // Takes one step, then casts down from y = 10 and accepts the wall only as the first thing hit.
  // Each call therefore allows a change exactly one step to arrive.
  auto wallAt = [&](float x, LayerMask mask = AllLayers) {
    Step(1);
    const auto hit = world->Raycast({x, 10, 0}, down, Infinity, mask);
    return hit && hit->Object == wall;
  };
  ASSERT_TRUE(wallAt(0));
  yard->GetTransform().SetPosition({10, 0, 0});  // a grandparent moves
  EXPECT_FALSE(wallAt(0));
  EXPECT_TRUE(wallAt(10));
  // A quarter turn about z takes the wall's local offset (0, 1, 0) to (-1, 0, 0). Its centre lands
  // at x = 9 and it spans 8 to 10, so 10.6 misses and 8.5 hits.
  shed->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
  shed->GetTransform().SetLocalPosition({0, 0, 0});
  EXPECT_FALSE(wallAt(10.6f)) << "turned on its side, the wall lies beside the yard's middle";
  EXPECT_TRUE(wallAt(8.5f));
  // The local offset (0, 1, 0) is kept while the shed's turn is left behind, so the wall stands
  // upright above x = -40.
  wall->SetParent(elsewhere, false);  // a new parent, keeping its local pose
  EXPECT_FALSE(wallAt(8.5f));
  EXPECT_TRUE(wallAt(-40));
  yard->GetTransform().SetPosition({20, 0, 0});  // the old parents move on without it
  EXPECT_TRUE(wallAt(-40));
  // Changing the layer moves nothing, yet it must reach the collision world as well, or the
  // filtered rays would still see the old layer.
  wall->SetLayer(6);
  EXPECT_FALSE(wallAt(-40, AllLayers & ~LayerBit(6)));
  EXPECT_TRUE(wallAt(-40, LayerBit(6)));
}

TEST_F(BodyTest, HeightfieldCarriesARestingSphereAtItsSurface) {
  // A 33 x 33 grid, 2 m apart, flat but for a hill in the middle, placed away from the origin.
  const int n = 33;
  std::vector<float> heights(std::size_t(n * n));
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      const float dx = float(x - 16), dz = float(z - 16);
      // Samples are stored row by row, with x running fastest. The hill peaks at 2 + 6 = 8 in the
      // middle and meets the flat 2 at 8 cells, or 16 m, from it; max keeps the ground beyond from
      // dipping.
      heights[std::size_t(z * n + x)] = 2.0f + std::max(0.0f, 6.0f * (1.0f - (dx * dx + dz * dz) / 64.0f));
    }
  SceneObject* terrain = Make("Terrain", {-20, -1, -30});
  auto* field = terrain->AddComponent<HeightfieldCollider>();
  field->SetSpacing({2, 2});
  field->SetHeights(n, n, heights);

  // Where the ground is flat (a corner), a dropped ball comes to rest on it.
  SceneObject* ball = Make("Ball", {-18, 10, -28});
  ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
  Body(ball);
  Seconds(4.0);
  // HeightAt takes metres in the terrain's own frame, not grid indices: the ball at (-18, -28)
  // less the terrain's (-20, -30) is (2, 2). The ground there is -1 + 2 = 1, so the ball's centre
  // rests at 1.5.
  const float ground = -1.0f + field->HeightAt(2, 2);
  EXPECT_NEAR(ball->GetTransform().Position().y, ground + 0.5f, 0.01f);
  EXPECT_NEAR(ball->GetTransform().Position().x, -18.0f, 0.05f);

  // On the slopes, rays down land on the same triangles as HeightAt describes.
  for (glm::vec2 p : {glm::vec2(30.3f, 31.1f), glm::vec2(27.9f, 36.5f), glm::vec2(33.0f, 29.0f), glm::vec2(40.7f, 12.2f)}) {
    // These points fall between grid samples, so the two heights agree only if both split a cell
    // along the same diagonal.
    auto hit = world->Raycast({-20 + p.x, 50, -30 + p.y}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->HitCollider, field);
    EXPECT_NEAR(hit->Point.y, -1.0f + field->HeightAt(p.x, p.y), 2e-3f) << p.x << "," << p.y;
  }
}

TEST_F(BodyTest, HeightfieldRejectsAGridOfTheWrongSize) {
  SceneObject* terrain = Make("Terrain", {0, 0, 0});
  auto* field = terrain->AddComponent<HeightfieldCollider>();
  // A 4 x 4 grid needs 16 heights and gets 15. The whole call is refused: the column count stays
  // 0, no shape is simulated, and a message is logged.
  field->SetHeights(4, 4, std::vector<float>(15, 0.0f));
  EXPECT_EQ(field->Columns(), 0);
  EXPECT_FALSE(field->IsSimulated());
  ASSERT_FALSE(logLines.empty());
  EXPECT_NE(logLines.back().find("[physics] heightfield needs"), std::string::npos);
}

TEST_F(BodyTest, ContactReachesBothSidesOnceWithImpulseAndImpactVelocity) {
  SceneObject* ground = Floor();
  PhysicsRecorder* groundLog = Record(ground);
  SceneObject* crate = Make("Crate", {0, 5.5f, 0});
  crate->SetTag("Cargo");
  Box(crate, {1, 1, 1});
  Body(crate, 20.0f);
  PhysicsRecorder* crateLog = Record(crate);
  Seconds(3.0);

  // The crate lands after about one second and lies there for the other two, so a count of 1 also
  // shows that a lasting contact is not reported again.
  ASSERT_EQ(groundLog->Count("Contact"), 1);
  ASSERT_EQ(crateLog->Count("Contact"), 1);
  const ContactEvent& onGround = groundLog->Events.front().Contact;
  const ContactEvent& onCrate = crateLog->Events.front().Contact;
  EXPECT_EQ(groundLog->Events.front().Other, "Crate");
  EXPECT_EQ(groundLog->Events.front().OtherBody, "Crate");
  EXPECT_EQ(crateLog->Events.front().Other, "Floor");
  // The floor has no rigid body, so the name of the other body is empty.
  EXPECT_EQ(crateLog->Events.front().OtherBody, "");
  // Dropped from 5 m: about 9.9 m/s at impact.
  const float impact = std::sqrt(2.0f * 9.81f * 5.0f);
  // The tolerance covers stepping: at 50 steps a second gravity changes the speed by about 0.2 m/s
  // per step, so the speed at impact is not exactly the ideal 9.9.
  EXPECT_NEAR(glm::length(onGround.RelativeVelocity), impact, 0.6f);
  EXPECT_LT(onGround.RelativeVelocity.y, 0.0f) << "the crate, seen from the ground, comes down";
  EXPECT_GT(onCrate.RelativeVelocity.y, 0.0f) << "the ground, seen from the crate, comes up";
  // The stop takes about m * v; the first step's impulse carries most of it.
  EXPECT_GT(onGround.Impulse, 0.5f * 20.0f * impact);
  EXPECT_FLOAT_EQ(onGround.Impulse, onCrate.Impulse);
  ASSERT_FALSE(onCrate.Points.empty());
  // The normal points towards the side that receives the event, so the two sides see opposite
  // signs for the same touch.
  EXPECT_NEAR(onCrate.Points.front().Normal.y, 1.0f, 1e-3f) << "the crate is pushed up";
  EXPECT_NEAR(onGround.Points.front().Normal.y, -1.0f, 1e-3f);
  EXPECT_NEAR(onCrate.Points.front().Point.y, 0.0f, 0.05f);
}

TEST_F(BodyTest, ContactOnACompoundNamesTheChildColliderAndItsBody) {
  SceneObject* wall = Make("Wall", {0, 0, 5});
  Box(wall, {10, 10, 1});
  PhysicsRecorder* wallLog = Record(wall);
  SceneObject* truck = Make("Truck", {0, 0, 0});
  Rigidbody* body = Body(truck);
  body->SetUseGravity(false);
  // The bumper's front is at z = 1.65 and the cab's at 1.0, so the bumper meets the wall's face at
  // 4.5 first. At 5 m/s that 2.85 m takes about 0.57 s, within the second simulated.
  SceneObject* bumper = Make("Bumper", {0, 0, 1.5f}, truck);
  Box(bumper, {2, 0.3f, 0.3f});
  SceneObject* cab = Make("Cab", {0, 0.5f, 0}, truck);
  Box(cab, {2, 1, 2});
  body->SetVelocity({0, 0, 5});
  Seconds(1.0);
  ASSERT_GE(wallLog->Count("Contact"), 1);
  // Other is the child object whose collider touched; OtherBody is the object that carries the
  // compound's rigid body.
  EXPECT_EQ(wallLog->Events.front().Other, "Bumper");
  EXPECT_EQ(wallLog->Events.front().OtherBody, "Truck");
}

TEST_F(BodyTest, RaysAndOverlapsFilterByLayerAndTrigger) {
  SceneObject* low = Make("Low", {0, 0, 0});
  Box(low, {4, 1, 4});
  SceneObject* high = Make("High", {0, 3, 0});
  high->SetLayer(5);
  Box(high, {4, 1, 4});
  SceneObject* zone = Make("Zone", {0, 6, 0});
  Box(zone, {4, 1, 4}, true);
  SceneObject* truck = Make("Truck", {0, 9, 0});
  Box(truck, {1, 1, 1});
  Rigidbody* truckBody = Body(truck);
  truckBody->SetIsKinematic(true);

  const glm::vec3 from(0, 20, 0), down(0, -1, 0);
  auto hit = world->Raycast(from, down);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->Object, truck);
  EXPECT_EQ(hit->Body, truckBody);
  // The truck's top is at 9.5, and 20 - 9.5 = 10.5.
  EXPECT_NEAR(hit->Distance, 10.5f, 1e-3f);
  EXPECT_NEAR(hit->Normal.y, 1.0f, 1e-4f);
  hit = world->Raycast(from, down, Infinity, AllLayers, TriggerQuery::Ignore, truckBody);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->Object, high) << "the zone is a trigger and the truck is ignored";
  hit = world->Raycast(from, down, Infinity, AllLayers, TriggerQuery::Collide, truckBody);
  EXPECT_EQ(hit->Object, zone);
  hit = world->Raycast(from, down, Infinity, AllLayers & ~LayerBit(5), TriggerQuery::Ignore, truckBody);
  EXPECT_EQ(hit->Object, low);
  // Five metres from y = 20 ends at 15, above everything in the scene.
  EXPECT_FALSE(world->Raycast(from, down, 5.0f));
  // Three hits, not four: with the default query the trigger zone is left out.
  EXPECT_EQ(world->RaycastAll(from, down).size(), 3u);

  // The sphere spans y from 1 to 5, between the low box's top at 0.5 and the zone's bottom at 5.5.
  auto found = world->OverlapSphere({0, 3, 0}, 2.0f);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(&found.front()->Object(), high);
  // The size is given as half extents, so the box spans y from 2.5 to 6.5 and takes in both the
  // high box and the zone.
  EXPECT_EQ(world->OverlapBox({0, 4.5f, 0}, {1, 2, 1}, glm::quat(1, 0, 0, 0), AllLayers, TriggerQuery::Collide).size(), 2u);
  EXPECT_TRUE(world->OverlapSphere({0, 3, 0}, 2.0f, ~LayerBit(5)).empty());
}

TEST_F(BodyTest, AWorldCreatedLaterAdoptsWhatIsThere) {
  // The components below are added while no world exists, so they must hold their settings, the
  // velocity included, until one adopts them.
  world.reset();
  SceneObject* crate = Make("Crate", {0, 5, 0});
  BoxCollider* box = Box(crate, {1, 1, 1});
  Rigidbody* body = Body(crate);
  body->SetVelocity({1, 0, 0});
  EXPECT_FALSE(body->IsSimulated());
  world = std::make_unique<PhysicsWorld>(*engine);
  EXPECT_EQ(PhysicsWorld::For(*engine), world.get());
  EXPECT_TRUE(body->IsSimulated());
  EXPECT_EQ(box->AttachedRigidbody(), body);
  EXPECT_FLOAT_EQ(body->Velocity().x, 1.0f);
  Seconds(1.0);
  EXPECT_LT(crate->GetTransform().Position().y, 1.0f);
  // And a world going first leaves the components unattached, not dangling.
  world.reset();
  EXPECT_FALSE(body->IsSimulated());
  EXPECT_FALSE(box->IsSimulated());
}

TEST_F(BodyTest, ForcesFollowTheirModes) {
  struct Case {
    ForceMode Mode;
    float ExpectedSpeed;  // after one step, mass 4, push 8 along x
  };
  const float dt = 1.0f / 50.0f;
  // For mass 4, push 8 and dt 0.02 the speeds are 0.04, 0.16, 2 and 8: Force and Impulse divide by
  // the mass, Force and Acceleration multiply by the step.
  for (Case c : {Case{ForceMode::Force, 8.0f / 4.0f * dt}, Case{ForceMode::Acceleration, 8.0f * dt},
                 Case{ForceMode::Impulse, 8.0f / 4.0f}, Case{ForceMode::VelocityChange, 8.0f}}) {
    SceneObject* puck = Make("Puck", {0, 100, 0});
    Box(puck, {1, 1, 1});
    Rigidbody* body = Body(puck, 4.0f);
    body->SetUseGravity(false);
    body->AddForce({8, 0, 0}, c.Mode);
    Step();
    EXPECT_NEAR(body->Velocity().x, c.ExpectedSpeed, 1e-4f) << int(c.Mode);
    // The next puck starts at the same point, and one left behind would overlap it and disturb its
    // speed.
    engine->Destroy(puck);
    Step();
  }
}

// A new gravity reaches every body that uses it, asleep or not, and none that ignores it,
// including bodies that join the world afterwards.
TEST_F(BodyTest, NewGravityReachesSleepingBodiesAndSparesThoseWithoutGravity) {
  const float dt = 1.0f / 50.0f;
  SceneObject* sleeper = Make("Sleeper", {0, 100, 0});
  Box(sleeper, {1, 1, 1});
  Rigidbody* sleeping = Body(sleeper);
  SceneObject* faller = Make("Faller", {5, 100, 0});
  Box(faller, {1, 1, 1});
  Rigidbody* falling = Body(faller);
  SceneObject* floater = Make("Floater", {10, 100, 0});
  Box(floater, {1, 1, 1});
  Rigidbody* floating = Body(floater);
  floating->SetUseGravity(false);
  Step();
  sleeping->Sleep();
  const float sleptAt = sleeper->GetTransform().Position().y;
  Step();
  ASSERT_TRUE(sleeping->IsSleeping());
  EXPECT_EQ(sleeper->GetTransform().Position().y, sleptAt) << "asleep in mid-air, it stays put";

  world->SetGravity({0, -3, 0});
  SceneObject* lateFloater = Make("LateFloater", {15, 100, 0});
  Box(lateFloater, {1, 1, 1});
  Rigidbody* lateFloating = Body(lateFloater);
  lateFloating->SetUseGravity(false);
  SceneObject* lateFaller = Make("LateFaller", {20, 100, 0});
  Box(lateFaller, {1, 1, 1});
  Rigidbody* lateFalling = Body(lateFaller);
  // This body already carries speed from the old gravity, so the gain over a single step is
  // compared, not the speed itself.
  const float fallingBefore = falling->Velocity().y;
  sleeping->WakeUp();
  Step();
  EXPECT_FALSE(sleeping->IsSleeping());
  // One step at the new rate gives -0.06 m/s. The speed gained in the first step before sleeping,
  // about -0.2, must therefore be gone.
  EXPECT_NEAR(sleeping->Velocity().y, -3.0f * dt, 1e-4f) << "woken, it falls at the new rate";
  EXPECT_NEAR(falling->Velocity().y - fallingBefore, -3.0f * dt, 1e-4f) << "an awake body";
  EXPECT_NEAR(lateFalling->Velocity().y, -3.0f * dt, 1e-4f) << "a body that joined afterwards";
  // Exact equality is meant: with gravity off nothing should ever be added to the velocity, not
  // even a rounding error.
  EXPECT_EQ(floating->Velocity(), glm::vec3(0.0f)) << "a body without gravity";
  EXPECT_EQ(lateFloating->Velocity(), glm::vec3(0.0f)) << "a body without gravity that joined afterwards";
  EXPECT_NEAR(world->Gravity().y, -3.0f, 1e-6f);
}

}  // namespace
}  // namespace dm::test
