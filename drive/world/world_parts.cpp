// Shared pieces of the world's builders, the water and the mud.
#include "drive/world/world_parts.h"

#include <algorithm>
#include <cmath>

#include "drive/world/mud_patch.h"
#include "drive/world/prop_meshes.h"
#include "drive/world/truck_effects.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/render_components.h"

namespace dm::World {
namespace {

MeshPtr FencePanelMesh() {
  // Two posts and two rails, the panel's length along z, its foot at the origin.
  MeshMerger merger;
  // Vertex colours stay white here, since the brown comes from the colour FenceLine hands to
  // LightProp.
  const glm::vec4 timber(1.0f);
  // The post is 1.3 m tall and centred at 0.55, so it runs from 0.1 m below the origin to 1.2 m
  // above it. The 2.9 m rails reach exactly from one post's centre line to the other's.
  const MeshPtr post = Meshes::Box({0.14f, 1.3f, 0.14f}), rail = Meshes::Box({0.05f, 0.1f, 2.9f});
  for (float z : {-1.45f, 1.45f}) merger.Add(*post, {0.0f, 0.55f, z}, glm::quat(1, 0, 0, 0), glm::vec3(1.0f), timber);
  for (float y : {0.5f, 1.0f}) merger.Add(*rail, {0.0f, y, 0.0f}, glm::quat(1, 0, 0, 0), glm::vec3(1.0f), timber);
  return merger.Finish();
}

}  // namespace

const SharedMeshes& Shared() {
  // Built on the first call and kept for the rest of the run. The initialisers follow the field
  // order of SharedMeshes, and as every field is a MeshPtr, a swapped pair would compile and
  // simply draw the wrong prop.
  static const SharedMeshes meshes{FencePanelMesh(),
                                   Meshes::Box({0.16f, 3.0f, 0.16f}),
                                   Meshes::Box({0.08f, 0.42f, 1.6f}),
                                   Meshes::Box({1.0f, 1.0f, 1.0f}),
                                   Meshes::Cylinder(0.3f, 0.9f, 12),
                                   Meshes::Cylinder(0.6f, 1.2f, 14),
                                   PropMeshes::Rock(4242u),
                                   Meshes::Cylinder(0.25f, 4.0f, 10)};
  return meshes;
}

void RestingProp::OnFirstFrame() {
  if (auto* body = Object().GetComponent<Rigidbody>()) body->Sleep();
}

glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)); }

// The second component of xz is world z, not height. The height comes from the country, so callers
// pass only a lift above the ground.
glm::vec3 OnGround(const Country& country, glm::vec2 xz, float lift) {
  return {xz.x, country.HeightAt(xz) + lift, xz.y};
}

// Empties the merger into one drawn object and adds no collider. Whatever must stop a truck needs
// its own solid, as Yard makes beside each building.
SceneObject* MergedVisual(Engine& engine, std::string name, SceneObject* parent, MeshMerger& merger, float roughness) {
  SceneObject* object = engine.CreateObject(std::move(name), parent);
  auto* renderer = object->AddComponent<MeshRenderer>();
  renderer->MeshData = merger.Finish();
  renderer->Surface.Roughness = roughness;
  return object;
}

SceneObject* StaticBox(Engine& engine, SceneObject* parent, glm::vec3 foot, glm::vec3 size, float yawDegrees) {
  SceneObject* object = engine.CreateObject("Solid", parent);
  object->GetTransform().SetPositionAndRotation(foot, Yaw(yawDegrees));
  auto* box = object->AddComponent<BoxCollider>();
  box->SetSize(size);
  // The collider is raised by half its height so that the object's origin is the foot: a 9 m box
  // is centred at 4.5 and spans 0 to 9.
  box->SetCenter({0.0f, 0.5f * size.y, 0.0f});
  return object;
}

// The body, collider and RestingProp sit on the prop itself and the mesh on a child. `centre` fits
// the collider to the mesh's own origin: a fence panel's origin is at its foot, so it passes 0.55,
// while a signpost's is at its middle, so it passes zero.
SceneObject* LightProp(Engine& engine, SceneObject* parent, std::string name, const MeshPtr& mesh, glm::vec4 colour,
                       glm::vec3 position, glm::quat rotation, glm::vec3 size, glm::vec3 centre, float mass) {
  SceneObject* prop = engine.CreateObject(std::move(name), parent);
  prop->SetTag(LightPropTag);
  prop->GetTransform().SetPositionAndRotation(position, rotation);
  auto* body = prop->AddComponent<Rigidbody>();
  body->SetMass(mass);
  body->SetAngularDrag(0.3f);
  auto* box = prop->AddComponent<BoxCollider>();
  box->SetSize(size);
  box->SetCenter(centre);
  prop->AddComponent<RestingProp>();
  SceneObject* visual = engine.CreateObject("Mesh", prop);
  auto* renderer = visual->AddComponent<MeshRenderer>();
  renderer->MeshData = mesh;
  renderer->Surface.Color = colour;
  renderer->Surface.Roughness = 0.9f;
  return prop;
}

