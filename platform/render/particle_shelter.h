#pragma once
// A box on an object that rain and snow do not enter: a drop that reaches it ends there, as on
// a roof. A truck's cab carries one, so the cab camera sees no rain falling inside the cab.
// Only systems with StopsAtShelters heed it (exhaust smoke drifts where it likes).
#include <glm/glm.hpp>

#include "platform/engine/component.h"

namespace dm {

class ParticleShelter final : public Component {
 public:
  glm::vec3 Center{0.0f};  // in the object's local space
  glm::vec3 Size{1.0f};

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace dm
