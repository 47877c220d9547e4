// The drive's world as the drive will use it: a strict description, every route between
// locations over the roads, the Environment resource built headless with its start points,
// finish spots, fuel stations, mud and water on the routes, and a truck at rest on a road.
#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "drive/drive_seeds.h"
#include "drive/world/truck_effects.h"
#include "drive/world/world_builder.h"
#include "drive/world/world_map_image.h"
#include "drive/world/world_map_labels.h"
#include "drive/world/world_parts.h"
#include "drive/world/world_toggles.h"
#include "platform/assets/asset_data.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/graphic.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui_factory.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/lod_mesh_renderer.h"
#include "platform/render/particle_simulation.h"
#include "platform/render/render_components.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/preference_store.h"
#include "platform/vehicle/truck_builder.h"
#include "platform/vehicle/truck_catalog.h"
#include "platform/vehicle/vehicle_controller.h"
#include "tests/support/image.h"

namespace dm::test {
namespace {

using namespace dm::World;

// Checks the country first as plain data, with its description, routes and map picture, and then
// as a running scene. The country is loaded on the first call and kept in a local static, so the
// tests in this program share one read-only copy. The WorldScene fixture builds a fresh engine
// round it for each test and moves simulated time on by fixed frames. Driving tests put a truck at
// a spot worked out from the country's roads and heights, set its input, run frames, and then read
// components for what happened. Changes made through the engine end with the fixture, while the
// country carries over.
const CountryPtr& TheCountry() {
  static const CountryPtr country = LoadCountry();
  return country;
}

TEST(WorldDescription, BadFilesAreRefusedWithTheFieldNamed) {
  const nlohmann::json good = *Assets::LoadJson("data/world.json");
  struct Case {
    const char* Pointer;
    nlohmann::json Value;
    const char* Expected;
  };
  // Each row breaks one field of a file that otherwise parses. A location's name becomes an object
  // name, and lookups such as "WheelEffects/KnockSound" use the slash as a path. Zone names become
  // resources under "GamePlay/", where "Environment" is already taken.
  const Case cases[] = {
      {"/locations/0/name", "Ash/by", "world.locations[0].name"},
      {"/roads/2/to", "Nowhere", "world.roads[2].to"},
      {"/terrain/spacing", "four", "terrain.spacing"},
      {"/mud/0/road", 99, "world.mud[0].road"},
      {"/fuelStations/1/at", 1.5, "world.fuelStations[1].at"},
      {"/zones/0/name", "Environment", "world.zones[0].name"},
  };
  for (const Case& c : cases) {
    // A fresh copy for every case, so an earlier row's broken value cannot cause the refusal.
    nlohmann::json bad = good;
    bad[nlohmann::json::json_pointer(c.Pointer)] = c.Value;
    std::string error;
    EXPECT_FALSE(Parse(bad, &error)) << c.Pointer;
    EXPECT_NE(error.find(c.Expected), std::string::npos) << error;
  }
  // Assigning through a pointer can replace a value but not take a key away, so the missing field
  // gets its own case.
  nlohmann::json missing = good;
  missing["locations"][1].erase("starts");
  std::string error;
  EXPECT_FALSE(Parse(missing, &error));
  EXPECT_NE(error.find("world.locations[1].starts: missing"), std::string::npos) << error;
}

// Both directions of each pair are asked for, so six locations give 30 routes, and a road that
// works one way only would show up here.
TEST(WorldRoutes, EveryOrderedPairHasARouteOfPointEightToFourKilometres) {
  const Country& country = *TheCountry();
  const auto& locations = country.Layout().Locations;
  ASSERT_GE(locations.size(), 6u);
  for (const Location& from : locations)
    for (const Location& to : locations) {
      if (from.Name == to.Name) continue;
      const auto route = country.Roads().ShortestRoute(from.Name, to.Name);
      ASSERT_TRUE(route) << from.Name << " to " << to.Name;
      EXPECT_GE(route->Length, 800.0f) << from.Name << " to " << to.Name;
      EXPECT_LE(route->Length, 4000.0f) << from.Name << " to " << to.Name;
      // The line starts at the start and ends at the destination, and its length is the road's.
      EXPECT_LT(glm::length(route->Points.front() - from.Centre), 1.0f);
      EXPECT_LT(glm::length(route->Points.back() - to.Centre), 1.0f);
      // Adds up the straight pieces between neighbouring points, so three points give two pieces.
      // A line that cuts a bend or doubles back would differ from the stated length by more than
      // the metre allowed.
      float drawn = 0.0f;
      for (std::size_t i = 1; i < route->Points.size(); ++i) drawn += glm::length(route->Points[i] - route->Points[i - 1]);
      EXPECT_NEAR(drawn, route->Length, 1.0f);
    }
}

TEST(WorldRoutes, MudAndFordsLieOnRoadsThatRoutesUse) {
  const Country& country = *TheCountry();
  // Collects the index of every road that some route takes; mud and fords are then looked up in it
  // by their own road index.
  std::set<int> used;
  for (const Location& from : country.Layout().Locations)
    for (const Location& to : country.Layout().Locations)
      if (from.Name != to.Name) {
        const auto route = country.Roads().ShortestRoute(from.Name, to.Name);
        used.insert(route->Roads.begin(), route->Roads.end());
      }
  ASSERT_GE(country.MudSpots().size(), 3u);
  for (const MudSpot& mud : country.MudSpots()) {
    EXPECT_TRUE(used.count(mud.Road)) << "mud on road " << mud.Road << " that no route takes";
    // The spot must sit on the road's line and be nearly all mud at its centre, so a truck
    // following the route cannot miss it.
    EXPECT_LT(country.Roads().Nearest(mud.Centre).Distance, 0.5f);
    EXPECT_GT(country.CoverAt(mud.Centre).Mud, 0.9f);
  }
  ASSERT_GE(country.Fords().size(), 2u);
  int fordsOnRoutes = 0;
  for (const Ford& ford : country.Fords()) {
    // Unlike mud, a single ford may lie off the routes, as long as two or more are on them.
    fordsOnRoutes += used.count(ford.Line) ? 1 : 0;
    // Shallow enough to drive through: water over the road, but less than a wheel's height.
    const float depth = country.WaterLevelAt(ford.Centre) - country.HeightAt(ford.Centre);
    // Depth is the water level less the ground under it: water at 10.4 over ground at 10.0 gives
    // 0.4, inside the range.
    EXPECT_GT(depth, 0.15f);
    EXPECT_LT(depth, 0.6f);
  }
  EXPECT_GE(fordsOnRoutes, 2);
  EXPECT_GE(country.Stations().size(), 3u);
}

TEST(WorldMap, ThePictureShowsRoadsWaterAndLocations) {
  const Country& country = *TheCountry();
  const TexturePtr map = RenderWorldMap(country, 256);
  ASSERT_EQ(map->Width, 256);
  // Turns a place in the world into a texel by way of the map's own 0 to 1 coordinates. The clamp
  // is for the far edge, where 1.0 times 256 would be one past the last texel. Each texel has four
  // bytes, so x 3, y 2 starts at byte (2 * 256 + 3) * 4 = 2060.
  const auto pixel = [&](glm::vec2 xz) {
    const glm::vec2 uv = MapPosition(country, xz);
    const int x = std::clamp(int(uv.x * 256.0f), 0, 255), y = std::clamp(int(uv.y * 256.0f), 0, 255);
    const std::uint8_t* p = &map->Pixels[(std::size_t(y) * 256 + std::size_t(x)) * 4];
    return glm::ivec3(p[0], p[1], p[2]);
  };
  const glm::ivec3 lake = pixel(country.Layout().Lakes[0].Centre);
  // The wide margins ask for a plainly blue lake and a plainly red location mark, without fixing
  // the exact colours.
  EXPECT_GT(lake.b, lake.r + 40);
  const glm::ivec3 town = pixel(country.Layout().Locations[0].Centre);
  EXPECT_GT(town.r, town.g + 80);
  // Kept beside the build for a look: the job board shows this picture.
  const TexturePtr large = RenderWorldMap(country, 768);
  EXPECT_TRUE(WritePng(DM_BINARY_DIR "/world_map.png", Image{large->Width, large->Height, large->Pixels}));
}

// A headless engine with physics, the world's resources and the garage's trucks.
class WorldScene : public ::testing::Test {
 protected:
  // The order counts: the engine needs the clock, the physics, audio and particle systems need the
  // engine, and both sets of resources must be registered before the environment can be
  // instantiated from them. One frame has run by the time a test body starts.
  WorldScene() : preferences_(PreferenceStore::OpenInMemory()) {
    engine_ = std::make_unique<Engine>(clock_);
    PreferenceStore::Give(*engine_, preferences_.get());
    physics_ = std::make_unique<PhysicsWorld>(*engine_);
    audio_ = std::make_unique<AudioSystem>(*engine_, nullptr);
    particles_ = std::make_unique<ParticleSimulation>(*engine_);
    RegisterWorldResources(*engine_, TheCountry());
    RegisterTruckResources(*engine_, DefaultTruckSpecs());
    environment_ = engine_->Instantiate("GamePlay/Environment");
    Frames(1);
  }
  // Shutdown comes first, while the physics, audio and particles that scene objects use still
  // exist. Those systems then go in the reverse of their making, and the engine they were built on
  // goes last.
  ~WorldScene() override {
    engine_->Shutdown();
    particles_.reset();
    audio_.reset();
    physics_.reset();
    engine_.reset();
  }
  // Each frame is a sixtieth of a second of simulated time, so Frames(240) is four seconds however
  // fast the machine runs.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      clock_.Advance(1.0 / 60.0);
      engine_->RunFrame();
    }
  }
  Engine& GetEngine() { return *engine_; }

