/*
 * Paints the country from above, one world point per pixel, in layers where the later covers the
 * earlier: shaded ground, forest, water, roads, location dots. MapPosition follows the same
 * mapping, so what it places lands on what was drawn.
 */
#include "drive/world/world_map_image.h"

#include <algorithm>
#include <cmath>

namespace dm::World {

// xz.y holds the world's z. With a half size of 1600, (800, 800) gives (0.75, 0.25).
glm::vec2 MapPosition(const Country& country, glm::vec2 xz) {
  const float half = country.Layout().HalfSize();
  return {(xz.x + half) / (2.0f * half), (half - xz.y) / (2.0f * half)};
}

TexturePtr RenderWorldMap(const Country& country, int size) {
  auto picture = std::make_shared<Texture>();
  size = std::clamp(size, 16, 4096);
  picture->Width = picture->Height = size;
  picture->Pixels.resize(std::size_t(size) * std::size_t(size) * 4);
  const float half = country.Layout().HalfSize(), metres = 2.0f * half / float(size);
  for (int row = 0; row < size; ++row)
    for (int column = 0; column < size; ++column) {
      // The half pixel samples the middle of each pixel.
      const glm::vec2 xz(-half + (float(column) + 0.5f) * metres, half - (float(row) + 0.5f) * metres);
      const float height = country.HeightAt(xz);
      const glm::vec3 normal = country.NormalAt(xz);
      const GroundCover cover = country.CoverAt(xz, normal.y);
      glm::vec3 c = country.GroundColour(xz, height, cover);
      // Hill shading from the north-west, as on a printed map.
      c *= 0.8f + 0.45f * std::max(0.0f, glm::dot(normal, glm::normalize(glm::vec3(-0.5f, 0.8f, 0.5f))));
      c = glm::mix(c, glm::vec3(0.16f, 0.26f, 0.13f), 0.5f * cover.Forest);
      if (country.WaterLevelAt(xz) > height) c = {0.22f, 0.42f, 0.58f};
      const RoadHit road = country.Roads().Nearest(xz, 30.0f);
      // At least 1.2 pixels to each side, so narrow roads still show on a small picture.
      const float width = std::max(road.HalfWidth + 1.5f, 1.2f * metres);
      if (road.Line >= 0 && road.Distance < width)
        c = road.Kind == RoadKind::Road ? glm::vec3(0.93f, 0.90f, 0.80f) : glm::vec3(0.55f, 0.40f, 0.25f);
      for (const Location& l : country.Layout().Locations) {
        const float d = glm::length(xz - l.Centre);
        // A red dot of 30 m radius inside a white ring reaching 40 m.
        if (d < 40.0f) c = d < 30.0f ? glm::vec3(0.85f, 0.18f, 0.12f) : glm::vec3(1.0f);
      }
      std::uint8_t* p = &picture->Pixels[(std::size_t(row) * std::size_t(size) + std::size_t(column)) * 4];
      // Shading can push a channel past 1, so it is clamped before it becomes a byte.
      for (int k = 0; k < 3; ++k) p[k] = std::uint8_t(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255.0f));
      p[3] = 255;
    }
  return picture;
}

}  // namespace dm::World
