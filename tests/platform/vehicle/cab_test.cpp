// The cab a driver sits in, for every garage truck: what the cab camera sees from the seat, the
// instruments the truck drives, and the live mirrors.
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/render/render_components.h"
#include "platform/vehicle/cab_instruments.h"
#include "platform/vehicle/truck_builder.h"
#include "tests/platform/vehicle/vehicle_fixture.h"

namespace dm::test {
namespace {

struct CabTest : VehicleTest {
  // A missing part fails the test by name and yields the origin, so the remaining checks still run
  // instead of following a null pointer.
  static glm::vec3 At(const SceneObject& truck, const char* path) {
    const SceneObject* part = truck.FindChild(path);
    EXPECT_NE(part, nullptr) << path;
    return part ? part->GetTransform().Position() : glm::vec3(0.0f);
  }
};

// Degrees above (+) or below (-) the cab camera's line of sight.
float Elevation(const Transform& eye, glm::vec3 point) {
  // Undoing the eye's rotation puts the point in the camera's own frame, with y up and z ahead. A
  // point 2 ahead and 1 below then gives atan2(-1, 2), about -26.6 degrees.
  const glm::vec3 local = glm::inverse(eye.Rotation()) * (point - eye.Position());
  return glm::degrees(std::atan2(local.y, local.z));
}

TEST_F(CabTest, FromEverySeatTheGaugesShowAboveTheWheelAndTheHoodLowInTheWindscreen) {
  // The view is taken to be 68 degrees high, so its lower edge is 34 below the line of sight. The
  // number is written here, not read from the camera, so the two must be changed together.
  const float halfView = 68.0f * 0.5f;
  float x = 100.0f;
  for (const TruckSpec& model : DefaultTruckSpecs()) {
    SCOPED_TRACE(model.Name);
    SceneObject& truck = ground.PlaceTruck(model, {x, 100.0f}, 0.0f).Object();
    // Trucks placed earlier stay in the scene, so each one gets its own spot 20 further along.
    x += 20.0f;
    const Transform& eye = truck.FindChild("CameraMounts/FirstPersonCamera")->GetTransform();
    // Measured in the truck's frame, where negative x is the left side whatever way the truck
    // faces.
    const glm::vec3 local = glm::inverse(truck.GetTransform().Rotation()) * (eye.Position() - truck.GetTransform().Position());
    EXPECT_LT(local.x, 0.0f) << "the driver sits on the left";

    const float gauges = Elevation(eye, At(truck, "Cab/Dashboard/RpmNeedle"));
    const SceneObject* column = truck.FindChild("Cab/Dashboard/SteeringColumn");
    // The top of the rim is taken as 0.2 from the column's centre along the column's own up axis,
    // so the tilt of the wheel is included.
    const glm::vec3 rimTop = column->GetTransform().Position() + column->GetTransform().Rotation() * glm::vec3(0.0f, 0.2f, 0.0f);
    const float rim = Elevation(eye, rimTop);
    EXPECT_GT(gauges - rim, 4.5f) << "the dials stand clear above the rim";
    EXPECT_GT(rim, -halfView) << "the rim's top is on the screen";
    EXPECT_LT(gauges, -12.0f) << "the instruments keep out of the road's middle";

    // The hood's nose is seen through the windscreen, below the horizon but above the dash.
    const glm::vec3 nose = truck.GetTransform().Position() +
                           truck.GetTransform().Rotation() * glm::vec3(0.0f, model.RideHeight + 0.82f, model.Length * 0.5f);
    const float hood = Elevation(eye, nose);
    EXPECT_LT(hood, 0.0f);
    // With the gauges at -20 degrees, say, the nose would have to lie between -12 and 0.
    EXPECT_GT(hood, gauges + 8.0f);
  }
}

TEST_F(CabTest, NeedlesLampsAndTheWheelFollowTheTruck) {
  VehicleController& truck = Truck();
  auto* instruments = truck.Object().GetComponent<CabInstruments>();
  ASSERT_NE(instruments, nullptr);
  // A short run lets the instruments update before they are first read.
  Seconds(0.2);
  EXPECT_TRUE(instruments->EngineLamp.Get()->ActiveSelf()) << "engine off: its lamp is lit";
  EXPECT_NEAR(instruments->RpmReading(), 0.0f, 0.01f);
  EXPECT_NEAR(instruments->FuelReading(), 1.0f, 0.01f) << "a full tank reads full from the first frame";
  EXPECT_FALSE(instruments->FuelLamp.Get()->ActiveSelf());

  truck.StartEngine();
  // Four seconds of full throttle, no brake and the steering held over, so the needles and the
  // wheel all have something to show.
  Drive(truck, 4.0, 1.0f, 0.0f, 1.0f);
  EXPECT_FALSE(instruments->EngineLamp.Get()->ActiveSelf());
  EXPECT_GT(instruments->RpmReading(), 0.1f);
  // The dial reads a fraction of its full scale, so half of SpeedometerKmh reads 0.5. The absolute
  // value keeps the needle on the dial in reverse.
  EXPECT_NEAR(instruments->SpeedReading(), std::abs(truck.ForwardSpeed()) / instruments->SpeedometerKmh, 0.05f);
  // Without real steering, the wheel checks below would pass with everything at zero.
  EXPECT_GT(truck.SteerAngle(), 5.0f);
  EXPECT_FLOAT_EQ(instruments->SteeringWheelDegrees(), truck.SteerAngle() * instruments->SteeringRatio);
  // Turned clockwise as the driver sees it: the wheel's top moves to the driver's right.
  const SceneObject* wheel = instruments->SteeringWheel.Get();
  const glm::vec3 top = wheel->GetTransform().LocalRotation() * glm::vec3(0.0f, 1.0f, 0.0f);
  // A clockwise turn by an angle moves the top sideways by its sine: 30 degrees gives x = 0.5. A
  // turn the wrong way would flip the sign.
  EXPECT_NEAR(top.x, std::sin(glm::radians(instruments->SteeringWheelDegrees())), 1e-3f);
  const glm::vec3 needle = instruments->RpmNeedle.Get()->GetTransform().LocalRotation() * glm::vec3(0.0f, 1.0f, 0.0f);
  // Swapping the usual arguments to atan2(x, y) measures the angle clockwise from straight up. The
  // result lies within half a turn either way, so the needle's reading times the sweep must stay
  // under 180 degrees here.
  EXPECT_NEAR(std::atan2(needle.x, needle.y), glm::radians(instruments->RpmReading() * instruments->DialSweepDegrees), 0.01f);

  // Set as a share of the tank, so the expected 0.05 doesn't depend on the truck's capacity.
  truck.SetFuelLevel(truck.FuelTankCapacity() * 0.05f);
  Seconds(1.0);
  EXPECT_TRUE(instruments->FuelLamp.Get()->ActiveSelf());
  EXPECT_NEAR(instruments->FuelReading(), 0.05f, 0.02f);
}

TEST_F(CabTest, LiveMirrorsStayOffUntilShownAndLookBackIntoTheirOwnPicture) {
  // Heading 0 faces +z, which lets the last check in the loop use world z as the truck's own
  // direction.
  VehicleController& truck = Truck({100.0f, 100.0f}, 0.0f);
  for (const char* path : {"MirrorLeft/SideMirrorLeft", "MirrorRight/SideMirrorRight"}) {
    SCOPED_TRACE(path);
    SceneObject* mirror = truck.Object().FindChild(path);
    ASSERT_NE(mirror, nullptr);
    EXPECT_FALSE(mirror->ActiveSelf()) << "off when built: no camera drawing";
    mirror->SetActive(true);
    Seconds(0.1);
    const Camera* camera = mirror->FindChild("MirrorCamera")->GetComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    // The mirror's name is the link: the camera draws into a texture of that name and the glass
    // shows the same one. If either differs, the glass has no live picture.
    EXPECT_EQ(camera->TargetTexture, mirror->Name());
    EXPECT_LT(camera->Depth, 0) << "drawn before the views that show it";
    EXPECT_EQ(mirror->FindChild("LiveGlass")->GetComponent<MeshRenderer>()->Surface.Screen, mirror->Name());
    // -0.8 allows the camera to be turned up to about 37 degrees away from straight back.
    EXPECT_LT(camera->GetTransform().Forward().z, -0.8f) << "it looks back along the truck";
  }
}

}  // namespace
}  // namespace dm::test
