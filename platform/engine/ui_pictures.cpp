/*
 * Keeps named pixel buffers in a map; setting a name again overwrites its pixels and raises its
 * version.
 */
#include "platform/engine/ui_pictures.h"

#include <cassert>

namespace dm {

void UiPictures::Set(const std::string& name, glm::ivec2 size, std::vector<std::uint8_t> rgba) {
  assert(size.x > 0 && size.y > 0 && rgba.size() == std::size_t(size.x) * std::size_t(size.y) * 4 &&
         "a picture is Size.x * Size.y RGBA8 pixels");
  // A new name starts at Version 0, so its first Set leaves it at 1.
  Picture& picture = pictures_[name];
  picture.Size = size;
  picture.Rgba = std::move(rgba);
  ++picture.Version;
}

const UiPictures::Picture* UiPictures::Find(std::string_view name) const {
  const auto it = pictures_.find(name);
  return it == pictures_.end() ? nullptr : &it->second;
}

}  // namespace dm
