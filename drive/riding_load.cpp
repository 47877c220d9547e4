#include "drive/riding_load.h"

#include <algorithm>
#include <cmath>

#include "drive/cargo_models.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/rigidbody.h"

namespace dm {

namespace {

constexpr float kGravity = 9.81f;

}  // namespace

Rigidbody* RidingLoad::Truck() const { return Object().GetComponent<Rigidbody>(); }

bool RidingLoad::Carries(const SceneObject& piece) const {
  for (const Rider& r : riders_)
    if (r.Piece == piece.Handle()) return true;
  return false;
}

std::vector<std::pair<Rigidbody*, float>> RidingLoad::Candidates(const Rigidbody& truck) const {
  std::vector<std::pair<Rigidbody*, float>> pieces;
  const SceneObject* holder = Object().FindChild("CargoItems");
  if (!holder) return pieces;
  if (!bed_) bed_ = FindCargoBed(Object());
  const Transform& frame = truck.Object().GetTransform();
  for (SceneObject* kind : holder->Children()) {
    if (!kind->ActiveInHierarchy()) continue;
    const float grip = CargoGrip(kind->Name());
    if (grip <= 0.0f) continue;
    for (SceneObject* piece : kind->Children()) {
      auto* body = piece->GetComponent<Rigidbody>();
      if (!body || !piece->ActiveInHierarchy() || !body->IsSimulated() || body->IsKinematic()) continue;
      // Only what lies on the bed; a piece thrown off stays loose where it fell.
      if (bed_->Holds(frame.InverseTransformPoint(body->Position()), 0.05f)) pieces.emplace_back(body, grip);
    }
  }
  return pieces;
}

// What the bed must do to a piece to carry it along with `acceleration` is hold up its weight
// and push it with the acceleration: that push, across the bed and pressing into it, must stay
// inside what its grip allows, with the piece still pressed down.
bool RidingLoad::Holds(const glm::vec3& acceleration, const glm::vec3& up, float grip) const {
  const glm::vec3 push = acceleration + glm::vec3(0.0f, kGravity, 0.0f);
  const float pressing = glm::dot(push, up);
  if (!(pressing > LightShare * kGravity)) return false;
  const float across = glm::length(push - pressing * up);
  return across <= grip * pressing;
}

glm::vec3 RidingLoad::PointAt(int stepsAgo, const glm::vec3& local) const {
  const Pose& pose = poses_[stepsAgo];
  return pose.Position + pose.Rotation * local;
}

glm::vec3 RidingLoad::Acceleration(const glm::vec3& local, float dt) const {
  return (PointAt(0, local) - 2.0f * PointAt(1, local) + PointAt(2, local)) / (dt * dt);
}

bool RidingLoad::Track(glm::vec3& smoothed, const glm::vec3& local, const glm::vec3& up, float grip, float dt) const {
  const glm::vec3 now = Acceleration(local, dt);
  smoothed += (now - smoothed) * std::min(1.0f, dt / SmoothSeconds);
  return Holds(now, up, grip * BlowTimes);
}

void RidingLoad::OnPhysicsStep() {
  Rigidbody* truck = Truck();
  if (!truck || !truck->IsSimulated()) return;
  const float dt = float(GetEngine().Time().FixedDeltaTime);
  if (!(dt > 0.0f)) return;
  poses_[2] = poses_[1];
  poses_[1] = poses_[0];
  poses_[0] = {truck->Position(), truck->Rotation()};
  posesKnown_ = std::min(posesKnown_ + 1, 3);
  const glm::quat inverse = glm::inverse(poses_[0].Rotation);
  const glm::vec3 up = poses_[0].Rotation * glm::vec3(0.0f, 1.0f, 0.0f);

  if (!riders_.empty()) {
    // A frozen truck (in the finish bay) carries its load whatever it is told.
    if (truck->IsKinematic() || posesKnown_ < 3) return;
    bool holds = true;
    for (Rider& r : riders_) {
      const bool noBlow = Track(r.Smoothed, r.Local, up, r.Grip, dt);
      if (!noBlow || !Holds(r.Smoothed, up, r.Grip * GripShare)) holds = false;
    }
    if (!holds) Release(*truck, dt);
    return;
  }

  const std::vector<std::pair<Rigidbody*, float>> pieces = Candidates(*truck);
  if (pieces.empty() || truck->IsKinematic()) {
    stillFor_ = 0.0;
    watched_.clear();
    return;
  }
  bool still = posesKnown_ == 3;
  std::vector<Watched> next;
  next.reserve(pieces.size());
  for (const auto& [body, grip] : pieces) {
    const ObjectHandle handle = body->Object().Handle();
    const glm::vec3 local = inverse * (body->Position() - poses_[0].Position);
    const glm::quat turned = inverse * body->Rotation();
    const auto seen = std::find_if(watched_.begin(), watched_.end(), [&](const Watched& w) { return w.Piece == handle; });
    glm::vec3 smoothed = seen == watched_.end() ? glm::vec3(0.0f) : seen->Smoothed;
    const bool noBlow = posesKnown_ == 3 && Track(smoothed, local, up, grip, dt);
    if (seen == watched_.end() || !noBlow) {
      still = false;
    } else if (still) {
      // Still against the bed: it neither slid nor turned in the truck's frame over the step.
      // Settling wants a wider margin than riding: a load that only just holds would be let
      // go again at the next bend.
      const float turn = 2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(turned, seen->Turned)))) / dt;
      if (glm::length(local - seen->Local) / dt > StillSpeed || turn > StillTurn ||
          !Holds(smoothed, up, grip * GripShare * 0.75f))
        still = false;
    }
    next.push_back({handle, local, turned, smoothed});
  }
  watched_ = std::move(next);
  stillFor_ = still ? stillFor_ + double(dt) : 0.0;
  if (stillFor_ >= StillSeconds) Settle(*truck, pieces);
}

