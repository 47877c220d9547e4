#pragma once
// A hidden window, a renderer on it and an engine on a simulated clock, for the drawing tests;
// pictures of each test land in <build>/render_output for a look.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_environment.h"
#include "platform/render/scene_renderer.h"
#include "platform/window/gl_context_kind.h"
#include "tests/support/gl_harness.h"

namespace dm::test {

inline const std::filesystem::path ReferenceDir = std::filesystem::path(DM_SOURCE_DIR) / "tests/platform/render/reference";
// ES runs (DM_GL_CONTEXT=es) keep their pictures apart, so the two can be set side by side.
inline const std::filesystem::path OutputDir =
    std::filesystem::path(DM_BINARY_DIR) /
    (ChooseGlContext(false) == GlContextKind::Embedded ? "render_output_es" : "render_output");

struct RendererFixture : ::testing::Test {
  GlHarness gl;
  SimulatedClock clock;
  std::unique_ptr<Engine> engine = std::make_unique<Engine>(clock);
  SceneRenderer renderer;

  void SetUp() override {
    QualitySettings::ResetToDefaults();
    RenderEnvironment::Current() = RenderEnvironment{};
    std::string error;
    ASSERT_TRUE(gl.Open(480, 270, &error)) << error;
    ASSERT_TRUE(renderer.Initialize(&error)) << error;
    // The ES run of these tests must really draw on ES, or it proves nothing.
    ASSERT_EQ(renderer.IsEmbeddedContext(), ChooseGlContext(false) == GlContextKind::Embedded);
    std::filesystem::create_directories(OutputDir);
  }
  void TearDown() override {
    engine->Shutdown();
    QualitySettings::ResetToDefaults();
  }
  Image Draw() {
    renderer.Render(*engine, gl.Size());
    return gl.ReadFramebuffer();
  }
  void Save(const Image& image, const std::string& name) { WritePng((OutputDir / (name + ".png")).string(), image); }
};

}  // namespace dm::test
