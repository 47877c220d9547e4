#pragma once
// The trucks, cameras and on-screen controls of the vehicle package that are live now. Each
// component enters when it is enabled and leaves when it is disabled or destroyed, so what
// is returned is always alive and belongs to the engine asked (or the engine in use). The
// latest enabled one is the active one: the truck the player drives, the camera that follows it.
#include <vector>

namespace dm {

class Engine;
class VehicleCamera;
class VehicleController;
class VehicleMobileControls;

class VehicleSceneManager {
 public:
  static VehicleController* ActivePlayerVehicle();
  static VehicleCamera* ActiveCamera();
  static VehicleMobileControls* ActiveMobileControls();
  static VehicleController* ActivePlayerVehicle(const Engine& engine);
  static VehicleCamera* ActiveCamera(const Engine& engine);
  static VehicleMobileControls* ActiveMobileControls(const Engine& engine);

  // Called by the components themselves.
  static void Register(VehicleController* vehicle);
  static void Unregister(VehicleController* vehicle);
  static void Register(VehicleCamera* camera);
  static void Unregister(VehicleCamera* camera);
  static void Register(VehicleMobileControls* controls);
  static void Unregister(VehicleMobileControls* controls);
};

}  // namespace dm
