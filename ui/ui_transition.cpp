#include "ui/ui_transition.h"

#include "platform/engine/rect_transform.h"
#include "platform/engine/scene_object.h"
#include "platform/tween/tweens.h"

namespace dm {

void UITransition::OnCreate() {
  Tweens::Init(GetEngine());
  if (IsSpecial) SetInPosition();
}

void UITransition::OnEnable() {
  if (IsSpecial) TransitionIn();
}

void UITransition::OnDisable() {
  if (IsSpecial) TransitionOut();
}

void UITransition::SetInPosition() {
  if (auto* rect = Object().GetComponent<RectTransform>()) InPosition = rect->AnchoredPosition;
}

void UITransition::TransitionIn() { Slide(OutPosition, InPosition, InTransitionEffect); }
void UITransition::TransitionOut() { Slide(InPosition, OutPosition, OutTransitionEffect); }

void UITransition::Slide(glm::vec2 from, glm::vec2 to, Ease ease) {
  auto* rect = Object().GetComponent<RectTransform>();
  if (!rect) return;
  // A slide still under way gives way to the new one: two tweens on one position would fight
  // until the older ended.
  Tweens::Kill(*rect);
  rect->AnchoredPosition = from;
  Tweens::AnchorPos(*rect, to, TransitionTime).SetEase(ease);
}

}  // namespace dm
