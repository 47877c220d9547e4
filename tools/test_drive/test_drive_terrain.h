#pragma once
// The test drive's ground: rolling hills with a few steep knolls, a rim of higher hills that
// hides the world's edge, the dirt track loop pressed flat across its width, a muddy dip on
// the south straight, a pond basin and the fuel station's level forecourt. The same heights
// feed the collider and the mesh; the mesh's vertex colours paint grass, dirt, mud, sand,
// gravel and rock by what lies where and how steep it is.
#include <vector>

#include <glm/glm.hpp>

namespace dm {

class Engine;
class SceneObject;

class TestDriveTerrain {
 public:
  TestDriveTerrain();

  // Row-major heights (z rows of x columns) from the corner at (-256, -256).
  const std::vector<float>& Heights() const { return heights_; }
  // The ground under a world (x, z), by the collider's own triangles; edge values outside.
  float HeightAt(glm::vec2 xz) const;
  // The surface normal there (central differences of HeightAt over a sample's width).
  glm::vec3 NormalAt(glm::vec2 xz) const;
  float WaterLevel() const { return waterLevel_; }  // the pond's surface
  float PuddleLevel() const { return puddleLevel_; }  // the water standing in the mud's hollows

  // Metres from the track's centreline.
  static float TrackDistance(glm::vec2 xz);
  // How much of the mud a point is in: 1 inside the patch, fading to 0 at its soft edge.
  static float MudWeight(glm::vec2 xz);

  // The object "Terrain" (the collider, at the grid's corner) with its child "TerrainMesh",
  // whose children are the drawn chunks (heightfield_terrain.h).
  SceneObject* Build(Engine& engine) const;

 private:
  std::vector<float> heights_;
  float waterLevel_ = 0.0f;
  float puddleLevel_ = 0.0f;
};

}  // namespace dm
