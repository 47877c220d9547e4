#pragma once
// Interface layout: anchors in the parent's rect, a pivot, an anchored position and a size
// delta, in canvas units (y up, origin at the canvas's lower left). The object's Transform
// scale scales the rect about its pivot, which is what tweens animate.
#include <glm/glm.hpp>

#include "platform/engine/component.h"

namespace dm {

struct UiRect {
  glm::vec2 Min{0.0f};
  glm::vec2 Size{0.0f};
  glm::vec2 Max() const { return Min + Size; }
  glm::vec2 Center() const { return Min + Size * 0.5f; }
  bool Contains(glm::vec2 p) const { return p.x >= Min.x && p.y >= Min.y && p.x <= Min.x + Size.x && p.y <= Min.y + Size.y; }
};

class RectTransform : public Component {
 public:
  glm::vec2 AnchorMin{0.5f};
  glm::vec2 AnchorMax{0.5f};
  glm::vec2 Pivot{0.5f};
  glm::vec2 AnchoredPosition{0.0f};
  glm::vec2 SizeDelta{100.0f};

  void SetAnchors(glm::vec2 min, glm::vec2 max) {
    AnchorMin = min;
    AnchorMax = max;
  }
  // Fill the parent, inset by the given margins.
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

  // The rect before this object's own scale, in canvas units.
  UiRect LocalRect() const;
  // The rect with the scales of this object and its parents applied about their pivots.
  UiRect WorldRect() const;
  // The rect that children lay out in (the unscaled rect; scale is applied when drawing).
  UiRect ParentRect() const;
  glm::vec2 Size() const { return LocalRect().Size; }

  // The rect this object's anchors, size delta, pivot and anchored position give it inside a
  // parent rect. The interface layout places objects with this too, so what is drawn and hit
  // is where scripts and components measure it.
  UiRect PlaceIn(const UiRect& parent) const;
  // Where the pivot lies in a rect of this object: what its scale grows and shrinks about.
  glm::vec2 PivotPoint(const UiRect& rect) const { return rect.Min + rect.Size * Pivot; }
};

}  // namespace dm