  // Declared before the engine built on it, so it is also destroyed after it.
  SimulatedClock clock_;
  std::unique_ptr<PreferenceStore> preferences_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<ParticleSimulation> particles_;
  // Belongs to the engine and must not be used after Shutdown.
  SceneObject* environment_ = nullptr;
};

TEST_F(WorldScene, EveryLocationHasStartPointsWithCargoTriggersAndHiddenFinishSpots) {
  ASSERT_NE(environment_, nullptr);
  EXPECT_EQ(environment_->Name(), "Environment");
  SceneObject* starts = environment_->FindChild("StartingPoint");
  SceneObject* finishes = environment_->FindChild("FinishPoints");
  ASSERT_TRUE(starts && finishes);
  // The finish spots' parent starts switched off, so a drive without a destination shows none of
  // them.
  EXPECT_FALSE(finishes->ActiveSelf());
  for (const Location& location : TheCountry()->Layout().Locations) {
    SceneObject* group = starts->FindChild(location.Name);
    ASSERT_NE(group, nullptr) << location.Name;
    auto* toggle = group->GetComponent<ToggleStartingPoint>();
    ASSERT_NE(toggle, nullptr);
    ASSERT_GE(toggle->MyStartingPoints.size(), 2u) << location.Name;
    for (ObjectHandle handle : toggle->MyStartingPoints) {
      // The trigger is found by position, so it has to stay the first child of every start point.
      SceneObject* trigger = handle.Get()->GetChild(0);
      ASSERT_NE(trigger, nullptr);
      EXPECT_EQ(trigger->Name(), "SelectCargo");
      EXPECT_EQ(trigger->Tag(), "SelectCargo");
      EXPECT_TRUE(trigger->GetComponent<Collider>()->IsTrigger());
    }
    // A fresh drive's point stands with its trigger on; a restart's with it off.
    SceneObject* point = toggle->GetStartingPoint(false);
    ASSERT_NE(point, nullptr);
    EXPECT_TRUE(point->ActiveInHierarchy());
    EXPECT_TRUE(point->GetChild(0)->ActiveSelf());
    // This call comes last because the pick follows from the seed, which has not changed: it can
    // return the very point checked above and switch that point's trigger off.
    EXPECT_FALSE(toggle->GetStartingPoint(true)->GetChild(0)->ActiveSelf());

    SceneObject* destination = finishes->FindChild(location.Name);
    ASSERT_NE(destination, nullptr);
    auto* finish = destination->GetComponent<ToggleFinishPoint>();
    ASSERT_NE(finish, nullptr);
    ASSERT_GE(finish->MyFinishPoints.size(), 2u);
    for (ObjectHandle spot : finish->MyFinishPoints) {
      // From the second location on, the parent is already active, so this also shows that spots
      // do not open through the parent alone.
      EXPECT_FALSE(spot.Get()->ActiveSelf());
      ASSERT_NE(spot.Get()->FindChild("FinishPoint"), nullptr);
      EXPECT_EQ(spot.Get()->FindChild("FinishPoint")->Tag(), "FinishPoint");
    }
    // Chosen as the destination: exactly one spot opens.
    finishes->SetActive(true);
    destination->SetActive(true);
    Frames(1);
    int open = 0;
    for (ObjectHandle spot : finish->MyFinishPoints) open += spot.Get()->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(open, 1) << location.Name;
  }
}

