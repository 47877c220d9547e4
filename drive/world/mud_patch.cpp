/*
 * Counts how many colliders of each truck overlap the trigger and changes the body's drag only
 * when that count leaves zero or returns to it. Enter and exit events keep the shared list of
 * counts, and OnDisable restores the drag before emptying it.
 */
#include "drive/world/mud_patch.h"

#include <algorithm>

#include "platform/engine/scene_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle_controller.h"

namespace dm {
namespace {

// The truck a trigger event is about, or nullptr for anything else (loose boxes keep their
// own drag).
Rigidbody* TruckBody(const TriggerEvent& e) {
  // The controller and the rigid body are both looked up on the body's own object.
  if (!e.OtherBody || !e.OtherBody->GetComponent<VehicleController>()) return nullptr;
  return e.OtherBody->GetComponent<Rigidbody>();
}

}  // namespace

int MudPatch::OverlapsOf(const SceneObject& truck) const {
  for (const auto& [body, count] : inside_)
    if (body == truck.Handle()) return count;
  return 0;
}

void MudPatch::OnTriggerEnter(const TriggerEvent& e) {
  Rigidbody* body = TruckBody(e);
  if (!body) return;
  const ObjectHandle handle = body->Object().Handle();
  auto it = std::find_if(inside_.begin(), inside_.end(), [&](const auto& entry) { return entry.first == handle; });
  if (it == inside_.end()) {
    inside_.emplace_back(handle, 1);
    body->SetDrag(InsideDrag);
  } else {
    ++it->second;
  }
}

void MudPatch::OnTriggerExit(const TriggerEvent& e) {
  Rigidbody* body = TruckBody(e);
  if (!body) return;
  const ObjectHandle handle = body->Object().Handle();
  auto it = std::find_if(inside_.begin(), inside_.end(), [&](const auto& entry) { return entry.first == handle; });
  // An exit with no recorded entry, such as one that arrives after OnDisable cleared the list,
  // changes nothing.
  if (it == inside_.end()) return;
  // With three colliders inside, the first two exits leave counts of 2 and 1, and only the third
  // restores the drag.
  if (--it->second > 0) return;
  inside_.erase(it);
  body->SetDrag(OutsideDrag);
}

void MudPatch::OnDisable() {
  for (const auto& [handle, count] : inside_)
    if (SceneObject* truck = handle.Get())
      if (auto* body = truck->GetComponent<Rigidbody>()) body->SetDrag(OutsideDrag);
  inside_.clear();
}

}  // namespace dm
