#pragma once
// The tutorial's practice ground: the drive's own country, built as the drive builds it, with
// the truck standing ready (engine off, free to roll) on a location's yard, the chase camera
// behind it and the sky over it. Made by the scene file's "PracticeGround" generator, which
// names the objects a file may refer to: "Environment", "Truck" (and the truck's camera
// anchors under "Truck/CameraMounts/"), "VehicleCamera".
#include <string>

namespace dm {

class Engine;
class SceneObject;

struct PracticeGroundSettings {
  std::string Location = "Ironyard";  // a location of assets/data/world.json
  int StartPoint = 1;                 // which of its start points the truck stands on
  int Truck = 1;                      // "Vehicles/Vehicle (N)"
};

// The truck, or nullptr (logged) when the world or the truck cannot be made.
SceneObject* BuildPracticeGround(Engine& engine, const PracticeGroundSettings& settings);

}  // namespace dm
