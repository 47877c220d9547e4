#pragma once
// Fills an image from empty to full over a fixed span of real time while it is shown, so the
// loading panel's two-second wait reads as progress.
#include "platform/engine/component.h"
#include "platform/engine/graphic.h"

namespace dm {

class LoadingBar : public Component {
 public:
  ComponentHandle<Image> Fill;
  float Seconds = 2.0f;

  void OnEnable() override { startedAt_ = -1.0; }
  void OnFrame() override;

 private:
  double startedAt_ = -1.0;
};

}  // namespace dm
