// Fuel: burnt in proportion to the engine's RPM while it runs, clamped to 0 and the capacity,
// refilled to the capacity; an empty tank takes no throttle.
#include "tests/platform/vehicle/vehicle_fixture.h"

namespace dm::test {
namespace {

struct FuelTest : VehicleTest {
  // Burn per second and mean RPM over a stretch with the truck frozen (the wheels stand, so
  // the revs are the idle or, under throttle, the slipping clutch's launch RPM).
  struct Burn {
    double PerSecond = 0.0;
    double MeanRPM = 0.0;
  };
  Burn Measure(VehicleController& truck, float throttle, double seconds) {
    const float before = truck.FuelLevel();
    double rpmSum = 0.0;
    int steps = 0;
    ground.Run(seconds, [&](double) {
      DriverInput input;
      input.Throttle = throttle;
      truck.SetInput(input);
      rpmSum += truck.EngineRPM();
      ++steps;
    });
    return {(before - truck.FuelLevel()) / seconds, rpmSum / steps};
  }
};

TEST_F(FuelTest, BurnsInProportionToTheRevsAndOnlyWhileRunning) {
  VehicleController& truck = Truck();
  truck.SetKinematic(true);
  truck.FuelConsumption = 0.5f;
  Seconds(1.0);
  EXPECT_FLOAT_EQ(truck.FuelLevel(), truck.FuelTankCapacity()) << "no burn with the engine off";

  truck.StartEngine();
  Seconds(3.0);  // past the start, revs settled at idle
  const Burn idle = Measure(truck, 0.0f, 5.0);
  Seconds(0.5);
  const Burn revving = Measure(truck, 1.0f, 5.0);
  ASSERT_GT(revving.MeanRPM, idle.MeanRPM * 2.0) << "the throttle should raise the revs";
  EXPECT_NEAR(idle.PerSecond, 0.5 * idle.MeanRPM / truck.MaxEngineRPM(), 1e-3);
  EXPECT_NEAR(revving.PerSecond / idle.PerSecond, revving.MeanRPM / idle.MeanRPM, 0.05 * revving.MeanRPM / idle.MeanRPM);
}

TEST_F(FuelTest, LevelStaysBetweenEmptyAndTheCapacity) {
  VehicleController& truck = Truck();
  truck.SetFuelTankCapacity(50.0f);
  truck.SetFuelLevel(80.0f);
  EXPECT_FLOAT_EQ(truck.FuelLevel(), 50.0f);
  truck.SetFuelLevel(-3.0f);
  EXPECT_FLOAT_EQ(truck.FuelLevel(), 0.0f);
  truck.SetFuelLevel(40.0f);
  truck.SetFuelTankCapacity(30.0f);
  EXPECT_FLOAT_EQ(truck.FuelLevel(), 30.0f) << "a smaller tank cannot hold more than it takes";
  truck.RefillFuel();
  EXPECT_FLOAT_EQ(truck.FuelLevel(), 30.0f);

  // Burning down to nothing stops at 0, and an empty tank gives no pull though the engine runs.
  truck.StartEngine();
  Drive(truck, 4.0, 1.0f);
  truck.SetFuelLevel(0.01f);
  truck.FuelConsumption = 10.0f;
  Drive(truck, 0.2, 1.0f);
  EXPECT_FLOAT_EQ(truck.FuelLevel(), 0.0f);
  EXPECT_TRUE(truck.IsEngineRunning());
  EXPECT_FALSE(truck.AcceptsThrottle());
  const float coasting = truck.Speed();
  Drive(truck, 2.0, 1.0f);
  EXPECT_FLOAT_EQ(truck.FuelLevel(), 0.0f);
  EXPECT_LT(truck.Speed(), coasting - 2.0f) << "full throttle on an empty tank only coasts";
}

}  // namespace
}  // namespace dm::test
