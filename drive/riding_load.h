#pragma once
// On the truck in Tough mode: a loose load that has come to rest on the bed rides as part of
// the truck, its weight added to the truck's, until the truck's motion would make a piece move:
// a push at some piece sideways past what its friction holds or what tips it (CargoGrip), the
// bed dropping away under it (a crest, a jump), or a blow. Then every riding piece is loose
// again at once, moving as it moved a step before, and the physics takes it from there; it
// rides again once the whole load has been still on the bed for a second.
//
// A piece at rest on a moving bed does what the bed does, so riding changes nothing a player
// can see while it holds; it spares the physics thirty bodies pressing on each other at every
// step. What rolls (fruit, logs and reels lying down) never rides.
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "drive/cargo_models.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace dm {

class Rigidbody;
class SceneObject;

class RidingLoad final : public Component {
 public:
  static constexpr double StillSeconds = 1.0;
  static constexpr float StillSpeed = 0.06f;   // m/s against the bed
  static constexpr float StillTurn = 0.12f;    // rad/s against the bed
  // Of a piece's grip, what the truck may ask of it: the rest is the margin against a step's
  // lag (the push is read from the step before).
  static constexpr float GripShare = 0.8f;
  // Below this share of its weight pressing it down, a piece is going light and lets go.
  static constexpr float LightShare = 0.45f;
  // The push that moves a piece is the one that lasts: the bed's own shudder over the springs
  // (a few hundredths of a second) is smoothed out over this long. A blow is not: one step's
  // push past this many times the grip lets go at once.
  static constexpr float SmoothSeconds = 0.15f;
  static constexpr float BlowTimes = 3.0f;

  void OnPhysicsStep() override;

  bool Riding() const { return !riders_.empty(); }
  // Whether this piece rides on the truck now (it has no body of its own meanwhile).
  bool Carries(const SceneObject& piece) const;
  int Lets() const { return lets_; }  // how many times the load has gone loose again

 private:
  struct Rider {
    ObjectHandle Piece;
    glm::vec3 Local{0.0f};  // its centre in the truck's frame
    float Mass = 1.0f, Drag = 0.0f, AngularDrag = 0.05f, Grip = 0.0f;
    glm::vec3 Smoothed{0.0f};  // the bed's acceleration there
  };
  struct Watched {
    ObjectHandle Piece;
    glm::vec3 Local{0.0f};
    glm::quat Turned{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 Smoothed{0.0f};
  };
  struct Pose {
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  Rigidbody* Truck() const;
  // The loose pieces on the bed that may ride, with their grip; those that roll are left out.
  std::vector<std::pair<Rigidbody*, float>> Candidates(const Rigidbody& truck) const;
  bool Holds(const glm::vec3& acceleration, const glm::vec3& up, float grip) const;
  // Smooths the bed's acceleration at a point into `smoothed`; false when the step's own was a
  // blow past what the grip holds.
  bool Track(glm::vec3& smoothed, const glm::vec3& local, const glm::vec3& up, float grip, float dt) const;
  // From the truck's last three poses (its body's velocity, read between the vehicle's own
  // impulses and the step, is not the bed's): a point fixed in the truck's frame.
  glm::vec3 PointAt(int stepsAgo, const glm::vec3& local) const;
  glm::vec3 Acceleration(const glm::vec3& local, float dt) const;
  void Settle(Rigidbody& truck, const std::vector<std::pair<Rigidbody*, float>>& pieces);
  void Release(Rigidbody& truck, float dt);

  mutable std::optional<CargoBed> bed_;  // the truck's, found once
  std::vector<Rider> riders_;
  std::vector<Watched> watched_;
  Pose poses_[3];
  int posesKnown_ = 0;
  double stillFor_ = 0.0;
  float addedMass_ = 0.0f;
  int lets_ = 0;
};

}  // namespace dm
