#pragma once
// The package's camera: it follows a truck in one of three modes.
//
//   ThirdPerson  behind and above the truck at Distance and Height, swinging round after its
//                heading; dragging on the screen (away from the controls) orbits it, and it
//                drifts back behind the truck a moment after the drag ends. It is pulled in
//                when terrain or a wall stands between it and the truck.
//   FirstPerson  at the truck's cab mount ("FirstPersonCamera"), looking where it looks.
//   Wheel        at the mount "WheelCameraPosition", which the game moves between anchors.
//
// When created it takes its far clipping distance from the preference "CameraFar" (once; the
// settings screen's later changes apply to the next drive).
#include <cstdint>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace dm {

class Camera;
class Engine;
class SceneObject;

enum class VehicleCameraMode { ThirdPerson, FirstPerson, Wheel };

class VehicleCamera final : public Component {
 public:
  // An object tagged "MainCamera" with a Camera and a VehicleCamera.
  static VehicleCamera* Create(Engine& engine, std::string name = "VehicleCamera");

  float Distance = 6.0f;     // metres behind the truck
  float Height = 0.9f;       // metres above the look point
  float PivotHeight = 1.5f;  // the look point, metres above the truck's origin
  // Layers the chase camera's check for a wall behind the truck looks through: a loose load on
  // the bed is no wall, and pulling in front of it put the camera in the cab.
  std::uint32_t SeesThrough = 0;
  float FollowRate = 5.0f;   // per second: how quickly the chase camera swings after the heading
  float OrbitDegreesPerPixel = 0.3f;
  float OrbitReturnDelay = 2.0f;   // seconds after a drag before the orbit drifts back
  float OrbitReturnRate = 120.0f;  // degrees per second
  // The cab view sees wider than the others, so the dashboard, the pillars and the left mirror
  // fit with the road; the other modes keep the camera's own field of view.
  float CabFieldOfView = 68.0f;

  // Found under the target by name when the target is set (set them afterwards to override).
  ObjectHandle FirstPersonMount;
  ObjectHandle WheelMount;

  void SetTarget(SceneObject* truck);
  SceneObject* Target() const { return target_.Get(); }
  // The third-person distance and height (the truck's own camera set-up calls it).
  void CameraConfig(float distance, float height);
  VehicleCameraMode Mode() const { return mode_; }
  void SetCameraMode(VehicleCameraMode mode);
  Camera* CameraComponent() const;
  float OrbitYawDegrees() const { return orbitYaw_; }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnAfterFrame() override;

 private:
  void FollowThirdPerson(double dt);
  void FollowMount(ObjectHandle mount);
  void Orbit(double dt);

  ObjectHandle target_;
  VehicleCameraMode mode_ = VehicleCameraMode::ThirdPerson;
  float sceneFieldOfView_ = 60.0f;
  float headingYaw_ = 0.0f;  // degrees, the smoothed heading the chase camera sits behind
  bool snap_ = true;         // jump straight to place on the next frame (new target or mode)
  float orbitYaw_ = 0.0f;
  float orbitPitch_ = 0.0f;
  double lastDrag_ = -1.0e9;
};

}  // namespace dm
