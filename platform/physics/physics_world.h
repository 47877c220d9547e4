#pragma once
// The engine's 3D physics: one per engine, registered as an EngineSystem. Each fixed step
// (50 Hz by default) it pushes moved kinematic bodies and static colliders into the
// simulation, advances it by exactly one step of fixedDelta (no substeps, no interpolation),
// writes dynamic bodies back to their objects, then dispatches the step's trigger and
// contact events.
//
// Events, one entry per collider pair per step:
//   OnTriggerEnter / OnTriggerStay / OnTriggerExit — this step's overlaps against the last
//     step's. Disabling, deactivating or destroying a trigger or a collider inside one sends
//     the exits at once (queued behind the event being dispatched, if any); a scene load's
//     teardown sends none.
//   OnContact — when two colliders start touching, with the points, the summed normal
//     impulse of that step and the relative velocity of the surfaces before the impact.
// Both sides hear each event: the collider's own object and, when different, the object of
// its rigid body. Event.Other is the other collider's object, Event.OtherBody the object of
// the other collider's rigid body (nullptr when static).
// Pairs are collider pairs: a body whose three colliders reach a trigger sends three enters
// (a trigger that switches itself off in the first one hears no more of them).
// Pairs need a rigid body (dynamic or kinematic) on at least one side; static-static never
// pairs. Kinematic bodies pair only with triggers and dynamic bodies. A compound pairs by its
// rigid body's layer; queries filter each collider by its own object's layer. A kinematic
// body that stands still sleeps, so what rests on it can sleep too.
// Bodies moving further than half their size in one step are swept, so a fast body crossing
// a thin trigger still gets one enter and one exit.
//
// The world must be destroyed before its engine (or after Engine::Shutdown).
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine_system.h"
#include "platform/physics/physics_types.h"

namespace dm {

class Engine;

struct PhysicsStepStats {
  long long Steps = 0;
  int Bodies = 0;          // rigid bodies in the simulation
  int AwakeBodies = 0;     // dynamic bodies not asleep
  int StaticColliders = 0;
  int Triggers = 0;
  int TriggerPairs = 0;    // overlapping trigger pairs after the last step
  int ContactPairs = 0;    // touching collider pairs after the last step
  // Wall time of the last step: all of it (poses in and out, events), and Bullet's own part.
  double StepSeconds = 0.0;
  double BulletSeconds = 0.0;
};

class PhysicsWorld final : public EngineSystem {
 public:
  // Registers itself with the engine and adopts the enabled colliders and bodies already there.
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The engine's world, or nullptr when it has none.
  static PhysicsWorld* For(const Engine& engine);
  Engine& GetEngine() const { return engine_; }

  glm::vec3 Gravity() const;
  void SetGravity(const glm::vec3& gravity);

  // A body (with everything touching it) falls asleep after two seconds below both speeds.
  // Box stacks on terrain keep creeping at a few cm/s: these defaults let them rest.
  static constexpr float DefaultSleepLinearSpeed = 0.4f;   // m/s
  static constexpr float DefaultSleepAngularSpeed = 0.5f;  // rad/s
  void SetSleepThresholds(float linearSpeed, float angularSpeed);

  // Bullet's own continuous collision, for fast bodies against solid geometry: a body moving
  // more than this share of its thinnest extent in one step is swept as a sphere whose radius
  // is the second share of it.
  static constexpr float CcdMotionThresholdShare = 0.5f;
  static constexpr float CcdSweptSphereRadiusShare = 0.2f;

  // The layer collision matrix: all pairs collide until told otherwise. Changes apply from
  // the next step, to pairs already touching as well.
  void SetLayerCollision(int layerA, int layerB, bool collide);
  bool LayersCollide(int layerA, int layerB) const;

  // Closest hit along a ray; direction need not be normalised.
  std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                    float maxDistance = Infinity, LayerMask layerMask = AllLayers,
                                    TriggerQuery triggers = TriggerQuery::Ignore,
                                    const Rigidbody* ignore = nullptr) const;
  // Every hit along a ray, nearest first.
  std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                     float maxDistance = Infinity, LayerMask layerMask = AllLayers,
                                     TriggerQuery triggers = TriggerQuery::Ignore) const;
  // Colliders overlapping a sphere or a box (each collider once).
  std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, LayerMask layerMask = AllLayers,
                                       TriggerQuery triggers = TriggerQuery::Ignore) const;
  std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                    const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                                    LayerMask layerMask = AllLayers,
                                    TriggerQuery triggers = TriggerQuery::Ignore) const;

  const PhysicsStepStats& Stats() const;

  // EngineSystem
  SystemPhase Phase() const override { return SystemPhase::Physics; }
  void PhysicsStep(double fixedDelta) override;
  // A scene being torn down sends no exits: its triggers and bodies go together.
  void SceneUnloading() override;
  void SceneLoaded() override;

  // Internal: the implementation shared with the components and bullet_access.h.
  struct Impl;
  Impl& Internal() const { return *impl_; }

 private:
  Engine& engine_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dm
