// The package camera: the far clip from "CameraFar", its three modes and the orbit by drag.
#include <cmath>

#include "platform/input/input_state.h"
#include "platform/physics/box_collider.h"
#include "platform/render/render_components.h"
#include "platform/vehicle/camera_far.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_scene_manager.h"
#include "tests/platform/vehicle/vehicle_fixture.h"

namespace dm::test {
namespace {

// A stored preference and the far clip it must lead to when the scene's own is 750.
struct FarCase {
  const char* Value;
  float Metres;
};

class CameraFarTable : public ::testing::TestWithParam<FarCase> {};

TEST_P(CameraFarTable, NamedDistancesOrTheScenesOwn) {
  // 750 is none of the named distances, so a fallback can't be mistaken for a match.
  EXPECT_FLOAT_EQ(FarClipForCameraFar(GetParam().Value, 750.0f), GetParam().Metres);
}

// The match is exact. A missing unit, a capital M, a leading space, an empty string or an unlisted
// distance such as 700m all keep the scene's 750.
INSTANTIATE_TEST_SUITE_P(Values, CameraFarTable,
                         ::testing::Values(FarCase{"300m", 300.0f}, FarCase{"400m", 400.0f}, FarCase{"500m", 500.0f},
                                           FarCase{"600m", 600.0f}, FarCase{"800m", 800.0f}, FarCase{"", 750.0f},
                                           FarCase{"700m", 750.0f}, FarCase{"400", 750.0f}, FarCase{"400M", 750.0f},
                                           FarCase{" 400m", 750.0f}));

struct CameraTest : VehicleTest {
  VehicleCamera* MakeCamera(float sceneFarClip = 1000.0f) {
    // The preference takes effect when this scope closes, not inside Create: FarClip is assigned
    // after Create, yet callers already see the preferred value on return. Setting the scene's
    // clip outside the scope would overwrite it.
    Engine::BuildScope scope(GetEngine());
    VehicleCamera* camera = VehicleCamera::Create(GetEngine());
    camera->CameraComponent()->FarClip = sceneFarClip;
    return camera;
  }
  // The input state is shared beyond one test, so a drag left on would turn the camera in the
  // next.
  void TearDown() override { InputState::Current().ReleaseAll(); }
  static glm::vec3 Position(const VehicleCamera& c) { return c.Object().GetTransform().Position(); }
  static glm::vec3 Forward(const VehicleCamera& c) { return c.Object().GetTransform().Forward(); }
};

TEST_F(CameraTest, FarClipIsReadOnceWhenCreated) {
  // Has to be stored before the camera is made, as it isn't read again afterwards.
  ground.Preferences().SetString("CameraFar", "600m");
  VehicleCamera* camera = MakeCamera();
  EXPECT_FLOAT_EQ(camera->CameraComponent()->FarClip, 600.0f);
  ground.Preferences().SetString("CameraFar", "800m");
  Seconds(0.1);
  EXPECT_FLOAT_EQ(camera->CameraComponent()->FarClip, 600.0f) << "later changes wait for the next drive";

  ground.Preferences().SetString("CameraFar", "far");
  EXPECT_FLOAT_EQ(MakeCamera(420.0f)->CameraComponent()->FarClip, 420.0f) << "an unknown value keeps the scene's";
  EXPECT_EQ(VehicleSceneManager::ActiveCamera()->CameraComponent()->FarClip, 420.0f) << "the latest camera is active";
  EXPECT_EQ(camera->Object().Tag(), "MainCamera");
}

TEST_F(CameraTest, ThirdPersonSitsBehindAndSwingsRoundAfterTheHeading) {
  VehicleController& truck = Truck({100.0f, 100.0f}, 90.0f);  // facing +x
  VehicleCamera* camera = MakeCamera();
  camera->SetTarget(&truck.Object());
  // The arguments are the distance behind and the height above the pivot, as the positions below
  // show.
  camera->CameraConfig(6.0f, 0.9f);
  Seconds(0.1);
  const glm::vec3 pivot = Where(truck) + glm::vec3(0.0f, camera->PivotHeight, 0.0f);
  // The truck faces +x, so behind it means a smaller x.
  EXPECT_NEAR(Position(*camera).x, pivot.x - 6.0f, 0.05f);
  EXPECT_NEAR(Position(*camera).y, pivot.y + 0.9f, 0.05f);
  EXPECT_NEAR(Position(*camera).z, pivot.z, 0.05f);
  // 0.999 allows the view to be about 2.6 degrees off the pivot.
  EXPECT_GT(glm::dot(Forward(*camera), glm::normalize(pivot - Position(*camera))), 0.999f) << "looks at the truck";

  // Turned round to face +z, the camera follows behind it within a couple of seconds.
  truck.Object().GetTransform().SetRotation(glm::angleAxis(0.0f, glm::vec3(0, 1, 0)));
  Seconds(0.1);
  // The camera starts level with the truck in z and must end 6 behind it. After a tenth of a
  // second it may not yet have covered 5 of those.
  EXPECT_GT(Position(*camera).z, Where(truck).z - 5.0f) << "eases round, no jump";
  Seconds(2.0);
  EXPECT_NEAR(Position(*camera).z, Where(truck).z - 6.0f, 0.3f);
  EXPECT_NEAR(Position(*camera).x, Where(truck).x, 0.3f);
}

TEST_F(CameraTest, WallsBehindTheTruckPullTheCameraInUnlessSeenThrough) {
  VehicleController& truck = Truck({100.0f, 100.0f}, 90.0f);
  SceneObject* wall = GetEngine().CreateObject("Wall");
  // The box is 0.5 thick and centred 4 behind the truck, so the face towards the truck is at 4 -
  // 0.25 = 3.75. The default distance would put the camera beyond it.
  wall->GetTransform().SetPosition(Where(truck) + glm::vec3(-4.0f, 2.0f, 0.0f));
  wall->AddComponent<BoxCollider>()->SetSize({0.5f, 6.0f, 10.0f});
  VehicleCamera* camera = MakeCamera();
  camera->SetTarget(&truck.Object());
  Seconds(0.1);
  EXPECT_GT(Position(*camera).x, Where(truck).x - 3.75f) << "in front of the wall's face";
  EXPECT_LT(Position(*camera).x, Where(truck).x - 0.5f);
  // The same box on a layer the camera sees through (a loose load on the bed) is no wall.
  wall->SetLayer(9);
  // SeesThrough is a mask with one bit per layer, so the shift must match the number passed to
  // SetLayer.
  camera->SeesThrough = 1u << 9;
  Seconds(0.1);
  EXPECT_LT(Position(*camera).x, Where(truck).x - 5.0f) << "back at its distance";
}

TEST_F(CameraTest, FirstPersonAndWheelModesRideTheirMounts) {
  VehicleController& truck = Truck();
  VehicleCamera* camera = MakeCamera();
  camera->SetTarget(&truck.Object());
  SceneObject* cab = truck.Object().FindChild("CameraMounts/FirstPersonCamera");
  SceneObject* wheel = truck.Object().FindChild("CameraMounts/WheelCameraPosition");
  ASSERT_TRUE(cab && wheel);

  // From here on the position comes from the mount alone, with no easing: it must agree to within
  // 0.0001 after a short run.
  camera->SetCameraMode(VehicleCameraMode::FirstPerson);
  Seconds(0.1);
  EXPECT_LT(glm::distance(Position(*camera), cab->GetTransform().Position()), 1e-4f);
  EXPECT_GT(glm::dot(Forward(*camera), truck.Object().GetTransform().Forward()), 0.99f);

  camera->SetCameraMode(VehicleCameraMode::Wheel);
  Seconds(0.1);
  EXPECT_LT(glm::distance(Position(*camera), wheel->GetTransform().Position()), 1e-4f);
  // The game moves the mount onto another anchor; the camera goes with it in the same frame.
  const SceneObject* top = truck.Object().FindChild("CameraMounts/TopCameraPosition");
  // Both anchors hang under CameraMounts, so copying the local pose of one gives the other the
  // same place in the world.
  wheel->GetTransform().SetLocalPosition(top->GetTransform().LocalPosition());
  wheel->GetTransform().SetLocalRotation(top->GetTransform().LocalRotation());
  Seconds(0.02);
  EXPECT_LT(glm::distance(Position(*camera), top->GetTransform().Position()), 1e-4f);
  EXPECT_LT(Forward(*camera).y, -0.5f) << "the top view looks down";
}

TEST_F(CameraTest, DraggingOrbitsAndTheOrbitDriftsBack) {
  VehicleController& truck = Truck({100.0f, 100.0f}, 90.0f);
  VehicleCamera* camera = MakeCamera();
  camera->SetTarget(&truck.Object());
  Seconds(0.1);
  InputState& input = InputState::Current();
  input.Dragging = true;
  // Applied for a single step and then cleared, so the 100 pixels count just once. At 0.2 degrees
  // per pixel, for example, they would make 20 degrees.
  input.DragDelta = {100.0f, 0.0f};  // one frame's drag
  Seconds(0.02);
  input.DragDelta = {0.0f, 0.0f};
  EXPECT_NEAR(camera->OrbitYawDegrees(), 100.0f * camera->OrbitDegreesPerPixel, 1e-3f);
  // Taken before the long wait, so it shows the swing from the drag alone.
  const glm::vec3 swung = Position(*camera);
  EXPECT_GT(glm::distance(swung, Where(truck) + glm::vec3(-6.0f, 0.0f, 0.0f)), 2.0f) << "the camera moved round";
  // The button is still held with no movement, so the return must not begin however long this
  // lasts.
  Seconds(3.0);
  EXPECT_NEAR(camera->OrbitYawDegrees(), 100.0f * camera->OrbitDegreesPerPixel, 1e-3f) << "held while dragging";
  input.Dragging = false;
  // The delay runs from the release, and the extra second leaves time to drift home. The
  // comparison with 0 has practically no tolerance, so the return must end on zero and not merely
  // approach it.
  Seconds(camera->OrbitReturnDelay + 1.0);
  EXPECT_FLOAT_EQ(camera->OrbitYawDegrees(), 0.0f) << "back behind the truck";
}

}  // namespace
}  // namespace dm::test
