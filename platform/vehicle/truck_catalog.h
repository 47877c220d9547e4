#pragma once
// What makes one garage truck differ from the next: its size, look, weight and engine, and what
// it costs in the garage. The figures live in assets/data/trucks.json, where a designer tunes
// them; the builder (truck_builder.h) turns a model into a drivable truck.
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace dm {

struct TruckSpec {
  std::string Name = "Pickup";
  glm::vec4 BodyColour{0.70f, 0.12f, 0.10f, 1.0f};
  glm::vec4 TrimColour{0.12f, 0.12f, 0.13f, 1.0f};

  // Size, metres. The truck's origin sits on the ground under the middle of its wheelbase;
  // it faces +z with its right along +x.
  float Length = 5.2f;       // bumper to bumper
  float Width = 1.9f;
  float RoofHeight = 1.85f;  // ground to the cab roof
  float RideHeight = 0.48f;  // ground to the underside of the body
  float BedLength = 1.8f;
  float Wheelbase = 3.1f;
  float TrackWidth = 1.62f;  // between the wheel centres across the truck
  float WheelRadius = 0.40f;
  float WheelWidth = 0.28f;

  // Feel.
  float Mass = 1900.0f;        // kg
  float PeakTorque = 290.0f;   // N·m at the flywheel: low-rev pull, for hills
  float Power = 69.0f;         // kW: acceleration at speed and the natural top speed
  float MaxEngineRPM = 5200.0f;
  float TopSpeed = 85.0f;      // km/h, the limit the truck is held to
  float FuelCapacity = 60.0f;  // litres
  float Grip = 1.25f;          // tyre friction
  bool FourWheelDrive = true;

  // The garage's; the truck itself does not use them.
  int Price = 0;                 // gold that unlocks it
  bool UnlockedAtStart = false;  // unlocked in a new game
};

// The trucks of a data file, or what is wrong with it: Error names the file, the field (as a
// JSON pointer, "/Trucks/2/Mass") and what was expected, and Trucks is then empty. Every truck
// must give every field; an unknown field is an error too, so a misspelt one cannot silently
// leave a figure at some default.
struct TruckCatalog {
  std::vector<TruckSpec> Trucks;
  std::string Error;
};
TruckCatalog ReadTruckCatalog(const std::filesystem::path& file);
// assets/data/trucks.json under the asset root.
TruckCatalog LoadTruckCatalog();

// The garage's trucks, cheapest first: a compact, a mid-size, a lifted off-roader, a heavy
// long-bed, a low sporty one and a big six-litre hauler. A bad or missing file is logged
// ("[vehicle] ...") and gives no trucks.
std::vector<TruckSpec> DefaultTruckSpecs();

}  // namespace dm
