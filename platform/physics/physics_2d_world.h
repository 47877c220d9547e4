#pragma once
// Overlaps of the interface colliders. Every physics step it places each enabled 2D collider
// on the canvas and sends OnTriggerEnter2D to both sides of every pair that began to overlap
// since the last step, when at least one of the two is a trigger. A pair that stops
// overlapping (or loses a side) may begin again later.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/engine/engine_system.h"
#include "platform/engine/handle.h"

namespace dm {

class Collider2D;
class Engine;

class Physics2DWorld final : public EngineSystem {
 public:
  // Registers itself with the engine and adopts the enabled 2D colliders already there.
  explicit Physics2DWorld(Engine& engine);
  ~Physics2DWorld() override;
  Physics2DWorld(const Physics2DWorld&) = delete;
  Physics2DWorld& operator=(const Physics2DWorld&) = delete;

  static Physics2DWorld* For(const Engine& engine);

  SystemPhase Phase() const override { return SystemPhase::Physics; }
  void PhysicsStep(double fixedDelta) override;

 private:
  friend class Collider2D;
  void Add(Collider2D& collider);
  void Remove(Collider2D& collider);

  struct Entry {
    Collider2D* Collider;
    std::uint64_t Id;
  };
  using PairKey = std::pair<std::uint64_t, std::uint64_t>;
  Engine& engine_;
  std::vector<Entry> colliders_;
  std::vector<PairKey> current_;  // sorted
};

}  // namespace dm