TEST_F(WorldScene, RepeatedDrivesUseEveryStartPointAboutEquallyOften) {
  auto* toggle = environment_->FindChild("StartingPoint")->GetChild(0)->GetComponent<ToggleStartingPoint>();
  std::map<const SceneObject*, int> uses;
  constexpr int Drives = 600;
  // Each drive draws its own seeds; the pick follows from the start point's seed alone.
  std::mt19937 drives(7);
  for (int i = 0; i < Drives; ++i) {
    DriveSeeds::Of(GetEngine()).StartPoint = std::uint32_t(drives());
    SceneObject* first = toggle->GetStartingPoint(false);
    EXPECT_EQ(toggle->GetStartingPoint(false), first) << "one drive's seed picks one point";
    ++uses[first];
  }
  // Equal sizes mean that no start point was left out. With three points, 200 uses are expected of
  // each, and 160 to 240 are accepted.
  ASSERT_EQ(uses.size(), toggle->MyStartingPoints.size());
  const double expected = double(Drives) / double(uses.size());
  for (const auto& [point, count] : uses) EXPECT_NEAR(count, expected, 0.2 * expected) << point->Name();
}

TEST_F(WorldScene, TheCountryHasItsTaggedPlacesAndEveryRouteAndZoneResource) {
  EXPECT_GE(GetEngine().FindObjectsWithTag("RefillPetrol").size(), 3u);
  EXPECT_GE(GetEngine().FindObjectsWithTag("MudPatch").size(), 3u);
  EXPECT_GE(GetEngine().FindObjectsWithTag("water").size(), 3u);  // the lake and the fords
  const Country& country = *TheCountry();
  for (const Zone& zone : country.Layout().Zones) {
    ASSERT_TRUE(GetEngine().HasResource("GamePlay/" + zone.Name)) << zone.Name;
    // The zone's name is used twice: for the resource that gets loaded and for the object in the
    // environment whose trigger loads it.
    ASSERT_NE(environment_->FindDescendant(zone.Name), nullptr);
  }
  for (const Location& from : country.Layout().Locations)
    for (const Location& to : country.Layout().Locations) {
      if (from.Name == to.Name) continue;
      // One route resource exists for each direction. Its line is the first child and starts
      // hidden, so making the route does not yet show it on the map.
      SceneObject* route = GetEngine().Instantiate(MiniMapRoutePath(from.Name, to.Name));
      ASSERT_NE(route, nullptr) << from.Name << " to " << to.Name;
      ASSERT_NE(route->GetChild(0), nullptr);
      EXPECT_FALSE(route->GetChild(0)->ActiveSelf());
      EXPECT_EQ(route->GetChild(0)->Layer(), MiniMapLayer);
      // Removed before the next pair, so the routes do not pile up in the scene.
      GetEngine().Destroy(route);
    }
}

