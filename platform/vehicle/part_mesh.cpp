/*
 * Gathers primitive shapes into one growing vertex and index list. Box, Beam and Disc each build a
 * shape and pass it to Add, which bakes in placement and tint; Finish hands over the result and
 * leaves the builder empty.
 */
#include "platform/vehicle/part_mesh.h"

#include <memory>

#include "platform/vehicle/look_rotation.h"

namespace dm {

void PartMesh::Add(const Mesh& part, const glm::vec3& position, const glm::quat& rotation, const glm::vec4& colour) {
  // A part's indices count from its own first vertex: with 24 vertices already merged, its index 0
  // becomes 24.
  const auto base = static_cast<std::uint32_t>(mesh_.Vertices.size());
  for (MeshVertex v : part.Vertices) {
    v.Position = position + rotation * v.Position;
    v.Normal = rotation * v.Normal;
    v.Color *= colour;
    mesh_.Vertices.push_back(v);
  }
  for (std::uint32_t i : part.Indices) mesh_.Indices.push_back(base + i);
}

void PartMesh::Box(const glm::vec3& size, const glm::vec3& centre, const glm::vec4& colour, const glm::quat& rotation) {
  Add(*Meshes::Box(size), centre, rotation, colour);
}

void PartMesh::Beam(const glm::vec3& a, const glm::vec3& b, const glm::vec2& section, const glm::vec4& colour) {
  const float length = glm::length(b - a);
  // Coincident ends give no direction, and LookRotation would normalize a zero vector.
  if (length < 1e-4f) return;
  Box({section.x, section.y, length}, (a + b) * 0.5f, colour, LookRotation(b - a));
}

void PartMesh::Disc(float radius, float depth, const glm::vec3& centre, const glm::quat& rotation, const glm::vec4& colour,
                    int segments) {
  // Cylinders stand along y: turn this one to lie along z.
  const glm::quat alongZ = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
  Add(*Meshes::Cylinder(radius, depth, segments), centre, rotation * alongZ, colour);
}

MeshPtr PartMesh::Finish() {
  auto mesh = std::make_shared<Mesh>(std::move(mesh_));
  // A moved-from mesh has unspecified contents; the reset makes Empty() true again.
  mesh_ = Mesh{};
  mesh->ComputeBounds();
  mesh->Version = 1;
  return mesh;
}

}  // namespace dm
