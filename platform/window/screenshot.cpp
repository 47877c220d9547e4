/*
 * Copies the back buffer into memory as top-down RGBA rows and writes such pixels to a PNG file.
 * ReadBackBuffer has to run with the GL context current and before the buffers are swapped, as the
 * back buffer's content is undefined afterwards. An empty size gives an empty FramePixels, which
 * WritePng refuses.
 */
#include "platform/window/screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cstring>
#include <ctime>

namespace dm {

FramePixels ReadBackBuffer(glm::ivec2 size) {
  FramePixels pixels;
  if (size.x <= 0 || size.y <= 0) return pixels;
  pixels.Size = size;
  const std::size_t row = static_cast<std::size_t>(size.x) * 4;
  std::vector<std::uint8_t> raw(row * static_cast<std::size_t>(size.y));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  // Rows are packed without padding to match `row`; 4, GL's default, is put back afterwards.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // GL's rows start at the bottom; pictures start at the top.
  pixels.Rgba.resize(raw.size());
  // With a height of 3, picture row 0 is taken from raw row 2, and row 2 from raw row 0.
  for (int y = 0; y < size.y; ++y)
    std::memcpy(&pixels.Rgba[static_cast<std::size_t>(y) * row], &raw[static_cast<std::size_t>(size.y - 1 - y) * row], row);
  // Alpha is every fourth byte, starting at 3. Whatever drawing left there would otherwise make
  // parts of the picture see-through.
  for (std::size_t i = 3; i < pixels.Rgba.size(); i += 4) pixels.Rgba[i] = 255;
  return pixels;
}

bool WritePng(const std::filesystem::path& path, const FramePixels& pixels, std::string* error) {
  if (pixels.Size.x <= 0 || pixels.Size.y <= 0) {
    *error = "there is no frame to save";
    return false;
  }
  // A failure to create the folder is not reported here; it shows up as the failed write below.
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (!stbi_write_png(path.string().c_str(), pixels.Size.x, pixels.Size.y, 4, pixels.Rgba.data(), pixels.Size.x * 4)) {
    *error = "cannot write " + path.string();
    return false;
  }
  return true;
}

std::string ScreenshotFileName() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char name[64];
  std::strftime(name, sizeof name, "screenshot-%Y%m%d-%H%M%S.png", &local);
  return name;
}

}  // namespace dm