// Shown, a route's line reaches its destination's mark, which turns to the destination colour
// once; the start's mark keeps the base colour.
TEST_F(WorldScene, AShownRouteMarksItsDestinationOnTheMiniMap) {
  const auto& locations = TheCountry()->Layout().Locations;
  SceneObject* marks = environment_->FindDescendant("MiniMapMarks");
  ASSERT_NE(marks, nullptr);
  SceneObject* start = marks->FindChild(locations[0].Name);
  SceneObject* destination = marks->FindChild(locations[1].Name);
  ASSERT_TRUE(start && destination);
  // Well clear of a truck, which the mark would otherwise take for the route's end.
  const glm::vec3 mark = destination->GetTransform().Position();
  // Takes the lowest point of the mark, its centre less its radius, and wants more than 10 m of
  // air between it and the ground.
  EXPECT_GT(mark.y - MiniMapMarkRadius - TheCountry()->HeightAt({mark.x, mark.z}), 10.0f);
  // Both materials are copied now, because the component that holds them is gone from the mark
  // once the route has reached it.
  const Material base = destination->GetComponent<ToggleMiniMap>()->MiniMapBase;
  const Material goal = destination->GetComponent<ToggleMiniMap>()->MinimapDestination;
  EXPECT_EQ(destination->GetComponent<MeshRenderer>()->Surface.Color, base.Color);
  SceneObject* route = GetEngine().Instantiate(MiniMapRoutePath(locations[0].Name, locations[1].Name));
  // Switching the hidden line on is what shows the route; the frames after it give the line's end
  // time to meet the mark.
  route->GetChild(0)->SetActive(true);
  Frames(3);
  EXPECT_EQ(destination->GetComponent<MeshRenderer>()->Surface.Color, goal.Color);
  // With the component gone, nothing is left on the mark to change its colour a second time.
  EXPECT_EQ(destination->GetComponent<ToggleMiniMap>(), nullptr);
  EXPECT_EQ(route->GetChild(0)->FindChild("RouteEnd"), nullptr);
  EXPECT_EQ(start->GetComponent<MeshRenderer>()->Surface.Color, base.Color);
  EXPECT_NE(start->GetComponent<ToggleMiniMap>(), nullptr);
}

TEST_F(WorldScene, AZoneEnteredTwiceLoadsItsPartOnceAndUnloadsOnLeaving) {
  const Zone& zone = TheCountry()->Layout().Zones.front();
  SceneObject* object = environment_->FindDescendant(zone.Name);
  auto* toggle = object->GetComponent<EnvToggle>();
  // A bare object is enough, since the zone goes by the Player tag; the handlers are called
  // directly, without physics.
  SceneObject* player = GetEngine().CreateObject("Truck");
  player->SetTag("Player");
  TriggerEvent e{player, player};
  toggle->OnTriggerEnter(e);
  // A second entry with no exit between, as a truck with several colliders could cause, must not
  // load another copy.
  toggle->OnTriggerEnter(e);
  Frames(1);
  int loaded = 0;
  // The loaded part is a root object with the zone's name. The trigger object has that name too
  // but sits below the environment, so it is not counted.
  for (SceneObject* root : GetEngine().RootObjects()) loaded += root->Name() == zone.Name ? 1 : 0;
  EXPECT_EQ(loaded, 1);
  ASSERT_NE(toggle->Env.Get(), nullptr);
  EXPECT_GT(toggle->Env.Get()->ChildCount(), 10u);
  toggle->OnTriggerExit(e);
  Frames(1);
  loaded = 0;
  for (SceneObject* root : GetEngine().RootObjects()) loaded += root->Name() == zone.Name ? 1 : 0;
  EXPECT_EQ(loaded, 0);
  // Something else than the player changes nothing.
  SceneObject* box = GetEngine().CreateObject("Crate");
  toggle->OnTriggerEnter(TriggerEvent{box, box});
  // The zone was left above, so the handle is empty already and must stay empty when an untagged
  // object enters.
  EXPECT_EQ(toggle->Env.Get(), nullptr);
}

