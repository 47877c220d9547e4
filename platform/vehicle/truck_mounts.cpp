// What hangs on the truck besides body, wheels and lamps: the camera mounts and the anchors
// of the fixed camera views, and the exhaust with its smoke. The mirrors are truck_mirrors.cpp.
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/vehicle/look_rotation.h"
#include "platform/vehicle/truck_parts.h"

namespace dm {
namespace {

SceneObject* Mount(SceneObject* parent, const char* name, const glm::vec3& position, const glm::vec3& lookAt) {
  return TruckParts::Empty(parent, name, position, LookRotation(lookAt - position));
}

}  // namespace

void BuildTruckMounts(SceneObject& truck, const TruckSpec& model, const TruckLayout& l) {
  using namespace TruckParts;
  SceneObject* mounts = Empty(&truck, "CameraMounts", glm::vec3(0.0f));
  // The driver's eyes, looking a little down the road over the hood.
  Mount(mounts, "FirstPersonCamera", l.Eye, l.Eye + glm::vec3(0.0f, -0.07f, 1.0f));
  // The wheel camera rides low beside the front left wheel, looking ahead along the flank.
  const glm::vec3 wheelCam(-(l.HalfWidth + 0.7f), model.WheelRadius + 0.55f, l.FrontAxle - 1.9f);
  const glm::vec3 wheelLook(-l.HalfWidth + 0.2f, model.WheelRadius, l.FrontAxle + 6.0f);
  Mount(mounts, "OldWheelcamPos", wheelCam, wheelLook);
  Mount(mounts, "WheelCameraPosition", wheelCam, wheelLook);
  // The fixed views all look ahead, so each can be driven with: on the hood's nose; over each
  // shoulder of the cab; high above and behind.
  const glm::vec3 nose(0.0f, l.HoodTop + 0.12f, l.HalfLength - 0.25f);
  Mount(mounts, "FrontCameraPosition", nose, nose + glm::vec3(0.0f, -0.06f, 1.0f));
  const glm::vec3 ahead(0.0f, l.Deck, l.HalfLength + 9.0f);
  Mount(mounts, "RightSideCameraPoition", {l.HalfWidth + 1.6f, l.Roof + 0.35f, l.CabRear - 2.2f}, ahead);
  Mount(mounts, "LeftSideCameraPosition", {-(l.HalfWidth + 1.6f), l.Roof + 0.35f, l.CabRear - 2.2f}, ahead);
  Mount(mounts, "TopCameraPosition", {0.0f, l.Roof + 8.0f, -l.HalfLength - 5.5f}, {0.0f, l.Deck, l.HalfLength + 4.0f});

  // Smoke leaves the pipe backwards (a particle system emits along its object's up axis).
  const glm::vec3 pipe(-(l.HalfWidth - 0.35f), model.RideHeight + 0.04f, -l.HalfLength - 0.02f);
  SceneObject* exhaust = Empty(&truck, "Exhaust", pipe, glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
  Part(exhaust, "Pipe", Meshes::Cylinder(0.04f, 0.25f, 12), {0.0f, -0.1f, 0.0f}, Paint({0.25f, 0.25f, 0.26f, 1.0f}, 0.4f));
  auto* smoke = exhaust->AddComponent<ParticleSystem>();
  smoke->PlayOnCreate = false;
  smoke->MaxParticles = 2;
  smoke->EmissionRate = 14.0f;
  smoke->StartLifetime = 1.6f;
  smoke->StartSpeed = 0.9f;
  smoke->StartSize = 0.12f;
  smoke->EndSize = 0.8f;
  smoke->StartColor = {0.32f, 0.32f, 0.33f, 0.45f};
  smoke->EndColor = {0.5f, 0.5f, 0.5f, 0.0f};
  smoke->Gravity = {0.0f, 0.5f, 0.0f};
  smoke->ConeAngleDegrees = 18.0f;
}

}  // namespace dm
