// Forests, boulders and fenced fields, scattered by fixed seeds: every build places the same
// tree in the same spot. Trees and boulders are hard static obstacles (trunk and crown both
// collide); their meshes are merged per terrain chunk so a whole forest costs a few draws.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>

#include "drive/world/prop_meshes.h"
#include "drive/world/world_parts.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/cylinder_collider.h"
#include "platform/physics/mesh_convex_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/lod_mesh_renderer.h"

namespace dm::World {
namespace {

// Far off, a chunk's trees and rocks are drawn from a coarse copy merged alongside the full
// one: a forest past the next hill keeps its outline and colour at a fraction of the triangles.
struct ChunkMesh {
  MeshMerger Full, Coarse;
};

struct ChunkDetail {
  float CoarseFrom = 0.0f;      // metres from the chunk's bounds to the eye
  float ShadowDistance = 0.0f;  // 0: casts shadows as far as the shadow map reaches
};

// Merged meshes keyed by terrain chunk.
class ChunkMergers {
 public:
  explicit ChunkMergers(const Country& country)
      : chunk_(country.Layout().Spacing * float(country.Layout().ChunkCells)), half_(country.Layout().HalfSize()) {}
  ChunkMesh& At(glm::vec2 xz) {
    const int x = int((xz.x + half_) / chunk_), z = int((xz.y + half_) / chunk_);
    return mergers_[{x, z}];
  }
  void Finish(Engine& engine, SceneObject* parent, const char* name, float roughness, ChunkDetail detail) {
    for (auto& [key, merger] : mergers_) {
      if (merger.Full.Empty()) continue;
      SceneObject* object =
          engine.CreateObject(std::string(name) + " " + std::to_string(key.first) + "," + std::to_string(key.second), parent);
      auto* renderer = object->AddComponent<LodMeshRenderer>();
      renderer->MeshData = merger.Full.Finish();
      renderer->Coarser.push_back({merger.Coarse.Finish(), detail.CoarseFrom});
      renderer->ShadowDistance = detail.ShadowDistance;
      renderer->Surface.Roughness = roughness;
    }
  }

