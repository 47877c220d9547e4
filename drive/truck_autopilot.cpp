#include "drive/truck_autopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/heightfield_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle_controller.h"

namespace dm {
namespace {

constexpr float kPi = 3.14159265f;

float WrapAngle(float a) {
  while (a > kPi) a -= 2.0f * kPi;
  while (a < -kPi) a += 2.0f * kPi;
  return a;
}

}  // namespace

// Whether a solid obstacle stands within `reach` metres along the truck's heading turned by
// `turn`: buildings, trees, rocks and parked things. The ground and light bodies that a truck
// simply pushes over (fence panels, signposts) do not count.
bool TruckAutopilot::Blocked(float turn, float reach) const {
  const PhysicsWorld* physics = PhysicsWorld::For(GetEngine());
  const auto* truck = Object().GetComponent<VehicleController>();
  if (!physics || !truck) return false;
  const Transform& t = Object().GetTransform();
  const glm::vec3 up = t.Rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
  const glm::vec3 ahead = glm::angleAxis(turn, up) * (t.Rotation() * glm::vec3(0.0f, 0.0f, 1.0f));
  const glm::vec3 right = glm::normalize(glm::cross(up, ahead));
  for (float side : {-1.0f, 0.0f, 1.0f}) {
    const glm::vec3 from = t.Position() + up * 1.1f + ahead * 2.6f + right * side * 1.0f;
    for (const RaycastHit& hit : physics->RaycastAll(from, ahead, reach)) {
      if (hit.Body == truck->Body() || !hit.HitCollider) continue;
      if (dynamic_cast<const HeightfieldCollider*>(hit.HitCollider)) continue;
      if (hit.Body && !hit.Body->IsKinematic() && hit.Body->Mass() < 400.0f) continue;
      if (hit.Object && (hit.Object->CompareTag("Cargo") || hit.Object->CompareTag("cargo"))) continue;
      return true;
    }
  }
  return false;
}

float TruckAutopilot::Avoid(float error, float kmh) {
  const float reach = std::clamp(9.0f + std::abs(kmh) * 0.35f, 9.0f, 22.0f);
  if (!Blocked(error, reach)) {
    detourSeconds_ = std::max(0.0, detourSeconds_ - GetEngine().Time().FixedDeltaTime);
    return detourSeconds_ > 0.0 ? detour_ : 0.0f;
  }
  // The nearest free way round, on the side taken last time first, so it does not waver.
  const float side = detour_ < 0.0f ? -1.0f : 1.0f;
  for (float degrees : {12.0f, 24.0f, 36.0f, 50.0f, 65.0f, 80.0f})
    for (float sign : {side, -side}) {
      const float turn = glm::radians(degrees) * sign;
      if (!Blocked(error + turn, reach)) {
        detour_ = turn;
        detourSeconds_ = 1.0;
        return turn;
      }
    }
  detour_ = glm::radians(80.0f) * side;
  detourSeconds_ = 1.0;
  return detour_;
}

void TruckAutopilot::Measure() {
  along_.assign(Path.size(), 0.0f);
  for (std::size_t i = 1; i < Path.size(); ++i) along_[i] = along_[i - 1] + glm::length(Path[i] - Path[i - 1]);
  // The ground along the way does not change: asked once a metre here, not four times a step.
  slowAlong_.clear();
  if (IsSlowGround)
    for (float metres = 0.0f; metres <= PathLength() + SlowSampleMetres; metres += SlowSampleMetres)
      slowAlong_.push_back(IsSlowGround(PointAt(metres)));
}

bool TruckAutopilot::SlowAt(float metres) const {
  if (slowAlong_.empty()) return false;
  const auto index = std::size_t(std::clamp(std::lround(metres / SlowSampleMetres), 0L, long(slowAlong_.size()) - 1));
  return slowAlong_[index];
}

void TruckAutopilot::OnCreate() {
  if (auto* truck = Object().GetComponent<VehicleController>()) {
    truck->ReadsPlayerInput = false;
    truck_ = truck->HandleAs<VehicleController>();
  }
}

// The truck may be going with this component: it is reached through its handle.
void TruckAutopilot::OnDestroy() {
  if (VehicleController* truck = truck_.Get()) {
    truck->SetInput({});
    truck->ReadsPlayerInput = true;
  }
}

float TruckAutopilot::PathLength() const { return along_.empty() || along_.size() != Path.size() ? 0.0f : along_.back(); }

glm::vec2 TruckAutopilot::PointAt(float metres) const {
  if (Path.empty() || along_.size() != Path.size()) return glm::vec2(0.0f);
  if (metres <= 0.0f) return Path.front();
  // The first point at or beyond that distance (a long route has hundreds).
  const std::size_t i = std::size_t(std::lower_bound(along_.begin() + 1, along_.end(), metres) - along_.begin());
  if (i >= Path.size()) return Path.back();
  const float span = along_[i] - along_[i - 1];
  const float t = span > 0.0f ? (metres - along_[i - 1]) / span : 0.0f;
  return glm::mix(Path[i - 1], Path[i], t);
}

float TruckAutopilot::Bend(float from, float to) const {
  float turned = 0.0f;
  const float step = 4.0f;
  glm::vec2 a = PointAt(from), b = PointAt(from + step);
  for (float s = from + step; s < to; s += step) {
    const glm::vec2 c = PointAt(s + step);
    const glm::vec2 d1 = b - a, d2 = c - b;
    if (glm::length(d1) > 1e-3f && glm::length(d2) > 1e-3f)
      turned += std::abs(WrapAngle(std::atan2(d2.x, d2.y) - std::atan2(d1.x, d1.y)));
    a = b;
    b = c;
  }
  return turned;
}

// Progress moves on along the path to the nearest point near where it was, never back, so a
// route that passes a place twice is followed in order.
void TruckAutopilot::Track(glm::vec2 position) {
  float best = progress_, bestDistance = 1e9f;
  for (float s = progress_; s <= std::min(progress_ + 30.0f, PathLength()); s += 0.5f) {
    const float d = glm::length(PointAt(s) - position);
    if (d < bestDistance) {
      bestDistance = d;
      best = s;
    }
  }
  progress_ = best;
}

void TruckAutopilot::Recover(VehicleController& truck, double dt, float kmh) {
  // Wedged against something: back off a few metres with the wheels turned the other way.
  if (reversingSeconds_ > 0.0) {
    reversingSeconds_ -= dt;
    truck.SetCanReverse(true);
    truck.SetDirection(-1);
    DriverInput input;
    input.Throttle = 0.6f;
    input.Steer = -truck.Input().Steer;
    truck.SetInput(input);
    if (reversingSeconds_ <= 0.0) truck.SetDirection(1);
    return;
  }
  stuckSeconds_ = (std::abs(kmh) < 2.0f && truck.Input().Throttle > 0.3f) ? stuckSeconds_ + dt : 0.0;
  if (stuckSeconds_ > 3.0) {
    stuckSeconds_ = 0.0;
    reversingSeconds_ = 2.5;
  }
}

void TruckAutopilot::OnPhysicsStep() {
  auto* truck = Object().GetComponent<VehicleController>();
  if (!truck || Path.size() < 2) return;
  if (along_.size() != Path.size()) Measure();
  if (truck->IsKinematic()) {
    arrived_ = true;
    truck->SetInput({});
    return;
  }
  if (!truck->IsEngineRunning()) truck->StartEngine();
  const double dt = GetEngine().Time().FixedDeltaTime;
  const Transform& t = Object().GetTransform();
  const glm::vec2 position(t.Position().x, t.Position().z);
  const glm::vec3 forward3 = t.Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
  const float heading = std::atan2(forward3.x, forward3.z);
  const float kmh = truck->ForwardSpeed();
  Track(position);
  const float remaining = PathLength() - progress_;
  if (remaining < 1.5f) arrived_ = true;

  const float lookahead = std::clamp(5.0f + std::abs(kmh) * 0.22f, 6.0f, 16.0f);
  const glm::vec2 target = PointAt(progress_ + lookahead) - position;
  const float error = WrapAngle(std::atan2(target.x, target.y) - heading);
  const float detour = Avoid(error, kmh);
  const float maxSteer = glm::radians(truck->MaxSteerAngle);

  // How fast: slower the more the road turns in the next stretch, in mud and water, near the end.
  float want = CruiseKmh;
  const float bend = Bend(progress_, progress_ + 20.0f + std::abs(kmh) * 0.6f);
  want = std::min(want, std::max(14.0f, CruiseKmh - bend * 32.0f));
  for (float ahead : {0.0f, 8.0f, 16.0f, 26.0f})
    if (SlowAt(progress_ + ahead)) want = std::min(want, SlowGroundKmh);
  want = std::min(want, std::max(ArrivalKmh, remaining * 0.9f));
  if (arrived_) want = 0.0f;
  targetKmh_ = want;

  DriverInput input;
  input.Steer = std::clamp((error + detour) / maxSteer * 1.2f, -1.0f, 1.0f);
  if (detour != 0.0f) want = std::min(want, 14.0f);
  const float gap = want - kmh;
  if (gap > 0.0f) input.Throttle = std::clamp(0.25f + gap * 0.08f, 0.0f, std::clamp(ThrottleLimit, 0.0f, 1.0f));
  else if (gap < -3.0f) input.Brake = std::clamp(-gap * 0.06f, 0.0f, 1.0f);
  if (arrived_) {
    input.Throttle = 0.0f;
    input.Brake = 1.0f;
  }
  truck->SetDirection(1);
  truck->SetInput(input);
  Recover(*truck, dt, kmh);
}

}  // namespace dm
