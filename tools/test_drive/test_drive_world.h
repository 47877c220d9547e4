#pragma once
// What the test drive's "TestDriveWorld" generator made, for the scene file's controller to
// pick up: the ground's heights (not an object, so no path can name them), the truck and the
// chase camera.
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace dm {

class TestDriveTerrain;
class VehicleCamera;

class TestDriveWorld final : public Component {
 public:
  ObjectHandle Truck;
  ComponentHandle<VehicleCamera> Camera;
  std::shared_ptr<const TestDriveTerrain> Terrain;
};

// Registers the test drive's controllers and its generators ("TestDriveWorld": ground,
// props, truck, camera and sky; "VehicleMobileControls": the on-screen driving controls).
void RegisterTestDriveSceneTypes();

}  // namespace dm
