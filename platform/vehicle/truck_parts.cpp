/*
 * Works out where a truck's parts go and makes the objects they are built from. For turns a
 * model's few sizes into a layout in which many figures build on earlier ones, so the order of its
 * lines matters. The helpers chain: Box calls Part, and Part and Collider call Empty, which
 * creates the object under its parent.
 */
#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/box_collider.h"
#include "platform/vehicle/truck_parts.h"

namespace dm {

TruckLayout TruckLayout::For(const TruckSpec& model) {
  TruckLayout l;
  l.HalfLength = model.Length * 0.5f;
  l.HalfWidth = model.Width * 0.5f;
  l.Deck = model.RideHeight + 0.5f;
  l.HoodTop = l.Deck + 0.32f;
  // The roof stays at least 0.68 above the hood whatever the model says: the default pickup's hood
  // is at 1.30, so its roof is 1.98, not 1.85.
  l.Roof = std::max(model.RoofHeight, l.HoodTop + 0.68f);
  l.BedRear = -l.HalfLength;
  l.BedFront = l.BedRear + model.BedLength;
  l.CabRear = l.BedFront + 0.08f;
  // Keeps at least 0.8 ahead of the cab for the hood; on a short truck the cab shrinks instead.
  l.CabFront = std::min(l.CabRear + 1.55f, l.HalfLength - 0.8f);
  l.FrontAxle = model.Wheelbase * 0.5f;
  l.RearAxle = -model.Wheelbase * 0.5f;
  // The springs settle by g / (4 k) under an evenly spread load; the hard points sit that much
  // below rest length above the wheel centres, so the tyres touch the ground at rest.
  const float sag = 9.81f / (4.0f * TruckSuspensionStiffness);
  // Above the 0.32 floor the hard points land at ride height + 0.06. The default pickup works out
  // at 0.276, so it gets 0.32 and hard points at 0.584.
  l.SuspensionRest = std::max(0.32f, model.RideHeight + 0.06f - model.WheelRadius + sag);
  l.ConnectionHeight = model.WheelRadius + l.SuspensionRest - sag;
  l.Beltline = l.HoodTop + 0.06f;
  l.CabFloor = model.RideHeight + 0.12f;
  l.ScreenRake = 0.3f;
  l.Eye = {-l.HalfWidth * 0.42f, l.Roof - 0.2f, l.CabRear + 0.4f};
  return l;
}

namespace TruckParts {

Material Paint(const glm::vec4& colour, float roughness) {
  Material m;
  m.Color = colour;
  m.Roughness = roughness;
  return m;
}

Material Glow(const glm::vec3& light) {
  Material m;
  // The base colour stops at 1 per channel while the emission keeps its full strength: {3.2, 0.25,
  // 0.2} gives a base of {1, 0.25, 0.2}.
  m.Color = glm::vec4(glm::min(light, glm::vec3(1.0f)), 1.0f);
  m.Emissive = light;
  m.Unlit = true;
  return m;
}

SceneObject* Empty(SceneObject* parent, std::string name, const glm::vec3& position, const glm::quat& rotation) {
  SceneObject* object = parent->GetEngine().CreateObject(std::move(name), parent);
  object->GetTransform().SetLocalPosition(position);
  object->GetTransform().SetLocalRotation(rotation);
  return object;
}

SceneObject* Part(SceneObject* parent, std::string name, MeshPtr mesh, const glm::vec3& position,
                  const Material& material, const glm::quat& rotation) {
  SceneObject* object = Empty(parent, std::move(name), position, rotation);
  auto* renderer = object->AddComponent<MeshRenderer>();
  renderer->MeshData = std::move(mesh);
  renderer->Surface = material;
  return object;
}

SceneObject* Box(SceneObject* parent, std::string name, const glm::vec3& size, const glm::vec3& position,
                 const Material& material) {
  return Part(parent, std::move(name), Meshes::Box(size), position, material);
}

void Collider(SceneObject* parent, std::string name, const glm::vec3& size, const glm::vec3& centre, float friction) {
  SceneObject* object = Empty(parent, std::move(name), centre);
  object->SetTag(parent->Tag());
  auto* box = object->AddComponent<BoxCollider>();
  box->SetSize(size);
  box->SetFriction(friction);
}

}  // namespace TruckParts
}  // namespace dm
