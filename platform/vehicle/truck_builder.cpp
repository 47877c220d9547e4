#include "platform/vehicle/truck_builder.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/cab_instruments.h"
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

DrivetrainSettings EngineFor(const TruckSpec& model) {
  DrivetrainSettings s;
  s.PeakTorque = model.PeakTorque;
  s.MaxPower = model.Power;
  s.MaxEngineRPM = model.MaxEngineRPM;
  s.PeakTorqueRPM = model.MaxEngineRPM * 0.55f;
  s.LaunchRPM = model.MaxEngineRPM * 0.42f;
  return s;
}

}  // namespace

SceneObject* BuildTruck(Engine& engine, const TruckSpec& model) {
  Engine::BuildScope scope(engine);
  const TruckLayout layout = TruckLayout::For(model);
  SceneObject* truck = engine.CreateObject(model.Name);
  truck->SetTag("Player");

  auto* body = truck->AddComponent<Rigidbody>();
  body->SetMass(model.Mass);
  // A little forward, where the engine sits, and at the height of the frame rails and the
  // cab floor: a working truck's weight is not all in its chassis.
  body->SetCenterOfMass({0.0f, model.RideHeight + 0.34f, 0.2f});
  body->SetDrag(CoastingDrag);
  body->SetAngularDrag(BodyAngularDrag);

  BuildTruckBody(*truck, model, layout);
  std::vector<WheelSettings> wheels = BuildTruckWheels(*truck, model, layout);
  BuildTruckLights(*truck, model, layout);
  BuildTruckCab(*truck, model, layout);
  BuildTruckMounts(*truck, model, layout);
  BuildTruckMirrors(*truck, model, layout);

  auto* vehicle = truck->AddComponent<VehicleController>();
  vehicle->EngineSettings = EngineFor(model);
  vehicle->Wheels = std::move(wheels);
  vehicle->BrakeForce = model.Mass * BrakeForcePerKg;
  vehicle->HandBrakeForce = model.Mass * HandBrakeForcePerKg;
  vehicle->SetTopSpeed(model.TopSpeed);
  vehicle->SetFuelTankCapacity(model.FuelCapacity);
  vehicle->SetFuelLevel(model.FuelCapacity);
  VehicleEngineSound::AddTo(*truck);
  // After the controller, so the needles read what it worked out this frame.
  BuildCabDashboard(*truck, model, layout, *truck->AddComponent<CabInstruments>());
  return truck;
}

std::string TruckResourcePath(int number) { return "Vehicles/Vehicle (" + std::to_string(number) + ")"; }

void RegisterTruckResources(Engine& engine, const std::vector<TruckSpec>& models, TruckDecorator decorate) {
  for (std::size_t i = 0; i < models.size(); ++i) {
    const int number = int(i) + 1;
    engine.RegisterResource(TruckResourcePath(number), [model = models[i], number, decorate](Engine& e) {
      SceneObject* truck = BuildTruck(e, model);
      truck->SetName("Vehicle (" + std::to_string(number) + ")");
      if (decorate) decorate(*truck, model, number);
      return truck;
    });
  }
}

}  // namespace dm
