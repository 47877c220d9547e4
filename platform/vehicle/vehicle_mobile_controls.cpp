/*
 * Builds the on-screen driving controls and turns held buttons and the wheel's angle into driver
 * input. Create lays out the objects and adds the component; OnCreate finds by name whatever
 * handles are still null, then sets the wheel's turning range and the controls' transparency.
 * While enabled, the component is registered with VehicleSceneManager, which is how other code
 * reaches it. Each frame it shows the steering controls of the current mode and lets a released
 * wheel return to the middle. The input queries read live button and slider state, so nothing is
 * cached between frames.
 */
#include "platform/vehicle/vehicle_mobile_controls.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/graphic.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/slider.h"
#include "platform/engine/ui_factory.h"
#include "platform/prefs/preference_store.h"
#include "platform/vehicle/vehicle_scene_manager.h"

namespace dm {
namespace {

const glm::vec2 BottomLeft{0.0f, 0.0f};
const glm::vec2 BottomRight{1.0f, 0.0f};

Button* AddPedal(SceneObject* parent, const char* name, const char* label, glm::vec2 anchor, glm::vec2 position,
                 glm::vec2 size, unsigned colour) {
  Button* button = Ui::CreateButton(parent, name, label, anchor, position, size, Ui::Rgba(colour), 30.0f);
  button->PressedTint = {0.7f, 0.7f, 0.7f, 1.0f};
  return button;
}

// A control that is gone, hidden or has no Button counts as not held. Checking the whole hierarchy
// means that hiding a parent also drops the press.
bool Held(ObjectHandle handle) {
  SceneObject* object = handle.Get();
  if (!object || !object->ActiveInHierarchy()) return false;
  const Button* button = object->GetComponent<Button>();
  return button && button->IsPressed();
}

void Show(ObjectHandle handle, bool shown) {
  if (SceneObject* object = handle.Get()) object->SetActive(shown);
}

}  // namespace

// The object names given here are the ones OnCreate looks up, so a rename has to be made in both
// places.
VehicleMobileControls* VehicleMobileControls::Create(SceneObject* parent) {
  SceneObject* root = Ui::CreateStretched(parent, "VehicleControls");
  AddPedal(root, "Gas", "GAS", BottomRight, {-40.0f, 30.0f}, {130.0f, 210.0f}, 0x2E9E4F);
  AddPedal(root, "Brake", "BRAKE", BottomRight, {-190.0f, 30.0f}, {130.0f, 150.0f}, 0xB8412E);
  AddPedal(root, "Handbrake", "P", BottomRight, {-340.0f, 30.0f}, {120.0f, 120.0f}, 0x8A2D22);
  AddPedal(root, "LeftArrow", "<", BottomLeft, {40.0f, 30.0f}, {150.0f, 150.0f}, 0x3A4A5C);
  AddPedal(root, "RightArrow", ">", BottomLeft, {220.0f, 30.0f}, {150.0f, 150.0f}, 0x3A4A5C);

  // The wheel takes the same corner as the arrows, both starting at 40, 30. They do not clash
  // because ShowForMode shows the arrows or the wheel, not both.
  SceneObject* steering = Ui::CreateRect(root, "Steering", BottomLeft, {40.0f, 30.0f}, {300.0f, 300.0f});
  // A clear face catches the pointer over the whole wheel; the ring and spokes turn on top.
  Ui::AddImage(steering, {1.0f, 1.0f, 1.0f, 0.01f}, SpriteShape::Circle);
  auto* slider = steering->AddComponent<Slider>();
  slider->Rotary = true;
  slider->MinValue = -1.0f;
  slider->MaxValue = 1.0f;
  slider->SetValueWithoutNotify(0.0f);
  SceneObject* wheel = Ui::CreateStretched(steering, "Wheel");
  Image* ring = Ui::AddImage(wheel, Ui::Rgba(0x20262E), SpriteShape::Ring);
  ring->RingThickness = 34.0f;
  // The drawn parts of the wheel ignore the pointer, so a press on them reaches the clear face,
  // whose object carries the Slider.
  ring->RaycastTarget = false;
  SceneObject* spoke = Ui::CreateRect(wheel, "Spoke", {0.5f, 0.5f}, {0.0f, 0.0f}, {250.0f, 30.0f});
  Ui::AddImage(spoke, Ui::Rgba(0x20262E))->RaycastTarget = false;
  SceneObject* hub = Ui::CreateRect(wheel, "Hub", {0.5f, 0.5f}, {0.0f, 0.0f}, {80.0f, 80.0f});
  Ui::AddImage(hub, Ui::Rgba(0x3A4A5C), SpriteShape::Circle)->RaycastTarget = false;
  // The top mark shows how far the wheel stands from straight ahead.
  SceneObject* mark = Ui::CreateRect(wheel, "TopMark", {0.5f, 1.0f}, {0.0f, -17.0f}, {16.0f, 34.0f});
  Ui::AddImage(mark, Ui::Rgba(0xE8B23A))->RaycastTarget = false;

  auto* controls = root->AddComponent<VehicleMobileControls>();
  controls->SteeringWheelImage = wheel->Handle();
  return controls;
}

void VehicleMobileControls::OnCreate() {
  SceneObject& self = Object();
  // Fills a handle only while it is null, so one assigned beforehand is kept. A name without a
  // matching child leaves the handle null, which the other methods accept.
  auto find = [&](ObjectHandle& field, const char* name) {
    if (field.IsNull())
      if (SceneObject* child = self.FindChild(name)) field = child->Handle();
  };
  find(Gas, "Gas");
  find(Brake, "Brake");
  find(Handbrake, "Handbrake");
  find(LeftArrow, "LeftArrow");
  find(RightArrow, "RightArrow");
  find(Steering, "Steering");
  find(SteeringWheelImage, "Steering/Wheel");

  // The slider gets the same angle as the picture, so the wheel turns with the finger. It is
  // copied once here, while ReturnWheel reads WheelTurnDegrees each frame; a later change to the
  // field has to be passed to the slider as well.
  if (SceneObject* steering = Steering.Get())
    if (Slider* slider = steering->GetComponent<Slider>()) slider->RotaryDegrees = WheelTurnDegrees;

  // The controls take the player's chosen transparency; the game's transparency slider
  // re-tints them when it moves.
  const float alpha = PreferenceStore::Current().HasKey("Transparency") ? PreferenceStore::Current().GetFloat("Transparency") : 1.0f;
  // Images with an alpha of 0.05 or less are left alone. With a preference of 0.7 the pedals go to
  // 0.7, while the wheel's catching face stays at 0.01 and remains unseen.
  for (Image* image : self.GetComponentsInChildren<Image>(true))
    if (image->Color.a > 0.05f) image->Color.a = std::clamp(alpha, 0.0f, 1.0f);
  for (Text* text : self.GetComponentsInChildren<Text>(true)) text->Color.a = std::clamp(alpha, 0.0f, 1.0f);
}

void VehicleMobileControls::OnEnable() { VehicleSceneManager::Register(this); }
void VehicleMobileControls::OnDisable() { VehicleSceneManager::Unregister(this); }

void VehicleMobileControls::OnFrame() {
  ShowForMode(CurrentMobileControllerMode());
  ReturnWheel(GetEngine().Time().RealDeltaTime);
}

// Runs each frame, so a change of mode or of ShowBrakePedal takes effect on the next frame without
// a notification. Tilt matches neither comparison, which hides both arrows and wheel.
void VehicleMobileControls::ShowForMode(MobileControllerMode mode) {
  Show(Gas, true);
  Show(Brake, ShowBrakePedal);
  Show(Handbrake, true);
  Show(LeftArrow, mode == MobileControllerMode::TouchScreenButtons);
  Show(RightArrow, mode == MobileControllerMode::TouchScreenButtons);
  Show(Steering, mode == MobileControllerMode::SteeringWheel);
}

// Moves a released wheel towards 0 at a fixed rate and then turns the picture to match. At 3.5 per
// second a frame of 0.02 s moves it by 0.07, so full lock takes about 0.29 s to undo. The clamp at
// 0 stops the last step from overshooting: 0.05 becomes 0, not -0.02.
void VehicleMobileControls::ReturnWheel(double dt) {
  SceneObject* steering = Steering.Get();
  Slider* slider = steering ? steering->GetComponent<Slider>() : nullptr;
  if (!slider) return;
  if (!slider->IsHeld() && slider->Value() != 0.0f) {
    const float step = WheelReturnRate * float(dt);
    const float value = slider->Value();
    slider->SetValueWithoutNotify(value > 0.0f ? std::max(0.0f, value - step) : std::min(0.0f, value + step));
  }
  // This also runs while the wheel is held, so the picture follows the finger. With the default
  // 140 degrees a value of 0.5 gives -70 degrees.
  if (SceneObject* wheel = SteeringWheelImage.Get())
    // Screen rotation is counter-clockwise for positive angles: a right turn turns it clockwise.
    wheel->GetTransform().SetLocalRotation(
        glm::angleAxis(glm::radians(-WheelTurnDegrees * slider->Value()), glm::vec3(0.0f, 0.0f, 1.0f)));
}

bool VehicleMobileControls::IsGasHeld() const { return Held(Gas); }
// ShowBrakePedal is tested here too, so switching it off ends braking at once instead of when the
// next frame hides the pedal.
bool VehicleMobileControls::IsBrakeHeld() const { return ShowBrakePedal && Held(Brake); }
bool VehicleMobileControls::IsHandbrakeHeld() const { return Held(Handbrake); }

float VehicleMobileControls::SteerFor(MobileControllerMode mode) const {
  switch (mode) {
    case MobileControllerMode::TouchScreenButtons:
      // Both arrows held together cancel out: 1 - 1 = 0.
      return (Held(RightArrow) ? 1.0f : 0.0f) - (Held(LeftArrow) ? 1.0f : 0.0f);
    case MobileControllerMode::SteeringWheel: {
      SceneObject* steering = Steering.Get();
      // A hidden wheel steers straight ahead, even if its slider has not yet returned to 0.
      if (!steering || !steering->ActiveInHierarchy()) return 0.0f;
      const Slider* slider = steering->GetComponent<Slider>();
      return slider ? slider->Value() : 0.0f;
    }
    case MobileControllerMode::Tilt:
      return 0.0f;
  }
  return 0.0f;
}

}  // namespace dm