void FenceLine(Engine& engine, const Country& country, SceneObject* parent, glm::vec2 a, glm::vec2 b) {
  const float length = glm::length(b - a);
  // Rounds to whole panels and spreads them evenly, with at least one. A 10 m fence gets 3 panels
  // centred at 1.67, 5 and 8.33 m.
  const int panels = std::max(1, int(std::round(length / 3.0f)));
  // The floor on the divisor keeps a fence whose ends coincide from dividing by zero; it gets a
  // zero direction and a single panel at yaw 0.
  const glm::vec2 dir = (b - a) / std::max(length, 1e-3f);
  // x comes first in atan2 because yaw is measured from +z towards +x: a direction of (1, 0) gives
  // 90, as Yaw expects.
  const float yaw = glm::degrees(std::atan2(dir.x, dir.y));
  const glm::vec4 timber(0.46f, 0.34f, 0.22f, 1.0f);
  for (int i = 0; i < panels; ++i) {
    const glm::vec2 mid = a + dir * (length * (float(i) + 0.5f) / float(panels));
    // Its foot on the highest ground under it, so neither post starts buried.
    const float foot = std::max({country.HeightAt(mid), country.HeightAt(mid + dir * 1.45f), country.HeightAt(mid - dir * 1.45f)});
    // The collider is 1.1 m tall and centred at 0.55, so its base is at the panel's origin, and
    // the 0.02 lift starts it just clear of the sampled ground.
    LightProp(engine, parent, "FencePanel", Shared().FencePanel, timber, {mid.x, foot + 0.02f, mid.y}, Yaw(yaw),
              {0.16f, 1.1f, 3.0f}, {0.0f, 0.55f, 0.0f}, 30.0f);
  }
}

bool IsOpen(const Country& country, glm::vec2 xz, float margin) {
  // Keeps a 60 m strip inside the map's edge free of scattered things.
  const float half = country.Layout().HalfSize() - 60.0f;
  if (std::abs(xz.x) > half || std::abs(xz.y) > half) return false;
  const RoadHit road = country.Roads().Nearest(xz, 60.0f);
  // A negative Line means no road was found within the search radius. With a half width of 3 and a
  // margin of 2, anything nearer than 10 m to the centre line is refused.
  if (road.Line >= 0 && road.Distance < road.HalfWidth + 5.0f + margin) return false;
  if (country.PadWeight(xz) > 0.0f) return false;
  // Any level above -1e8 counts as water at this spot. The second test also refuses dry ground
  // less than 0.6 m above the lake, wherever it lies.
  if (country.WaterLevelAt(xz) > -1e8f || country.HeightAt(xz) < country.LakeLevel() + 0.6f) return false;
  // The 70 m covers the yards laid out in Yard's frame, such as the village's ring of houses at 62
  // m. Widen it if a layout grows outwards.
  for (const Location& l : country.Layout().Locations)
    if (glm::length(xz - l.Centre) < 70.0f + margin) return false;
  return true;
}

