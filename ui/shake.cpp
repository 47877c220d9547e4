#include "ui/shake.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/tween/tweens.h"

namespace dm {

void Shake::OnCreate() {
  // The shake follows game time; a scene entered from a paused drive must not hold it still.
  GetEngine().SetTimeScale(1.0);
  Tweens::Init(GetEngine());
}

void Shake::OnEnable() {
  restingScale_ = GetTransform().LocalScale();
  shake_ = Tweens::ShakeScale(Object(), ShakeDuration, ShakeStrength, ShakeVibration, ShakeRandomnes, ShakeFade)
               .SetLoops(-1);
}

void Shake::OnDisable() {
  if (!shake_.IsActive()) return;
  shake_.Kill();
  GetTransform().SetLocalScale(restingScale_);
}

}  // namespace dm
