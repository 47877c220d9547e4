#pragma once
// The root of an interface tree: drawn above the 3D view in sort order; the reference
// resolution is scaled to the window (matching height, so landscape phones and desktop
// windows keep the same vertical layout).
#include <glm/glm.hpp>

#include "platform/engine/component.h"

namespace dm {

class Canvas : public Component {
 public:
  static constexpr float DefaultReferenceWidth = 1280.0f;
  static constexpr float DefaultReferenceHeight = 720.0f;

  int SortOrder = 0;
  glm::vec2 ReferenceResolution{DefaultReferenceWidth, DefaultReferenceHeight};
};

}  // namespace dm
