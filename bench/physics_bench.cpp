// One physics step of a reference drive world, through the game's physics layer and through
// bare Bullet calls building the same world: a 257 x 257 terrain, a truck-sized compound body
// of eight boxes, and thirty loose cargo boxes (ten on the truck's bed, twenty on the ground).
// Both worlds use the same Bullet settings (one step per call, static bounds not refreshed,
// the same margins, damping, sleep thresholds and continuous-collision thresholds) and are
// built in the same order, so they follow the same path bit for bit (the cargo counters show
// it) and the difference is the layer's own work: pose sync, pair collection and events.
//
//   AtRest    everything has settled and gone to sleep (the truck waiting in a trigger)
//   Driving   the truck is kept moving at 3 m/s, so it and the cargo on its bed stay awake
//
// The truck here has no wheels: it is kinematic at ride height (as when the drive freezes it)
// and is moved along by its transform. The vehicle package can swap in its real raycast truck
// here; the bare world must then get the same vehicle.
//
// The layer is meant to stay within 1.3x of the bare step, and under 100 us per step. On a busy
// machine wall time swings by tens of percent between runs; counting instructions is steadier:
//   valgrind --tool=callgrind ./physics_bench --benchmark_filter=AtRest/bare
// and the same for the other runs (the settling steps count in both, alike).
#include <benchmark/benchmark.h>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/bullet_access.h"
#include "platform/physics/heightfield_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace {

constexpr float kStep = 1.0f / 50.0f;
constexpr int kGrid = 257;
constexpr float kSpacing = 1.0f;
constexpr glm::vec3 kTerrainCorner(-128.0f, 0.0f, -128.0f);
constexpr float kTruckMass = 1500.0f;
constexpr glm::vec3 kTruckCenterOfMass(0.0f, -0.3f, 0.0f);
constexpr float kCargoMass = 40.0f;
constexpr float kDriveSpeed = 3.0f;

// Rolling hills, flat for 60 m around the middle where the truck and the cargo stand.
std::vector<float> TerrainHeights() {
  std::vector<float> h(std::size_t(kGrid) * kGrid);
  for (int z = 0; z < kGrid; ++z)
    for (int x = 0; x < kGrid; ++x) {
      const float dx = float(x - kGrid / 2), dz = float(z - kGrid / 2);
      const float r = std::sqrt(dx * dx + dz * dz);
      const float hills = 3.0f * std::sin(0.05f * float(x)) * std::cos(0.07f * float(z)) + 3.0f;
      const float blend = std::clamp((r - 30.0f) / 20.0f, 0.0f, 1.0f);
      h[std::size_t(z) * kGrid + std::size_t(x)] = 1.0f + blend * hills;
    }
  return h;
}

struct BoxSpec {
  glm::vec3 Center;  // in the truck's frame (object origin), or the world for cargo
  glm::vec3 Size;
};

// Chassis, cab, hood, bed floor, two bed sides, headboard and tailgate.
const BoxSpec kTruckBoxes[] = {
    {{0, 0.45f, 0}, {2.0f, 0.4f, 5.4f}},       {{0, 1.35f, 1.4f}, {1.9f, 1.4f, 1.6f}},
    {{0, 0.95f, 2.5f}, {1.9f, 0.6f, 0.8f}},    {{0, 0.75f, -1.1f}, {2.0f, 0.2f, 3.2f}},
    {{0.95f, 1.1f, -1.1f}, {0.1f, 0.5f, 3.2f}}, {{-0.95f, 1.1f, -1.1f}, {0.1f, 0.5f, 3.2f}},
    {{0, 1.1f, 0.45f}, {1.8f, 0.5f, 0.1f}},    {{0, 1.1f, -2.65f}, {1.8f, 0.5f, 0.1f}},
};

// Ride height: the chassis clears the flat ground by 0.6 m, where the wheels would be.
glm::vec3 TruckStart() { return {0.0f, 1.35f, 0.0f}; }

std::vector<BoxSpec> CargoBoxes() {
  std::vector<BoxSpec> boxes;
  // Ten on the bed: two rows of four, two more on top.
  for (int i = 0; i < 8; ++i)
    boxes.push_back({TruckStart() + glm::vec3(i % 2 ? 0.4f : -0.4f, 1.16f, -2.2f + 0.72f * float(i / 2)), {0.6f, 0.6f, 0.6f}});
  for (int i = 0; i < 2; ++i)
    boxes.push_back({TruckStart() + glm::vec3(0.0f, 1.77f, -1.84f + 1.44f * float(i)), {0.6f, 0.6f, 0.6f}});
  // Twenty in a loading yard beside the truck: ten stacks of two.
  for (int i = 0; i < 20; ++i)
    boxes.push_back({{6.0f + 1.5f * float(i % 5), 1.51f + 1.01f * float(i / 10), -3.0f + 1.5f * float((i / 5) % 2)},
                     {1.0f, 1.0f, 1.0f}});
  return boxes;
}

