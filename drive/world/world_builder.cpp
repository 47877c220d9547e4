/*
 * Turns a loaded Country into engine objects and registers their builders under resource names.
 * RegisterWorldResources takes the country from LoadCountry, and each callback it registers holds
 * the shared country and runs BuildEnvironment, BuildZone or BuildMiniMapRoute. The environment
 * tree holds what lasts for the whole drive, trigger boxes and map marks included, while a zone's
 * loose props and each route line get trees of their own. Heights, roads and water are read from
 * the Country, which nothing here changes. A route's end probe and the locations' marks share one
 * lift so that their triggers can meet.
 */
#include "drive/world/world_builder.h"

#include <cmath>
#include <random>

#include "drive/world/prop_meshes.h"
#include "drive/world/truck_effects.h"
#include "drive/world/world_parts.h"
#include "drive/world/world_terrain.h"
#include "drive/world/world_toggles.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/render_components.h"

namespace dm::World {
namespace {

Material MarkMaterial(glm::vec4 colour) {
  Material m;
  m.Color = colour;
  m.Unlit = true;
  return m;
}

// Builds a strip along the points with two vertices to a point, 2i on one side and 2i + 1 on the
// other. Both take the height under the centre point, so the strip stays level across even on a
// side slope. An empty list gives an empty mesh.
MeshPtr Ribbon(const Country& country, const std::vector<glm::vec2>& points, float halfWidth, float lift) {
  auto mesh = std::make_shared<Mesh>();
  for (std::size_t i = 0; i < points.size(); ++i) {
    const glm::vec2 a = points[i == 0 ? 0 : i - 1], b = points[std::min(i + 1, points.size() - 1)];
    const glm::vec2 d = b - a;
    // Neighbours that coincide have no direction, and normalising a zero vector would put NaN in
    // the vertices, so such a point faces +z.
    const glm::vec2 dir = glm::length(d) > 1e-4f ? glm::normalize(d) : glm::vec2(0.0f, 1.0f), side(dir.y, -dir.x);
    for (float s : {-1.0f, 1.0f}) {
      const glm::vec2 p = points[i] + side * halfWidth * s;
      mesh->Vertices.push_back({{p.x, country.HeightAt(points[i]) + lift, p.y}, {0.0f, 1.0f, 0.0f}});
    }
    if (i > 0) {
      // Joins this pair to the one before: at i = 1, v is 2 and the triangles are 0, 2, 1 and 1,
      // 2, 3.
      const auto v = std::uint32_t(2 * i);
      mesh->Indices.insert(mesh->Indices.end(), {v - 2, v, v - 1, v - 1, v, v + 1});
    }
  }
  mesh->ComputeBounds();
  mesh->Version = 1;
  return mesh;
}

// The loose things of a place, loaded with its zone: yard fences, crates, barrels, bales,
// logs and stones, all light enough to push aside.
void ZoneProps(Engine& engine, const Country& country, const Zone& zone, SceneObject* root) {
  // Seeding from the name gives a zone the same layout each time it is built during a run, so
  // coming back does not reshuffle it.
  std::mt19937 random(std::hash<std::string>{}(zone.Name) & 0xFFFFFFu);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const SharedMeshes& meshes = Shared();
  const Location* location = nullptr;
  for (const Location& l : country.Layout().Locations)
    if (glm::length(l.Centre - zone.Centre) < 1.0f) location = &l;
  const auto scatter = [&](const char* name, const MeshPtr& mesh, glm::vec4 colour, glm::vec3 size, float lift, float mass,
                           int count, float inner, float outer) {
    // Only a placed prop advances i, while each attempt advances tries. A zone that is mostly road
    // or water ends up with fewer props instead of looping for ever: 14 logs get at most 420
    // attempts.
    for (int i = 0, tries = 0; i < count && tries < count * 30; ++tries) {
      // The radius is drawn evenly, not the area, so props stand denser towards the ring's inner
      // edge.
      const float a = 6.2832f * unit(random), r = inner + (outer - inner) * unit(random);
      const glm::vec2 xz = zone.Centre + r * glm::vec2(std::cos(a), std::sin(a));
      const RoadHit road = country.Roads().Nearest(xz, 30.0f);
      if (road.Line >= 0 && road.Distance < road.HalfWidth + 2.0f) continue;
      // Dry ground reports -1e9, so a level above -1e8 means a lake or river lies here.
      if (country.WaterLevelAt(xz) > -1e8f) continue;
      if (location && glm::length(xz - location->Centre) < 30.0f) continue;  // the yard stays clear for parking
      LightProp(engine, root, name, mesh, colour, OnGround(country, xz, lift + 0.02f), Yaw(360.0f * unit(random)), size,
                glm::vec3(0.0f), mass);
      ++i;
    }
  };
  if (!location) {
    scatter("Log", meshes.Log, {0.42f, 0.30f, 0.19f, 1.0f}, {0.5f, 4.0f, 0.5f}, 0.25f, 120.0f, 14, 20.0f, zone.Radius * 0.8f);
    scatter("Stone", meshes.SmallRock, {0.9f, 0.9f, 0.9f, 1.0f}, {0.8f, 0.6f, 0.8f}, 0.2f, 60.0f, 30, 10.0f, zone.Radius * 0.8f);
    return;
  }
  // A post-and-rail fence round the yard, open where roads come in.
  const int panels = 90;
  int runStart = -1;
  // Goes one step past the last post: i == panels counts as open, which closes a run still going
  // at the end of the circle.
  for (int i = 0; i <= panels; ++i) {
    const float a = 6.2832f * float(i) / float(panels);
    const glm::vec2 at = location->Centre + 47.0f * glm::vec2(std::cos(a), std::sin(a));
    const RoadHit road = country.Roads().Nearest(at, 30.0f);
    const bool open = (road.Line >= 0 && road.Distance < road.HalfWidth + 5.0f) || i == panels || country.WaterLevelAt(at) > -1e8f;
    if (!open && runStart < 0) runStart = i;
    if (open && runStart >= 0) {
      // A run makes one panel fewer than it has clear posts: with 3 to 7 clear and 8 open, k goes
      // from 3 to 6 and no rail reaches post 8. A lone clear post gets no panel.
      for (int k = runStart; k + 1 < i; ++k) {
        const float a0 = 6.2832f * float(k) / float(panels), a1 = 6.2832f * float(k + 1) / float(panels);
        FenceLine(engine, country, root, location->Centre + 47.0f * glm::vec2(std::cos(a0), std::sin(a0)),
                  location->Centre + 47.0f * glm::vec2(std::cos(a1), std::sin(a1)));
      }
      runStart = -1;
    }
  }
  switch (location->Kind) {
    case LocationKind::Farm:
      scatter("HayBale", meshes.Bale, {0.82f, 0.72f, 0.40f, 1.0f}, {1.2f, 1.2f, 1.2f}, 0.6f, 250.0f, 24, 35.0f, 90.0f);
      break;
    case LocationKind::Sawmill:
      scatter("Log", meshes.Log, {0.42f, 0.30f, 0.19f, 1.0f}, {0.5f, 4.0f, 0.5f}, 0.25f, 120.0f, 20, 32.0f, 80.0f);
      break;
    case LocationKind::Quarry:
      scatter("Stone", meshes.SmallRock, {0.9f, 0.9f, 0.9f, 1.0f}, {0.8f, 0.6f, 0.8f}, 0.2f, 60.0f, 40, 32.0f, 110.0f);
      break;
    default:
      scatter("Crate", meshes.Crate, {0.62f, 0.46f, 0.26f, 1.0f}, glm::vec3(1.0f), 0.5f, 40.0f, 16, 32.0f, 80.0f);
      scatter("Barrel", meshes.Barrel, {0.25f, 0.38f, 0.55f, 1.0f}, {0.6f, 0.9f, 0.6f}, 0.45f, 30.0f, 16, 32.0f, 80.0f);
      break;
  }
  scatter("Stone", meshes.SmallRock, {0.9f, 0.9f, 0.9f, 1.0f}, {0.8f, 0.6f, 0.8f}, 0.2f, 60.0f, 12, 50.0f, zone.Radius * 0.9f);
}

}  // namespace

// Each zone's trigger is a square box round its circle, so the corners reach beyond Radius, and
// its 400 m of height takes in hills and hollows. The object bears the same zone name that
// RegisterWorldResources puts after "GamePlay/".
void BuildZones(Engine& engine, const Country& country, SceneObject* parent) {
  SceneObject* group = engine.CreateObject("Zones", parent);
  for (const Zone& zone : country.Layout().Zones) {
    SceneObject* object = engine.CreateObject(zone.Name, group);
    object->GetTransform().SetPosition(OnGround(country, zone.Centre));
    auto* box = object->AddComponent<BoxCollider>();
    box->SetSize({2.0f * zone.Radius, 400.0f, 2.0f * zone.Radius});
    box->SetIsTrigger(true);
    object->AddComponent<EnvToggle>();
  }
  // The fuel stations' forecourt lights show while the truck is near.
  for (std::size_t i = 0; i < country.Stations().size(); ++i) {
    const StationSpot& spot = country.Stations()[i];
    SceneObject* object = engine.CreateObject("StationLights " + std::to_string(i + 1), group);
    object->GetTransform().SetPosition({spot.Centre.x, spot.RoadHeight, spot.Centre.y});
    auto* box = object->AddComponent<BoxCollider>();
    box->SetSize({120.0f, 60.0f, 120.0f});
    box->SetIsTrigger(true);
    SceneObject* lamp = engine.CreateObject("Lamp", object);
    lamp->GetTransform().SetLocalPosition({0.0f, 4.8f, 0.0f});
    auto* light = lamp->AddComponent<PointLight>();
    light->Range = 16.0f;
    light->Intensity = 0.8f;
    // Starts off, or the lamp would burn before the truck has come near.
    lamp->SetActive(false);
    object->AddComponent<ObjectsToggle>();
  }
}

void BuildMiniMapMarks(Engine& engine, const Country& country, SceneObject* parent) {
  SceneObject* group = engine.CreateObject("MiniMapMarks", parent);
  group->SetLayer(MiniMapLayer);
  // A ring round each place, drawn down at the route lines' height: the mark itself stays high,
  // where the mini-map's rig passes through its trigger, but a disc drawn there, a few metres
  // under the camera, hid the whole yard the truck stands in behind a white patch.
  const MeshPtr disc = Meshes::Ring(22.0f, 24.0f, 48);
  // Lowers the ring by 30 - 6 = 24 m inside the mesh and leaves the object, with its trigger, at
  // the full lift. The bounds must be computed after this, or they would still describe the ring
  // at its old height.
  for (MeshVertex& v : disc->Vertices) v.Position.y -= MiniMapMarkLift - MiniMapLift;
  disc->ComputeBounds();
  for (const Location& location : country.Layout().Locations) {
    SceneObject* mark = engine.CreateObject(location.Name, group);
    mark->SetLayer(MiniMapLayer);
    mark->GetTransform().SetPosition(OnGround(country, location.Centre, MiniMapMarkLift));
    auto* renderer = mark->AddComponent<MeshRenderer>();
    renderer->MeshData = disc;
    renderer->CastShadows = false;
    auto* trigger = mark->AddComponent<SphereCollider>();
    // At a lift of 30 m this sphere reaches down to 18 m above the ground at its centre. A route's
    // end probe, radius 2 at the same lift, touches it once their centres are within 14 m.
    trigger->SetRadius(MiniMapMarkRadius);
    trigger->SetIsTrigger(true);
    auto* toggle = mark->AddComponent<ToggleMiniMap>();
    toggle->MiniMapBase = MarkMaterial({0.95f, 0.95f, 0.95f, 1.0f});
    toggle->MinimapDestination = MarkMaterial({0.95f, 0.25f, 0.15f, 1.0f});
  }
}

void BuildBoundary(Engine& engine, const Country& country, SceneObject* parent) {
  SceneObject* boundary = engine.CreateObject("Boundary", parent);
  const float half = country.Layout().HalfSize(), reach = half - 40.0f, thickness = 4.0f, height = 600.0f;
  for (int axis = 0; axis < 2; ++axis)
    for (float side : {-1.0f, 1.0f}) {
      SceneObject* wall = engine.CreateObject("Wall", boundary);
      // Half the thickness is added so that reach is the wall's inner face, not its middle: with
      // half = 1000 a wall spans 960 to 964.
      const float at = side * (reach + 0.5f * thickness);
      wall->GetTransform().SetPosition(axis == 0 ? glm::vec3(at, 0.0f, 0.0f) : glm::vec3(0.0f, 0.0f, at));
      wall->AddComponent<BoxCollider>()->SetSize(axis == 0 ? glm::vec3(thickness, height, 2.0f * half)
                                                           : glm::vec3(2.0f * half, height, thickness));
    }
}

SceneObject* BuildEnvironment(Engine& engine, const Country& country) {
  Engine::BuildScope scope(engine);
  SceneObject* root = engine.CreateObject("Environment");
  BuildTerrain(engine, country, root);
  BuildWater(engine, country, root);
  BuildMud(engine, country, root);
  BuildLocations(engine, country, root);
  BuildStartAndFinish(engine, country, root);
  BuildFuelStations(engine, country, root);
  BuildSignposts(engine, country, root);
  BuildForests(engine, country, root);
  BuildRocks(engine, country, root);
  BuildFields(engine, country, root);
  BuildZones(engine, country, root);
  BuildMiniMapMarks(engine, country, root);
  BuildBoundary(engine, country, root);
  // TruckEffects is handed a bare pointer, so the country must outlive this tree. For the
  // registered resource, the callback's shared pointer holds it.
  engine.CreateObject("TruckEffects", root)->AddComponent<TruckEffects>()->Land = &country;
  return root;
}

SceneObject* BuildZone(Engine& engine, const Country& country, const Zone& zone) {
  Engine::BuildScope scope(engine);
  SceneObject* root = engine.CreateObject(zone.Name);
  ZoneProps(engine, country, zone, root);
  return root;
}

// The tree is a root, an inactive line and, under the line, the end probe. Because the probe hangs
// from the line, activating that one object shows the route and brings its trigger into play
// together.
SceneObject* BuildMiniMapRoute(Engine& engine, const Country& country, const Route& route) {
  Engine::BuildScope scope(engine);
  SceneObject* root = engine.CreateObject(route.From + "To" + route.To);
  root->SetLayer(MiniMapLayer);
  SceneObject* line = engine.CreateObject("Route", root);
  line->SetLayer(MiniMapLayer);
  auto* renderer = line->AddComponent<MeshRenderer>();
  // About a road's width: on the nearest zoom the line still leaves the ground beside it in view.
  renderer->MeshData = Ribbon(country, route.Points, 4.0f, MiniMapLift);
  renderer->Surface = MarkMaterial({1.0f, 0.62f, 0.08f, 1.0f});
  renderer->CastShadows = false;
  // The line's end: reaching the destination's mark, it marks it as the goal (ToggleMiniMap).
  SceneObject* end = engine.CreateObject("RouteEnd", line);
  end->SetLayer(MiniMapLayer);
  end->GetTransform().SetPosition(OnGround(country, route.Points.back(), MiniMapMarkLift));
  // The location's mark has a collider but no body, so the body of the pair sits here. Gravity
  // must be off, or the end would fall away from the marks' height.
  auto* body = end->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  body->SetMass(1.0f);
  auto* probe = end->AddComponent<SphereCollider>();
  probe->SetRadius(2.0f);
  probe->SetIsTrigger(true);
  line->SetActive(false);
  return root;
}

std::string MiniMapRoutePath(std::string_view from, std::string_view to) {
  return "MiniMap/" + std::string(from) + "/To" + std::string(to);
}

// A null error pointer is allowed, and on success the string is left as it was.
CountryPtr LoadCountry(std::string* error) {
  std::string reason;
  auto description = LoadDefault(&reason);
  if (!description) {
    Log::Error("world", reason);
    if (error) *error = reason;
    return nullptr;
  }
  return std::make_shared<const Country>(std::move(*description));
}

// A null country registers nothing, so a failed LoadCountry can be passed straight in. Each
// callback copies the shared pointer, and that copy also keeps alive the Zone a zone callback
// refers to, since the zone sits inside the country's own layout.
void RegisterWorldResources(Engine& engine, CountryPtr country) {
  if (!country) return;
  engine.RegisterResource("GamePlay/Environment", [country](Engine& e) { return BuildEnvironment(e, *country); });
  for (const Zone& zone : country->Layout().Zones)
    engine.RegisterResource("GamePlay/" + zone.Name, [country, &zone](Engine& e) { return BuildZone(e, *country, zone); });
  for (const Location& from : country->Layout().Locations)
    for (const Location& to : country->Layout().Locations) {
      // Both directions of a pair are registered, so five locations all joined by road give 20
      // routes. The way is worked out here, but its mesh only when the callback runs.
      if (from.Name == to.Name) continue;
      auto route = country->Roads().ShortestRoute(from.Name, to.Name);
      // A pair without a road loses only its own route; the others are still registered.
      if (!route) {
        Log::Error("world", "no road joins " + from.Name + " to " + to.Name + "; its mini-map route is missing");
        continue;
      }
      engine.RegisterResource(MiniMapRoutePath(from.Name, to.Name),
                              [country, r = std::move(*route)](Engine& e) { return BuildMiniMapRoute(e, *country, r); });
    }
}

}  // namespace dm::World
