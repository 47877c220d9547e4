// The handling suite for every garage truck, its figures printed beside the targets.
#include <cstdio>

#include <gtest/gtest.h>

#include "platform/vehicle/truck_catalog.h"
#include "tools/vehicle_proving/handling_suite.h"

namespace dm::test {
namespace {

// Runs the handling suite once for each truck in the default catalog and holds the figures to
// fixed limits. The table is printed before the first check, so the numbers are there to read when
// one fails, and the checks go on after a failure to show every missed target in one run.
class HandlingTest : public ::testing::TestWithParam<TruckSpec> {};

TEST_P(HandlingTest, MeetsEveryTarget) {
  const HandlingFigures figures = RunHandlingSuite(GetParam());
  std::printf("%s", HandlingTable({figures}).c_str());
  EXPECT_GE(figures.ZeroToSixty, 6.0);
  EXPECT_LE(figures.ZeroToSixty, 12.0);
  EXPECT_GE(figures.BrakeStop, 0.0);
  EXPECT_LE(figures.BrakeStop, 30.0);
  EXPECT_GE(figures.DragStop, 0.0);
  EXPECT_LE(figures.DragStop, 40.0);
  // A negative figure means the climb was not made, so the lower bound is the real test.
  EXPECT_GE(figures.SlopeClimb, 0.0) << "did not climb the 25 degree slope";
  EXPECT_FALSE(figures.RolledOver);
  // Speed and radius are checked first because the overshoot below says little if the truck drove
  // some other circle.
  EXPECT_NEAR(figures.CircleSpeed, 40.0, 2.0) << "the circle was not driven at 40 km/h";
  EXPECT_NEAR(figures.CircleRadius, 20.0, 2.0) << "nor on a 20 m radius";
  EXPECT_LE(std::abs(figures.LimitOvershoot), 1.0);
  EXPECT_LT(figures.MudTopSpeed, 0.4 * figures.NormalTopSpeed);
  EXPECT_LT(figures.CargoRestDrift, 1.0);
  EXPECT_EQ(figures.CargoKeptOnRoad, 3);
  EXPECT_GE(figures.CargoThrownInTurn, 1);
  // A laden truck leans and pitches where the player sees it, and a payload tells.
  EXPECT_NEAR(figures.TurnLateralG, 0.5, 0.05) << "the steady turn was not at half a g";
  EXPECT_GE(figures.TurnRoll, 2.0);
  EXPECT_LE(figures.TurnRoll, 5.0);
  EXPECT_GE(figures.LaunchPitch, 1.0);
  EXPECT_LE(figures.LaunchPitch, 3.0);
  EXPECT_GE(figures.BrakePitch, 1.0);
  EXPECT_LE(figures.BrakePitch, 3.0);
  // The payload must cost at least 5 percent: a truck that takes 10 s empty has to take 10.5 s or
  // more laden.
  EXPECT_GE(figures.LadenZeroToSixty, 1.05 * figures.ZeroToSixty);
  EXPECT_GE(figures.LadenBrakeStop, 1.05 * figures.BrakeStop);
  EXPECT_TRUE(HandlingFailures(figures).empty());
}

// The truck's name becomes part of the test's name, so catalog names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Garage, HandlingTest, ::testing::ValuesIn(DefaultTruckSpecs()),
                         [](const ::testing::TestParamInfo<TruckSpec>& info) { return info.param.Name; });

}  // namespace
}  // namespace dm::test
