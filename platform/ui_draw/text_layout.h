#pragma once
// Lines and glyph positions of a text in its rect: explicit line breaks, word wrapping to the
// rect's width (a word longer than the width breaks between characters), the nine alignments,
// and line spacing. Glyphs drawn at their bucket size land on whole pixels.
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/graphic.h"
#include "platform/input/ui_layout.h"

namespace dm {

class FontAtlas;

struct TextStyle {
  FontFace Face = FontFace::Regular;
  float PixelSize = 28.0f;
  TextAnchor Alignment = TextAnchor::MiddleCenter;
  bool Wrap = true;
  float LineSpacing = 1.0f;
};

struct PlacedGlyph {
  glm::vec2 Min{0.0f}, Max{0.0f};  // pixels
  glm::vec2 UvMin{0.0f}, UvMax{0.0f};
  int Page = 0;
};

struct TextLayoutResult {
  int LineCount = 0;
  glm::vec2 Extent{0.0f};  // widest line and the lines' total height, pixels
};

// UTF-8 to code points; a malformed byte becomes U+FFFD.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);

// Appends the glyphs to `out`.
TextLayoutResult LayoutText(FontAtlas& fonts, std::string_view text, const TextStyle& style, const PixelRect& rect,
                            std::vector<PlacedGlyph>& out);

}  // namespace dm
