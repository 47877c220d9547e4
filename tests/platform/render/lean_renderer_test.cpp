// What keeps the renderer lean on a weak GPU, checked on real frames: the shadow map is drawn
// again only when something it shows moved, far objects draw their coarse meshes and nothing
// past their draw distance, multisampling asks only for counts the context offers, and the
// pass profiler accounts for every pass it ran; the lit shader comes in every variant it may be
// asked for, and only materials with a detail map or waves pay for them.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "platform/engine/scene_object.h"
#include "platform/render/gl_program.h"
#include "platform/render/lod_mesh_renderer.h"
#include "platform/render/pass_profiler.h"
#include "platform/render/quality_settings.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/shader_sources.h"
#include "platform/render/texture.h"
#include "tests/platform/render/renderer_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/render_scenes.h"

namespace dm::test {
namespace {

using LeanRenderer = RendererFixture;

// How far the luminance strays from its mean over a square around (x, y): a smoothly lit flat
// colour gives little, a pattern far more.
float Spread(const Image& image, glm::ivec2 centre, int half) {
  float sum = 0.0f, squares = 0.0f;
  int n = 0;
  for (int y = centre.y - half; y <= centre.y + half; ++y)
    for (int x = centre.x - half; x <= centre.x + half; ++x, ++n) {
      const float l = image.Luminance(x, y);
      sum += l, squares += l * l;
    }
  const float mean = sum / float(n);
  return std::sqrt(std::max(squares / float(n) - mean * mean, 0.0f));
}

// Mean luminance difference of two pictures over a square around (x, y).
float Difference(const Image& a, const Image& b, glm::ivec2 centre, int half) {
  float sum = 0.0f;
  int n = 0;
  for (int y = centre.y - half; y <= centre.y + half; ++y)
    for (int x = centre.x - half; x <= centre.x + half; ++x, ++n) sum += std::abs(a.Luminance(x, y) - b.Luminance(x, y));
  return n ? sum / float(n) : 0.0f;
}

TEST_F(LeanRenderer, EveryLitVariantBuilds) {
  // A variant that fails falls back to the full one, which would hide the fault in a picture.
  for (int shadows = 0; shadows <= 2; ++shadows)
    for (const bool lamps : {false, true})
      for (const bool fog : {false, true})
        for (const bool detail : {false, true})
          for (const bool ripples : {false, true})
            for (const bool screen : {false, true}) {
              const Shaders::LitVariant variant{shadows, lamps, fog, detail, ripples, screen};
              GlProgram program;
              std::string error;
              EXPECT_TRUE(program.Build("lit", Shaders::LitVertex(), Shaders::LitFragment(variant),
                                        renderer.IsEmbeddedContext(), &error))
                  << "variant " << variant.Index() << ": " << error;
            }
}

TEST_F(LeanRenderer, TheGroundsDetailMapAndTheWatersWavesShowUnderEveryShadowMode) {
  LogCapture log;
  AddSun(*engine, {0.3f, -1.0f, 0.6f});
  Camera* camera = AddCamera(*engine, {0, 7, -9}, {0, 0, 3});
  // Black and white squares a metre across in all three patterns, so the mix does not matter.
  auto checker = std::make_shared<Texture>();
  checker->Width = checker->Height = 4;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const std::uint8_t v = (x + y) % 2 ? 255 : 0;
      checker->Pixels.insert(checker->Pixels.end(), {v, v, v, 255});
    }
  auto* ground = engine->CreateObject("Ground")->AddComponent<MeshRenderer>();
  ground->MeshData = Meshes::Plane({40.0f, 40.0f});
  ground->Surface.Color = {0.45f, 0.55f, 0.35f, 1.0f};
  ground->Surface.DetailScale = 0.25f;
  SceneObject* pond = engine->CreateObject("Pond");
  pond->GetTransform().SetPosition({0.0f, 0.05f, 8.0f});
  auto* water = pond->AddComponent<MeshRenderer>();
  water->MeshData = Meshes::Plane({16.0f, 8.0f});
  water->Surface.Color = {0.16f, 0.34f, 0.44f, 0.8f};
  water->Surface.Transparent = true;
  water->Surface.Roughness = 0.06f;
  water->CastShadows = false;
  const glm::ivec2 groundPixel = ProjectToPixel(*camera, {0.0f, 0.0f, -1.0f}, gl.Size());
  const glm::ivec2 waterPixel = ProjectToPixel(*camera, {0.0f, 0.05f, 8.0f}, gl.Size());

