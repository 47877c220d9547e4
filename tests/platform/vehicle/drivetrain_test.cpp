// The engine, clutch and automatic gearbox on their own, fed a wheel speed.
#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include "platform/vehicle/drivetrain.h"

namespace dm::test {
namespace {

// Steps a bare drivetrain with a throttle, wheel speed, direction and running flag chosen by the
// test, and checks its clutch, revs, gear and axle torque. The wheel speed is imposed, so the
// torque that comes out never feeds back into motion. The drivetrain keeps its state from step to
// step: each later stage of a test starts from the gear and revs the stage before left behind.
struct DrivetrainTest : ::testing::Test {
  // Must stay above the drivetrain: members are initialised in order of declaration, and the
  // drivetrain is built from these settings.
  DrivetrainSettings settings;
  Drivetrain drivetrain{settings};
  static constexpr double Step = 0.02;
  DrivetrainOutput Run(double seconds, float throttle, float wheelRPM, int direction = 1, bool running = true) {
    DrivetrainOutput out;
    // Adding 0.5 rounds the step count, so a quotient a hair under a whole number loses no step:
    // 0.5 s gives 25 steps. Only the last step's output is kept.
    for (int i = 0; i < int(seconds / Step + 0.5); ++i) out = drivetrain.Step(Step, throttle, wheelRPM, direction, running);
    return out;
  }
  // The wheel speed that turns the engine at `rpm` in `gear` (1-based).
  float WheelRPMFor(float rpm, int gear) const { return rpm / (settings.GearRatios[gear - 1] * settings.FinalDriveRatio); }
};

TEST_F(DrivetrainTest, StandingStillTheClutchSlipsAndTheEngineIdlesOrLaunches) {
  Run(1.0, 0.0f, 0.0f);
  EXPECT_FLOAT_EQ(drivetrain.ClutchInput(), 1.0f);
  EXPECT_NEAR(drivetrain.EngineRPM(), settings.IdleRPM, 1.0f);
  const DrivetrainOutput pull = Run(1.0, 1.0f, 0.0f);
  EXPECT_NEAR(drivetrain.EngineRPM(), settings.LaunchRPM, 5.0f) << "held at the launch revs";
  EXPECT_GT(pull.AxleTorque, 0.0f) << "a slipping clutch still pulls";
  // Half-way to the bite speed the clutch is half in.
  Run(1.0, 1.0f, 0.5f * WheelRPMFor(settings.LaunchRPM, 1));
  EXPECT_NEAR(drivetrain.ClutchInput(), 0.5f, 0.01f);
  Run(1.0, 1.0f, 1.2f * WheelRPMFor(settings.LaunchRPM, 1));
  EXPECT_FLOAT_EQ(drivetrain.ClutchInput(), 0.0f);
}

TEST_F(DrivetrainTest, TheAutomaticShiftsUpInTurnWithTheClutchPressedBetweenGears) {
  int gear = 1;
  int shifts = 0;
  for (float speed = 0.0f; speed < 1.0f; speed += 0.002f) {
    // A wheel speed rising toward the top gear's limit.
    const float wheel = speed * WheelRPMFor(settings.MaxEngineRPM, int(settings.GearRatios.size()));
    const DrivetrainOutput out = drivetrain.Step(Step, 1.0f, wheel, 1, true);
    if (drivetrain.CurrentGear() != gear) {
      // Compared with the last gear seen, so a skipped gear or a downshift fails here.
      EXPECT_EQ(drivetrain.CurrentGear(), gear + 1) << "one gear at a time, upward";
      gear = drivetrain.CurrentGear();
      ++shifts;
    }
    if (drivetrain.IsShifting()) {
      EXPECT_FLOAT_EQ(out.AxleTorque, 0.0f);
      EXPECT_FLOAT_EQ(drivetrain.ClutchInput(), 1.0f);
    }
    EXPECT_LE(drivetrain.EngineRPM(), settings.MaxEngineRPM * 1.05f);
  }
  EXPECT_EQ(shifts, int(settings.GearRatios.size()) - 1);
  // Slowing right down comes back to first.
  Run(5.0, 0.0f, 0.0f);
  EXPECT_EQ(drivetrain.CurrentGear(), 1);
}

TEST_F(DrivetrainTest, ReversePullsBackwardAndAStoppedEngineNotAtAll) {
  const DrivetrainOutput back = Run(0.5, 1.0f, 0.0f, -1);
  EXPECT_EQ(drivetrain.CurrentGear(), -1);
  EXPECT_LT(back.AxleTorque, 0.0f);
  // The wheels turn at 100 RPM here, so this also shows that rolling wheels do not keep a stopped
  // engine turning.
  const DrivetrainOutput off = Run(1.5, 1.0f, 100.0f, 1, false);
  EXPECT_FLOAT_EQ(off.AxleTorque, 0.0f);
  EXPECT_EQ(drivetrain.EngineRPM(), 0.0f) << "spun down";
  EXPECT_FLOAT_EQ(drivetrain.ClutchInput(), 1.0f) << "a stopped engine lets the truck roll";
}

TEST_F(DrivetrainTest, TorqueIsCappedByThePower) {
  for (float rpm = 500.0f; rpm <= settings.MaxEngineRPM; rpm += 250.0f) {
    const float omega = rpm * glm::two_pi<float>() / 60.0f;
    // Torque times angular speed is power in watts, hence the factor of 1000 on MaxPower; the
    // 1.0001 leaves room for float rounding.
    EXPECT_LE(drivetrain.TorqueAt(rpm) * omega, settings.MaxPower * 1000.0f * 1.0001f) << rpm;
    EXPECT_LE(drivetrain.TorqueAt(rpm), settings.PeakTorque);
  }
}

}  // namespace
}  // namespace dm::test
