#pragma once
// Pictures drawn by render-to-texture cameras, by name, so that an interface Image whose
// Texture names one can show it (mirrors, the mini-map). The scene renderer registers the
// GL texture of each camera's TargetTexture; the interface drawer looks it up every frame.
// Textures are RGBA8 with row 0 at the bottom (GL's convention): draw them with v flipped
// relative to a picture loaded from a file.
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace dm {

class RenderTextures {
 public:
  // The GL texture name, or 0 when no camera has drawn into that name yet.
  static unsigned Find(std::string_view name);
  static glm::ivec2 Size(std::string_view name);  // {0, 0} when unknown

  // The renderer's side.
  static void Register(std::string name, unsigned texture, glm::ivec2 size);
  static void Unregister(std::string_view name);
  static void Clear();
};

}  // namespace dm
