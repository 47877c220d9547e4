// Point and spot lights on real frames: where a lamp's light falls and where it stops, its
// switch, the per-camera budget, fog and particles in lamplight, the GLES path, and the truck's
// lamps at night.
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "platform/render/local_lights.h"
#include "platform/render/particle_simulation.h"
#include "tests/platform/render/renderer_fixture.h"
#include "tests/support/render_scenes.h"

namespace dm::test {
namespace {

// No sun, moon, ambient, fog or sky: whatever shows was lit by the lamps.
void DarkStage() {
  // The environment is one shared object that keeps its values from scene to scene, so it is first
  // put back to its defaults and then darkened through the reference. A copy would leave the
  // renderer's settings as they were.
  RenderEnvironment& env = RenderEnvironment::Current();
  env = RenderEnvironment{};
  env.SunIntensity = 0.0f;
  env.MoonIntensity = 0.0f;
  env.AmbientColor = env.SkyZenithColor = env.SkyHorizonColor = env.FogColor = glm::vec3(0.0f);
  env.FogDensity = 0.0f;
  env.CloudCover = 0.0f;
}

// The plane lies at y = 0, the height at which the tests pick the points they sample. The grey
// sets how much lamplight comes back, so the brightness thresholds depend on it.
SceneObject* AddGround(Engine& engine, float grey = 0.7f) {
  return AddMesh(engine, "Ground", Meshes::Plane({80, 80}), {0, 0, 0}, {grey, grey, grey, 1});
}

// Straight down on the ground from `height`, +z up the picture.
Camera* AddOverheadCamera(Engine& engine, float height, float fieldOfView = 55.0f) {
  SceneObject* object = engine.CreateObject("Overhead");
  // The view runs along the y axis, which therefore cannot serve as the up vector. +z is passed
  // instead, and that fixes how the picture is turned.
  object->GetTransform().SetPositionAndRotation({0, height, 0}, LookRotation({0, -1, 0}, {0, 0, 1}));
  auto* camera = object->AddComponent<Camera>();
  camera->FieldOfViewDegrees = fieldOfView;
  camera->FarClip = 200.0f;
  return camera;
}

// `aim` is a direction, not a target point, and need not have unit length. Colour, intensity,
// range and cone stay at the component's defaults unless the test sets them.
SpotLight* AddSpot(Engine& engine, glm::vec3 at, glm::vec3 aim, SceneObject* parent = nullptr) {
  SceneObject* object = engine.CreateObject("Spot", parent);
  object->GetTransform().SetPositionAndRotation(at, LookRotation(aim));
  return object->AddComponent<SpotLight>();
}

PointLight* AddPoint(Engine& engine, glm::vec3 at, float intensity, float range) {
  SceneObject* object = engine.CreateObject("Point");
  object->GetTransform().SetPosition(at);
  auto* light = object->AddComponent<PointLight>();
  light->Color = glm::vec3(1.0f);
  light->Intensity = intensity;
  light->Range = range;
  return light;
}

struct Lamps : RendererFixture {
  void SetUp() override {
    RendererFixture::SetUp();
    // Comes after the base set-up, so the dark environment and the quality level below hold
    // whatever the fixture chose before.
    DarkStage();
    QualitySettings::SetQualityLevel(3, true);
  }
  // Projects through the camera it finds by type, so a scene should hold just one. The point may
  // be anywhere in the world: the fog and smoke tests pass points on a wall and in a plume.
  float GroundAt(const Image& image, glm::vec3 world, int half = 1) {
    const glm::ivec2 p = ProjectToPixel(*engine->FindObjectOfType<Camera>(), world, gl.Size());
    return image.MeanLuminance(p.x, p.y, half);
  }
};

TEST_F(Lamps, ASpotLightsTheGroundInItsConeAndNothingBehindOrBesideIt) {
  AddGround(*engine);
  AddOverheadCamera(*engine, 12.0f);
  // One metre up, tilted down so its axis meets the ground 2 m ahead; 40° wide with a 20° core.
  SpotLight* spot = AddSpot(*engine, {0, 1, 0}, {0, -0.5f, 1});
  spot->Color = glm::vec3(1.0f);
  spot->Intensity = 2.0f;
  spot->Range = 15.0f;
  // Both angles are full widths: the light is at full strength within 10° of the axis and gone at
  // 20°.
  spot->InnerAngleDegrees = 20.0f;
  spot->OuterAngleDegrees = 40.0f;
  const Image image = Draw();
  Save(image, "lamps_spot");
  EXPECT_EQ(renderer.LocalLightCount(), 1);

  const float onAxis = GroundAt(image, {0, 0, 2});
  // The axis meets the ground √(1² + 2²) = 2.24 m from the lamp, and 0.75 m sideways from there is
  // atan(0.75 / 2.24), about 18.5°. That is in the fading band, hence a reading both well below
  // the centre's and above black.
  const float nearTheEdge = GroundAt(image, {0.75f, 0, 2});  // 18° off the axis, short of the 20° edge
  EXPECT_GT(onAxis, 120.0f);
  EXPECT_LT(nearTheEdge, onAxis * 0.6f);
  EXPECT_GT(nearTheEdge, 10.0f);
  struct Dark {
    const char* Where;
    glm::vec3 At;
  };
  // These points lie within 4 m of the lamp, well inside its 15 m range, so only the cone can keep
  // them dark. The one under the lamp is about 58° off the axis, the ones beside it about 53°.
  for (const Dark& d : {Dark{"behind the lamp", {0, 0, -2}}, Dark{"under the lamp", {0, 0, 0.1f}},
                        Dark{"beside the cone", {3, 0, 2}}, Dark{"beside, the other way", {-3, 0, 2}}}) {
    SCOPED_TRACE(d.Where);
    EXPECT_LT(GroundAt(image, d.At), 1.0f);
  }
}

TEST_F(Lamps, APointLightFadesToNothingAtItsRange) {
  AddGround(*engine);
  AddOverheadCamera(*engine, 14.0f);
  AddPoint(*engine, {0, 0.5f, 0}, 2.0f, 6.0f);
  const Image image = Draw();
  Save(image, "lamps_point");
  // Out along the ground from under the lamp, every 25 cm (it hangs 0.5 m up, so the range
  // ends just short of 6 m out).
  constexpr float Step = 0.25f;
  std::vector<float> seen;
  // 33 samples, from 0 to 8 m, so the last ones lie well past the range. Each is read with a
  // half-width of 0 to keep neighbouring steps from blending.
  for (int i = 0; i <= 32; ++i) seen.push_back(GroundAt(image, {Step * static_cast<float>(i), 0, 0}, 0));
  EXPECT_GT(seen.front(), 150.0f);
  for (std::size_t i = 1; i < seen.size(); ++i) {
    const float out = Step * static_cast<float>(i);
    SCOPED_TRACE("at " + std::to_string(out) + " m");
    // Strict falling can be asked only while there is light left to lose: once the samples are
    // black they are equal, and the comparison would fail.
    if (seen[i - 1] > 0.5f) {
      EXPECT_LT(seen[i], seen[i - 1]);
    }
    // No rim: towards the range the light thins out instead of stopping.
    if (out > 4.5f) {
      EXPECT_LT(seen[i - 1] - seen[i], 6.0f);
    }
    // The steps are multiples of a quarter, exact in floating point, so the sample at 6 m is
    // included. It is √(36 + 0.25) = 6.02 m from the lamp, just out of range.
    if (out >= 6.0f) {
      EXPECT_LT(seen[i], 1.0f);
    }
  }
}

TEST_F(Lamps, SwitchingALampOffOrHidingItsHolderTakesItsLightAway) {
  AddGround(*engine);
  AddOverheadCamera(*engine, 12.0f);
  SceneObject* holder = engine->CreateObject("HeadLightHolder");
  // The lamp is a child of the holder, so it can go dark in two ways: by its own switch or by its
  // parent being hidden.
  SpotLight* spot = AddSpot(*engine, {0, 1, 0}, {0, -0.5f, 1}, holder);
  spot->Range = 15.0f;
  const glm::vec3 patch{0, 0, 2};
  const float on = GroundAt(Draw(), patch);
  // Without a bright patch to begin with, the dark readings below would prove nothing, so the test
  // stops here.
  ASSERT_GT(on, 100.0f);

  struct Step {
    const char* What;
    bool Enabled, HolderActive, Lit;
  };
  // Each step sets both switches, and the lamp is lit only when both are on. The steps run on the
  // same scene in order, so the lit ones also check that the lamp comes back after being off.
  for (const Step s : {Step{"component disabled", false, true, false}, Step{"enabled again", true, true, true},
                       Step{"holder hidden", true, false, false}, Step{"holder hidden, component off", false, false, false},
                       Step{"both back", true, true, true}}) {
    SCOPED_TRACE(s.What);
    spot->SetEnabled(s.Enabled);
    holder->SetActive(s.HolderActive);
    const float seen = GroundAt(Draw(), patch);
    if (s.Lit) {
      EXPECT_NEAR(seen, on, 0.5f);
      EXPECT_EQ(renderer.LocalLightCount(), 1);
    } else {
      EXPECT_LT(seen, 1.0f);
      // A dark patch alone could come from a lamp that is still chosen but gives no light. The
      // count shows that it has left the chosen set and takes up no place in the budget.
      EXPECT_EQ(renderer.LocalLightCount(), 0);
    }
  }
}

TEST_F(Lamps, PastEightLampsTheLeastInfluentialAreLeftOut) {
  AddGround(*engine);
  AddOverheadCamera(*engine, 20.0f, 70.0f);
  // Twelve small pools in a row; every third lamp is a weak one.
  std::vector<PointLight*> lamps;
  for (int i = 0; i < 12; ++i) {
    const bool weak = i % 3 == 1;
    // The lamps stand 2 m apart with a reach of 0.9 m, which from 0.5 m up makes a pool of √(0.81
    // − 0.25) = 0.75 m radius. The pools cannot overlap, so each reading belongs to one lamp.
    // Lamps 1, 4, 7 and 10 are weak, leaving eight strong ones to fill the budget.
    lamps.push_back(AddPoint(*engine, {-11.0f + 2.0f * static_cast<float>(i), 0.5f, 0}, weak ? 0.6f : 2.0f, 0.9f));
  }
  // Multiplying by (1, 0, 1) drops the lamp's position to the ground right below it.
  const auto pool = [&](const Image& image, int i) { return GroundAt(image, lamps[static_cast<std::size_t>(i)]->GetTransform().Position() * glm::vec3(1, 0, 1), 0); };

  const Image crowded = Draw();
  Save(crowded, "lamps_budget");
  EXPECT_EQ(renderer.LocalLightCount(), MaxLocalLights);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE("lamp " + std::to_string(i));
    if (i % 3 == 1)
      EXPECT_LT(pool(crowded, i), 1.0f);
    else
      EXPECT_GT(pool(crowded, i), 60.0f);
  }

