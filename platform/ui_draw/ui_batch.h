#pragma once
// One frame of interface drawing as quads in a single vertex array, cut into segments only
// where the external texture changes (a camera's picture); shapes and glyphs share one shader
// and the glyph atlas, so a whole screen is usually one draw call.
//
// Shapes are drawn by their signed distance in the fragment shader: each quad carries its
// shape's centre-relative pixel position, half size, corner radius or ring thickness and its
// fill, and grows by one pixel on every side for the anti-aliased edge.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace dm {

class FontAtlas;
class SceneObject;
class UiLayout;

enum class UiShapeKind : int { Box = 0, Circle = 1, Ring = 2, Glyph = 3, Frame = 4 };

struct UiVertex {
  glm::vec2 Position{0.0f};  // pixels, y down
  glm::vec2 Local{0.0f};     // pixels from the shape's centre, y up
  glm::vec2 HalfSize{0.0f};  // the shape's half size in pixels
  glm::vec4 Shape{0.0f};     // kind, corner radius, ring or frame thickness (-1 on a box: a
                             // gradient, dithered), atlas page (-1 none, -2 texture)
  glm::vec4 Fill{0.0f};      // method, amount, origin, clockwise
  glm::vec2 Uv{0.0f};
  std::uint32_t Color = 0;   // RGBA8, R in the lowest byte
};

struct UiSegment {
  unsigned Texture = 0;  // 0: none
  int FirstQuad = 0;
  int QuadCount = 0;
};

struct UiShape {
  glm::vec2 Min{0.0f}, Size{0.0f};  // pixels
  UiShapeKind Kind = UiShapeKind::Box;
  float Radius = 0.0f;
  float Thickness = 0.0f;
  glm::vec4 Color{1.0f};
  glm::vec4 TopColor{1.0f};  // differs from Color for a vertical gradient
  glm::vec4 Fill{0.0f};
  unsigned Texture = 0;
};

class UiBatch {
 public:
  void Clear();
  void AddShape(const UiShape& shape);
  void AddGlyph(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, int page, const glm::vec4& color);

  // Turns the vertices from `firstVertex` on (a turned node's shapes and glyphs).
  void Turn(std::size_t firstVertex, const glm::mat2& linear, glm::vec2 offset);

  const std::vector<UiVertex>& Vertices() const { return vertices_; }
  const std::vector<UiSegment>& Segments() const { return segments_; }
  int QuadCount() const { return static_cast<int>(vertices_.size() / 4); }

 private:
  void Segment(unsigned texture);
  std::vector<UiVertex> vertices_;
  std::vector<UiSegment> segments_;
};

std::uint32_t PackColor(const glm::vec4& color);

// Finds the GL texture of a render texture by name (0 when there is none yet).
using TextureLookup = std::function<unsigned(std::string_view name)>;

struct UiBatchStats {
  int Texts = 0;
  int Images = 0;
};

// Everything the layout shows, in draw order, then the focus ring around `focused` (nullptr:
// none). Button tints multiply into their own and their children's graphics; shadows and
// outlines go under their graphic.
UiBatchStats BuildUiBatch(const UiLayout& layout, FontAtlas& fonts, const SceneObject* focused,
                          const TextureLookup& textures, UiBatch& batch);

}  // namespace dm
