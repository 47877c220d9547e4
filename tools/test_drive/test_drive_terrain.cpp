#include "tools/test_drive/test_drive_terrain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/heightfield_collider.h"
#include "platform/render/heightfield_terrain.h"
#include "platform/render/mesh.h"
#include "platform/render/render_components.h"
#include "tools/test_drive/test_drive_layout.h"

namespace dm {
namespace {

using namespace TestDriveLayout;

constexpr float GroundFriction = 0.8f;
constexpr float PadBlend = 8.0f;         // metres over which the forecourt meets the hills
constexpr float PondBankBlend = 18.0f;
constexpr float PondBankRise = 0.1f;     // the bank climbs this much per metre out of the water
constexpr float MudDip = 0.25f;
constexpr float MudChurn = 0.16f;
constexpr float MudBowl = 0.3f;     // the mud's rim stands this much over its middle

float Knoll(glm::vec2 p, glm::vec2 centre, float height, float sigma) {
  const glm::vec2 d = p - centre;
  return height * std::exp(-glm::dot(d, d) / (2.0f * sigma * sigma));
}

// The big shapes: long low waves, four knolls whose flanks are steep enough to bare rock, and
// a rim climbing toward the edge so the world ends in hills rather than a cliff.
float Rolling(glm::vec2 p) {
  float h = 3.2f * std::sin(0.019f * p.x + 0.7f) * std::cos(0.015f * p.y - 0.4f) +
            2.0f * std::sin(0.041f * p.x + 0.029f * p.y + 1.3f) + 0.8f * std::sin(0.09f * p.x - 0.07f * p.y);
  h += Knoll(p, {-20.0f, 200.0f}, 24.0f, 26.0f);
  h += Knoll(p, {205.0f, -195.0f}, 30.0f, 30.0f);
  h += Knoll(p, {-200.0f, -175.0f}, 18.0f, 22.0f);
  h += Knoll(p, {190.0f, 160.0f}, 20.0f, 35.0f);
  const float edge = std::max(std::abs(p.x), std::abs(p.y));
  h += 28.0f * std::pow(glm::smoothstep(170.0f, TerrainHalfSize, edge), 1.5f);
  return h;
}

// Bumps a wheel feels, left off the track.
float Detail(glm::vec2 p) { return 0.25f * std::sin(0.23f * p.x + 0.4f) * std::sin(0.19f * p.y + 1.7f); }

glm::vec2 NearestOnTrack(glm::vec2 p) {
  const glm::vec2 spine(std::clamp(p.x, -TrackCentreX, TrackCentreX), 0.0f);
  glm::vec2 out = p - spine;
  if (glm::length(out) < 1e-3f) out = {0.0f, -1.0f};
  return spine + glm::normalize(out) * TrackRadius;
}

// Metres outside the forecourt's rectangle (0 inside).
float OutsidePad(glm::vec2 p) {
  const glm::vec2 q = glm::abs(p - StationCentre) - 0.5f * StationPadSize;
  return glm::length(glm::max(q, glm::vec2(0.0f)));
}

float PadHeight() { return Rolling(NearestOnTrack(StationCentre)); }
float MudFloor() { return Rolling(NearestOnTrack(MudCentre)) - MudDip; }

std::uint32_t Hash(int x, int z) {
  std::uint32_t h = std::uint32_t(x) * 73856093u ^ std::uint32_t(z) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ (h >> 15);
}

// Smooth lattice noise in 0..1 with features about `cell` metres across.
float ValueNoise(glm::vec2 p, float cell, std::uint32_t seed) {
  const glm::vec2 g = p / cell;
  const glm::vec2 base = glm::floor(g);
  const glm::vec2 f = g - base;
  const glm::vec2 w = f * f * (3.0f - 2.0f * f);
  const auto at = [&](int dx, int dz) {
    return float(Hash(int(base.x) + dx + int(seed), int(base.y) + dz) & 0xFFFFu) / 65535.0f;
  };
  return glm::mix(glm::mix(at(0, 0), at(1, 0), w.x), glm::mix(at(0, 1), at(1, 1), w.x), w.y);
}

// padHeight and mudFloor are PadHeight() and MudFloor(), worked out once for all the samples.
float GroundHeight(glm::vec2 p, float waterLevel, float padHeight, float mudFloor) {
  float h = Rolling(p) + Detail(p);
  // Flat across the track, following the hills along it.
  h = glm::mix(Rolling(NearestOnTrack(p)), h,
               glm::smoothstep(TrackHalfWidth, TrackHalfWidth + TrackShoulder, TestDriveTerrain::TrackDistance(p)));
  // A shallow level bowl churned into ruts and hollows; the puddles' water shows in the low
  // spots near its middle and never reaches its rim.
  const float fromMiddle = glm::length((p - MudCentre) / (0.5f * MudSize));
  const float churned = mudFloor + MudBowl * fromMiddle * fromMiddle - MudChurn * (ValueNoise(p, 4.0f, 53u) - 0.5f);
  h = glm::mix(h, churned, TestDriveTerrain::MudWeight(p));
  // The forecourt sits level with the track beside it, so trucks roll straight in.
  h = glm::mix(h, padHeight, 1.0f - glm::smoothstep(0.0f, PadBlend, OutsidePad(p)));
  const float r = glm::length(p - PondCentre);
  if (r < PondRadius + PondBankBlend) {
    const float basin = r < PondRadius ? waterLevel - PondDepth * (1.0f - (r / PondRadius) * (r / PondRadius))
                                       : waterLevel + PondBankRise * (r - PondRadius);
    h = glm::mix(basin, h, glm::smoothstep(PondRadius, PondRadius + PondBankBlend, r));
  }
  return h;
}

glm::vec3 Paint(glm::vec2 p, float h, const glm::vec3& n, float waterLevel, std::uint32_t hash) {
  const glm::vec3 lush(0.30f, 0.46f, 0.17f), dry(0.55f, 0.53f, 0.27f), heath(0.44f, 0.42f, 0.27f);
  const glm::vec3 rock(0.47f, 0.45f, 0.42f), dirt(0.52f, 0.39f, 0.25f), verge(0.46f, 0.41f, 0.25f);
  const glm::vec3 mud(0.23f, 0.16f, 0.10f), sand(0.64f, 0.57f, 0.42f), wetSand(0.38f, 0.33f, 0.25f);
  const glm::vec3 gravel(0.56f, 0.55f, 0.52f);

  const float patches = ValueNoise(p, 48.0f, 11u);
  const float fine = ValueNoise(p, 9.0f, 37u);
  glm::vec3 c = glm::mix(lush, dry, glm::smoothstep(0.45f, 0.8f, 0.7f * patches + 0.3f * fine));
  c = glm::mix(c, heath, glm::smoothstep(9.0f, 20.0f, h));
  const float rocky = std::clamp(glm::smoothstep(0.94f, 0.84f, n.y) + (patches - 0.5f) * 0.3f, 0.0f, 1.0f);
  c = glm::mix(c, rock * (0.92f + 0.16f * patches), rocky);

  const float d = TestDriveTerrain::TrackDistance(p);
  c = glm::mix(c, verge, 0.6f * (1.0f - glm::smoothstep(TrackHalfWidth + 0.5f, TrackHalfWidth + 3.5f, d)));
  c = glm::mix(c, dirt * (0.92f + 0.16f * fine), 1.0f - glm::smoothstep(TrackHalfWidth - 0.8f, TrackHalfWidth + 0.6f, d));
  c = glm::mix(c, mud, TestDriveTerrain::MudWeight(p));
  c = glm::mix(c, gravel * (0.95f + 0.1f * fine), 1.0f - glm::smoothstep(0.0f, 1.5f, OutsidePad(p)));

  const float r = glm::length(p - PondCentre);
  c = glm::mix(c, sand, 1.0f - glm::smoothstep(PondRadius + 1.0f, PondRadius + 4.0f, r));
  if (r < PondRadius + 2.0f) c = glm::mix(c, wetSand, glm::smoothstep(waterLevel + 0.05f, waterLevel - 0.3f, h));

  // A few per cent of grain per sample, so no stretch reads as flat paint.
  const float grain = 0.96f + 0.08f * float(hash & 0xFFu) / 255.0f;
  return glm::clamp(c * grain, glm::vec3(0.0f), glm::vec3(1.0f));
}

}  // namespace

float TestDriveTerrain::TrackDistance(glm::vec2 xz) {
  const glm::vec2 spine(std::clamp(xz.x, -TrackCentreX, TrackCentreX), 0.0f);
  return std::abs(glm::length(xz - spine) - TrackRadius);
}

float TestDriveTerrain::MudWeight(glm::vec2 xz) {
  const glm::vec2 q = (xz - MudCentre) / (0.5f * MudSize);
  return 1.0f - glm::smoothstep(0.75f, 1.0f, glm::length(q));
}

TestDriveTerrain::TestDriveTerrain() {
  waterLevel_ = Rolling(PondCentre);
  const float padHeight = PadHeight();
  const float mudFloor = MudFloor();
  // Just over the bowl's middle: the hollows near the middle fill, the rim stays dry.
  puddleLevel_ = mudFloor + 0.02f;
  heights_.resize(std::size_t(TerrainSamples) * std::size_t(TerrainSamples));
  for (int z = 0; z < TerrainSamples; ++z)
    for (int x = 0; x < TerrainSamples; ++x) {
      const glm::vec2 p(-TerrainHalfSize + TerrainSpacing * float(x), -TerrainHalfSize + TerrainSpacing * float(z));
      heights_[std::size_t(z) * TerrainSamples + std::size_t(x)] = GroundHeight(p, waterLevel_, padHeight, mudFloor);
    }
}

float TestDriveTerrain::HeightAt(glm::vec2 xz) const {
  // The collider's own triangles (its grid's corner is at -TerrainHalfSize on both axes).
  return HeightfieldHeightAt(heights_, TerrainSamples, TerrainSamples, {TerrainSpacing, TerrainSpacing},
                             xz.x + TerrainHalfSize, xz.y + TerrainHalfSize);
}

glm::vec3 TestDriveTerrain::NormalAt(glm::vec2 xz) const {
  const float e = TerrainSpacing;
  const float dx = HeightAt(xz + glm::vec2(e, 0.0f)) - HeightAt(xz - glm::vec2(e, 0.0f));
  const float dz = HeightAt(xz + glm::vec2(0.0f, e)) - HeightAt(xz - glm::vec2(0.0f, e));
  return glm::normalize(glm::vec3(-dx, 2.0f * e, -dz));
}

SceneObject* TestDriveTerrain::Build(Engine& engine) const {
  SceneObject* terrain = engine.CreateObject("Terrain");
  terrain->GetTransform().SetPosition({-TerrainHalfSize, 0.0f, -TerrainHalfSize});
  auto* field = terrain->AddComponent<HeightfieldCollider>();
  field->SetSpacing({TerrainSpacing, TerrainSpacing});
  field->SetHeights(TerrainSamples, TerrainSamples, heights_);
  field->SetFriction(GroundFriction);

  // The mesh is built centred on its own origin; standing it at the grid's middle lines every
  // vertex up with its collider sample, and its positions are then world positions.
  MeshPtr mesh = Meshes::Heightfield(heights_, TerrainSamples, TerrainSamples, TerrainSpacing);
  for (std::size_t i = 0; i < mesh->Vertices.size(); ++i) {
    MeshVertex& v = mesh->Vertices[i];
    const int x = int(i % TerrainSamples), z = int(i / TerrainSamples);
    v.Color = glm::vec4(Paint({v.Position.x, v.Position.z}, v.Position.y, v.Normal, waterLevel_, Hash(x, z)), 1.0f);
  }
  SceneObject* visual = engine.CreateObject("TerrainMesh", terrain);
  visual->GetTransform().SetLocalPosition({TerrainHalfSize, 0.0f, TerrainHalfSize});
  HeightfieldTerrainSettings settings;
  settings.Surface.Roughness = 0.95f;
  HeightfieldTerrain::Build(engine, visual, *mesh, TerrainSamples, TerrainSamples, settings);
  return terrain;
}

}  // namespace dm
