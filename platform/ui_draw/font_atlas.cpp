/*
 * Finds and parses the font files, then rasterises glyphs into shared pages the first time they
 * are asked for. Load fills fonts_ and maps each face to an index in it; Glyph picks a font
 * through FontFor, reserves space through Place, writes the bitmap and caches the result in
 * glyphs_. When Place runs out of pages it sets a flag, and the next BeginFrame clears cache and
 * pages together. An uploader reads the dirty rows of Pages, calls MarkUploaded afterwards, and
 * watches Generation for a restart.
 */
#include "platform/ui_draw/font_atlas.h"

#include <stb_truetype.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/assets/asset_data.h"
#include "platform/engine/log.h"

namespace dm {

// Info keeps a pointer into Data, so Data must not change or go away while Info is in use. Fonts
// are held by unique_ptr, so growing fonts_ does not move them.
struct FontAtlas::Font {
  std::vector<unsigned char> Data;
  stbtt_fontinfo Info{};
  std::unordered_map<std::uint64_t, int> Kerning;  // glyph pair -> font units
};

namespace {

struct FaceFile {
  const char* File;
  std::vector<const char*> SystemFolders;
};

// Load uses the row number as the index into faceFont_, so the rows must stay in the order of the
// FontFace values.
const FaceFile kFaceFiles[3] = {
    {"DejaVuSans.ttf", {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF", "/usr/share/fonts/dejavu"}},
    {"DejaVuSans-Bold.ttf", {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF", "/usr/share/fonts/dejavu"}},
    {"fontawesome-webfont.ttf", {"/usr/share/fonts/truetype/font-awesome", "/usr/share/fonts-font-awesome/fonts"}},
};

// An empty file counts as a failure, so the font parser is never handed zero bytes.
bool ReadFile(const std::filesystem::path& path, std::vector<unsigned char>& out) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  out.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !out.empty();
}

// Packs the three values into separate bit ranges: codepoint in the low 24 bits, bucket from bit
// 24, face from bit 48. Face value 1, bucket 32 and 'A' (0x41) give 0x0001000020000041. The bucket
// must be a whole number as BucketSize returns it, since the cast drops any fraction.
std::uint64_t GlyphKey(FontFace face, float bucket, char32_t codepoint) {
  return (static_cast<std::uint64_t>(face) << 48) | (static_cast<std::uint64_t>(bucket) << 24) |
         static_cast<std::uint64_t>(codepoint & 0xFFFFFF);
}

}  // namespace

// Defined here and not in the header because destroying the unique_ptr<Font> elements needs the
// complete Font type.
FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;

bool FontAtlas::Load(std::string* error) {
  fonts_.clear();
  // Cached glyphs hold indices into fonts_, so they must go when the fonts do.
  Reset();
  std::string missing;
  for (int face = 0; face < 3; ++face) {
    std::vector<std::filesystem::path> candidates{Assets::Root() / "fonts" / kFaceFiles[face].File};
    for (const char* folder : kFaceFiles[face].SystemFolders) candidates.emplace_back(std::filesystem::path(folder) / kFaceFiles[face].File);
    auto font = std::make_unique<Font>();
    bool loaded = false;
    for (const auto& path : candidates) {
      // An unreadable candidate is skipped silently, as most folders are expected to lack the
      // file; only a file that was read but not parsed is logged.
      if (!ReadFile(path, font->Data)) continue;
      if (stbtt_InitFont(&font->Info, font->Data.data(), stbtt_GetFontOffsetForIndex(font->Data.data(), 0))) {
        loaded = true;
        break;
      }
      Log::Warning("ui", "the font file " + path.string() + " is not a TrueType font");
    }
    if (!loaded) {
      missing += std::string(missing.empty() ? "" : ", ") + kFaceFiles[face].File;
      continue;
    }
    // fonts_ holds loaded fonts only, so this index can differ from the face number: if face 0 is
    // missing, face 1 gets index 0.
    faceFont_[face] = static_cast<int>(fonts_.size());
    fonts_.push_back(std::move(font));
  }
  // Any face stands in for a missing one, so that text still shows.
  for (int& index : faceFont_)
    if (index < 0 && !fonts_.empty()) index = 0;
  if (!missing.empty() && error)
    *error = "font files not found: " + missing +
             " (install fonts-dejavu-core and fonts-font-awesome, or put them in assets/fonts/)";
  return missing.empty();
}

// Steps grow with size to limit how many versions of a glyph are rasterised: 45 becomes 46, 70
// becomes 72, 130 becomes 128, and 300 is capped at 256. The negated test also sends NaN to 1.
float FontAtlas::BucketSize(float pixelSize) {
  if (!(pixelSize > 1.0f)) return 1.0f;
  if (pixelSize <= 32.0f) return std::round(pixelSize);
  if (pixelSize <= 64.0f) return 2.0f * std::round(pixelSize / 2.0f);
  if (pixelSize <= 128.0f) return 4.0f * std::round(pixelSize / 4.0f);
  return std::min(256.0f, 8.0f * std::round(pixelSize / 8.0f));
}

LineMetrics FontAtlas::Metrics(FontFace face, float bucket) const {
  LineMetrics metrics;
  const int index = faceFont_[static_cast<int>(face)];
  if (index < 0) return metrics;
  const stbtt_fontinfo& info = fonts_[static_cast<std::size_t>(index)]->Info;
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  const float scale = stbtt_ScaleForMappingEmToPixels(&info, bucket);
  metrics.Ascent = static_cast<float>(ascent) * scale;
  // Font files give the descent as a negative height, so the sign is flipped to make it a distance
  // below the baseline.
  metrics.Descent = -static_cast<float>(descent) * scale;
  metrics.LineGap = static_cast<float>(lineGap) * scale;
  return metrics;
}

const FontAtlas::Font* FontAtlas::FontFor(FontFace face, char32_t codepoint, int* fontIndex, int* glyphIndex) const {
  const int primary = faceFont_[static_cast<int>(face)];
  if (primary < 0) return nullptr;
  // The face's own font comes first, then the others in face order. The primary appears twice,
  // which costs just one repeated lookup.
  const int order[4] = {primary, faceFont_[0], faceFont_[1], faceFont_[2]};
  for (int index : order) {
    if (index < 0) continue;
    const int glyph = stbtt_FindGlyphIndex(&fonts_[static_cast<std::size_t>(index)]->Info, static_cast<int>(codepoint));
    if (glyph != 0) {
      *fontIndex = index;
      *glyphIndex = glyph;
      return fonts_[static_cast<std::size_t>(index)].get();
    }
  }
  *fontIndex = primary;
  *glyphIndex = 0;  // the face's own "missing" box
  return fonts_[static_cast<std::size_t>(primary)].get();
}

bool FontAtlas::HasGlyph(FontFace face, char32_t codepoint) const {
  const int index = faceFont_[static_cast<int>(face)];
  return index >= 0 && stbtt_FindGlyphIndex(&fonts_[static_cast<std::size_t>(index)]->Info, static_cast<int>(codepoint)) != 0;
}

// The reference stays valid until the atlas is reset; one to empty_ is also overwritten by the
// next glyph that finds no room. Copy the result to keep it.
const GlyphInfo& FontAtlas::Glyph(FontFace face, float bucket, char32_t codepoint) {
  const std::uint64_t key = GlyphKey(face, bucket, codepoint);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  GlyphInfo glyph;
  int fontIndex = 0, glyphIndex = 0;
  const Font* font = FontFor(face, codepoint, &fontIndex, &glyphIndex);
  if (!font) return empty_;
  const float scale = stbtt_ScaleForMappingEmToPixels(&font->Info, bucket);
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&font->Info, glyphIndex, &advance, &bearing);
  glyph.Advance = static_cast<float>(advance) * scale;
  glyph.Font = fontIndex;
  glyph.GlyphIndex = glyphIndex;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&font->Info, glyphIndex, scale, scale, &x0, &y0, &x1, &y1);
  const int width = x1 - x0, height = y1 - y0;
  // A space has no bitmap, so it skips placement but is still cached with its advance.
  if (width > 0 && height > 0) {
    int page = 0, x = 0, y = 0;
    // A texel of clear border on every side keeps neighbours out of the bilinear taps.
    if (!Place(width + 2, height + 2, &page, &x, &y)) {
      // The copy keeps the advance and font indices, so the text around the gap keeps its spacing.
      // It is not put in glyphs_, so a later request tries again.
      empty_ = glyph;  // this frame without it; the atlas starts over next frame
      return empty_;
    }
    Page& target = pages_[static_cast<std::size_t>(page)];
    // Writes inside the border, with the page width as stride. A 10 by 12 glyph placed at (0, 0)
    // fills columns 1 to 10 and rows 1 to 12, and its UVs run from 1/1024 to 11/1024 across.
    stbtt_MakeGlyphBitmap(&font->Info, &target.Pixels[static_cast<std::size_t>(y + 1) * PageSize + static_cast<std::size_t>(x + 1)],
                          width, height, PageSize, scale, scale, glyphIndex);
    target.DirtyTop = std::min(target.DirtyTop, y);
    target.DirtyBottom = std::max(target.DirtyBottom, y + height + 2);
    glyph.Drawable = true;
    glyph.Page = page;
    glyph.Offset = {static_cast<float>(x0), static_cast<float>(y0)};
    glyph.Size = {static_cast<float>(width), static_cast<float>(height)};
    constexpr float texel = 1.0f / static_cast<float>(PageSize);
    glyph.UvMin = glm::vec2(static_cast<float>(x + 1), static_cast<float>(y + 1)) * texel;
    glyph.UvMax = glm::vec2(static_cast<float>(x + 1 + width), static_cast<float>(y + 1 + height)) * texel;
  }
  return glyphs_.emplace(key, glyph).first->second;
}

// Pairs are cached in font units, so one entry serves every bucket size; scaling happens on
// return. Glyphs from different fonts, or a "missing" box, get no kerning.
float FontAtlas::Kerning(const GlyphInfo& left, const GlyphInfo& right, float bucket) const {
  if (left.Font != right.Font || left.GlyphIndex == 0 || right.GlyphIndex == 0) return 0.0f;
  Font& font = *fonts_[static_cast<std::size_t>(left.Font)];
  const std::uint64_t pair = (static_cast<std::uint64_t>(left.GlyphIndex) << 32) | static_cast<std::uint32_t>(right.GlyphIndex);
  auto it = font.Kerning.find(pair);
  if (it == font.Kerning.end())
    it = font.Kerning.emplace(pair, stbtt_GetGlyphKernAdvance(&font.Info, left.GlyphIndex, right.GlyphIndex)).first;
  return static_cast<float>(it->second) * stbtt_ScaleForMappingEmToPixels(&font.Info, bucket);
}

// Fills the last page left to right in shelves, each as tall as its tallest glyph; earlier pages
// are not revisited. A glyph larger than a page fails without setting overflowed_, because
// starting over would not make it fit.
bool FontAtlas::Place(int width, int height, int* page, int* x, int* y) {
  if (width > PageSize || height > PageSize) return false;
  if (!pages_.empty() && shelfX_ + width > PageSize) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (pages_.empty() || shelfY_ + height > PageSize) {
    if (static_cast<int>(pages_.size()) == MaxPages) {
      overflowed_ = true;
      return false;
    }
    pages_.push_back(Page{std::vector<std::uint8_t>(static_cast<std::size_t>(PageSize) * PageSize, 0)});
    shelfX_ = shelfY_ = shelfHeight_ = 0;
  }
  *page = static_cast<int>(pages_.size()) - 1;
  *x = shelfX_;
  *y = shelfY_;
  shelfX_ += width;
  shelfHeight_ = std::max(shelfHeight_, height);
  return true;
}

// Waiting for the start of a frame keeps the UVs and page numbers already handed out in the
// current frame valid.
void FontAtlas::BeginFrame() {
  if (!overflowed_) return;
  Log::Info("ui", "the glyph atlas is full; starting it over");
  Reset();
}

// Glyphs and pages must be cleared together, since each cached glyph points at a place in a page.
void FontAtlas::Reset() {
  glyphs_.clear();
  pages_.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  overflowed_ = false;
  ++generation_;
}

void FontAtlas::MarkUploaded() {
  for (Page& page : pages_) {
    // An inverted range means nothing is dirty, and lets the min and max in Glyph start afresh
    // with the next bitmap.
    page.DirtyTop = PageSize;
    page.DirtyBottom = 0;
  }
}

}  // namespace dm
