// The engine key: start timing (no pull in the first second, the start sequence over after
// two), the kill, and StopTruckVol after a toggle.
#include <algorithm>

#include "platform/audio/audio_system.h"
#include "tests/platform/vehicle/vehicle_fixture.h"

namespace dm::test {
namespace {

struct EngineKeyTest : VehicleTest {};

TEST_F(EngineKeyTest, ThrottleIsIgnoredForTheFirstSecondAndTheStartEndsAfterTwo) {
  RecordingHooks& hooks = AddHooks(VehicleHooksRole::Drive);
  VehicleController& truck = Truck();
  Seconds(1.0);  // settled on its springs
  const glm::vec3 start = Where(truck);
  ground.Audio().TakePlayedSounds();

  truck.StartEngine();
  EXPECT_TRUE(truck.IsEngineRunning());
  EXPECT_TRUE(truck.IsEngineStarting());
  EXPECT_FALSE(truck.AcceptsThrottle());
  EXPECT_EQ(hooks.Started, 1);
  Drive(truck, 0.96, 1.0f);  // full throttle from the first moment
  EXPECT_LT(glm::distance(Where(truck), start), 0.01f) << "pulled before the engine had caught";
  EXPECT_LT(truck.Speed(), 0.1f);

  Drive(truck, 0.5, 1.0f);
  EXPECT_TRUE(truck.AcceptsThrottle());
  EXPECT_GT(truck.Speed(), 3.0f) << "should pull once the first second is over";
  EXPECT_TRUE(truck.IsEngineStarting());
  Drive(truck, 0.6, 1.0f);
  EXPECT_FALSE(truck.IsEngineStarting()) << "the start sequence lasts two seconds";
  EXPECT_EQ(truck.RunningSequenceCount("EngineStartCo"), 0);

  const auto played = ground.Audio().TakePlayedSounds();
  EXPECT_TRUE(std::any_of(played.begin(), played.end(), [](const PlayedSound& s) { return s.Clip == "EngineStart"; }));
  EXPECT_EQ(hooks.Started, 1) << "one start reported, however long it runs";
}

TEST_F(EngineKeyTest, KillStopsThePullAtOnceAndReportsOnce) {
  RecordingHooks& hooks = AddHooks(VehicleHooksRole::Drive);
  VehicleController& truck = Truck();
  truck.StartEngine();
  Drive(truck, 3.0, 1.0f);
  const float before = truck.Speed();
  ASSERT_GT(before, 10.0f);

  truck.KillEngine();
  EXPECT_FALSE(truck.IsEngineRunning());
  EXPECT_FALSE(truck.AcceptsThrottle());
  EXPECT_EQ(hooks.Killed, 1);
  Drive(truck, 1.0, 1.0f);
  EXPECT_LT(truck.Speed(), before) << "a killed engine pulls no more";
  truck.KillEngine();
  EXPECT_EQ(hooks.Killed, 1) << "killing a stopped engine reports nothing";

  // Killing during the start sequence ends it.
  truck.StartEngine();
  Seconds(0.5);
  truck.KillEngine();
  EXPECT_EQ(truck.RunningSequenceCount("EngineStartCo"), 0);
  EXPECT_FALSE(truck.IsEngineStarting());
  EXPECT_EQ(hooks.Started, 2);
  EXPECT_EQ(hooks.Killed, 2);
}

TEST_F(EngineKeyTest, ToggleSetsStopTruckVolOneAndAHalfRealSecondsLater) {
  VehicleController& truck = Truck();
  EXPECT_TRUE(truck.StopTruckVol) << "set when the truck is created";

  truck.StartEngine();  // the mode choice's start leaves it alone
  Seconds(3.0);
  EXPECT_TRUE(truck.StopTruckVol);
  truck.KillEngine();

  truck.ToggleEngine();
  EXPECT_TRUE(truck.IsEngineRunning());
  Seconds(1.4);
  EXPECT_TRUE(truck.StopTruckVol);
  Seconds(0.2);
  EXPECT_FALSE(truck.StopTruckVol) << "started by the key: the seat-belt watch may run";

  // The wait is in real time: it runs out while the game's time stands still.
  GetEngine().SetTimeScale(0.0);
  truck.ToggleEngine();
  EXPECT_FALSE(truck.IsEngineRunning());
  Seconds(1.6);
  EXPECT_TRUE(truck.StopTruckVol) << "killed by the key";
}

TEST_F(EngineKeyTest, DirectionAndTheReverseFlagDecideWhichWayTheThrottlePulls) {
  VehicleController& truck = Truck();
  truck.StartEngine();
  Seconds(2.1);
  truck.SetDirection(-1);  // reverse chosen, but the truck may not reverse yet
  Drive(truck, 2.0, 1.0f);
  EXPECT_LT(truck.Speed(), 0.5f) << "no pull backward without leave to reverse";

  truck.SetCanReverse(true);
  Drive(truck, 2.0, 1.0f);
  EXPECT_LT(truck.ForwardSpeed(), -5.0f) << "backing up";
  EXPECT_EQ(truck.CurrentGear(), -1);

  truck.SetCanReverse(false);
  truck.SetDirection(1);
  Drive(truck, 4.0, 1.0f);
  EXPECT_GT(truck.ForwardSpeed(), 5.0f) << "forward again";
  EXPECT_GE(truck.CurrentGear(), 1);

  // The package's own hand brake (Space, or the controller's A) locks the rear wheels.
  ground.Run(4.0, [&](double) {
    DriverInput input;
    input.HandBrake = true;
    truck.SetInput(input);
  });
  EXPECT_LT(truck.Speed(), 0.5f);
}

}  // namespace
}  // namespace dm::test
