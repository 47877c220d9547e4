#pragma once
// Drawable interface widgets: images and texts. Their look is data; the renderer draws it.
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/component.h"

namespace dm {

class Graphic : public Component {
 public:
  glm::vec4 Color{1.0f};
  // Whether pointers hit this widget (and so whatever button sits on it).
  bool RaycastTarget = true;
};

enum class SpriteShape { Rectangle, RoundedRectangle, Circle, Ring, Gradient };
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  SpriteShape Shape = SpriteShape::Rectangle;
  float CornerRadius = 12.0f;  // canvas units, for rounded rectangles
  float RingThickness = 8.0f;
  // A named picture from the render texture registry (a camera's target, say); empty: none.
  std::string Texture;
  FillMethod Fill = FillMethod::None;
  int FillOrigin = 0;        // horizontal: 0 left, 1 right; radial: 0 bottom, 1 right, 2 top, 3 left
  bool FillClockwise = true;
  glm::vec4 GradientTop{1.0f};  // for SpriteShape::Gradient, Color is the bottom

  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount) { fillAmount_ = amount < 0 ? 0 : (amount > 1 ? 1 : amount); }

 private:
  float fillAmount_ = 1.0f;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class FontFace { Regular, Bold, Icons };

class Text : public Graphic {
 public:
  std::string Content;
  float FontSize = 28.0f;
  TextAnchor Alignment = TextAnchor::MiddleCenter;
  FontFace Face = FontFace::Regular;
  bool Wrap = true;
  float LineSpacing = 1.0f;

  Text() { RaycastTarget = false; }
};

}  // namespace dm
