/*
 * Keeps one process-wide table from picture names to GL texture names and sizes. Register adds or
 * overwrites an entry, and the table does not own the textures: Unregister and Clear forget names
 * without deleting anything in GL.
 */
#include "platform/render/render_textures.h"

#include <map>

namespace dm {
namespace {

struct Entry {
  unsigned Texture = 0;
  glm::ivec2 Size{0};
};

std::map<std::string, Entry, std::less<>>& Registry() {
  // The transparent std::less<> lets find take a string_view without building a std::string.
  static std::map<std::string, Entry, std::less<>> registry;
  return registry;
}

}  // namespace

unsigned RenderTextures::Find(std::string_view name) {
  const auto it = Registry().find(name);
  return it == Registry().end() ? 0u : it->second.Texture;
}

glm::ivec2 RenderTextures::Size(std::string_view name) {
  const auto it = Registry().find(name);
  return it == Registry().end() ? glm::ivec2(0) : it->second.Size;
}

void RenderTextures::Register(std::string name, unsigned texture, glm::ivec2 size) {
  Registry()[std::move(name)] = Entry{texture, size};
}

void RenderTextures::Unregister(std::string_view name) {
  const auto it = Registry().find(name);
  if (it != Registry().end()) Registry().erase(it);
}

void RenderTextures::Clear() { Registry().clear(); }

}  // namespace dm
