#pragma once
// The interface's fonts: the regular and bold text faces and the icon face, rasterised on
// demand into a glyph atlas of single-channel pages.
//
// Glyphs are rasterised at whole pixel sizes (size buckets: exact below 32 px, coarser above),
// so text drawn at its bucket size maps one texel to one pixel and stays crisp; a scale tween in
// between draws the nearest bucket a little scaled. Pages fill shelf by shelf; when every page is
// full the whole atlas starts again at the next frame, and text missing for one frame is the
// only cost. The atlas is plain memory: the GL drawer uploads the rows that changed.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/graphic.h"

namespace dm {

struct GlyphInfo {
  bool Drawable = false;   // false for spaces and for glyphs that did not fit this frame
  glm::vec2 Offset{0.0f};  // from the pen on the baseline to the bitmap's top-left, y down
  glm::vec2 Size{0.0f};    // bitmap size in pixels
  glm::vec2 UvMin{0.0f}, UvMax{0.0f};
  int Page = 0;
  float Advance = 0.0f;  // pixels
  int Font = 0;          // which loaded face supplied it (kerning is per face)
  int GlyphIndex = 0;
};

struct LineMetrics {
  float Ascent = 0.0f;   // pixels above the baseline
  float Descent = 0.0f;  // pixels below it (positive)
  float LineGap = 0.0f;
};

class FontAtlas {
 public:
  static constexpr int PageSize = 1024;
  static constexpr int MaxPages = 8;

  FontAtlas();
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // Loads the three faces (assets/fonts/ first, then the system's font folders). false with
  // the files it looked for when a face is missing; text of that face is then not drawn.
  bool Load(std::string* error);
  bool Loaded() const { return !fonts_.empty(); }

  // The bucket a pixel size is rasterised at.
  static float BucketSize(float pixelSize);

  LineMetrics Metrics(FontFace face, float bucket) const;
  // The glyph for a character at a bucket size, rasterised on first use. Characters the face
  // lacks come from the other faces (icons in a label, letters in an icon text).
  const GlyphInfo& Glyph(FontFace face, float bucket, char32_t codepoint);
  float Kerning(const GlyphInfo& left, const GlyphInfo& right, float bucket) const;
  // Whether a face has its own glyph for the character (no fallback).
  bool HasGlyph(FontFace face, char32_t codepoint) const;

  // Called before each frame's text: starts the atlas over if it overflowed last frame.
  void BeginFrame();

  struct Page {
    std::vector<std::uint8_t> Pixels;  // PageSize * PageSize, row 0 at the top
    int DirtyTop = PageSize;           // rows [DirtyTop, DirtyBottom) changed since the last upload
    int DirtyBottom = 0;
  };
  const std::vector<Page>& Pages() const { return pages_; }
  void MarkUploaded();
  // Bumps whenever the atlas starts over (every page must be uploaded again).
  int Generation() const { return generation_; }

 private:
  struct Font;
  const Font* FontFor(FontFace face, char32_t codepoint, int* fontIndex, int* glyphIndex) const;
  bool Place(int width, int height, int* page, int* x, int* y);
  void Reset();

  std::vector<std::unique_ptr<Font>> fonts_;
  int faceFont_[3] = {-1, -1, -1};  // FontFace -> index into fonts_
  std::unordered_map<std::uint64_t, GlyphInfo> glyphs_;
  std::vector<Page> pages_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  bool overflowed_ = false;
  int generation_ = 0;
  GlyphInfo empty_;
};

}  // namespace dm
