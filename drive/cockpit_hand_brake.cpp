// The hand brake: pressing it lights the brake lamps (where the cab switches the truck's) and
// ramps the truck's drag up by the rules' step a frame; letting go drops the drag to the dry
// road's and lets the air out.
// The drag is the one the mud and water zones set too; whichever is set last wins.
#include "drive/cockpit.h"
#include "drive/play_controller.h"
#include "drive/truck_player.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle_controller.h"

namespace dm {
namespace {

constexpr float SilentBelowKmh = 2.0f;

void SetDrag(VehicleController* truck, float drag) {
  if (Rigidbody* body = truck ? truck->Body() : nullptr) body->SetDrag(drag);
}

}  // namespace

void Cockpit::OnHandBrakeDown() {
  VehicleController* truck = CockpitTruck();
  if (truck && truck->Speed() >= SilentBelowKmh) PlayClipOn(TruckBrakeAudioSource, HandBrakeClip);
  StartSequence("ApplyBreakCo");
  if (truck && Rules.SwitchesTruckLamps) ShowObject(truck->BrakeLightHolder, true);
}

// From the dry road's drag up by the rules' step each frame until it reaches 1: the drive's
// step of 0.5 bites at once (0.55, then 1.05), the tutorial's 0.011 over 87 frames.
Sequence Cockpit::ApplyBreakCo() {
  float drag = TruckPlayer::DryDrag;
  const float step = Rules.HandBrakeDragStep > 0.0f ? Rules.HandBrakeDragStep : 1.0f;
  for (;;) {
    drag += step;
    SetDrag(CockpitTruck(), drag);
    if (drag >= 1.0f) co_return;
    co_await WaitSeconds(0.0001);
  }
}

void Cockpit::OnHandBrakeUp() {
  StopSequence("ApplyBreakCo");
  VehicleController* truck = CockpitTruck();
  SetDrag(truck, TruckPlayer::DryDrag);
  if (truck && Rules.SwitchesTruckLamps) ShowObject(truck->BrakeLightHolder, false);
  PlayClipOn(TruckBrakeAudioSource, HandBrakePressureClip);
}

}  // namespace dm
