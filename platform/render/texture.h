#pragma once
// A picture made on the CPU (procedural detail maps, generated maps) for the renderer to use
// on a material. RGBA8, row 0 first; it repeats and is mipmapped. The renderer uploads it
// once and keeps it by address and Version, as it does meshes.
#include <cstdint>
#include <memory>
#include <vector>

namespace dm {

struct Texture {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels;  // Width * Height * 4
  std::uint32_t Version = 1;
};

using TexturePtr = std::shared_ptr<const Texture>;

}  // namespace dm
