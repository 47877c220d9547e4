/*
 * Turns the country's grid of heights into ground twice over: a heightfield collider to drive on
 * and a painted mesh to look at. Paint first works out a normal, colour and detail for every
 * sample, and BuildTerrain then joins them with the same heights into one grid for the chunked
 * terrain. Both steps index samples row by row as z * n + x, and that order must stay the same in
 * each. The returned object carries the collider, while the drawn chunks hang beside it under the
 * same parent.
 */
#include "drive/world/world_terrain.h"

#include <string>

#include "drive/world/ground_detail.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/heightfield_collider.h"
#include "platform/render/heightfield_terrain.h"
#include "platform/render/mesh.h"
#include "platform/render/render_components.h"

namespace dm::World {
namespace {

// Detail travels in the vertex's texture coordinates: worn or loose ground in x, rock in y.
struct GroundSample {
  glm::vec3 Normal;
  glm::vec4 Colour;
  glm::vec2 Detail;
};

// Colour and detail at every grid sample, worked out once for all the chunks that share it.
std::vector<GroundSample> Paint(const Country& country) {
  const int n = country.Samples();
  const float spacing = country.Layout().Spacing, half = country.Layout().HalfSize();
  const std::vector<float>& h = country.Heights();
  std::vector<GroundSample> out(std::size_t(n) * std::size_t(n));
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      const auto at = [&](int ix, int iz) {
        // Past the border the edge sample is repeated, so the outermost rows never read outside
        // the grid.
        ix = std::clamp(ix, 0, n - 1), iz = std::clamp(iz, 0, n - 1);
        return h[std::size_t(iz) * std::size_t(n) + std::size_t(ix)];
      };
      // The normal comes from the height differences across both neighbours. With a spacing of 2
      // and heights 1 and 3 to either side in x, it is (-2, 4, 0) before normalising, leaning away
      // from the rise.
      const glm::vec3 normal = glm::normalize(glm::vec3(at(x - 1, z) - at(x + 1, z), 2.0f * spacing, at(x, z - 1) - at(x, z + 1)));
      const glm::vec2 p(-half + spacing * float(x), -half + spacing * float(z));
      const GroundCover cover = country.CoverAt(p, normal.y);
      const float height = at(x, z);
      GroundSample& s = out[std::size_t(z) * std::size_t(n) + std::size_t(x)];
      s.Normal = normal;
      s.Colour = glm::vec4(country.GroundColour(p, height, cover), 1.0f);
      // Several covers can overlap, so their sum is capped at 1.
      s.Detail = {std::min(1.0f, cover.Road + cover.Track + cover.Mud + cover.Sand), cover.Rock};
    }
  return out;
}

}  // namespace

SceneObject* BuildTerrain(Engine& engine, const Country& country, SceneObject* parent) {
  const Description& d = country.Layout();
  const int n = country.Samples();
  const float half = d.HalfSize();
  SceneObject* terrain = engine.CreateObject("Terrain", parent);
  // The collider's grid starts at its object's origin, so the object is moved to the map's corner.
  // The mesh vertices below carry that offset themselves, which is why the chunks' object is not
  // moved.
  terrain->GetTransform().SetPosition({-half, 0.0f, -half});
  auto* field = terrain->AddComponent<HeightfieldCollider>();
  field->SetSpacing({d.Spacing, d.Spacing});
  field->SetHeights(n, n, country.Heights());
  field->SetFriction(GroundFriction);

  // The whole painted grid, handed to the chunked terrain, which cuts it into chunks with
  // coarser levels for the distance and skirts against cracks between levels.
  const std::vector<GroundSample> paint = Paint(country);
  const std::vector<float>& heights = country.Heights();
  Mesh grid;
  grid.Vertices.reserve(paint.size());
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      const std::size_t i = std::size_t(z) * std::size_t(n) + std::size_t(x);
      const GroundSample& s = paint[i];
      grid.Vertices.push_back({{-half + d.Spacing * float(x), heights[i], -half + d.Spacing * float(z)}, s.Normal,
                               s.Colour, s.Detail});
    }
  HeightfieldTerrainSettings settings;
  settings.ChunkCells = d.ChunkCells;
  settings.CastShadows = true;  // hills shade the valleys when the sun is low
  settings.Surface.Roughness = 0.95f;
  settings.Surface.Detail = MakeGroundDetailMap();
  settings.Surface.DetailScale = 0.5f;
  SceneObject* chunks = engine.CreateObject("Chunks", parent);
  HeightfieldTerrain::Build(engine, chunks, grid, n, n, settings);
  return terrain;
}

}  // namespace dm::World