void BuildWater(Engine& engine, const Country& country, SceneObject* parent) {
  SceneObject* water = engine.CreateObject("Water", parent);
  const glm::vec4 lakeBlue(0.16f, 0.34f, 0.44f, 0.78f), beckBlue(0.22f, 0.38f, 0.42f, 0.7f);
  // The look shared by lakes and rivers. The mesh is taken by value so that a river can move its
  // ribbon in.
  const auto surface = [&](SceneObject* object, MeshPtr mesh, glm::vec4 colour) {
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->MeshData = std::move(mesh);
    renderer->Surface.Color = colour;
    renderer->Surface.Transparent = true;
    renderer->Surface.Roughness = 0.06f;
    renderer->Surface.Ripples = 0.12f;
    renderer->CastShadows = false;
  };
  for (const Lake& lake : country.Layout().Lakes) {
    SceneObject* object = engine.CreateObject("Lake", water);
    object->SetTag("water");
    object->GetTransform().SetPosition({lake.Centre.x, country.LakeLevel(), lake.Centre.y});
    SceneObject* disc = engine.CreateObject("Surface", object);
    // The disc is 0.04 thick and centred on its origin, so lowering it by 0.02 puts its top
    // exactly at the lake level.
    disc->GetTransform().SetLocalPosition({0.0f, -0.02f, 0.0f});
    surface(disc, Meshes::Cylinder(lake.Radius + 8.0f, 0.04f, 96), lakeBlue);
    auto* volume = object->AddComponent<BoxCollider>();
    // A square inside the round lake: with sides of 1.3 radii its corners lie about 0.92 radii
    // out, so the zone never reaches past the shore circle.
    volume->SetSize({1.3f * lake.Radius, lake.Depth + 2.0f, 1.3f * lake.Radius});
    // The box runs from the lake's depth up to 2 m above the surface. For a depth of 4 it is 6
    // tall, centred at -1, and spans -4 to 2.
    volume->SetCenter({0.0f, 1.0f - 0.5f * lake.Depth, 0.0f});
    volume->SetIsTrigger(true);
    object->AddComponent<MudPatch>();
  }
  // Each river's surface: a ribbon a little wider than its bed, at its level.
  for (std::size_t r = 0; r < country.Rivers().size(); ++r) {
    const RiverBed& bed = country.Rivers()[r];
    auto mesh = std::make_shared<Mesh>();
    const float half = bed.HalfWidth + 1.5f;
    for (std::size_t i = 0; i < bed.Points.size(); ++i) {
      // Direction is taken between the neighbours on both sides, and from one side only at the two
      // ends. A bed needs at least two points, and these neighbours must differ, or normalize
      // divides by zero.
      const glm::vec2 a = bed.Points[i == 0 ? 0 : i - 1], b = bed.Points[std::min(i + 1, bed.Points.size() - 1)];
      const glm::vec2 dir = glm::normalize(b - a), side(dir.y, -dir.x);
      for (float s : {-1.0f, 1.0f}) {
        const glm::vec2 p = bed.Points[i] + side * half * s;
        mesh->Vertices.push_back({{p.x, bed.Levels[i], p.y}, {0.0f, 1.0f, 0.0f}, glm::vec4(1.0f), {s, float(i)}});
      }
      if (i > 0) {
        // Each point adds two vertices, so point i starts at 2i. At i = 1 the triangles are 0, 2,
        // 1 and 1, 2, 3, joining this pair to the one before.
        const auto v = std::uint32_t(2 * i);
        mesh->Indices.insert(mesh->Indices.end(), {v - 2, v, v - 1, v - 1, v, v + 1});
      }
    }
    // Either winding shows: the lit shader turns the normal to whichever side faces the eye.
    mesh->ComputeBounds();
    mesh->Version = 1;
    SceneObject* object = engine.CreateObject("River", water);
    surface(object, std::move(mesh), beckBlue);
  }
  // Fords: where a road runs through a river, a "water" zone that slows the truck.
  for (const Ford& ford : country.Fords()) {
    const RoadLine& line = country.Roads().Lines()[std::size_t(ford.Line)];
    const glm::vec2 dir = line.DirectionAt(ford.Along);
    const RiverBed& bed = country.Rivers()[std::size_t(ford.River)];
    SceneObject* object = engine.CreateObject("Ford", water);
    object->SetTag("water");
    object->GetTransform().SetPositionAndRotation({ford.Centre.x, country.WaterLevelAt(ford.Centre), ford.Centre.y},
                                                  Yaw(glm::degrees(std::atan2(dir.x, dir.y))));
    auto* volume = object->AddComponent<BoxCollider>();
    // The zone is turned to the road, so x spans the road plus 3 m on either side and z spans the
    // river plus 1 m on either bank.
    volume->SetSize({2.0f * line.HalfWidth + 6.0f, 2.5f, 2.0f * bed.HalfWidth + 2.0f});
    // Reaches from 0.65 m below the water level to 1.85 m above it.
    volume->SetCenter({0.0f, 0.6f, 0.0f});
    volume->SetIsTrigger(true);
    object->AddComponent<MudPatch>();
  }
}

void BuildMud(Engine& engine, const Country& country, SceneObject* parent) {
  SceneObject* group = engine.CreateObject("Mud", parent);
  for (const MudSpot& spot : country.MudSpots()) {
    SceneObject* mud = engine.CreateObject("MudPatch", group);
    mud->SetTag("MudPatch");
    mud->GetTransform().SetPositionAndRotation(OnGround(country, spot.Centre),
                                               Yaw(glm::degrees(std::atan2(spot.Direction.x, spot.Direction.y))));
    auto* box = mud->AddComponent<BoxCollider>();
    // The trigger covers the middle 80 percent of the spot each way, so clipping its rim does not
    // count. It is 3 m tall and centred at 1, reaching 0.5 m into the ground to allow for uneven
    // terrain.
    box->SetSize({spot.Width * 0.8f, 3.0f, spot.Length * 0.8f});
    box->SetCenter({0.0f, 1.0f, 0.0f});
    box->SetIsTrigger(true);
    mud->AddComponent<MudPatch>();
    // Brown water standing in the ruts' low spots.
    SceneObject* puddle = engine.CreateObject("Puddle", mud);
    puddle->GetTransform().SetLocalPosition({0.0f, 0.03f, 0.0f});
    // Stretches a disc of radius 1 into an ellipse covering 60 percent of the spot's width and
    // length. Height keeps a scale of 1, so the water stays 0.02 thick.
    puddle->GetTransform().SetLocalScale({0.3f * spot.Width, 1.0f, 0.3f * spot.Length});
    auto* renderer = puddle->AddComponent<MeshRenderer>();
    renderer->MeshData = Meshes::Cylinder(1.0f, 0.02f, 24);
    renderer->Surface.Color = {0.20f, 0.15f, 0.10f, 0.85f};
    renderer->Surface.Transparent = true;
    renderer->Surface.Roughness = 0.05f;
    renderer->CastShadows = false;
  }
}

}  // namespace dm::World
