#pragma once
// Slides one interface element between an off-screen and an on-screen anchored position.
// A special element slides itself in and out as it is shown and hidden; the others wait for
// their panel's TransitionComunicator.
#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/tween/ease.h"

namespace dm {

class UITransition : public Component {
 public:
  bool IsSpecial = false;
  glm::vec2 InPosition{0.0f};   // recorded from the laid-out anchored position
  glm::vec2 OutPosition{0.0f};
  Ease InTransitionEffect = Ease::Linear;
  Ease OutTransitionEffect = Ease::Linear;
  float TransitionTime = 1.0f;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  // Records the element's anchored position as the on-screen one. Runs once, at creation, so
  // the scene's layout is where the element comes to rest.
  void SetInPosition();
  void TransitionIn();
  void TransitionOut();

 private:
  void Slide(glm::vec2 from, glm::vec2 to, Ease ease);
};

}  // namespace dm
