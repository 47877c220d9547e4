#pragma once
// What stands on the test-drive ground: boulders, clumps of pines and broadleaf trees, fences
// along both straights, the fuel station with its "RefillPetrol" trigger, the mud patch
// ("MudPatch"), the pond ("water") and the invisible walls at the edge of the world.
// Scattering is seeded: every run places the same props in the same spots.
#include <glm/glm.hpp>

namespace dm {

class Engine;
class SceneObject;
class TestDriveTerrain;

// Each returns its group object.
SceneObject* BuildTestDriveRocks(Engine& engine, const TestDriveTerrain& terrain);
SceneObject* BuildTestDriveTrees(Engine& engine, const TestDriveTerrain& terrain);
SceneObject* BuildTestDriveFences(Engine& engine, const TestDriveTerrain& terrain);
SceneObject* BuildTestDriveFuelStation(Engine& engine, const TestDriveTerrain& terrain);
SceneObject* BuildTestDriveMudPatch(Engine& engine, const TestDriveTerrain& terrain);
SceneObject* BuildTestDriveWater(Engine& engine, const TestDriveTerrain& terrain);
SceneObject* BuildTestDriveBoundary(Engine& engine);

// Whether a spot is free for a scattered prop: off the track and its verge, out of the pond,
// the forecourt and the start, inside the rim. `margin` widens every keep-out.
bool IsOpenGround(glm::vec2 xz, float margin);

}  // namespace dm