TEST_F(WorldScene, TheLargeMapHasAHiddenLabelPerLocationWithItsCaption) {
  SceneObject* canvas = Ui::CreateCanvas(GetEngine(), "Canvas");
  SceneObject* map = Ui::CreateStretched(canvas, "BigMap");
  const auto labels = BuildLargeMapLabels(map, *TheCountry());
  ASSERT_EQ(labels.size(), TheCountry()->Layout().Locations.size());
  // Labels are matched to locations by index, so they have to come back in the layout's order.
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const Location& location = TheCountry()->Layout().Locations[i];
    EXPECT_EQ(labels[i]->Name(), location.Name);
    EXPECT_FALSE(labels[i]->ActiveSelf());
    SceneObject* text = labels[i]->FindChild("Text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetComponent<Text>()->Content, location.Label);
  }
}

// A truck driven at a light prop knocks it over; driven at a tree it stops and the tree stands.
// Fences give way with a knock and cost no hard hit; a tree stops the truck with one crash and
// one hard hit.
TEST_F(WorldScene, FencesToppleWithAKnockAndATreeStopsTheTruckWithACrash) {
  const Country& country = *TheCountry();
  SceneObject* fences = environment_->FindDescendant("FieldFences");
  ASSERT_NE(fences, nullptr);
  ASSERT_GT(fences->ChildCount(), 20u);
  SceneObject* panel = fences->GetChild(fences->ChildCount() / 2);
  const glm::vec3 at = panel->GetTransform().Position();
  // The panel's own x axis taken into the world, the way through the fence. The truck starts 14 m
  // back along it and faces the panel.
  const glm::vec3 across = panel->GetTransform().Rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
  SceneObject* truck = GetEngine().Instantiate(TruckResourcePath(1));
  auto* vehicle = truck->GetComponent<VehicleController>();
  const glm::vec2 start = glm::vec2(at.x, at.z) - 14.0f * glm::vec2(across.x, across.z);
  // The small lift lets the wheels settle on the ground instead of starting inside it. The angle
  // turns +z onto the wanted direction: for (1, 0) in x and z, atan2(1, 0) is 90 degrees, which
  // faces +x.
  truck->GetTransform().SetPositionAndRotation({start.x, country.HeightAt(start) + 0.3f, start.y},
                                               glm::angleAxis(std::atan2(across.x, across.z), glm::vec3(0, 1, 0)));
  Frames(30);
  vehicle->StartEngine();
  // Keeps the truck on the input set here instead of the player's keys.
  vehicle->ReadsPlayerInput = false;
  DriverInput input;
  input.Throttle = 1.0f;
  vehicle->SetInput(input);
  bool knockHeard = false;
  // Looks at the sound in every frame, because a short knock could be over by the end of the four
  // seconds. The sound object may not exist at first, hence the null checks.
  for (int i = 0; i < 240; ++i) {
    Frames(1);
    const SceneObject* sound = truck->FindChild("WheelEffects/KnockSound");
    const AudioSource* knock = sound ? sound->GetComponent<AudioSource>() : nullptr;
    knockHeard = knockHeard || (knock && knock->IsPlaying());
  }
  const auto* effects = truck->GetComponent<WheelEffects>();
  ASSERT_NE(effects, nullptr) << "the world gave the driven truck no wheel effects";
  EXPECT_GE(effects->Knocks(), 1);
  EXPECT_TRUE(knockHeard) << "the knock was counted but never sounded";
  EXPECT_EQ(effects->Crashes(), 0);
  EXPECT_EQ(vehicle->HardHitCount(), 0) << "a fence knocked aside counted as a hard hit";
  const glm::vec3 moved = panel->GetTransform().Position() - at;
  // The cosine of the panel's lean: 1 is upright, and 0.8 is about 37 degrees over. Either being
  // pushed away or tipping counts as giving way.
  const float upright = glm::dot(panel->GetTransform().Rotation() * glm::vec3(0, 1, 0), glm::vec3(0, 1, 0));
  EXPECT_TRUE(glm::length(moved) > 0.5f || upright < 0.8f) << "moved " << glm::length(moved) << ", upright " << upright;
  // The fence cost the truck little: it drove on through.
  const glm::vec3 p = truck->GetTransform().Position();
  // Measured from the start, 14 m short of the panel, so 20 m puts the truck at least 6 m beyond
  // it.
  EXPECT_GT(glm::dot(glm::vec2(p.x, p.z) - start, glm::vec2(across.x, across.z)), 20.0f);
  EXPECT_NE(panel->GetComponent<Rigidbody>(), nullptr);

  // A lone tree by a road: the truck runs into its trunk and gets no further.
  SceneObject* trunks = environment_->FindDescendant("Trunks");
  ASSERT_NE(trunks, nullptr);
  SceneObject* tree = nullptr;
  // Without a break, the last trunk close enough to a road is the one used. A negative line index
  // means no road was found, and it must not reach the lookup in Lines below.
  for (SceneObject* candidate : trunks->Children()) {
    const glm::vec3 t = candidate->GetTransform().Position();
    const RoadHit road = country.Roads().Nearest({t.x, t.z});
    if (road.Line >= 0 && road.Distance < 14.0f) tree = candidate;
  }
  ASSERT_NE(tree, nullptr);
  const glm::vec3 treeAt = tree->GetTransform().Position();
  const RoadHit road = country.Roads().Nearest({treeAt.x, treeAt.z});
  const RoadLine& line = country.Roads().Lines()[std::size_t(road.Line)];
  // The point of the road nearest the tree gives the direction of the run-up. The truck starts 12
  // m short of the trunk on that line: for a tree 10 m from the road, that is 2 m past the road's
  // middle on the other side.
  const glm::vec2 from = line.PointAt(road.Along);
  const glm::vec2 toTree = glm::normalize(glm::vec2(treeAt.x, treeAt.z) - from);
  const glm::vec2 back = glm::vec2(treeAt.x, treeAt.z) - 12.0f * toTree;
  if (auto* body = truck->GetComponent<Rigidbody>()) {
    body->SetPose({back.x, country.HeightAt(back) + 0.3f, back.y}, glm::angleAxis(std::atan2(toTree.x, toTree.y), glm::vec3(0, 1, 0)));
    // The truck is still moving from the fence run, so its speed and spin are cleared. The full
    // throttle set earlier is left on and drives it at the tree.
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
  }
  bool crashHeard = false;
  for (int i = 0; i < 240; ++i) {
    Frames(1);
    const AudioSource* crash = truck->FindChild("WheelEffects/CrashSound")->GetComponent<AudioSource>();
    crashHeard = crashHeard || crash->IsPlaying();
  }
  // The truck keeps pushing against the trunk for the rest of the four seconds, and that must not
  // count as further crashes. Both counts run on from the fence part, which had to leave them at
  // zero.
  EXPECT_EQ(effects->Crashes(), 1);
  EXPECT_TRUE(crashHeard);
  EXPECT_EQ(vehicle->HardHitCount(), 1) << "the tree was no hard hit";
  const glm::vec3 q = truck->GetTransform().Position();
  // Progress towards the tree must stay below the 12 m run-up. The next check measures along the
  // sideways direction, since a truck that slid past the trunk would also have avoided it.
  EXPECT_LT(glm::dot(glm::vec2(q.x, q.z) - back, toTree), 12.0f) << "the truck passed through the tree";
  EXPECT_LT(std::abs(glm::dot(glm::vec2(q.x, q.z) - back, glm::vec2(toTree.y, -toTree.x))), 2.0f) << "the truck went round it";
  EXPECT_EQ(tree->GetTransform().Position(), treeAt);
}

