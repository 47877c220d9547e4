#pragma once
// Many small painted parts merged into one mesh, each tinted by its vertex colour: a cab's
// interior of forty pieces costs one draw, not forty. Private to the vehicle package.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/mesh.h"

namespace dm {

class PartMesh {
 public:
  // Appends `part` placed by `rotation` then `position`, tinted `colour`.
  void Add(const Mesh& part, const glm::vec3& position, const glm::quat& rotation, const glm::vec4& colour);
  void Box(const glm::vec3& size, const glm::vec3& centre, const glm::vec4& colour,
           const glm::quat& rotation = glm::quat(1, 0, 0, 0));
  // A box from `a` to `b` with the given cross-section (x across, y up as near as it can be).
  void Beam(const glm::vec3& a, const glm::vec3& b, const glm::vec2& section, const glm::vec4& colour);
  // A flat disc facing its rotation's -z (towards a driver looking along +z), `depth` thick.
  void Disc(float radius, float depth, const glm::vec3& centre, const glm::quat& rotation, const glm::vec4& colour,
            int segments = 28);
  bool Empty() const { return mesh_.Vertices.empty(); }
  MeshPtr Finish();

 private:
  Mesh mesh_;
};

}  // namespace dm
