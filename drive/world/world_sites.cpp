// Where people work: the locations' buildings, their start points and finish spots, the fuel
// stations and the signposts at the junctions.
#include <cmath>
#include <map>
#include <string>

#include "drive/world/prop_meshes.h"
#include "drive/world/prop_parts.h"
#include "drive/world/sign_lettering.h"
#include "drive/world/world_parts.h"
#include "drive/world/world_toggles.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/cylinder_collider.h"
#include "platform/render/render_components.h"

namespace dm::World {
namespace {

// No rotation. Round shapes use it, since turning them with the yard would make no useful
// difference.
const glm::quat Upright(1.0f, 0.0f, 0.0f, 0.0f);

// One location's buildings: merged into one mesh, each with a static box.
class Yard {
 public:
  // Keeps references to the engine, country and location, so a Yard must not outlive them. The
  // layout functions fill the merger and add solids to the group as they go, and Finish then draws
  // the lot.
  Yard(Engine& engine, const Country& country, const Location& location, SceneObject* parent)
      : engine_(engine), country_(country), location_(location),
        group_(engine.CreateObject(location.Name, parent)) {}

  // Turns a yard offset by the location's heading in the same sense as Yaw, so positions and
  // rotations agree. At heading 90, an offset of (0, 10) lands 10 m along +x.
  glm::vec2 At(glm::vec2 offset) const {
    const float a = glm::radians(location_.HeadingDegrees), c = std::cos(a), s = std::sin(a);
    return location_.Centre + glm::vec2(offset.x * c + offset.y * s, -offset.x * s + offset.y * c);
  }
  // Local yaws are added to the location's heading, so a layout is written once and turns as a
  // whole.
  float Heading(float local) const { return location_.HeadingDegrees + local; }

  // A box building with a gable roof, its walls sunk a little into the ground.
  void House(glm::vec2 offset, glm::vec3 size, float yaw, glm::vec4 walls, glm::vec4 roof) {
    const glm::vec2 xz = At(offset);
    // Height is read at the building's centre only. Sinking the base by 0.4 hides small slopes
    // under the walls, and the visible wall is shorter by the same amount.
    const float ground = country_.HeightAt(xz) - 0.4f;
    const glm::quat r = Yaw(Heading(yaw));
    merger_.Add(*Box(), {xz.x, ground + 0.5f * size.y, xz.y}, r, size, walls);
    // The roof overhangs by 8 percent across and 5 percent along, and rises 0.35 of the width: 5.6
    // m on a 16 m barn. It has no collider, as the static box ends at the top of the walls.
    merger_.Add(*RoofMesh(), {xz.x, ground + size.y, xz.y}, r, {size.x * 1.08f, 0.35f * size.x, size.z * 1.05f}, roof);
    StaticBox(engine_, group_, {xz.x, ground, xz.y}, size, Heading(yaw));
  }
  // `lift` moves the base from its usual 0.3 m below ground, up or down. Pass solid as false for
  // things a truck should pass under or roll over; they are then drawn without a collider.
  void Block(glm::vec2 offset, glm::vec3 size, float yaw, glm::vec4 colour, float lift = 0.0f, bool solid = true) {
    const glm::vec2 xz = At(offset);
    const float ground = country_.HeightAt(xz) - 0.3f + lift;
    merger_.Add(*Box(), {xz.x, ground + 0.5f * size.y, xz.y}, Yaw(Heading(yaw)), size, colour);
    if (solid) StaticBox(engine_, group_, {xz.x, ground, xz.y}, size, Heading(yaw));
  }
  void Tower(glm::vec2 offset, float radius, float height, glm::vec4 colour) {
    const glm::vec2 xz = At(offset);
    const float ground = country_.HeightAt(xz) - 0.3f;
    merger_.Add(*Cylinder(), {xz.x, ground + 0.5f * height, xz.y}, Upright, {radius, height, radius}, colour);
    SceneObject* solid = engine_.CreateObject("Solid", group_);
    // The cylinder collider is centred on its object, so the object is placed at mid height, not
    // at the foot as StaticBox does.
    solid->GetTransform().SetPosition({xz.x, ground + 0.5f * height, xz.y});
    auto* c = solid->AddComponent<CylinderCollider>();
    c->SetRadius(radius);
    c->SetHeight(height);
  }
  void Heap(glm::vec2 offset, float radius, float height, glm::vec4 colour) {
    const glm::vec2 xz = At(offset);
    // The cone is placed by its base, without the half height that boxes and cylinders need.
    merger_.Add(*Cone(), {xz.x, country_.HeightAt(xz) - 0.3f, xz.y}, Upright, {radius, height, radius}, colour);
    SceneObject* solid = engine_.CreateObject("Solid", group_);
    // The solid is a smaller cylinder standing on the ground: a heap of radius 12 and height 7
    // gets one of radius 7.2 and height 4.2, centred at 2.1. The cone's outer slope is only drawn,
    // so a truck can nose into it.
    solid->GetTransform().SetPosition({xz.x, country_.HeightAt(xz) + 0.3f * height, xz.y});
    auto* c = solid->AddComponent<CylinderCollider>();
    c->SetRadius(radius * 0.6f);
    c->SetHeight(height * 0.6f);
  }
  // Call this once, after the last building has been added. Until then the solids exist but
  // nothing is drawn.
  void Finish() { MergedVisual(engine_, "Buildings", group_, merger_); }
  SceneObject* Group() const { return group_; }

