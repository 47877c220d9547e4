#pragma once
// One frame's view of what there is to draw: a single walk over the active objects collects
// the mesh renderers (with world matrices and bounds), cameras by depth, the sun, the point
// and spot lights (placed in the world) and the particle systems. CPU only; the GL renderer
// and tests both use it.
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

// A point or spot light where the walk found it. Lights that could light nothing (no range,
// no intensity, black) are not collected.
struct LightItem {
  const Component* Source = nullptr;
  glm::vec3 Position{0.0f};
  glm::vec3 Direction{0, 0, 1};  // unit; the way a spot shines (its object's forward)
  glm::vec3 Color{1.0f};         // as picked (sRGB)
  float Intensity = 0.0f;
  float Range = 0.0f;
  bool Spot = false;
  float InnerAngleDegrees = 0.0f;  // spots only: full cone widths, inner <= outer
  float OuterAngleDegrees = 0.0f;
};

struct RenderScene {
  std::vector<RenderItem> Items;
  std::vector<Camera*> Cameras;  // enabled, in draw order (Depth ascending, then creation)
  DirectionalLight* Sun = nullptr;  // the first enabled one
  std::vector<ParticleSystem*> ParticleSystems;
  std::vector<LightItem> Lights;  // in walk order

  void Collect(Engine& engine);

 private:
  void Visit(SceneObject& object, const glm::mat4& parentWorld);
  LightItem* AddLight(const Component& source, const glm::mat4& world, glm::vec3 color, float intensity, float range);
};

// The bit a camera's CullingMask tests for an object's layer (layers 0..31).
inline unsigned LayerMaskBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

}  // namespace dm
