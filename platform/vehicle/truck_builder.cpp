#include "platform/vehicle/truck_builder.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/truck_parts.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_engine_sound.h"

namespace dm {
namespace {

// Firm brakes: about two thirds of a g, short of locking the wheels on dirt.
constexpr float BrakeForcePerKg = 6.5f;
constexpr float HandBrakeForcePerKg = 5.0f;
constexpr float CoastingDrag = 0.05f;   // the hand brake's "off" value
constexpr float BodyAngularDrag = 0.2f;

DrivetrainSettings EngineFor(const TruckSpec& spec) {
  DrivetrainSettings s;
  s.PeakTorque = spec.PeakTorque;
  s.MaxPower = spec.Power;
  s.MaxEngineRPM = spec.MaxEngineRPM;
  s.PeakTorqueRPM = spec.MaxEngineRPM * 0.55f;
  s.LaunchRPM = spec.MaxEngineRPM * 0.42f;
  return s;
}

}  // namespace

SceneObject* BuildTruck(Engine& engine, const TruckSpec& spec) {
  Engine::BuildScope scope(engine);
  const TruckLayout layout = TruckLayout::For(spec);
  SceneObject* truck = engine.CreateObject(spec.Name);
  truck->SetTag("Player");

  auto* body = truck->AddComponent<Rigidbody>();
  body->SetMass(spec.Mass);
  // Low and a little forward, where the engine and the frame's weight sit.
  body->SetCenterOfMass({0.0f, spec.RideHeight + 0.18f, 0.2f});
  body->SetDrag(CoastingDrag);
  body->SetAngularDrag(BodyAngularDrag);

  BuildTruckBody(*truck, spec, layout);
  std::vector<WheelSettings> wheels = BuildTruckWheels(*truck, spec, layout);
  BuildTruckLights(*truck, spec, layout);
  BuildTruckMounts(*truck, spec, layout);

  auto* vehicle = truck->AddComponent<VehicleController>();
  vehicle->EngineSettings = EngineFor(spec);
  vehicle->Wheels = std::move(wheels);
  vehicle->BrakeForce = spec.Mass * BrakeForcePerKg;
  vehicle->HandBrakeForce = spec.Mass * HandBrakeForcePerKg;
  vehicle->SetTopSpeed(spec.TopSpeed);
  vehicle->SetFuelTankCapacity(spec.FuelCapacity);
  vehicle->SetFuelLevel(spec.FuelCapacity);
  VehicleEngineSound::AddTo(*truck);
  return truck;
}

std::string TruckResourcePath(int number) { return "Vehicles/Vehicle (" + std::to_string(number) + ")"; }

void RegisterTruckResources(Engine& engine, const std::vector<TruckSpec>& specs, TruckDecorator decorate) {
  for (std::size_t i = 0; i < specs.size(); ++i) {
    const int number = int(i) + 1;
    engine.RegisterResource(TruckResourcePath(number), [spec = specs[i], number, decorate](Engine& e) {
      SceneObject* truck = BuildTruck(e, spec);
      truck->SetName("Vehicle (" + std::to_string(number) + ")");
      if (decorate) decorate(*truck, spec, number);
      return truck;
    });
  }
}

}  // namespace dm
