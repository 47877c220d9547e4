/*
 * Builds a small simulated world, places trucks and cargo in it and advances it one fixed step at
 * a time. GroundHeight is the single source of the terrain's shape: the constructor samples it
 * into the heightfield, and PlaceTruck reads it again to set a truck's height and pitch. Run and
 * RunUntil call back before a step, which is where a test can read the truck and set its controls.
 */
#include "tools/vehicle_proving/proving_ground.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/heightfield_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/preference_store.h"
#include "platform/vehicle/truck_builder.h"
#include "platform/vehicle/vehicle_controller.h"
#include "tools/vehicle_proving/proving_driver.h"

namespace dm {
namespace {

constexpr float DirtFriction = 0.8f;

struct Grid {
  int Columns, Rows;
  float Spacing;
};

// A grid has one more sample than it has cells, so the length covered is (Columns - 1) * Spacing:
// 512 * 2 = 1024 m for the track. Keep this in line with SizeX, SizeZ and the yard's centre in
// GroundHeight.
Grid GridOf(ProvingTerrain terrain) {
  return terrain == ProvingTerrain::TestTrack ? Grid{513, 257, 2.0f} : Grid{257, 257, 1.0f};
}

}  // namespace

float ProvingGround::GroundHeight(float x, float z) const {
  if (terrain_ == ProvingTerrain::TestTrack) {
    const float rise = std::tan(glm::radians(SlopeDegrees));
    // The clamp makes both flats and the climb from one expression. At z = 330 the height is 30 *
    // tan(25°), about 14 m; from z = 360 on it stays at about 28 m.
    return std::clamp(z - SlopeStartZ, 0.0f, SlopeEndZ - SlopeStartZ) * rise;
  }
  const float dx = x - 128.0f, dz = z - 128.0f;
  // The blend is 0 within 30 m of the centre, 0.5 at 40 m and 1 from 50 m out, so the hills rise
  // from the yard without a step. Adding 3 to a wave of ±3 keeps the ground between 0 and 6 m.
  const float blend = std::clamp((std::sqrt(dx * dx + dz * dz) - 30.0f) / 20.0f, 0.0f, 1.0f);
  return blend * (3.0f * std::sin(0.05f * x) * std::cos(0.07f * z) + 3.0f);
}

ProvingGround::ProvingGround(ProvingTerrain terrain)
    : terrain_(terrain), preferences_(PreferenceStore::OpenInMemory()), engine_(std::make_unique<Engine>(clock_)) {
  // The engine gets a bare pointer while this object keeps ownership. The clock and the store are
  // declared before the engine, so they are built first and outlive it.
  PreferenceStore::Give(*engine_, preferences_.get());
  physics_ = std::make_unique<PhysicsWorld>(*engine_);
  audio_ = std::make_unique<AudioSystem>(*engine_, nullptr);

  const Grid grid = GridOf(terrain);
  std::vector<float> heights(std::size_t(grid.Columns) * std::size_t(grid.Rows));
  // Rows run along z and columns along x. On the track, column 3 of row 2 is element 2 * 513 + 3 =
  // 1029 and stands for the point (6, 4) in metres.
  for (int z = 0; z < grid.Rows; ++z)
    for (int x = 0; x < grid.Columns; ++x)
      heights[std::size_t(z) * std::size_t(grid.Columns) + std::size_t(x)] =
          GroundHeight(float(x) * grid.Spacing, float(z) * grid.Spacing);
  // Built in one go: the collider joins the world once, with its heights and its dirt.
  Engine::BuildScope scope(*engine_);
  SceneObject* ground = engine_->CreateObject("Terrain");
  auto* field = ground->AddComponent<HeightfieldCollider>();
  field->SetSpacing({grid.Spacing, grid.Spacing});
  field->SetHeights(grid.Columns, grid.Rows, std::move(heights));
  field->SetFriction(DirtFriction);
}

ProvingGround::~ProvingGround() {
  // The engine shuts down while audio and physics still exist. They are then released in the
  // reverse of the order they were built in, with the engine last because both were constructed on
  // it.
  engine_->Shutdown();
  audio_.reset();
  physics_.reset();
  engine_.reset();
}

double ProvingGround::Time() const { return engine_->Time().GameTime; }
double ProvingGround::StepSeconds() const { return engine_->Time().FixedDeltaTime; }

void ProvingGround::Step() {
  clock_.Advance(engine_->Time().FixedDeltaTime);
  engine_->RunFrame();
}

void ProvingGround::Run(double seconds, const std::function<void(double t)>& perStep) {
  // Returning false each time means the run is never cut short, and an empty `perStep` just lets
  // time pass.
  RunUntil(seconds, [&](double t) {
    if (perStep) perStep(t);
    return false;
  });
}

void ProvingGround::RunUntil(double maxSeconds, const std::function<bool(double t)>& done) {
  // Rounding to the nearest step keeps a quotient such as 49.9999 from losing its last step.
  const int steps = int(std::lround(maxSeconds / StepSeconds()));
  for (int i = 0; i < steps; ++i) {
    // `done` is asked before a step, so a condition that already holds costs no time. It isn't
    // asked again after the final step.
    if (done(double(i) * StepSeconds())) return;
    Step();
  }
}

VehicleController& ProvingGround::PlaceTruck(const TruckSpec& model, glm::vec2 xz, float headingDegrees) {
  SceneObject* truck = BuildTruck(*engine_, model);
  const float heading = glm::radians(headingDegrees);
  const glm::vec3 forward(std::sin(heading), 0.0f, std::cos(heading));
  // Pitch to the ground: the heights a metre ahead and behind give the slope along the heading.
  const float ahead = GroundHeight(xz.x + forward.x, xz.y + forward.z);
  const float behind = GroundHeight(xz.x - forward.x, xz.y - forward.z);
  const float pitch = std::atan2(ahead - behind, 2.0f);
  // The pitch is applied first, about the truck's own x axis, then the heading about the vertical.
  // A positive turn about +x lowers the nose, hence the minus sign. Facing up the slope, the two
  // heights differ by 2 * tan(25°), which gives back 25 degrees; facing across it gives no pitch.
  const glm::quat rotation =
      glm::angleAxis(heading, glm::vec3(0, 1, 0)) * glm::angleAxis(-pitch, glm::vec3(1, 0, 0));
  truck->GetTransform().SetPositionAndRotation({xz.x, GroundHeight(xz.x, xz.y), xz.y}, rotation);
  auto* vehicle = truck->GetComponent<VehicleController>();
  vehicle->ReadsPlayerInput = false;
  return *vehicle;
}

SceneObject* ProvingGround::AddCargoBox(VehicleController& truck, glm::vec2 bedPoint, glm::vec3 size, float mass) {
  const float bedTop = ProvingDriver::BedFloorTop(truck);
  const Transform& t = truck.Object().GetTransform();
  // The position is the box's centre, so half its height is added, and 2 mm more keeps it from
  // starting inside the floor. A 0.5 m box on a bed at 1 m is centred at 1.252 m.
  return AddLooseBox(t.TransformPoint({bedPoint.x, bedTop + size.y * 0.5f + 0.002f, bedPoint.y}), t.Rotation(), size, mass);
}

SceneObject* ProvingGround::AddLooseBox(const glm::vec3& position, const glm::quat& rotation, glm::vec3 size, float mass) {
  SceneObject* cargo = engine_->CreateObject("Cargo");
  cargo->SetTag("Cargo");
  cargo->GetTransform().SetPositionAndRotation(position, rotation);
  // Mass, size and friction are all set inside the scope, after the box has its place, so physics
  // doesn't meet it half made.
  Engine::BuildScope scope(*engine_);
  cargo->AddComponent<Rigidbody>()->SetMass(mass);
  auto* box = cargo->AddComponent<BoxCollider>();
  box->SetSize(size);
  box->SetFriction(0.8f);
  return cargo;
}

}  // namespace dm
