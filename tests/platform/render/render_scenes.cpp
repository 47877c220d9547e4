/*
 * Builds a fixed outdoor scene for rendering tests and works out where points of it should appear
 * in the image. Small helpers create an object, place it and attach a mesh, camera or sun; the
 * yard builder resets the environment and then uses them to lay out ground, props, distant trees
 * and a camera. It also returns one ground point in the pillar's shadow and one in sunlight.
 * Projecting such points to pixels lets a test look up the colour at a known place.
 */
#include "tests/platform/render/render_scenes.h"

#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/render_environment.h"

namespace dm::test {

// Turns +Z to face the direction. The direction must not be zero, as it is normalised, nor
// parallel to up, as no sideways axis could then be found.
glm::quat LookRotation(glm::vec3 direction, glm::vec3 up) { return glm::quatLookAtLH(glm::normalize(direction), up); }

// The position is relative to the parent when there is one. The mesh is a shared pointer, so
// several objects can draw the same geometry in different colours.
SceneObject* AddMesh(Engine& engine, const char* name, MeshPtr mesh, glm::vec3 position, glm::vec4 color,
                     SceneObject* parent) {
  SceneObject* object = engine.CreateObject(name, parent);
  object->GetTransform().SetLocalPosition(position);
  auto* renderer = object->AddComponent<MeshRenderer>();
  renderer->MeshData = std::move(mesh);
  renderer->Surface.Color = color;
  return object;
}

Camera* AddCamera(Engine& engine, glm::vec3 eye, glm::vec3 target, float fieldOfView) {
  SceneObject* object = engine.CreateObject("Camera");
  // Eye and target must differ, or there is no direction to normalise.
  object->GetTransform().SetPositionAndRotation(eye, LookRotation(target - eye));
  auto* camera = object->AddComponent<Camera>();
  camera->FieldOfViewDegrees = fieldOfView;
  camera->FarClip = 400.0f;
  return camera;
}

DirectionalLight* AddSun(Engine& engine, glm::vec3 travel) {
  SceneObject* object = engine.CreateObject("Sun");
  // Within about 8 degrees of vertical the usual Y up would be nearly parallel to the light, so Z
  // takes its place.
  object->GetTransform().SetRotation(LookRotation(travel, std::abs(glm::normalize(travel).y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0)));
  return object->AddComponent<DirectionalLight>();
}

MeshPtr RollingGround() {
  // Flat around the yard, rising into low hills further out; two grass tints in broad bands.
  constexpr int Samples = 121;
  constexpr float Spacing = 5.0f;
  std::vector<float> heights;
  heights.reserve(Samples * Samples);
  // 120 gaps of 5 m make 600 m, so the samples run from -300 to 300 on both axes, matching the
  // centred layout of the heightfield.
  const float half = 0.5f * Spacing * static_cast<float>(Samples - 1);
  for (int z = 0; z < Samples; ++z)
    for (int x = 0; x < Samples; ++x) {
      const float wx = static_cast<float>(x) * Spacing - half, wz = static_cast<float>(z) * Spacing - half;
      const float r = std::sqrt(wx * wx + wz * wz);
      // Zero up to 40 m from the origin and one beyond 220 m, with one half at 130 m. The yard's
      // props can therefore assume ground at exactly y = 0.
      const float rise = glm::smoothstep(40.0f, 220.0f, r);
      // The waves add at most 14 to the base of 10 or take as much away, so fully risen ground
      // lies between -4 and 24.
      heights.push_back(rise * (10.0f + 8.0f * std::sin(wx * 0.021f) * std::cos(wz * 0.017f) +
                                6.0f * std::sin(wx * 0.05f + wz * 0.03f)));
    }
  MeshPtr ground = Meshes::Heightfield(heights, Samples, Samples, Spacing);
  for (MeshVertex& v : ground->Vertices) {
    const float band = 0.5f + 0.5f * std::sin(v.Position.x * 0.045f + std::cos(v.Position.z * 0.03f) * 2.0f);
    v.Color = glm::vec4(glm::mix(glm::vec3(0.50f, 0.60f, 0.34f), glm::vec3(0.58f, 0.62f, 0.38f), band), 1.0f);
  }
  // The colours were written after the factory finished the mesh, so the version moves on to mark
  // the data as changed.
  ++ground->Version;
  return ground;
}

ReferenceYard BuildReferenceYard(Engine& engine) {
  // Starts from default values so that nothing an earlier scene set, such as fog or clouds,
  // carries over into this one.
  RenderEnvironment::Current() = RenderEnvironment{};
  RenderEnvironment::Current().CloudCover = 0.35f;
  RenderEnvironment::Current().FogDensity = 0.005f;  // enough to see the hills fade into the sky
  ReferenceYard yard;
  yard.SunTravel = glm::normalize(glm::vec3(0.7f, -0.65f, 0.2f));
  AddSun(engine, yard.SunTravel);

  AddMesh(engine, "Ground", RollingGround(), {0, 0, 0}, {1, 1, 1, 1});
  // Shapes are centred on their origin, so each prop is raised by half its height to stand on the
  // ground: this 4 m pillar sits at y = 2.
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
  // The four trees share one trunk mesh and one crown mesh. A trunk ends at 3 m and the crown, 2 m
  // in radius around 4.2 m, starts at 2.2 m, so the two overlap without a gap.
  const MeshPtr trunk = Meshes::Cylinder(0.3f, 3.0f, 12), crown = Meshes::Sphere(2.0f, 10, 16);
  for (const glm::vec3 at : {glm::vec3(12, 0, 38), glm::vec3(20, 0, 52), glm::vec3(7, 0, 66), glm::vec3(-4, 0, 58)}) {
    AddMesh(engine, "Trunk", trunk, at + glm::vec3(0, 1.5f, 0), {0.42f, 0.31f, 0.20f, 1});
    AddMesh(engine, "Crown", crown, at + glm::vec3(0, 4.2f, 0), {0.28f, 0.47f, 0.22f, 1});
  }

  yard.View = AddCamera(engine, {1.5f, 5.5f, -13.0f}, {0.5f, 1.0f, 1.0f});
  const float height = 2.0f;  // the pillar's mid-height, straight down its axis
  // Follows the light from the pillar's middle until it has dropped 2 m to the ground. With travel
  // in the ratio 0.7 : -0.65 : 0.2 that lands near (2.15, 0, 0.62). The sun must travel downwards,
  // as the division is by its Y.
  yard.ShadowedGround = glm::vec3(0, height, 0) + yard.SunTravel * (height / -yard.SunTravel.y);
  yard.LitGround = glm::vec3(-1.2f, 0.0f, 1.5f);  // beside the pillar, on its sunny side
  return yard;
}

// Gives the pixel for a world point, counted from the top left. The point must lie in front of the
// camera, and one outside the view yields coordinates outside the image, since nothing is clamped.
glm::ivec2 ProjectToPixel(const Camera& camera, glm::vec3 world, glm::ivec2 size) {
  const Transform& t = camera.GetTransform();
  const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
  // Cameras here look along +Z while glm::perspective expects the view along -Z, so Z is mirrored
  // after the inverse pose. The pose leaves scale out.
  const glm::mat4 view = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(pose);
  const glm::mat4 projection = glm::perspective(glm::radians(camera.FieldOfViewDegrees),
                                                static_cast<float>(size.x) / static_cast<float>(size.y),
                                                camera.NearClip, camera.FarClip);
  const glm::vec4 clip = projection * view * glm::vec4(world, 1.0f);
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  // Y is flipped because clip space points up and image rows run down: in a 640 by 480 image the
  // centre maps to (320, 240) and the top edge to row 0.
  return {static_cast<int>((ndc.x * 0.5f + 0.5f) * static_cast<float>(size.x)),
          static_cast<int>((0.5f - ndc.y * 0.5f) * static_cast<float>(size.y))};
}

}  // namespace dm::test
