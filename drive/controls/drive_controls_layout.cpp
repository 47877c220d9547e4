#include "drive/controls/drive_controls_layout.h"

#include <glm/glm.hpp>

#include "core/steering_scheme.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/scene_object.h"
#include "platform/prefs/preference_store.h"
#include "platform/vehicle/mobile_controller_mode.h"

namespace dm {
namespace {

const glm::vec2 kBottomLeft{0.0f, 0.0f};
const glm::vec2 kBottomRight{1.0f, 0.0f};

void Place(ObjectHandle handle, glm::vec2 corner, glm::vec2 offset, float unit) {
  SceneObject* object = handle.Get();
  RectTransform* rect = object ? object->GetComponent<RectTransform>() : nullptr;
  if (!rect) return;
  rect->AnchorMin = rect->AnchorMax = corner;
  rect->AnchoredPosition = offset * unit;
}

// The transparency slider opens from its toggle toward the middle of the screen.
void PlaceTransparencySlider(ObjectHandle toggle, bool pedalsOnRight) {
  SceneObject* object = toggle.Get();
  SceneObject* slider = object ? object->FindChild("TransparencySlider") : nullptr;
  RectTransform* rect = slider ? slider->GetComponent<RectTransform>() : nullptr;
  if (!rect) return;
  // Above the toggle, reaching in towards the middle from its outer edge: beside it, the
  // slider lay over the top of the dashboard.
  rect->AnchorMin = rect->AnchorMax = {pedalsOnRight ? 1.0f : 0.0f, 1.0f};
  rect->Pivot = {pedalsOnRight ? 1.0f : 0.0f, 0.0f};
  rect->AnchoredPosition = {0.0f, 12.0f};
}

}  // namespace

void DriveControlsLayout::Layout() {
  const std::string side = PreferenceStore::Current().GetString("ControlSide");
  const bool tilt = CurrentMobileControllerMode() == MobileControllerMode::Tilt;
  const float u = ControlLayoutUnit;
  // Not in the fixed table: the brake pedal rides above the hand brake beside the gas pedal (in
  // tilt it takes the hand brake's place), and the transparency toggle inward of the brake.
  if (side == "Right") {
    Place(Gas, kBottomLeft, {150, 25}, u);
    Place(Handbrake, tilt ? kBottomRight : kBottomLeft, tilt ? glm::vec2(-150, 25) : glm::vec2(370, 25), u);
    Place(LeftArrow, kBottomRight, {-480, 125}, u);
    Place(RightArrow, kBottomRight, {-200, 125}, u);
    Place(Steering, kBottomRight, {-400, 250}, u);
    Place(Brake, kBottomLeft, tilt ? glm::vec2(370, 25) : glm::vec2(370, 195), u);
    Place(TransparencyToggle, kBottomLeft, {540, 213}, u);
    PlaceTransparencySlider(TransparencyToggle, false);
  } else if (side == "Left") {
    Place(Gas, kBottomRight, {-150, 25}, u);
    Place(Handbrake, tilt ? kBottomLeft : kBottomRight, tilt ? glm::vec2(150, 25) : glm::vec2(-370, 25), u);
    Place(LeftArrow, kBottomLeft, {200, 125}, u);
    Place(RightArrow, kBottomLeft, {480, 125}, u);
    Place(Steering, kBottomLeft, {334, 250}, u);
    Place(Brake, kBottomRight, tilt ? glm::vec2(-370, 25) : glm::vec2(-370, 195), u);
    Place(TransparencyToggle, kBottomRight, {-540, 213}, u);
    PlaceTransparencySlider(TransparencyToggle, true);
  }
}

void DriveControlsLayout::ApplyStoredScheme() {
  ApplySteeringScheme(PreferenceStore::Current().GetString("SteeringControl"));
  Layout();
}

}  // namespace dm
