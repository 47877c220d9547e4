#pragma once
// A driver for tests and benchmarks: it steers the truck along a line of points (the route
// to the finish) through the truck's own inputs (throttle, brake, steering), looking ahead
// further the faster it goes, and slows for bends, mud and water ahead and for the finish.
// Solid obstacles in the way (a building across a yard) are passed on the nearer free side.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace dm {

class VehicleController;

class TruckAutopilot final : public Component {
 public:
  static constexpr float CruiseKmh = 52.0f;
  static constexpr float SlowGroundKmh = 16.0f;  // in mud and water
  static constexpr float ArrivalKmh = 10.0f;

  std::vector<glm::vec2> Path;  // x, z on the ground, start to finish
  // True where the ground ahead is mud or water; none: dry everywhere.
  std::function<bool(glm::vec2)> IsSlowGround;
  // Below 1, pulls away and gathers speed as gently as a driver minding a loose load.
  float ThrottleLimit = 1.0f;

  bool Arrived() const { return arrived_; }
  float Progress() const { return progress_; }  // metres along Path
  float PathLength() const;
  float TargetSpeed() const { return targetKmh_; }

  void OnCreate() override;
  void OnPhysicsStep() override;
  void OnDestroy() override;

 private:
  void Measure();
  glm::vec2 PointAt(float metres) const;
  bool SlowAt(float metres) const;  // IsSlowGround there, from the samples Measure took
  float Bend(float from, float to) const;  // radians turned along that stretch
  void Track(glm::vec2 position);
  void Recover(VehicleController& truck, double dt, float kmh);
  bool Blocked(float turn, float reach) const;
  // The turn (radians) added to the way ahead to pass an obstacle there; 0 when clear.
  float Avoid(float error, float kmh);

  ComponentHandle<VehicleController> truck_;
  static constexpr float SlowSampleMetres = 1.0f;
  std::vector<float> along_;
  std::vector<bool> slowAlong_;
  float progress_ = 0.0f;
  float targetKmh_ = 0.0f;
  bool arrived_ = false;
  double stuckSeconds_ = 0.0;
  double reversingSeconds_ = 0.0;
  float detour_ = 0.0f;
  double detourSeconds_ = 0.0;
};

}  // namespace dm
