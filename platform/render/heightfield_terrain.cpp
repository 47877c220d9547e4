#include "platform/render/heightfield_terrain.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/render/lod_mesh_renderer.h"

namespace dm::HeightfieldTerrain {
namespace {

const MeshVertex& At(const Mesh& grid, int columns, int x, int z) {
  return grid.Vertices[static_cast<std::size_t>(z) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(x)];
}

// Adds the triangle a, b, c facing `outward` (front faces wind counter-clockwise about it).
void AddFacing(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, glm::vec3 outward) {
  const glm::vec3 pa = mesh.Vertices[a].Position, pb = mesh.Vertices[b].Position, pc = mesh.Vertices[c].Position;
  if (glm::dot(glm::cross(pb - pa, pc - pa), outward) < 0.0f) std::swap(b, c);
  mesh.Indices.insert(mesh.Indices.end(), {a, b, c});
}

// The height along a chunk edge at fine sample i when only every step-th sample is kept.
float Coarse(const Mesh& grid, int columns, glm::ivec2 start, glm::ivec2 along, int i, int step) {
  const int i0 = i / step * step;
  const float y0 = At(grid, columns, start.x + along.x * i0, start.y + along.y * i0).Position.y;
  if (i == i0) return y0;
  const int next = i0 + step;
  const float y1 = At(grid, columns, start.x + along.x * next, start.y + along.y * next).Position.y;
  return y0 + (y1 - y0) * static_cast<float>(i - i0) / static_cast<float>(step);
}

// How far the colours of a level stray from the full grid's across a chunk (0..1, the largest
// channel difference between a sample and the level's colour interpolated there).
float ColourError(const Mesh& grid, int columns, const Mesh& level, glm::ivec2 first, int cells, int step) {
  const int n = cells / step + 1;
  float most = 0.0f;
  for (int z = 0; z <= cells; ++z)
    for (int x = 0; x <= cells; ++x) {
      const int cx = std::min(x / step, n - 2), cz = std::min(z / step, n - 2);
      const float fx = static_cast<float>(x - cx * step) / static_cast<float>(step);
      const float fz = static_cast<float>(z - cz * step) / static_cast<float>(step);
      const auto c = [&](int i, int j) { return level.Vertices[static_cast<std::size_t>(j * n + i)].Color; };
      const glm::vec4 coarse = glm::mix(glm::mix(c(cx, cz), c(cx + 1, cz), fx), glm::mix(c(cx, cz + 1), c(cx + 1, cz + 1), fx), fz);
      const glm::vec4 d = glm::abs(coarse - At(grid, columns, first.x + x, first.y + z).Color);
      most = std::max({most, d.r, d.g, d.b});
    }
  return most;
}

}  // namespace

MeshPtr Chunk(const Mesh& grid, int columns, int rows, glm::ivec2 first, int cells, int step, float skirtDepth) {
  auto mesh = std::make_shared<Mesh>();
  step = std::max(step, 1);
  if (cells < step || first.x < 0 || first.y < 0 || first.x + cells >= columns || first.y + cells >= rows ||
      grid.Vertices.size() < static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows)) {
    mesh->ComputeBounds();
    return mesh;
  }
  const int n = cells / step + 1;  // samples per side
  mesh->Vertices.reserve(static_cast<std::size_t>(n * n + 4 * n));
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      const int gx = first.x + x * step, gz = first.y + z * step;
      MeshVertex v = At(grid, columns, gx, gz);
      if (step > 1) {
        // The colour (and texture coordinates, which may carry a detail mix) of the ground
        // the coarse vertex stands for, not of the one sample under it: narrow paint (a
        // track's edge, a mud patch) fades with distance instead of coming and going with the
        // samples a level happens to keep.
        glm::vec4 sum(0.0f);
        glm::vec2 uvSum(0.0f);
        float weight = 0.0f;
        const int half = step / 2;
        for (int dz = -half; dz <= half; ++dz)
          for (int dx = -half; dx <= half; ++dx) {
            const int sx = gx + dx, sz = gz + dz;
            if (sx < 0 || sz < 0 || sx >= columns || sz >= rows) continue;
            sum += At(grid, columns, sx, sz).Color;
            uvSum += At(grid, columns, sx, sz).Uv;
            weight += 1.0f;
          }
        v.Color = sum / weight;
        v.Uv = uvSum / weight;
      }
      mesh->Vertices.push_back(v);
    }
  const auto index = [n](int x, int z) { return static_cast<std::uint32_t>(z * n + x); };
  for (int z = 0; z + 1 < n; ++z)
    for (int x = 0; x + 1 < n; ++x) {
      // Split along the same diagonal as the heightfield collider's cells, so that at the
      // finest level what is drawn is what wheels touch.
      AddFacing(*mesh, index(x, z), index(x, z + 1), index(x + 1, z), {0, 1, 0});
      AddFacing(*mesh, index(x + 1, z), index(x, z + 1), index(x + 1, z + 1), {0, 1, 0});
    }
  // The skirt: each edge's samples again, lowered, with a wall between, facing out of the chunk.
  const glm::vec3 low = At(grid, columns, first.x, first.y).Position;
  const glm::vec3 high = At(grid, columns, first.x + cells, first.y + cells).Position;
  const glm::vec3 middle = 0.5f * (low + high);
  struct Edge {
    int X0, Z0, Dx, Dz;
  };
  for (const Edge e : {Edge{0, 0, 1, 0}, Edge{0, n - 1, 1, 0}, Edge{0, 0, 0, 1}, Edge{n - 1, 0, 0, 1}}) {
    const std::uint32_t base = static_cast<std::uint32_t>(mesh->Vertices.size());
    for (int i = 0; i < n; ++i) {
      MeshVertex v = mesh->Vertices[index(e.X0 + e.Dx * i, e.Z0 + e.Dz * i)];
      v.Position.y -= skirtDepth;
      mesh->Vertices.push_back(v);
    }
    const glm::vec3 edgeMiddle = mesh->Vertices[index(e.X0 + e.Dx * (n / 2), e.Z0 + e.Dz * (n / 2))].Position;
    glm::vec3 outward = edgeMiddle - middle;
    outward.y = 0.0f;
    for (int i = 0; i + 1 < n; ++i) {
      const std::uint32_t top0 = index(e.X0 + e.Dx * i, e.Z0 + e.Dz * i);
      const std::uint32_t top1 = index(e.X0 + e.Dx * (i + 1), e.Z0 + e.Dz * (i + 1));
      const std::uint32_t bottom0 = base + static_cast<std::uint32_t>(i), bottom1 = bottom0 + 1;
      AddFacing(*mesh, top0, bottom0, bottom1, outward);
      AddFacing(*mesh, top0, bottom1, top1, outward);
    }
  }
  mesh->ComputeBounds();
  return mesh;
}

