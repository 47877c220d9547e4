/*
 * Covers what happens before anything is drawn: collecting a scene from the engine's objects, and
 * fitting a shadow map to a camera's view. The scene tests build small object trees in which some
 * entries must be skipped, then compare the collected lists with world-space positions worked out
 * by hand. The shadow tests need no engine; they pass a view, a light direction, a distance and a
 * map size to the fit and project known points through the matrix it returns.
 */
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "platform/render/render_scene.h"
#include "platform/render/shadow_fit.h"
#include "tests/platform/engine/engine_fixture.h"

namespace dm::test {
namespace {

using SceneWalk = EngineFixture;

// The 2 m cube has corners at distance sqrt(3) from its centre, which the bounding radius check
// builds on. The engine keeps the object; callers get the renderer to adjust.
MeshRenderer* AddBox(Engine& engine, const char* name, SceneObject* parent = nullptr) {
  SceneObject* object = engine.CreateObject(name, parent);
  auto* renderer = object->AddComponent<MeshRenderer>();
  renderer->MeshData = Meshes::Box({2, 2, 2});
  return renderer;
}

TEST_F(SceneWalk, CollectsWhatIsActiveWithWorldPlacement) {
  SceneObject* truck = engine->CreateObject("Truck");
  truck->GetTransform().SetLocalPosition({10, 0, 0});
  truck->GetTransform().SetLocalScale({2, 2, 2});
  MeshRenderer* wheel = AddBox(*engine, "Wheel", truck);
  wheel->Object().GetTransform().SetLocalPosition({1, 0, 0});
  wheel->Object().SetLayer(8);
  // From here on, four boxes must be skipped, each for its own reason: an inactive object, a
  // disabled component, a mesh without triangles and an inactive parent.
  AddBox(*engine, "Hidden", truck)->Object().SetActive(false);
  AddBox(*engine, "Switched off")->SetEnabled(false);
  AddBox(*engine, "Empty")->MeshData = std::make_shared<Mesh>();
  SceneObject* parked = engine->CreateObject("Parked");
  AddBox(*engine, "Under an inactive parent", parked);
  parked->SetActive(false);

  // Created first but given the highest depth, so it must be sorted to the end. The two cameras
  // left at the default depth tie and have to keep their order of creation.
  Camera* late = engine->CreateObject("Overlay")->AddComponent<Camera>();
  late->Depth = 2;
  Camera* first = engine->CreateObject("Main")->AddComponent<Camera>();
  Camera* alsoFirst = engine->CreateObject("Mirror")->AddComponent<Camera>();
  engine->CreateObject("Off")->AddComponent<Camera>()->SetEnabled(false);
  DirectionalLight* sun = engine->CreateObject("Sun")->AddComponent<DirectionalLight>();
  // A second directional light, there to show that the first one found stays the sun.
  engine->CreateObject("Moon")->AddComponent<DirectionalLight>();
  engine->CreateObject("Smoke")->AddComponent<ParticleSystem>();

  RenderScene scene;
  scene.Collect(*engine);
  ASSERT_EQ(scene.Items.size(), 1u);
  const RenderItem& item = scene.Items.front();
  EXPECT_EQ(item.Renderer, wheel);
  EXPECT_NEAR(item.Centre.x, 12.0f, 1e-5f);  // parent at 10, child 1 m out at scale 2
  // The half diagonal sqrt(3) doubled by the truck's scale, about 3.46.
  EXPECT_NEAR(item.Radius, std::sqrt(3.0f) * 2.0f, 1e-4f);
  EXPECT_EQ(item.LayerBit, 1u << 8);
  EXPECT_EQ(scene.Cameras, (std::vector<Camera*>{first, alsoFirst, late}));
  EXPECT_EQ(scene.Sun, sun);
  EXPECT_EQ(scene.ParticleSystems.size(), 1u);
  EXPECT_EQ(LayerMaskBit(31), 1u << 31);
  // Layers stop at 31. Shifting a 32-bit value by 32 is undefined in C++, so the function has to
  // answer out-of-range layers itself, with an empty mask.
  EXPECT_EQ(LayerMaskBit(32), 0u);
}

TEST_F(SceneWalk, CollectsLampsPlacedInTheWorldWhileTheyAreOn) {
  // A truck at x = 10 turned to face +x, its headlight 2 m ahead of its middle.
  SceneObject* truck = engine->CreateObject("Truck");
  truck->GetTransform().SetLocalPosition({10, 0, 0});
  truck->GetTransform().SetLocalEulerDegrees({0, 90, 0});
  truck->GetTransform().SetLocalScale({3, 3, 3});
  SceneObject* holder = engine->CreateObject("LowHeadLightHolder", truck);
  SceneObject* lamp = engine->CreateObject("Headlight", holder);
  lamp->GetTransform().SetLocalPosition({0, 0.3f, 0.7f});
  auto* spot = lamp->AddComponent<SpotLight>();
  spot->Range = 40.0f;
  spot->InnerAngleDegrees = 80.0f;  // wider than the outer: clamped to it
  spot->OuterAngleDegrees = 50.0f;
  auto* glow = engine->CreateObject("TailGlow")->AddComponent<PointLight>();
  glow->Range = 2.5f;
  auto* wide = engine->CreateObject("Flood")->AddComponent<SpotLight>();
  wide->OuterAngleDegrees = 400.0f;

  // Five lamps that must not be collected: one under an inactive holder, one disabled, and three
  // that could light nothing because range, intensity or colour is zero.
  SceneObject* hiddenHolder = engine->CreateObject("ReverseLightHolder", truck);
  hiddenHolder->SetActive(false);
  hiddenHolder->AddComponent<SpotLight>();
  engine->CreateObject("Off")->AddComponent<PointLight>()->SetEnabled(false);
  engine->CreateObject("No reach")->AddComponent<PointLight>()->Range = 0.0f;
  engine->CreateObject("No strength")->AddComponent<SpotLight>()->Intensity = 0.0f;
  engine->CreateObject("Black")->AddComponent<PointLight>()->Color = glm::vec3(0.0f);

  RenderScene scene;
  scene.Collect(*engine);
  ASSERT_EQ(scene.Lights.size(), 3u);
  const LightItem& head = scene.Lights[0];
  EXPECT_EQ(head.Source, spot);
  EXPECT_TRUE(head.Spot);
  // The local offset (0, 0.3, 0.7) times 3 is (0, 0.9, 2.1). The quarter turn takes +Z to +X,
  // giving (2.1, 0.9, 0), and the truck's x of 10 makes 12.1.
  EXPECT_NEAR(glm::distance(head.Position, glm::vec3(12.1f, 0.9f, 0.0f)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(head.Direction, glm::vec3(1, 0, 0)), 0.0f, 1e-5f);  // unit, despite the scale
  EXPECT_EQ(head.Range, 40.0f);  // metres, whatever the scale
  EXPECT_EQ(head.OuterAngleDegrees, 50.0f);
  EXPECT_EQ(head.InnerAngleDegrees, 50.0f);
  EXPECT_EQ(scene.Lights[1].Source, glow);
  EXPECT_FALSE(scene.Lights[1].Spot);
  // 400 degrees is cut to 179, which keeps the half angle below 90, where its tangent still
  // exists.
  EXPECT_EQ(scene.Lights[2].OuterAngleDegrees, 179.0f);

  holder->SetActive(false);
  // The same scene object is filled again, so the earlier lists have to be cleared: the result is
  // two lamps, not the old three plus two.
  scene.Collect(*engine);
  EXPECT_EQ(scene.Lights.size(), 2u);
}

glm::quat DriverYaw(float yawDegrees) { return glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)); }

ShadowView DriverView(glm::vec3 eye, float yawDegrees) {
  ShadowView view;
  view.Eye = eye;
  // Looks along +Z and slightly down, one part in five, before the yaw is applied.
  view.Forward = DriverYaw(yawDegrees) * glm::normalize(glm::vec3(0, -0.2f, 1));
  view.Aspect = 16.0f / 9.0f;
  view.FieldOfViewDegrees = 60.0f;
  return view;
}

// The direction in which sunlight travels, so Y is negative and the sun itself lies towards minus
// this vector.
const glm::vec3 Sun = glm::normalize(glm::vec3(0.5f, -0.7f, 0.3f));

TEST(ShadowFitting, CoversTheViewWithinTheShadowDistance) {
  const ShadowView view = DriverView({3, 2, -7}, 35.0f);
  const ShadowFit fit = FitShadow(view, Sun, 80.0f, 2048);
  EXPECT_EQ(fit.Distance, 80.0f);
  const glm::vec3 up = DriverYaw(35.0f) * glm::vec3(0, 1, 0);
  const glm::vec3 right = glm::normalize(glm::cross(up, view.Forward));
  // Half of the 60 degree view gives tan 30, about 0.577, and the 16:9 aspect widens it to about
  // 1.03. Multiplied by a depth, these are the half height and half width of the view there.
  const float tanV = std::tan(glm::radians(30.0f)), tanH = tanV * view.Aspect;
  for (float depth : {view.NearClip, 20.0f, 80.0f})
    for (float sx : {-1.0f, 1.0f})
      for (float sy : {-1.0f, 1.0f}) {
        const glm::vec3 corner = view.Eye + view.Forward * depth + right * (sx * tanH * depth) + up * (sy * tanV * depth);
        // The coordinates are compared without dividing by w, which fits a parallel projection,
        // where w stays 1.
        const glm::vec4 clip = fit.ViewProjection * glm::vec4(corner, 1.0f);
        for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::abs(clip[axis]), 1.0f + 1e-4f) << depth;
      }
  // A caster towards the sun, beyond the covered sphere, still lands in the depth range.
  const glm::vec4 tree = fit.ViewProjection * glm::vec4(fit.Centre - Sun * (fit.Radius + 60.0f), 1.0f);
  EXPECT_GE(tree.z, -1.0f);
}

