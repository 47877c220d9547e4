/*
 * Runs an endless chain of height tweens, each started by the completion of the one before.
 */
#include "ui/scale_up_down.h"

#include "platform/engine/scene_object.h"
#include "platform/tween/tweens.h"

namespace dm {

void ScaleUpDown::OnFirstFrame() { Scale(); }

void ScaleUpDown::Scale() {
  // Starting from 1, the targets run 10, 3, 10.
  ScaleToValue = ScaleToValue == High ? Low : High;
  const ComponentHandle<ScaleUpDown> self = HandleAs<ScaleUpDown>();
  Tweens::ScaleY(Object(), ScaleToValue, PulseSeconds).SetEase(Easytype).OnComplete([self] {
    if (ScaleUpDown* pulse = self.Get()) pulse->Scale();
  });
}

}  // namespace dm
