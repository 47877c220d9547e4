#pragma once
// Shadow and outline effects on a graphic of the same object; enabling the component shows it.
#include <glm/glm.hpp>

#include "platform/engine/component.h"

namespace dm {

class Shadow : public Component {
 public:
  glm::vec4 EffectColor{0.0f, 0.0f, 0.0f, 0.5f};
  glm::vec2 EffectDistance{2.0f, -2.0f};
};

class Outline : public Shadow {
 public:
  Outline() { EffectDistance = {2.0f, 2.0f}; }
};

}  // namespace dm