// Each chunk of merged trees or rocks carries a coarse copy: drawn far off, the full mesh near,
// covering the same ground so the chunk's bounds hold for both; small stones stop casting
// shadows a short way off.
TEST_F(WorldScene, FarChunksOfTreesAndRocksDrawACoarseCopyOfTheSameGround) {
  int chunks = 0;
  for (const char* group : {"Forests", "Rocks"}) {
    SCOPED_TRACE(group);
    SceneObject* parent = environment_->FindDescendant(group);
    ASSERT_NE(parent, nullptr);
    for (SceneObject* chunk : parent->Children()) {
      const auto* lod = chunk->GetComponent<LodMeshRenderer>();
      if (!lod) continue;  // the colliders
      SCOPED_TRACE(chunk->Name());
      ++chunks;
      ASSERT_EQ(lod->Coarser.size(), 1u);
      // References, not copies: MeshAt returns the address of the component's own pointer, and the
      // comparisons below are between addresses.
      const MeshPtr& full = lod->MeshData;
      const MeshPtr& coarse = lod->Coarser[0].MeshData;
      ASSERT_TRUE(full && coarse);
      EXPECT_EQ(lod->MeshAt(0.0f), &full);
      EXPECT_EQ(lod->MeshAt(lod->Coarser[0].FromDistance + 1.0f), &coarse);
      EXPECT_EQ(lod->MeshAt(5000.0f), &coarse);  // never dropped: a far forest still shows
      // The coarse copy needs less than half the indices: with 3000 in the full mesh, it may have
      // at most 1499.
      EXPECT_LT(coarse->Indices.size() * 2, full->Indices.size());
      // Inside the full mesh's bounds but for a blunt corner here and there: the stand-ins are
      // the same pieces, so the chunk's bounds (taken from the full mesh) still hold.
      for (int axis = 0; axis < 3; ++axis) {
        // With the full mesh's lower bound at -10, the coarse one must lie between -10.5 and -7.
        EXPECT_GT(coarse->BoundsMin[axis], full->BoundsMin[axis] - 0.5f);
        EXPECT_LT(coarse->BoundsMax[axis], full->BoundsMax[axis] + 0.5f);
        EXPECT_LT(coarse->BoundsMin[axis], full->BoundsMin[axis] + 3.0f);  // and not shrunk away
      }
      const bool stones = chunk->Name().rfind("Stones", 0) == 0;
      // At 200 m trees and larger rocks still cast shadows and stones do not; at 10 m all of them
      // do.
      EXPECT_EQ(lod->CastsShadowAt(200.0f), !stones);
      EXPECT_TRUE(lod->CastsShadowAt(10.0f));
    }
  }
  // Chunks without a coarse copy are skipped above, so without this count the test would pass even
  // if none had one.
  EXPECT_GT(chunks, 4);
}

