#pragma once
// The 29 cargo kinds as loose bodies sized to a truck's bed: one object per kind (named as
// the CargoItems value, inactive), its pieces each a rigid body with a collider, a mass and a
// friction of its own (logs and round bales roll, bales and sacks stack, barrels and bottles
// stand and tip, a cable reel is heavy). Pieces are tagged "Cargo", fruit and vegetables
// "cargo".
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace dm {

class SceneObject;

// The bed a load is laid out on, in the truck's own frame.
struct CargoBed {
  float Deck = 1.0f;            // the floor's top
  float Width = 1.5f;           // across (x)
  float RearZ = -2.2f, FrontZ = -0.4f;
  float Length() const { return FrontZ - RearZ; }
};

// The bed of a truck built by the vehicle package (its "Colliders/BedFloor").
CargoBed FindCargoBed(const SceneObject& truck);

// Builds every kind under `holder` (inactive), in CargoItems order; returns them.
std::vector<SceneObject*> BuildCargoKinds(SceneObject& holder, const CargoBed& bed);
// One kind; null for a name that is none.
SceneObject* BuildCargoKind(SceneObject& holder, std::string_view name, const CargoBed& bed);

}  // namespace dm
