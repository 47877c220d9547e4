// The test drive as a developer meets it: the truck standing on the ground at the start, the
// keys, the mud, the triggers a truck can reach, props on the ground, and terrain that looks
// where it collides.
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/scene_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/render_components.h"
#include "platform/sky/sky_system.h"
#include "platform/vehicle/vehicle_camera.h"
#include "tests/tools/test_drive/test_drive_fixture.h"
#include "drive/world/mud_patch.h"
#include "tools/test_drive/test_drive_layout.h"

namespace dm::test {
namespace {

using namespace TestDriveLayout;

class TestDrive : public TestDriveFixture {
 protected:
  // Metres from the ground up to an object's origin.
  float GroundGap(const SceneObject& object) {
    const glm::vec3 p = object.GetTransform().Position();
    return p.y - Terrain().HeightAt({p.x, p.z});
  }
};

TEST_F(TestDrive, TheTruckStandsOnItsWheelsAtTheStartUnderANoonSky) {
  Seconds(2.0);
  VehicleController& truck = Truck();
  const glm::vec3 p = truck.Object().GetTransform().Position();
  EXPECT_EQ(truck.WheelsOnGround(), 4);
  EXPECT_NEAR(p.x, StartPoint.x, 0.2f);
  EXPECT_NEAR(p.z, StartPoint.y, 0.2f);
  // Resting on its springs: neither sunk into the track nor hovering over it.
  EXPECT_NEAR(GroundGap(truck.Object()), 0.0f, 0.15f);
  EXPECT_LT(truck.Speed(), 0.5f);
  EXPECT_FALSE(truck.IsEngineRunning());

  SkySystem& sky = SkySystem::Instance();
  EXPECT_FLOAT_EQ(sky.TimeOfDay(), 12.0f);
  EXPECT_EQ(sky.CurrentWeatherName(), "Clear Sky");
  EXPECT_EQ(sky.GetTimeProgressMode(), TimeProgressMode::None);
  VehicleCamera* camera = Controller().Camera.Get();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->Target(), &truck.Object());
  EXPECT_EQ(camera->Mode(), VehicleCameraMode::ThirdPerson);
}

TEST_F(TestDrive, FunctionKeysStepThroughWeatherTimesAndQualityAndWrapAround) {
  SkySystem& sky = SkySystem::Instance();
  for (std::string_view expected : {"Cloudy 2", "Foggy 1", "Heavy Rain", "Storm", "Clear Sky"}) {
    PressKey("F1");
    EXPECT_EQ(sky.CurrentWeatherName(), expected);
  }
  for (float expected : {17.75f, 24.0f, 8.0f, 12.0f}) {
    PressKey("F2");
    EXPECT_FLOAT_EQ(sky.TimeOfDay(), expected);
  }
  // Time stands still between presses.
  Seconds(3.0);
  EXPECT_FLOAT_EQ(sky.TimeOfDay(), 12.0f);

  const int level = QualitySettings::GetQualityLevel();
  for (int i = 1; i <= QualitySettings::LevelCount; ++i) {
    PressKey("F3");
    EXPECT_EQ(QualitySettings::GetQualityLevel(), (level + i) % QualitySettings::LevelCount);
  }
}

TEST_F(TestDrive, LetterKeysWorkTheTruckTheCameraAndTheTouchSteering) {
  VehicleController& truck = Truck();
  PressKey("E");
  EXPECT_TRUE(truck.IsEngineRunning());

  SceneObject* lowBeams = truck.LowHeadLightHodler.Get();
  ASSERT_NE(lowBeams, nullptr);
  EXPECT_FALSE(lowBeams->ActiveSelf());
  PressKey("L");
  EXPECT_TRUE(lowBeams->ActiveSelf());
  PressKey("L");
  EXPECT_FALSE(lowBeams->ActiveSelf());

  VehicleCamera* camera = Controller().Camera.Get();
  for (VehicleCameraMode expected :
       {VehicleCameraMode::FirstPerson, VehicleCameraMode::Wheel, VehicleCameraMode::ThirdPerson}) {
    PressKey("C");
    EXPECT_EQ(camera->Mode(), expected);
  }
  for (MobileControllerMode expected : {MobileControllerMode::SteeringWheel, MobileControllerMode::Tilt,
                                        MobileControllerMode::TouchScreenButtons}) {
    PressKey("M");
    EXPECT_EQ(CurrentMobileControllerMode(), expected);
  }
  EXPECT_FALSE(Controller().PressKey("Q"));
}

TEST_F(TestDrive, RPutsAMovedTruckBackAtTheStartAtRest) {
  Controller().PlaceTruck({30.0f, -90.0f}, 200.0f);
  Seconds(0.5);
  PressKey("R");
  Seconds(1.0);
  const glm::vec3 p = Truck().Object().GetTransform().Position();
  EXPECT_NEAR(p.x, StartPoint.x, 0.2f);
  EXPECT_NEAR(p.z, StartPoint.y, 0.2f);
  EXPECT_NEAR(glm::dot(Truck().Object().GetTransform().Forward(), glm::vec3(1, 0, 0)), 1.0f, 0.02f);
  EXPECT_LT(Truck().Speed(), 0.5f);
}

TEST_F(TestDrive, MudBogsTheTruckDownWhileItIsInAndLetsItGoOnceOut) {
  Truck().StartEngine();
  Controller().PlaceTruck({MudCentre.x - 25.0f, MudCentre.y}, 90.0f);
  Seconds(1.5);
  Hold(1.0f);
  Rigidbody& body = *Truck().Body();
  const MudPatch& mud = *GetEngine().FindObjectOfType<MudPatch>();
  float fastestInMud = 0.0f;
  bool wasIn = false, cameOut = false;
  int mostColliders = 0;
  for (int frame = 0; frame < 60 * 40 && !cameOut; ++frame) {
    Frames(1);
    const float x = Truck().Object().GetTransform().Position().x;
    const bool inside = mud.OverlapsOf(Truck().Object()) > 0;
    mostColliders = std::max(mostColliders, mud.OverlapsOf(Truck().Object()));
    EXPECT_FLOAT_EQ(body.Drag(), inside ? 2.0f : 0.05f) << "at x = " << x;
    if (inside) {
      wasIn = true;
      if (x > MudCentre.x) fastestInMud = std::max(fastestInMud, Truck().Speed());
    }
    cameOut = wasIn && !inside;
  }
  ASSERT_TRUE(wasIn);
  EXPECT_TRUE(cameOut) << "the truck should crawl out of the far side";
  // Each of the truck's colliders enters on its own; the drag follows the body, not them.
  EXPECT_GT(mostColliders, 1);
  EXPECT_LT(fastestInMud, 15.0f);
  Seconds(4.0);
  EXPECT_GT(Truck().Speed(), 25.0f) << "out of the mud it pulls away again";
}

TEST_F(TestDrive, SwitchingTheMudOffReleasesATruckStuckInIt) {
  Controller().PlaceTruck(MudCentre, 90.0f);
  Seconds(0.5);
  ASSERT_FLOAT_EQ(Truck().Body()->Drag(), 2.0f);
  GetEngine().FindObjectOfType<MudPatch>()->SetEnabled(false);
  EXPECT_FLOAT_EQ(Truck().Body()->Drag(), 0.05f);
}

// Remembers the tags of the triggers its object enters.
class TriggerLog final : public Component {
 public:
  std::vector<std::string> Tags;
  void OnTriggerEnter(const TriggerEvent& e) override {
    if (e.Other) Tags.push_back(e.Other->Tag());
  }
};

TEST_F(TestDrive, TheTruckReachesTheRefillAndWaterTriggers) {
  struct Case {
    glm::vec2 Where;
    const char* Tag;
  };
  const Case cases[] = {{StationCentre + glm::vec2(4.0f, 5.0f), "RefillPetrol"}, {PondCentre, "water"}};
  auto* log = Truck().Object().AddComponent<TriggerLog>();
  for (const Case& c : cases) {
    log->Tags.clear();
    Controller().PlaceTruck(c.Where, 0.0f);
    Seconds(0.5);
    EXPECT_NE(std::find(log->Tags.begin(), log->Tags.end(), c.Tag), log->Tags.end()) << c.Tag;
  }
}

TEST_F(TestDrive, TreesRocksAndFencePostsStandOnTheGround) {
  struct Group {
    const char* Name;
    float Low, High;  // the gap from the ground to the object's origin allowed, metres
  };
  const Group groups[] = {{"Trees", -0.01f, 0.01f}, {"Rocks", -0.3f, 0.0f}};
  for (const Group& g : groups) {
    SceneObject* group = GetEngine().Find(g.Name);
    ASSERT_NE(group, nullptr) << g.Name;
    ASSERT_GT(group->ChildCount(), 20u) << g.Name;
    for (SceneObject* prop : group->Children()) {
      const float gap = GroundGap(*prop);
      EXPECT_GE(gap, g.Low) << g.Name << " at " << prop->GetTransform().Position().x;
      EXPECT_LE(gap, g.High) << g.Name << " at " << prop->GetTransform().Position().x;
    }
  }
  // A post's foot is buried wherever it stands.
  int posts = 0;
  for (SceneObject* part : GetEngine().Find("Fences")->Children()) {
    if (part->Name() != "Post") continue;
    ++posts;
    const auto* renderer = part->GetComponent<MeshRenderer>();
    const float foot = part->GetTransform().Position().y + renderer->MeshData->BoundsMin.y;
    const glm::vec3 p = part->GetTransform().Position();
    EXPECT_LT(foot, Terrain().HeightAt({p.x, p.z}) - 0.1f);
  }
  EXPECT_GT(posts, 50);
}

TEST_F(TestDrive, TheTerrainIsDrawnWhereItCollides) {
  SceneObject* terrainMesh = GetEngine().Find("Terrain/TerrainMesh");
  ASSERT_NE(terrainMesh, nullptr);
  // The chunks' finest meshes: n * n surface samples, then the skirt's 4 * n.
  std::vector<glm::vec3> surface;
  for (SceneObject* chunk : terrainMesh->Children()) {
    const auto* renderer = chunk->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr) << chunk->Name();
    const auto& vertices = renderer->MeshData->Vertices;
    const auto side = static_cast<std::size_t>(std::lround(std::sqrt(4.0 + double(vertices.size())) - 2.0));
    const glm::mat4 world = chunk->GetTransform().WorldMatrix();
    for (std::size_t i = 0; i < side * side && i < vertices.size(); ++i)
      surface.push_back(glm::vec3(world * glm::vec4(vertices[i].Position, 1.0f)));
  }
  // Every sample of the grid is in some chunk, those on chunk borders in two or four.
  ASSERT_GE(surface.size(), std::size_t(TerrainSamples) * TerrainSamples);
  // Samples on the track, the mud, the pond bed, the forecourt and a knoll's flank.
  for (std::size_t i = 0; i < surface.size(); i += 997) {
    const glm::vec3 p = surface[i];
    if (std::max(std::abs(p.x), std::abs(p.z)) > TerrainHalfSize - 1.0f) continue;  // rays miss the very rim
    const auto hit = Physics().Raycast({p.x, 200.0f, p.z}, {0.0f, -1.0f, 0.0f}, 400.0f, AllLayers,
                                       TriggerQuery::Ignore);
    ASSERT_TRUE(hit) << "no ground under " << p.x << ", " << p.z;
    if (hit->Object->Name() != "Terrain") continue;  // a rock or a roof on top
    EXPECT_NEAR(hit->Point.y, p.y, 0.02f) << "at " << p.x << ", " << p.z;
  }
}

}  // namespace
}  // namespace dm::test
