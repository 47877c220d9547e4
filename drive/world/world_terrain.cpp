#include "drive/world/world_terrain.h"

#include <string>

#include "drive/world/ground_detail.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/heightfield_collider.h"
#include "platform/render/mesh.h"
#include "platform/render/render_components.h"

namespace dm::World {
namespace {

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
        ix = std::clamp(ix, 0, n - 1), iz = std::clamp(iz, 0, n - 1);
        return h[std::size_t(iz) * std::size_t(n) + std::size_t(ix)];
      };
      const glm::vec3 normal = glm::normalize(glm::vec3(at(x - 1, z) - at(x + 1, z), 2.0f * spacing, at(x, z - 1) - at(x, z + 1)));
      const glm::vec2 p(-half + spacing * float(x), -half + spacing * float(z));
      const GroundCover cover = country.CoverAt(p, normal.y);
      const float height = at(x, z);
      GroundSample& s = out[std::size_t(z) * std::size_t(n) + std::size_t(x)];
      s.Normal = normal;
      s.Colour = glm::vec4(country.GroundColour(p, height, cover), 1.0f);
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
  terrain->GetTransform().SetPosition({-half, 0.0f, -half});
  auto* field = terrain->AddComponent<HeightfieldCollider>();
  field->SetSpacing({d.Spacing, d.Spacing});
  field->SetHeights(n, n, country.Heights());
  field->SetFriction(GroundFriction);

  const std::vector<GroundSample> paint = Paint(country);
  const std::vector<float>& heights = country.Heights();
  SceneObject* chunks = engine.CreateObject("Chunks", parent);
  const int perSide = (n - 1) / d.ChunkCells;
  const TexturePtr detail = MakeGroundDetailMap();
  for (int cz = 0; cz < perSide; ++cz)
    for (int cx = 0; cx < perSide; ++cx) {
      auto mesh = std::make_shared<Mesh>();
      const int cells = d.ChunkCells, side = cells + 1;
      mesh->Vertices.reserve(std::size_t(side) * std::size_t(side));
      for (int z = 0; z < side; ++z)
        for (int x = 0; x < side; ++x) {
          const int gx = cx * cells + x, gz = cz * cells + z;
          const std::size_t i = std::size_t(gz) * std::size_t(n) + std::size_t(gx);
          const GroundSample& s = paint[i];
          mesh->Vertices.push_back({{-half + d.Spacing * float(gx), heights[i], -half + d.Spacing * float(gz)}, s.Normal,
                                    s.Colour, s.Detail});
        }
      mesh->Indices.reserve(std::size_t(cells) * std::size_t(cells) * 6);
      for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
          // The same diagonal as the collider's triangles, so what is drawn is what is hit.
          const auto v = [&](int ix, int iz) { return std::uint32_t(iz * side + ix); };
          mesh->Indices.insert(mesh->Indices.end(), {v(x, z), v(x, z + 1), v(x + 1, z), v(x + 1, z), v(x, z + 1), v(x + 1, z + 1)});
        }
      mesh->ComputeBounds();
      mesh->Version = 1;
      SceneObject* chunk = engine.CreateObject("Chunk " + std::to_string(cx) + "," + std::to_string(cz), chunks);
      auto* renderer = chunk->AddComponent<MeshRenderer>();
      renderer->MeshData = std::move(mesh);
      renderer->Surface.Roughness = 0.95f;
      renderer->Surface.Detail = detail;
      renderer->Surface.DetailScale = 0.5f;
    }
  return terrain;
}

}  // namespace dm::World
