#include "ui/pop_up_transition.h"

#include "platform/engine/rect_transform.h"
#include "platform/engine/scene_object.h"
#include "platform/tween/tweens.h"

namespace dm {

PopUpTransition::PopUpTransition() {
  DefineSequence("TransitionCo", [this](const std::any&) { return TransitionCo(); });
}

void PopUpTransition::OnEnable() {
  // The rise of an earlier showing, cut short by a hide, must not finish now and hide this one.
  Tweens::Kill(Object().GetComponent<RectTransform>());
  StartSequence("TransitionCo");
}

Sequence PopUpTransition::TransitionCo() {
  Tweens::AnchorPos(Object().GetComponent<RectTransform>(), {Xpos, ShownY}, MoveSeconds).SetEase(Ease::Linear);
  // Real time: a notice shown over a paused drive still leaves.
  co_await WaitRealSeconds(PopUpTime);
  const ComponentHandle<PopUpTransition> self = HandleAs<PopUpTransition>();
  Tweens::AnchorPos(Object().GetComponent<RectTransform>(), {Xpos, HiddenY}, MoveSeconds)
      .SetEase(Ease::Linear)
      .OnComplete([self] {
        if (PopUpTransition* popUp = self.Get()) popUp->OffPopUp();
      });
}

void PopUpTransition::OffPopUp() { Object().SetActive(false); }

}  // namespace dm
