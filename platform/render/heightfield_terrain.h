#pragma once
// Terrain drawn as square chunks of a heightfield, each with levels of detail that halve its
// samples per side: near the camera the full grid, far away a coarse one (LodMeshRenderer).
// Chunks at different levels meet without cracks: every chunk hangs a skirt down from its
// edges, deep enough to cover the largest step its edges can make against any neighbour's
// level. Chunks are culled one by one like any mesh, and past the draw distance not drawn.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/mesh.h"
#include "platform/render/render_components.h"

namespace dm {

class Engine;
class SceneObject;

struct HeightfieldTerrainSettings {
  int ChunkCells = 32;          // cells per chunk side; a multiple of 2^(Levels-1)
  int Levels = 4;               // the finest plus this many minus one coarser grids
  float FineDistance = 60.0f;   // metres from the camera to a chunk where the second level starts;
                                // each further level starts at twice the distance of the one
                                // before; up to three times as far where a level would smear
                                // the ground's paint
  float DrawDistance = 0.0f;    // 0: as far as the camera sees
  bool CastShadows = false;     // open ground seldom shades itself at the sun's angles
  bool ReceiveShadows = true;
  Material Surface;
};

namespace HeightfieldTerrain {

// One chunk's mesh at a level: the samples [first, first + cells] on both axes of a grid laid
// out as Meshes::Heightfield lays it (vertex z * columns + x), taking every step-th sample
// (its colour and texture coordinates the mean of the samples around it), in the grid's own
// coordinates, plus its skirt of skirtDepth metres. The surface's (cells / step + 1)^2
// vertices come first, row by row; the skirt's follow. Cells split along the diagonal from
// (x, z + 1) to (x + 1, z), as the heightfield collider splits them.
MeshPtr Chunk(const Mesh& grid, int columns, int rows, glm::ivec2 first, int cells, int step, float skirtDepth);

// How deep a chunk's skirt must hang so that no pair of levels of it and its neighbours leaves
// a gap along its edges: twice the largest height any level's edge strays from the full grid's.
float SkirtDepth(const Mesh& grid, int columns, int rows, glm::ivec2 first, int cells, int levels);

// Chunks of the grid as children of parent (at its origin, so the grid's coordinates are the
// parent's), each a LodMeshRenderer with the settings' material. Returns how many were made.
int Build(Engine& engine, SceneObject* parent, const Mesh& grid, int columns, int rows,
          const HeightfieldTerrainSettings& settings);

// The same from bare heights (row-major, spacing metres apart, centred on the parent's origin),
// painted per sample by paint(x, z, vertex) when given.
using Painter = std::function<glm::vec4(int x, int z, const MeshVertex& vertex)>;
int Build(Engine& engine, SceneObject* parent, const std::vector<float>& heights, int columns, int rows, float spacing,
          const Painter& paint, const HeightfieldTerrainSettings& settings);

}  // namespace HeightfieldTerrain
}  // namespace dm