TEST(ShadowFitting, StaysOnTheTexelGridAsTheCameraMovesAndTurns) {
  // Shadow edges shimmer when the map slides by fractions of a texel; the fit only ever
  // moves it by whole texels, and turning the camera never changes its size.
  const int size = 1024;
  const ShadowFit reference = FitShadow(DriverView({0, 2, 0}, 0.0f), Sun, 60.0f, size);
  // Maps a world point to map texels: clip -1 to 1 becomes 0 to 1024, so the middle of the map is
  // 512.
  const auto texel = [&](const ShadowFit& fit, glm::vec3 world) {
    return (glm::vec2(fit.ViewProjection * glm::vec4(world, 1.0f)) * 0.5f + 0.5f) * static_cast<float>(size);
  };
  const glm::vec3 landmark{5.0f, 0.0f, 12.0f};
  // Each entry packs a camera position in xyz and a yaw in degrees in w: a nudge of centimetres, a
  // longer move with a quarter turn, and a jump of tens of metres.
  for (const glm::vec4 move : {glm::vec4(0.013f, 0, 0.021f, 0), glm::vec4(3.7f, 0.4f, -11.2f, 90), glm::vec4(-40, 1, 25, 200)}) {
    const ShadowFit fit = FitShadow(DriverView(glm::vec3(move), move.w), Sun, 60.0f, size);
    // An equal radius means equal texel size; without that, comparing texel positions between the
    // two fits would say nothing.
    EXPECT_NEAR(fit.Radius, reference.Radius, 1e-3f);
    const glm::vec2 shift = texel(fit, landmark) - texel(reference, landmark);
    // The landmark may land on a different texel, but the difference has to be a whole number,
    // give or take rounding.
    EXPECT_NEAR(shift.x, std::round(shift.x), 0.02f);
    EXPECT_NEAR(shift.y, std::round(shift.y), 0.02f);
  }
}

}  // namespace
}  // namespace dm::test
