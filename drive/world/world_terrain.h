#pragma once
// The country's ground as scene objects: one heightfield collider over the whole square, and
// render meshes in square chunks with coarser levels far off (each culled on its own by the
// renderer, and faded into the fog at the camera's far clip). Vertex colours paint the ground
// by what covers it; the texture coordinates carry the detail mix (x: grit of roads, tracks,
// mud and sand; y: bare rock), which the ground's detail map blends per pixel.
#include "drive/world/world_country.h"

namespace dm {
class Engine;
class SceneObject;
}

namespace dm::World {

inline constexpr float GroundFriction = 0.8f;

// "Terrain" (the collider at the grid's corner) with "Chunks" holding "Chunk x,z" meshes.
SceneObject* BuildTerrain(Engine& engine, const Country& country, SceneObject* parent);

}  // namespace dm::World
