/*
 * Checks the quads and draw segments made from a laid-out canvas. Each case adds widgets, then
 * calls Build, which passes the current layout, a process-wide font atlas and a picture lookup
 * backed by the textures map to BuildUiBatch. Results are read back from the batch as four
 * vertices per quad in drawing order, so a graphic is found by its position in that order. The
 * batch holds just what the last Build produced, so it must be rebuilt after widgets or focus
 * change.
 */
#include "platform/ui_draw/ui_batch.h"

#include "platform/engine/ui_effects.h"
#include "platform/ui_draw/font_atlas.h"
#include "tests/platform/input/ui_fixture.h"

namespace dm::test {
namespace {

struct UiBatchTest : UiFixture {
  static FontAtlas& Fonts() {
    static FontAtlas fonts;
    static const bool loaded = [] {
      std::string error;
      return fonts.Load(&error);
    }();
    // Tested on every call, although the load runs once, so each test using the fonts reports a
    // failed load.
    EXPECT_TRUE(loaded);
    return fonts;
  }
  UiBatch batch;
  // The base fixture is constructed before this member, so NewCanvas can already be called here.
  SceneObject* canvas = NewCanvas();
  // The transparent comparator lets find take a string_view without building a std::string.
  std::map<std::string, unsigned, std::less<>> textures;

