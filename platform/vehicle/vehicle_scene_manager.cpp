#include "platform/vehicle/vehicle_scene_manager.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_mobile_controls.h"

namespace dm {
namespace {

// Enabled components in the order they were enabled; the game-logic thread owns them.
template <class T>
std::vector<T*>& Live() {
  static std::vector<T*> live;
  return live;
}

template <class T>
void Add(T* item) {
  auto& live = Live<T>();
  live.erase(std::remove(live.begin(), live.end(), item), live.end());
  live.push_back(item);
}

template <class T>
void Remove(T* item) {
  auto& live = Live<T>();
  live.erase(std::remove(live.begin(), live.end(), item), live.end());
}

// The latest of the current engine's (a test may keep two engines on one thread).
template <class T>
T* Latest() {
  const Engine* engine = Engine::CurrentOrNull();
  const auto& live = Live<T>();
  for (auto it = live.rbegin(); it != live.rend(); ++it)
    if (&(*it)->GetEngine() == engine) return *it;
  return nullptr;
}

}  // namespace

VehicleController* VehicleSceneManager::ActivePlayerVehicle() { return Latest<VehicleController>(); }
VehicleCamera* VehicleSceneManager::ActiveCamera() { return Latest<VehicleCamera>(); }
VehicleMobileControls* VehicleSceneManager::ActiveMobileControls() { return Latest<VehicleMobileControls>(); }

void VehicleSceneManager::Register(VehicleController* vehicle) { Add(vehicle); }
void VehicleSceneManager::Unregister(VehicleController* vehicle) { Remove(vehicle); }
void VehicleSceneManager::Register(VehicleCamera* camera) { Add(camera); }
void VehicleSceneManager::Unregister(VehicleCamera* camera) { Remove(camera); }
void VehicleSceneManager::Register(VehicleMobileControls* controls) { Add(controls); }
void VehicleSceneManager::Unregister(VehicleMobileControls* controls) { Remove(controls); }

}  // namespace dm
