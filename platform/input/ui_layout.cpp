/*
 * Flattens the active interface objects into a list of nodes with pixel rects, which hit tests and
 * focus then search. Build finds the outermost canvases, sorts them and lets AddSubtree add each
 * object before its children, so later nodes draw on top and HitTest can walk backwards. Nodes
 * refer to their parents by index and to their graphics as a range in a shared parts list. They
 * hold plain pointers to scene objects, and Find and HitTest point into the node list, so results
 * must not be kept past the next Build or the objects' destruction.
 */
#include "platform/input/ui_layout.h"

#include <algorithm>

#include "platform/engine/button.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/graphic.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/slider.h"

namespace dm {

// A canvas directly below an object with a RectTransform is not collected: AddSubtree reaches it
// as part of the outer canvas, and listing it here would lay it out twice.
void UiLayout::FindCanvases(SceneObject& object, bool parentIsInterface) {
  if (!object.ActiveSelf() || object.IsDestroyPending()) return;
  bool isInterface = false;
  for (const auto& component : object.Components()) {
    const UiPartKind kind = KindOf(*component);
    if (kind == UiPartKind::RectTransform) isInterface = true;
    if (kind == UiPartKind::Canvas && !parentIsInterface && component->IsActiveAndEnabled())
      found_.push_back(static_cast<Canvas*>(component.get()));
  }
  for (std::size_t i = 0; i < object.ChildCount(); ++i)
    if (SceneObject* child = object.GetChild(i)) FindCanvases(*child, isInterface);
}

void UiLayout::Build(Engine& engine, glm::ivec2 framebufferSize) {
  nodes_.clear();
  parts_.clear();
  canvases_.clear();
  found_.clear();
  // Tested after the clearing, so a window without area leaves an empty layout rather than a stale
  // one, and the scale divided by below is never zero.
  if (framebufferSize.x <= 0 || framebufferSize.y <= 0) return;

  for (SceneObject* root : engine.RootObjects()) FindCanvases(*root, false);
  // Stable, so canvases of equal SortOrder keep their order in the scene.
  std::stable_sort(found_.begin(), found_.end(), [](const Canvas* a, const Canvas* b) { return a->SortOrder < b->SortOrder; });

  const glm::vec2 fb(framebufferSize);
  for (Canvas* canvas : found_) {
    const float referenceHeight = canvas->ReferenceResolution.y > 0 ? canvas->ReferenceResolution.y : Canvas::DefaultReferenceHeight;
    const float referenceWidth = canvas->ReferenceResolution.x > 0 ? canvas->ReferenceResolution.x : Canvas::DefaultReferenceWidth;
    UiCanvasLayout entry;
    // The reference height fills the window's height; a window narrower than the reference
    // shape (a portrait one) fits the reference width instead, so the canvas grows taller
    // rather than squeezing the edges' widgets into one another.
    entry.Scale = std::min(fb.y / referenceHeight, fb.x / referenceWidth);
    // With a 1280 by 720 reference, a 1920 by 1080 window gives scale 1.5 and a canvas of 1280 by
    // 720; a 720 by 1280 window gives 0.5625 and about 1280 by 2276.
    entry.Size = fb / entry.Scale;
    canvas->SetLaidOutSize(entry.Size);
    const int canvasIndex = static_cast<int>(canvases_.size());
    canvases_.push_back(entry);
    // Canvas units are y up from the lower left; pixels are y down from the top left.
    AddSubtree(canvas->Object(), -1, {0.0f, 0.0f}, entry.Size, {entry.Scale, -entry.Scale}, {0.0f, fb.y}, canvasIndex);
  }
}

// a and b map the parent's canvas units to pixels (pixel = a * unit + b, per axis).
void UiLayout::AddSubtree(SceneObject& object, int parent, glm::vec2 parentMin, glm::vec2 parentSize, glm::vec2 a,
                          glm::vec2 b, int canvasIndex) {
  if (!object.ActiveSelf() || object.IsDestroyPending()) return;
  UiNode node;
  node.Object = &object;
  node.Parent = parent;
  node.CanvasIndex = canvasIndex;
  node.FirstPart = static_cast<int>(parts_.size());
  const RectTransform* rect = nullptr;
  for (const auto& component : object.Components()) {
    Component* c = component.get();
    const UiPartKind kind = KindOf(*c);
    switch (kind) {
      case UiPartKind::RectTransform: rect = static_cast<const RectTransform*>(c); break;
      case UiPartKind::Button: node.ButtonPart = static_cast<Button*>(c); break;
      case UiPartKind::Slider: node.SliderPart = static_cast<Slider*>(c); break;
      case UiPartKind::Image:
      case UiPartKind::Text:
      case UiPartKind::Shadow:
      case UiPartKind::Outline: parts_.push_back({kind, c}); break;
      default: break;
    }
  }
  // The count is taken before any child is added, which keeps an object's parts in one unbroken
  // range.
  node.PartCount = static_cast<int>(parts_.size()) - node.FirstPart;

  glm::vec2 min = parentMin, size = parentSize;
  // The canvas object itself has no parent node and keeps the full size passed in, whatever its
  // own RectTransform says.
  if (rect && parent >= 0) {
    const UiRect placed = rect->PlaceIn({parentMin, parentSize});
    min = placed.Min;
    size = placed.Size;
  }
  if (rect) {
    const glm::vec3 scale3 = object.GetTransform().LocalScale();
    const glm::vec2 scale(scale3.x, scale3.y);
    if (scale != glm::vec2(1.0f)) {
      const glm::vec2 pivot = rect->PivotPoint({min, size});
      // Scales about the pivot by changing the mapping, which the children inherit, and not the
      // units. b must come first, as it needs the unscaled a: with a = 2, b = 0, pivot 100 and
      // scale 0.5, b becomes 100 and a 1, so the pivot stays at pixel 200.
      b = a * (pivot - pivot * scale) + b;
      a = a * scale;
    }
  }
  const glm::vec2 p0 = a * min + b;
  const glm::vec2 p1 = a * (min + size) + b;
  // a.y starts out negative and a mirrored object flips an axis, so the corners are sorted to give
  // a top-left Min and a positive size.
  node.Rect = {glm::min(p0, p1), glm::abs(p1 - p0)};
  node.Scale = glm::abs(a);
  // Children get an index, not a pointer, because adding them can move the whole list.
  const int index = static_cast<int>(nodes_.size());
  nodes_.push_back(node);
  for (std::size_t i = 0; i < object.ChildCount(); ++i)
    if (SceneObject* child = object.GetChild(i)) AddSubtree(*child, index, min, size, a, b, canvasIndex);
}

int UiLayout::IndexOf(const SceneObject* object) const {
  for (std::size_t i = 0; i < nodes_.size(); ++i)
    if (nodes_[i].Object == object) return static_cast<int>(i);
  return -1;
}

const UiNode* UiLayout::Find(const SceneObject* object) const {
  const int index = IndexOf(object);
  return index < 0 ? nullptr : &nodes_[static_cast<std::size_t>(index)];
}

const UiNode* UiLayout::HitTest(glm::vec2 pixel) const {
  for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
    // Each node is tested by its own rect alone, so a child sticking out of its parent can still
    // be hit there.
    if (!it->Rect.Contains(pixel)) continue;
    for (int p = it->FirstPart; p < it->FirstPart + it->PartCount; ++p) {
      const UiPart& part = parts_[static_cast<std::size_t>(p)];
      // Shadows and outlines take no hits, and the cast below is meant for images and texts only.
      // A node without a suitable graphic lets the search go on to what lies beneath.
      if (part.Kind != UiPartKind::Image && part.Kind != UiPartKind::Text) continue;
      const auto* graphic = static_cast<const Graphic*>(part.Pointer);
      if (graphic->RaycastTarget && graphic->IsActiveAndEnabled()) return &*it;
    }
  }
  return nullptr;
}

}  // namespace dm