  UiBatchStats Build(const SceneObject* focused = nullptr) {
    return BuildUiBatch(Layout(), Fonts(), focused, [this](std::string_view name) {
      auto it = textures.find(name);
      // 0 stands for a picture nobody has drawn yet; such an image falls back to its plain colour.
      return it == textures.end() ? 0u : it->second;
    }, batch);
  }
  // Colours of the quads in order (one per quad).
  std::vector<std::uint32_t> QuadColors() const {
    std::vector<std::uint32_t> colors;
    // Steps one quad at a time and takes its third vertex to stand for the whole quad.
    for (std::size_t i = 0; i < batch.Vertices().size(); i += 4) colors.push_back(batch.Vertices()[i + 2].Color);
    return colors;
  }
};

TEST_F(UiBatchTest, AFullMenuScreenIsOneDrawCall) {
  // Six columns by ten rows: i % 6 picks the column and the integer division i / 6 the row, so
  // button 59 lands at (1000, 620). At 170 by 50 on a 180 by 60 pitch, none overlap.
  for (int i = 0; i < 60; ++i)
    AddButton(canvas, "Button " + std::to_string(i), {100.0f + 180.0f * static_cast<float>(i % 6), 80.0f + 60.0f * static_cast<float>(i / 6)},
              {170, 50});
  const UiBatchStats stats = Build();
  EXPECT_EQ(stats.Images, 60);
  EXPECT_EQ(stats.Texts, 60);
  ASSERT_EQ(batch.Segments().size(), 1u);
  EXPECT_EQ(batch.Segments()[0].QuadCount, batch.QuadCount());
  // Each button: its shadow, its shape, and the glyphs of "Button N" (no quad for the space).
  EXPECT_EQ(batch.QuadCount(), 60 * 2 + 10 * 7 + 50 * 8);
}

TEST_F(UiBatchTest, OnlyAChangeOfPictureCutsTheBatch) {
  auto picture = [&](const char* name, const char* texture) {
    SceneObject* object = Ui::CreateRect(canvas, name, {0.5f, 0.5f}, {0, 0}, {100, 100});
    Ui::AddImage(object, {1, 1, 1, 1})->Texture = texture;
  };
  textures = {{"MirrorLeft", 7}, {"MirrorRight", 9}};
  AddButton(canvas, "A", {200, 200});
  picture("Left", "MirrorLeft");
  AddButton(canvas, "B", {400, 200});
  picture("LeftAgain", "MirrorLeft");
  picture("Right", "MirrorRight");
  picture("NotDrawnYet", "MiniMap");  // no camera has drawn it: plain colour, no cut
  AddButton(canvas, "C", {600, 200});
  Build();
  // Quads without a picture fit into any segment: button A comes before the first picture yet
  // shares its segment, and B doesn't split the two uses of texture 7. Only the step from 7 to 9
  // cuts; what follows joins the second segment.
  ASSERT_EQ(batch.Segments().size(), 2u);
  EXPECT_EQ(batch.Segments()[0].Texture, 7u);
  EXPECT_EQ(batch.Segments()[1].Texture, 9u);
  EXPECT_EQ(batch.Segments()[0].QuadCount + batch.Segments()[1].QuadCount, batch.QuadCount());
}

TEST_F(UiBatchTest, ButtonTintsReachTheGraphicsOfTheButtonAndItsChildren) {
  Button* button = AddButton(canvas, "Play", {640, 360});
  Image* image = button->Object().GetComponent<Image>();
  Text* label = button->Object().FindChild("Text")->GetComponent<Text>();
  image->Color = {0.2f, 0.4f, 0.8f, 1};
  label->Color = {1, 1, 1, 1};
  struct Case {
    const char* Name;
    bool Pressed, Interactable;
    glm::vec4 Tint;
  };
  for (const Case& c : {Case{"normal", false, true, button->NormalTint}, Case{"pressed", true, true, button->PressedTint},
                        Case{"not interactable", false, false, button->DisabledTint}}) {
    SCOPED_TRACE(c.Name);
    button->Interactable = true;
    // The press happens while the button is still interactable, and the case's own value is set
    // after it. Both are put back at the end of the loop so the next tint starts from the normal
    // state.
    if (c.Pressed) button->Press();
    button->Interactable = c.Interactable;
    Build();
    const std::vector<std::uint32_t> colors = QuadColors();
    ASSERT_GE(colors.size(), 3u);
    EXPECT_EQ(colors[1], PackColor(image->Color * c.Tint));  // [0] is the shadow
    // The label is drawn after the button's shape, so the last quad is its final letter.
    EXPECT_EQ(colors.back(), PackColor(label->Color * c.Tint));
    button->Interactable = true;
    button->Release();
  }
}

TEST_F(UiBatchTest, EffectsAreOffsetCopiesUnderTheirGraphic) {
  SceneObject* badge = Ui::CreateRect(canvas, "Badge", {0, 0}, {100, 100}, {50, 50});
  Ui::AddImage(badge, {1, 1, 1, 0.5f}, SpriteShape::Circle);
  auto* outline = badge->AddComponent<Outline>();
  outline->EffectColor = {1, 0, 0, 1};
  outline->EffectDistance = {3, 3};
  auto* shadow = badge->AddComponent<Shadow>();
  shadow->EffectColor = {0, 0, 0, 0.8f};
  shadow->EffectDistance = {4, -6};  // right and down, in canvas units (y up)
  Build();
  // Four copies for the outline, one for the shadow, then the graphic itself on top.
  ASSERT_EQ(batch.QuadCount(), 6);
  const std::vector<std::uint32_t> colors = QuadColors();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(colors[static_cast<std::size_t>(i)], PackColor({1, 0, 0, 0.5f}));  // the graphic's alpha
  // An effect's alpha is multiplied by that of its graphic: 0.8 * 0.5 = 0.4.
  EXPECT_EQ(colors[4], PackColor({0, 0, 0, 0.4f}));
  EXPECT_EQ(colors[5], PackColor({1, 1, 1, 0.5f}));
  // Vertex 20 opens quad 5, the graphic, and vertex 16 opens quad 4, the shadow. The same corner
  // is compared, so the difference is the pure offset.
  const glm::vec2 graphic = batch.Vertices()[20].Position;
  EXPECT_EQ(batch.Vertices()[16].Position - graphic, glm::vec2(4, 6));  // pixels, y down

  shadow->SetEnabled(false);
  outline->SetEnabled(false);
  Build();
  EXPECT_EQ(batch.QuadCount(), 1);
}

// Three ways to be left out: an inactive object (which takes its label with it), zero alpha, and a
// disabled component. They must be missing from the statistics too.
TEST_F(UiBatchTest, HiddenAndInvisibleWidgetsAddNothing) {
  Button* hidden = AddButton(canvas, "Hidden", {200, 200});
  hidden->Object().SetActive(false);
  SceneObject* clear = Ui::CreateRect(canvas, "Clear", {0, 0}, {0, 0}, {100, 100});
  Ui::AddImage(clear, {1, 1, 1, 0});  // a click target drawn as nothing
  SceneObject* off = Ui::CreateRect(canvas, "Off", {0, 0}, {0, 0}, {100, 100});
  Ui::AddText(off, "off", 20, {1, 1, 1, 1})->SetEnabled(false);
  const UiBatchStats stats = Build();
  EXPECT_EQ(batch.QuadCount(), 0);
  EXPECT_EQ(stats.Images + stats.Texts, 0);
}

TEST_F(UiBatchTest, TheFocusRingIsDrawnLastAroundTheFocusedWidget) {
  Button* play = AddButton(canvas, "Play", {640, 360});
  Build();
  const int without = batch.QuadCount();
  Build(&play->Object());
  ASSERT_EQ(batch.QuadCount(), without + 2);  // a dark halo and the bright ring
  // The last four vertices are the bright ring, and the first of them is its top-left corner, so
  // both coordinates must be smaller than the widget's.
  const UiVertex& ring = batch.Vertices()[batch.Vertices().size() - 4];
  EXPECT_EQ(ring.Shape.x, static_cast<float>(UiShapeKind::Frame));
  const PixelRect rect = Layout().Find(&play->Object())->Rect;
  EXPECT_LT(ring.Position.x, rect.Min.x);
  EXPECT_LT(ring.Position.y, rect.Min.y);
}

}  // namespace
}  // namespace dm::test
