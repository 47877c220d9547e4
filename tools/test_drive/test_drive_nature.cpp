// Boulders and trees, scattered by a fixed seed over the open ground.
#include <algorithm>
#include <array>
#include <random>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/cylinder_collider.h"
#include "platform/physics/mesh_convex_collider.h"
#include "drive/world/prop_meshes.h"
#include "drive/world/prop_parts.h"
#include "tools/test_drive/test_drive_layout.h"
#include "tools/test_drive/test_drive_props.h"
#include "tools/test_drive/test_drive_terrain.h"

namespace dm {
namespace {

using namespace TestDriveLayout;

// Seeds the boulder shapes, the boulders' spots and, with one added, the trees, so changing it
// rearranges the whole scatter at once.
constexpr std::uint32_t ScatterSeed = 1947u;
constexpr float ScatterReach = 238.0f;  // props stay off the outermost slopes of the rim
// A target that the attempt limit in BuildTestDriveRocks can leave unmet, whereas LoneTrees counts
// tries, some of which plant nothing.
constexpr int RockCount = 70;
constexpr int TreeClumps = 14;
constexpr int LoneTrees = 30;

// The braced list fixes the order of the two draws, x before z, which keeps the layout repeatable
// for a given seed.
glm::vec2 RandomSpot(std::mt19937& random) {
  std::uniform_real_distribution<float> coordinate(-ScatterReach, ScatterReach);
  return {coordinate(random), coordinate(random)};
}

// Leans an object to the slope by part of the way: rocks settle with the ground, trees grow
// nearly upright.
glm::quat Lean(const glm::vec3& normal, float share) {
  // A share of 0 stays upright and 1 follows the slope fully. On a 45 degree slope, 0.8 tilts a
  // rock by about 36 degrees and 0.15 a tree by about 6.
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  const glm::vec3 towards = glm::normalize(glm::mix(up, normal, share));
  return glm::quat(up, towards);
}

// Where a rock or a tree's parts turn to their coarse stand-ins, metres from the eye.
constexpr float RockCoarseFrom = 60.0f;
constexpr float TreeCoarseFrom = 80.0f;

void Rock(SceneObject* group, const TestDriveTerrain& terrain, const MeshPtr& mesh, const MeshPtr& coarse, glm::vec2 xz,
          float size, float yawDegrees) {
  SceneObject* rock = group->GetEngine().CreateObject("Rock", group);
  const glm::vec3 normal = terrain.NormalAt(xz);
  // Its flat underside ends up a little below the ground, so no edge of it shows on a slope.
  const glm::vec3 scale(size, size * 0.8f, size);
  rock->GetTransform().SetLocalScale(scale);
  // The yaw turns the rock about its own axis first, then the lean tilts the result. The sinking
  // grows with the rock: a size of 3.6 gives a vertical scale of 2.88 and a drop of about 0.14 m.
  rock->GetTransform().SetPositionAndRotation({xz.x, terrain.HeightAt(xz) - 0.05f * scale.y, xz.y},
                                              Lean(normal, 0.8f) * PropParts::Yaw(yawDegrees));
  PropParts::LodVisual(rock, "Mesh", mesh, coarse, RockCoarseFrom, glm::vec4(1.0f), glm::vec3(0.0f), 0.9f);
  // The hull takes its points from the detailed mesh, in the mesh's own units before size is
  // applied, so the collision shape doesn't depend on which visual level is showing.
  std::vector<glm::vec3> points;
  for (const MeshVertex& v : mesh->Vertices) points.push_back(v.Position);
  auto* hull = rock->AddComponent<MeshConvexCollider>();
  hull->SetPoints(std::move(points));
}

// Draws from the caller's random stream, seven values for a pine and six for a broadleaf. Adding
// or removing a draw here therefore changes every tree planted afterwards.
void Tree(SceneObject* group, const TestDriveTerrain& terrain, glm::vec2 xz, bool pine, std::mt19937& random) {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  SceneObject* tree = group->GetEngine().CreateObject(pine ? "Pine" : "Broadleaf", group);
  tree->GetTransform().SetPositionAndRotation({xz.x, terrain.HeightAt(xz), xz.y},
                                              Lean(terrain.NormalAt(xz), 0.15f) * PropParts::Yaw(360.0f * unit(random)));
  const float trunkHeight = pine ? 2.0f + 1.5f * unit(random) : 2.6f + 1.4f * unit(random);
  const float trunkRadius = 0.18f + 0.12f * unit(random);
  const float sink = 0.4f;  // the trunk starts below the ground, so a slope never shows its foot
  const glm::vec4 bark(0.34f + 0.06f * unit(random), 0.24f, 0.15f, 1.0f);
  // The cylinder is centred on its offset, so it runs from sink below the ground to trunkHeight
  // above it: a 3 m trunk is 3.4 m long with its middle at 1.3 m. The collider below repeats these
  // numbers and must change with them.
  PropParts::LodVisual(tree, "Trunk", Meshes::Cylinder(trunkRadius, trunkHeight + sink, 10),
                       Meshes::Cylinder(trunkRadius, trunkHeight + sink, 3), TreeCoarseFrom, bark,
                       {0.0f, 0.5f * (trunkHeight - sink), 0.0f}, 0.95f);
  auto* trunk = tree->AddComponent<CylinderCollider>();
  trunk->SetRadius(trunkRadius);
  trunk->SetHeight(trunkHeight + sink);
  trunk->SetCenter({0.0f, 0.5f * (trunkHeight - sink), 0.0f});
  const float shade = 0.85f + 0.3f * unit(random);
  if (pine) {
    const float radius = 1.6f + 1.0f * unit(random);
    const float height = 4.5f + 2.5f * unit(random);
    const glm::vec4 needles(0.15f * shade, 0.30f * shade, 0.14f * shade, 1.0f);
    // Two stacked cones read as a fir rather than a party hat.
    PropParts::LodVisual(tree, "Crown", PropMeshes::Cone(radius, height * 0.7f), PropMeshes::Cone(radius, height * 0.7f, 5),
                         TreeCoarseFrom, needles, {0.0f, trunkHeight * 0.6f, 0.0f});
    // This cone is raised by 0.4 of the height, less than the lower cone's own 0.7, so the two
    // overlap and leave no gap.
    PropParts::LodVisual(tree, "Top", PropMeshes::Cone(radius * 0.7f, height * 0.6f),
                         PropMeshes::Cone(radius * 0.7f, height * 0.6f, 5), TreeCoarseFrom, needles,
                         {0.0f, trunkHeight * 0.6f + height * 0.4f, 0.0f});
  } else {
    const float radius = 1.8f + 1.2f * unit(random);
    const glm::vec4 leaves(0.25f * shade, 0.42f * shade, 0.16f * shade, 1.0f);
    SceneObject* crown = PropParts::LodVisual(tree, "Crown", Meshes::Sphere(radius, 8, 12), Meshes::Sphere(radius, 4, 6),
                                              TreeCoarseFrom, leaves, {0.0f, trunkHeight + radius * 0.6f, 0.0f});
    // Squashed about its centre, the crown reaches down to 0.25 of its radius below the trunk's
    // top, so the two stay joined.
    crown->GetTransform().SetLocalScale({1.0f, 0.85f, 1.0f});
  }
}

}  // namespace

// The margin widens the track, pond, forecourt and start tests, but not the rim limit. That limit
// still matters for clumped trees, which can land up to 18 m from a centre already near the edge.
bool IsOpenGround(glm::vec2 xz, float margin) {
  if (std::max(std::abs(xz.x), std::abs(xz.y)) > ScatterReach) return false;
  // This also keeps props out of the mud, which reaches only 6 m from the centreline.
  if (TestDriveTerrain::TrackDistance(xz) < TrackHalfWidth + TrackShoulder + margin) return false;
  if (glm::length(xz - PondCentre) < PondRadius + 6.0f + margin) return false;
  // Each component is the gap to the pad's side on that axis, negative within it, so the larger
  // one measures how far outside the rectangle the spot lies. At 20 m east of the centre the gap
  // is 3 m, too close.
  const glm::vec2 padGap = glm::abs(xz - StationCentre) - 0.5f * StationPadSize;
  if (std::max(padGap.x, padGap.y) < 6.0f + margin) return false;
  if (glm::length(xz - StartPoint) < 25.0f + margin) return false;
  return true;
}

SceneObject* BuildTestDriveRocks(Engine& engine, const TestDriveTerrain& terrain) {
  SceneObject* group = engine.CreateObject("Rocks");
  std::array<MeshPtr, 5> shapes, coarseShapes;
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    shapes[i] = PropMeshes::Rock(ScatterSeed + std::uint32_t(i) * 7919u);
    coarseShapes[i] = PropMeshes::Rock(ScatterSeed + std::uint32_t(i) * 7919u, 3, 5);
  }
  std::mt19937 random(ScatterSeed);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  int placed = 0;
  // The limit of 2800 attempts ends the loop even when few spots qualify.
  for (int attempt = 0; placed < RockCount && attempt < RockCount * 40; ++attempt) {
    const glm::vec2 xz = RandomSpot(random);
    // All the values are drawn before any test, so a rejected attempt uses as much of the stream
    // as an accepted one and later candidates stay where they are.
    const float chance = unit(random);
    const float size = unit(random);
    // The remainder keeps the index valid should rounding make the float draw come out as exactly
    // 1.
    const int shape = int(unit(random) * float(shapes.size())) % int(shapes.size());
    const float yaw = 360.0f * unit(random);
    if (!IsOpenGround(xz, 1.0f)) continue;
    // Boulders gather where the ground is steep; a few lie in the grass.
    const bool steep = terrain.NormalAt(xz).y < 0.93f;
    if (!steep && chance > 0.3f) continue;
    // Squaring favours smaller boulders on steep ground: a draw of 0.5 gives 1.65 m there, within
    // a range of 1 to 3.6 m, and 1.1 m on gentler ground.
    const float metres = steep ? 1.0f + 2.6f * size * size : 0.5f + 1.2f * size;
    Rock(group, terrain, shapes[std::size_t(shape)], coarseShapes[std::size_t(shape)], xz, metres, yaw);
    ++placed;
  }
  return group;
}

