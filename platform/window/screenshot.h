#pragma once
// Pictures of the frame about to be presented (the back buffer after drawing), as PNG files.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace dm {

struct FramePixels {
  glm::ivec2 Size{0};
  std::vector<std::uint8_t> Rgba;  // rows top to bottom, opaque
};

// Reads the default framebuffer's back buffer.
FramePixels ReadBackBuffer(glm::ivec2 size);
// false with a reason; the folder is created when missing.
bool WritePng(const std::filesystem::path& path, const FramePixels& pixels, std::string* error);
// "screenshot-YYYYMMDD-HHMMSS.png" in local time.
std::string ScreenshotFileName();

}  // namespace dm
