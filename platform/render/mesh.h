#pragma once
// CPU-side geometry. The renderer uploads a mesh once and keeps it by the mesh's address and
// version; change Version after editing vertices so the GPU copy is refreshed.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace dm {

struct MeshVertex {
  glm::vec3 Position{0.0f};
  glm::vec3 Normal{0.0f, 1.0f, 0.0f};
  glm::vec4 Color{1.0f};  // multiplied with the material colour (terrain tints, truck trims)
  glm::vec2 Uv{0.0f};
};

struct Mesh {
  std::vector<MeshVertex> Vertices;
  std::vector<std::uint32_t> Indices;  // triangles
  std::uint32_t Version = 0;
  glm::vec3 BoundsMin{0.0f};
  glm::vec3 BoundsMax{0.0f};
  void ComputeBounds();
  void ComputeNormals();  // smooth normals from the triangles
};

using MeshPtr = std::shared_ptr<Mesh>;

// Primitives centred on the origin, in metres; cylinders and capsules stand along Y.
namespace Meshes {
MeshPtr Box(glm::vec3 size);
MeshPtr Cylinder(float radius, float height, int segments = 24);
MeshPtr Sphere(float radius, int rings = 12, int segments = 24);
MeshPtr Capsule(float radius, float height, int rings = 8, int segments = 24);
MeshPtr Plane(glm::vec2 size, int subdivisions = 1);
// A flat band between two circles, facing +Y: a ring painted on the ground.
MeshPtr Ring(float innerRadius, float outerRadius, int segments = 48);
// heights[z * columns + x], spacing metres between samples, centred on the origin.
MeshPtr Heightfield(const std::vector<float>& heights, int columns, int rows, float spacing);
}  // namespace Meshes

}  // namespace dm
