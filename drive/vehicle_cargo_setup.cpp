/*
 * Picks a truck's cargo objects by name, either for display or for the drive. ShowCargo only
 * switches objects on and off, so it can be called again and again, while SetupCargo destroys the
 * ones not chosen. In Easy mode SetupCargo also starts a delayed sequence that strips the chosen
 * cargo's rigid bodies, and IsCargoFixed looks for what is left of them.
 */
#include "drive/vehicle_cargo_setup.h"

#include <any>

#include "core/game_controller.h"
#include "drive/riding_load.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/rigidbody.h"

namespace dm {

VehicleCargoSetup::VehicleCargoSetup() {
  DefineSequence("ModeSetupCo", [this](const std::any& arg) {
    // The pointer form of any_cast yields null on a type mismatch instead of throwing.
    const auto* cargo = std::any_cast<ObjectHandle>(&arg);
    return ModeSetupCo(cargo ? *cargo : ObjectHandle{});
  });
}

void VehicleCargoSetup::ShowCargo(const std::string& cargoname) {
  for (ObjectHandle handle : MyCargoItems)
    if (SceneObject* cargo = handle.Get()) cargo->SetActive(false);
  for (ObjectHandle handle : MyCargoItems)
    if (SceneObject* cargo = handle.Get(); cargo && cargo->Name() == cargoname) cargo->SetActive(true);
}

void VehicleCargoSetup::SetupCargo(const std::string& cargoitemname) {
  for (ObjectHandle handle : MyCargoItems) {
    SceneObject* cargo = handle.Get();
    if (!cargo) continue;
    if (cargo->Name() == cargoitemname) {
      cargo->SetActive(true);
      if (GameController::ToughOrEasyMode == "Easy")
        StartSequence("ModeSetupCo", handle);
      else if (!Object().GetComponent<RidingLoad>())
        Object().AddComponent<RidingLoad>();
    } else {
      GetEngine().Destroy(cargo);
    }
  }
}

bool VehicleCargoSetup::IsCargoFixed() const {
  // With no cargo active the loop finds nothing, so the answer is true.
  for (ObjectHandle handle : MyCargoItems)
    if (SceneObject* cargo = handle.Get(); cargo && cargo->ActiveInHierarchy() &&
                                           !cargo->GetComponentsInChildren<Rigidbody>(true).empty())
      return false;
  return true;
}

Sequence VehicleCargoSetup::ModeSetupCo(ObjectHandle cargo) {
  co_await WaitRealSeconds(2.0);
  // Resolved only after the wait, since the cargo may have been destroyed during those two
  // seconds.
  SceneObject* object = cargo.Get();
  if (!object) co_return;
  for (Rigidbody* body : object->GetComponentsInChildren<Rigidbody>(true)) body->Object().RemoveComponent(body);
}

}  // namespace dm
