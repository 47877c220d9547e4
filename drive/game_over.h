#pragma once
// On the ground and the water outside the truck: cargo that touches it ends the drive once.
#include "platform/engine/component.h"

namespace dm {

class SceneObject;

class GameOver final : public Component {
 public:
  void OnContact(const ContactEvent& contact) override;
  // Water is a trigger volume: cargo entering it counts as touching it.
  void OnTriggerEnter(const TriggerEvent& e) override;

  // The rule itself, for what touched: its own body's object when it has one (a piece fixed
  // to the truck in Easy mode is part of the truck, not cargo on its own).
  void Touched(SceneObject* other, SceneObject* otherBody);
};

// Puts GameOver on the world's ground (its heightfields) and its water.
void MarkGameOverGround(SceneObject& world);

// Exactly "Cargo" or "cargo".
bool IsCargoTag(const SceneObject& object);

}  // namespace dm
