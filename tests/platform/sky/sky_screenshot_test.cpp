// The sky drawn: one fixed scene (ground, a few boxes, a truck-sized box, a tall mast far off)
// at the chooser's four hours and under its clear, foggy, rainy and stormy presets, drawn by
// the real renderer on a GL context under Xvfb. The checks are the ones a player's eye makes:
// night is dark, fog swallows the far mast, rain shows as streaks and greys the view, a storm
// lights up. The pictures land in <build>/sky_output for a look.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/render/mesh.h"
#include "platform/render/particle_simulation.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_environment.h"
#include "platform/render/scene_renderer.h"
#include "platform/sky/sky_system.h"
#include "platform/window/gl_context_kind.h"
#include "tests/support/gl_harness.h"
#include "tests/support/render_scenes.h"

namespace dm::test {
namespace {

const std::filesystem::path OutputDir =
    std::filesystem::path(DM_BINARY_DIR) / (ChooseGlContext(false) == GlContextKind::Embedded ? "sky_output_es" : "sky_output");

struct Region {
  int X0, Y0, X1, Y1;
};

struct Stats {
  float Mean = 0.0f;
  float Deviation = 0.0f;
  glm::vec3 Rgb{0.0f};
};

Stats Measure(const Image& image, Region r) {
  double sum = 0.0, square = 0.0;
  glm::dvec3 rgb(0.0);
  int n = 0;
  for (int y = std::max(r.Y0, 0); y < std::min(r.Y1, image.Height); ++y)
    for (int x = std::max(r.X0, 0); x < std::min(r.X1, image.Width); ++x, ++n) {
      const float l = image.Luminance(x, y);
      sum += l;
      square += double(l) * l;
      const glm::ivec4 c = image.At(x, y);
      rgb += glm::dvec3(c.r, c.g, c.b);
    }
  Stats s;
  if (n == 0) return s;
  s.Mean = float(sum / n);
  s.Deviation = float(std::sqrt(std::max(0.0, square / n - (sum / n) * (sum / n))));
  s.Rgb = glm::vec3(rgb / double(n));
  return s;
}

// Pixels that differ by more than `step` in luminance between two pictures of the same view.
double ChangedFraction(const Image& a, const Image& b, float step) {
  int changed = 0;
  for (int y = 0; y < a.Height; ++y)
    for (int x = 0; x < a.Width; ++x)
      if (std::abs(a.Luminance(x, y) - b.Luminance(x, y)) > step) ++changed;
  return double(changed) / (double(a.Width) * a.Height);
}

struct SkyPictures : ::testing::Test {
  GlHarness gl;
  SimulatedClock clock;
  std::unique_ptr<Engine> engine = std::make_unique<Engine>(clock);
  ParticleSimulation particles{*engine};
  SceneRenderer renderer;
  SkySystem* sky = nullptr;
  Camera* camera = nullptr;
  SceneObject* truck = nullptr;
  glm::vec3 mastTop{0.0f}, besideMast{0.0f};

  void SetUp() override {
    QualitySettings::ResetToDefaults();
    std::string error;
    ASSERT_TRUE(gl.Open(480, 270, &error)) << error;
    ASSERT_TRUE(renderer.Initialize(&error)) << error;
    std::filesystem::create_directories(OutputDir);
    engine->AddSystem(&particles);
    BuildScene();
    sky = &SkySystem::Instance();
    sky->SetTimeProgressMode(TimeProgressMode::None);
    sky->SetAutomaticSeasons(false);
    sky->SetAutomaticWeather(false);
    sky->SetSeed(3);
    sky->AssignPlayer(truck);
    sky->AssignCamera(camera);
    sky->Start();
  }
  void TearDown() override {
    engine->Shutdown();
    engine->RemoveSystem(&particles);
    QualitySettings::ResetToDefaults();
  }