 private:
  float chunk_, half_;
  std::map<std::pair<int, int>, ChunkMesh> mergers_;
};

// Where a chunk of trees or boulders turns coarse, and how far small stones cast shadows.
constexpr ChunkDetail TreeDetail{90.0f, 0.0f};
constexpr ChunkDetail BoulderDetail{70.0f, 0.0f};
constexpr ChunkDetail StoneDetail{40.0f, 30.0f};
constexpr float StoneMetres = 2.0f;  // rocks smaller than this are stones

struct TreeMeshes {
  MeshPtr Trunk = Meshes::Cylinder(1.0f, 1.0f, 7);
  MeshPtr Cone = PropMeshes::Cone(1.0f, 1.0f, 9);
  MeshPtr Ball = Meshes::Sphere(1.0f, 6, 9);
  // The far stand-ins: a three-sided trunk, a pine as one five-sided cone, a broadleaf crown
  // as a blunt ball.
  MeshPtr CoarseTrunk = Meshes::Cylinder(1.0f, 1.0f, 3);
  MeshPtr CoarseCone = PropMeshes::Cone(1.0f, 1.0f, 5);
  MeshPtr CoarseBall = Meshes::Sphere(1.0f, 3, 5);
};

void Tree(Engine& engine, const Country& country, SceneObject* colliders, ChunkMergers& visuals, const TreeMeshes& meshes,
          glm::vec2 xz, bool pine, std::mt19937& random) {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const float ground = country.HeightAt(xz);
  const float scale = 0.8f + 0.5f * unit(random);
  const float trunkHeight = (pine ? 2.2f : 2.8f) * scale, trunkRadius = (0.2f + 0.1f * unit(random)) * scale;
  const float sink = 0.5f;
  const glm::quat yaw = Yaw(360.0f * unit(random));
  ChunkMesh& chunk = visuals.At(xz);
  MeshMerger& merger = chunk.Full;
  const glm::vec4 bark(0.34f + 0.06f * unit(random), 0.24f, 0.15f, 1.0f);
  const glm::vec3 trunkAt(xz.x, ground + 0.5f * (trunkHeight - sink), xz.y), trunkSize(trunkRadius, trunkHeight + sink, trunkRadius);
  merger.Add(*meshes.Trunk, trunkAt, yaw, trunkSize, bark);
  chunk.Coarse.Add(*meshes.CoarseTrunk, trunkAt, yaw, trunkSize, bark);
  const float shade = 0.8f + 0.35f * unit(random);
  float crownRadius, crownBase, crownHeight;
  if (pine) {
    crownRadius = (1.7f + 0.9f * unit(random)) * scale;
    crownHeight = (6.5f + 3.0f * unit(random)) * scale;
    crownBase = trunkHeight * 0.55f;
    const glm::vec4 needles(0.14f * shade, 0.29f * shade, 0.13f * shade, 1.0f);
    merger.Add(*meshes.Cone, {xz.x, ground + crownBase, xz.y}, yaw, {crownRadius, 0.7f * crownHeight, crownRadius}, needles);
    merger.Add(*meshes.Cone, {xz.x, ground + crownBase + 0.4f * crownHeight, xz.y}, yaw,
               {0.7f * crownRadius, 0.6f * crownHeight, 0.7f * crownRadius}, needles);
    // One cone from the lower one's rim to the upper one's tip, a little slimmer than the
    // lower so the two tiers' average width shows.
    chunk.Coarse.Add(*meshes.CoarseCone, {xz.x, ground + crownBase, xz.y}, yaw,
                     {0.9f * crownRadius, crownHeight, 0.9f * crownRadius}, needles);
  } else {
    crownRadius = (2.0f + 1.2f * unit(random)) * scale;
    crownHeight = 1.7f * crownRadius;
    crownBase = trunkHeight;
    const glm::vec4 leaves(0.26f * shade, 0.42f * shade, 0.16f * shade, 1.0f);
    const glm::vec3 crownAt(xz.x, ground + trunkHeight + 0.6f * crownRadius, xz.y);
    merger.Add(*meshes.Ball, crownAt, yaw, {crownRadius, 0.85f * crownRadius, crownRadius}, leaves);
    chunk.Coarse.Add(*meshes.CoarseBall, crownAt, yaw, {crownRadius, 0.85f * crownRadius, crownRadius}, leaves);
  }
  // The collider object: the trunk from below the ground to the crown, the crown a sphere a
  // little inside the drawn one, so a camera or a truck's roof meets it as it looks.
  SceneObject* tree = engine.CreateObject(pine ? "Pine" : "Broadleaf", colliders);
  tree->GetTransform().SetPosition({xz.x, ground, xz.y});
  auto* trunk = tree->AddComponent<CylinderCollider>();
  trunk->SetRadius(trunkRadius);
  trunk->SetHeight(trunkHeight + sink);
  trunk->SetCenter({0.0f, 0.5f * (trunkHeight - sink), 0.0f});
  auto* crown = tree->AddComponent<SphereCollider>();
  crown->SetRadius(0.75f * crownRadius);
  crown->SetCenter({0.0f, crownBase + (pine ? 0.3f * crownHeight : 0.6f * crownRadius), 0.0f});
}

}  // namespace

void BuildForests(Engine& engine, const Country& country, SceneObject* parent) {
  SceneObject* group = engine.CreateObject("Forests", parent);
  SceneObject* colliders = engine.CreateObject("Trunks", group);
  ChunkMergers visuals(country);
  const TreeMeshes meshes;
  std::mt19937 random(country.Layout().Seed + 17u);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const auto plant = [&](glm::vec2 xz, bool pine) {
    if (!IsOpen(country, xz, 2.0f) || country.NormalAt(xz).y < 0.86f) return;
    Tree(engine, country, colliders, visuals, meshes, xz, pine, random);
  };
  for (const Forest& forest : country.Layout().Forests)
    for (int i = 0; i < forest.Trees; ++i) {
      // Denser towards the middle: the radius drawn as a square root leans a little inward.
      const float r = forest.Radius * std::pow(unit(random), 0.6f), a = 6.2832f * unit(random);
      plant(forest.Centre + r * glm::vec2(std::cos(a), std::sin(a)), unit(random) < forest.Pines);
    }
  // Lone trees and short rows along the roads' verges, so no drive is through bare grass.
  for (const RoadLine& line : country.Roads().Lines())
    for (float at = 40.0f; at < line.Length() - 40.0f; at += 45.0f + 60.0f * unit(random)) {
      const glm::vec2 dir = line.DirectionAt(at), side(dir.y, -dir.x);
      const float s = unit(random) < 0.5f ? -1.0f : 1.0f;
      plant(line.PointAt(at) + side * s * (line.HalfWidth + 9.0f + 14.0f * unit(random)), unit(random) < 0.35f);
    }
  visuals.Finish(engine, group, "Trees", 0.95f, TreeDetail);
}

void BuildRocks(Engine& engine, const Country& country, SceneObject* parent) {
  SceneObject* group = engine.CreateObject("Rocks", parent);
  SceneObject* colliders = engine.CreateObject("Boulders", group);
  ChunkMergers boulders(country), stones(country);
  std::array<MeshPtr, 5> shapes, coarseShapes;
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    shapes[i] = PropMeshes::Rock(1947u + std::uint32_t(i) * 7919u);
    coarseShapes[i] = PropMeshes::Rock(1947u + std::uint32_t(i) * 7919u, 3, 5);
  }
  std::mt19937 random(country.Layout().Seed + 29u);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f), coordinate(-country.Layout().HalfSize(), country.Layout().HalfSize());
  int placed = 0;
  for (int attempt = 0; attempt < 40000 && placed < 420; ++attempt) {
    const glm::vec2 xz(coordinate(random), coordinate(random));
    const float chance = unit(random), size = unit(random), yaw = 360.0f * unit(random);
    const std::size_t shape = std::size_t(unit(random) * float(shapes.size())) % shapes.size();
    if (!IsOpen(country, xz, 1.0f)) continue;
    // Boulders gather on steep ground and round the quarry; a few lie in the grass.
    const glm::vec3 normal = country.NormalAt(xz);
    bool nearQuarry = false;
    for (const Location& l : country.Layout().Locations)
      nearQuarry |= l.Kind == LocationKind::Quarry && glm::length(xz - l.Centre) < 260.0f;
    const bool steep = normal.y < 0.94f;
    if (!steep && !nearQuarry && chance > 0.04f) continue;
    const float metres = steep || nearQuarry ? 1.2f + 3.0f * size * size : 0.8f + 1.2f * size;
    const glm::vec3 scale(metres, metres * 0.8f, metres);
    const glm::quat rotation = glm::quat(glm::vec3(0, 1, 0), glm::normalize(glm::mix(glm::vec3(0, 1, 0), normal, 0.8f))) * Yaw(yaw);
    const glm::vec3 at = OnGround(country, xz, -0.05f * scale.y);
    ChunkMesh& chunk = (metres < StoneMetres ? stones : boulders).At(xz);
    chunk.Full.Add(*shapes[shape], at, rotation, scale, glm::vec4(1.0f));
    chunk.Coarse.Add(*coarseShapes[shape], at, rotation, scale, glm::vec4(1.0f));
    SceneObject* rock = engine.CreateObject("Boulder", colliders);
    rock->GetTransform().SetPositionAndRotation(at, rotation);
    rock->GetTransform().SetLocalScale(scale);
    std::vector<glm::vec3> points;
    for (const MeshVertex& v : shapes[shape]->Vertices) points.push_back(v.Position);
    rock->AddComponent<MeshConvexCollider>()->SetPoints(std::move(points));
    ++placed;
  }
  boulders.Finish(engine, group, "Rocks", 0.9f, BoulderDetail);
  stones.Finish(engine, group, "Stones", 0.9f, StoneDetail);
}

