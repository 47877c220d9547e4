#pragma once
// The root of an interface tree: drawn above the 3D view in sort order; the reference
// resolution is scaled to the window (matching height, so landscape phones and desktop
// windows keep the same vertical layout; a window narrower than the reference shape matches
// its width instead and the canvas grows taller).
#include <glm/glm.hpp>

#include "platform/engine/component.h"

namespace dm {

class Canvas : public Component {
 public:
  static constexpr float DefaultReferenceWidth = 1280.0f;
  static constexpr float DefaultReferenceHeight = 720.0f;

  int SortOrder = 0;
  glm::vec2 ReferenceResolution{DefaultReferenceWidth, DefaultReferenceHeight};

  // The canvas's extent in its own units: the reference height (or, in a window narrower
  // than the reference, the reference width), and the other side the window's shape gives it
  // once a window has laid it out (the reference size until then). Rects and
  // interface triggers measure from it, so they agree with what is drawn.
  glm::vec2 Size() const { return laidOutSize_.x > 0.0f && laidOutSize_.y > 0.0f ? laidOutSize_ : ReferenceResolution; }
  void SetLaidOutSize(glm::vec2 size) { laidOutSize_ = size; }

 private:
  glm::vec2 laidOutSize_{0.0f};
};

}  // namespace dm
