// The hand brake: pressing it lights the brake lamps and ramps the truck's drag up over one
// frame (0.55, then 1.05); letting go drops the drag to the dry road's and lets the air out.
// The drag is the one the mud and water zones set too; whichever is set last wins.
#include "drive/play_controller.h"
#include "drive/truck_player.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle_controller.h"

namespace dm {
namespace {

constexpr float SilentBelowKmh = 2.0f;
constexpr float FirstDrag = 0.55f;
constexpr float HeldDrag = 1.05f;

void SetDrag(VehicleController* truck, float drag) {
  if (Rigidbody* body = truck ? truck->Body() : nullptr) body->SetDrag(drag);
}

}  // namespace

void PlayController::OnHandBrakeDown() {
  VehicleController* truck = Truck();
  if (truck && truck->Speed() >= SilentBelowKmh) PlayClipOn(TruckBrakeAudioSource, HandBrakeClip);
  StartSequence("ApplyBreakCo");
  if (truck) ShowObject(truck->BrakeLightHolder, true);
}

Sequence PlayController::ApplyBreakCo() {
  SetDrag(Truck(), FirstDrag);
  co_await WaitSeconds(0.0001);
  SetDrag(Truck(), HeldDrag);
}

void PlayController::OnHandBrakeUp() {
  StopSequence("ApplyBreakCo");
  VehicleController* truck = Truck();
  SetDrag(truck, TruckPlayer::DryDrag);
  if (truck) ShowObject(truck->BrakeLightHolder, false);
  PlayClipOn(TruckBrakeAudioSource, HandBrakePressureClip);
}

}  // namespace dm