// A truck driven into mud throws it, one driven into a ford splashes, and one standing on
// grass throws nothing.
TEST_F(WorldScene, WheelsSprayInMudAndWaterAndNotOnGrassAtRest) {
  const Country& country = *TheCountry();
  SceneObject* truck = GetEngine().Instantiate(TruckResourcePath(1));
  auto* vehicle = truck->GetComponent<VehicleController>();
  auto* body = truck->GetComponent<Rigidbody>();
  vehicle->ReadsPlayerInput = false;
  // Wheel effects are given to the truck by the world as frames run, so they can be asked for only
  // after this.
  Frames(2);
  const auto* effects = truck->GetComponent<WheelEffects>();
  ASSERT_NE(effects, nullptr);
  // Some metres short of `at` along the road there, pointing along it.
  const auto placeBefore = [&](glm::vec2 at, float metres) {
    const RoadHit hit = country.Roads().Nearest(at);
    const glm::vec2 dir = country.Roads().Lines()[std::size_t(hit.Line)].DirectionAt(hit.Along);
    // Steps back in a straight line along the road's direction at that point, not round its bends,
    // so the distance has to stay short.
    const glm::vec2 from = at - metres * dir;
    body->SetPose({from.x, country.HeightAt(from) + 0.3f, from.y}, glm::angleAxis(std::atan2(dir.x, dir.y), glm::vec3(0, 1, 0)));
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
  };
  DriverInput go;
  go.Throttle = 0.7f;
  struct Case {
    const char* Where;
    glm::vec2 At;
    WheelSurface Surface;
  };
  const Case cases[] = {{"mud", country.MudSpots().front().Centre, WheelSurface::Mud},
                        {"ford", country.Fords().front().Centre, WheelSurface::Water}};
  vehicle->StartEngine();
  Frames(150);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Where);
    placeBefore(c.At, 14.0f);
    vehicle->SetInput(go);
    bool reached = false;
    int most = 0;
    float deepest = 0.0f;  // the most a tyre went below the ground
    // Runs at least 240 frames, so the wheels have time to sink, and goes on to 600 only while
    // nothing has been thrown up.
    for (int i = 0; i < 600 && (most == 0 || i < 240); ++i) {
      Frames(1);
      for (int w = 0; w < 4; ++w) {
        reached = reached || effects->SurfaceUnder(w) == c.Surface;
        const WheelSettings& wheel = vehicle->Wheels[std::size_t(w)];
        const glm::vec3 hub = wheel.Visual.Get()->GetTransform().Position();
        // The tyre's lowest point is the hub less the radius. With ground at 5.0, a hub at 5.4 and
        // a radius of 0.5, it is 0.1 m under, within the range wanted for mud.
        deepest = std::max(deepest, country.HeightAt({hub.x, hub.z}) - (hub.y - wheel.Radius));
      }
      // Nothing is counted until a wheel has been on the wanted surface.
      if (reached) most = std::max(most, effects->LiveParticles());
    }
    EXPECT_TRUE(reached) << "the truck never had a wheel in it";
    EXPECT_GT(most, 0) << "nothing thrown up";
    if (c.Surface == WheelSurface::Mud) {
      EXPECT_GT(deepest, 0.04f) << "the tyres did not sink into the mud";
      EXPECT_LT(deepest, 0.15f);
    }
  }
  const SceneObject* tracks = environment_->FindDescendant("TyreTracks");
  ASSERT_NE(tracks, nullptr);
  const int strips = tracks->GetComponent<TyreTracks>()->Strips();
  EXPECT_GT(strips, 10) << "no tracks left in the mud and on the dirt";
  // Each strip a tyre's width across, a short length along, lying on the ground.
  const Mesh& mesh = *tracks->GetComponent<MeshRenderer>()->MeshData;
  for (int i = 0; i < strips; ++i) {
    // Every strip owns four vertices in a row, so strip 3 has 12 to 15. Corners 0 and 1 lie across
    // the track, 0 and 2 along it.
    const auto corner = [&](int k) { return mesh.Vertices[std::size_t(i * 4 + k)].Position; };
    EXPECT_NEAR(glm::length(corner(1) - corner(0)), 0.28f, 0.1f);
    EXPECT_LT(glm::length(corner(2) - corner(0)), 4.0f * TyreTracks::StripLength);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(corner(k).y, country.HeightAt({corner(k).x, corner(k).z}), 0.15f);
  }
  // Standing on open grass, engine idling, foot on the brake: nothing.
  glm::vec2 open(0.0f);
  // Zero stands for nothing found yet. The steps of 37 and 41 from -600 never land on zero, so a
  // real place cannot be mistaken for it. The break leaves only the inner loop; the outer
  // condition then ends the search.
  for (float x = -600.0f; x < 600.0f && open == glm::vec2(0.0f); x += 37.0f)
    for (float z = -600.0f; z < 600.0f; z += 41.0f)
      if (IsOpen(country, {x, z}, 20.0f) && WheelEffects::SurfaceAt(country, OnGround(country, {x, z})) == WheelSurface::Grass) {
        open = {x, z};
        break;
      }
  ASSERT_NE(open, glm::vec2(0.0f));
  body->SetPose(OnGround(country, open, 0.3f), glm::quat(1, 0, 0, 0));
  body->SetVelocity(glm::vec3(0.0f));
  DriverInput stand;
  stand.Brake = 1.0f;
  vehicle->SetInput(stand);
  Frames(240);  // what was thrown before has fallen
  for (int w = 0; w < 4; ++w) EXPECT_EQ(effects->SurfaceUnder(w), WheelSurface::Grass);
  EXPECT_EQ(effects->LiveParticles(), 0);
}

