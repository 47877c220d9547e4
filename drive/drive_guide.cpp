/*
 * Each frame, this component turns an on-screen pointer towards the active finish spot and, in
 * Tough mode, sorts the loaded pieces into secured, loose and lost. Both halves start from the
 * PlayController handle and hide their display when there is no truck or nothing to show. Cargo
 * positions are compared in the truck's own frame, so driving along doesn't count as movement.
 * TrackCargo has to fill states_ before ShowPieces draws from it.
 */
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
#include "platform/engine/ui_factory.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle_controller.h"

namespace dm {

// The truck test comes first, so a piece off the truck is Lost however near its place. A shift of
// exactly 0.25 m still counts as Secured; 0.2 m sideways and 0.2 m forward is about 0.28 m, so
// Loose.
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
  // There is no break, so the last active child wins if several are active.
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
  // Bearings grow from +z towards +x, while a positive turn about z swings up towards the left,
  // hence the minus. Facing +z with the finish at +x gives 90 degrees, and the pointer turns to
  // the right.
  if (SceneObject* pointer = Pointer.Get())
    pointer->GetTransform().SetLocalRotation(glm::angleAxis(-bearing, glm::vec3(0.0f, 0.0f, 1.0f)));
  // Height is left out, so this is distance over the ground.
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
  const double now = GetEngine().Time().GameTime;
  // Another kind of load restarts the settling time.
  if (loadedKind_ != loaded->Handle()) {
    loadedKind_ = loaded->Handle();
    settledAt_ = now + SettleSeconds;
  }
  // Until settling ends, the places are taken afresh each frame, so the pieces read as secured
  // meanwhile. A load first seen at 10.0 gets its final places in the last frame before 12.5.
  if (now < settledAt_ || pieces_.empty()) {
    pieces_.clear();
    for (SceneObject* piece : loaded->Children())
      pieces_.push_back({piece->Handle(), toTruck * (piece->GetTransform().Position() - frame.Position())});
  }
  states_.clear();
  int secured = 0, loose = 0, lost = 0;
  for (const Piece& piece : pieces_) {
    SceneObject* object = piece.Object.Get();
    // The far-off position only fills the variable: a piece whose object is gone already fails the
    // onTruck test. Sideways, that test measures from the truck's centre line; height and length
    // are measured from the piece's own place.
    const glm::vec3 now = object ? toTruck * (object->GetTransform().Position() - frame.Position()) : glm::vec3(1e6f);
    // Off the truck: out past the bed's sides or ends, or below the deck.
    const bool onTruck = object && std::abs(now.x) < 1.4f && now.y > piece.Place.y - 0.6f &&
                         std::abs(now.z - piece.Place.z) < 2.5f;
    const CargoState state = StateOf(piece.Place, now, onTruck);
    states_.push_back(state);
    if (state == CargoState::Secured) ++secured;
    else if (state == CargoState::Loose) ++loose;
    else ++lost;
  }
  char line[96];
  std::snprintf(line, sizeof line, "CARGO\n%d secured %d loose %d lost", secured, loose, lost);
  WriteText(CargoText, line);
  ShowPieces();
}

void DriveGuide::ShowPieces() {
  SceneObject* holder = CargoPieces.Get();
  if (!holder || shown_ == states_) return;
  // Rows of squares from the top left, ten to a row: the most any kind loads is sixteen.
  constexpr float Side = 18.0f, Gap = 5.0f;
  constexpr int PerRow = 10;
  // Squares are added when short and reused afterwards. Piece index 12 lands in column 2, row 1,
  // at (46, -23).
  while (holder->ChildCount() < states_.size()) {
    const int i = int(holder->ChildCount());
    SceneObject* square = Ui::CreateRect(holder, "Piece " + std::to_string(i + 1), {0.0f, 1.0f},
                                         {float(i % PerRow) * (Side + Gap), -float(i / PerRow) * (Side + Gap)}, {Side, Side});
    Ui::AddImage(square, glm::vec4(1.0f), SpriteShape::RoundedRectangle, 5.0f);
  }
  for (std::size_t i = 0; i < holder->ChildCount(); ++i) {
    SceneObject* square = holder->GetChild(i);
    // Squares left over from a larger load are hidden, not destroyed.
    square->SetActive(i < states_.size());
    if (i >= states_.size()) continue;
    // Green where it was loaded, amber when it has shifted, a faint red outline of the gap when lost.
    const CargoState state = states_[i];
    Image* image = square->GetComponent<Image>();
    image->Color = state == CargoState::Secured ? Ui::Rgba(0x6CC26A) : state == CargoState::Loose ? Ui::Rgba(0xF6C453) : Ui::Rgba(0xE0524A, 0.9f);
    image->Shape = state == CargoState::Lost ? SpriteShape::Ring : SpriteShape::RoundedRectangle;
    image->RingThickness = 3.0f;
  }
  shown_ = states_;
}

}  // namespace dm
