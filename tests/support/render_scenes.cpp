/*
 * Builds fixed day and night scenes out of primitive meshes, lights and a camera, and works out
 * where a world point falls in the rendered image. The scene builders first reset the shared
 * RenderEnvironment, then fill the engine through the small Add helpers and return pointers to the
 * parts a test wants to look at or change. World space is left-handed with +Z forward and y up,
 * and light directions are directions of travel, so a negative y shines downwards.
 */
#include "tests/support/render_scenes.h"

#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/render_environment.h"

namespace dm::test {

// The direction must be non-zero and not parallel to up, since the sideways axis comes from the
// cross product of the two.
glm::quat LookRotation(glm::vec3 direction, glm::vec3 up) { return glm::quatLookAtLH(glm::normalize(direction), up); }

// The position is local to the parent, or to the world when there is none. One mesh may be passed
// to several calls, as the tree trunks and wheels do.
SceneObject* AddMesh(Engine& engine, const char* name, MeshPtr mesh, glm::vec3 position, glm::vec4 color,
                     SceneObject* parent) {
  SceneObject* object = engine.CreateObject(name, parent);
  object->GetTransform().SetLocalPosition(position);
  auto* renderer = object->AddComponent<MeshRenderer>();
  renderer->MeshData = std::move(mesh);
  renderer->Surface.Color = color;
  return object;
}

// The view from eye to target must not be vertical, because LookRotation gets its default up here.
Camera* AddCamera(Engine& engine, glm::vec3 eye, glm::vec3 target, float fieldOfView) {
  SceneObject* object = engine.CreateObject("Camera");
  object->GetTransform().SetPositionAndRotation(eye, LookRotation(target - eye));
  auto* camera = object->AddComponent<Camera>();
  camera->FieldOfViewDegrees = fieldOfView;
  camera->FarClip = 400.0f;
  return camera;
}

DirectionalLight* AddSun(Engine& engine, glm::vec3 travel) {
  SceneObject* object = engine.CreateObject("Sun");
  // Within about 8 degrees of vertical the y axis is too close to the direction to serve as up, so
  // z takes over. A sun straight overhead, (0, -1, 0), takes this path.
  object->GetTransform().SetRotation(LookRotation(travel, std::abs(glm::normalize(travel).y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0)));
  return object->AddComponent<DirectionalLight>();
}

MeshPtr RollingGround() {
  // Flat around the yard, rising into low hills further out; two grass tints in broad bands.
  constexpr int Samples = 121;
  // 121 samples make 120 gaps of 5 m, so the ground is 600 m wide and half is 300, which centres
  // it on the origin.
  constexpr float Spacing = 5.0f;
  std::vector<float> heights;
  heights.reserve(Samples * Samples);
  const float half = 0.5f * Spacing * static_cast<float>(Samples - 1);
  for (int z = 0; z < Samples; ++z)
    for (int x = 0; x < Samples; ++x) {
      const float wx = static_cast<float>(x) * Spacing - half, wz = static_cast<float>(z) * Spacing - half;
      const float r = std::sqrt(wx * wx + wz * wz);
      // The factor is 0 up to 40 m from the middle, 0.5 at 130 m and 1 from 220 m on. It scales
      // the whole height, so the waves vanish in the flat part too.
      const float rise = glm::smoothstep(40.0f, 220.0f, r);
      heights.push_back(rise * (10.0f + 8.0f * std::sin(wx * 0.021f) * std::cos(wz * 0.017f) +
                                6.0f * std::sin(wx * 0.05f + wz * 0.03f)));
    }
  MeshPtr ground = Meshes::Heightfield(heights, Samples, Samples, Spacing);
  for (MeshVertex& v : ground->Vertices) {
    // The inner cosine bends the bands so they don't run as straight stripes; the result stays
    // within 0 to 1 for the mix.
    const float band = 0.5f + 0.5f * std::sin(v.Position.x * 0.045f + std::cos(v.Position.z * 0.03f) * 2.0f);
    v.Color = glm::vec4(glm::mix(glm::vec3(0.50f, 0.60f, 0.34f), glm::vec3(0.58f, 0.62f, 0.38f), band), 1.0f);
  }
  // The colours were changed after Heightfield built the mesh, so its version moves on with them.
  ++ground->Version;
  return ground;
}

ReferenceYard BuildReferenceYard(Engine& engine) {
  // The environment is shared state, so start from the defaults or settings from an earlier scene
  // would carry over.
  RenderEnvironment::Current() = RenderEnvironment{};
  RenderEnvironment::Current().CloudCover = 0.35f;
  RenderEnvironment::Current().FogDensity = 0.005f;  // enough to see the hills fade into the sky
  ReferenceYard yard;
  yard.SunTravel = glm::normalize(glm::vec3(0.7f, -0.65f, 0.2f));
  AddSun(engine, yard.SunTravel);

  AddMesh(engine, "Ground", RollingGround(), {0, 0, 0}, {1, 1, 1, 1});
  // Positions are centres: a box 4 high at y = 2 stands on the ground. The other solids here
  // follow the same rule, except the lamp, which sits above its post.
  AddMesh(engine, "Pillar", Meshes::Box({1, 4, 1}), {0, 2, 0}, {0.85f, 0.78f, 0.62f, 1});
  SceneObject* crate = AddMesh(engine, "Crate", Meshes::Box({1.2f, 1.2f, 1.2f}), {3.2f, 0.6f, -1.5f}, {0.70f, 0.48f, 0.25f, 1});
  crate->GetTransform().SetLocalEulerDegrees({0, 30, 0});
  AddMesh(engine, "Container", Meshes::Box({2, 1.4f, 3.5f}), {-4.5f, 0.7f, 3}, {0.72f, 0.16f, 0.12f, 1});
  AddMesh(engine, "Tank", Meshes::Cylinder(0.7f, 2.2f, 32), {4.5f, 1.1f, 4.5f}, {0.80f, 0.82f, 0.85f, 1})
      ->GetComponent<MeshRenderer>()->Surface.Roughness = 0.3f;
  AddMesh(engine, "Ball", Meshes::Sphere(1.0f, 16, 32), {-2.6f, 1.0f, -2.2f}, {0.20f, 0.38f, 0.78f, 1})
      ->GetComponent<MeshRenderer>()->Surface.Roughness = 0.35f;
  AddMesh(engine, "Post", Meshes::Capsule(0.3f, 1.8f, 8, 24), {1.8f, 0.9f, 2.8f}, {0.90f, 0.90f, 0.88f, 1});
  SceneObject* lamp = AddMesh(engine, "Lamp", Meshes::Sphere(0.25f, 8, 16), {1.8f, 2.0f, 2.8f}, {1.0f, 0.9f, 0.6f, 1});
  lamp->GetComponent<MeshRenderer>()->Surface.Emissive = {0.9f, 0.7f, 0.3f};
  for (int i = 0; i < 6; ++i)  // a row of fence posts running off into the distance
    AddMesh(engine, "Fence", Meshes::Box({0.2f, 1.2f, 0.2f}), {-7.0f, 0.6f, -4.0f + 5.0f * static_cast<float>(i)},
            {0.45f, 0.33f, 0.22f, 1});

  // Further out, where only the longer shadow distances of the top levels reach.
  AddMesh(engine, "Barn", Meshes::Box({8, 5, 12}), {-16, 2.5f, 46}, {0.62f, 0.22f, 0.16f, 1});
  // The trunk reaches y = 3 and the crown, radius 2 at 4.2, starts at 2.2, so the two overlap
  // without a gap.
  const MeshPtr trunk = Meshes::Cylinder(0.3f, 3.0f, 12), crown = Meshes::Sphere(2.0f, 10, 16);
  for (const glm::vec3 at : {glm::vec3(12, 0, 38), glm::vec3(20, 0, 52), glm::vec3(7, 0, 66), glm::vec3(-4, 0, 58)}) {
    AddMesh(engine, "Trunk", trunk, at + glm::vec3(0, 1.5f, 0), {0.42f, 0.31f, 0.20f, 1});
    AddMesh(engine, "Crown", crown, at + glm::vec3(0, 4.2f, 0), {0.28f, 0.47f, 0.22f, 1});
  }

  yard.View = AddCamera(engine, {1.5f, 5.5f, -13.0f}, {0.5f, 1.0f, 1.0f});
  const float height = 2.0f;  // the pillar's mid-height, straight down its axis
  // Follows the sunlight from the pillar's middle down to y = 0. The travel is proportional to
  // (0.7, -0.65, 0.2), so falling 2 m moves it by about 2.15 in x and 0.62 in z. This needs a sun
  // that travels downwards.
  yard.ShadowedGround = glm::vec3(0, height, 0) + yard.SunTravel * (height / -yard.SunTravel.y);
  yard.LitGround = glm::vec3(-1.2f, 0.0f, 1.5f);  // beside the pillar, on its sunny side
  return yard;
}

void MakeNight() {
  RenderEnvironment& env = RenderEnvironment::Current();
  env = RenderEnvironment{};
  env.SunDirection = glm::normalize(glm::vec3(0.3f, 1.0f, 0.2f));  // below the horizon
  env.SunIntensity = 0.0f;
  env.SunColor = glm::vec3(0.0f);
  env.MoonDirection = glm::normalize(glm::vec3(-0.5f, -0.6f, 0.6f));
  env.MoonIntensity = 0.2f;
  env.AmbientColor = {0.022f, 0.028f, 0.058f};
  env.SkyZenithColor = {0.008f, 0.011f, 0.035f};
  env.SkyHorizonColor = {0.020f, 0.028f, 0.065f};
  env.FogColor = {0.020f, 0.028f, 0.065f};
  env.FogDensity = 0.004f;
  env.CloudCover = 0.1f;
  env.CloudColor = glm::vec3(0.4f);
  env.StarVisibility = 1.0f;
}

// Adds no sun; the light comes from MakeNight's environment and the truck's own lamps. The ground
// stays flat for the whole length of the road.
NightTruck BuildNightTruck(Engine& engine) {
  MakeNight();
  NightTruck night;
  AddMesh(engine, "Ground", RollingGround(), {0, 0, 0}, {1, 1, 1, 1});
  // What the beams find down the road: posts either side, a crate, a wall across the end.
  for (int i = 0; i < 5; ++i)
    for (float side : {-1.0f, 1.0f})
      AddMesh(engine, "Post", Meshes::Box({0.15f, 1.1f, 0.15f}), {side * 4.5f, 0.55f, 6.0f + 7.0f * static_cast<float>(i)},
              {0.85f, 0.85f, 0.82f, 1});
  SceneObject* crate = AddMesh(engine, "Crate", Meshes::Box({1.2f, 1.2f, 1.2f}), {-1.6f, 0.6f, 13.0f}, {0.70f, 0.48f, 0.25f, 1});
  crate->GetTransform().SetLocalEulerDegrees({0, 25, 0});
  AddMesh(engine, "Wall", Meshes::Box({14, 3, 0.4f}), {0, 1.5f, 34}, {0.62f, 0.60f, 0.56f, 1});

  // The parts below are children of this object, so their positions are relative to the truck and
  // they move with it.
  SceneObject* truck = engine.CreateObject("Truck");
  night.Truck = truck;
  const glm::vec4 paint{0.20f, 0.32f, 0.55f, 1}, dark{0.10f, 0.10f, 0.11f, 1};
  AddMesh(engine, "Chassis", Meshes::Box({1.9f, 0.5f, 5.2f}), {0, 0.73f, 0}, paint, truck);
  AddMesh(engine, "Cab", Meshes::Box({1.8f, 0.95f, 1.6f}), {0, 1.45f, 0.35f}, paint, truck);
  AddMesh(engine, "Bumper", Meshes::Box({2.0f, 0.2f, 0.14f}), {0, 0.6f, 2.63f}, dark, truck);
  AddMesh(engine, "RearBumper", Meshes::Box({2.0f, 0.18f, 0.14f}), {0, 0.58f, -2.63f}, dark, truck);
  // The cylinder stands along y until the 90 degree roll lays its axis across the truck. Its
  // centre is one radius, 0.4, above the ground. Wheels 0 and 1 are at the front, 2 and 3 at the
  // rear.
  const MeshPtr wheel = Meshes::Cylinder(0.4f, 0.28f, 20);
  for (int i = 0; i < 4; ++i)
    AddMesh(engine, "Wheel", wheel, {i % 2 ? 0.85f : -0.85f, 0.4f, i < 2 ? 1.6f : -1.6f}, dark, truck)
        ->GetTransform().SetLocalEulerDegrees({0, 0, 90});
  // The lamps as the vehicle package places them: the truck is 5.2 m long and 1.9 m wide, its
  // deck 0.98 m up; low beams 0.2 m in from the sides, tail lamps 0.08 m.
  for (int i = 0; i < 2; ++i) {
    // Half the width is 0.95, which puts the low beams at 0.75 and the tail lamps at 0.87 from the
    // centre line. Index 0 is the negative x side in both result arrays.
    const float side = i == 0 ? -1.0f : 1.0f;
    SceneObject* glow = AddMesh(engine, "HeadGlow", Meshes::Box({0.22f, 0.14f, 0.01f}), {side * 0.75f, 1.04f, 2.61f},
                                {1, 1, 1, 1}, truck);
    // These values go in by position, so a change to the order of the surface's fields must be
    // matched here and for the tail lamp.
    glow->GetComponent<MeshRenderer>()->Surface = {{1, 1, 0.95f, 1}, {2.2f, 2.1f, 1.8f}, false, 0.8f, true, {}, 0.5f, 0.0f, {}};
    SceneObject* tail = AddMesh(engine, "TailGlow", Meshes::Box({0.12f, 0.2f, 0.01f}), {side * 0.87f, 0.96f, -2.61f},
                                {1, 1, 1, 1}, truck);
    tail->GetComponent<MeshRenderer>()->Surface = {{1, 0.1f, 0.08f, 1}, {3.2f, 0.25f, 0.2f}, false, 0.8f, true, {}, 0.5f, 0.0f, {}};

    SceneObject* beam = engine.CreateObject("LowBeam", truck);
    beam->GetTransform().SetLocalPosition({side * 0.75f, 1.04f, 2.66f});
    // A positive turn about x tips +Z downwards. From 1.04 m up, 4 degrees brings the beam's axis
    // to the road about 15 m ahead.
    beam->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(4.0f), glm::vec3(1, 0, 0)));  // dipped to the road
    SpotLight* spot = beam->AddComponent<SpotLight>();
    spot->Color = {1.0f, 0.96f, 0.88f};
    spot->Intensity = 3.0f;
    // From z = 2.66 this reaches past the wall at z = 34.
    spot->Range = 35.0f;
    spot->InnerAngleDegrees = 25.0f;
    spot->OuterAngleDegrees = 60.0f;
    night.Headlights[i] = spot;

