#pragma once
// On the truck: the chase camera's distance and height, the triggers it drives into (finish,
// fuel station, cargo choice), drag in mud and water, the fixed camera views' anchors and the
// mirrors.
#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace dm {

class PlayController;
class VehicleController;

class TruckPlayer final : public Component {
 public:
  static constexpr float MudDrag = 2.0f;
  static constexpr float DryDrag = 0.05f;

  float CamDistance = 6.0f;
  float CamHeight = 0.9f;
  ComponentHandle<PlayController> playController;
  ObjectHandle OldWheelcamPos, WheelCameraPosition;
  ObjectHandle TopCameraPosition, LeftSideCameraPosition, RightSideCameraPoition, FrontCameraPosition;
  ObjectHandle SideMirrorLeft, SideMirrorRight;
  ComponentHandle<VehicleController> carController;

  void CameraConfig(float distance, float height);
  void SetFixedCameraPos(int number);
  // The seven camera views as the cockpit numbers them: 1 the chase camera, 2 the cab, 3 the
  // wheel camera at its own place, 4 to 7 the wheel camera's mount moved to the hood's nose and
  // the right, left and top anchors. Other numbers do nothing.
  void ShowCameraView(int view);
  // The truck's live mirrors: a shown mirror's camera draws into the render texture named like
  // its object ("SideMirrorLeft", "SideMirrorRight"), which its glass shows and an on-screen
  // inset may show too; a hidden one costs nothing.
  void ShowSideMirrors(bool left, bool right);

  void OnCreate() override;
  void OnTriggerEnter(const TriggerEvent& e) override;
  void OnTriggerStay(const TriggerEvent& e) override;
  void OnTriggerExit(const TriggerEvent& e) override;
};

}  // namespace dm
