/*
 * Creates child objects under a parent for the pieces a prop is built from, combining a local
 * position with a renderer, a box collider or both. The drawn pieces take over the parent's tag,
 * so that tag has to be set before they are added, while a trigger is given its own. SolidBox
 * builds on Visual, and each child is returned so the caller can adjust it further.
 */
#include "drive/world/prop_parts.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/box_collider.h"
#include "platform/render/lod_mesh_renderer.h"
#include "platform/render/render_components.h"

namespace dm::PropParts {

SceneObject* Visual(SceneObject* parent, std::string name, MeshPtr mesh, glm::vec4 colour, glm::vec3 localPosition,
                    float roughness) {
  SceneObject* object = parent->GetEngine().CreateObject(std::move(name), parent);
  object->SetTag(parent->Tag());
  object->GetTransform().SetLocalPosition(localPosition);
  auto* renderer = object->AddComponent<MeshRenderer>();
  renderer->MeshData = std::move(mesh);
  renderer->Surface.Color = colour;
  renderer->Surface.Roughness = roughness;
  return object;
}

SceneObject* LodVisual(SceneObject* parent, std::string name, MeshPtr mesh, MeshPtr coarse, float coarseFrom,
                       glm::vec4 colour, glm::vec3 localPosition, float roughness) {
  SceneObject* object = parent->GetEngine().CreateObject(std::move(name), parent);
  object->SetTag(parent->Tag());
  object->GetTransform().SetLocalPosition(localPosition);
  auto* renderer = object->AddComponent<LodMeshRenderer>();
  renderer->MeshData = std::move(mesh);
  // Coarser is a list of meshes with the distance each takes over from; this helper fills in a
  // single step.
  renderer->Coarser.push_back({std::move(coarse), coarseFrom});
  renderer->Surface.Color = colour;
  renderer->Surface.Roughness = roughness;
  return object;
}

SceneObject* SolidBox(SceneObject* parent, std::string name, glm::vec3 size, glm::vec4 colour, glm::vec3 localPosition,
                      float roughness) {
  SceneObject* object = Visual(parent, std::move(name), Meshes::Box(size), colour, localPosition, roughness);
  // The collider gets the same size as the drawn box, so what is seen and what is hit agree.
  object->AddComponent<BoxCollider>()->SetSize(size);
  return object;
}

SceneObject* TriggerBox(SceneObject* parent, std::string name, std::string tag, glm::vec3 size, glm::vec3 localPosition) {
  SceneObject* object = parent->GetEngine().CreateObject(std::move(name), parent);
  object->SetTag(std::move(tag));
  object->GetTransform().SetLocalPosition(localPosition);
  auto* box = object->AddComponent<BoxCollider>();
  box->SetSize(size);
  // As a trigger the box reports overlaps instead of blocking bodies.
  box->SetIsTrigger(true);
  return object;
}

// A positive angle turns +z towards +x: Yaw(90) takes (0, 0, 1) to (1, 0, 0).
glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)); }

}  // namespace dm::PropParts