    SceneObject* red = engine.CreateObject("TailLamp", truck);
    red->GetTransform().SetLocalPosition({side * 0.87f, 0.96f, -2.75f});
    PointLight* point = red->AddComponent<PointLight>();
    point->Color = {1.0f, 0.08f, 0.05f};
    point->Intensity = 0.5f;
    point->Range = 2.5f;
    night.TailGlows[i] = point;
  }
  night.View = AddCamera(engine, {-3.0f, 3.4f, -8.5f}, {0.0f, 0.8f, 8.0f}, 55.0f);
  return night;
}

// Gives the point's pixel without clamping, so a point outside the view yields coordinates outside
// the image. The point must lie in front of the camera, where clip.w is positive.
glm::ivec2 ProjectToPixel(const Camera& camera, glm::vec3 world, glm::ivec2 size) {
  const Transform& t = camera.GetTransform();
  const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
  // The camera looks along +Z, while the projection expects -Z to be forward, hence the flip after
  // the inverse pose.
  const glm::mat4 view = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(pose);
  const glm::mat4 projection = glm::perspective(glm::radians(camera.FieldOfViewDegrees),
                                                static_cast<float>(size.x) / static_cast<float>(size.y),
                                                camera.NearClip, camera.FarClip);
  const glm::vec4 clip = projection * view * glm::vec4(world, 1.0f);
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  // A point on the camera's axis has ndc (0, 0) and lands at (640, 360) in a 1280 x 720 image. Y
  // is negated because ndc grows upwards and pixel rows grow downwards.
  return {static_cast<int>((ndc.x * 0.5f + 0.5f) * static_cast<float>(size.x)),
          static_cast<int>((0.5f - ndc.y * 0.5f) * static_cast<float>(size.y))};
}

}  // namespace dm::test