// Tufts of grass stand round the truck on open ground, and never on a road, a track or water.
TEST_F(WorldScene, GrassGrowsRoundTheTruckOffTheRoads) {
  const Country& country = *TheCountry();
  SceneObject* truck = GetEngine().Instantiate(TruckResourcePath(1));
  const RoadLine& road = country.Roads().Lines().front();
  // Halfway along a road, so the ground to be kept bare runs right through the middle of the
  // grass.
  const glm::vec2 xz = road.PointAt(0.5f * road.Length());
  truck->GetTransform().SetPosition({xz.x, country.HeightAt(xz) + 0.3f, xz.y});
  Frames(3);
  const SceneObject* grass = environment_->FindDescendant("GrassNearby");
  ASSERT_NE(grass, nullptr);
  EXPECT_GT(grass->GetComponent<GrassNearby>()->Tufts(), 300);
  const Mesh& mesh = *grass->GetComponent<MeshRenderer>()->MeshData;
  ASSERT_FALSE(mesh.Vertices.empty());
  // Four vertices make one tuft, and the first two are its lower corners, so their midpoint is
  // where it stands.
  for (std::size_t i = 0; i < mesh.Vertices.size(); i += 4) {
    const glm::vec3 foot = 0.5f * (mesh.Vertices[i].Position + mesh.Vertices[i + 1].Position);
    const glm::vec2 at(foot.x, foot.z);
    const GroundCover cover = country.CoverAt(at);
    // Asserts stop at the first bad tuft instead of reporting hundreds. Road, track and mud may
    // blend at the edges, but together they must cover less than half.
    ASSERT_LT(cover.Road + cover.Track + cover.Mud, 0.5f) << "a tuft on the road at " << at.x << ", " << at.y;
    // Where there is no water, the level is a hugely negative number, so anything above this bound
    // means the tuft stands in water.
    ASSERT_LT(country.WaterLevelAt(at), -1e8f);
    // Measured from where the truck was put down, with 12 m to spare beyond the radius.
    ASSERT_LT(glm::length(at - xz), GrassNearby::Radius + 12.0f);
  }
}

TEST_F(WorldScene, ATruckPlacedOnARoadRestsOnTheGround) {
  const Country& country = *TheCountry();
  const RoadLine& road = country.Roads().Lines().front();
  const glm::vec2 xz = road.PointAt(0.5f * road.Length());
  SceneObject* truck = GetEngine().Instantiate(TruckResourcePath(1));
  ASSERT_NE(truck, nullptr);
  const glm::vec2 dir = road.DirectionAt(0.5f * road.Length());
  truck->GetTransform().SetPositionAndRotation({xz.x, country.HeightAt(xz) + 0.3f, xz.y},
                                               glm::angleAxis(std::atan2(dir.x, dir.y), glm::vec3(0, 1, 0)));
  auto* vehicle = truck->GetComponent<VehicleController>();
  ASSERT_NE(vehicle, nullptr);
  // Foot on the brake: a road climbs and falls, and a free truck would roll.
  vehicle->ReadsPlayerInput = false;
  DriverInput input;
  input.Brake = 1.0f;
  vehicle->SetInput(input);
  // Three seconds, enough for the drop of 0.3 m and the springs to settle before the truck is
  // judged to be at rest.
  Frames(180);
  EXPECT_EQ(vehicle->WheelsOnGround(), 4);
  const glm::vec3 p = truck->GetTransform().Position();
  EXPECT_NEAR(p.y, country.HeightAt({p.x, p.z}), 0.3f);
  EXPECT_LT(vehicle->Speed(), 1.0f);
  // Compares only the ground plane, so settling in height does not count, but creeping down the
  // slope against the brake does.
  EXPECT_LT(glm::length(glm::vec2(p.x, p.z) - xz), 1.0f);
}

}  // namespace
}  // namespace dm::test
