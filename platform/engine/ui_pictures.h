#pragma once
// Pictures made by the game itself (a map drawn from data, say), by name, for interface Images
// whose Texture names one: the game sets the pixels, the window's interface drawer uploads them
// once per version. One set per engine, in its service store. Pixels are RGBA8 with row 0 at the
// bottom, as render textures are.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace dm {

class UiPictures {
 public:
  struct Picture {
    glm::ivec2 Size{0};
    std::vector<std::uint8_t> Rgba;  // Size.x * Size.y * 4
    std::uint32_t Version = 0;       // grows with every Set of this name
  };

  void Set(const std::string& name, glm::ivec2 size, std::vector<std::uint8_t> rgba);
  const Picture* Find(std::string_view name) const;

 private:
  std::map<std::string, Picture, std::less<>> pictures_;
};

}  // namespace dm
