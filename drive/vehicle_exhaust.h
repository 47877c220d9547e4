#pragma once
// The exhaust smoke: thick at a firm throttle, a wisp at idle, none with the engine off.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace dm {

class ParticleSystem;
class VehicleController;

class VehicleExhaust final : public Component {
 public:
  static constexpr float DenseThrottle = 0.35f;
  static constexpr int DenseParticles = 20;
  static constexpr int ThinParticles = 2;

  std::vector<ComponentHandle<ParticleSystem>> SmokeParticle;
  ComponentHandle<VehicleController> carController;

  void OnCreate() override;
  void OnAfterFrame() override;
};

}  // namespace dm
