#pragma once
// A mesh renderer with coarser stand-ins for when it is far away: MeshData is the finest mesh
// (and gives the bounds); each entry of Coarser takes over from its FromDistance on, measured
// from the main camera's eye to the surface of the object's bounding sphere, the last one that
// applies wins. Past DrawDistance (when above 0) the object is not drawn at all, nor does it
// cast a shadow. The coarser meshes should cover the same ground as the finest, so that the
// bounds stay right for all of them.
#include <vector>

#include "platform/render/render_components.h"

namespace dm {

struct MeshLevel {
  MeshPtr MeshData;
  float FromDistance = 0.0f;
};

class LodMeshRenderer : public MeshRenderer {
 public:
  std::vector<MeshLevel> Coarser;  // by FromDistance, ascending
  float DrawDistance = 0.0f;

  // The mesh to draw at that distance, or nullptr past DrawDistance.
  const MeshPtr* MeshAt(float distance) const {
    if (DrawDistance > 0.0f && distance > DrawDistance) return nullptr;
    const MeshPtr* chosen = &MeshData;
    for (const MeshLevel& level : Coarser)
      if (distance >= level.FromDistance && level.MeshData) chosen = &level.MeshData;
    return chosen;
  }
};

}  // namespace dm
