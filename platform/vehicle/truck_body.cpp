// The truck's body: a compound of boxes for the physics (chassis, flat bed floor with a
// headboard and a low tailgate, cab, hood) and the painted parts that show it. The bed has no
// side walls, so cargo thrown sideways in a hard turn can leave it.
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/render/particle_shelter.h"
#include "platform/vehicle/truck_parts.h"

namespace dm {
namespace {

constexpr float BedFloorFriction = 0.9f;
constexpr float BodyFriction = 0.5f;
constexpr float HeadboardHeight = 0.55f;
constexpr float TailgateHeight = 0.28f;

}  // namespace

void BuildTruckBody(SceneObject& truck, const TruckSpec& model, const TruckLayout& l) {
  using namespace TruckParts;
  const float w = model.Width;
  const float bedLength = l.BedFront - l.BedRear;
  const float cabLength = l.CabFront - l.CabRear;
  const float hoodLength = l.HalfLength - l.CabFront;

  SceneObject* colliders = Empty(&truck, "Colliders", glm::vec3(0.0f));
  colliders->SetTag(truck.Tag());
  const float chassisTop = l.Deck - 0.08f;
  Collider(colliders, "Chassis", {w, chassisTop - model.RideHeight, model.Length},
           {0.0f, (model.RideHeight + chassisTop) * 0.5f, 0.0f}, BodyFriction);
  Collider(colliders, "BedFloor", {w, 0.08f, bedLength}, {0.0f, l.Deck - 0.04f, l.BedMiddle()}, BedFloorFriction);
  Collider(colliders, "Headboard", {w, HeadboardHeight, 0.08f}, {0.0f, l.Deck + HeadboardHeight * 0.5f, l.BedFront + 0.04f},
           BodyFriction);
  Collider(colliders, "Tailgate", {w, TailgateHeight, 0.06f}, {0.0f, l.Deck + TailgateHeight * 0.5f, l.BedRear + 0.03f},
           BodyFriction);
  Collider(colliders, "Cab", {w - 0.1f, l.Roof - l.Deck, cabLength}, {0.0f, (l.Deck + l.Roof) * 0.5f, l.CabMiddle()},
           BodyFriction);
  Collider(colliders, "Hood", {w - 0.06f, l.HoodTop - l.Deck, hoodLength},
           {0.0f, (l.Deck + l.HoodTop) * 0.5f, l.CabFront + hoodLength * 0.5f}, BodyFriction);

  const Material paint = Paint(model.BodyColour, 0.35f);
  const Material trim = Paint(model.TrimColour, 0.7f);
  const Material deck = Paint({0.32f, 0.26f, 0.20f, 1.0f}, 0.9f);
  SceneObject* body = Empty(&truck, "Body", glm::vec3(0.0f));

  // Lower body: the painted sides from bumper to bumper, the bed's boards on top at the back.
  Box(body, "LowerBody", {w, chassisTop - model.RideHeight, model.Length - 0.16f},
      {0.0f, (model.RideHeight + chassisTop) * 0.5f, 0.0f}, paint);
  Box(body, "BedFloor", {w - 0.04f, 0.08f, bedLength - 0.02f}, {0.0f, l.Deck - 0.04f, l.BedMiddle()}, deck);
  Box(body, "Headboard", {w, HeadboardHeight, 0.08f}, {0.0f, l.Deck + HeadboardHeight * 0.5f, l.BedFront + 0.04f}, trim);
  Box(body, "Tailgate", {w, TailgateHeight, 0.06f}, {0.0f, l.Deck + TailgateHeight * 0.5f, l.BedRear + 0.03f}, paint);
  Box(body, "FrontBumper", {w + 0.04f, 0.2f, 0.14f}, {0.0f, model.RideHeight + 0.12f, l.HalfLength - 0.07f}, trim);
  Box(body, "RearBumper", {w + 0.04f, 0.18f, 0.14f}, {0.0f, model.RideHeight + 0.1f, -l.HalfLength + 0.07f}, trim);
  Box(body, "Grille", {w * 0.55f, 0.24f, 0.03f}, {0.0f, l.Deck + 0.02f, l.HalfLength - 0.005f}, trim);

  // The hood; the cab over the collider's box is hollow, made in truck_cab.cpp.
  Box(body, "Hood", {w - 0.06f, l.HoodTop - l.Deck, hoodLength}, {0.0f, (l.Deck + l.HoodTop) * 0.5f, l.CabFront + hoodLength * 0.5f},
      paint);
  for (float side : {-1.0f, 1.0f})
    // Fender flares over each wheel pair, in trim, so the tyres sit in arches.
    for (float axle : {l.FrontAxle, l.RearAxle})
      Box(body, "Fender", {0.06f, 0.12f, model.WheelRadius * 2.4f},
          {side * (l.HalfWidth + 0.01f), model.WheelRadius * 2.0f + 0.02f, axle}, trim);

  // Rain and snow stop at the cab's roof and windows: none falls inside past the driver.
  auto* shelter = body->AddComponent<ParticleShelter>();
  const float shelterTop = l.Roof + 0.04f;
  shelter->Center = {0.0f, (l.Deck + shelterTop) * 0.5f, l.CabMiddle()};
  shelter->Size = {w, shelterTop - l.Deck, cabLength};
}

}  // namespace dm