  for (const int level : {0, 1, 3}) {  // no shadows, hard ones, soft ones
    SCOPED_TRACE("quality level " + std::to_string(level));
    QualitySettings::SetQualityLevel(level, true);
    ground->Surface.Detail = nullptr;
    water->Surface.Ripples = 0.0f;
    const Image plain = Draw();
    ground->Surface.Detail = checker;
    const Image detailed = Draw();
    water->Surface.Ripples = 0.3f;
    const Image rippled = Draw();
    Save(rippled, "detail_and_waves_level_" + std::to_string(level));
    const float flat = Spread(plain, groundPixel, 20), patterned = Spread(detailed, groundPixel, 20);
    EXPECT_GT(patterned, 4.0f * flat + 5.0f) << "the checker shows on the ground";
    EXPECT_GT(Difference(detailed, rippled, waterPixel, 12), 2.0f) << "the waves move the water's light";
    EXPECT_LT(Difference(detailed, rippled, groundPixel, 12), 0.5f) << "only the water has waves";
  }
  EXPECT_EQ(log.Count(Log::Level::Error, "render"), 0) << "a shader variant failed to build";
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(LeanRenderer, TheShadowMapIsRedrawnOnlyWhenTheSunOrACasterMoves) {
  ReferenceYard yard = BuildReferenceYard(*engine);
  QualitySettings::SetQualityLevel(3, true);
  Draw();
  const int first = renderer.ShadowMapRenders();
  EXPECT_GE(first, 1);
  const Image still = Draw();
  Draw();
  EXPECT_EQ(renderer.ShadowMapRenders(), first) << "nothing moved, yet the map was drawn again";

  // A caster moves: the map follows, and the shadow on the ground with it.
  SceneObject* pillar = engine->Find("Pillar");
  ASSERT_NE(pillar, nullptr);
  pillar->GetTransform().SetPosition(pillar->GetTransform().Position() + glm::vec3(0.0f, 0.0f, 3.0f));
  const Image moved = Draw();
  EXPECT_EQ(renderer.ShadowMapRenders(), first + 1);
  const glm::ivec2 shadowed = ProjectToPixel(*yard.View, yard.ShadowedGround, gl.Size());
  EXPECT_GT(moved.MeanLuminance(shadowed.x, shadowed.y, 2), still.MeanLuminance(shadowed.x, shadowed.y, 2) + 10.0f);

  // So does a new sun.
  SceneObject* sun = nullptr;
  for (SceneObject* root : engine->RootObjects())
    if (root->GetComponent<DirectionalLight>()) sun = root;
  ASSERT_NE(sun, nullptr);
  sun->GetTransform().SetRotation(LookRotation(glm::normalize(glm::vec3(-0.3f, -1.0f, 0.4f))));
  Draw();
  EXPECT_EQ(renderer.ShadowMapRenders(), first + 2);

  // And a map of another size.
  QualitySettings::SetShadowResolution(ShadowResolution::Low);
  Draw();
  EXPECT_EQ(renderer.ShadowMapRenders(), first + 3);
}

TEST_F(LeanRenderer, FarObjectsDrawTheirCoarseMeshAndNothingPastTheDrawDistance) {
  QualitySettings::SetQualityLevel(0, true);  // no shadow pass to count the ball's triangles twice
  AddSun(*engine, {0.3f, -1.0f, 0.2f});
  Camera* camera = AddCamera(*engine, {0, 2, -10}, {0, 2, 0});
  SceneObject* ball = engine->CreateObject("Ball");
  auto* lod = ball->AddComponent<LodMeshRenderer>();
  lod->MeshData = Meshes::Sphere(1.0f, 16, 32);
  lod->Coarser.push_back({Meshes::Box({2, 2, 2}), 40.0f});
  lod->DrawDistance = 150.0f;
  const auto trianglesAt = [&](float z) {
    camera->GetTransform().SetPosition({0, 2, z});
    Draw();
    return renderer.Triangles();
  };
  const long long empty = [&] {
    ball->SetActive(false);
    Draw();
    ball->SetActive(true);
    return renderer.Triangles();
  }();
  EXPECT_EQ(trianglesAt(-10.0f) - empty, static_cast<long long>(lod->MeshData->Indices.size() / 3));
  EXPECT_EQ(trianglesAt(-100.0f) - empty, 12);  // the box
  EXPECT_EQ(trianglesAt(-200.0f) - empty, 0);
}

TEST_F(LeanRenderer, MultisamplingUsesOnlyCountsTheContextOffers) {
  BuildReferenceYard(*engine);
  const std::vector<int> offered = renderer.SupportedSampleCounts();
  for (int value = 0; value <= 3; ++value) {
    SCOPED_TRACE("anti-aliasing " + std::to_string(value));
    QualitySettings::SetAntiAliasing(value);
    Draw();
    if (value == 0 || offered.empty()) {
      EXPECT_EQ(renderer.MsaaSamples(), 0);
      continue;
    }
    EXPECT_NE(std::find(offered.begin(), offered.end(), renderer.MsaaSamples()), offered.end());
    // The most offered up to the count asked for, else the fewest offered.
    const int asked = 1 << value;
    int expected = offered.front();
    for (int c : offered)
      if (c <= asked) expected = c;
    EXPECT_EQ(renderer.MsaaSamples(), expected);
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(LeanRenderer, PastItsShadowDistanceAnObjectIsDrawnButCastsNoShadow) {
  QualitySettings::SetQualityLevel(3, true);
  AddSun(*engine, {0.3f, -1.0f, 0.2f});
  AddCamera(*engine, {0, 2, -10}, {0, 2, 0});
  SceneObject* ground = engine->CreateObject("Ground");
  ground->GetTransform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<MeshRenderer>()->MeshData = Meshes::Box({30, 1, 30});
  SceneObject* stone = engine->CreateObject("Stone");
  stone->GetTransform().SetPosition({0, 1, 0});
  auto* lod = stone->AddComponent<LodMeshRenderer>();
  lod->MeshData = Meshes::Sphere(1.0f, 16, 32);
  const long long stoneTriangles = static_cast<long long>(lod->MeshData->Indices.size() / 3);
  // Each change of reach changes the casters, so the shadow map is drawn anew every time.
  const auto trianglesWithReach = [&](float reach) {
    lod->ShadowDistance = reach;
    const int maps = renderer.ShadowMapRenders();
    Draw();
    EXPECT_EQ(renderer.ShadowMapRenders(), maps + 1) << "reach " << reach;
    return renderer.Triangles();
  };
  const long long casting = trianglesWithReach(0.0f);  // no limit
  EXPECT_EQ(trianglesWithReach(5.0f), casting - stoneTriangles);  // the stone is 9 m off
  EXPECT_EQ(trianglesWithReach(20.0f), casting);
}

TEST_F(LeanRenderer, TheProfilerAccountsForEveryPassItRan) {
  BuildReferenceYard(*engine);
  QualitySettings::SetQualityLevel(3, true);
  PassProfiler& profiler = renderer.Profiler();
  for (const auto method : {PassProfiler::Method::TimerQueries, PassProfiler::Method::FinishedPasses}) {
    SCOPED_TRACE(method == PassProfiler::Method::TimerQueries ? "timer queries" : "finished passes");
    Draw();
    profiler.Start(method);
    for (int i = 0; i < 4; ++i) Draw();
    const int drawCalls = renderer.DrawCalls();
    const long long triangles = renderer.Triangles();
    Draw();  // closes the fourth frame
    profiler.Stop();
    const FrameProfile& totals = profiler.Totals();
    EXPECT_EQ(totals.Frames, 4);
    long long calls = 0, tris = 0;
    for (int p = 0; p < RenderPassCount; ++p) {
      calls += totals.Passes[std::size_t(p)].DrawCalls;
      tris += totals.Passes[std::size_t(p)].Triangles;
    }
    // Every frame's draws land in some pass (the yard has no particles or interface here).
    EXPECT_EQ(calls, 4LL * drawCalls);
    EXPECT_EQ(tris, 4LL * triangles);
    EXPECT_GT(totals[RenderPass::Opaque].GpuMilliseconds, 0.0);
    EXPECT_GT(totals[RenderPass::Sky].GpuMilliseconds, 0.0);
    EXPECT_GT(totals[RenderPass::Opaque].StateChanges, totals[RenderPass::Opaque].DrawCalls);
    EXPECT_EQ(totals[RenderPass::Sky].DrawCalls, 4);
    EXPECT_EQ(totals[RenderPass::Interface].DrawCalls, 0);
    // The map was drawn before profiling began and nothing moved since.
    EXPECT_EQ(totals[RenderPass::Shadow].DrawCalls, 0);
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace dm::test