  // Four strong ones off: the budget takes the weak ones in.
  for (int i : {0, 3, 6, 9}) lamps[static_cast<std::size_t>(i)]->SetEnabled(false);
  // Strong lamps 2, 5, 8 and 11 remain beside the four weak ones, which makes eight again. The lit
  // threshold is lower this time because it must hold for the weak pools too.
  const Image freed = Draw();
  EXPECT_EQ(renderer.LocalLightCount(), MaxLocalLights);
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE("lamp " + std::to_string(i));
    if (i % 3 == 0)
      EXPECT_LT(pool(freed, i), 1.0f);
    else
      EXPECT_GT(pool(freed, i), 20.0f);
  }
}

TEST_F(Lamps, DaylightOutshinesTheLamps) {
  AddGround(*engine, 0.35f);  // dark enough to stay clear of the tone curve's shoulder at noon
  AddOverheadCamera(*engine, 12.0f);
  SpotLight* spot = AddSpot(*engine, {0, 1, 0}, {0, -0.5f, 1});
  spot->Range = 15.0f;
  spot->Intensity = 3.0f;
  const glm::vec3 pool{0, 0, 2}, beside{3, 0, 2};
  const Image night = Draw();
  // Replaces everything the dark stage set. Fog is then cleared again so that it cannot wash out
  // the small difference being measured.
  RenderEnvironment::Current() = RenderEnvironment{};  // a clear noon
  RenderEnvironment::Current().FogDensity = 0.0f;
  const Image noon = Draw();
  Save(noon, "lamps_noon");
  EXPECT_GT(GroundAt(night, pool), GroundAt(night, beside) + 80.0f);
  // By day the pool shows, faintly, on ground the sun has lit already.
  EXPECT_GT(GroundAt(noon, pool), GroundAt(noon, beside) + 3.0f);
  // Together with the check above this leaves a narrow band: if the ground beside reads 100, the
  // pool must read between 103 and 115.
  EXPECT_LT(GroundAt(noon, pool), GroundAt(noon, beside) * 1.15f);
}

