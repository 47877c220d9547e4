/*
 * Keeps a fraction of one pass and writes it, times Width, to the rect's x.
 */
#include "menu/sweep_motion.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/scene_object.h"

namespace dm {

void SweepMotion::OnEnable() {
  progress_ = 0.0f;
  Place();
}

void SweepMotion::OnFrame() {
  // The 0.1 floor keeps a zero or negative SecondsPerPass from dividing by zero.
  progress_ = std::fmod(progress_ + float(GetEngine().Time().DeltaTime) / std::max(0.1f, SecondsPerPass), 1.0f);
  Place();
}

void SweepMotion::Place() {
  if (auto* rect = Object().GetComponent<RectTransform>()) rect->AnchoredPosition.x = progress_ * Width;
}

}  // namespace dm
