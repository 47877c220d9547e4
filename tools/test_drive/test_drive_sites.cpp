// The placed props: fences, the fuel station, the mud patch, the pond and the world's edge.
#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/cylinder_collider.h"
#include "platform/render/render_components.h"
#include "drive/world/mud_patch.h"
#include "drive/world/prop_parts.h"
#include "tools/test_drive/test_drive_layout.h"
#include "tools/test_drive/test_drive_props.h"
#include "tools/test_drive/test_drive_terrain.h"

namespace dm {
namespace {

using namespace TestDriveLayout;
using PropParts::SolidBox;
using PropParts::Visual;

constexpr float FenceOffset = TrackHalfWidth + 3.5f;  // from the centreline, on the outer side
constexpr float PostSpacing = 3.0f;
constexpr float PostHeight = 1.2f;
constexpr float PostSink = 0.3f;
constexpr float StationGapHalf = 20.0f;  // the fence leaves the forecourt's entrance open

const glm::vec4 Timber(0.45f, 0.33f, 0.21f, 1.0f);

// One run of posts and two rails from x0 to x1 along the line z (the group stands at the
// origin), each rail tilted to meet the posts at its ends.
void FenceRun(SceneObject* fence, const TestDriveTerrain& terrain, float z, float x0, float x1) {
  const int posts = std::max(2, int(std::round((x1 - x0) / PostSpacing)) + 1);
  const float step = (x1 - x0) / float(posts - 1);
  glm::vec3 last(0.0f);
  for (int i = 0; i < posts; ++i) {
    const glm::vec2 xz(x0 + step * float(i), z);
    const glm::vec3 foot(xz.x, terrain.HeightAt(xz), xz.y);
    SolidBox(fence, "Post", {0.14f, PostHeight + PostSink, 0.14f}, Timber,
             foot + glm::vec3(0.0f, 0.5f * (PostHeight - PostSink), 0.0f), 0.95f);
    if (i > 0) {
      for (float height : {0.5f, 1.0f}) {
        const glm::vec3 a = last + glm::vec3(0.0f, height, 0.0f), b = foot + glm::vec3(0.0f, height, 0.0f);
        const glm::vec3 span = b - a;
        SceneObject* rail = SolidBox(fence, "Rail", {0.05f, 0.09f, glm::length(span)}, Timber, 0.5f * (a + b), 0.95f);
        // Boxes run along z: turn the rail to the span (yaw toward +x, then its pitch).
        const float pitch = std::atan2(span.y, std::sqrt(span.x * span.x + span.z * span.z));
        rail->GetTransform().SetLocalRotation(PropParts::Yaw(90.0f) *
                                              glm::angleAxis(-pitch, glm::vec3(1.0f, 0.0f, 0.0f)));
      }
    }
    last = foot;
  }
}

}  // namespace

SceneObject* BuildTestDriveFences(Engine& engine, const TestDriveTerrain& terrain) {
  SceneObject* fence = engine.CreateObject("Fences");
  const float south = -TrackRadius - FenceOffset, north = TrackRadius + FenceOffset;
  FenceRun(fence, terrain, south, -TrackCentreX, StationCentre.x - StationGapHalf);
  FenceRun(fence, terrain, south, StationCentre.x + StationGapHalf, TrackCentreX);
  FenceRun(fence, terrain, north, -TrackCentreX + 20.0f, TrackCentreX - 20.0f);
  return fence;
}

SceneObject* BuildTestDriveFuelStation(Engine& engine, const TestDriveTerrain& terrain) {
  // Built facing the track (+z), its floor the forecourt's.
  SceneObject* station = engine.CreateObject("FuelStation");
  station->GetTransform().SetPosition({StationCentre.x, terrain.HeightAt(StationCentre), StationCentre.y});
  const glm::vec4 wall(0.86f, 0.82f, 0.72f, 1.0f), roof(0.55f, 0.18f, 0.14f, 1.0f), white(0.93f, 0.93f, 0.9f, 1.0f);
  const glm::vec4 red(0.78f, 0.13f, 0.10f, 1.0f), glass(0.30f, 0.42f, 0.50f, 1.0f), dark(0.18f, 0.17f, 0.16f, 1.0f);
  const glm::vec4 concrete(0.62f, 0.61f, 0.58f, 1.0f);

  // The shop: walls sunk a little into the ground, a roof slab, a door and two windows that
  // stand proud of the front wall so they never share its plane.
  SolidBox(station, "Shop", {12.0f, 4.5f, 7.0f}, wall, {0.0f, 1.85f, -9.0f});
  SolidBox(station, "ShopRoof", {12.8f, 0.35f, 7.8f}, roof, {0.0f, 4.17f, -9.0f});
  const float front = -9.0f + 3.5f;
  Visual(station, "Door", Meshes::Box({1.4f, 2.3f, 0.08f}), dark, {0.0f, 1.15f, front + 0.03f});
  for (float x : {-3.6f, 3.6f})
    Visual(station, "Window", Meshes::Box({2.8f, 1.3f, 0.08f}), glass, {x, 1.9f, front + 0.03f}, 0.15f);

  // The canopy over the pumps, on four pillars; its red band is narrower than the roof slab,
  // so only its sides show.
  const float canopyZ = 5.0f;
  SolidBox(station, "Canopy", {14.0f, 0.5f, 9.0f}, white, {0.0f, 5.25f, canopyZ});
  Visual(station, "CanopyBand", Meshes::Box({14.2f, 0.36f, 9.2f}), red, {0.0f, 5.25f, canopyZ});
  for (float x : {-6.2f, 6.2f})
    for (float dz : {-3.6f, 3.6f}) {
      SceneObject* pillar = Visual(station, "Pillar", Meshes::Cylinder(0.2f, 5.4f, 12), white, {x, 2.5f, canopyZ + dz});
      auto* collider = pillar->AddComponent<CylinderCollider>();
      collider->SetRadius(0.2f);
      collider->SetHeight(5.4f);
    }
  SolidBox(station, "PumpIsland", {1.6f, 0.3f, 6.5f}, concrete, {0.0f, 0.1f, canopyZ});
  for (float dz : {-1.8f, 1.8f}) {
    SolidBox(station, "Pump", {0.7f, 1.7f, 1.0f}, red, {0.0f, 1.1f, canopyZ + dz});
    for (float side : {-1.0f, 1.0f})
      Visual(station, "PumpFace", Meshes::Box({0.04f, 0.6f, 0.7f}), white, {side * 0.38f, 1.45f, canopyZ + dz});
  }
  // A sign by the entrance.
  Visual(station, "SignPole", Meshes::Cylinder(0.12f, 6.5f, 10), dark, {11.0f, 3.0f, 12.0f});
  Visual(station, "SignBoard", Meshes::Box({2.6f, 1.6f, 0.25f}), red, {11.0f, 5.6f, 12.0f});
  Visual(station, "SignFace", Meshes::Box({2.0f, 1.0f, 0.3f}), white, {11.0f, 5.6f, 12.0f});

  // Where a truck stands to be refilled: both lanes beside the pumps, under the canopy.
  PropParts::TriggerBox(station, "RefillPetrol", "RefillPetrol", {12.0f, 3.0f, 8.0f}, {0.0f, 1.5f, canopyZ});
  return station;
}

SceneObject* BuildTestDriveMudPatch(Engine& engine, const TestDriveTerrain& terrain) {
  SceneObject* mud = engine.CreateObject("MudPatch");
  mud->SetTag("MudPatch");
  mud->GetTransform().SetPosition({MudCentre.x, terrain.HeightAt(MudCentre), MudCentre.y});
  // A little inside the painted patch, from below the dip to above the truck's frame.
  auto* box = mud->AddComponent<BoxCollider>();
  box->SetSize({MudSize.x * 0.8f, 3.0f, MudSize.y * 0.8f});
  box->SetCenter({0.0f, 1.0f, 0.0f});
  box->SetIsTrigger(true);
  mud->AddComponent<MudPatch>();
  // Standing water in the churned dip: where the ground is lower it shows as puddles of
  // ragged outline, elsewhere the ground hides it.
  const float puddleTop = terrain.PuddleLevel() - mud->GetTransform().Position().y;
  SceneObject* puddle = Visual(mud, "Puddle", Meshes::Cylinder(1.0f, 0.02f, 32), {0.20f, 0.15f, 0.10f, 0.85f},
                               {0.0f, puddleTop - 0.01f, 0.0f}, 0.05f);
  puddle->GetTransform().SetLocalScale({0.32f * MudSize.x, 1.0f, 0.32f * MudSize.y});
  auto* water = puddle->GetComponent<MeshRenderer>();
  water->Surface.Transparent = true;
  water->CastShadows = false;
  return mud;
}

SceneObject* BuildTestDriveWater(Engine& engine, const TestDriveTerrain& terrain) {
  SceneObject* water = engine.CreateObject("Pond");
  water->SetTag("water");
  water->GetTransform().SetPosition({PondCentre.x, terrain.WaterLevel(), PondCentre.y});
  // A thin disc whose top is the water line, reaching just past where the bed meets it.
  SceneObject* surface = Visual(water, "Surface", Meshes::Cylinder(PondRadius + 0.6f, 0.04f, 48),
                                {0.22f, 0.40f, 0.48f, 0.72f}, {0.0f, -0.02f, 0.0f}, 0.08f);
  auto* renderer = surface->GetComponent<MeshRenderer>();
  renderer->Surface.Transparent = true;
  renderer->CastShadows = false;
  auto* volume = water->AddComponent<BoxCollider>();
  volume->SetSize({2.0f * PondRadius, PondDepth + 1.5f, 2.0f * PondRadius});
  volume->SetCenter({0.0f, 0.5f * (1.5f - PondDepth), 0.0f});
  volume->SetIsTrigger(true);
  return water;
}

SceneObject* BuildTestDriveBoundary(Engine& engine) {
  // Unseen walls a little inside the rim's crest: the truck can climb the rim, not leave.
  SceneObject* boundary = engine.CreateObject("Boundary");
  const float reach = TerrainHalfSize - 6.0f, thickness = 4.0f, height = 400.0f;
  const float length = 2.0f * TerrainHalfSize;
  struct Wall {
    glm::vec3 Centre, Size;
  };
  const Wall walls[] = {{{reach + 0.5f * thickness, 0.0f, 0.0f}, {thickness, height, length}},
                        {{-reach - 0.5f * thickness, 0.0f, 0.0f}, {thickness, height, length}},
                        {{0.0f, 0.0f, reach + 0.5f * thickness}, {length, height, thickness}},
                        {{0.0f, 0.0f, -reach - 0.5f * thickness}, {length, height, thickness}}};
  for (const Wall& wall : walls) {
    SceneObject* object = engine.CreateObject("Wall", boundary);
    object->GetTransform().SetPosition(wall.Centre);
    object->AddComponent<BoxCollider>()->SetSize(wall.Size);
  }
  return boundary;
}

}  // namespace dm
