#pragma once
// The painted dusk landscape behind the start-up screens: sky, sun, hills, a road and a
// pickup in silhouette, all interface images so it draws the same in every quality level.
namespace dm {

class SceneObject;

// Fills `canvas` with the backdrop; the caller adds its own panels above it.
void BuildTitleBackdrop(SceneObject* canvas);

}  // namespace dm
