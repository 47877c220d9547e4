/*
 * Keeps one list per component kind in each engine's services and answers with the last entry, the
 * most recently enabled component. Register and Unregister go through Add and Remove, which change
 * the list; the getters go through Latest, either for a given engine or for the current one. The
 * lists hold plain pointers and own nothing, so a component has to unregister before it is
 * destroyed.
 */
#include "platform/vehicle/vehicle_scene_manager.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_mobile_controls.h"

namespace dm {
namespace {

// An engine's enabled components of one kind, in the order they were enabled; kept in the
// engine's services, so another engine's trucks are never seen.
template <class T>
struct LiveList {
  std::vector<T*> Items;
};

// Erasing before appending keeps an item in the list once and makes it the latest. With A, B in
// the list, adding A again gives B, A.
template <class T>
void Add(T* item) {
  auto& live = item->GetEngine().Services().template FindOrEmplace<LiveList<T>>().Items;
  live.erase(std::remove(live.begin(), live.end(), item), live.end());
  live.push_back(item);
}

// Looks the list up without creating it, and an item that is not listed changes nothing. Removing
// the latest hands its role to the one enabled before it: A, B without B leaves A active.
template <class T>
void Remove(T* item) {
  if (auto* list = item->GetEngine().Services().template Find<LiveList<T>>())
    list->Items.erase(std::remove(list->Items.begin(), list->Items.end(), item), list->Items.end());
}

// Null when the engine has no such list yet or the list is empty, so callers have to check.
template <class T>
T* Latest(const Engine& engine) {
  const auto* list = engine.Services().Find<LiveList<T>>();
  return list && !list->Items.empty() ? list->Items.back() : nullptr;
}

template <class T>
T* LatestInUse() {
  const Engine* engine = Engine::CurrentOrNull();
  return engine ? Latest<T>(*engine) : nullptr;
}

}  // namespace

VehicleController* VehicleSceneManager::ActivePlayerVehicle() { return LatestInUse<VehicleController>(); }
VehicleCamera* VehicleSceneManager::ActiveCamera() { return LatestInUse<VehicleCamera>(); }
VehicleMobileControls* VehicleSceneManager::ActiveMobileControls() { return LatestInUse<VehicleMobileControls>(); }
VehicleController* VehicleSceneManager::ActivePlayerVehicle(const Engine& engine) {
  return Latest<VehicleController>(engine);
}
VehicleCamera* VehicleSceneManager::ActiveCamera(const Engine& engine) { return Latest<VehicleCamera>(engine); }
VehicleMobileControls* VehicleSceneManager::ActiveMobileControls(const Engine& engine) {
  return Latest<VehicleMobileControls>(engine);
}

void VehicleSceneManager::Register(VehicleController* vehicle) { Add(vehicle); }
void VehicleSceneManager::Unregister(VehicleController* vehicle) { Remove(vehicle); }
void VehicleSceneManager::Register(VehicleCamera* camera) { Add(camera); }
void VehicleSceneManager::Unregister(VehicleCamera* camera) { Remove(camera); }
void VehicleSceneManager::Register(VehicleMobileControls* controls) { Add(controls); }
void VehicleSceneManager::Unregister(VehicleMobileControls* controls) { Remove(controls); }

}  // namespace dm
