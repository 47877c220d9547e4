// The chunked terrain: every level of a chunk covers its ground, the skirts close every gap two
// neighbouring chunks at any pair of levels leave along their shared edge, and a chunk picks
// its mesh by distance.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/render/heightfield_terrain.h"
#include "platform/render/lod_mesh_renderer.h"

namespace dm::test {
namespace {

constexpr int Samples = 65;  // 64 cells: 2 x 2 chunks of 32
constexpr float Spacing = 2.0f;

// Rough ground with sharp detail, so coarse levels stray well off the fine grid.
std::vector<float> Heights() {
  std::vector<float> h;
  for (int z = 0; z < Samples; ++z)
    for (int x = 0; x < Samples; ++x)
      h.push_back(4.0f * std::sin(0.7f * float(x)) * std::cos(0.45f * float(z)) + 0.1f * float(x % 3));
  return h;
}

// The surface's height along the line x = xLine (grid units of the chunk's own mesh) at z, by
// the mesh's edge vertices: linear between the samples it kept.
float EdgeHeight(const Mesh& mesh, float xLine, float z) {
  const MeshVertex *below = nullptr, *above = nullptr;
  for (const MeshVertex& v : mesh.Vertices) {
    if (std::abs(v.Position.x - xLine) > 1e-3f) continue;
    if (v.Position.z <= z + 1e-4f && (!below || v.Position.z > below->Position.z || (v.Position.z == below->Position.z && v.Position.y > below->Position.y))) below = &v;
    if (v.Position.z >= z - 1e-4f && (!above || v.Position.z < above->Position.z || (v.Position.z == above->Position.z && v.Position.y > above->Position.y))) above = &v;
  }
  if (!below || !above) return NAN;
  if (above->Position.z - below->Position.z < 1e-4f) return below->Position.y;
  const float t = (z - below->Position.z) / (above->Position.z - below->Position.z);
  return below->Position.y + t * (above->Position.y - below->Position.y);
}

float LowestAt(const Mesh& mesh, float xLine, float z) {
  float lowest = INFINITY;
  for (const MeshVertex& v : mesh.Vertices)
    if (std::abs(v.Position.x - xLine) < 1e-3f && std::abs(v.Position.z - z) < 1e-3f) lowest = std::min(lowest, v.Position.y);
  return lowest;
}

TEST(HeightfieldTerrain, ChunkLevelsKeepEveryStepthSampleAndHangASkirt) {
  const MeshPtr grid = Meshes::Heightfield(Heights(), Samples, Samples, Spacing);
  for (const int step : {1, 2, 4, 8}) {
    SCOPED_TRACE("step " + std::to_string(step));
    const MeshPtr chunk = HeightfieldTerrain::Chunk(*grid, Samples, Samples, {32, 0}, 32, step, 1.5f);
    const int n = 32 / step + 1;
    ASSERT_EQ(chunk->Vertices.size(), std::size_t(n * n + 4 * n));
    EXPECT_EQ(chunk->Indices.size(), std::size_t(6 * (n - 1) * (n - 1) + 4 * 6 * (n - 1)));
    for (int z = 0; z < n; ++z)
      for (int x = 0; x < n; ++x) {
        const MeshVertex& expected = grid->Vertices[std::size_t((z * step) * Samples + 32 + x * step)];
        EXPECT_EQ(chunk->Vertices[std::size_t(z * n + x)].Position, expected.Position);
      }
    // Same ground for every level: bounds in x and z agree; the skirt reaches 1.5 m lower.
    EXPECT_FLOAT_EQ(chunk->BoundsMin.x, grid->Vertices[32].Position.x);
    EXPECT_FLOAT_EQ(chunk->BoundsMax.z, grid->Vertices[std::size_t(32 * Samples)].Position.z);
    // The surface faces up.
    for (std::size_t t = 0; t < std::size_t(6 * (n - 1) * (n - 1)); t += 3) {
      const glm::vec3 a = chunk->Vertices[chunk->Indices[t]].Position, b = chunk->Vertices[chunk->Indices[t + 1]].Position,
                      c = chunk->Vertices[chunk->Indices[t + 2]].Position;
      ASSERT_GT(glm::cross(b - a, c - a).y, 0.0f);
    }
  }
  // Out of the grid: an empty mesh, not a read past its end.
  EXPECT_TRUE(HeightfieldTerrain::Chunk(*grid, Samples, Samples, {48, 0}, 32, 1, 1.0f)->Indices.empty());
}

TEST(HeightfieldTerrain, NeighboursAtAnyTwoLevelsLeaveNoGap) {
  const MeshPtr grid = Meshes::Heightfield(Heights(), Samples, Samples, Spacing);
  const float depthLeft = HeightfieldTerrain::SkirtDepth(*grid, Samples, Samples, {0, 0}, 32, 4);
  const float depthRight = HeightfieldTerrain::SkirtDepth(*grid, Samples, Samples, {32, 0}, 32, 4);
  EXPECT_GT(depthLeft, 0.5f);  // the rough ground needs a real skirt
  const float xLine = grid->Vertices[32].Position.x;
  for (const int a : {1, 2, 4, 8})
    for (const int b : {1, 2, 4, 8}) {
      if (a == b) continue;
      const MeshPtr left = HeightfieldTerrain::Chunk(*grid, Samples, Samples, {0, 0}, 32, a, depthLeft);
      const MeshPtr right = HeightfieldTerrain::Chunk(*grid, Samples, Samples, {32, 0}, 32, b, depthRight);
      // Wherever one edge runs higher than the other, the higher one's skirt reaches below
      // the lower one (each skirt hangs straight down from its own edge's samples).
      for (float z = grid->Vertices[0].Position.z; z <= grid->Vertices[std::size_t(32 * Samples)].Position.z; z += 0.5f) {
        const float l = EdgeHeight(*left, xLine, z), r = EdgeHeight(*right, xLine, z);
        ASSERT_FALSE(std::isnan(l) || std::isnan(r));
        const float higherSkirtFoot = l > r ? l - depthLeft : r - depthRight;
        EXPECT_LE(higherSkirtFoot, std::min(l, r)) << "levels " << a << "/" << b << " at z " << z;
      }
      // And the skirt's vertices really are that far down.
      EXPECT_NEAR(LowestAt(*left, xLine, grid->Vertices[0].Position.z), grid->Vertices[32].Position.y - depthLeft, 1e-4f);
    }
}

TEST(HeightfieldTerrain, BuildsChunksThatChooseTheirMeshByDistance) {
  SimulatedClock clock;
  Engine engine(clock);
  SceneObject* parent = engine.CreateObject("Ground");
  HeightfieldTerrainSettings settings;
  settings.FineDistance = 25.0f;
  settings.DrawDistance = 400.0f;
  settings.Surface.Roughness = 0.9f;
  // 70 samples: 69 cells = two chunks of 32 and a narrow one of 5 that cannot halve.
  std::vector<float> heights(70 * 70, 1.0f);
  EXPECT_EQ(HeightfieldTerrain::Build(engine, parent, heights, 70, 70, Spacing, nullptr, settings), 9);
  const auto& chunks = parent->Children();
  ASSERT_EQ(chunks.size(), 9u);
  const auto* full = chunks[0]->GetComponent<LodMeshRenderer>();
  ASSERT_NE(full, nullptr);
  EXPECT_FALSE(full->CastShadows);
  EXPECT_FLOAT_EQ(full->Surface.Roughness, 0.9f);
  ASSERT_EQ(full->Coarser.size(), 3u);
  EXPECT_FLOAT_EQ(full->Coarser[0].FromDistance, 25.0f);
  EXPECT_FLOAT_EQ(full->Coarser[2].FromDistance, 100.0f);
  EXPECT_EQ(full->MeshAt(0.0f), &full->MeshData);
  EXPECT_EQ(full->MeshAt(30.0f), &full->Coarser[0].MeshData);
  EXPECT_EQ(full->MeshAt(60.0f), &full->Coarser[1].MeshData);
  EXPECT_EQ(full->MeshAt(399.0f), &full->Coarser[2].MeshData);
  EXPECT_EQ(full->MeshAt(401.0f), nullptr);
  const auto* narrow = chunks[2]->GetComponent<LodMeshRenderer>();
  EXPECT_TRUE(narrow->Coarser.empty());
  EXPECT_EQ(narrow->MeshData->Vertices.size(), std::size_t(6 * 6 + 4 * 6));
  // Painted per sample, when a painter is given.
  SceneObject* painted = engine.CreateObject("Painted");
  HeightfieldTerrain::Build(engine, painted, heights, 70, 70, Spacing,
                            [](int x, int z, const MeshVertex&) { return glm::vec4(float(x) / 69.0f, float(z) / 69.0f, 0, 1); },
                            settings);
  const MeshVertex& corner = painted->Children()[8]->GetComponent<LodMeshRenderer>()->MeshData->Vertices.back();
  EXPECT_GT(corner.Color.r, 0.9f);
}

}  // namespace
}  // namespace dm::test
