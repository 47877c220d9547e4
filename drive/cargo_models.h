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

// Every load piece's layer: it collides like any other, and the chase camera looks through it.
inline constexpr int CargoLayer = 9;

// The bed a load is laid out on, in the truck's own frame.
struct CargoBed {
  float Deck = 1.0f;            // the floor's top
  float Width = 1.5f;           // across (x)
  float RearZ = -2.2f, FrontZ = -0.4f;
  float Length() const { return FrontZ - RearZ; }
  // A point in the truck's frame above the floor and within the sides, give or take `slack`.
  bool Holds(glm::vec3 local, float slack) const {
    return local.y > Deck && local.x < Width * 0.5f + slack && -local.x < Width * 0.5f + slack &&
           local.z > RearZ - slack && local.z < FrontZ + slack;
  }
};

// The bed of a truck built by the vehicle package (its "Colliders/BedFloor").
CargoBed FindCargoBed(const SceneObject& truck);

// Builds every kind under `holder` (inactive), in CargoItems order; returns them.
std::vector<SceneObject*> BuildCargoKinds(SceneObject& holder, const CargoBed& bed);
// One kind; null for a name that is none.
SceneObject* BuildCargoKind(SceneObject& holder, std::string_view name, const CargoBed& bed);

// How hard a piece of this kind at rest on the bed (or on another piece) can be pushed sideways
// before it moves: the sideways share of the force holding it that its friction holds or that
// tips it over, whichever comes first, for a piece on a piece (the lower grip). 0 for what
// rolls (fruit, logs and reels lying down) and for a name that is none.
float CargoGrip(std::string_view kind);

}  // namespace dm
