// What the truck's body is held to: the top speed as a hard limit, the kinematic freeze, and
// standing still when parked.
#include "tests/platform/vehicle/vehicle_fixture.h"

namespace dm::test {
namespace {

struct BodyLimitsTest : VehicleTest {};

TEST_F(BodyLimitsTest, TopSpeedHoldsWhateverPushesTheTruck) {
  VehicleController& truck = Truck();
  truck.SetTopSpeed(30.0f);
  truck.StartEngine();
  double worst = 0.0;
  ground.Run(20.0, [&](double) {
    DriverInput input;
    input.Throttle = 1.0f;
    truck.SetInput(input);
    worst = std::max(worst, double(truck.Speed()));
  });
  EXPECT_LE(worst, 31.0) << "full throttle stays within 1 km/h of the limit";
  EXPECT_GE(truck.Speed(), 29.0f) << "and gets there";

  // A shove far past the limit (a slope, a collision) is taken back within one step.
  truck.Body()->SetVelocity(truck.Object().GetTransform().Forward() * (60.0f / 3.6f));
  Seconds(0.02);
  EXPECT_LE(truck.Speed(), 31.0f);
  truck.SetTopSpeed(-5.0f);
  EXPECT_FLOAT_EQ(truck.TopSpeed(), 0.0f);
}

TEST_F(BodyLimitsTest, KinematicFreezeHoldsTheTruckOnTheSlope) {
  VehicleController& truck = ground.PlaceTruck(DefaultTruckSpecs()[1], {60.0f, ProvingGround::SlopeStartZ + 20.0f}, 0.0f);
  truck.SetKinematic(true);
  EXPECT_TRUE(truck.IsKinematic());
  const glm::vec3 frozenAt = Where(truck);
  const glm::quat frozenRotation = truck.Object().GetTransform().Rotation();
  truck.StartEngine();
  Drive(truck, 10.0, 1.0f);  // even at full throttle
  EXPECT_LT(glm::distance(Where(truck), frozenAt), 1e-4f);
  EXPECT_LT(glm::angle(truck.Object().GetTransform().Rotation() * glm::inverse(frozenRotation)), 1e-4f);

  // Thawed with the brake on, it stands on its springs where it was.
  truck.KillEngine();
  truck.SetKinematic(false);
  Drive(truck, 3.0, 0.0f, 1.0f);
  EXPECT_LT(glm::distance(Where(truck), frozenAt), 0.1f);
}

TEST_F(BodyLimitsTest, ParkedOnFlatGroundItStaysPut) {
  VehicleController& truck = Truck();
  Seconds(2.0);
  const glm::vec3 parked = Where(truck);
  Seconds(60.0);
  EXPECT_LT(glm::distance(Where(truck), parked), 0.002f);
  // On the slope without a brake it rolls away; on the brake it stands.
  VehicleController& loose = ground.PlaceTruck(DefaultTruckSpecs()[1], {160.0f, ProvingGround::SlopeStartZ + 20.0f}, 0.0f);
  const glm::vec3 top = Where(loose);
  Seconds(3.0);
  EXPECT_LT(Where(loose).z, top.z - 1.0f);
  VehicleController& braked = ground.PlaceTruck(DefaultTruckSpecs()[1], {260.0f, ProvingGround::SlopeStartZ + 20.0f}, 0.0f);
  const glm::vec3 held = Where(braked);
  Drive(braked, 5.0, 0.0f, 1.0f);
  EXPECT_LT(glm::distance(Where(braked), held), 0.1f);
}

}  // namespace
}  // namespace dm::test