  // Looking south over a yard: the truck on the right, crates, a shed further on, and a dark
  // mast on the hills 150 m away against the sky. No sun object: the sky's sun lights it.
  void BuildScene() {
    AddMesh(*engine, "Ground", RollingGround(), {0, 0, 0}, {1, 1, 1, 1});
    truck = AddMesh(*engine, "Truck", Meshes::Box({2.3f, 2.0f, 5.6f}), {3.2f, 1.0f, 3.0f}, {0.72f, 0.16f, 0.10f, 1});
    AddMesh(*engine, "Crate", Meshes::Box({1.2f, 1.2f, 1.2f}), {-2.5f, 0.6f, 4.0f}, {0.70f, 0.50f, 0.28f, 1});
    AddMesh(*engine, "Crate 2", Meshes::Box({1.0f, 1.0f, 1.0f}), {-3.6f, 0.5f, 2.2f}, {0.62f, 0.45f, 0.25f, 1});
    AddMesh(*engine, "Shed", Meshes::Box({6.0f, 4.0f, 5.0f}), {-9.0f, 2.0f, -22.0f}, {0.78f, 0.78f, 0.74f, 1});
    AddMesh(*engine, "Container", Meshes::Box({2.5f, 2.6f, 6.0f}), {7.0f, 1.3f, -14.0f}, {0.20f, 0.35f, 0.60f, 1});
    const glm::vec3 mast(12.0f, 12.0f, -140.0f);
    AddMesh(*engine, "Mast", Meshes::Box({5.0f, 44.0f, 5.0f}), mast, {0.16f, 0.16f, 0.18f, 1});
    mastTop = mast + glm::vec3(0, 19.0f, 0);
    besideMast = mast + glm::vec3(-16.0f, 19.0f, 0);
    camera = AddCamera(*engine, {0.0f, 2.6f, 15.0f}, {0.0f, 3.0f, -30.0f}, 55.0f);
    camera->FarClip = 600.0f;
  }