// ------------------------------------------------------------------ through the game's layer

struct GameWorld {
  dm::SimulatedClock clock;
  std::unique_ptr<dm::Engine> engine = std::make_unique<dm::Engine>(clock);
  std::unique_ptr<dm::PhysicsWorld> physics = std::make_unique<dm::PhysicsWorld>(*engine);
  dm::Rigidbody* truck = nullptr;
  std::vector<dm::Rigidbody*> cargo;

  GameWorld() {
    // As a scene builder does: fields are set before the components join the world.
    dm::Engine::BuildScope scope(*engine);
    dm::SceneObject* terrain = engine->CreateObject("Terrain");
    terrain->GetTransform().SetLocalPosition(kTerrainCorner);
    auto* field = terrain->AddComponent<dm::HeightfieldCollider>();
    field->SetSpacing({kSpacing, kSpacing});
    field->SetHeights(kGrid, kGrid, TerrainHeights());

    dm::SceneObject* truckObject = engine->CreateObject("Truck");
    truckObject->GetTransform().SetLocalPosition(TruckStart());
    truck = truckObject->AddComponent<dm::Rigidbody>();
    truck->SetMass(kTruckMass);
    truck->SetCenterOfMass(kTruckCenterOfMass);
    truck->SetIsKinematic(true);
    for (const BoxSpec& b : kTruckBoxes) {
      dm::SceneObject* part = engine->CreateObject("Part", truckObject);
      part->GetTransform().SetLocalPosition(b.Center);
      part->AddComponent<dm::BoxCollider>()->SetSize(b.Size);
    }
    for (const BoxSpec& b : CargoBoxes()) {
      dm::SceneObject* piece = engine->CreateObject("Cargo");
      piece->SetTag("Cargo");
      piece->GetTransform().SetLocalPosition(b.Center);
      auto* body = piece->AddComponent<dm::Rigidbody>();
      body->SetMass(kCargoMass);
      piece->AddComponent<dm::BoxCollider>()->SetSize(b.Size);
      cargo.push_back(body);
    }
  }
  ~GameWorld() {
    engine->Shutdown();
    physics.reset();
  }
  void Drive() {
    dm::Transform& t = truck->Object().GetTransform();
    t.SetLocalPosition(t.LocalPosition() + glm::vec3(0, 0, kDriveSpeed * kStep));
  }
  void Step() { physics->PhysicsStep(kStep); }
  glm::vec3 CargoPosition(std::size_t i) const { return cargo[i]->Position(); }
  int Awake() const { return physics->Stats().AwakeBodies; }
};

// ------------------------------------------------------------------ bare Bullet

struct BareWorld {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::vector<float> heights = TerrainHeights();
  std::unique_ptr<btHeightfieldTerrainShape> terrainShape;
  std::unique_ptr<btRigidBody> terrain;
  std::vector<std::unique_ptr<btBoxShape>> boxes;
  btCompoundShape truckShape{true, 8};
  std::unique_ptr<btRigidBody> truck;
  std::vector<std::unique_ptr<btRigidBody>> cargo;

  static void Tune(btRigidBody& body, btCollisionShape& shape) {
    body.setSleepingThresholds(dm::PhysicsWorld::DefaultSleepLinearSpeed, dm::PhysicsWorld::DefaultSleepAngularSpeed);
    body.setDamping(dm::DampingFor(dm::Rigidbody::DefaultDrag), dm::DampingFor(dm::Rigidbody::DefaultAngularDrag));
    btVector3 mn, mx;
    shape.getAabb(btTransform::getIdentity(), mn, mx);
    const btVector3 e = mx - mn;
    const btScalar minExtent = std::min(e.x(), std::min(e.y(), e.z()));
    body.setCcdMotionThreshold(dm::PhysicsWorld::CcdMotionThresholdShare * minExtent);
    body.setCcdSweptSphereRadius(dm::PhysicsWorld::CcdSweptSphereRadiusShare * minExtent);
    body.setFriction(dm::Collider::DefaultFriction);
  }

