#pragma once
// Many small shapes as one mesh: static scenery (a forest's trees in one chunk, a location's
// buildings) drawn in one call instead of one per object. Each appended piece keeps its own
// colour in the vertex colours; the merged mesh is drawn with a white material.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/mesh.h"

namespace dm::World {

class MeshMerger {
 public:
  MeshMerger() : mesh_(std::make_shared<Mesh>()) {}
  // `piece` placed by position, rotation and scale, its vertex colours multiplied by `colour`.
  void Add(const Mesh& piece, glm::vec3 position, glm::quat rotation, glm::vec3 scale, glm::vec4 colour);
  bool Empty() const { return mesh_->Vertices.empty(); }
  // The finished mesh (bounds computed); the merger starts over empty.
  MeshPtr Finish();

 private:
  MeshPtr mesh_;
};

}  // namespace dm::World