void RidingLoad::Settle(Rigidbody& truck, const std::vector<std::pair<Rigidbody*, float>>& pieces) {
  const glm::quat inverse = glm::inverse(poses_[0].Rotation);
  float added = 0.0f;
  for (const auto& [body, grip] : pieces) {
    Rider r;
    r.Piece = body->Object().Handle();
    r.Local = inverse * (body->Position() - poses_[0].Position);
    r.Mass = body->Mass();
    r.Drag = body->Drag();
    r.AngularDrag = body->AngularDrag();
    r.Grip = grip;
    for (const Watched& w : watched_)
      if (w.Piece == r.Piece) r.Smoothed = w.Smoothed;
    added += r.Mass;
    riders_.push_back(r);
    // Without a body of its own its collider becomes part of the truck's.
    body->Object().RemoveComponent(body);
  }
  addedMass_ = added;
  truck.SetMass(truck.Mass() + added);
  stillFor_ = 0.0;
  watched_.clear();
}

void RidingLoad::Release(Rigidbody& truck, float dt) {
  truck.SetMass(std::max(truck.Mass() - addedMass_, 1.0f));
  addedMass_ = 0.0f;
  // As it moved through the step before the one that broke its hold: it would not have followed
  // the truck through that step (a blow, a sharp turn), so it goes on as it was going. The
  // shorter way round: a quaternion and its negative are the same turn.
  glm::quat spin = poses_[1].Rotation * glm::inverse(poses_[2].Rotation);
  if (spin.w < 0.0f) spin = -spin;
  const glm::vec3 turn = glm::axis(spin) * (glm::angle(spin) / dt);
  for (const Rider& r : riders_) {
    SceneObject* piece = r.Piece.Get();
    if (!piece) continue;
    auto* body = piece->AddComponent<Rigidbody>();
    body->SetMass(r.Mass);
    body->SetDrag(r.Drag);
    body->SetAngularDrag(r.AngularDrag);
    body->SetVelocity((PointAt(1, r.Local) - PointAt(2, r.Local)) / dt);
    body->SetAngularVelocity(turn);
  }
  riders_.clear();
  ++lets_;
  stillFor_ = 0.0;
  watched_.clear();
}

}  // namespace dm