  BareWorld() {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
    float mn = heights[0], mx = heights[0];
    for (float h : heights) mn = std::min(mn, h), mx = std::max(mx, h);
    terrainShape = std::make_unique<btHeightfieldTerrainShape>(kGrid, kGrid, heights.data(), mn, mx, 1, false);
    terrainShape->setLocalScaling(btVector3(kSpacing, 1, kSpacing));
    terrainShape->setMargin(dm::HeightfieldCollider::HeightfieldMargin);
    terrainShape->buildAccelerator();
    const btVector3 middle(0.5f * float(kGrid - 1) * kSpacing, 0.5f * (mn + mx), 0.5f * float(kGrid - 1) * kSpacing);
    btRigidBody::btRigidBodyConstructionInfo terrainInfo(0, nullptr, terrainShape.get());
    terrainInfo.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), dm::ToBullet(kTerrainCorner) + middle);
    terrain = std::make_unique<btRigidBody>(terrainInfo);
    terrain->setFriction(dm::Collider::DefaultFriction);
    world.addRigidBody(terrain.get());

    for (const BoxSpec& b : kTruckBoxes) {
      const glm::vec3 half = b.Size * 0.5f;
      boxes.push_back(std::make_unique<btBoxShape>(dm::ToBullet(half)));
      boxes.back()->setMargin(dm::BoxCollider::MarginFor(half));
      truckShape.addChildShape(btTransform(btQuaternion::getIdentity(), dm::ToBullet(b.Center - kTruckCenterOfMass)),
                               boxes.back().get());
    }
    btVector3 inertia;
    btRigidBody::btRigidBodyConstructionInfo truckInfo(0, nullptr, &truckShape);
    truckInfo.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), dm::ToBullet(TruckStart() + kTruckCenterOfMass));
    truck = std::make_unique<btRigidBody>(truckInfo);
    Tune(*truck, truckShape);
    truck->setCollisionFlags((truck->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
    truck->forceActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(truck.get());

    for (const BoxSpec& b : CargoBoxes()) {
      const glm::vec3 half = b.Size * 0.5f;
      boxes.push_back(std::make_unique<btBoxShape>(dm::ToBullet(half)));
      btBoxShape& shape = *boxes.back();
      shape.setMargin(dm::BoxCollider::MarginFor(half));
      shape.calculateLocalInertia(kCargoMass, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(kCargoMass, nullptr, &shape, inertia);
      info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), dm::ToBullet(b.Center));
      cargo.push_back(std::make_unique<btRigidBody>(info));
      Tune(*cargo.back(), shape);
      world.addRigidBody(cargo.back().get());
    }
  }
  ~BareWorld() {
    for (auto& c : cargo) world.removeRigidBody(c.get());
    world.removeRigidBody(truck.get());
    world.removeRigidBody(terrain.get());
  }
  void Drive() {
    if (truck->getActivationState() == ISLAND_SLEEPING) truck->forceActivationState(DISABLE_DEACTIVATION);
    btTransform t = truck->getWorldTransform();
    t.getOrigin() += btVector3(0, 0, kDriveSpeed * kStep);
    truck->setWorldTransform(t);
    driven = true;
  }
  // The layer's rule for kinematic bodies, written out: one that stands still is put to sleep,
  // or it keeps its load awake.
  void Step() {
    if (!driven && truck->getActivationState() != ISLAND_SLEEPING && truck->getLinearVelocity().isZero() &&
        truck->getAngularVelocity().isZero())
      truck->forceActivationState(ISLAND_SLEEPING);
    driven = false;
    world.stepSimulation(kStep, 0, kStep);
  }
  bool driven = false;
  glm::vec3 CargoPosition(std::size_t i) const { return dm::FromBullet(cargo[i]->getWorldTransform().getOrigin()); }
  int Awake() const {
    int n = 0;
    for (const auto& c : cargo) n += c->isActive() ? 1 : 0;
    return n;
  }
};

// ------------------------------------------------------------------ the runs

constexpr int kSettleSteps = 600;  // 12 s: long enough for everything to fall asleep
constexpr int kMeasuredSteps = 500;

template <class World>
void AtRest(benchmark::State& state) {
  World w;
  for (int i = 0; i < kSettleSteps; ++i) w.Step();
  for (auto _ : state) w.Step();
  state.counters["awake"] = w.Awake();
  state.counters["cargo_y0"] = w.CargoPosition(0).y;
}

template <class World>
void Driving(benchmark::State& state) {
  World w;
  for (int i = 0; i < kSettleSteps; ++i) w.Step();
  for (auto _ : state) {
    w.Drive();
    w.Step();
  }
  state.counters["awake"] = w.Awake();
  // Equal in both worlds: the two simulations follow the same path, bit for bit.
  state.counters["cargo_y0"] = w.CargoPosition(0).y;
  state.counters["cargo_z0"] = w.CargoPosition(0).z;
}

#define DM_PHYSICS_BENCH(fn, world, name) \
  BENCHMARK(fn<world>)->Name(name)->Iterations(kMeasuredSteps)->Repetitions(5)->Unit(benchmark::kMicrosecond)
DM_PHYSICS_BENCH(AtRest, BareWorld, "AtRest/bare");
DM_PHYSICS_BENCH(AtRest, GameWorld, "AtRest/game");
DM_PHYSICS_BENCH(Driving, BareWorld, "Driving/bare");
DM_PHYSICS_BENCH(Driving, GameWorld, "Driving/game");

}  // namespace
