/*
 * Evaluates three procedural patterns at each texel of a square map and packs them into its red,
 * green and blue bytes. All randomness comes from an integer hash of lattice coordinates and a
 * seed, so no state is kept between calls. The smooth noise and the pebble scatter wrap their
 * coordinates before hashing, which lets opposite edges meet.
 */
#include "drive/world/ground_detail.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/glm.hpp>

namespace dm::World {
namespace {

std::uint32_t Hash(int x, int y, std::uint32_t seed) {
  std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// The low 16 bits scaled to 0 to 1, both ends possible.
float Random(int x, int y, std::uint32_t seed) { return float(Hash(x, y, seed) & 0xFFFFu) / 65535.0f; }

// Value noise that wraps every `period` lattice cells, so the map tiles without a seam.
float TiledNoise(glm::vec2 p, int period, std::uint32_t seed) {
  const glm::vec2 base = glm::floor(p);
  // The weight has zero slope at both ends of a cell, so no creases show along the lattice lines.
  const glm::vec2 f = p - base, w = f * f * (3.0f - 2.0f * f);
  const auto at = [&](int dx, int dy) {
    // The remainder keeps its sign in C++, so -1 % 8 is -1; adding the period and taking it again
    // gives 7.
    const int x = ((int(base.x) + dx) % period + period) % period, y = ((int(base.y) + dy) % period + period) % period;
    return Random(x, y, seed);
  };
  return glm::mix(glm::mix(at(0, 0), at(1, 0), w.x), glm::mix(at(0, 1), at(1, 1), w.x), w.y);
}

float Octaves(glm::vec2 uv, int period, std::uint32_t seed) {
  float sum = 0.0f, amplitude = 0.5f, total = 0.0f;
  // The weights 0.5, 0.25, 0.125 and 0.0625 sum to 0.9375, and dividing by that restores the 0 to
  // 1 range. The period doubles with the frequency, so each octave still wraps at uv 1.
  for (int i = 0; i < 4; ++i) {
    sum += amplitude * TiledNoise(uv * float(period), period, seed + std::uint32_t(i));
    total += amplitude;
    amplitude *= 0.5f;
    period *= 2;
  }
  return sum / total;
}

// Distance to the nearest of a tiled scatter of points (cells across the map): round pebbles.
float Cells(glm::vec2 uv, int cells, std::uint32_t seed) {
  const glm::vec2 p = uv * float(cells);
  const glm::vec2 base = glm::floor(p);
  float best = 9.0f;
  // A point outside this 3 by 3 block is at least one cell away, so distances below 1 are exact;
  // the pebbles use none beyond 0.7.
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int cx = int(base.x) + dx, cy = int(base.y) + dy;
      const int wx = (cx % cells + cells) % cells, wy = (cy % cells + cells) % cells;
      // The position uses the unwrapped cell and the offset the wrapped one: cell -1 of 48 borrows
      // the offset of cell 47 yet stays next to p.
      const glm::vec2 point = glm::vec2(float(cx), float(cy)) + glm::vec2(Random(wx, wy, seed), Random(wx, wy, seed + 9u));
      best = std::min(best, glm::length(p - point));
    }
  return best;
}

std::uint8_t Byte(float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

TexturePtr MakeGroundDetailMap() {
  auto texture = std::make_shared<Texture>();
  const int n = GroundDetailSize;
  texture->Width = texture->Height = n;
  texture->Pixels.resize(std::size_t(n) * std::size_t(n) * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const glm::vec2 uv((float(x) + 0.5f) / float(n), (float(y) + 0.5f) / float(n));
      // Grass: tufts in soft clumps, sharp blades between.
      const float clumps = Octaves(uv, 8, 1u);
      const float blades = Random(x, y, 5u) * 0.6f + Random(x / 2, y, 6u) * 0.4f;
      const float grass = 0.5f + 0.55f * (clumps - 0.5f) + 0.35f * (blades - 0.5f);
      // Grit: pebbles, lit on top and dark at their rims, in fine dust.
      const float pebble = Cells(uv, 48, 11u);
      // Edges given from high to low make the step fall: 1 within 0.2 cells of a point, 0 from
      // 0.55 outwards.
      const float stones = glm::smoothstep(0.55f, 0.2f, pebble);
      const float dust = Octaves(uv, 16, 21u);
      const float grit = 0.42f + 0.3f * stones * (0.6f + 0.4f * Random(x, y, 13u)) + 0.3f * (dust - 0.5f) -
                         0.12f * glm::smoothstep(0.4f, 0.55f, pebble) * glm::smoothstep(0.7f, 0.55f, pebble);
      // Rock: broad mottling crossed by dark cracks.
      const float mottle = Octaves(uv, 4, 31u);
      const float crackField = Octaves(uv, 8, 41u);
      // Cracks follow the lines where the noise crosses 0.5 and fade out 0.035 to either side.
      const float crack = glm::smoothstep(0.035f, 0.0f, std::abs(crackField - 0.5f));
      const float rock = 0.5f + 0.6f * (mottle - 0.5f) - 0.35f * crack + 0.08f * (Random(x, y, 43u) - 0.5f);
      std::uint8_t* p = &texture->Pixels[(std::size_t(y) * std::size_t(n) + std::size_t(x)) * 4];
      p[0] = Byte(grass);
      p[1] = Byte(grit);
      p[2] = Byte(rock);
      p[3] = 255;
    }
  return texture;
}

}  // namespace dm::World