TEST_F(Lamps, FogVeilsWhatTheLampsLight) {
  AddCamera(*engine, {0, 1.5f, -30}, {0, 1.5f, 0}, 30.0f);
  SceneObject* wall = AddMesh(*engine, "Wall", Meshes::Box({20, 8, 0.2f}), {0, 2, 0}, {0.8f, 0.8f, 0.8f, 1});
  (void)wall;
  // The wall's near face is 4.9 m ahead and the cone is 30° wide, so the lit disc has a radius of
  // about 1.3 m. The dark sample, 7 m to the side, is far outside it.
  SpotLight* spot = AddSpot(*engine, {0, 1.5f, -5}, {0, 0, 1});
  spot->Range = 12.0f;
  spot->OuterAngleDegrees = 30.0f;
  spot->InnerAngleDegrees = 20.0f;
  const glm::vec3 litWall{0, 1.5f, -0.1f}, darkWall{7, 1.5f, -0.1f};
  // The dark stage left the fog black. With a grey, thick fog pulls the lit and unlit wall towards
  // the same visible colour, which is why the test compares their difference and not their
  // brightness.
  RenderEnvironment::Current().FogColor = glm::vec3(0.3f);
  struct Case {
    float Density;
    bool Veiled;
  };
  for (const Case c : {Case{0.0f, false}, Case{0.07f, true}}) {
    SCOPED_TRACE("fog " + std::to_string(c.Density));
    RenderEnvironment::Current().FogDensity = c.Density;
    const Image image = Draw();
    const float difference = GroundAt(image, litWall, 2) - GroundAt(image, darkWall, 2);
    if (c.Veiled)
      EXPECT_LT(std::abs(difference), 4.0f);
    else
      EXPECT_GT(difference, 100.0f);
  }
}

