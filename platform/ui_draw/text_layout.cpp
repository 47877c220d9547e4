/*
 * Turns a UTF-8 string into positioned glyph quads. LayoutText decodes the text, fetches each
 * glyph at the nearest bucket size, splits the code points into lines while recording pen
 * positions, and then places the lines by alignment. Pen positions are relative to their line's
 * start, because a line's offset is known only once its width is.
 */
#include "platform/ui_draw/text_layout.h"

#include <cmath>

#include "platform/ui_draw/font_atlas.h"

namespace dm {

// Each lead byte gives the length and first bits, and each following byte adds six more: E2 82 AC
// goes 0x2, 0x82, 0x20AC.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
  out.clear();
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned char lead = bytes[i];
    int length = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
      length = 1;
      cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      cp = lead & 0x07;
    }
    bool valid = length > 0 && i + static_cast<std::size_t>(length) <= n;
    for (int k = 1; valid && k < length; ++k) {
      const unsigned char next = bytes[i + static_cast<std::size_t>(k)];
      if ((next & 0xC0) != 0x80) valid = false;
      cp = (cp << 6) | (next & 0x3F);
    }
    if (!valid) {
      out.push_back(0xFFFD);
      // Skips a single byte, so decoding resumes at the very next one: C3 41 gives U+FFFD and then
      // 'A'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(length);
  }
}

namespace {
struct Line {
  std::size_t Begin = 0, End = 0;  // code points [Begin, End), trailing spaces included
  float Width = 0.0f;              // without trailing spaces
};
}  // namespace

TextLayoutResult LayoutText(FontAtlas& fonts, std::string_view text, const TextStyle& style, const PixelRect& rect,
                            std::vector<PlacedGlyph>& out) {
  TextLayoutResult result;
  if (text.empty() || !fonts.Loaded() || !(style.PixelSize > 0.0f)) return result;
  // Kept between calls to reuse their memory; the contents carry no meaning from one text to the
  // next.
  thread_local std::vector<char32_t> codepoints;
  thread_local std::vector<GlyphInfo> glyphs;
  thread_local std::vector<float> pen;
  thread_local std::vector<Line> lines;
  DecodeUtf8(text, codepoints);
  const std::size_t n = codepoints.size();
  const float bucket = FontAtlas::BucketSize(style.PixelSize);
  const float ratio = style.PixelSize / bucket;
  // Whole-pixel rounding applies only when the text is drawn at its bucket size. At 45 the bucket
  // is 46 and the ratio about 0.978, so positions stay fractional.
  const bool snap = std::abs(ratio - 1.0f) < 1e-3f;
  // Entries for line feeds are not filled in. No line's range includes one, so they are never
  // read.
  glyphs.resize(n);
  pen.assign(n, 0.0f);
  lines.clear();
  for (std::size_t i = 0; i < n; ++i)
    if (codepoints[i] != '\n') glyphs[i] = fonts.Glyph(style.Face, bucket, codepoints[i]);

  const auto widthOf = [&](std::size_t begin, std::size_t end) {
    while (end > begin && codepoints[end - 1] == ' ') --end;
    return end > begin ? pen[end - 1] + glyphs[end - 1].Advance * ratio : 0.0f;
  };
  std::size_t lineStart = 0, lastBreak = 0;
  float x = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    const char32_t cp = codepoints[i];
    if (cp == '\n') {
      lines.push_back({lineStart, i, widthOf(lineStart, i)});
      lineStart = lastBreak = i + 1;
      x = 0.0f;
      continue;
    }
    const float kern = i > lineStart ? fonts.Kerning(glyphs[i - 1], glyphs[i], bucket) * ratio : 0.0f;
    // Spaces never cause a wrap and may hang past the edge, and the first character of a line
    // always stays, so every line advances. With width 100 and 20 per character, "aaa bbb" breaks
    // at the second b: the first line is [0, 4) with width 60, and "bbb" is laid out again from 0.
    if (style.Wrap && cp != ' ' && i > lineStart && x + kern + glyphs[i].Advance * ratio > rect.Size.x + 0.01f) {
      // Break after the last space of the line, or (one long word) before this character.
      const std::size_t end = lastBreak > lineStart ? lastBreak : i;
      lines.push_back({lineStart, end, widthOf(lineStart, end)});
      lineStart = lastBreak = end;
      x = 0.0f;
      i = end - 1;  // lay the rest out again from the new line's start
      continue;
    }
    pen[i] = x + kern;
    x = pen[i] + glyphs[i].Advance * ratio;
    if (cp == ' ') lastBreak = i + 1;
  }
  // Adds the last line even when it is empty, so "a\n" has two lines and lines.size() - 1 below
  // cannot wrap around.
  lines.push_back({lineStart, n, widthOf(lineStart, n)});

  LineMetrics metrics = fonts.Metrics(style.Face, bucket);
  const float ascent = metrics.Ascent * ratio, descent = metrics.Descent * ratio;
  const float lineHeight = (metrics.Ascent + metrics.Descent + metrics.LineGap) * ratio * style.LineSpacing;
  // Line height counts only between baselines: ascent 20, descent 5, gap 3 and three lines at
  // spacing 1 give 25 + 2 * 28 = 81.
  const float total = ascent + descent + lineHeight * static_cast<float>(lines.size() - 1);
  // The alignment value is read as a 3 by 3 grid, row by row: 4 gives row 1 and column 1, the
  // centre.
  const int vertical = static_cast<int>(style.Alignment) / 3;
  const int horizontal = static_cast<int>(style.Alignment) % 3;
  float top = rect.Min.y;
  if (vertical == 1) top += (rect.Size.y - total) * 0.5f;
  if (vertical == 2) top += rect.Size.y - total;
  float baseline = top + ascent;
  if (snap) baseline = std::round(baseline);

  result.LineCount = static_cast<int>(lines.size());
  for (const Line& line : lines) {
    float start = rect.Min.x;
    if (horizontal == 1) start += (rect.Size.x - line.Width) * 0.5f;
    if (horizontal == 2) start += rect.Size.x - line.Width;
    result.Extent.x = std::max(result.Extent.x, line.Width);
    for (std::size_t i = line.Begin; i < line.End; ++i) {
      const GlyphInfo& glyph = glyphs[i];
      if (!glyph.Drawable) continue;
      float gx = start + pen[i];
      // Rounds the drawn position and not the pen, so rounding errors do not add up along the
      // line.
      if (snap) gx = std::round(gx);
      PlacedGlyph placed;
      placed.Min = {gx + glyph.Offset.x * ratio, baseline + glyph.Offset.y * ratio};
      placed.Max = placed.Min + glyph.Size * ratio;
      placed.UvMin = glyph.UvMin;
      placed.UvMax = glyph.UvMax;
      placed.Page = glyph.Page;
      out.push_back(placed);
    }
    // A whole step keeps every later baseline on a whole pixel as well.
    baseline += snap ? std::round(lineHeight) : lineHeight;
  }
  result.Extent.y = total;
  return result;
}

}  // namespace dm
