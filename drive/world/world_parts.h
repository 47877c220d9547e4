#pragma once
// The builders the Environment is assembled from, one per kind of thing, and the shared
// pieces they place (instanced meshes, resting props).
#include <cstdint>
#include <random>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "drive/world/mesh_merge.h"
#include "drive/world/world_country.h"
#include "platform/engine/component.h"

namespace dm {
class Engine;
class SceneObject;
}

namespace dm::World {

// Sends a light prop's body to sleep on its first frame, so that hundreds of fence panels and
// posts cost the physics nothing until a truck knocks one.
class RestingProp final : public Component {
 public:
  void OnFirstFrame() override;
};

glm::quat Yaw(float degrees);  // 0 faces +z, 90 faces +x
glm::vec3 OnGround(const Country& country, glm::vec2 xz, float lift = 0.0f);

// A static merged mesh drawn with vertex colours.
SceneObject* MergedVisual(Engine& engine, std::string name, SceneObject* parent, MeshMerger& merger, float roughness = 0.9f);
// A static invisible box collider, rotated by yaw, its base at `foot`.
SceneObject* StaticBox(Engine& engine, SceneObject* parent, glm::vec3 foot, glm::vec3 size, float yawDegrees);

// A light prop: a dynamic body of `mass` kg with a box collider of `size` (centred
// `centre` above its origin) and a child drawing `mesh` in `colour`, resting on the ground.
SceneObject* LightProp(Engine& engine, SceneObject* parent, std::string name, const MeshPtr& mesh, glm::vec4 colour,
                       glm::vec3 position, glm::quat rotation, glm::vec3 size, glm::vec3 centre, float mass);

// A fence from a to b on the ground: panels of about three metres, each a light prop.
void FenceLine(Engine& engine, const Country& country, SceneObject* parent, glm::vec2 a, glm::vec2 b);

// Whether a spot is open ground for scattering: off roads and their verges, yards,
// forecourts and water, inside the edge.
bool IsOpen(const Country& country, glm::vec2 xz, float margin);

void BuildWater(Engine& engine, const Country& country, SceneObject* parent);
void BuildMud(Engine& engine, const Country& country, SceneObject* parent);
void BuildFuelStations(Engine& engine, const Country& country, SceneObject* parent);
void BuildLocations(Engine& engine, const Country& country, SceneObject* parent);
void BuildStartAndFinish(Engine& engine, const Country& country, SceneObject* parent);
void BuildForests(Engine& engine, const Country& country, SceneObject* parent);
void BuildRocks(Engine& engine, const Country& country, SceneObject* parent);
void BuildFields(Engine& engine, const Country& country, SceneObject* parent);
void BuildSignposts(Engine& engine, const Country& country, SceneObject* parent);
void BuildZones(Engine& engine, const Country& country, SceneObject* parent);
void BuildMiniMapMarks(Engine& engine, const Country& country, SceneObject* parent);
void BuildBoundary(Engine& engine, const Country& country, SceneObject* parent);

// Shared meshes, made once: every prop of a kind draws the same mesh, so the renderer
// instances them.
struct SharedMeshes {
  MeshPtr FencePanel, SignPost, SignBoard, Crate, Barrel, Bale, SmallRock, Log;
};
const SharedMeshes& Shared();

}  // namespace dm::World
