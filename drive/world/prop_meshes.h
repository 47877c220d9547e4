#pragma once
// Shapes the renderer's primitives lack: a cone for pine crowns, faceted boulders and roofs.
#include <cstdint>

#include "platform/render/mesh.h"

namespace dm::PropMeshes {

// Base centred on the origin, apex `height` above it along +y; smooth sides, a flat base.
MeshPtr Cone(float radius, float height, int segments = 16);
// A lumpy boulder about one metre across (radius 0.5), flat faces, flattened underneath,
// vertex colours a mottled grey. The same seed gives the same rock. Fewer rings and segments
// give a blunter stand-in for far away.
MeshPtr Rock(std::uint32_t seed, int rings = 5, int segments = 8);
// A gable roof: a triangular prism `size.x` wide (across the ridge), `size.y` high at the ridge
// and `size.z` long, its base centred on the origin.
MeshPtr Roof(glm::vec3 size);

}  // namespace dm::PropMeshes
