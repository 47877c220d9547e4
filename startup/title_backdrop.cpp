/*
 * Paints the dusk landscape from plain interface images, created from back to front: haze, sky,
 * sun, far hills, near hills, ground, road and pickup. The order of the calls is the layering, so
 * a new piece belongs between those it should cover and those that should cover it. Each image has
 * its raycast target switched off, so the backdrop does not take taps meant for the panels above
 * it.
 */
#include "startup/title_backdrop.h"

#include "platform/engine/ui_factory.h"

namespace dm {
namespace {

using Ui::Rgba;

SceneObject* Disc(SceneObject* parent, const char* name, glm::vec2 anchor, glm::vec2 position, float diameter,
                  glm::vec4 color) {
  SceneObject* o = Ui::CreateRect(parent, name, anchor, position, {diameter, diameter});
  // The centred pivot makes the position the disc's middle. A wheel of 58 and its hub of 18 at the
  // same position are therefore concentric, with a rim 20 wide.
  o->GetComponent<RectTransform>()->Pivot = {0.5f, 0.5f};
  Ui::AddImage(o, color, SpriteShape::Circle)->RaycastTarget = false;
  return o;
}

SceneObject* Block(SceneObject* parent, const char* name, glm::vec2 position, glm::vec2 size, glm::vec4 color,
                   float radius) {
  SceneObject* o = Ui::CreateRect(parent, name, {0.5f, 0.5f}, position, size);
  // A radius of zero or less gives plain corners.
  Ui::AddImage(o, color, radius > 0 ? SpriteShape::RoundedRectangle : SpriteShape::Rectangle, radius)->RaycastTarget =
      false;
  return o;
}

// The pieces are placed from the middle of the 300 by 130 rectangle, so moving its anchor moves
// the whole truck. The wheels reach down to -34 - 29 = -63, just inside the lower edge at -65.
void BuildTruck(SceneObject* parent) {
  const glm::vec4 body = Rgba(0x1A1420);
  SceneObject* truck = Ui::CreateRect(parent, "Pickup", {0.27f, 0.16f}, {0, 0}, {300, 130});
  Block(truck, "Bed", {-52, 4}, {190, 52}, body, 8);
  Block(truck, "Cab", {62, 22}, {120, 86}, body, 18);
  Block(truck, "Hood", {120, -2}, {90, 46}, body, 12);
  Block(truck, "Window", {70, 36}, {70, 40}, Rgba(0xF3B562, 0.55f), 8);
  Block(truck, "Crate", {-80, 44}, {70, 46}, Rgba(0x2A2030), 4);
  Block(truck, "Crate2", {-20, 38}, {46, 34}, Rgba(0x2A2030), 4);
  Disc(truck, "RearWheel", {0.5f, 0.5f}, {-70, -34}, 58, body);
  Disc(truck, "FrontWheel", {0.5f, 0.5f}, {110, -34}, 58, body);
  Disc(truck, "RearHub", {0.5f, 0.5f}, {-70, -34}, 18, Rgba(0x4A3B52));
  Disc(truck, "FrontHub", {0.5f, 0.5f}, {110, -34}, 18, Rgba(0x4A3B52));
  Disc(truck, "HeadlightGlow", {0.5f, 0.5f}, {168, -2}, 70, Rgba(0xFFE3A0, 0.28f));
  Disc(truck, "Headlight", {0.5f, 0.5f}, {166, -2}, 16, Rgba(0xFFF1C9));
}

}  // namespace

void BuildTitleBackdrop(SceneObject* canvas) {
  // The gradient spans the sky above the hills, so its warm end sits on the horizon.
  SceneObject* haze = Ui::CreateStretched(canvas, "Haze");
  Ui::AddImage(haze, Rgba(0xF0A35E))->RaycastTarget = false;
  SceneObject* sky = Ui::CreateRect(canvas, "Sky", {0.5f, 1.0f}, {0, 0}, {0, 500});
  // The anchors stretch the sky across the canvas, which is why its own width is 0; only the
  // height of 500 is fixed.
  sky->GetComponent<RectTransform>()->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  // The lower colour equals the haze behind it, so no edge shows where the gradient ends.
  Image* gradient = Ui::AddImage(sky, Rgba(0xF0A35E), SpriteShape::Gradient);
  gradient->GradientTop = Rgba(0x1C2C52);
  gradient->RaycastTarget = false;

  Disc(canvas, "SunGlow", {0.80f, 0.56f}, {0, 0}, 400, Rgba(0xFFD98E, 0.20f));
  Disc(canvas, "Sun", {0.80f, 0.56f}, {0, 0}, 170, Rgba(0xFFE6AE));

  const glm::vec4 far = Rgba(0x7E5670);
  // The hills are the tops of huge discs centred near the bottom edge: this one rises to 40 + 450
  // = 490.
  Disc(canvas, "FarHill1", {0.12f, 0.0f}, {0, 40}, 900, far);
  Disc(canvas, "FarHill2", {0.55f, 0.0f}, {0, -60}, 1100, far);
  Disc(canvas, "FarHill3", {0.95f, 0.0f}, {0, 10}, 860, far);
  const glm::vec4 near = Rgba(0x4F3A57);
  // These centres lie far below the edge, so both near hills crest at 170: -330 + 500 and -380 +
  // 550.
  Disc(canvas, "NearHill1", {0.30f, 0.0f}, {0, -330}, 1000, near);
  Disc(canvas, "NearHill2", {0.85f, 0.0f}, {0, -380}, 1100, near);

  SceneObject* ground = Ui::CreateRect(canvas, "Ground", {0.5f, 0.0f}, {0, 0}, {4000, 150});
  Ui::AddImage(ground, Rgba(0x2B2131))->RaycastTarget = false;
  SceneObject* road = Ui::CreateRect(canvas, "Road", {0.5f, 0.0f}, {0, 96}, {4000, 26});
  Ui::AddImage(road, Rgba(0x3B2E40))->RaycastTarget = false;
  for (int i = 0; i < 9; ++i) {
    // Nine dashes, 400 apart, run from -1600 to 1600 with the fifth in the middle of the road. As
    // children of the road they move with it.
    SceneObject* dash = Ui::CreateRect(road, "Dash", {0.5f, 0.5f}, {-1600.0f + float(i) * 400.0f, 0}, {90, 5});
    Ui::AddImage(dash, Rgba(0xC9A26B, 0.6f), SpriteShape::RoundedRectangle, 2)->RaycastTarget = false;
  }
  BuildTruck(canvas);
}

}  // namespace dm
