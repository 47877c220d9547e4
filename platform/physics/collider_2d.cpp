/*
 * Places the outlines of interface colliders on the canvas and tests points against them. A
 * subclass gives its outline relative to the pivot; WorldPoints adds the offset and carries each
 * point up through the scales and rotations of the object and its parents. Nothing is cached, so
 * each call follows the rects as they are now. Enabling adds the collider to the engine's 2D world
 * and disabling removes it.
 */
#include "platform/physics/collider_2d.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/rect_transform.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/physics_2d_world.h"
#include "platform/physics/point_in_polygon.h"

namespace dm {

namespace {

// Where a point given relative to an object's pivot lands on the canvas: each level's scale
// and rotation about its own pivot, from the object up to the canvas.
glm::vec2 ToCanvas(const SceneObject& object, glm::vec2 local) {
  const RectTransform* own = object.GetComponent<RectTransform>();
  if (!own) {
    const glm::vec3 p = object.GetTransform().TransformPoint(glm::vec3(local, 0.0f));
    return {p.x, p.y};
  }
  const UiRect rect = own->LocalRect();
  glm::vec2 p = rect.Min + rect.Size * own->Pivot + local;
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    const RectTransform* rt = o->GetComponent<RectTransform>();
    if (!rt) break;
    const UiRect r = rt->LocalRect();
    const glm::vec2 pivot = r.Min + r.Size * rt->Pivot;
    const Transform& t = o->GetTransform();
    // With pivot (10, 0), p (12, 0), scale 2 and a quarter turn, this gives (4, 0), then (0, 4),
    // so p becomes (10, 4).
    const glm::vec3 scaled(glm::vec2(t.LocalScale()) * (p - pivot), 0.0f);
    const glm::vec3 turned = t.LocalRotation() * scaled;
    p = pivot + glm::vec2(turned);
  }
  return p;
}

}  // namespace

std::vector<glm::vec2> Collider2D::WorldPoints() const {
  std::vector<glm::vec2> points = LocalPoints();
  for (glm::vec2& p : points) p = ToCanvas(Object(), p + offset_);
  return points;
}

bool Collider2D::OverlapPoint(const glm::vec2& canvasPoint) const {
  return detail::PointInPolygon(WorldPoints(), canvasPoint);
}

void Collider2D::OnEnable() {
  if (Physics2DWorld* world = Physics2DWorld::For(GetEngine())) world->Add(*this);
}

void Collider2D::OnDisable() {
  if (world_) world_->Remove(*this);
}

std::vector<glm::vec2> BoxCollider2D::LocalPoints() const {
  const RectTransform* rt = Object().GetComponent<RectTransform>();
  const glm::vec2 rectSize = rt ? rt->LocalRect().Size : glm::vec2(0.0f);
  const glm::vec2 pivot = rt ? rt->Pivot : glm::vec2(0.5f);
  // Only a size of zero on both axes takes the rect's; (0, 5) is used as given.
  const glm::vec2 size = size_ == glm::vec2(0.0f) ? rectSize : size_;
  // The rect's middle seen from its pivot: pivot (0, 0) and size (100, 40) give (50, 20).
  const glm::vec2 center = (glm::vec2(0.5f) - pivot) * rectSize;
  const glm::vec2 h = size * 0.5f;
  return {center + glm::vec2(-h.x, -h.y), center + glm::vec2(h.x, -h.y), center + glm::vec2(h.x, h.y),
          center + glm::vec2(-h.x, h.y)};
}

}  // namespace dm