TEST_F(Lamps, SmokeGlowsInALampsLight) {
  ParticleSimulation simulation(*engine);
  // The simulation lives on this test's stack while the engine belongs to the fixture, so it has
  // to be taken out again before the test returns.
  engine->AddSystem(&simulation);
  AddCamera(*engine, {0, 1, -6}, {0, 1, 0});
  SceneObject* smoke = engine->CreateObject("Smoke");
  smoke->GetTransform().SetPosition({0, 0.5f, 0});
  {
    Engine::BuildScope scope(*engine);
    auto* system = smoke->AddComponent<ParticleSystem>();
    system->EmissionRate = 200.0f;
    system->StartSpeed = 0.6f;
    system->StartSize = 0.6f;
    system->EndSize = 1.2f;
    system->StartColor = {0.9f, 0.9f, 0.9f, 0.7f};
    system->EndColor = {0.9f, 0.9f, 0.9f, 0.0f};
  }
  for (int i = 0; i < 60; ++i) {
    // The clock moves before each frame, as otherwise no time would pass and no smoke would build
    // up. Sixty steps make one second, about 200 particles at the rate set above.
    clock.Advance(1.0 / 60.0);
    engine->RunFrame();
  }
  const glm::vec3 plume{0, 1.0f, 0};
  // Read before the lamp exists. The clock is not advanced again, so the lit picture shows smoke
  // of the same age and the lamp accounts for the difference.
  const float dark = GroundAt(Draw(), plume, 3);
  PointLight* lamp = AddPoint(*engine, {0, 1.0f, -0.5f}, 1.0f, 4.0f);
  lamp->Color = {1.0f, 0.1f, 0.05f};  // a tail lamp's red
  const Image lit = Draw();
  Save(lit, "lamps_smoke");
  const glm::ivec2 p = ProjectToPixel(*engine->FindObjectOfType<Camera>(), plume, gl.Size());
  EXPECT_LT(dark, 2.0f);
  EXPECT_GT(lit.At(p.x, p.y).r, 60);
  EXPECT_GT(lit.At(p.x, p.y).r, lit.At(p.x, p.y).g * 2);
  // Shut down first, then unregister, both while the simulation still exists. The checks above are
  // EXPECTs for a reason: a failing ASSERT would return early and skip these two calls.
  engine->Shutdown();
  engine->RemoveSystem(&simulation);
}