float SkirtDepth(const Mesh& grid, int columns, int rows, glm::ivec2 first, int cells, int levels) {
  if (first.x < 0 || first.y < 0 || first.x + cells >= columns || first.y + cells >= rows) return 0.0f;
  float most = 0.0f;
  struct Edge {
    glm::ivec2 Start, Along;
  };
  const Edge edges[] = {{first, {1, 0}}, {first + glm::ivec2(0, cells), {1, 0}}, {first, {0, 1}},
                        {first + glm::ivec2(cells, 0), {0, 1}}};
  for (int level = 1, step = 2; level < levels && cells % step == 0; ++level, step *= 2)
    for (const Edge& e : edges)
      for (int i = 0; i <= cells; ++i) {
        const float fine = At(grid, columns, e.Start.x + e.Along.x * i, e.Start.y + e.Along.y * i).Position.y;
        most = std::max(most, std::abs(Coarse(grid, columns, e.Start, e.Along, i, step) - fine));
      }
  // A little more than the exact bound, so that rounding never opens a hairline.
  return 2.0f * most + 0.05f;
}

int Build(Engine& engine, SceneObject* parent, const Mesh& grid, int columns, int rows,
          const HeightfieldTerrainSettings& settings) {
  if (columns < 2 || rows < 2 || grid.Vertices.size() < static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows))
    return 0;
  const int chunkCells = std::max(settings.ChunkCells, 1);
  const int levels = std::max(settings.Levels, 1);
  int made = 0;
  for (int z0 = 0; z0 < rows - 1; z0 += chunkCells)
    for (int x0 = 0; x0 < columns - 1; x0 += chunkCells) {
      // A chunk at the grid's far edges may be narrower; it keeps only the levels that fit it.
      const int cells = std::min({chunkCells, columns - 1 - x0, rows - 1 - z0});
      const glm::ivec2 first(x0, z0);
      const float skirt = SkirtDepth(grid, columns, rows, first, cells, levels);
      SceneObject* object = engine.CreateObject("Chunk " + std::to_string(x0 / chunkCells) + "," +
                                                    std::to_string(z0 / chunkCells),
                                                parent);
      object->SetLayer(parent->Layer());
      auto* renderer = object->AddComponent<LodMeshRenderer>();
      renderer->MeshData = Chunk(grid, columns, rows, first, cells, 1, skirt);
      float from = settings.FineDistance;
      for (int level = 1, step = 2; level < levels && cells % step == 0 && cells >= step; ++level, step *= 2) {
        MeshPtr mesh = Chunk(grid, columns, rows, first, cells, step, skirt);
        // Paint that a level would smear (a mud patch, a track's edge) keeps the finer level
        // farther out, up to three times as far for the starkest.
        const float error = ColourError(grid, columns, *mesh, first, cells, step);
        const float start = from * (1.0f + 2.0f * std::clamp(error * 4.0f, 0.0f, 1.0f));
        const float after = renderer->Coarser.empty() ? 0.0f : renderer->Coarser.back().FromDistance;
        renderer->Coarser.push_back({std::move(mesh), std::max(start, after)});
        from *= 2.0f;
      }
      renderer->DrawDistance = settings.DrawDistance;
      renderer->Surface = settings.Surface;
      renderer->CastShadows = settings.CastShadows;
      renderer->ReceiveShadows = settings.ReceiveShadows;
      ++made;
    }
  return made;
}

int Build(Engine& engine, SceneObject* parent, const std::vector<float>& heights, int columns, int rows, float spacing,
          const Painter& paint, const HeightfieldTerrainSettings& settings) {
  MeshPtr grid = Meshes::Heightfield(heights, columns, rows, spacing);
  if (paint)
    for (std::size_t i = 0; i < grid->Vertices.size(); ++i) {
      MeshVertex& v = grid->Vertices[i];
      v.Color = paint(static_cast<int>(i % static_cast<std::size_t>(columns)),
                      static_cast<int>(i / static_cast<std::size_t>(columns)), v);
    }
  return Build(engine, parent, *grid, columns, rows, settings);
}

}  // namespace dm::HeightfieldTerrain
