#pragma once
// The base of the interface colliders. Shapes are given in the RectTransform's local space,
// relative to its pivot, in canvas units; the rect's scale and rotation (and its parents')
// place them on the canvas. They take part in the engine's Physics2DWorld while enabled in an
// active hierarchy.
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/component.h"

namespace dm {

class Physics2DWorld;

class Collider2D : public Component {
 public:
  bool IsTrigger() const { return trigger_; }
  void SetIsTrigger(bool trigger) { trigger_ = trigger; }
  glm::vec2 Offset() const { return offset_; }
  void SetOffset(const glm::vec2& offset) { offset_ = offset; }

  // The outline on the canvas (counter-clockwise or clockwise, not self-intersecting).
  std::vector<glm::vec2> WorldPoints() const;
  // Whether a canvas point lies inside the outline.
  bool OverlapPoint(const glm::vec2& canvasPoint) const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Collider2D() = default;
  // The outline in local space relative to the pivot, before Offset.
  virtual std::vector<glm::vec2> LocalPoints() const = 0;

 private:
  friend class Physics2DWorld;
  bool trigger_ = false;
  glm::vec2 offset_{0.0f};
  Physics2DWorld* world_ = nullptr;
};

class BoxCollider2D : public Collider2D {
 public:
  // Zero (the default) takes the size of the RectTransform's rect.
  glm::vec2 Size() const { return size_; }
  void SetSize(const glm::vec2& size) { size_ = size; }

 protected:
  std::vector<glm::vec2> LocalPoints() const override;

 private:
  glm::vec2 size_{0.0f};
};

class PolygonCollider2D : public Collider2D {
 public:
  const std::vector<glm::vec2>& Points() const { return points_; }
  void SetPoints(std::vector<glm::vec2> points) { points_ = std::move(points); }

 protected:
  std::vector<glm::vec2> LocalPoints() const override { return points_; }

 private:
  std::vector<glm::vec2> points_;
};

// Marks an interface object as moved by code or animation (a rotating needle). Pairs do not
// require it; it exists so scenes can say what they mean.
class Rigidbody2D : public Component {
 public:
  bool IsKinematic() const { return kinematic_; }
  void SetIsKinematic(bool kinematic) { kinematic_ = kinematic; }

 private:
  bool kinematic_ = true;
};

}  // namespace dm
