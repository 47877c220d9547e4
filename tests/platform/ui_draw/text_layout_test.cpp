/*
 * Checks how text becomes placed quads: UTF-8 decoding, line breaking, alignment in a rectangle,
 * pixel snapping and icon lookup, and what an atlas does once it has no room left. The layout
 * cases fill in a TextStyle, call the fixture's Lay, then read the returned line count or extent
 * together with the glyphs it left in the fixture's vector. They share one font atlas for the
 * whole process, so glyphs one case adds are still there for the next. The case that fills an
 * atlas to the brim therefore builds its own.
 */
#include "platform/ui_draw/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ui_draw/font_atlas.h"
#include "platform/ui_draw/icons.h"

namespace dm::test {
namespace {

struct TextLayoutTest : ::testing::Test {
  // The load is tried once per process, inside the initialiser of a function-local static. A
  // failure is reported in whichever test asks first, and later callers get the same atlas without
  // a second attempt.
  static FontAtlas& Fonts() {
    static FontAtlas fonts;
    static const bool loaded = [] {
      std::string error;
      const bool ok = fonts.Load(&error);
      // ADD_FAILURE is used because the fatal ASSERT macros need a function returning void, and
      // this lambda returns a bool.
      if (!ok) ADD_FAILURE() << error;
      return ok;
    }();
    (void)loaded;
    return fonts;
  }
  std::vector<PlacedGlyph> glyphs;
  TextLayoutResult Lay(std::string_view text, TextStyle style, PixelRect rect) {
    // Emptied first, so that counts, front() and back() speak of this call alone. A second Lay
    // also discards the glyphs of the first.
    glyphs.clear();
    return LayoutText(Fonts(), text, style, rect, glyphs);
  }
};

TEST_F(TextLayoutTest, Utf8DecodesAndReplacesMalformedBytes) {
  std::vector<char32_t> out;
  DecodeUtf8("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x9A\x9A", out);  // a é € 🚚
  // The two-byte case by hand: C3 A9 gives 0x03 << 6 | 0x29 = 0xE9. The three-byte one: E2 82 AC
  // gives 0x2000 + 0x80 + 0x2C = 0x20AC.
  EXPECT_EQ(out, (std::vector<char32_t>{U'a', 0xE9, 0x20AC, 0x1F69A}));
  DecodeUtf8("x\xC3y\x80\xE2\x82", out);  // a lead without its tail, a stray tail, a cut-off end
  // Each bad byte costs one U+FFFD, and the byte after a broken lead is kept: C3 is replaced but
  // the y survives. The cut-off E2 82 yields two replacements, not one. As out is reused, this
  // also needs DecodeUtf8 to drop the earlier contents.
  EXPECT_EQ(out, (std::vector<char32_t>{U'x', 0xFFFD, U'y', 0xFFFD, 0xFFFD, 0xFFFD}));
}

TEST_F(TextLayoutTest, LinesBreakAtSpacesToFitTheWidthAndAtLineBreaks) {
  TextStyle style;
  style.PixelSize = 20;
  style.Alignment = TextAnchor::UpperLeft;
  struct Case {
    const char* Text;
    float Width;
    bool Wrap;
    int Lines;
  };
  const Case cases[] = {
      {"PICKUP TRUCK # 1", 1000, true, 1},
      {"PICKUP TRUCK # 1", 120, true, 2},          // "PICKUP" over "TRUCK # 1": never a cut word
      {"PICKUP TRUCK # 1", 120, false, 1},         // no wrapping: one long line
      {"- AD SKIPPED OR NOT AVAILABLE\n- CHECK INTERNET CONNECTION", 2000, true, 2},
      {"one\n\nthree", 2000, true, 3},             // an empty line counts
      {"Supercalifragilistic", 60, true, 4},       // one word wider than the rect breaks between letters
      {"", 100, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    style.Wrap = c.Wrap;
    const TextLayoutResult result = Lay(c.Text, style, {{0, 0}, {c.Width, 400}});
    EXPECT_EQ(result.LineCount, c.Lines);
    // An unwrapped line may run past the rectangle, as the 120-wide case does, so the width is
    // only checked when wrapping. The 0.01 absorbs float rounding.
    if (c.Wrap) {
      EXPECT_LE(result.Extent.x, c.Width + 0.01f);
    }
  }
  // Words stay whole: the first line holds "PICKUP", the second "TRUCK # 1" (spaces draw nothing).
  style.Wrap = true;
  Lay("PICKUP TRUCK # 1", style, {{0, 0}, {120, 400}});
  // 6 letters in PICKUP, 5 in TRUCK, then # and 1 make 13; the three spaces leave no entry, which
  // is why index 6 below is the T.
  ASSERT_EQ(glyphs.size(), 13u);
  const float firstLine = glyphs[0].Max.y;
  // Y grows downwards, so a glyph counts as first-line when its bottom is at most 6 pixels below
  // that of the P. That allows for small differences between letters yet is far less than a line
  // of 20-pixel text.
  const auto onFirstLine = std::count_if(glyphs.begin(), glyphs.end(), [&](const PlacedGlyph& g) { return g.Max.y <= firstLine + 6; });
  EXPECT_EQ(onFirstLine, 6);
  EXPECT_NEAR(glyphs[6].Min.x, glyphs[0].Min.x, 2.0f);  // "T" starts the second line at the left
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInItsRect) {
  // The second pair is a size, not a corner: the rectangle ends at (500, 250) and its centre is
  // (300, 150).
  const PixelRect rect{{100, 50}, {400, 200}};
  TextStyle style;
  style.PixelSize = 24;
  struct Case {
    TextAnchor Anchor;
    int Horizontal;  // 0 left, 1 centre, 2 right
    int Vertical;    // 0 top, 1 middle, 2 bottom
  };
  for (const Case c : {Case{TextAnchor::UpperLeft, 0, 0}, Case{TextAnchor::MiddleCenter, 1, 1}, Case{TextAnchor::LowerRight, 2, 2},
                       Case{TextAnchor::UpperCenter, 1, 0}, Case{TextAnchor::MiddleRight, 2, 1}}) {
    SCOPED_TRACE(static_cast<int>(c.Anchor));
    style.Alignment = c.Anchor;
    const TextLayoutResult result = Lay("HOLD", style, rect);
    ASSERT_EQ(glyphs.size(), 4u);
    // HOLD is one line, so its first and last glyphs give the horizontal edges. The ink of a
    // letter doesn't start exactly at its advance box, hence the 3-pixel tolerances below.
    const float left = glyphs.front().Min.x, right = glyphs.back().Max.x;
    float top = 1e9f, bottom = -1e9f;
    for (const PlacedGlyph& g : glyphs) {
      top = std::min(top, g.Min.y);
      bottom = std::max(bottom, g.Max.y);
    }
    // Room must be left over, or left, centre and right would all put the text in the same place
    // and the checks above would prove nothing.
    const float slackX = rect.Size.x - result.Extent.x;
    if (c.Horizontal == 0) {
      EXPECT_NEAR(left, rect.Min.x, 3.0f);
    }
    if (c.Horizontal == 1) {
      EXPECT_NEAR((left + right) * 0.5f, rect.Center().x, 3.0f);
    }
    if (c.Horizontal == 2) {
      EXPECT_NEAR(right, rect.Max().x, 3.0f);
    }
    EXPECT_GT(slackX, 0.0f);
    // Capitals sit inside the line box: near its top, its middle or its bottom.
    if (c.Vertical == 0) {
      // 24 * 0.2 = 4.8, so the tops are expected near y = 54.8, the gap being the part of the line
      // above the capitals.
      EXPECT_NEAR(top, rect.Min.y + 24 * 0.2f, 4.0f);
    }
    if (c.Vertical == 1) {
      EXPECT_NEAR((top + bottom) * 0.5f, rect.Center().y, 3.0f);
    }
    if (c.Vertical == 2) {
      // 24 * 0.24 = 5.76, so the bottoms are expected near y = 244.24; the space below is kept for
      // descenders.
      EXPECT_NEAR(bottom, rect.Max().y - 24 * 0.24f, 4.0f);
    }
  }
}

TEST_F(TextLayoutTest, GlyphsAtTheirBucketSizeSitOnWholePixels) {
  TextStyle style;
  style.PixelSize = 21;
  // The origin is fractional on purpose: without snapping, the quads would inherit the .3 and .7.
  Lay("Fuel 75%", style, {{10.3f, 7.7f}, {300, 40}});
  ASSERT_FALSE(glyphs.empty());
  for (const PlacedGlyph& g : glyphs) {
    EXPECT_FLOAT_EQ(g.Min.x, std::round(g.Min.x));
    EXPECT_FLOAT_EQ(g.Min.y, std::round(g.Min.y));
    // One texel per pixel: the quad is exactly as wide as its bitmap.
    EXPECT_NEAR((g.UvMax.x - g.UvMin.x) * FontAtlas::PageSize, g.Max.x - g.Min.x, 1e-3f);
  }
  // Sizes go to a nearby bucket, up or down: 21.4 drops to 21 while 45 rises to 46. Anything huge
  // stops at 256.
  EXPECT_EQ(FontAtlas::BucketSize(21.4f), 21.0f);
  EXPECT_EQ(FontAtlas::BucketSize(45.0f), 46.0f);
  EXPECT_EQ(FontAtlas::BucketSize(1000.0f), 256.0f);
}

TEST_F(TextLayoutTest, LineSpacingSpreadsTheLines) {
  TextStyle style;
  style.PixelSize = 20;
  const float single = Lay("a\nb\nc", style, {{0, 0}, {200, 400}}).Extent.y;
  style.LineSpacing = 2.0f;
  const float twice = Lay("a\nb\nc", style, {{0, 0}, {200, 400}}).Extent.y;
  const LineMetrics m = Fonts().Metrics(FontFace::Regular, 20);
  // Three lines have two gaps between them, so doubling the spacing adds two line heights, not
  // three.
  EXPECT_NEAR(twice - single, 2.0f * (m.Ascent + m.Descent + m.LineGap), 2.0f);
}

TEST_F(TextLayoutTest, IconsComeFromTheIconFontEvenInsideALabel) {
  TextStyle style;
  style.PixelSize = 24;
  // Appending data() reads it as a C string, so the view's bytes must be followed by a zero.
  Lay(std::string("PLAY ") + Icons::Play.View().data(), style, {{0, 0}, {400, 40}});
  EXPECT_EQ(glyphs.size(), 5u);  // P L A Y and the triangle; the space draws nothing
  // The regular face lacks this code point, so the fifth glyph can't have come from it.
  EXPECT_FALSE(Fonts().HasGlyph(FontFace::Regular, Icons::Play.Codepoint));

  // Written out by hand: a new icon is covered only once it's added here.
  const Icons::Icon all[] = {
      Icons::Engine, Icons::SeatBelt, Icons::Lights, Icons::IndicatorLeft, Icons::IndicatorRight, Icons::Horn,
      Icons::Mirror, Icons::Camera, Icons::Fuel, Icons::Speed, Icons::SteeringWheel, Icons::HandBrake, Icons::Warning,
      Icons::Truck, Icons::Car, Icons::Cargo, Icons::Road, Icons::Flag, Icons::MapMarker, Icons::Map, Icons::Gold,
      Icons::Money, Icons::Settings, Icons::Play, Icons::Pause, Icons::Home, Icons::Lock, Icons::Unlock, Icons::Music,
      Icons::Volume, Icons::VolumeDown, Icons::VolumeOff, Icons::Gift, Icons::Video, Icons::Star, Icons::StarEmpty,
      Icons::Trophy, Icons::ShoppingCart, Icons::Gamepad, Icons::Mobile, Icons::Display, Icons::Privacy, Icons::Shield,
      Icons::Wrench, Icons::Clock, Icons::Calendar, Icons::ThumbsUp, Icons::Heart, Icons::Globe, Icons::Exit,
      Icons::Power, Icons::Menu, Icons::Eye, Icons::Sun, Icons::Moon, Icons::Cloud, Icons::Rain, Icons::Snow,
      Icons::Bolt, Icons::Temperature, Icons::Check, Icons::Close, Icons::Plus, Icons::Minus, Icons::ArrowLeft,
      Icons::ArrowRight, Icons::ArrowUp, Icons::ArrowDown, Icons::ChevronLeft, Icons::ChevronRight, Icons::Restart,
      Icons::Share, Icons::Mail, Icons::Info, Icons::Question, Icons::Expand, Icons::Compress};
  for (const Icons::Icon& icon : all) {
    EXPECT_TRUE(Fonts().HasGlyph(FontFace::Icons, icon.Codepoint)) << std::hex << static_cast<unsigned>(icon.Codepoint);
    std::vector<char32_t> decoded;
    // The text form of an icon must decode to exactly its one code point, or labels would show
    // something other than what HasGlyph checked.
    DecodeUtf8(icon.View(), decoded);
    EXPECT_EQ(decoded, std::vector<char32_t>{icon.Codepoint});
  }
}

TEST_F(TextLayoutTest, AFullAtlasStartsOverAtTheNextFrame) {
  FontAtlas fonts;
  std::string error;
  ASSERT_TRUE(fonts.Load(&error)) << error;
  // Large capitals at ever new sizes, until one finds no room.
  float refusedSize = 0;
  char32_t refusedChar = 0;
  // Up to 157 sizes of 26 letters are tried, 4082 requests, and both loops stop at the first
  // refusal.
  for (float size = 100; size <= 256 && !refusedChar; size += 1)
    for (char32_t c = U'A'; c <= U'Z' && !refusedChar; ++c)
      if (!fonts.Glyph(FontFace::Bold, size, c).Drawable) {
        refusedSize = size;
        refusedChar = c;
      }
  ASSERT_NE(refusedChar, 0u);
  // A refusal is only right once every permitted page is in use.
  EXPECT_EQ(fonts.Pages().size(), static_cast<std::size_t>(FontAtlas::MaxPages));
  EXPECT_FALSE(fonts.Glyph(FontFace::Bold, refusedSize, refusedChar).Drawable);  // still none this frame
  const int generation = fonts.Generation();
  // Room is only made here, between frames, so quads already built in a frame keep valid pages.
  // The generation goes up by one to mark that earlier UVs no longer hold.
  fonts.BeginFrame();
  EXPECT_EQ(fonts.Generation(), generation + 1);
  EXPECT_TRUE(fonts.Pages().empty());
  EXPECT_TRUE(fonts.Glyph(FontFace::Bold, refusedSize, refusedChar).Drawable);
}

}  // namespace
}  // namespace dm::test
