#pragma once
// The drive scene "PlayMode" (assets/scenes/play_mode.json): its component types, the
// "DriveWorld" generator that makes the world's and the trucks' resources ready, and the
// trucks' drive additions (TruckPlayer, VehicleExhaust, VehicleCargoSetup with every cargo
// kind and the cargo-choice camera).
#include "drive/world/world_country.h"

namespace dm {

class AutomationDriver;
class Engine;
class SceneObject;

inline constexpr const char* kPlayModeSceneName = "PlayMode";

// The world the drive is built from, loaded on first use and kept by the engine.
struct DriveCountry {
  World::CountryPtr Country;
};
World::CountryPtr DriveWorldCountry(Engine& engine);

void RegisterPlayModeSceneTypes();
// Registers the scene and the trucks' resources with their drive additions.
void RegisterPlayModeScene(Engine& engine);
// The additions on one truck (also for tests that build a truck by hand).
void DecorateDriveTruck(SceneObject& truck);

// `autodrive [TIMEOUT]` and `print drive`.
void RegisterDriveAutomation(AutomationDriver& driver);
// `print cockpit`, `truck-fuel LEVEL`, `truck-speed KMH [SECONDS]`.
void RegisterCockpitAutomation(AutomationDriver& driver);

}  // namespace dm
