/*
 * Links the truck's trigger contacts to the drive's events and to the truck body's drag, and
 * switches its camera views and mirrors. OnCreate looks up the drive and the vehicle once and
 * keeps handles, which the trigger methods resolve again at each use. The wheel views share one
 * mount, which is moved to the chosen anchor.
 */
#include "drive/truck_player.h"

#include "drive/play_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"

namespace dm {

void TruckPlayer::OnCreate() {
  if (auto* drive = GetEngine().FindObjectOfType<PlayController>(true)) playController = drive->HandleAs<PlayController>();
  if (auto* vehicle = Object().GetComponentInParent<VehicleController>()) carController = vehicle->HandleAs<VehicleController>();
  CameraConfig(CamDistance, CamHeight);
}

void TruckPlayer::CameraConfig(float distance, float height) {
  if (VehicleCamera* camera = VehicleSceneManager::ActiveCamera(GetEngine())) camera->CameraConfig(distance, height);
}

// Each of the three triggers is switched off before the drive is told, so one contact counts once.
// With no drive to tell, the method returns first and the trigger stays active.
void TruckPlayer::OnTriggerEnter(const TriggerEvent& e) {
  SceneObject* trigger = e.Other;
  PlayController* drive = playController.Get();
  if (!trigger || !drive) return;
  if (trigger->CompareTag("FinishPoint")) {
    trigger->SetActive(false);
    drive->OnJobComplete();
  } else if (trigger->CompareTag("RefillPetrol")) {
    trigger->SetActive(false);
    drive->OnFuelStation();
  } else if (trigger->CompareTag("SelectCargo")) {
    trigger->SetActive(false);
    if (VehicleController* truck = carController.Get()) {
      truck->SetKinematic(true);
      truck->KillEngine();
    }
    drive->OnBtnClick("JobCargoSelectionPanel");
  }
}

// Drag is set again at each stay report, not once on entry. When two patches overlap, leaving one
// sets DryDrag, and the next report from the other restores MudDrag.
void TruckPlayer::OnTriggerStay(const TriggerEvent& e) {
  if (!e.Other || !(e.Other->CompareTag("MudPatch") || e.Other->CompareTag("water"))) return;
  if (VehicleController* truck = carController.Get())
    if (Rigidbody* body = truck->Body()) body->SetDrag(MudDrag);
}

void TruckPlayer::OnTriggerExit(const TriggerEvent& e) {
  if (!e.Other || !(e.Other->CompareTag("MudPatch") || e.Other->CompareTag("water"))) return;
  if (VehicleController* truck = carController.Get())
    if (Rigidbody* body = truck->Body()) body->SetDrag(DryDrag);
}

void TruckPlayer::ShowCameraView(int view) {
  if (view < 1 || view > 7) return;
  VehicleCamera* camera = VehicleSceneManager::ActiveCamera(GetEngine());
  if (!camera) return;
  if (view == 1) {
    camera->SetCameraMode(VehicleCameraMode::ThirdPerson);
  } else if (view == 2) {
    camera->SetCameraMode(VehicleCameraMode::FirstPerson);
  } else {
    // Views 3 to 7 use the same camera mode and differ only in where the mount is put.
    camera->SetCameraMode(VehicleCameraMode::Wheel);
    SetFixedCameraPos(view);
  }
}

void TruckPlayer::ShowSideMirrors(bool left, bool right) {
  if (SceneObject* mirror = SideMirrorLeft.Get()) mirror->SetActive(left);
  if (SceneObject* mirror = SideMirrorRight.Get()) mirror->SetActive(right);
}

void TruckPlayer::SetFixedCameraPos(int number) {
  ObjectHandle anchor;
  switch (number) {
    case 3: anchor = OldWheelcamPos; break;
    case 4: anchor = FrontCameraPosition; break;
    case 5: anchor = RightSideCameraPoition; break;
    case 6: anchor = LeftSideCameraPosition; break;
    case 7: anchor = TopCameraPosition; break;
    default: return;
  }
  SceneObject* from = anchor.Get();
  SceneObject* mount = WheelCameraPosition.Get();
  if (!from || !mount) return;
  // The local pose is copied as it stands, so the mount lands on the anchor only if both have the
  // same parent space. The mount keeps this pose until another wheel view moves it, which is why
  // view 3 needs an anchor of its own.
  mount->GetTransform().SetLocalPosition(from->GetTransform().LocalPosition());
  mount->GetTransform().SetLocalRotation(from->GetTransform().LocalRotation());
}

}  // namespace dm
