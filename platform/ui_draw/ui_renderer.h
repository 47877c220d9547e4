#pragma once
// Draws every canvas of an engine over the 3D view, into the current GL context's default
// framebuffer: lays the interface out for the framebuffer, batches it (ui_batch.h), uploads
// the glyph atlas rows that changed and the frame's vertices, and issues one draw per segment.
// Needs OpenGL 3.3 core or OpenGL ES 3.0; the same shader source serves both.
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/input/ui_layout.h"
#include "platform/ui_draw/font_atlas.h"
#include "platform/ui_draw/ui_batch.h"

namespace dm {

class Engine;
class FocusNavigator;

struct UiFrameStats {
  int DrawCalls = 0;
  int Quads = 0;
  int Texts = 0;
  int Images = 0;
};

class UiPictures;

class UiRenderer {
 public:
  UiRenderer();
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // With the GL context current. false with a reason when the shaders do not build; missing
  // fonts are only logged (shapes still draw).
  bool Initialize(std::string* error);
  // focus: whose ring to draw around the focused widget (nullptr: none).
  void Render(Engine& engine, glm::ivec2 framebufferSize, const FocusNavigator* focus);

  const UiFrameStats& Stats() const { return stats_; }
  FontAtlas& Fonts() { return fonts_; }

 private:
  void UploadAtlas();
  // The GL texture of one of the game's pictures, uploaded when new or changed; 0: none.
  unsigned Picture(const UiPictures& pictures, std::string_view name);
  void EnsureIndices(int quads);

  struct Gl;
  std::unique_ptr<Gl> gl_;
  FontAtlas fonts_;
  UiLayout layout_;
  UiBatch batch_;
  UiFrameStats stats_;
};

}  // namespace dm
