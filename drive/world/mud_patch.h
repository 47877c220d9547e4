#pragma once
// Deep mud: a trigger that bogs a truck down. While any collider of a truck's body overlaps
// it, the body's Drag is InsideDrag; once the last one has left, OutsideDrag (the truck's
// coasting value). Trucks are told apart by their body, since each of a truck's colliders
// enters and leaves on its own.
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace dm {

class MudPatch final : public Component {
 public:
  float InsideDrag = 2.0f;
  float OutsideDrag = 0.05f;

  // Colliders of that truck's body inside the mud now.
  int OverlapsOf(const SceneObject& truck) const;

  void OnTriggerEnter(const TriggerEvent& e) override;
  void OnTriggerExit(const TriggerEvent& e) override;
  // A patch switched off lets every truck in it go.
  void OnDisable() override;

 private:
  std::vector<std::pair<ObjectHandle, int>> inside_;  // truck body, colliders inside
};

}  // namespace dm