  // The chooser's time and preset, with a few seconds of frames so the rain is falling.
  Image Picture(int hour, int minute, const std::string& preset, const std::string& name, double settle = 2.0) {
    EXPECT_TRUE(sky->SetTime(2021, 1, hour, minute, 0));
    EXPECT_TRUE(sky->ChangeWeather(preset, 0.0));
    for (double t = 0.0; t < settle; t += 1.0 / 30.0) {
      clock.Advance(1.0 / 30.0);
      engine->RunFrame();
    }
    return Draw(name);
  }
  Image Draw(const std::string& name) {
    renderer.Render(*engine, gl.Size());
    Image image = gl.ReadFramebuffer();
    WritePng((OutputDir / (name + ".png")).string(), image);
    return image;
  }
  float MastContrast(const Image& image) const {
    const glm::ivec2 top = ProjectToPixel(*camera, mastTop, gl.Size());
    const glm::ivec2 beside = ProjectToPixel(*camera, besideMast, gl.Size());
    return std::abs(image.MeanLuminance(top.x, top.y, 2) - image.MeanLuminance(beside.x, beside.y, 2));
  }
  Region Whole() const { return {0, 0, gl.Size().x, gl.Size().y}; }
  Region SkyBand() const { return {0, 0, gl.Size().x, gl.Size().y / 5}; }
};

TEST_F(SkyPictures, TheChoosersHoursLookLikeTheirNames) {
  const Image sunrise = Picture(8, 0, "Clear Sky", "sunrise_clear");
  const Image noon = Picture(12, 0, "Clear Sky", "noon_clear");
  const Image sunset = Picture(17, 45, "Clear Sky", "sunset_clear");
  const Image night = Picture(24, 0, "Clear Sky", "night_clear");

  const Stats n = Measure(noon, Whole()), r = Measure(sunrise, Whole()), s = Measure(sunset, Whole()),
              d = Measure(night, Whole());
  EXPECT_LT(d.Mean, n.Mean * 0.3f) << "night is far darker than noon";
  EXPECT_LT(d.Mean, 40.0f);
  for (const Stats* low : {&r, &s}) {
    EXPECT_GT(low->Mean, d.Mean * 1.5f) << "the low sun still lights the yard";
    EXPECT_LT(low->Mean, n.Mean) << "but less than the noon sun";
  }
  // The noon sky is blue; the sky over the low sun's horizon turns warm.
  const Stats noonSky = Measure(noon, SkyBand());
  EXPECT_GT(noonSky.Rgb.b, noonSky.Rgb.r * 1.2f);
  const Region horizonBand{0, gl.Size().y / 3, gl.Size().x, gl.Size().y / 2};
  const Stats noonHorizon = Measure(noon, horizonBand);
  for (const Image* low : {&sunrise, &sunset}) {
    const Stats h = Measure(*low, horizonBand);
    EXPECT_GT(h.Rgb.r / h.Rgb.b, noonHorizon.Rgb.r / noonHorizon.Rgb.b * 1.1f) << "a warmer horizon than noon";
  }
  // The night sky is blue-black, not grey.
  const Stats nightSky = Measure(night, SkyBand());
  EXPECT_GT(nightSky.Rgb.b, nightSky.Rgb.r);
}

TEST_F(SkyPictures, TheWeatherPresetsLookLikeTheirNames) {
  const Image clear = Picture(12, 0, "Clear Sky", "noon_clear_sky");
  const Image foggy = Picture(12, 0, "Foggy 1", "noon_foggy");
  const Image rain = Picture(12, 0, "Heavy Rain", "noon_heavy_rain");
  ParticleSystem* drops = sky->RainParticles();
  ASSERT_NE(drops, nullptr);
  ASSERT_GT(drops->AliveCount(), 1000);
  // The same moment with the drops hidden shows what the streaks add.
  drops->Object().SetActive(false);
  const Image rainNoDrops = Draw("noon_heavy_rain_no_drops");
  drops->Object().SetActive(true);

  const float clearMast = MastContrast(clear);
  EXPECT_GT(clearMast, 30.0f) << "the far mast stands out against a clear sky";
  EXPECT_LT(MastContrast(foggy), clearMast * 0.25f) << "fog swallows it";
  EXPECT_LT(MastContrast(rain), clearMast * 0.8f) << "rain greys it";

  EXPECT_GT(ChangedFraction(rain, rainNoDrops, 4.0f), 0.01) << "streaks of rain across the view";
  EXPECT_LT(Measure(rain, Whole()).Deviation, Measure(clear, Whole()).Deviation) << "a flatter, greyer view";
  EXPECT_LT(Measure(rain, Whole()).Mean, Measure(clear, Whole()).Mean) << "a darker day";
  EXPECT_GT(Measure(foggy, Whole()).Mean, Measure(rain, Whole()).Mean * 0.8f) << "fog is pale, not dark";
}

TEST_F(SkyPictures, AStormIsDarkAndLightningLightsItUp) {
  Picture(12, 0, "Storm", "noon_storm_settle", 1.0);
  // Run on until a flash is at its brightest, then draw it, then one after it has faded.
  float flash = 0.0;
  for (int frame = 0; frame < 30 * 120 && flash < 0.6f; ++frame) {
    clock.Advance(1.0 / 30.0);
    engine->RunFrame();
    flash = RenderEnvironment::Current().LightningFlash;
  }
  ASSERT_GT(flash, 0.6f) << "no lightning in two minutes of storm";
  const Image lit = Draw("noon_storm_flash");
  for (int frame = 0; frame < 30 && RenderEnvironment::Current().LightningFlash > 0.0f; ++frame) {
    clock.Advance(1.0 / 30.0);
    engine->RunFrame();
  }
  ASSERT_EQ(RenderEnvironment::Current().LightningFlash, 0.0f);
  const Image dark = Draw("noon_storm");
  const Image clear = Picture(12, 0, "Clear Sky", "noon_clear_for_storm");

  EXPECT_LT(Measure(dark, Whole()).Mean, Measure(clear, Whole()).Mean * 0.8f) << "storm clouds darken noon";
  EXPECT_GT(Measure(lit, Whole()).Mean, Measure(dark, Whole()).Mean * 1.25f) << "the flash lights the scene";
}

TEST_F(SkyPictures, NightUnderRainIsDarkerStill) {
  const Image night = Picture(24, 0, "Clear Sky", "night_clear_again");
  const Image wet = Picture(24, 0, "Heavy Rain", "night_heavy_rain");
  EXPECT_LE(Measure(wet, Whole()).Mean, Measure(night, Whole()).Mean + 2.0f);
}

}  // namespace
}  // namespace dm::test
