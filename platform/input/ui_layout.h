#pragma once
// Where every interface object sits on the screen this frame, in drawable pixels (y down).
//
// Each root canvas scales its reference resolution to the window by height; its width follows
// the window's shape, so a wider window gets more room between the anchors instead of bars.
// Each rect is placed by RectTransform::PlaceIn and scaled about its pivot as RectTransform
// does and turned about its pivot by its rotation about z, computed top-down in one walk. Drawing, pointer hit-testing and focus all read this one layout, so what is drawn
// is what is hit.
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/ui_parts.h"

namespace dm {

class Button;
class Canvas;
class Engine;
class RectTransform;
class SceneObject;
class Slider;

// The same shape as UiRect, in pixels with y down instead of canvas units with y up.
struct PixelRect {
  glm::vec2 Min{0.0f};  // top-left
  glm::vec2 Size{0.0f};
  glm::vec2 Max() const { return Min + Size; }
  glm::vec2 Center() const { return Min + Size * 0.5f; }
  bool Contains(glm::vec2 p) const { return p.x >= Min.x && p.y >= Min.y && p.x <= Min.x + Size.x && p.y <= Min.y + Size.y; }
};

struct UiNode {
  SceneObject* Object = nullptr;
  PixelRect Rect;
  // Pixels per canvas unit for this object's content (canvas scale times the scales of the
  // object and its parents): font sizes, corner radii and effect offsets use it.
  glm::vec2 Scale{1.0f};
  int Parent = -1;     // index of the parent node, -1 for a canvas root
  int CanvasIndex = 0;
  Button* ButtonPart = nullptr;  // the object's own button and slider, if any
  Slider* SliderPart = nullptr;
  int FirstPart = 0;   // its images, texts, shadows and outlines in UiLayout::Parts()
  int PartCount = 0;
  // A turn in the screen's plane (the object's or an ancestor's rotation about z, round its
  // pivot): what is drawn for this node goes through pixel' = TurnLinear * pixel + TurnOffset.
  // Rect stays the unturned rectangle, and hit tests use it.
  bool Turned = false;
  glm::mat2 TurnLinear{1.0f};
  glm::vec2 TurnOffset{0.0f};
};

struct UiCanvasLayout {
  float Scale = 1.0f;       // pixels per canvas unit
  glm::vec2 Size{0.0f};     // in canvas units: reference height, width from the window
};

class UiLayout {
 public:
  // Active objects only, canvases in sort order (equal orders keep scene order), each canvas's
  // objects parents first and siblings in order: the draw order. A nested canvas with
  // OverrideSorting is a layer of its own in that order (after root canvases of its order);
  // its parent still comes before it, so parent indices always point backwards.
  void Build(Engine& engine, glm::ivec2 framebufferSize);

  const std::vector<UiNode>& Nodes() const { return nodes_; }
  const std::vector<UiCanvasLayout>& Canvases() const { return canvases_; }
  const std::vector<UiPart>& Parts() const { return parts_; }
  // The node of an object, or nullptr when it is not laid out (inactive, not under a canvas).
  const UiNode* Find(const SceneObject* object) const;
  int IndexOf(const SceneObject* object) const;

  // The topmost node under the pixel whose object carries an enabled graphic that is a raycast
  // target; nullptr when the pixel is over no such widget.
  const UiNode* HitTest(glm::vec2 pixel) const;

 private:
  void FindCanvases(SceneObject& object, bool parentIsInterface);
  void AddSubtree(SceneObject& object, int parent, glm::vec2 parentMin, glm::vec2 parentSize, glm::vec2 a, glm::vec2 b,
                  int canvasIndex);

  // A subtree waiting for its turn in the draw order: a root canvas, or a nested canvas with
  // OverrideSorting, placed in its parent's frame.
  struct Layer {
    int SortOrder = 0;
    int Sequence = 0;
    SceneObject* Object = nullptr;
    int Parent = -1;
    glm::vec2 ParentMin{0.0f}, ParentSize{0.0f}, A{1.0f}, B{0.0f};
    int CanvasIndex = 0;
  };

  std::vector<Canvas*> found_;
  std::vector<Layer> layers_;
  int nextSequence_ = 0;
  std::vector<UiNode> nodes_;
  std::vector<UiPart> parts_;
  std::vector<UiCanvasLayout> canvases_;
};

}  // namespace dm
