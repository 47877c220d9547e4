#include "drive/drive_guide.h"

#include <cmath>
#include <cstdio>

#include <glm/gtc/quaternion.hpp>

#include "core/game_controller.h"
#include "drive/play_controller.h"
#include "drive/vehicle_cargo_setup.h"
#include "platform/engine/engine.h"
#include "platform/engine/graphic.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle_controller.h"

namespace dm {

CargoState DriveGuide::StateOf(glm::vec3 placeOnBed, glm::vec3 nowOnBed, bool onTruck) {
  if (!onTruck) return CargoState::Lost;
  return glm::length(nowOnBed - placeOnBed) > LooseMetres ? CargoState::Loose : CargoState::Secured;
}

void DriveGuide::OnFrame() {
  PointToFinish();
  TrackCargo();
}

void DriveGuide::PointToFinish() {
  PlayController* drive = Controller.Get();
  VehicleController* truck = drive ? drive->Truck() : nullptr;
  SceneObject* finishes = drive ? drive->FinishPoints.Get() : nullptr;
  SceneObject* destination =
      finishes && finishes->ActiveInHierarchy() ? finishes->FindChild(GameController::DestinationLocation.value_or("")) : nullptr;
  SceneObject* spot = nullptr;
  if (destination)
    for (SceneObject* child : destination->Children())
      if (child->ActiveSelf()) spot = child;
  ShowObject(Pointer, truck && spot);
  if (!truck || !spot) {
    WriteText(PointerText, "");
    return;
  }
  const Transform& t = truck->Object().GetTransform();
  const glm::vec3 to = spot->GetTransform().Position() - t.Position();
  const glm::vec3 ahead = t.Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
  // Screen up is straight ahead; the pointer turns by the finish's bearing from the heading.
  const float bearing = std::atan2(to.x, to.z) - std::atan2(ahead.x, ahead.z);
  if (SceneObject* pointer = Pointer.Get())
    pointer->GetTransform().SetLocalRotation(glm::angleAxis(-bearing, glm::vec3(0.0f, 0.0f, 1.0f)));
  const float metres = glm::length(glm::vec2(to.x, to.z));
  char line[48];
  if (metres >= 1000.0f) std::snprintf(line, sizeof line, "FINISH %.1f km", metres / 1000.0f);
  else std::snprintf(line, sizeof line, "FINISH %d m", int(metres));
  WriteText(PointerText, line);
}

void DriveGuide::TrackCargo() {
  PlayController* drive = Controller.Get();
  VehicleController* truck = drive ? drive->Truck() : nullptr;
  VehicleCargoSetup* cargo = drive ? drive->CargoSetup() : nullptr;
  const bool tough = GameController::ToughOrEasyMode == "Tough";
  SceneObject* loaded = nullptr;
  if (cargo && truck && !truck->IsKinematic())
    for (ObjectHandle handle : cargo->MyCargoItems)
      if (SceneObject* kind = handle.Get(); kind && kind->ActiveSelf() && !kind->IsDestroyPending()) loaded = kind;
  ShowObject(CargoPanel, tough && loaded);
  if (!loaded || !tough) return;
  const Transform& frame = truck->Object().GetTransform();
  const glm::quat toTruck = glm::inverse(frame.Rotation());
  if (loadedKind_ != loaded->Handle()) {
    loadedKind_ = loaded->Handle();
    pieces_.clear();
    for (SceneObject* piece : loaded->Children())
      pieces_.push_back({piece->Handle(), toTruck * (piece->GetTransform().Position() - frame.Position())});
  }
  states_.clear();
  int secured = 0, loose = 0, lost = 0;
  std::string marks;
  for (const Piece& piece : pieces_) {
    SceneObject* object = piece.Object.Get();
    const glm::vec3 now = object ? toTruck * (object->GetTransform().Position() - frame.Position()) : glm::vec3(1e6f);
    // Off the truck: out past the bed's sides or ends, or below the deck.
    const bool onTruck = object && std::abs(now.x) < 1.4f && now.y > piece.Place.y - 0.6f &&
                         std::abs(now.z - piece.Place.z) < 2.5f;
    const CargoState state = StateOf(piece.Place, now, onTruck);
    states_.push_back(state);
    if (state == CargoState::Secured) ++secured, marks += "#";
    else if (state == CargoState::Loose) ++loose, marks += "o";
    else ++lost, marks += ".";
  }
  char line[96];
  std::snprintf(line, sizeof line, "CARGO  %d secured  %d loose  %d lost\n", secured, loose, lost);
  WriteText(CargoText, line + marks);
}

}  // namespace dm
