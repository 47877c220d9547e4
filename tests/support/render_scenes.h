#pragma once
// Scenes the drawing tests and the benchmark build: a fixed yard of primitives under a sun at
// an angle, a truck with its lamps on at night, and helpers to aim cameras and lights.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine.h"
#include "platform/render/render_components.h"

namespace dm::test {

// A rotation whose forward (+Z) is `direction`.
glm::quat LookRotation(glm::vec3 direction, glm::vec3 up = {0, 1, 0});

SceneObject* AddMesh(Engine& engine, const char* name, MeshPtr mesh, glm::vec3 position, glm::vec4 color,
                     SceneObject* parent = nullptr);
Camera* AddCamera(Engine& engine, glm::vec3 eye, glm::vec3 target, float fieldOfView = 55.0f);
DirectionalLight* AddSun(Engine& engine, glm::vec3 travel);

// The yard's ground: a 600 m heightfield, flat within 40 m of the middle.
MeshPtr RollingGround();

struct ReferenceYard {
  Camera* View = nullptr;
  glm::vec3 SunTravel{0.0f};
  // A ground point in the pillar's shadow and one in full sun beside it.
  glm::vec3 ShadowedGround{0.0f};
  glm::vec3 LitGround{0.0f};
};
ReferenceYard BuildReferenceYard(Engine& engine);

// The sky package's deep night: no sun, a half moon, dark blue haze.
void MakeNight();

// A pickup of boxes on the yard at night, facing +z from the origin, with two headlight spots
// and two red tail-lamp glows, seen by a chase camera. The look the truck's lamps aim for.
struct NightTruck {
  SceneObject* Truck = nullptr;
  Camera* View = nullptr;
  SpotLight* Headlights[2] = {};
  PointLight* TailGlows[2] = {};
};
NightTruck BuildNightTruck(Engine& engine);

// Where a world point lands in an image of `size` pixels through `camera` (y down).
glm::ivec2 ProjectToPixel(const Camera& camera, glm::vec3 world, glm::ivec2 size);

}  // namespace dm::test
