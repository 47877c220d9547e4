#include "platform/vehicle/cab_instruments.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/vehicle/vehicle_controller.h"

namespace dm {
namespace {

void Turn(ObjectHandle handle, float degreesClockwise) {
  if (SceneObject* object = handle.Get())
    object->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(-degreesClockwise), glm::vec3(0, 0, 1)));
}

void Show(ObjectHandle handle, bool shown) {
  if (SceneObject* object = handle.Get())
    if (object->ActiveSelf() != shown) object->SetActive(shown);
}

}  // namespace

void CabInstruments::OnFirstFrame() {
  // The first reading is taken as it is, so a truck that starts with a full tank does not
  // show its fuel needle climbing.
  if (const auto* truck = Object().GetComponent<VehicleController>()) Update(*truck, 1.0f);
}

void CabInstruments::OnFrame() {
  const auto* truck = Object().GetComponent<VehicleController>();
  if (!truck) return;
  const float dt = float(GetEngine().Time().DeltaTime);
  Update(*truck, 1.0f - std::exp(-NeedleRate * dt));
}

void CabInstruments::Update(const VehicleController& truck, float blend) {
  const float rpm = truck.MaxEngineRPM() > 0.0f ? std::clamp(truck.EngineRPM() / truck.MaxEngineRPM(), 0.0f, 1.0f) : 0.0f;
  const float speed = std::clamp(std::abs(truck.ForwardSpeed()) / std::max(SpeedometerKmh, 1.0f), 0.0f, 1.0f);
  const float capacity = truck.FuelTankCapacity();
  const float fuel = capacity > 0.0f ? std::clamp(truck.FuelLevel() / capacity, 0.0f, 1.0f) : 0.0f;
  rpm_ += (rpm - rpm_) * blend;
  speed_ += (speed - speed_) * blend;
  fuel_ += (fuel - fuel_) * blend;
  // The wheel is linked to the road wheels: no lag of its own.
  wheel_ = truck.SteerAngle() * SteeringRatio;

  Turn(RpmNeedle, rpm_ * DialSweepDegrees);
  Turn(SpeedNeedle, speed_ * DialSweepDegrees);
  Turn(FuelNeedle, fuel_ * FuelSweepDegrees);
  Turn(SteeringWheel, wheel_);
  Show(EngineLamp, !truck.IsEngineRunning());
  Show(FuelLamp, fuel <= LowFuelShare);
}

}  // namespace dm
