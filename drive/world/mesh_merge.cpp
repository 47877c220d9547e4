/*
 * Gathers transformed copies of meshes into one vertex and index list until Finish hands it over.
 */
#include "drive/world/mesh_merge.h"

namespace dm::World {

void MeshMerger::Add(const Mesh& piece, glm::vec3 position, glm::quat rotation, glm::vec3 scale, glm::vec4 colour) {
  // Taken before the vertices go in: after 100 earlier vertices, the piece's index 0 becomes 100.
  const auto base = static_cast<std::uint32_t>(mesh_->Vertices.size());
  // Normals take the inverse scale to stay perpendicular under uneven scaling, so no component of
  // the scale may be zero.
  const glm::vec3 inverseScale = 1.0f / scale;
  for (MeshVertex v : piece.Vertices) {
    v.Position = position + rotation * (v.Position * scale);
    v.Normal = glm::normalize(rotation * (v.Normal * inverseScale));
    v.Color *= colour;
    mesh_->Vertices.push_back(v);
  }
  for (std::uint32_t i : piece.Indices) mesh_->Indices.push_back(base + i);
}

MeshPtr MeshMerger::Finish() {
  MeshPtr done = std::move(mesh_);
  done->ComputeBounds();
  done->Version = 1;
  mesh_ = std::make_shared<Mesh>();
  return done;
}

}  // namespace dm::World
