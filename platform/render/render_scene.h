#pragma once
// One frame's view of what there is to draw: a single walk over the active objects collects
// the mesh renderers (with world matrices and bounds), cameras by depth, the sun and the
// particle systems. CPU only; the GL renderer and tests both use it.
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/render_components.h"

namespace dm {

class Engine;
class SceneObject;

struct RenderItem {
  const MeshRenderer* Renderer = nullptr;
  glm::mat4 World{1.0f};
  glm::vec3 Centre{0.0f};  // world bounding sphere
  float Radius = 0.0f;
  unsigned LayerBit = 1;
};

struct RenderScene {
  std::vector<RenderItem> Items;
  std::vector<Camera*> Cameras;  // enabled, in draw order (Depth ascending, then creation)
  DirectionalLight* Sun = nullptr;  // the first enabled one
  std::vector<ParticleSystem*> ParticleSystems;

  void Collect(Engine& engine);

 private:
  void Visit(SceneObject& object, const glm::mat4& parentWorld);
};

// The bit a camera's CullingMask tests for an object's layer (layers 0..31).
inline unsigned LayerMaskBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

}  // namespace dm
