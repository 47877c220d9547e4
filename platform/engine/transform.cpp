/*
 * Stores a pose relative to the parent and derives world values on demand by recursing up the
 * parent chain, caching nothing. World setters convert to local values through the parent first.
 * Each change is then noted on the owner, which lists its subtree while poses are tracked.
 */
#include "platform/engine/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/scene_object.h"

namespace dm {

void Transform::SetLocalPosition(const glm::vec3& value) {
  localPosition_ = value;
  owner_.NotePoseChanged();
}

void Transform::SetLocalRotation(const glm::quat& value) {
  localRotation_ = glm::normalize(value);
  owner_.NotePoseChanged();
}

void Transform::SetLocalScale(const glm::vec3& value) {
  localScale_ = value;
  owner_.NotePoseChanged();
}

void Transform::SetLocalEulerDegrees(const glm::vec3& degrees) {
  localRotation_ = glm::quat(glm::radians(degrees));
  owner_.NotePoseChanged();
}

glm::mat4 Transform::LocalMatrix() const {
  // Points are scaled first, then rotated, then moved: with scale 2, a quarter turn about z and
  // position (0, 0, 5), the point (1, 0, 0) lands at (0, 2, 5).
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

glm::mat4 Transform::WorldMatrix() const {
  const SceneObject* parent = owner_.Parent();
  return parent ? parent->GetTransform().WorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::vec3 Transform::Position() const {
  const SceneObject* parent = owner_.Parent();
  return parent ? parent->GetTransform().TransformPoint(localPosition_) : localPosition_;
}

glm::quat Transform::Rotation() const {
  const SceneObject* parent = owner_.Parent();
  return parent ? parent->GetTransform().Rotation() * localRotation_ : localRotation_;
}

glm::vec3 Transform::LossyScale() const {
  const SceneObject* parent = owner_.Parent();
  // Multiplies per axis and ignores rotation, so it is only approximate when a rotated child sits
  // under an unevenly scaled parent.
  return parent ? parent->GetTransform().LossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const glm::vec3& world) {
  const SceneObject* parent = owner_.Parent();
  // Undoes the parent's whole matrix, which must be invertible: under an unrotated parent at (10,
  // 0, 0) with scale 2, world (14, 0, 0) becomes local (2, 0, 0).
  localPosition_ = parent ? parent->GetTransform().InverseTransformPoint(world) : world;
  owner_.NotePoseChanged();
}

void Transform::SetRotation(const glm::quat& world) {
  const SceneObject* parent = owner_.Parent();
  // World rotation is parent times local, so the parent's inverse must multiply from the left.
  localRotation_ = glm::normalize(parent ? glm::inverse(parent->GetTransform().Rotation()) * world : world);
  owner_.NotePoseChanged();
}

void Transform::SetPositionAndRotation(const glm::vec3& world, const glm::quat& rotation) {
  SetPosition(world);
  SetRotation(rotation);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(WorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(glm::inverse(WorldMatrix()) * glm::vec4(world, 1.0f));
}

}  // namespace dm
