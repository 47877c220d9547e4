#pragma once
// The small components that make the world react to the truck: scenery zones that load a part
// of the world while the player is inside (EnvToggle) or show their first child
// (ObjectsToggle), the mini-map mark that changes when something reaches it (ToggleMiniMap),
// and the pickers of a destination's finish spot and a location's start point.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/sequence.h"
#include "platform/render/render_components.h"

namespace dm {

// True for a trigger event about the player's truck: its collider's object, or the body it
// belongs to, carries the tag "Player".
bool IsPlayerEvent(const TriggerEvent& e);

// Which of `count` start or finish spots a drive's seed picks, and the smallest seed that picks
// spot `index` (index < count), for a drive pinned to one spot.
std::size_t PickSpotIndex(std::uint32_t seed, std::size_t count);
std::uint32_t SeedPickingSpot(std::size_t index, std::size_t count);

// A zone: while a "Player" collider is inside, the resource "GamePlay/" + this object's name is
// instantiated and kept in Env; on leaving it is destroyed. A second entry while loaded loads
// nothing more.
class EnvToggle final : public Component {
 public:
  ObjectHandle Env;
  void OnTriggerEnter(const TriggerEvent& e) override;
  void OnTriggerExit(const TriggerEvent& e) override;
};

// A zone showing its first child while a "Player" collider is inside; the child is hidden at
// the end of the frame the player leaves in, so leaving and entering in one frame keeps it.
class ObjectsToggle final : public Component {
 public:
  void OnCreate() override;
  void OnTriggerEnter(const TriggerEvent& e) override;
  void OnTriggerExit(const TriggerEvent& e) override;

 private:
  Sequence DelayCo(ObjectHandle child);
};

// A mini-map mark: drawn with MiniMapBase until any collider enters its trigger, then with
// MinimapDestination; the entering collider's object is destroyed and the component removes
// itself, so it reacts once.
class ToggleMiniMap final : public Component {
 public:
  Material MinimapDestination;
  Material MiniMapBase;
  void OnCreate() override;
  void OnTriggerEnter(const TriggerEvent& e) override;
};

// A destination: when first activated, activates one of its finish spots at random (drawn
// from the drive's seeds, so a replay picks the same).
class ToggleFinishPoint final : public Component {
 public:
  std::vector<ObjectHandle> MyFinishPoints;
  void OnCreate() override;
};

// A location's start points; GetStartingPoint activates this object and one of them, drawn
// at random from the drive's seeds, and switches the point's "SelectCargo" trigger (its first
// child) on for a fresh drive or off on a restart.
class ToggleStartingPoint final : public Component {
 public:
  std::vector<ObjectHandle> MyStartingPoints;
  SceneObject* GetStartingPoint(bool isRestarting);
};

}  // namespace dm
