/*
 * Turns a laid-out interface into vertices, four per quad, and segments that each need at most one
 * external texture. BuildUiBatch walks the nodes in layout order, multiplies button tints down the
 * tree, and for each visible graphic gathers its effects and hands them to DrawImage or DrawText,
 * which add the effect copies before the graphic itself. AddShape and AddGlyph open or extend a
 * segment before they push vertices, because a segment's first quad is read from the current
 * vertex count. There is no depth, so the order of the calls is the order of painting.
 */
#include "platform/ui_draw/ui_batch.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/button.h"
#include "platform/engine/graphic.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui_effects.h"
#include "platform/input/ui_layout.h"
#include "platform/ui_draw/font_atlas.h"
#include "platform/ui_draw/text_layout.h"

namespace dm {

std::uint32_t PackColor(const glm::vec4& color) {
  const auto channel = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return channel(color.r) | (channel(color.g) << 8) | (channel(color.b) << 16) | (channel(color.a) << 24);
}

void UiBatch::Clear() {
  vertices_.clear();
  segments_.clear();
}

// A segment opened without a texture adopts the first real one that arrives, which is harmless
// because the shader samples uTexture just for quads marked -2. Textures 0, 0, 5, 0, 7 therefore
// give two segments: texture 5 with four quads from quad 0, and texture 7 with one quad from quad
// 4.
void UiBatch::Segment(unsigned texture) {
  // Quads that sample no texture of their own ride along with whatever segment is open.
  if (!segments_.empty()) {
    UiSegment& last = segments_.back();
    if (texture == 0 || last.Texture == texture || last.Texture == 0) {
      if (texture != 0) last.Texture = texture;
      ++last.QuadCount;
      return;
    }
  }
  segments_.push_back({texture, QuadCount(), 1});
}

// Applies the linear part first and then the offset, to everything from firstVertex to the end. It
// has to run before the next node adds quads, or those would turn too.
void UiBatch::Turn(std::size_t firstVertex, const glm::mat2& linear, glm::vec2 offset) {
  // Local (the shape's own frame) stays: the quad turns and its shape turns with it.
  for (std::size_t i = firstVertex; i < vertices_.size(); ++i) vertices_[i].Position = linear * vertices_[i].Position + offset;
}

void UiBatch::AddShape(const UiShape& shape) {
  // An empty shape must leave before Segment counts a quad for it; the size is also a divisor for
  // Uv below.
  if (shape.Size.x <= 0.0f || shape.Size.y <= 0.0f) return;
  Segment(shape.Texture);
  const glm::vec2 half = shape.Size * 0.5f;
  const glm::vec2 center = shape.Min + half;
  const glm::vec2 lo = shape.Min - 1.0f, hi = shape.Min + shape.Size + 1.0f;
  // Corners run top left, top right, bottom right, bottom left. The index pattern in
  // UiRenderer::EnsureIndices and the top/bottom colour choice below both rely on this order.
  const glm::vec2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
  const std::uint32_t top = PackColor(shape.TopColor), bottom = PackColor(shape.Color);
  const glm::vec4 kind{static_cast<float>(shape.Kind), shape.Radius, shape.Thickness, shape.Texture ? -2.0f : -1.0f};
  for (int i = 0; i < 4; ++i) {
    UiVertex v;
    v.Position = corners[i];
    // Screen y grows downwards and Local y upwards, hence the swapped subtraction.
    v.Local = {corners[i].x - center.x, center.y - corners[i].y};
    v.HalfSize = half;
    v.Shape = kind;
    v.Fill = shape.Fill;
    // Render textures keep GL's rows: v = 0 is the picture's bottom.
    v.Uv = {(corners[i].x - shape.Min.x) / shape.Size.x, (shape.Min.y + shape.Size.y - corners[i].y) / shape.Size.y};
    v.Color = i < 2 ? top : bottom;
    vertices_.push_back(v);
  }
}

// Glyph quads are not grown by a pixel, since their soft edge comes from the atlas. Local,
// HalfSize and Fill stay zero because the shader's glyph branch doesn't read them.
void UiBatch::AddGlyph(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, int page, const glm::vec4& color) {
  Segment(0);
  const std::uint32_t packed = PackColor(color);
  const glm::vec4 kind{static_cast<float>(UiShapeKind::Glyph), 0.0f, 0.0f, static_cast<float>(page)};
  const glm::vec2 positions[4] = {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
  const glm::vec2 uvs[4] = {{uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}, {uvMin.x, uvMax.y}};
  for (int i = 0; i < 4; ++i) {
    UiVertex v;
    v.Position = positions[i];
    v.Shape = kind;
    v.Uv = uvs[i];
    v.Color = packed;
    vertices_.push_back(v);
  }
}

namespace {

struct Effect {
  glm::vec2 Offset;  // pixels
  glm::vec4 Color;
};

// Outlines are four copies at the corners of their distance; a shadow is one copy.
void CollectEffects(const Shadow& effect, bool outline, const glm::vec2& scale, float alpha, std::vector<Effect>& out) {
  // Effect distances have y up and positions y down, so y is negated: a distance of (2, -2) at
  // scale 1.5 becomes (3, 3), right and down.
  const glm::vec2 d = effect.EffectDistance * scale * glm::vec2(1.0f, -1.0f);
  glm::vec4 color = effect.EffectColor;
  // The alpha passed in is the graphic's own after tinting, so a fading graphic takes its shadow
  // with it.
  color.a *= alpha;
  if (color.a <= 0.0f) return;
  if (outline) {
    for (const glm::vec2 sign : {glm::vec2(1, 1), glm::vec2(-1, 1), glm::vec2(1, -1), glm::vec2(-1, -1)})
      out.push_back({d * sign, color});
  } else {
    out.push_back({d, color});
  }
}

UiShape ImageShape(const Image& image, const UiNode& node, const glm::vec4& color, const glm::vec4& tint) {
  const float scale = std::min(node.Scale.x, node.Scale.y);
  UiShape shape;
  shape.Min = node.Rect.Min;
  shape.Size = node.Rect.Size;
  shape.Color = shape.TopColor = color;
  switch (image.Shape) {
    case SpriteShape::Rectangle: break;
    case SpriteShape::RoundedRectangle: shape.Radius = image.CornerRadius * scale; break;
    case SpriteShape::Circle: shape.Kind = UiShapeKind::Circle; break;
    case SpriteShape::Ring:
      shape.Kind = UiShapeKind::Ring;
      shape.Thickness = image.RingThickness * scale;
      break;
    case SpriteShape::Gradient:
      // The gradient's top takes the button tint but not the graphic's Color, which colours the
      // bottom end.
      shape.TopColor = image.GradientTop * tint;
      shape.Thickness = -1.0f;  // asks the shader to dither away the 8-bit bands
      break;
  }
  // Without a fill method Fill stays zero, which the shader reads as fully covered.
  if (image.Fill != FillMethod::None)
    shape.Fill = {static_cast<float>(image.Fill), image.FillAmount(), static_cast<float>(image.FillOrigin),
                  image.FillClockwise ? 1.0f : 0.0f};
  return shape;
}

void DrawImage(const Image& image, const UiNode& node, const glm::vec4& color, const glm::vec4& tint,
               const std::vector<Effect>& effects, const TextureLookup& textures, UiBatch& batch) {
  UiShape shape = ImageShape(image, node, color, tint);
  for (const Effect& effect : effects) {
    // The copies are made before the texture is looked up, so a shadow or outline is the shape's
    // flat silhouette, not a tinted picture.
    UiShape copy = shape;
    copy.Min += effect.Offset;
    copy.Color = copy.TopColor = effect.Color;
    batch.AddShape(copy);
  }
  // An empty std::function would throw when called, hence the second test. A lookup that returns 0
  // leaves the shape in its plain colour.
  if (!image.Texture.empty() && textures) shape.Texture = textures(image.Texture);
  batch.AddShape(shape);
}

void DrawText(FontAtlas& fonts, const Text& text, const UiNode& node, const glm::vec4& color,
              const std::vector<Effect>& effects, UiBatch& batch) {
  thread_local std::vector<PlacedGlyph> glyphs;
  glyphs.clear();
  TextStyle style;
  style.Face = text.Face;
  style.PixelSize = text.FontSize * node.Scale.y;
  style.Alignment = text.Alignment;
  style.Wrap = text.Wrap;
  style.LineSpacing = text.LineSpacing;
  LayoutText(fonts, text.Content, style, node.Rect, glyphs);
  // The copies of the whole text go down before its first real glyph; glyph by glyph, one letter's
  // shadow could fall on its neighbour.
  for (const Effect& effect : effects)
    for (const PlacedGlyph& g : glyphs) batch.AddGlyph(g.Min + effect.Offset, g.Max + effect.Offset, g.UvMin, g.UvMax, g.Page, effect.Color);
  for (const PlacedGlyph& g : glyphs) batch.AddGlyph(g.Min, g.Max, g.UvMin, g.UvMax, g.Page, color);
}

void DrawFocusRing(const UiLayout& layout, const SceneObject& focused, UiBatch& batch) {
  const UiNode* node = layout.Find(&focused);
  if (!node) return;
  const float canvasScale = layout.Canvases()[static_cast<std::size_t>(node->CanvasIndex)].Scale;
  const float pad = std::max(2.0f, std::round(5.0f * canvasScale));
  float radius = pad + 2.0f;
  const Image* image = nullptr;
  for (int p = node->FirstPart; p < node->FirstPart + node->PartCount && !image; ++p)
    if (layout.Parts()[static_cast<std::size_t>(p)].Kind == UiPartKind::Image)
      image = static_cast<const Image*>(layout.Parts()[static_cast<std::size_t>(p)].Pointer);
  if (image) {
    if (image->Shape == SpriteShape::RoundedRectangle) radius = image->CornerRadius * std::min(node->Scale.x, node->Scale.y) + pad;
    // The shader clamps the radius to half the shorter side, so this huge value makes the ends
    // fully round.
    if (image->Shape == SpriteShape::Circle || image->Shape == SpriteShape::Ring) radius = 1e6f;
  }
  const float thickness = std::max(2.0f, std::round(3.0f * canvasScale));
  // A dark halo keeps the ring visible on light and dark widgets alike.
  UiShape halo;
  halo.Kind = UiShapeKind::Frame;
  // With pad 5 and thickness 3 the halo's band runs from 8 pixels outside the widget to 1 inside,
  // as a frame's thickness is measured inwards. The ring below covers 3.5 to 6.5 pixels outside,
  // leaving dark on both sides. Each radius grows by the same distance as its edge, which keeps
  // the corners concentric.
  halo.Min = node->Rect.Min - (pad + thickness);
  halo.Size = node->Rect.Size + 2.0f * (pad + thickness);
  halo.Radius = radius + thickness;
  halo.Thickness = thickness * 3.0f;
  halo.Color = halo.TopColor = {0.0f, 0.0f, 0.0f, 0.45f};
  batch.AddShape(halo);
  UiShape ring = halo;
  ring.Min = node->Rect.Min - pad - thickness * 0.5f;
  ring.Size = node->Rect.Size + 2.0f * pad + thickness;
  ring.Radius = radius + thickness * 0.5f;
  ring.Thickness = thickness;
  ring.Color = ring.TopColor = {1.0f, 0.84f, 0.2f, 1.0f};
  batch.AddShape(ring);
}

}  // namespace

UiBatchStats BuildUiBatch(const UiLayout& layout, FontAtlas& fonts, const SceneObject* focused,
                          const TextureLookup& textures, UiBatch& batch) {
  UiBatchStats stats;
  batch.Clear();
  const std::vector<UiNode>& nodes = layout.Nodes();
  const std::vector<UiPart>& parts = layout.Parts();
  thread_local std::vector<glm::vec4> tints;
  thread_local std::vector<Effect> effects;
  tints.resize(nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const UiNode& node = nodes[i];
    // Parents must come before their children in Nodes(): the buffer is kept between calls, so a
    // later parent's entry would still hold an old tint.
    glm::vec4 tint = node.Parent >= 0 ? tints[static_cast<std::size_t>(node.Parent)] : glm::vec4(1.0f);
    if (node.ButtonPart && node.ButtonPart->Enabled()) tint *= node.ButtonPart->CurrentTint();
    // Stored before the empty-size test, so children of a node without area still inherit the
    // tint.
    tints[i] = tint;
    if (node.Rect.Size.x <= 0.0f || node.Rect.Size.y <= 0.0f) continue;
    const auto first = parts.begin() + node.FirstPart, last = first + node.PartCount;
    const std::size_t firstVertex = batch.Vertices().size();
    for (auto graphicPart = first; graphicPart != last; ++graphicPart) {
      if (graphicPart->Kind != UiPartKind::Image && graphicPart->Kind != UiPartKind::Text) continue;
      const auto* graphic = static_cast<const Graphic*>(graphicPart->Pointer);
      if (!graphic->IsActiveAndEnabled()) continue;
      const glm::vec4 color = graphic->Color * tint;
      if (color.a <= 0.0f) continue;
      // Gathered anew for each graphic, because the effects' alpha depends on that graphic's
      // colour.
      effects.clear();
      for (auto effect = first; effect != last; ++effect)
        if ((effect->Kind == UiPartKind::Shadow || effect->Kind == UiPartKind::Outline) && effect->Pointer->IsActiveAndEnabled())
          CollectEffects(*static_cast<const Shadow*>(effect->Pointer), effect->Kind == UiPartKind::Outline, node.Scale, color.a, effects);
      if (graphicPart->Kind == UiPartKind::Image) {
        DrawImage(*static_cast<const Image*>(graphic), node, color, tint, effects, textures, batch);
        ++stats.Images;
      } else {
        DrawText(fonts, *static_cast<const Text*>(graphic), node, color, effects, batch);
        ++stats.Texts;
      }
    }
    // Runs once the node's effects and graphics are all in, so shadow offsets turn with the node.
    if (node.Turned) batch.Turn(firstVertex, node.TurnLinear, node.TurnOffset);
  }
  if (focused) DrawFocusRing(layout, *focused, batch);
  return stats;
}

}  // namespace dm