void BuildFields(Engine& engine, const Country& country, SceneObject* parent) {
  SceneObject* group = engine.CreateObject("FieldFences", parent);
  for (const auto& field : country.Layout().Fields) {
    const float a = glm::radians(field.HeadingDegrees), c = std::cos(a), s = std::sin(a);
    const auto corner = [&](float x, float z) {
      const glm::vec2 o(x * 0.5f * field.Size.x, z * 0.5f * field.Size.y);
      return field.Centre + glm::vec2(o.x * c + o.y * s, -o.x * s + o.y * c);
    };
    const glm::vec2 corners[] = {corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1)};
    for (int side = 0; side < 4; ++side) {
      const glm::vec2 p = corners[side], q = corners[(side + 1) % 4];
      // A fence runs along each side, with a gap wherever a road or yard crosses it.
      const int steps = int(glm::length(q - p) / 3.0f);
      int runStart = -1;
      for (int i = 0; i <= steps; ++i) {
        const glm::vec2 at = glm::mix(p, q, float(i) / float(std::max(steps, 1)));
        const RoadHit road = country.Roads().Nearest(at, 30.0f);
        const bool blocked = (road.Line >= 0 && road.Distance < road.HalfWidth + 4.0f) || country.PadWeight(at) > 0.0f ||
                             country.WaterLevelAt(at) > -1e8f;
        if (!blocked && runStart < 0) runStart = i;
        if ((blocked || i == steps) && runStart >= 0) {
          const int end = blocked ? i - 1 : i;
          if (end > runStart)
            FenceLine(engine, country, group, glm::mix(p, q, float(runStart) / float(steps)), glm::mix(p, q, float(end) / float(steps)));
          runStart = -1;
        }
      }
    }
  }
}

}  // namespace dm::World
