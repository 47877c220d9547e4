#pragma once
// On the truck: its cargo objects, one per kind, and the camera that shows the truck while the
// player picks a job.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/sequence.h"

namespace dm {

class VehicleCargoSetup final : public Component {
 public:
  std::vector<ObjectHandle> MyCargoItems;
  ObjectHandle CargoSelectionCamera;

  VehicleCargoSetup();
  // Shows the objects named `cargoname`, hides the others.
  void ShowCargo(const std::string& cargoname);
  // Keeps the objects named `cargoitemname` (fixed to the truck after 2 s in Easy mode; in
  // Tough mode loose, riding with the truck while it rests: RidingLoad) and destroys the others.
  void SetupCargo(const std::string& cargoitemname);
  // True once no shown cargo object has a rigid body left: it rides as part of the truck.
  bool IsCargoFixed() const;

 private:
  Sequence ModeSetupCo(ObjectHandle cargo);
};

}  // namespace dm
