// What keeps the renderer lean on a weak GPU, checked on real frames: the shadow map is drawn
// again only when something it shows moved, far objects draw their coarse meshes and nothing
// past their draw distance, multisampling asks only for counts the context offers, and the
// pass profiler accounts for every pass it ran.
#include <algorithm>
#include <memory>
#include <string>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "platform/engine/scene_object.h"
#include "platform/render/lod_mesh_renderer.h"
#include "platform/render/pass_profiler.h"
#include "platform/render/quality_settings.h"
#include "platform/render/scene_renderer.h"
#include "tests/platform/render/renderer_fixture.h"
#include "tests/support/render_scenes.h"

namespace dm::test {
namespace {

using LeanRenderer = RendererFixture;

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
