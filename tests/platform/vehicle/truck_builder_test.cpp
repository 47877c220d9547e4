// The procedural pickups: their resources, their object tree, how they differ, and the wheels
// and lamps the controller works.
#include <cmath>
#include <set>

#include <glm/gtc/constants.hpp>

#include "platform/physics/box_collider.h"
#include "platform/render/render_components.h"
#include "platform/vehicle/truck_builder.h"
#include "platform/vehicle/vehicle_engine_sound.h"
#include "tests/platform/vehicle/vehicle_fixture.h"

namespace dm::test {
namespace {

// Builds trucks from the catalogue's specs and checks the results: the registered resources, the
// object tree, the lamps and the wheels. One test registers the specs itself and instantiates by
// resource path, while the others take a ready truck from the fixture's Truck(), which places the
// second catalogue entry. Figures expected of such a truck therefore come from
// DefaultTruckSpecs()[1]. The comparison of the models needs no truck at all and works on the
// specs alone.
struct TruckBuilderTest : VehicleTest {};

TEST_F(TruckBuilderTest, EveryGarageTruckIsAResourceNumberedFromOne) {
  const std::vector<TruckSpec> models = DefaultTruckSpecs();
  ASSERT_GE(models.size(), 5u);
  std::vector<std::string> decorated;
  RegisterTruckResources(GetEngine(), models, [&](SceneObject& truck, const TruckSpec& model, int number) {
    decorated.push_back(model.Name + "#" + std::to_string(number));
    // The callback must see the truck before its controller is created, so that what it adds is
    // there at start-up; the same flag is expected to be true once Instantiate returns.
    EXPECT_FALSE(truck.GetComponent<VehicleController>()->IsCreated()) << "decorated before the truck starts up";
  });
  // Resource numbers start at 1 while the vector starts at 0, so number 4 is models[3], and the
  // number after the last must not exist.
  for (std::size_t i = 1; i <= models.size(); ++i) EXPECT_TRUE(GetEngine().HasResource(TruckResourcePath(int(i))));
  EXPECT_FALSE(GetEngine().HasResource(TruckResourcePath(int(models.size()) + 1)));
  EXPECT_EQ(TruckResourcePath(4), "Vehicles/Vehicle (4)");

  SceneObject* truck = GetEngine().Instantiate("Vehicles/Vehicle (4)");
  ASSERT_NE(truck, nullptr);
  EXPECT_EQ(truck->Name(), "Vehicle (4)");
  EXPECT_EQ(truck->Tag(), "Player");
  // Exactly one entry shows that registering runs no callback by itself: only the truck that was
  // instantiated, number 4, was decorated.
  EXPECT_EQ(decorated, std::vector<std::string>{models[3].Name + "#4"});
  auto* vehicle = truck->GetComponent<VehicleController>();
  ASSERT_NE(vehicle, nullptr);
  EXPECT_TRUE(vehicle->IsCreated());
  EXPECT_FLOAT_EQ(truck->GetComponent<Rigidbody>()->Mass(), models[3].Mass);
  EXPECT_FLOAT_EQ(vehicle->TopSpeed(), models[3].TopSpeed);
  EXPECT_FLOAT_EQ(vehicle->FuelTankCapacity(), models[3].FuelCapacity);
  EXPECT_FLOAT_EQ(vehicle->FuelLevel(), models[3].FuelCapacity);
}

TEST_F(TruckBuilderTest, TheTreeHoldsWhatTheGameFindsByName) {
  VehicleController& truck = Truck();
  // FindChild gets these paths exactly as spelled here, so renaming a part in the builder fails
  // this test.
  const char* parts[] = {"Colliders/BedFloor", "Colliders/Cab",
                         "Wheels/WheelFL", "Wheels/WheelFR", "Wheels/WheelRL", "Wheels/WheelRR",
                         "CameraMounts/FirstPersonCamera", "CameraMounts/WheelCameraPosition",
                         "CameraMounts/OldWheelcamPos", "CameraMounts/FrontCameraPosition",
                         "CameraMounts/RightSideCameraPoition", "CameraMounts/LeftSideCameraPosition",
                         "CameraMounts/TopCameraPosition", "MirrorLeft/SideMirrorLeft", "MirrorRight/SideMirrorRight",
                         "Cab/Dashboard/SteeringColumn/SteeringWheel", "Exhaust", "EngineSound"};
  for (const char* part : parts) EXPECT_NE(truck.Object().FindChild(part), nullptr) << part;
  const ParticleSystem* smoke = truck.Object().FindChild("Exhaust")->GetComponent<ParticleSystem>();
  ASSERT_NE(smoke, nullptr);
  EXPECT_FALSE(smoke->IsPlaying()) << "no smoke before the engine runs";
  EXPECT_NE(truck.Object().FindChild("EngineSound")->GetComponent<VehicleEngineSound>(), nullptr);
  // Every collider of the body is tagged like the truck, so zones see the player whichever part enters.
  for (SceneObject* part : truck.Object().FindChild("Colliders")->Children()) EXPECT_EQ(part->Tag(), "Player");
  // The bed floor is flat and level: cargo rests on it.
  const SceneObject* floor = truck.Object().FindChild("Colliders/BedFloor");
  // The quaternion's first argument is w, so this is the identity: no tilt relative to the parent.
  EXPECT_EQ(floor->GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0));
  EXPECT_GT(floor->GetComponent<BoxCollider>()->Size().x, 1.5f);
}

TEST_F(TruckBuilderTest, LampsGlowExactlyWhileTheirHolderIsOn) {
  VehicleController& truck = Truck();
  for (ObjectHandle holder : {truck.BrakeLightHolder, truck.LowHeadLightHodler, truck.HighHeadLightHodler,
                              truck.ReverseLightHolder, truck.LeftIndicatorHolder, truck.RightIndicatorHolder}) {
    SceneObject* lamp = holder.Get();
    SCOPED_TRACE(lamp->Name());
    // The true argument takes in inactive objects; the holders are still off here, and without it
    // the list would come back empty.
    const std::vector<MeshRenderer*> glows = lamp->GetComponentsInChildren<MeshRenderer>(true);
    ASSERT_GE(glows.size(), 2u) << "a lamp on each side";
    for (const MeshRenderer* glow : glows) {
      // The sum over the three channels is what counts, so a pure red of 1.2 passes as well as a
      // grey of 0.4 each.
      EXPECT_GT(glow->Surface.Emissive.r + glow->Surface.Emissive.g + glow->Surface.Emissive.b, 1.0f);
      EXPECT_FALSE(glow->Object().ActiveInHierarchy());
    }
    // Switching on the holder alone must show each renderer below it, so none of them may be
    // switched off on its own object.
    lamp->SetActive(true);
    for (const MeshRenderer* glow : glows) EXPECT_TRUE(glow->Object().ActiveInHierarchy());
  }
}

TEST_F(TruckBuilderTest, TheGaragesTrucksDifferInLookAndFeel) {
  const std::vector<TruckSpec> models = DefaultTruckSpecs();
  std::set<std::string> names;
  for (std::size_t i = 0; i < models.size(); ++i) {
    names.insert(models[i].Name);
    // Starting at i + 1 compares each pair once and no truck with itself; six trucks make 15
    // pairs.
    for (std::size_t j = i + 1; j < models.size(); ++j) {
      SCOPED_TRACE(models[i].Name + " / " + models[j].Name);
      EXPECT_NE(models[i].BodyColour, models[j].BodyColour);
      EXPECT_NE(models[i].Mass, models[j].Mass);
      // One differing measure is enough here, whereas colour and mass must differ in each pair.
      EXPECT_TRUE(models[i].Length != models[j].Length || models[i].RoofHeight != models[j].RoofHeight ||
                  models[i].WheelRadius != models[j].WheelRadius);
      EXPECT_TRUE(models[i].Power != models[j].Power || models[i].TopSpeed != models[j].TopSpeed);
    }
  }
  // The set drops duplicates, so equal sizes mean that no name occurs twice.
  EXPECT_EQ(names.size(), models.size());
}

TEST_F(TruckBuilderTest, WheelsRollWithTheGroundAndTheFrontOnesSteer) {
  VehicleController& truck = Truck({100.0f, 100.0f}, 90.0f);
  SceneObject* front = truck.Object().FindChild("Wheels/WheelFL");
  SceneObject* rear = truck.Object().FindChild("Wheels/WheelRR");
  Drive(truck, 1.0, 0.0f, 0.0f, 1.0f);  // full right lock at a standstill
  auto yaw = [&](const SceneObject* wheel) {
    // The inverse of the truck's rotation brings the wheel's forward into the truck's own frame,
    // so the 90 degree heading drops out: straight ahead is +z and gives 0, +x gives 90.
    const glm::vec3 heading = glm::inverse(truck.Object().GetTransform().Rotation()) * wheel->GetTransform().Forward();
    return glm::degrees(std::atan2(heading.x, heading.z));
  };
  // Turning toward the truck's right, which is its +x.
  EXPECT_NEAR(yaw(front), truck.MaxSteerAngle, 1.0f);
  EXPECT_NEAR(yaw(rear), 0.0f, 0.5f);
  EXPECT_NEAR(front->GetTransform().Position().y, DefaultTruckSpecs()[1].WheelRadius, 0.05f) << "on the ground";

  // Rolling 2 m forward turns a wheel by 2 / radius radians about its axle.
  Drive(truck, 0.5, 0.0f);
  // The half second without steering comes first, so that the truck rolls off with its wheels
  // straightened.
  truck.StartEngine();
  const glm::vec3 start = Where(truck);
  // The wheel's up vector serves as a spoke: it turns with the rolling, while an axle direction
  // would stay put.
  const glm::vec3 spokeBefore = rear->GetTransform().Up();
  ground.RunUntil(10.0, [&](double) {
    DriverInput input;
    input.Throttle = 0.3f;
    truck.SetInput(input);
    return glm::distance(Where(truck), start) >= 2.0f;
  });
  // Measured again because the last step can carry the truck a little past 2 m.
  const float travelled = glm::distance(Where(truck), start);
  // Rounding can push the dot product just beyond 1, where acos gives NaN, hence the clamp.
  const float turned = std::acos(glm::clamp(glm::dot(spokeBefore, rear->GetTransform().Up()), -1.0f, 1.0f));
  const float expected = std::fmod(travelled / DefaultTruckSpecs()[1].WheelRadius, glm::two_pi<float>());
  // acos yields only 0 to pi and cannot tell a turn from its mirror, so both angles are folded
  // into that range. With a radius of 0.36, 2 m is 5.56 radians, which folds to 6.28 - 5.56 =
  // 0.73.
  EXPECT_NEAR(std::min(turned, glm::two_pi<float>() - turned), std::min(expected, glm::two_pi<float>() - expected), 0.1f);
}

}  // namespace
}  // namespace dm::test
