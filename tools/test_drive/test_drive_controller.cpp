/*
 * Turns key names into changes to the sky, camera, quality, touch steering and truck, and stands
 * the truck on the ground. OnCreate takes the truck, camera and terrain from the generated world,
 * OnFirstFrame sets up the sky and notes where the truck stands, and OnFrame passes pressed keys
 * to PressKey. The weather and time indices are kept here, while the other settings are read back
 * from their owners before each change. Moves made through PlaceTruck also update the point from
 * which travel is measured.
 */
#include "tools/test_drive/test_drive_controller.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/input/input_state.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/quality_settings.h"
#include "platform/sky/sky_system.h"
#include "platform/vehicle/mobile_controller_mode.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "tools/test_drive/test_drive_layout.h"
#include "tools/test_drive/test_drive_terrain.h"
#include "drive/world/world_country.h"
#include "tools/test_drive/test_drive_world.h"

namespace dm {
namespace {

// Long enough to watch the sky change, short enough not to wait for it.
constexpr double WeatherBlendSeconds = 1.5;

}  // namespace

namespace {

void StandAt(SceneObject& truck, glm::vec3 position, glm::vec3 normal, float headingDegrees) {
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  // The right-hand factor acts first: the truck is turned about the vertical by its heading, then
  // tilted by the shortest rotation that takes world up to the ground's normal. In the reverse
  // order the turn would be about world up after the tilt, and on a slope the truck would no
  // longer stand square to the ground.
  const glm::quat rotation = glm::quat(up, normal) * glm::angleAxis(glm::radians(headingDegrees), up);
  auto* body = truck.GetComponent<Rigidbody>();
  if (body && body->IsSimulated()) {
    body->SetPose(position, rotation);
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
  } else {
    truck.GetTransform().SetPositionAndRotation(position, rotation);
  }
}

}  // namespace

void PlaceTruckOnGround(SceneObject& truck, const TestDriveTerrain& terrain, glm::vec2 xz, float headingDegrees) {
  // The vec2 holds ground coordinates, so its y is the world's z: (10, 20) stands the truck at x
  // 10, z 20, with the height taken from the terrain.
  StandAt(truck, {xz.x, terrain.HeightAt(xz), xz.y}, terrain.NormalAt(xz), headingDegrees);
}

void PlaceTruckOnGround(SceneObject& truck, const World::Country& country, glm::vec2 xz, float headingDegrees) {
  StandAt(truck, {xz.x, country.HeightAt(xz), xz.y}, country.NormalAt(xz), headingDegrees);
}

// Without a generated world the fields keep whatever they were given before. Country is not set
// here, so a scene that uses it must assign it itself.
void TestDriveController::OnCreate() {
  if (const TestDriveWorld* world = Generated.Get()) {
    Truck = world->Truck;
    Camera = world->Camera;
    Terrain = world->Terrain;
  }
}

VehicleController* TestDriveController::TruckController() const {
  SceneObject* truck = Truck.Get();
  return truck ? truck->GetComponent<VehicleController>() : nullptr;
}

// The answer comes from the lamp object's own active flag, so there is no second copy to fall out
// of step. A missing truck, controller or lamp object reads as off.
bool TestDriveController::HeadlightsOn() const {
  const VehicleController* vehicle = TruckController();
  const SceneObject* lamps = vehicle ? vehicle->LowHeadLightHodler.Get() : nullptr;
  return lamps && lamps->ActiveSelf();
}

// The names here must agree with Keys: OnFrame polls that list alone, so a key added just to this
// chain would answer to the dev-key command but not to the keyboard.
bool TestDriveController::PressKey(std::string_view key) {
  if (key == "F1") CycleWeather();
  else if (key == "F2") CycleTimeOfDay();
  else if (key == "F3") CycleQuality();
  else if (key == "C") CycleCamera();
  else if (key == "E") ToggleEngine();
  else if (key == "L") ToggleHeadlights();
  else if (key == "M") CycleTouchSteering();
  else if (key == "R") ResetTruck();
  else return false;
  return true;
}

void TestDriveController::CycleWeather() {
  // The remainder wraps the index: with five weathers, 4 goes to (4 + 1) % 5 = 0, back to "Clear
  // Sky".
  weather_ = (weather_ + 1) % Weathers.size();
  SkySystem::Instance().ChangeWeather(Weathers[weather_], WeatherBlendSeconds);
}

void TestDriveController::CycleTimeOfDay() {
  time_ = (time_ + 1) % Times.size();
  SkySystem& sky = SkySystem::Instance();
  // The day is passed again along with the time, so each preset is shown on the same date and its
  // sun does not depend on the day the sky had reached.
  sky.SetTime(sky.Year(), Day, Times[time_].Hour, Times[time_].Minute, 0);
}

void TestDriveController::CycleCamera() {
  VehicleCamera* camera = Camera.Get();
  if (!camera) return;
  // The next mode follows from the camera's present one, not from a counter, so the cycle carries
  // on correctly after the mode was changed elsewhere.
  switch (camera->Mode()) {
    case VehicleCameraMode::ThirdPerson: camera->SetCameraMode(VehicleCameraMode::FirstPerson); break;
    case VehicleCameraMode::FirstPerson: camera->SetCameraMode(VehicleCameraMode::Wheel); break;
    case VehicleCameraMode::Wheel: camera->SetCameraMode(VehicleCameraMode::ThirdPerson); break;
  }
}

void TestDriveController::ToggleEngine() {
  if (VehicleController* vehicle = TruckController()) vehicle->ToggleEngine();
}

void TestDriveController::ToggleHeadlights() {
  const VehicleController* vehicle = TruckController();
  if (SceneObject* lamps = vehicle ? vehicle->LowHeadLightHodler.Get() : nullptr) lamps->SetActive(!lamps->ActiveSelf());
}

void TestDriveController::CycleQuality() {
  QualitySettings::SetQualityLevel((QualitySettings::GetQualityLevel() + 1) % QualitySettings::LevelCount);
}

void TestDriveController::CycleTouchSteering() {
  switch (CurrentMobileControllerMode()) {
    case MobileControllerMode::TouchScreenButtons: SetMobileControllerMode(MobileControllerMode::SteeringWheel); break;
    case MobileControllerMode::SteeringWheel: SetMobileControllerMode(MobileControllerMode::Tilt); break;
    case MobileControllerMode::Tilt: SetMobileControllerMode(MobileControllerMode::TouchScreenButtons); break;
  }
}

void TestDriveController::PlaceTruck(glm::vec2 xz, float headingDegrees) {
  SceneObject* truck = Truck.Get();
  if (!truck) return;
  // Terrain wins if both grounds are set. With neither, the function returns before placedAt_
  // changes, so travel is still measured from the earlier place.
  if (Terrain) PlaceTruckOnGround(*truck, *Terrain, xz, headingDegrees);
  else if (Country) PlaceTruckOnGround(*truck, *Country, xz, headingDegrees);
  else return;
  placedAt_ = truck->GetTransform().Position();
}

void TestDriveController::ResetTruck() {
  PlaceTruck(Start, StartHeadingDegrees);
}

void TestDriveController::ApplySky() {
  SkySystem& sky = SkySystem::Instance();
  sky.SetTimeProgressMode(TimeProgressMode::None);
  sky.SetAutomaticWeather(false);
  sky.SetTime(sky.Year(), Day, Times[time_].Hour, Times[time_].Minute, 0);
  // A blend of 0 seconds asks for the starting weather at once, where CycleWeather blends over
  // WeatherBlendSeconds.
  sky.ChangeWeather(Weathers[weather_], 0.0);
}

void TestDriveController::OnFirstFrame() {
  // The clock mode, date and weather are set before the sky is started, so that it starts from
  // them and not from its own settings.
  ApplySky();
  SkySystem::Instance().Start();
  // The truck is not moved here; the place where it already stands becomes the origin for
  // measuring travel. Without this, travel would count from the world's origin until the first
  // PlaceTruck.
  if (SceneObject* truck = Truck.Get()) placedAt_ = truck->GetTransform().Position();
  else Log::Warning("testdrive", "the test drive has no truck; the keys only change the sky");
}

void TestDriveController::OnFrame() {
  const InputState& input = InputState::Current();
  // Keys pressed in the same frame are all handled, in the order of Keys and not the order in
  // which they were pressed.
  for (std::string_view key : Keys)
    if (input.WasKeyPressed(key)) PressKey(key);
}

}  // namespace dm
