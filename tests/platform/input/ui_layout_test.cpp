#include <algorithm>

#include "platform/engine/canvas.h"
#include "platform/engine/rect_transform.h"
#include "tests/platform/input/ui_fixture.h"

namespace dm::test {
namespace {

using UiLayoutTest = UiFixture;

// The window's height sets the scale, unless the window is narrower than the reference shape
// (4:3, portrait): then its width does and the canvas grows taller. Corner controls (the
// drive's pedals sit at offsets from the bottom corners) keep their distance from their corner
// in every window shape.
TEST_F(UiLayoutTest, CornerControlsKeepTheirOffsetsInEveryWindowShape) {
  SceneObject* canvas = NewCanvas();
  SceneObject* gas = Ui::CreateRect(canvas, "Gas", {1, 0}, {-150, 25}, {120, 160});
  SceneObject* wheel = Ui::CreateRect(canvas, "Steering", {0, 0}, {334, 250}, {200, 200});
  Ui::AddImage(gas, {1, 1, 1, 1});
  struct Case {
    glm::ivec2 Framebuffer;
  };
  for (const Case c : {Case{{1280, 720}}, Case{{1920, 1080}}, Case{{2560, 1080}}, Case{{1024, 768}}, Case{{640, 360}},
                       Case{{720, 1280}}}) {
    SCOPED_TRACE(testing::Message() << c.Framebuffer.x << "x" << c.Framebuffer.y);
    framebuffer = c.Framebuffer;
    const bool narrow = c.Framebuffer.x * 720 < c.Framebuffer.y * 1280;
    const float scale = narrow ? float(c.Framebuffer.x) / 1280.0f : float(c.Framebuffer.y) / 720.0f;
    const UiLayout& l = Layout();
    ASSERT_EQ(l.Canvases().size(), 1u);
    EXPECT_FLOAT_EQ(l.Canvases()[0].Scale, scale);
    // The reference size always fits: nothing laid out for it is cut or pushed together.
    EXPECT_GE(l.Canvases()[0].Size.y, 720.0f - 1e-3f);
    EXPECT_GE(l.Canvases()[0].Size.x, 1280.0f - 1e-3f);
    const PixelRect g = l.Find(gas)->Rect;
    EXPECT_NEAR(static_cast<float>(c.Framebuffer.x) - g.Max().x, 150.0f * scale, 1e-3f);
    EXPECT_NEAR(static_cast<float>(c.Framebuffer.y) - g.Max().y, 25.0f * scale, 1e-3f);
    EXPECT_NEAR(g.Size.x, 120.0f * scale, 1e-3f);
    const PixelRect w = l.Find(wheel)->Rect;
    EXPECT_NEAR(w.Min.x, 334.0f * scale, 1e-3f);
    EXPECT_NEAR(static_cast<float>(c.Framebuffer.y) - w.Max().y, 250.0f * scale, 1e-3f);
  }
}

// At the reference size the pixels are the engine's own rects, y flipped: anchors, pivots,
// stretching and scales about each pivot all agree with RectTransform::WorldRect.
TEST_F(UiLayoutTest, AtTheReferenceSizePixelsMatchTheWidgetModel) {
  SceneObject* canvas = NewCanvas();
  SceneObject* panel = Ui::CreateRect(canvas, "Panel", {0.5f, 0.5f}, {40, -30}, {600, 400});
  panel->GetTransform().SetLocalScale({1.25f, 0.8f, 1});
  SceneObject* inner = Ui::CreateStretched(panel, "Inner", 20);
  SceneObject* corner = Ui::CreateRect(inner, "Corner", {1, 1}, {-10, -10}, {80, 50});
  corner->GetTransform().SetLocalScale({2, 2, 1});
  auto* skewed = Ui::CreateRect(inner, "Skewed", {0.2f, 0.1f}, {5, 7}, {30, 40})->GetComponent<RectTransform>();
  skewed->AnchorMax = {0.6f, 0.3f};
  skewed->Pivot = {0.25f, 0.75f};
  const UiLayout& l = Layout();
  for (SceneObject* object : {panel, inner, corner, &skewed->Object()}) {
    SCOPED_TRACE(object->Name());
    const UiRect model = object->GetComponent<RectTransform>()->WorldRect();
    const PixelRect pixels = l.Find(object)->Rect;
    EXPECT_NEAR(pixels.Min.x, model.Min.x, 1e-3f);
    EXPECT_NEAR(pixels.Min.y, 720.0f - model.Max().y, 1e-3f);
    EXPECT_NEAR(pixels.Size.x, model.Size.x, 1e-3f);
    EXPECT_NEAR(pixels.Size.y, model.Size.y, 1e-3f);
  }
  EXPECT_NEAR(l.Find(corner)->Scale.x, 2.5f, 1e-5f);  // content scale: own times parents'
  EXPECT_NEAR(l.Find(corner)->Scale.y, 1.6f, 1e-5f);
}

// In a window wider or narrower than the reference, the widget model measures from the canvas
// as laid out, so rects read by scripts and interface triggers are where the widgets are drawn.
TEST_F(UiLayoutTest, InEveryWindowShapeTheModelsRectsAreTheDrawnOnes) {
  SceneObject* canvas = NewCanvas();
  SceneObject* right = Ui::CreateRect(canvas, "Right", {1, 0.5f}, {-90, 0}, {120, 60});
  SceneObject* band = Ui::CreateStretched(canvas, "Band", 40);
  SceneObject* inBand = Ui::CreateRect(band, "InBand", {0.75f, 0.25f}, {0, 0}, {50, 50});
  for (const glm::ivec2 size : {glm::ivec2{1280, 720}, glm::ivec2{2560, 1080}, glm::ivec2{1024, 768}}) {
    SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
    framebuffer = size;
    const UiLayout& l = Layout();
    const float scale = std::min(float(size.y) / 720.0f, float(size.x) / 1280.0f);
    EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->Size().x, float(size.x) / scale);
    for (SceneObject* object : {right, band, inBand}) {
      SCOPED_TRACE(object->Name());
      const UiRect model = object->GetComponent<RectTransform>()->WorldRect();
      const PixelRect pixels = l.Find(object)->Rect;
      EXPECT_NEAR(pixels.Min.x, model.Min.x * scale, 1e-2f);
      EXPECT_NEAR(pixels.Min.y, float(size.y) - model.Max().y * scale, 1e-2f);
      EXPECT_NEAR(pixels.Size.x, model.Size.x * scale, 1e-2f);
    }
  }
}

TEST_F(UiLayoutTest, DrawOrderIsSortOrderThenParentsBeforeChildrenInSiblingOrder) {
  SceneObject* top = NewCanvas("Top", 5);
  SceneObject* bottom = NewCanvas("Bottom", -1);
  SceneObject* a = Ui::CreateRect(top, "A", {0, 0}, {0, 0}, {10, 10});
  SceneObject* a1 = Ui::CreateRect(a, "A1", {0, 0}, {0, 0}, {10, 10});
  SceneObject* b = Ui::CreateRect(top, "B", {0, 0}, {0, 0}, {10, 10});
  SceneObject* hidden = Ui::CreateRect(top, "Hidden", {0, 0}, {0, 0}, {10, 10});
  Ui::CreateRect(hidden, "UnderHidden", {0, 0}, {0, 0}, {10, 10});
  hidden->SetActive(false);
  SceneObject* c = Ui::CreateRect(bottom, "C", {0, 0}, {0, 0}, {10, 10});
  b->SetAsFirstSibling();
  std::vector<std::string> order;
  for (const UiNode& node : Layout().Nodes()) order.push_back(node.Object->Name());
  EXPECT_EQ(order, (std::vector<std::string>{"Bottom", "C", "Top", "B", "A", "A1"}));
  EXPECT_EQ(layout.Nodes()[static_cast<std::size_t>(layout.IndexOf(a1))].Parent, layout.IndexOf(a));
  EXPECT_EQ(layout.Find(hidden), nullptr);
  (void)c;

  top->GetComponent<Canvas>()->SetEnabled(false);  // a disabled canvas draws nothing
  EXPECT_EQ(Layout().Nodes().size(), 2u);
}

TEST_F(UiLayoutTest, HitTestFindsTheTopmostRaycastTarget) {
  SceneObject* canvas = NewCanvas();
  SceneObject* under = Ui::CreateRect(canvas, "Under", {0, 0}, {100, 100}, {200, 200});
  Ui::AddImage(under, {1, 0, 0, 1});
  SceneObject* glass = Ui::CreateRect(canvas, "Glass", {0, 0}, {100, 100}, {200, 200});
  Image* glassImage = Ui::AddImage(glass, {1, 1, 1, 0.2f});
  SceneObject* label = Ui::CreateRect(canvas, "Label", {0, 0}, {100, 100}, {200, 200});
  Ui::AddText(label, "Not a target by default", 20, {1, 1, 1, 1});
  Ui::CreateRect(canvas, "Empty", {0, 0}, {100, 100}, {200, 200});  // no graphic at all

  const glm::vec2 inside = Pixel({150, 150});
  EXPECT_EQ(Layout().HitTest(inside)->Object, glass);
  glassImage->RaycastTarget = false;
  EXPECT_EQ(Layout().HitTest(inside)->Object, under);
  glassImage->RaycastTarget = true;
  glassImage->SetEnabled(false);
  EXPECT_EQ(Layout().HitTest(inside)->Object, under);
  EXPECT_EQ(Layout().HitTest(Pixel({50, 50})), nullptr);
}

}  // namespace
}  // namespace dm::test
