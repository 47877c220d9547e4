#include "platform/engine/rect_transform.h"

#include "platform/engine/canvas.h"
#include "platform/engine/scene_object.h"

namespace dm {

void RectTransform::Stretch(float left, float bottom, float right, float top) {
  AnchorMin = {0.0f, 0.0f};
  AnchorMax = {1.0f, 1.0f};
  Pivot = {0.5f, 0.5f};
  SizeDelta = {-(left + right), -(bottom + top)};
  AnchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

namespace {

// The canvas of an object that is a canvas with no interface parent: such a canvas is drawn on
// its own and is the whole reference area. A canvas inside another interface tree is laid out
// like any other rect, and this gives nullptr for it.
const Canvas* RootCanvasOf(const SceneObject& object) {
  const Canvas* canvas = object.GetComponent<Canvas>();
  if (!canvas) return nullptr;
  const SceneObject* parent = object.Parent();
  return !parent || !parent->GetComponent<RectTransform>() ? canvas : nullptr;
}

}  // namespace

UiRect RectTransform::ParentRect() const {
  const SceneObject* parent = Object().Parent();
  if (const Canvas* canvas = RootCanvasOf(Object())) return {{0.0f, 0.0f}, canvas->Size()};
  if (parent)
    if (const RectTransform* rect = parent->GetComponent<RectTransform>()) return rect->LocalRect();
  if (const Canvas* canvas = Object().GetComponentInParent<Canvas>()) return {{0.0f, 0.0f}, canvas->Size()};
  return {{0.0f, 0.0f}, {Canvas::DefaultReferenceWidth, Canvas::DefaultReferenceHeight}};
}

UiRect RectTransform::LocalRect() const {
  if (RootCanvasOf(Object())) return ParentRect();
  return PlaceIn(ParentRect());
}

UiRect RectTransform::PlaceIn(const UiRect& parent) const {
  const glm::vec2 anchorMin = parent.Min + AnchorMin * parent.Size;
  const glm::vec2 anchorMax = parent.Min + AnchorMax * parent.Size;
  const glm::vec2 size = (anchorMax - anchorMin) + SizeDelta;
  const glm::vec2 pivotPosition = anchorMin + (anchorMax - anchorMin) * Pivot + AnchoredPosition;
  return {pivotPosition - size * Pivot, size};
}

UiRect RectTransform::WorldRect() const {
  UiRect rect = LocalRect();
  // Apply own scale about the pivot, then each ancestor's about its own pivot.
  const SceneObject* o = &Object();
  while (o) {
    const RectTransform* rt = o->GetComponent<RectTransform>();
    if (!rt) break;
    const glm::vec3 s3 = o->GetTransform().LocalScale();
    const glm::vec2 s(s3.x, s3.y);
    if (s != glm::vec2(1.0f)) {
      const glm::vec2 pivot = rt->PivotPoint(rt->LocalRect());
      rect.Min = pivot + (rect.Min - pivot) * s;
      rect.Size *= s;
    }
    o = o->Parent();
  }
  return rect;
}

}  // namespace dm
