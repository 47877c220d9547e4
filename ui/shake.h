#pragma once
// Shakes its object's scale without end while it is active. Hiding the object stops the shake
// and puts the scale back, so the next showing shakes around the same scale.
#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/tween/tween.h"

namespace dm {

class Shake : public Component {
 public:
  float ShakeDuration = 1.0f;
  float ShakeStrength = 1.0f;    // on all three axes
  float ShakeRandomnes = 90.0f;  // degrees
  int ShakeVibration = 10;
  bool ShakeFade = false;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Tween shake_;
  glm::vec3 restingScale_{1.0f};
};

}  // namespace dm
