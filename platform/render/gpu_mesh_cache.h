#pragma once
// GPU copies of meshes, uploaded once and kept by the mesh's address and Version. The entry
// also remembers the mesh through a weak pointer, so that a new mesh that happens to reuse a
// freed one's address is never mistaken for it. Freed meshes' buffers are released by Prune.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include <epoxy/gl.h>

#include "platform/render/mesh.h"

namespace dm {

struct GpuMesh {
  GLuint VertexArray = 0;
  GLuint VertexBuffer = 0;
  GLuint IndexBuffer = 0;
  GLsizei IndexCount = 0;
  std::uint32_t Version = 0;
  std::weak_ptr<Mesh> Source;
};

class GpuMeshCache {
 public:
  GpuMeshCache() = default;
  ~GpuMeshCache();
  GpuMeshCache(const GpuMeshCache&) = delete;
  GpuMeshCache& operator=(const GpuMeshCache&) = delete;

  // The uploaded mesh (uploading or refreshing it when needed); nullptr for an empty mesh.
  // The instance attributes are enabled on its vertex array; BindInstanceAttributes points them.
  GpuMesh* Get(const MeshPtr& mesh);
  // Releases entries whose mesh is gone.
  void Prune();

 private:
  void Upload(const Mesh& mesh, GpuMesh& gpu);
  static void Release(GpuMesh& gpu);

  std::unordered_map<const Mesh*, GpuMesh> entries_;
};

// Points the instance attributes (model matrix columns, colour, emissive, params) of the
// bound vertex array at `offset` bytes into the bound GL_ARRAY_BUFFER.
void BindInstanceAttributes(GLintptr offset);

struct InstanceData {
  float Model[16];
  float Color[4];
  float Emissive[4];  // rgb; w 1 when unlit
  float Params[4];    // x roughness, y receives shadows, z detail scale (0 none), w ripples
};

}  // namespace dm
