/*
 * Places a camera after each frame to follow a truck, either from behind with an orbit steered by
 * dragging or fixed to a mount on the truck. SetTarget and SetCameraMode record what to follow and
 * how; OnAfterFrame acts on it. The orbit angles are relative to the truck's eased heading. A new
 * target or mode sets a snap flag, which makes the next placement skip the easing.
 */
#include "platform/vehicle/vehicle_camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/input/input_state.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/render_components.h"
#include "platform/vehicle/camera_far.h"
#include "platform/vehicle/look_rotation.h"
#include "platform/vehicle/vehicle_scene_manager.h"

namespace dm {
namespace {

constexpr float MinimumPullIn = 0.6f;  // metres from the look point, however close a wall is
constexpr float WallClearance = 0.3f;
constexpr float MinOrbitPitch = -10.0f;
constexpr float MaxOrbitPitch = 55.0f;

// -180..180
float WrapDegrees(float degrees) {
  // fmod keeps the sign of its input, hence the correction: -190 gives -10, then 350, then 170.
  // Exactly 180 comes out as -180.
  degrees = std::fmod(degrees + 180.0f, 360.0f);
  if (degrees < 0.0f) degrees += 360.0f;
  return degrees - 180.0f;
}

float Toward(float value, float target, float step) {
  return value < target ? std::min(target, value + step) : std::max(target, value - step);
}

}  // namespace

VehicleCamera* VehicleCamera::Create(Engine& engine, std::string name) {
  SceneObject* object = engine.CreateObject(std::move(name));
  object->SetTag("MainCamera");
  object->AddComponent<Camera>();
  return object->AddComponent<VehicleCamera>();
}

Camera* VehicleCamera::CameraComponent() const { return Object().GetComponent<Camera>(); }

void VehicleCamera::OnCreate() {
  if (Camera* camera = CameraComponent()) {
    camera->FarClip = FarClipForCameraFar(PreferenceStore::Current().GetString("CameraFar"), camera->FarClip);
    // Kept so that leaving first person can restore it after CabFieldOfView has replaced it.
    sceneFieldOfView_ = camera->FieldOfViewDegrees;
  }
}

void VehicleCamera::OnEnable() { VehicleSceneManager::Register(this); }
void VehicleCamera::OnDisable() { VehicleSceneManager::Unregister(this); }

void VehicleCamera::SetTarget(SceneObject* truck) {
  target_ = truck ? truck->Handle() : ObjectHandle{};
  snap_ = true;
  if (!truck) return;
  if (SceneObject* mount = truck->FindDescendant("FirstPersonCamera")) FirstPersonMount = mount->Handle();
  if (SceneObject* mount = truck->FindDescendant("WheelCameraPosition")) WheelMount = mount->Handle();
}

void VehicleCamera::CameraConfig(float distance, float height) {
  Distance = distance;
  Height = height;
}

void VehicleCamera::SetCameraMode(VehicleCameraMode mode) {
  // Setting the same mode again does not snap, but it still resets the orbit below.
  if (mode != mode_) snap_ = true;
  mode_ = mode;
  if (Camera* camera = CameraComponent())
    camera->FieldOfViewDegrees = mode == VehicleCameraMode::FirstPerson ? CabFieldOfView : sceneFieldOfView_;
  orbitYaw_ = 0.0f;
  orbitPitch_ = 0.0f;
}

void VehicleCamera::OnAfterFrame() {
  if (!Target()) return;
  const double dt = GetEngine().Time().RealDeltaTime;
  switch (mode_) {
    case VehicleCameraMode::ThirdPerson:
      // Orbit runs first so a drag shows in the same frame. A camera that is not the active one
      // ignores drags but still follows.
      if (VehicleSceneManager::ActiveCamera(GetEngine()) == this) Orbit(dt);
      FollowThirdPerson(dt);
      break;
    case VehicleCameraMode::FirstPerson: FollowMount(FirstPersonMount); break;
    case VehicleCameraMode::Wheel: FollowMount(WheelMount); break;
  }
  snap_ = false;
}

void VehicleCamera::Orbit(double dt) {
  const InputState& input = InputState::Of(GetEngine());
  const double now = GetEngine().Time().RealTime;
  // Holding a drag still also renews lastDrag_, so the return waits for the release and then the
  // delay.
  if (input.Dragging || input.DragDelta != glm::vec2(0.0f)) {
    orbitYaw_ = WrapDegrees(orbitYaw_ + input.DragDelta.x * OrbitDegreesPerPixel);
    orbitPitch_ = std::clamp(orbitPitch_ + input.DragDelta.y * OrbitDegreesPerPixel, MinOrbitPitch, MaxOrbitPitch);
    lastDrag_ = now;
  } else if (now - lastDrag_ > OrbitReturnDelay) {
    const float step = OrbitReturnRate * float(dt);
    // Yaw is stored wrapped, so the return takes the shorter way: a drag to 190 is held as -170
    // and unwinds through 170 degrees.
    orbitYaw_ = Toward(orbitYaw_, 0.0f, step);
    orbitPitch_ = Toward(orbitPitch_, 0.0f, step);
  }
}

void VehicleCamera::FollowThirdPerson(double dt) {
  SceneObject* truck = Target();
  const Transform& t = truck->GetTransform();
  glm::vec3 forward = t.Forward();
  forward.y = 0.0f;
  // A truck pointing straight up or down has no usable heading, so the last one is kept.
  if (glm::length(forward) > 1e-3f) {
    const float yaw = glm::degrees(std::atan2(forward.x, forward.z));
    // Wrapping the difference turns the short way: from 170 to -170 it is 20, not -340. The cap at
    // 1 stops a long frame from overshooting.
    if (snap_)
      headingYaw_ = yaw;
    else
      headingYaw_ = WrapDegrees(headingYaw_ + WrapDegrees(yaw - headingYaw_) * std::min(1.0f, float(dt) * FollowRate));
  }
  const float yaw = glm::radians(headingYaw_ + orbitYaw_);
  const float pitch = glm::radians(orbitPitch_);
  const glm::vec3 back(-std::sin(yaw), 0.0f, -std::cos(yaw));
  const glm::vec3 pivot = t.Position() + glm::vec3(0.0f, PivotHeight, 0.0f);
  glm::vec3 offset = back * (Distance * std::cos(pitch)) + glm::vec3(0.0f, Height + Distance * std::sin(pitch), 0.0f);

  // Terrain or a wall between the truck and the camera: come in front of it.
  if (PhysicsWorld* world = PhysicsWorld::For(GetEngine())) {
    const float length = glm::length(offset);
    if (length > 1e-3f) {
      const Rigidbody* body = truck->GetComponent<Rigidbody>();
      // The offset is shortened, not turned, so the viewing direction stays: with a 6 m offset and
      // a hit at 4 m the camera stops at 3.7 m.
      if (const auto hit = world->Raycast(pivot, offset, length, AllLayers & ~SeesThrough, TriggerQuery::Ignore, body))
        offset *= std::max(MinimumPullIn, hit->Distance - WallClearance) / length;
    }
  }
  const glm::vec3 position = pivot + offset;
  GetTransform().SetPositionAndRotation(position, LookRotation(pivot - position));
}

void VehicleCamera::FollowMount(ObjectHandle mount) {
  SceneObject* object = mount.Get();
  // Without its mount the view falls back to the truck's own origin; OnAfterFrame has already
  // checked that the truck exists.
  if (!object) object = Target();
  const Transform& t = object->GetTransform();
  GetTransform().SetPositionAndRotation(t.Position(), t.Rotation());
}

}  // namespace dm
