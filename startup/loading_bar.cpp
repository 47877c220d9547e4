/*
 * Sets the image's fill to the real time since its first frame, divided by Seconds and held within
 * 0..1.
 */
#include "startup/loading_bar.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace dm {

void LoadingBar::OnFrame() {
  const double now = GetEngine().Time().RealTime;
  if (startedAt_ < 0) startedAt_ = now;
  if (Image* image = Fill.Get())
    image->SetFillAmount(float(std::clamp((now - startedAt_) / std::max(0.01, double(Seconds)), 0.0, 1.0)));
}

}  // namespace dm
