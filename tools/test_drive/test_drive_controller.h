#pragma once
// The developer's keys of the test drive, and the truck's place on the ground:
//
//   F1  next weather: "Clear Sky", "Cloudy 2", "Foggy 1", "Heavy Rain", "Storm"
//   F2  next time of day: sunrise 08:00, noon 12:00, sunset 17:45, night 24:00
//   F3  next quality level (shadows, anti-aliasing, particles)
//   C   next camera: chase, cab, wheel
//   E   engine on / off
//   L   low-beam headlights on / off
//   M   next touch steering: arrow buttons, wheel, tilt
//   R   back to the start
//
// Driving itself stays with the truck's own player input (arrows or WASD, Space, a pad, the
// on-screen controls). The sky starts at noon on the first day of the year under "Clear Sky"
// with its clock and automatic weather stopped, so a look stays until a key changes it.
#include <array>
#include <memory>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "tools/test_drive/test_drive_layout.h"

namespace dm {

class SceneObject;
class TestDriveTerrain;
class TestDriveWorld;
namespace World {
class Country;
}
class VehicleCamera;
class VehicleController;

struct TestDriveTime {
  std::string_view Name;
  int Hour;
  int Minute;
};

class TestDriveController final : public Component {
 public:
  static constexpr std::array<std::string_view, 5> Weathers{"Clear Sky", "Cloudy 2", "Foggy 1", "Heavy Rain", "Storm"};
  static constexpr std::array<TestDriveTime, 4> Times{
      {{"Sunrise", 8, 0}, {"Noon", 12, 0}, {"Sunset", 17, 45}, {"Night", 24, 0}}};
  static constexpr std::size_t StartTime = 1;  // noon
  // New Year's day, when the sky's 08:00 and 17:45 are a low sunrise and sunset sun.
  static constexpr int Day = 1;
  static constexpr std::array<std::string_view, 8> Keys{"F1", "F2", "F3", "C", "E", "L", "M", "R"};

  // What the world generator made; the truck, camera and ground are taken from it when the
  // controller is created.
  ComponentHandle<TestDriveWorld> Generated;
  ObjectHandle Truck;
  ComponentHandle<VehicleCamera> Camera;
  std::shared_ptr<const TestDriveTerrain> Terrain;
  // The drive's world, when the scene is the world preview instead of the test drive's ground.
  std::shared_ptr<const World::Country> Country;
  // Where R puts the truck back.
  glm::vec2 Start = TestDriveLayout::StartPoint;
  float StartHeadingDegrees = TestDriveLayout::StartHeadingDegrees;

  // Does what the key does; false for a key that does nothing here.
  bool PressKey(std::string_view key);
  void CycleWeather();
  void CycleTimeOfDay();
  void CycleCamera();
  void ToggleEngine();
  void ToggleHeadlights();
  void CycleQuality();
  void CycleTouchSteering();
  // Stands the truck still on the ground at (x, z) facing `headingDegrees` (0 is +z, 90 +x),
  // and measures its travel from there.
  void PlaceTruck(glm::vec2 xz, float headingDegrees);
  void ResetTruck();

  VehicleController* TruckController() const;
  std::size_t WeatherIndex() const { return weather_; }
  std::size_t TimeIndex() const { return time_; }
  bool HeadlightsOn() const;
  // Where the truck was last placed (the start, at first).
  glm::vec3 PlacedAt() const { return placedAt_; }

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void ApplySky();

  std::size_t weather_ = 0;
  std::size_t time_ = StartTime;
  glm::vec3 placedAt_{0.0f};
};

// Stands a truck on the terrain: its origin on the ground, its up along the ground's normal.
// Before the truck's body is simulated this only moves the object; afterwards it teleports
// the body and stops it.
void PlaceTruckOnGround(SceneObject& truck, const TestDriveTerrain& terrain, glm::vec2 xz, float headingDegrees);
// The same on the ground of the drive's world.
void PlaceTruckOnGround(SceneObject& truck, const World::Country& country, glm::vec2 xz, float headingDegrees);

}  // namespace dm