 private:
  // Unit meshes shared by every yard. The real size comes from the scale given to the merger, so
  // one box serves a shed and a church alike.
  static const MeshPtr& Box() { static const MeshPtr m = Meshes::Box(glm::vec3(1.0f)); return m; }
  static const MeshPtr& RoofMesh() { static const MeshPtr m = PropMeshes::Roof(glm::vec3(1.0f)); return m; }
  static const MeshPtr& Cylinder() { static const MeshPtr m = Meshes::Cylinder(1.0f, 1.0f, 20); return m; }
  static const MeshPtr& Cone() { static const MeshPtr m = PropMeshes::Cone(1.0f, 1.0f, 14); return m; }

  Engine& engine_;
  const Country& country_;
  const Location& location_;
  SceneObject* group_;
  MeshMerger merger_;
};

const glm::vec4 White(0.90f, 0.88f, 0.82f, 1.0f), Cream(0.86f, 0.80f, 0.66f, 1.0f), Brick(0.62f, 0.32f, 0.24f, 1.0f);
const glm::vec4 Slate(0.30f, 0.32f, 0.36f, 1.0f), Tile(0.58f, 0.26f, 0.18f, 1.0f), BarnRed(0.56f, 0.16f, 0.12f, 1.0f);
const glm::vec4 Steel(0.55f, 0.58f, 0.60f, 1.0f), Timber(0.45f, 0.33f, 0.21f, 1.0f), Concrete(0.64f, 0.63f, 0.60f, 1.0f);
const glm::vec4 Rust(0.55f, 0.30f, 0.16f, 1.0f), Navy(0.18f, 0.26f, 0.40f, 1.0f), Green(0.22f, 0.40f, 0.26f, 1.0f);
const glm::vec4 Gravel(0.62f, 0.60f, 0.56f, 1.0f), Sawdust(0.80f, 0.66f, 0.42f, 1.0f), Yellow(0.86f, 0.68f, 0.16f, 1.0f);

// Each kind is laid out in the location's own frame: yard in the middle (44 m across), the
// buildings round its edge, away from the road that comes in.
void Village(Yard& y) {
  const glm::vec4 walls[] = {White, Cream, Brick, Cream, White, Brick, Cream, White};
  for (int i = 0; i < 8; ++i) {
    // Houses stand every 40 degrees from 25 to 305, leaving an 80 degree gap before the first
    // comes round again. The church below stands in that gap, at about 328 degrees.
    const float a = glm::radians(25.0f + 40.0f * float(i));
    // Sine goes to x and cosine to z, matching Yaw, so using the same angle as the house's yaw
    // turns its +z side straight out from the centre.
    const glm::vec2 at = 62.0f * glm::vec2(std::sin(a), std::cos(a));
    // Heights cycle through 5.5, 6.5 and 7.5 m.
    y.House(at, {9.0f, 5.5f + float(i % 3), 11.0f}, glm::degrees(a), walls[i], i % 2 ? Slate : Tile);
  }
  y.House({-30.0f, 48.0f}, {11.0f, 9.0f, 20.0f}, 0.0f, {0.70f, 0.68f, 0.62f, 1.0f}, Slate);  // the church
  y.Block({-30.0f, 62.0f}, {5.0f, 18.0f, 5.0f}, 0.0f, {0.70f, 0.68f, 0.62f, 1.0f});
  // Not solid, so a truck can cross it. With the base at -0.2 and a height of 0.4, it shows 0.2 m
  // above the ground.
  y.Block({0.0f, 0.0f}, {6.0f, 0.4f, 6.0f}, 0.0f, Green, 0.1f, false);  // the green's plinth
}

void Farm(Yard& y) {
  y.House({-30.0f, 30.0f}, {16.0f, 9.0f, 26.0f}, 0.0f, BarnRed, Slate);
  // The quarter turn lays the 12 m side across the yard's x axis.
  y.House({32.0f, 28.0f}, {9.0f, 6.5f, 12.0f}, 90.0f, Cream, Tile);
  y.Tower({-50.0f, 8.0f}, 3.2f, 14.0f, Steel);
  y.Tower({-50.0f, -2.0f}, 3.2f, 14.0f, Steel);
  y.Block({30.0f, -30.0f}, {12.0f, 4.0f, 8.0f}, 0.0f, Timber);  // the implement shed
}

void Harbour(Yard& y) {
  y.House({-34.0f, 20.0f}, {14.0f, 8.0f, 30.0f}, 0.0f, Navy, Steel);
  y.House({34.0f, 20.0f}, {14.0f, 8.0f, 24.0f}, 0.0f, Concrete, Rust);
  // The quay reaching into the lake, and a crane on it.
  y.Block({0.0f, 58.0f}, {22.0f, 1.6f, 40.0f}, 0.0f, Concrete, -0.9f);
  // The mast. Its top is 14.2 m above its ground, and the jib on the next line starts 13.7 m above
  // its own, so on level ground they overlap by half a metre. Each block reads the height at its
  // own centre, so uneven ground shifts them apart or together.
  y.Block({0.0f, 70.0f}, {1.6f, 14.0f, 1.6f}, 0.0f, Yellow, 0.5f);
  // Drawn only, as it hangs well above any truck.
  y.Block({0.0f, 78.0f}, {1.2f, 1.2f, 18.0f}, 0.0f, Yellow, 14.0f, false);
  y.Block({16.0f, 74.0f}, {5.0f, 2.5f, 14.0f}, 12.0f, {0.70f, 0.22f, 0.16f, 1.0f}, -1.8f);  // a moored boat
}

void Sawmill(Yard& y) {
  // Turned by 90 degrees, the 34 m length runs across the yard, from -17 to 17 in x.
  y.House({0.0f, 38.0f}, {18.0f, 8.0f, 34.0f}, 90.0f, Timber, Rust);
  y.Block({-38.0f, 0.0f}, {8.0f, 5.0f, 10.0f}, 0.0f, Cream);
  y.Heap({36.0f, 24.0f}, 6.0f, 4.0f, Sawdust);
  y.Block({34.0f, -20.0f}, {12.0f, 2.2f, 5.0f}, 0.0f, {0.52f, 0.38f, 0.24f, 1.0f});  // a log stack
  y.Block({34.0f, -28.0f}, {12.0f, 2.2f, 5.0f}, 0.0f, {0.50f, 0.36f, 0.22f, 1.0f});
}

void Quarry(Yard& y) {
  y.Block({-32.0f, 26.0f}, {10.0f, 16.0f, 10.0f}, 0.0f, Rust);  // the crusher
  // The belt is 22 m long in x and turned by -20 degrees, which carries its +x end towards +z. Its
  // underside is 8.7 m above the ground at its centre.
  y.Block({-16.0f, 30.0f}, {22.0f, 1.0f, 2.0f}, -20.0f, Steel, 9.0f, false);  // its conveyor, on legs
  // The legs follow the turned belt: 0.36 is about the tangent of 20 degrees, so x = -22 gives z =
  // 27.84 and x = -10 gives 32.16. Change the belt's angle and this slope together. They end 8.9 m
  // up, just inside the belt on level ground.
  for (float x : {-22.0f, -10.0f}) y.Block({x, 30.0f + (x + 16.0f) * 0.36f}, {0.5f, 9.2f, 0.5f}, 0.0f, Steel);
  y.Heap({8.0f, 44.0f}, 12.0f, 7.0f, Gravel);
  y.Heap({34.0f, 30.0f}, 9.0f, 6.0f, {0.70f, 0.66f, 0.58f, 1.0f});
  y.Block({40.0f, -18.0f}, {8.0f, 3.5f, 6.0f}, 0.0f, Cream);  // the weighbridge office
}

void Depot(Yard& y) {
  y.House({0.0f, 42.0f}, {40.0f, 10.0f, 22.0f}, 0.0f, Steel, Slate);
  const glm::vec4 containers[] = {Navy, Rust, Green, BarnRed, Yellow};
  // Turned to lie along x, the containers step 6.5 m in z from -26 to 0. Each is 2.5 m wide, which
  // leaves 4 m between neighbours.
  for (int i = 0; i < 5; ++i) y.Block({-38.0f, -26.0f + 6.5f * float(i)}, {2.5f, 2.6f, 12.0f}, 90.0f, containers[i]);
  y.Block({38.0f, -20.0f}, {10.0f, 3.5f, 7.0f}, 0.0f, Cream);
}

// Makes an invisible zone at the parent's own position and heading, told apart by its tag.
SceneObject* Trigger(Engine& engine, SceneObject* parent, std::string name, std::string tag, glm::vec3 size) {
  SceneObject* object = engine.CreateObject(std::move(name), parent);
  object->SetTag(std::move(tag));
  auto* box = object->AddComponent<BoxCollider>();
  box->SetSize(size);
  // Starts the box half a metre below the origin: a 3 m zone spans -0.5 to 2.5, so it still meets
  // the truck where the ground dips.
  box->SetCenter({0.0f, 0.5f * size.y - 0.5f, 0.0f});
  box->SetIsTrigger(true);
  return object;
}

}  // namespace

void BuildLocations(Engine& engine, const Country& country, SceneObject* parent) {
  SceneObject* group = engine.CreateObject("Locations", parent);
  for (const Location& location : country.Layout().Locations) {
    // A fresh Yard, and so a fresh merger, for each location: its buildings become one mesh under
    // its own group.
    Yard yard(engine, country, location, group);
    switch (location.Kind) {
      case LocationKind::Village: Village(yard); break;
      case LocationKind::Farm: Farm(yard); break;
      case LocationKind::Harbour: Harbour(yard); break;
      case LocationKind::Sawmill: Sawmill(yard); break;
      case LocationKind::Quarry: Quarry(yard); break;
      case LocationKind::Depot: Depot(yard); break;
    }
    yard.Finish();
  }
}

// Places every start and finish, then leaves them switched off. A start is off at its point and at
// its location's group; a finish is also off at the common root, so showing one means switching on
// all three levels.
void BuildStartAndFinish(Engine& engine, const Country& country, SceneObject* parent) {
  SceneObject* starts = engine.CreateObject("StartingPoint", parent);
  SceneObject* finishes = engine.CreateObject("FinishPoints", parent);
  for (const Location& location : country.Layout().Locations) {
    const auto place = [&](SceneObject* object, const Spot& spot) {
      const float a = glm::radians(location.HeadingDegrees), c = std::cos(a), s = std::sin(a);
      // The same turn as Yard::At, which keeps the spots lined up with the buildings. The two must
      // change together.
      const glm::vec2 xz = location.Centre + glm::vec2(spot.Offset.x * c + spot.Offset.y * s, -spot.Offset.x * s + spot.Offset.y * c);
      object->GetTransform().SetPositionAndRotation(OnGround(country, xz), Yaw(location.HeadingDegrees + spot.HeadingDegrees));
    };
    SceneObject* group = engine.CreateObject(location.Name, starts);
    auto* toggle = group->AddComponent<ToggleStartingPoint>();
    for (std::size_t i = 0; i < location.Starts.size(); ++i) {
      SceneObject* point = engine.CreateObject("StartPoint " + std::to_string(i + 1), group);
      place(point, location.Starts[i]);
      // A truck placed at the point stands inside it: as long as a long pickup, a little wider.
      Trigger(engine, point, "SelectCargo", "SelectCargo", {4.5f, 3.0f, 8.0f});
      point->SetActive(false);
      // Handles are stored in the order of the layout's list, so index 0 is "StartPoint 1".
      toggle->MyStartingPoints.push_back(point->Handle());
    }
    group->SetActive(false);

    SceneObject* destination = engine.CreateObject(location.Name, finishes);
    auto* finish = destination->AddComponent<ToggleFinishPoint>();
    for (std::size_t i = 0; i < location.Finishes.size(); ++i) {
      SceneObject* spot = engine.CreateObject("FinishSpot " + std::to_string(i + 1), destination);
      place(spot, location.Finishes[i]);
      // A little larger than the painted bay, by 0.2 m on each side and 0.25 m at each end.
      Trigger(engine, spot, "FinishPoint", "FinishPoint", {5.0f, 3.0f, 8.5f});
      // The bay painted on the yard: a glowing frame the driver parks in.
      SceneObject* marks = engine.CreateObject("Bay", spot);
      // The slab is 0.06 thick and centred at 0.05, so it floats from 0.02 to 0.08 above the spot
      // and does not flicker against the ground. It has no collider, so trucks drive over it.
      marks->GetTransform().SetLocalPosition({0.0f, 0.05f, 0.0f});
      auto* renderer = marks->AddComponent<MeshRenderer>();
      renderer->MeshData = Meshes::Box({4.6f, 0.06f, 8.0f});
      renderer->Surface.Color = {0.95f, 0.78f, 0.10f, 0.55f};
      renderer->Surface.Emissive = {0.35f, 0.26f, 0.02f};
      renderer->Surface.Transparent = true;
      renderer->CastShadows = false;
      spot->SetActive(false);
      finish->MyFinishPoints.push_back(spot->Handle());
    }
    destination->SetActive(false);
  }
  finishes->SetActive(false);
}

void BuildFuelStations(Engine& engine, const Country& country, SceneObject* parent) {
  SceneObject* group = engine.CreateObject("FuelStations", parent);
  using PropParts::Visual;
  // All parts below are in the station's own frame: the shop behind at negative z, the canopy and
  // pumps in front, centred on z = 3.
  for (std::size_t i = 0; i < country.Stations().size(); ++i) {
    const StationSpot& spot = country.Stations()[i];
    SceneObject* station = engine.CreateObject("FuelStation " + std::to_string(i + 1), group);
    // Built facing the road (+z towards it), its floor the forecourt's.
    station->GetTransform().SetPositionAndRotation({spot.Centre.x, spot.RoadHeight, spot.Centre.y},
                                                   Yaw(glm::degrees(std::atan2(spot.Facing.x, spot.Facing.y))));
    const glm::vec4 red(0.78f, 0.13f, 0.10f, 1.0f), white(0.93f, 0.93f, 0.9f, 1.0f), glass(0.30f, 0.42f, 0.50f, 1.0f);
    // The shop's floor is 0.4 m below the forecourt and its front wall is at z = -5.5. The windows
    // below are centred at -5.47 and 0.08 thick, so they stand just proud of it.
    PropParts::SolidBox(station, "Shop", {12.0f, 4.5f, 7.0f}, {0.86f, 0.82f, 0.72f, 1.0f}, {0.0f, 1.85f, -9.0f});
    Visual(station, "ShopRoof", Meshes::Box({12.8f, 0.35f, 7.8f}), red, {0.0f, 4.17f, -9.0f});
    for (float x : {-3.6f, 3.6f}) Visual(station, "Window", Meshes::Box({2.8f, 1.3f, 0.08f}), glass, {x, 1.9f, -5.47f}, 0.15f);
    PropParts::SolidBox(station, "Canopy", {14.0f, 0.5f, 9.0f}, white, {0.0f, 5.25f, 3.0f});
    // Slightly wider and longer than the canopy but thinner, so it shows as a stripe round the
    // edge without sharing a face with it.
    Visual(station, "CanopyBand", Meshes::Box({14.2f, 0.36f, 9.2f}), red, {0.0f, 5.25f, 3.0f});
    for (float x : {-6.2f, 6.2f})
      for (float dz : {-3.6f, 3.6f}) {
        // Each pillar runs from -0.2 to 5.2, ending inside the canopy, whose underside is at 5.0.
        SceneObject* pillar = Visual(station, "Pillar", Meshes::Cylinder(0.2f, 5.4f, 12), white, {x, 2.5f, 3.0f + dz});
        auto* collider = pillar->AddComponent<CylinderCollider>();
        collider->SetRadius(0.2f);
        collider->SetHeight(5.4f);
      }
    // The pumps stand in line along z, leaving a lane about 5.6 m wide on either side between them
    // and the pillars.
    for (float dz : {-1.8f, 1.8f}) PropParts::SolidBox(station, "Pump", {0.7f, 1.7f, 1.0f}, red, {0.0f, 1.1f, 3.0f + dz});
    // One zone under the canopy covers both lanes, so a truck can fill up from either side.
    PropParts::TriggerBox(station, "RefillPetrol", "RefillPetrol", {12.0f, 3.0f, 8.0f}, {0.0f, 1.5f, 3.0f});
  }
}

void BuildSignposts(Engine& engine, const Country& country, SceneObject* parent) {
  SceneObject* group = engine.CreateObject("Signposts", parent);
  const RoadNetwork& roads = country.Roads();
  const std::vector<Location>& locations = country.Layout().Locations;
  // Lives for this call only; the renderers hold on to the meshes they were given.
  std::map<std::string, MeshPtr> boards;
  for (std::size_t n = 0; n < roads.Nodes().size(); ++n) {
    const RoadNode& node = roads.Nodes()[n];
    if (node.IsLocation) continue;
    // One arm per road out of the junction, naming the nearest location that way.
    for (int l : node.Roads) {
      const RoadLine& line = roads.Lines()[std::size_t(l)];
      // A road is stored in one direction, so one that ends at this junction is measured back from
      // its far end and its direction negated. On a 200 m road that means the point at 186 m, with
      // dir still leading away from the junction.
      const bool outward = line.From == int(n);
      const glm::vec2 dir = outward ? line.DirectionAt(14.0f) : -line.DirectionAt(line.Length() - 14.0f);
      const glm::vec2 at = outward ? line.PointAt(14.0f) : line.PointAt(line.Length() - 14.0f);
      const glm::vec2 right(dir.y, -dir.x);
      // Beside the road, 2.5 m beyond its edge. For a road leaving along +z this is the +x side.
      const glm::vec2 foot = at + right * (line.HalfWidth + 2.5f);
      std::string best;
      float bestLength = 1e9f;
      for (const Location& location : locations) {
        const auto route = roads.ShortestRoute(node.Name, location.Name);
        // Only places whose shortest route from here begins with this very road count, so a sign
        // never points to a place better reached by another arm. Unreachable places are skipped as
        // well.
        if (!route || route->Roads.empty() || route->Roads.front() != line.Index) continue;
        // The strict comparison keeps the earlier location in the layout's list when two are
        // equally far.
        if (route->Length < bestLength) bestLength = route->Length, best = location.Name;
      }
      // An arm that leads to no location by a shortest route gets no sign.
      if (best.empty()) continue;
      const float yaw = glm::degrees(std::atan2(dir.x, dir.y));
      // The post mesh is 3 m tall about its middle, so a lift of 1.52 stands it 0.02 above the
      // ground. The collider is 0.3 wide, thicker than the 0.16 post.
      SceneObject* sign = LightProp(engine, group, "Signpost to " + best, Shared().SignPost, {0.40f, 0.30f, 0.20f, 1.0f},
                                    OnGround(country, foot, 1.52f), Yaw(yaw), {0.3f, 3.0f, 0.3f}, {0.0f, 0.0f, 0.0f}, 35.0f);
      // The board names the place down this road: white for the better roads, green for
      // tracks; one mesh per name and kind, shared by every such board.
      const bool better = line.Kind == RoadKind::Road;
      // Looking up a new key inserts an empty pointer, which the next lines fill through this
      // reference. Later signs with the same key find the mesh ready.
      MeshPtr& mesh = boards[best + (better ? "/road" : "/track")];
      if (!mesh)
        mesh = better ? SignBoard(best, {0.92f, 0.92f, 0.88f, 1.0f}, {0.10f, 0.10f, 0.12f, 1.0f})
                      : SignBoard(best, {0.18f, 0.34f, 0.20f, 1.0f}, {0.95f, 0.95f, 0.92f, 1.0f});
      SceneObject* arm = engine.CreateObject(best, sign);
      // Across the road, reaching away from it, so a driver at the junction reads it face on.
      arm->GetTransform().SetLocalPosition({0.1f, 1.1f, 0.0f});
      arm->GetTransform().SetLocalRotation(Yaw(90.0f));
      auto* board = arm->AddComponent<MeshRenderer>();
      board->MeshData = mesh;
      board->Surface.Roughness = 0.7f;
    }
  }
}

}  // namespace dm::World
