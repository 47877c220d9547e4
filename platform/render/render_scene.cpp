#include "platform/render/render_scene.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"

namespace dm {

void RenderScene::Collect(Engine& engine) {
  Items.clear();
  Cameras.clear();
  ParticleSystems.clear();
  Sun = nullptr;
  for (SceneObject* root : engine.RootObjects()) Visit(*root, glm::mat4(1.0f));
  std::stable_sort(Cameras.begin(), Cameras.end(), [](const Camera* a, const Camera* b) { return a->Depth < b->Depth; });
}

void RenderScene::Visit(SceneObject& object, const glm::mat4& parentWorld) {
  if (!object.ActiveSelf() || object.IsDestroyPending()) return;
  // Built down the walk rather than through Transform::WorldMatrix, which climbs the parent
  // chain again for every object.
  const glm::mat4 world = parentWorld * object.GetTransform().LocalMatrix();
  for (const auto& component : object.Components()) {
    Component* c = component.get();
    if (!c->Enabled()) continue;
    if (auto* renderer = dynamic_cast<MeshRenderer*>(c)) {
      const Mesh* mesh = renderer->MeshData.get();
      if (!mesh || mesh->Indices.empty()) continue;
      RenderItem item;
      item.Renderer = renderer;
      item.World = world;
      const glm::vec3 localCentre = (mesh->BoundsMin + mesh->BoundsMax) * 0.5f;
      const glm::vec3 half = (mesh->BoundsMax - mesh->BoundsMin) * 0.5f;
      const float scale = std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                                    glm::length(glm::vec3(world[2]))});
      item.Centre = glm::vec3(world * glm::vec4(localCentre, 1.0f));
      item.Radius = glm::length(half) * scale;
      item.LayerBit = LayerMaskBit(object.Layer());
      Items.push_back(item);
    } else if (auto* camera = dynamic_cast<Camera*>(c)) {
      Cameras.push_back(camera);
    } else if (auto* light = dynamic_cast<DirectionalLight*>(c)) {
      if (!Sun) Sun = light;
    } else if (auto* particles = dynamic_cast<ParticleSystem*>(c)) {
      ParticleSystems.push_back(particles);
    }
  }
  for (std::size_t i = 0, n = object.ChildCount(); i < n; ++i)
    if (SceneObject* child = object.GetChild(i)) Visit(*child, world);
}

}  // namespace dm
