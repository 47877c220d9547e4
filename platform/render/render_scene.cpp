/*
 * Gathers one frame's drawables by walking the object tree depth first, parents before children.
 * Collect empties the lists and starts Visit at each root with the identity matrix; Visit
 * multiplies matrices on the way down and sorts enabled components into the lists, lights by way
 * of AddLight. The results hold plain pointers to components, so they are good only while those
 * live.
 */
#include "platform/render/render_scene.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace dm {

void RenderScene::Collect(Engine& engine) {
  Items.clear();
  Cameras.clear();
  ParticleSystems.clear();
  Lights.clear();
  Sun = nullptr;
  for (SceneObject* root : engine.RootObjects()) Visit(*root, glm::mat4(1.0f));
  // Stable sorting keeps cameras of equal Depth in the order they were collected.
  std::stable_sort(Cameras.begin(), Cameras.end(), [](const Camera* a, const Camera* b) { return a->Depth < b->Depth; });
}

LightItem* RenderScene::AddLight(const Component& source, const glm::mat4& world, glm::vec3 color, float intensity,
                                 float range) {
  // The negated tests also refuse a NaN intensity or range. One positive channel is enough: (-1,
  // 0.5, 0) passes and is stored as (0, 0.5, 0).
  if (!(intensity > 0.0f) || !(range > 0.0f) || !(glm::max(color.r, glm::max(color.g, color.b)) > 0.0f)) return nullptr;
  LightItem& item = Lights.emplace_back();
  item.Source = &source;
  item.Position = glm::vec3(world[3]);
  item.Color = glm::max(color, glm::vec3(0.0f));
  item.Intensity = intensity;
  item.Range = range;
  // Points into Lights, so it holds only until the next light is added.
  return &item;
}

void RenderScene::Visit(SceneObject& object, const glm::mat4& parentWorld) {
  // Leaving here skips the whole subtree, whatever state the children are in.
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
      // The longest axis sets the radius: half extents (1, 1, 1) under scale (1, 2, 3) give 1.73 *
      // 3, about 5.2.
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
    } else if (auto* point = dynamic_cast<PointLight*>(c)) {
      AddLight(*point, world, point->Color, point->Intensity, point->Range);
    } else if (auto* spot = dynamic_cast<SpotLight*>(c)) {
      if (LightItem* item = AddLight(*spot, world, spot->Color, spot->Intensity, spot->Range)) {
        const glm::vec3 forward(world[2]);
        const float length = glm::length(forward);
        // Division takes out the object's scale; an axis shrunk to nothing keeps the default +Z.
        if (length > 1e-6f) item->Direction = forward / length;
        item->Spot = true;
        // Outer is settled first because it bounds inner: an inner angle of 60 with an outer of 45
        // becomes 45.
        item->OuterAngleDegrees = std::clamp(spot->OuterAngleDegrees, 0.1f, 179.0f);
        item->InnerAngleDegrees = std::clamp(spot->InnerAngleDegrees, 0.0f, item->OuterAngleDegrees);
      }
    }
  }
  for (std::size_t i = 0, n = object.ChildCount(); i < n; ++i)
    if (SceneObject* child = object.GetChild(i)) Visit(*child, world);
}

}  // namespace dm
