// The player's controls: the run-wide mobile controller mode, the package's on-screen controls
// for each mode, and keyboard, game controller and tilt always.
#include <cmath>

#include "platform/engine/button.h"
#include "platform/engine/slider.h"
#include "platform/engine/ui_factory.h"
#include "platform/input/input_state.h"
#include "platform/vehicle/mobile_controller_mode.h"
#include "platform/vehicle/player_driver_input.h"
#include "platform/vehicle/vehicle_mobile_controls.h"
#include "platform/vehicle/vehicle_scene_manager.h"
#include "tests/platform/vehicle/vehicle_fixture.h"

namespace dm::test {
namespace {

// Drives the on-screen controls as a finger would and checks what they show, the steering they
// give and the input that reaches a truck; a second set of cases feeds key, pad and tilt states
// straight into CombinePlayerInput. The controller mode and the current input state outlive a
// scene, so the fixture sets the mode before building the controls and puts both back afterwards.
// A change of mode or of a button shows up after the engine has run for a moment, which is why
// short waits stand between an action and its check.
struct PlayerControlsTest : VehicleTest {
  VehicleMobileControls* controls = nullptr;
  void SetUp() override {
    SetMobileControllerMode(MobileControllerMode::TouchScreenButtons);
    Engine::BuildScope scope(GetEngine());
    controls = VehicleMobileControls::Create(Ui::CreateCanvas(GetEngine(), "DrivePanel"));
  }
  // Keys, tilt and mode are shared by the whole run: a value left here would steer the truck of
  // the next test.
  void TearDown() override {
    InputState::Current().ReleaseAll();
    InputState::Current().HasTilt = false;
    InputState::Current().Tilt = glm::vec3(0.0f);
    SetMobileControllerMode(MobileControllerMode::TouchScreenButtons);
  }
  // A handle whose object is gone counts as hidden.
  static bool Shown(ObjectHandle h) { return h.Get() && h.Get()->ActiveSelf(); }
  // Needs a live handle whose object carries a Button; there is no check for either.
  static Button& ButtonOf(ObjectHandle h) { return *h.Get()->GetComponent<Button>(); }
  static Slider& Wheel(const VehicleMobileControls& c) { return *c.Steering.Get()->GetComponent<Slider>(); }
  // "GBLRW" for the controls shown: gas, brake, left and right arrows, wheel (the hand brake
  // shows in every mode).
  std::string ShownControls() const {
    // Each control has a fixed place, with a dash when hidden, so a failed comparison shows which
    // one is wrong.
    std::string s;
    s += Shown(controls->Gas) ? 'G' : '-';
    s += Shown(controls->Brake) ? 'B' : '-';
    s += Shown(controls->LeftArrow) ? 'L' : '-';
    s += Shown(controls->RightArrow) ? 'R' : '-';
    s += Shown(controls->Steering) ? 'W' : '-';
    return s;
  }
};

TEST_F(PlayerControlsTest, EachModeShowsItsOwnSteeringControls) {
  Seconds(0.02);
  EXPECT_EQ(ShownControls(), "GBLR-");
  SetMobileControllerMode(MobileControllerMode::SteeringWheel);
  Seconds(0.02);
  EXPECT_EQ(ShownControls(), "GB--W");
  SetMobileControllerMode(MobileControllerMode::Tilt);
  Seconds(0.02);
  EXPECT_EQ(ShownControls(), "GB---");
  EXPECT_EQ(VehicleSceneManager::ActiveMobileControls(), controls);
}

TEST_F(PlayerControlsTest, ModeHoldsForTheRunAcrossScenes) {
  SetMobileControllerMode(MobileControllerMode::SteeringWheel);
  // The next scene builds controls of its own: they come up in the mode the last scene set.
  VehicleMobileControls* again = nullptr;
  // The builder runs when the scene is loaded and fills in `again` through the captured reference.
  GetEngine().RegisterScene("Next", [&](Engine& engine) {
    again = VehicleMobileControls::Create(Ui::CreateCanvas(engine, "DrivePanel"));
  });
  // Stops the test on failure, since `again` would still be null below. From here on `controls`
  // belongs to the scene that was left and must not be used.
  ASSERT_TRUE(GetEngine().LoadSceneNow("Next"));
  Seconds(0.02);
  EXPECT_EQ(VehicleSceneManager::ActiveMobileControls(), again) << "the last scene's controls are gone";
  EXPECT_EQ(CurrentMobileControllerMode(), MobileControllerMode::SteeringWheel);
  EXPECT_TRUE(Shown(again->Steering));
  EXPECT_FALSE(Shown(again->LeftArrow));
}

TEST_F(PlayerControlsTest, ArrowsAndPedalsSteerAndDriveTheActiveTruck) {
  VehicleController& truck = Truck();
  // Makes the truck take its input from the player's controls; this test never hands it any
  // itself.
  truck.ReadsPlayerInput = true;
  truck.StartEngine();
  // Waits out the two-second start sequence, so the engine is ready for the throttle.
  Seconds(2.1);
  ASSERT_TRUE(ButtonOf(controls->Gas).Press());
  ASSERT_TRUE(ButtonOf(controls->RightArrow).Press());
  Seconds(0.1);
  EXPECT_FLOAT_EQ(truck.Input().Throttle, 1.0f);
  EXPECT_FLOAT_EQ(truck.Input().Steer, 1.0f);
  // The right arrow is still held: +1 and -1 add up to 0.
  ButtonOf(controls->LeftArrow).Press();
  Seconds(0.02);
  EXPECT_FLOAT_EQ(truck.Input().Steer, 0.0f) << "both arrows cancel";
  ButtonOf(controls->LeftArrow).Release();
  ButtonOf(controls->RightArrow).Release();
  ButtonOf(controls->Gas).Release();
  ButtonOf(controls->Brake).Press();
  Seconds(0.02);
  EXPECT_FLOAT_EQ(truck.Input().Throttle, 0.0f);
  EXPECT_FLOAT_EQ(truck.Input().Brake, 1.0f);

  // Arrows hidden in wheel mode no longer steer, even when held.
  ButtonOf(controls->Brake).Release();
  // Pressed while the arrows are still showing, so the mode change hides a button that is being
  // held.
  ButtonOf(controls->RightArrow).Press();
  SetMobileControllerMode(MobileControllerMode::SteeringWheel);
  Seconds(0.04);
  EXPECT_FLOAT_EQ(truck.Input().Steer, 0.0f);
}

TEST_F(PlayerControlsTest, TheWheelFollowsThePointerAndSpringsBackWhenLetGo) {
  SetMobileControllerMode(MobileControllerMode::SteeringWheel);
  Seconds(0.02);
  Slider& wheel = Wheel(*controls);
  // The pointer router holds the slider from the press and turns it as the finger goes round.
  wheel.SetHeld(true);
  // Turns the wheel in steps of 0.1 up to 0.8, running the engine between them, so a wheel that
  // sprang back while held would fall short.
  for (int i = 1; i <= 8; ++i) {
    wheel.SetValue(0.1f * float(i));
    Seconds(0.02);
  }
  EXPECT_FLOAT_EQ(controls->SteerFor(MobileControllerMode::SteeringWheel), 0.8f);
  const glm::quat turned = controls->SteeringWheelImage.Get()->GetTransform().LocalRotation();
  // The angle has no sign, so this checks only how far the picture turned; the sign of z below
  // gives the direction.
  EXPECT_NEAR(glm::degrees(glm::angle(turned)), 0.8f * controls->WheelTurnDegrees, 0.5f);
  EXPECT_LT(turned.z, 0.0f) << "a right turn turns the picture clockwise";
  // Longer than the 0.6 s in which the released wheel gets back to the middle below, so any return
  // while held would be seen.
  Seconds(1.0);
  EXPECT_FLOAT_EQ(wheel.Value(), 0.8f) << "a finger held still keeps the wheel turned";

  // Let go: it returns to the middle at its return rate.
  wheel.SetHeld(false);
  Seconds(0.1);
  EXPECT_LT(wheel.Value(), 0.8f);
  // The two limits bracket the return rate: above 0.3 after 0.1 s means slower than 5 per second
  // on average, and reaching 0 from 0.8 within 0.6 s means at least about 1.33 per second.
  EXPECT_GT(wheel.Value(), 0.3f) << "returns over a moment, not at once";
  Seconds(0.5);
  EXPECT_FLOAT_EQ(wheel.Value(), 0.0f);
  EXPECT_FLOAT_EQ(controls->SteerFor(MobileControllerMode::SteeringWheel), 0.0f);
  // The same controls asked for button steering give 0, as no arrow is pressed.
  EXPECT_FLOAT_EQ(controls->SteerFor(MobileControllerMode::TouchScreenButtons), 0.0f);
}

// One row of the table: the device state and mode that go in, then the throttle, brake, steer and
// hand brake expected out.
struct InputCase {
  const char* Name;
  std::vector<const char*> Keys;
  float TriggerRight, TriggerLeft, StickX;
  float TiltY;
  MobileControllerMode Mode;
  float Throttle, Brake, Steer;
  bool HandBrake;
};

class CombineInputTest : public ::testing::TestWithParam<InputCase> {};

TEST_P(CombineInputTest, EveryDeviceDrivesAndTheStrongestWins) {
  const InputCase& c = GetParam();
  // A state of its own, not the shared current one, so these cases need no engine and leave
  // nothing to clean up.
  InputState input;
  for (const char* key : c.Keys) input.KeysHeld.insert(key);
  // No controller reported at start: a hot-plugged one's axes count all the same.
  input.PadConnected = false;
  input.PadAxes[std::size_t(PadAxis::TriggerRight)] = c.TriggerRight;
  input.PadAxes[std::size_t(PadAxis::TriggerLeft)] = c.TriggerLeft;
  input.PadAxes[std::size_t(PadAxis::LeftX)] = c.StickX;
  // A TiltY of 0 stands for a device without tilt, so no row can describe one that is held level.
  input.HasTilt = c.TiltY != 0;
  input.Tilt = {0.0f, c.TiltY, 9.0f};
  // The null pointer stands for no on-screen controls, which leaves keys, pad and tilt as the only
  // sources.
  const DriverInput out = CombinePlayerInput(input, nullptr, c.Mode);
  EXPECT_NEAR(out.Throttle, c.Throttle, 1e-3f);
  EXPECT_NEAR(out.Brake, c.Brake, 1e-3f);
  EXPECT_NEAR(out.Steer, c.Steer, 1e-3f);
  EXPECT_EQ(out.HandBrake, c.HandBrake);
}

// The share of gravity, in metres per second squared, that falls along the device's y axis at the
// full-lock angle: 9.81 times its sine. At 30 degrees, for example, that would be about 4.9.
const float TiltFull = 9.81f * std::sin(TiltFullLockDegrees * 3.14159265f / 180.0f);
const MobileControllerMode Buttons = MobileControllerMode::TouchScreenButtons;
const MobileControllerMode Tilt = MobileControllerMode::Tilt;

INSTANTIATE_TEST_SUITE_P(
    Devices, CombineInputTest,
    ::testing::Values(InputCase{"Nothing", {}, 0, 0, 0, 0, Buttons, 0, 0, 0, false},
                      InputCase{"Arrows", {"Up", "Right"}, 0, 0, 0, 0, Buttons, 1, 0, 1, false},
                      InputCase{"Wasd", {"S", "A", "Space"}, 0, 0, 0, 0, Buttons, 0, 1, -1, true},
                      InputCase{"BothSidesCancel", {"A", "D"}, 0, 0, 0, 0, Buttons, 0, 0, 0, false},
                      InputCase{"PadTriggers", {}, 0.5f, 0.25f, 0, 0, Buttons, 0.5f, 0.25f, 0, false},
                      InputCase{"StickDeadZone", {}, 0, 0, 0.1f, 0, Buttons, 0, 0, 0, false},
                      InputCase{"StickFull", {}, 0, 0, -1.0f, 0, Buttons, 0, 0, -1, false},
                      InputCase{"KeyBeatsHalfStick", {"Right"}, 0, 0, -0.5f, 0, Buttons, 0, 0, 1, false},
                      InputCase{"TiltHalf", {}, 0, 0, 0, 0.5f * TiltFull, Tilt, 0, 0, 0.5f, false},
                      InputCase{"TiltPastLock", {}, 0, 0, 0, -2.0f * TiltFull, Tilt, 0, 0, -1, false},
                      InputCase{"TiltIgnoredInButtonMode", {}, 0, 0, 0, TiltFull, Buttons, 0, 0, 0, false}),
    [](const ::testing::TestParamInfo<InputCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace dm::test
