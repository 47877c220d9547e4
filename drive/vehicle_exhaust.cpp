/*
 * Each frame matches the exhaust's particle systems to the engine state and throttle of the
 * vehicle controller found at creation.
 */
#include "drive/vehicle_exhaust.h"

#include "platform/engine/scene_object.h"
#include "platform/render/render_components.h"
#include "platform/vehicle/vehicle_controller.h"

namespace dm {

void VehicleExhaust::OnCreate() {
  if (auto* vehicle = Object().GetComponentInParent<VehicleController>()) carController = vehicle->HandleAs<VehicleController>();
}

void VehicleExhaust::OnAfterFrame() {
  const VehicleController* truck = carController.Get();
  if (!truck) return;
  for (const auto& handle : SmokeParticle) {
    ParticleSystem* smoke = handle.Get();
    if (!smoke) continue;
    if (truck->IsEngineRunning()) {
      // Guarded so that Play is called only on a system that is not playing, rather than every
      // frame.
      if (!smoke->IsPlaying()) smoke->Play();
      // A throttle of exactly 0.35 already counts as dense.
      smoke->MaxParticles = truck->ThrottleInput() >= DenseThrottle ? DenseParticles : ThinParticles;
    } else if (smoke->IsPlaying()) {
      smoke->Stop();
    }
  }
}

}  // namespace dm
