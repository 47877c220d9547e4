/*
 * Holds one vertex array with its vertex and index buffers per mesh, filled on demand. Get looks
 * the mesh up and goes through Upload when the entry is new, stale or belongs to another mesh;
 * Prune and the destructor give GL objects back through Release. Upload fixes the per-vertex
 * layout but only enables the per-instance attributes, so BindInstanceAttributes has to point them
 * before an instanced draw.
 */
#include "platform/render/gpu_mesh_cache.h"

#include <cstddef>

#include "platform/render/shader_sources.h"

namespace dm {

GpuMeshCache::~GpuMeshCache() {
  for (auto& [mesh, gpu] : entries_) Release(gpu);
}

GpuMesh* GpuMeshCache::Get(const MeshPtr& mesh) {
  if (!mesh || mesh->Indices.empty() || mesh->Vertices.empty()) return nullptr;
  // An unknown address gets a zeroed entry here, whose empty Source matches no live mesh and so
  // forces an upload. Map elements don't move on rehash, so the returned pointer lasts until Prune
  // erases the entry.
  GpuMesh& gpu = entries_[mesh.get()];
  // Same control block: the very mesh uploaded before, not a newcomer at a freed address
  // (compared without touching the reference counts).
  const bool sameMesh = !gpu.Source.owner_before(mesh) && !mesh.owner_before(gpu.Source) && !gpu.Source.expired();
  // Edits to a live mesh are noticed only through Version: an entry uploaded at 3 is refreshed
  // when the mesh says 4.
  if (!sameMesh || gpu.Version != mesh->Version || gpu.VertexArray == 0) {
    Upload(*mesh, gpu);
    gpu.Source = mesh;
  }
  return &gpu;
}

void GpuMeshCache::Prune() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.Source.expired()) {
      Release(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

// A refresh keeps the GL names and replaces the buffers' storage, so sizes may change freely.
void GpuMeshCache::Upload(const Mesh& mesh, GpuMesh& gpu) {
  if (gpu.VertexArray == 0) {
    glGenVertexArrays(1, &gpu.VertexArray);
    glGenBuffers(1, &gpu.VertexBuffer);
    glGenBuffers(1, &gpu.IndexBuffer);
  }
  glBindVertexArray(gpu.VertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.VertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices.size() * sizeof(MeshVertex)),
               mesh.Vertices.data(), GL_STATIC_DRAW);
  // The element buffer binding is part of the vertex array's state, so it must be made while that
  // array is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.IndexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices.size() * sizeof(std::uint32_t)),
               mesh.Indices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
  glEnableVertexAttribArray(Shaders::PositionLocation);
  glVertexAttribPointer(Shaders::PositionLocation, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, Position)));
  glEnableVertexAttribArray(Shaders::NormalLocation);
  glVertexAttribPointer(Shaders::NormalLocation, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, Normal)));
  glEnableVertexAttribArray(Shaders::ColorLocation);
  glVertexAttribPointer(Shaders::ColorLocation, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, Color)));
  glEnableVertexAttribArray(Shaders::UvLocation);
  glVertexAttribPointer(Shaders::UvLocation, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, Uv)));
  // Divisor 1 advances these once per instance instead of once per vertex. The seven are four
  // matrix columns and three vectors.
  for (unsigned i = 0; i < 7; ++i) {
    glEnableVertexAttribArray(Shaders::ModelLocation + i);
    glVertexAttribDivisor(Shaders::ModelLocation + i, 1);
  }
  // Unbound so that a later element buffer binding can't change this mesh's array.
  glBindVertexArray(0);
  gpu.IndexCount = static_cast<GLsizei>(mesh.Indices.size());
  gpu.Version = mesh.Version;
}

// Resetting the entry zeroes its names, so a second call deletes nothing.
void GpuMeshCache::Release(GpuMesh& gpu) {
  if (gpu.VertexArray) glDeleteVertexArrays(1, &gpu.VertexArray);
  if (gpu.VertexBuffer) glDeleteBuffers(1, &gpu.VertexBuffer);
  if (gpu.IndexBuffer) glDeleteBuffers(1, &gpu.IndexBuffer);
  gpu = GpuMesh{};
}

void BindInstanceAttributes(GLintptr offset) {
  const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
  const auto at = [offset](std::size_t field) { return reinterpret_cast<const void*>(offset + static_cast<GLintptr>(field)); };
  // A matrix attribute takes four consecutive locations, one per column of 16 bytes. InstanceData
  // is 28 floats, 112 bytes, so with offset 224 (the third instance) column 2 starts at 224 + 32 =
  // 256.
  for (unsigned i = 0; i < 4; ++i)
    glVertexAttribPointer(Shaders::ModelLocation + i, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(InstanceData, Model) + i * 4 * sizeof(float)));
  glVertexAttribPointer(Shaders::InstanceColorLocation, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, Color)));
  glVertexAttribPointer(Shaders::InstanceEmissiveLocation, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, Emissive)));
  glVertexAttribPointer(Shaders::InstanceParamsLocation, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, Params)));
}

}  // namespace dm