SceneObject* BuildTestDriveTrees(Engine& engine, const TestDriveTerrain& terrain) {
  SceneObject* group = engine.CreateObject("Trees");
  std::mt19937 random(ScatterSeed + 1u);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  // A refused spot is not retried, so clumps near the track or pond come out thinner. It also
  // skips Tree's draws, so changing these tests shifts all later trees.
  const auto plant = [&](glm::vec2 xz, bool pine) {
    if (!IsOpenGround(xz, 2.0f) || terrain.NormalAt(xz).y < 0.9f) return;
    Tree(group, terrain, xz, pine, random);
  };
  for (int clump = 0; clump < TreeClumps; ++clump) {
    const glm::vec2 centre = RandomSpot(random);
    const bool pines = unit(random) < 0.6f;
    const int count = 5 + int(unit(random) * 5.0f);
    for (int i = 0; i < count; ++i) {
      const float angle = 6.2832f * unit(random);
      // Distance is drawn evenly from 3 to 18 m, which packs trees more densely toward the clump's
      // middle.
      const float reach = 3.0f + 15.0f * unit(random);
      const bool pine = pines ? unit(random) < 0.85f : unit(random) < 0.2f;
      plant(centre + reach * glm::vec2(std::cos(angle), std::sin(angle)), pine);
    }
  }
  for (int i = 0; i < LoneTrees; ++i) {
    const glm::vec2 xz = RandomSpot(random);
    plant(xz, unit(random) < 0.5f);
  }
  return group;
}

}  // namespace dm
