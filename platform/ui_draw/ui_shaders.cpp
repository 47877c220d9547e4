/*
 * Places interface quads on the screen and works out each pixel's colour and coverage. The vertex
 * stage passes the shape's description through, and the fragment stage picks a distance formula by
 * kind, turns the distance into coverage, and multiplies that by the fill's share. A ring of half
 * size 20 and thickness 4, for example, has distance 0 at radii 16 and 20 and is solid between
 * them. Glyphs skip all this and read coverage from the atlas. Kinds and methods arrive as floats,
 * so they are compared at half steps.
 */
#include "platform/ui_draw/ui_shaders.h"

namespace dm::UiShaders {

// Maps pixels with y down to clip space with y up: on a 1920 by 1080 screen, (480, 270) becomes
// (-0.5, 0.5). The flat outputs hold the same value at a quad's four corners and need no
// interpolation, while vLocal, vUv and vColor are interpolated; blending the corner colours is
// what makes a vertical gradient. The locations must agree with the attribute calls in
// UiRenderer::Initialize.
const char* const Vertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aHalf;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aFill;
layout(location = 5) in vec2 aUv;
layout(location = 6) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vLocal;
out vec2 vUv;
out vec4 vColor;
flat out vec2 vHalf;
flat out vec4 vShape;
flat out vec4 vFill;
void main() {
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
  vLocal = aLocal;
  vHalf = aHalf;
  vShape = aShape;
  vFill = aFill;
  vUv = aUv;
  vColor = aColor;
}
)";

// Distances are in pixels, so an edge's coverage is simply 0.5 - distance: one pixel of
// anti-aliasing at any size, no derivatives needed.
const char* const Fragment = R"(
#ifdef GL_ES
precision mediump sampler2DArray;
#endif
uniform sampler2DArray uAtlas;
uniform sampler2D uTexture;
in vec2 vLocal;
in vec2 vUv;
in vec4 vColor;
flat in vec2 vHalf;
flat in vec4 vShape;
flat in vec4 vFill;
out vec4 oColor;

float RoundBox(vec2 p, vec2 b, float r) {
  r = clamp(r, 0.0, min(b.x, b.y));
  vec2 q = abs(p) - b + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

float FillCoverage() {
  float method = vFill.x;
  float amount = vFill.y;
  if (method < 0.5) return 1.0;
  if (method < 2.5) {
    // Horizontal (origin 0 left, 1 right) or vertical (origin 0 bottom, 1 top).
    float p = method < 1.5 ? vLocal.x : vLocal.y;
    float h = method < 1.5 ? vHalf.x : vHalf.y;
    float d = vFill.z < 0.5 ? p - (-h + 2.0 * h * amount) : (h - 2.0 * h * amount) - p;
    return clamp(0.5 - d, 0.0, 1.0);
  }
  if (amount >= 1.0) return 1.0;
  if (amount <= 0.0) return 0.0;
  // Radial: origin 0 bottom, 1 right, 2 top, 3 left.
  vec2 start = vFill.z < 0.5 ? vec2(0.0, -1.0) : (vFill.z < 1.5 ? vec2(1.0, 0.0) : (vFill.z < 2.5 ? vec2(0.0, 1.0) : vec2(-1.0, 0.0)));
  float counter = atan(start.x * vLocal.y - start.y * vLocal.x, dot(start, vLocal));
  float a = vFill.w > 0.5 ? -counter : counter;
  if (a < 0.0) a += 6.28318530718;
  return clamp(0.5 - (a - amount * 6.28318530718) * length(vLocal), 0.0, 1.0);
}

void main() {
  float kind = vShape.x;
  vec4 color = vColor;
  float coverage;
  if (kind > 2.5 && kind < 3.5) {
    coverage = texture(uAtlas, vec3(vUv, vShape.w)).r;
  } else {
    float d;
    if (kind < 0.5) {
      d = RoundBox(vLocal, vHalf, vShape.y);
    } else if (kind < 1.5) {
      d = length(vLocal) - min(vHalf.x, vHalf.y);
    } else if (kind < 2.5) {
      float r = min(vHalf.x, vHalf.y);
      float t = clamp(vShape.z, 0.0, r);
      d = abs(length(vLocal) - (r - 0.5 * t)) - 0.5 * t;
    } else {
      float t = vShape.z;
      d = abs(RoundBox(vLocal, vHalf, vShape.y) + 0.5 * t) - 0.5 * t;
    }
    coverage = clamp(0.5 - d, 0.0, 1.0) * FillCoverage();
    if (kind < 0.5 && vShape.z < 0.0) {
      // Gradients step in visible bands at 8 bits per channel; a pixel's worth of noise hides them.
      float noise = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
      color.rgb += (noise - 0.5) / 255.0;
    }
    if (vShape.w < -1.5) color *= texture(uTexture, vUv);
  }
  oColor = vec4(color.rgb, color.a * coverage);
}
)";

}  // namespace dm::UiShaders
