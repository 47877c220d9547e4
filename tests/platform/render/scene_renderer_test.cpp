// Draws real frames on a GL context (Mesa's llvmpipe under Xvfb; see CMakeLists.txt) and
// checks what a player would see: the yard against stored pictures at every quality level,
// shadows, smoothed edges, cameras, layers, render textures, particles and the GL state left
// for the interface drawer. DM_UPDATE_REFERENCES=1 rewrites the stored pictures.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "platform/render/particle_simulation.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_environment.h"
#include "platform/render/render_textures.h"
#include "platform/render/scene_renderer.h"
#include "tests/platform/render/renderer_fixture.h"
#include "tests/support/gl_harness.h"
#include "tests/support/log_capture.h"
#include "tests/support/render_scenes.h"

namespace dm::test {
namespace {

using Renderer = RendererFixture;

// The yard is built once and redrawn at each level on the same renderer, so a level is also tested
// on top of whatever the level before it left behind.
TEST_F(Renderer, TheYardMatchesItsPicturesAtEveryQualityLevel) {
  BuildReferenceYard(*engine);
  // The variable is tested for null first because a std::string cannot be built from a null
  // pointer. Only the exact text "1" turns updating on.
  const bool update = std::getenv("DM_UPDATE_REFERENCES") && std::string(std::getenv("DM_UPDATE_REFERENCES")) == "1";
  for (int level = 0; level < QualitySettings::LevelCount; ++level) {
    SCOPED_TRACE("quality level " + std::to_string(level));
    QualitySettings::SetQualityLevel(level, true);
    const Image image = Draw();
    const std::string name = "yard_level_" + std::to_string(level);
    // Saved before the comparison, so a level that fails still has its picture on disk for the
    // messages below to point at.
    Save(image, name);
    const std::string reference = (ReferenceDir / (name + ".png")).string();
    // An update run compares nothing and so cannot fail on a changed picture, only on a file it
    // cannot write.
    if (update) {
      ASSERT_TRUE(WritePng(reference, image)) << reference;
      continue;
    }
    Image stored;
    // ASSERT leaves the whole test, so a missing picture at one level also leaves the later levels
    // unchecked.
    ASSERT_TRUE(ReadPng(reference, &stored)) << "missing " << reference << " (DM_UPDATE_REFERENCES=1 writes it)";
    const ImageDifference d = Compare(image, stored);
    // The mean alone would let a small, badly wrong patch through: 1500 pixels off by 100 in a 480
    // x 270 picture add only about 1.16 to it. They are about 1.2% of the pixels, which is what
    // the outlier limit is for.
    EXPECT_LT(d.MeanAbsolute, 1.5) << "see " << (OutputDir / (name + ".png"));
    EXPECT_LT(d.OutlierFraction, 0.01) << "see " << (OutputDir / (name + ".png"));
  }
}

// Levels count from zero here, so the name's level two is index 1: index 0 must show no shadow and
// each later index must show one.
TEST_F(Renderer, ThePillarCastsAShadowFromLevelTwoOn) {
  const ReferenceYard yard = BuildReferenceYard(*engine);
  // Both pixels are worked out once, since the loop changes only the quality and leaves camera and
  // window alone.
  const glm::ivec2 shadowed = ProjectToPixel(*yard.View, yard.ShadowedGround, gl.Size());
  const glm::ivec2 lit = ProjectToPixel(*yard.View, yard.LitGround, gl.Size());
  for (int level = 0; level < QualitySettings::LevelCount; ++level) {
    SCOPED_TRACE("quality level " + std::to_string(level));
    QualitySettings::SetQualityLevel(level, true);
    const Image image = Draw();
    const float inShadow = image.MeanLuminance(shadowed.x, shadowed.y, 2);
    const float inSun = image.MeanLuminance(lit.x, lit.y, 2);
    if (level == 0) {
      EXPECT_NEAR(inShadow, inSun, 6.0f);
    } else {
      // A ratio rather than a fixed gap, so it holds however bright a level draws the ground:
      // sunlit ground at 150 needs the shadow below 105.
      EXPECT_LT(inShadow, inSun * 0.7f);
      EXPECT_GT(renderer.ShadowMapSize(), 0);
    }
  }
  // The settings screen's own switch: shadows off at a high level.
  QualitySettings::SetShadows(ShadowQuality::Disable);
  // The loop has left the highest level in force, so the shadow can be missing here only because
  // of the switch.
  const Image off = Draw();
  EXPECT_NEAR(off.MeanLuminance(shadowed.x, shadowed.y, 2), off.MeanLuminance(lit.x, lit.y, 2), 6.0f);
  EXPECT_EQ(renderer.ShadowMapSize(), 0);
}

// Pixels between the two flat colours along a black edge leaning across white.
int IntermediatePixels(const Image& image) {
  int count = 0;
  // Leaves out 40 rows at the top and at the bottom: of 270 rows, 40 to 229 are counted. An image
  // of 80 rows or fewer gives 0.
  for (int y = 40; y < image.Height - 40; ++y)
    for (int x = 0; x < image.Width; ++x) {
      const float l = image.Luminance(x, y);
      // Both limits are exclusive, and the room beyond them lets the flat black and white be
      // slightly off without being counted.
      if (l > 30.0f && l < 200.0f) ++count;
    }
  return count;
}

TEST_F(Renderer, AntiAliasingSmoothsEdgesAndSwitchesWithoutANewWindow) {
  // Fog would tint the flat black and white, and the count could take that for smoothed edges.
  RenderEnvironment::Current().FogDensity = 0.0f;
  Camera* camera = AddCamera(*engine, {0, 0, -10}, {0, 0, 0}, 40.0f);
  (void)camera;
  SceneObject* wall = AddMesh(*engine, "Wall", Meshes::Plane({60, 60}), {0, 0, 5}, {1, 1, 1, 1});
  wall->GetTransform().SetLocalEulerDegrees({-90, 0, 0});  // facing the camera
  wall->GetComponent<MeshRenderer>()->Surface.Unlit = true;
  SceneObject* blade = AddMesh(*engine, "Blade", Meshes::Box({1.5f, 12, 0.5f}), {0, 0, 0}, {0, 0, 0, 1});
  // The lean makes the edges cross the pixel rows at varying places. An upright edge could lie
  // exactly on a pixel border and show no mixed pixels even when smoothed.
  blade->GetTransform().SetLocalEulerDegrees({0, 0, 27});
  // Unlit on both objects, so that shading adds no greys and mixed pixels can come only from the
  // blade's edges.
  blade->GetComponent<MeshRenderer>()->Surface.Unlit = true;

  struct Case {
    int Value;
    bool Smooth;
  };
  // The order matters: 0 returns after 3, so a renderer that went on smoothing once it had started
  // would fail there. The second 0 also overwrites the picture saved by the first.
  for (const Case c : {Case{0, false}, Case{2, true}, Case{3, true}, Case{0, false}, Case{1, true}}) {
    SCOPED_TRACE("anti-aliasing " + std::to_string(c.Value));
    QualitySettings::SetAntiAliasing(c.Value);
    const Image image = Draw();
    Save(image, "edge_aa_" + std::to_string(c.Value));
    const int between = IntermediatePixels(image);
    if (c.Smooth) {
      EXPECT_GT(renderer.MsaaSamples(), 0);
      // The 190 counted rows each cross two edges, about 380 crossings, so 200 leaves room for
      // crossings whose mix falls outside the counted range.
      EXPECT_GT(between, 200);  // both long edges of the blade, top to bottom
    } else {
      EXPECT_EQ(renderer.MsaaSamples(), 0);
      EXPECT_EQ(between, 0);
    }
  }
}

TEST_F(Renderer, CamerasDrawByDepthIntoViewportsAndHonourLayers) {
  RenderEnvironment::Current().FogDensity = 0.0f;
  QualitySettings::SetQualityLevel(0, true);
  // Red and green fill the same space, so the colour of a pixel tells which layer its camera drew.
  SceneObject* red = AddMesh(*engine, "Red", Meshes::Box({4, 4, 4}), {0, 0, 0}, {1, 0, 0, 1});
  red->GetComponent<MeshRenderer>()->Surface.Unlit = true;
  SceneObject* green = AddMesh(*engine, "Green", Meshes::Box({4, 4, 4}), {0, 0, 0}, {0, 1, 0, 1});
  green->GetComponent<MeshRenderer>()->Surface.Unlit = true;
  // Red keeps its default layer, so bit 5 of the masks below is all that tells the two boxes
  // apart.
  green->SetLayer(5);
  Camera* left = AddCamera(*engine, {0, 0, -10}, {0, 0, 0}, 40.0f);
  // Position, then size, as fractions of the window: this is the left 240 of 480 columns.
  left->Viewport = {0, 0, 0.5f, 1};
  left->CullingMask = ~(1u << 5);  // sees red only
  Camera* right = AddCamera(*engine, {0, 0, -10}, {0, 0, 0}, 40.0f);
  right->Viewport = {0.5f, 0, 0.5f, 1};
  right->CullingMask = 1u << 5;  // sees green only
  Camera* inset = AddCamera(*engine, {0, 0, -10}, {0, 0, 0}, 40.0f);
  inset->Viewport = {0.0f, 0.0f, 0.2f, 0.2f};  // bottom-left corner, over the left camera
  inset->CullingMask = 1u << 5;
  inset->Depth = 5;
  // The left camera's colours stay, which the corner check below relies on, while its depths go,
  // so they cannot hide the green box.
  inset->ClearDepthOnly = true;

  // A frame without the inset comes first, as the baseline for what the left camera draws in that
  // corner.
  inset->SetEnabled(false);
  const Image plain = Draw();
  inset->SetEnabled(true);
  const Image image = Draw();
  Save(image, "cameras");
  const int w = image.Width, h = image.Height;
  EXPECT_EQ(image.At(w / 4, h / 2), glm::ivec4(255, 0, 0, 255));
  EXPECT_EQ(image.At(3 * w / 4, h / 2), glm::ivec4(0, 255, 0, 255));
  // The overlay draws its green box in the corner and keeps the left camera's picture around it.
  const glm::ivec2 insetCentre(w / 10, h - h / 10), insetCorner(w / 5 - 2, h - 2);
  // Image rows run downwards but the viewport starts at the bottom, hence h - h / 10. In a 480 x
  // 270 window the centre is (48, 243) and the corner (94, 268), both inside the inset's 96 x 54
  // pixels.
  EXPECT_EQ(image.At(insetCentre.x, insetCentre.y), glm::ivec4(0, 255, 0, 255));
  // Shows that the green above comes from the inset and was not there without it.
  EXPECT_NE(plain.At(insetCentre.x, insetCentre.y), glm::ivec4(0, 255, 0, 255));
  EXPECT_EQ(image.At(insetCorner.x, insetCorner.y), plain.At(insetCorner.x, insetCorner.y));

  // Drawn first (lower depth), the overlay is covered by the left camera.
  inset->Depth = -5;
  const Image under = Draw();
  EXPECT_EQ(under.At(insetCentre.x, insetCentre.y), plain.At(insetCentre.x, insetCentre.y));
  // One box for each of the three cameras. The inset's box still counts, though the left camera
  // then paints over it.
  EXPECT_GE(renderer.DrawCalls(), 3);
}

TEST_F(Renderer, ARenderTextureCameraFillsItsNamedTexture) {
  RenderEnvironment::Current().FogDensity = 0.0f;
  SceneObject* box = AddMesh(*engine, "Box", Meshes::Box({2, 2, 2}), {0, 0, 0}, {0, 0, 1, 1});
  box->GetComponent<MeshRenderer>()->Surface.Unlit = true;
  box->SetLayer(3);
  Camera* main = AddCamera(*engine, {0, 0, -10}, {0, 0, 0});
  // The main camera leaves out the box's layer, so blue can reach the texture only through the
  // mirror camera.
  main->CullingMask = ~(1u << 3);
  Camera* mirror = AddCamera(*engine, {0, 0, -6}, {0, 0, 0});
  mirror->TargetTexture = "RearMirror";
  mirror->TargetSize = {128, 64};
  mirror->CullingMask = 1u << 3;
  // Naming a target on the camera creates nothing yet; an unknown name gives 0, and the texture
  // appears with the first drawn frame.
  EXPECT_EQ(RenderTextures::Find("RearMirror"), 0u);

  const Image screen = Draw();
  const unsigned texture = RenderTextures::Find("RearMirror");
  ASSERT_NE(texture, 0u);
  EXPECT_EQ(RenderTextures::Size("RearMirror"), glm::ivec2(128, 64));
  EXPECT_NE(screen.At(screen.Width / 2, screen.Height / 2), glm::ivec4(0, 0, 255, 255));  // not on screen
  const Image picture = gl.ReadTexture(texture, {128, 64});
  Save(picture, "mirror_texture");
  EXPECT_EQ(picture.At(64, 32), glm::ivec4(0, 0, 255, 255));
  // The corner must differ from the middle, or a texture cleared to plain blue would pass.
  EXPECT_NE(picture.At(2, 2), glm::ivec4(0, 0, 255, 255));

  mirror->TargetSize = {256, 128};  // a resize keeps the texture's name
  Draw();
  EXPECT_EQ(RenderTextures::Find("RearMirror"), texture);
  EXPECT_EQ(RenderTextures::Size("RearMirror"), glm::ivec2(256, 128));
}

// A screen material shows a camera's picture, unlit, as a mirror's glass does; a screen with no
// picture shows its colour; and the camera drawing a picture never draws the screen showing it
// (it would read what it writes).
TEST_F(Renderer, AScreenShowsItsCamerasPictureButNeverToThatCamera) {
  // Set up before the first draw, so that the count at the end covers the whole test.
  LogCapture log;
  RenderEnvironment::Current().FogDensity = 0.0f;
  SceneObject* box = AddMesh(*engine, "Box", Meshes::Box({2, 2, 2}), {0, 0, 20}, {0, 0, 1, 1});
  box->GetComponent<MeshRenderer>()->Surface.Unlit = true;
  box->SetLayer(3);
  Camera* main = AddCamera(*engine, {0, 0, -10}, {0, 0, 0});
  // The main camera cannot see the box itself, so blue on the screen must come from the picture.
  main->CullingMask = ~(1u << 3);
  // The picture's camera looks at the blue box through the screen, which it must leave out.
  Camera* picture = AddCamera(*engine, {0, 0, -2}, {0, 0, 20}, 20.0f);
  picture->TargetTexture = "Monitor";
  picture->TargetSize = {64, 64};
  // A lower depth draws first, so the picture is ready when the main camera draws the screen in
  // the same frame.
  picture->Depth = -10;
  SceneObject* screen = AddMesh(*engine, "Screen", Meshes::Box({3, 3, 0.1f}), {0, 0, 0}, {1, 1, 1, 1});
  screen->GetComponent<MeshRenderer>()->Surface.Screen = "Monitor";
  SceneObject* blank = AddMesh(*engine, "Blank", Meshes::Box({1, 1, 0.1f}), {3, 0, 0}, {1, 0, 0, 1});
  blank->GetComponent<MeshRenderer>()->Surface.Screen = "NoSuchPicture";

  const Image frame = Draw();
  Save(frame, "screen_material");
  // The screen is 0.1 thick, so z = -0.05 is the middle of the face turned to the camera.
  const glm::ivec2 middle = ProjectToPixel(*main, {0, 0, -0.05f}, gl.Size());
  const glm::ivec4 shown = frame.At(middle.x, middle.y);
  // The screen's own colour is white, with red at 255, so a low red shows that the picture
  // replaced it.
  EXPECT_LT(shown.r, 20);
  EXPECT_GT(shown.b, 235) << "the box's blue, drawn unlit through the screen";
  const glm::ivec2 side = ProjectToPixel(*main, {3, 0, -0.05f}, gl.Size());
  const glm::ivec4 red = frame.At(side.x, side.y);
  EXPECT_GT(red.r, 235);
  EXPECT_LT(red.b, 20) << "no picture yet: the screen's own colour";
  const Image seen = gl.ReadTexture(RenderTextures::Find("Monitor"), {64, 64});
  EXPECT_EQ(seen.At(32, 32), glm::ivec4(0, 0, 255, 255)) << "the picture's camera saw past its own screen";
  // GL need not report an error when a texture is read while being drawn into, so this count does
  // not replace the pixel check above.
  EXPECT_EQ(log.Count(Log::Level::Error, "render", "GL error"), 0);
}

TEST_F(Renderer, MeshesBatchByMeshAndRefreshWhenTheirVersionMoves) {
  QualitySettings::SetQualityLevel(0, true);
  RenderEnvironment::Current().FogDensity = 0.0f;
  AddCamera(*engine, {0, 12, -30}, {0, 0, 0});
  // The fifty crates share this one mesh, which is what lets them go out in a single draw.
  const MeshPtr crate = Meshes::Box({1, 1, 1});
  // Ten to a row, five rows: crate 37 stands at x = 7 * 2 - 9 = 5 and z = 3 * 2 = 6.
  for (int i = 0; i < 50; ++i)
    AddMesh(*engine, "Crate", crate, {static_cast<float>(i % 10) * 2.0f - 9.0f, 0.5f, static_cast<float>(i / 10) * 2.0f},
            {0.8f, 0.6f, 0.3f, 1});
  // The marker has a mesh of its own, so recolouring its vertices later leaves the crates alone.
  const MeshPtr tint = Meshes::Box({3, 3, 3});
  SceneObject* marker = AddMesh(*engine, "Marker", tint, {0, 6, 0}, {1, 1, 1, 1});
  marker->GetComponent<MeshRenderer>()->Surface.Unlit = true;

  Image image = Draw();
  EXPECT_EQ(renderer.DrawCalls(), 3);  // the crates, the marker, the sky
  // A box has 12 triangles and the sky is a single one: 600 + 12 + 1 = 613.
  EXPECT_EQ(renderer.Triangles(), 50 * 12 + 12 + 1);
  const glm::ivec2 at = ProjectToPixel(*engine->FindObjectOfType<Camera>(), {0, 6, 0}, gl.Size());
  EXPECT_EQ(image.At(at.x, at.y).g, image.At(at.x, at.y).r);  // white

  for (MeshVertex& v : tint->Vertices) v.Color = {1, 0, 0, 1};
  // The mesh pointer stays the same after the edit, so the raised version is what tells the
  // renderer to take the vertices again.
  ++tint->Version;
  image = Draw();
  EXPECT_EQ(image.At(at.x, at.y), glm::ivec4(255, 0, 0, 255));
}

TEST_F(Renderer, ParticlesShowAsSoftBlendedSprites) {
  ParticleSimulation simulation(*engine);
  // The engine gets a pointer to a local of this test, which is why the test ends by taking the
  // system out again.
  engine->AddSystem(&simulation);
  RenderEnvironment::Current().FogDensity = 0.0f;
  QualitySettings::SetQualityLevel(5, true);
  AddCamera(*engine, {0, 1, -6}, {0, 1, 0});
  SceneObject* wall = AddMesh(*engine, "Wall", Meshes::Plane({40, 40}), {0, 0, 6}, {0.05f, 0.05f, 0.05f, 1});
  wall->GetTransform().SetLocalEulerDegrees({-90, 0, 0});
  wall->GetComponent<MeshRenderer>()->Surface.Unlit = true;
  const Image before = Draw();

  SceneObject* smoke = engine->CreateObject("Smoke");
  {
    Engine::BuildScope scope(*engine);
    auto* system = smoke->AddComponent<ParticleSystem>();
    system->EmissionRate = 200.0f;
    system->StartLifetime = 1.5f;
    system->StartSpeed = 0.8f;
    system->StartSize = 0.6f;
    system->EndSize = 1.4f;
    system->StartColor = {0.9f, 0.9f, 0.9f, 0.6f};
    system->EndColor = {0.9f, 0.9f, 0.9f, 0.0f};
  }
  // Sixty steps make one second: at 200 a second that is about 200 particles, none of them past
  // its 1.5 second life.
  for (int i = 0; i < 60; ++i) {
    // Time moves only when the test moves it; without this the frames would pass with no time for
    // the smoke to rise.
    clock.Advance(1.0 / 60.0);
    engine->RunFrame();
  }
  const Image after = Draw();
  Save(after, "particles");
  const glm::ivec2 centre = ProjectToPixel(*engine->FindObjectOfType<Camera>(), {0, 0.6f, 0}, gl.Size());
  EXPECT_GT(after.MeanLuminance(centre.x, centre.y, 3), before.MeanLuminance(centre.x, centre.y, 3) + 40.0f);
  // Soft: the brightness falls off towards the plume's edge instead of stopping at a square.
  EXPECT_LT(after.MeanLuminance(centre.x, centre.y - 5, 1), 255.0f);
  // TearDown calls Shutdown again afterwards, so it has to bear a second call.
  engine->Shutdown();
  // The engine belongs to the fixture and outlives the simulation, so the pointer must go before
  // the test returns. An ASSERT added above would skip this.
  engine->RemoveSystem(&simulation);
}

TEST_F(Renderer, LeavesTheWindowsFramebufferReadyForTheInterface) {
  BuildReferenceYard(*engine);
  QualitySettings::SetQualityLevel(5, true);
  Draw();
  // They start at -1 so that a query which writes nothing cannot pass for the 0 expected below.
  GLint drawFramebuffer = -1, readFramebuffer = -1, program = -1, vertexArray = -1;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
  EXPECT_EQ(drawFramebuffer, 0);
  EXPECT_EQ(readFramebuffer, 0);
  EXPECT_EQ(program, 0);
  EXPECT_EQ(vertexArray, 0);
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], gl.Size().x);
  EXPECT_EQ(viewport[3], gl.Size().y);
  // GL keeps an error until it is asked for, so this also catches one raised earlier, during the
  // draw.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A plain TEST, because the fixture opens whichever kind of context the environment chooses, while
// this one must ask for ES itself.
TEST(RendererOnEmbeddedGl, TheShadersBuildAsGles3) {
  GlHarness gl;
  std::string error;
  if (!gl.Open(64, 64, &error, true)) GTEST_SKIP() << "no OpenGL ES 3.0 context here: " << error;
  // Declared after the harness and so destroyed before it, while the context still exists.
  SceneRenderer renderer;
  ASSERT_TRUE(renderer.Initialize(&error)) << error;
  EXPECT_TRUE(renderer.IsEmbeddedContext());
  SimulatedClock clock;
  Engine engine(clock);
  BuildReferenceYard(engine);
  // Levels without shadows, with hard and with soft ones: each its own variant of the shader.
  for (const int level : {0, 1, 3}) {
    QualitySettings::SetQualityLevel(level, true);
    renderer.Render(engine, gl.Size());
    EXPECT_GT(renderer.DrawCalls(), 2) << "level " << level;
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  // The settings are shared by the whole process and no fixture resets them here, so later tests
  // would otherwise start at level 3.
  QualitySettings::ResetToDefaults();
  engine.Shutdown();
}

}  // namespace
}  // namespace dm::test