TEST_F(Lamps, TheTrucksLampsLightTheRoadAtNight) {
  const NightTruck night = BuildNightTruck(*engine);
  const glm::vec3 road{0, 0, 9}, besideTheTruck{-6, 0, 0}, behindTheBumper{0.87f, 0, -3.1f};
  const Image lit = Draw();
  Save(lit, "lamps_night_truck");
  // Only the lamps are switched off between the two pictures, so whatever differs is their light.
  for (SpotLight* spot : night.Headlights) spot->SetEnabled(false);
  for (PointLight* glow : night.TailGlows) glow->SetEnabled(false);
  const Image dark = Draw();
  Save(dark, "lamps_night_truck_off");

  // Night stays night: away from the lamps the ground is barely there.
  EXPECT_LT(GroundAt(lit, besideTheTruck, 3), 40.0f);
  // The brightness limit alone would allow some stray lamplight here; matching the picture without
  // lamps rules that out.
  EXPECT_NEAR(GroundAt(lit, besideTheTruck, 3), GroundAt(dark, besideTheTruck, 3), 1.0f);
  // The beams make a pool on the road ahead...
  EXPECT_GT(GroundAt(lit, road, 3), GroundAt(dark, road, 3) + 40.0f);
  // ...and the tail lamps a red glow on the ground behind.
  const glm::ivec2 glow = ProjectToPixel(*night.View, behindTheBumper, gl.Size());
  const glm::ivec4 red = lit.At(glow.x, glow.y), plain = dark.At(glow.x, glow.y);
  // Two checks, because white light would also raise red above the unlit picture, and a reddish
  // ground would have more red than green without any lamp.
  EXPECT_GT(red.r, plain.r + 15);
  EXPECT_GT(red.r, red.g + 15);
}

TEST(LampsOnEmbeddedGl, ASpotLightsTheGroundOnGles3) {
  GlHarness gl;
  std::string error;
  // Machines without such a context skip the test instead of failing it. The last argument asks
  // for the embedded context, which is why this test builds its own harness and does not use the
  // fixture.
  if (!gl.Open(160, 90, &error, true)) GTEST_SKIP() << "no OpenGL ES 3.0 context here: " << error;
  // Declared after the harness, so it is destroyed before it.
  SceneRenderer renderer;
  ASSERT_TRUE(renderer.Initialize(&error)) << error;
  SimulatedClock clock;
  Engine engine(clock);
  DarkStage();
  AddGround(engine);
  const Camera* camera = AddOverheadCamera(engine, 12.0f);
  SpotLight* spot = AddSpot(engine, {0, 1, 0}, {0, -0.5f, 1});
  spot->Range = 15.0f;
  // Placed 5 m from the spot's patch with a reach of 2 m, and behind the spot, so each patch is
  // lit by one lamp and tests one kind of light.
  AddPoint(engine, {0, 0.5f, -3}, 1.0f, 2.0f);
  renderer.Render(engine, gl.Size());
  const Image image = gl.ReadFramebuffer();
  const auto at = [&](glm::vec3 world) {
    const glm::ivec2 p = ProjectToPixel(*camera, world, gl.Size());
    return image.Luminance(p.x, p.y);
  };
  EXPECT_GT(at({0, 0, 2}), 100.0f);   // the spot's patch
  EXPECT_GT(at({0, 0, -3}), 100.0f);  // under the point lamp
  EXPECT_LT(at({3, 0, 2}), 1.0f);
  EXPECT_EQ(renderer.LocalLightCount(), 2);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  engine.Shutdown();
}

}  // namespace
}  // namespace dm::test
