/*
 * Builds the GLSL text for the renderer's four programs: lit meshes, the sun's shadow map, the sky
 * and particles. Shared chunks are raw string constants, and the small functions at the end join
 * them with a shader body, in an order where names are declared before they are used. Values that
 * hold for a whole frame reach the shaders through the Frame uniform block, so a vertex and
 * fragment pair sees the same camera, sun and fog. Lit fragments are also specialised by #define
 * lines built from a LitVariant. The returned strings carry no #version line or default
 * precisions; whoever compiles them must put those first.
 */
#include "platform/render/shader_sources.h"

#include "platform/render/local_lights.h"

// Colours arrive as the designers picked them (sRGB); lighting happens in linear light and the
// result is tone-mapped gently and encoded back for the 8-bit framebuffer.
namespace dm::Shaders {
namespace {

// The layout is a contract with the code that fills the buffer. It holds only mat4 and vec4
// members, so std140 adds no padding: 3 * 64 + 15 * 16 = 432 bytes, in this order. The w slots
// carry unrelated scalars to keep it so; a bare float or vec3 put in between could shift what
// follows. SunDirection and MoonDirection are used without normalising, so they must arrive with
// unit length.
const char* const FrameBlock = R"GLSL(
layout(std140) uniform Frame {
  mat4 ViewProjection;
  mat4 InverseViewProjection;
  mat4 LightViewProjection;
  vec4 CameraPosition;   // xyz; w 1 for orthographic cameras
  vec4 CameraRight;
  vec4 CameraUp;
  vec4 CameraForward;
  vec4 SunDirection;     // towards the sun; w how far above the horizon it shows (0..1)
  vec4 SunColor;         // linear, intensity applied
  vec4 SkyAmbient;       // linear light from above
  vec4 GroundAmbient;    // linear light bounced from below
  vec4 FogColor;         // linear; w fog density per metre
  vec4 ShadowParams;     // x mode (0 off, 1 hard, 2 soft), y metres per texel, z reach, w 1/map size
  vec4 SkyZenith;        // linear; w cloud cover
  vec4 SkyHorizon;       // linear; w star visibility
  vec4 CloudColor;       // linear; w sky detail (0, 1, 2)
  vec4 MoonDirection;    // towards the moon; w intensity
  vec4 Misc;             // x wetness, y exposure, z seconds, w lightning flash
};
)GLSL";

// Point and spot lamps near the camera (local_lights.h). Unused entries past LightCount.x are
// never read.
const char* const LocalLightsBlock = R"GLSL(
layout(std140) uniform LocalLights {
  vec4 LightCount;                                // x entries in use
  vec4 LightPositionRange[MAX_LOCAL_LIGHTS];      // xyz world; w 1 / range squared
  vec4 LightColorOuter[MAX_LOCAL_LIGHTS];         // linear, intensity applied; w cos of the outer half-angle
  vec4 LightDirectionInner[MAX_LOCAL_LIGHTS];     // xyz the way a spot shines; w cos of the inner half-angle
};

// The light of lamp i arriving at p (before the surface's angle to it), and the way to it.
// Over distance it fades like a lamp of some size, to a fifth by half its range, and then to
// nothing at the range itself with no slope left there to show a rim; a spot's cone fades
// from its inner to its outer edge.
vec3 LampLight(int i, vec3 p, out vec3 toLamp) {
  vec3 d = LightPositionRange[i].xyz - p;
  float d2 = dot(d, d);
  toLamp = d * inversesqrt(max(d2, 1e-8));
  float x2 = d2 * LightPositionRange[i].w;
  if (x2 >= 1.0) return vec3(0.0);
  float fall = (1.0 - x2) * (1.0 - x2) / (1.0 + 8.0 * x2);
  float cone = smoothstep(LightColorOuter[i].w, LightDirectionInner[i].w, dot(-toLamp, LightDirectionInner[i].xyz));
  return LightColorOuter[i].rgb * (fall * cone);
}
)GLSL";

// Needs FrameBlock ahead of it, for Misc, CameraPosition and FogColor. The shoulder meets the
// straight part at 0.8 with the same slope, so no band shows, and it approaches 1 without passing
// it: at exposure 1, a channel of 1.0 gives 0.8 + 0.2 * (1 - exp(-1)) = 0.926, encoded to about
// 0.97. Fog falls with the square of density times distance: at density 0.01, a point 100 m away
// keeps exp(-1), about 37%, of its own colour. ToLinear clamps first because pow is undefined for
// a negative base.
const char* const ColorHelpers = R"GLSL(
vec3 ToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }

// Linear below 0.8, then a soft shoulder: bright sun on pale paint keeps its shape instead of
// clipping to flat white.
vec3 ToneMap(vec3 c) {
  c *= Misc.y;
  vec3 over = max(c - vec3(0.8), vec3(0.0));
  vec3 shoulder = vec3(0.8) + 0.2 * (vec3(1.0) - exp(-over / 0.2));
  return pow(mix(c, shoulder, step(vec3(0.8), c)), vec3(1.0 / 2.2));
}

vec3 ApplyFog(vec3 color, vec3 worldPosition) {
  vec3 d = (worldPosition - CameraPosition.xyz) * FogColor.w;
  float visible = exp(-dot(d, d));
  return mix(FogColor.rgb, color, visible);
}
)GLSL";

// Locations 0 to 3 come from the mesh and 4 to 10 from the instance, the model matrix arriving as
// four columns. The cofactor matrix needs no division, so an axis scaled to zero brings no
// infinities. With scale (2, 1, 1) it is diag(1, 2, 2), turning a normal (1, 1, 0) into (1, 2, 0),
// which leans away from the stretched axis as it should. Its length is left as it falls, since the
// fragment shader normalises after interpolation. vUv has two readings there: pattern shares for
// Detail, picture coordinates for SCREEN.
const char* const LitVertexBody = R"GLSL(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iEmissive;   // rgb; w 1 when unlit
layout(location = 10) in vec4 iParams;    // x roughness, y receives shadows, z detail scale, w ripples

out vec3 vWorldPosition;
out vec3 vNormal;
out vec4 vColor;
out vec4 vEmissive;
out vec4 vParams;
out vec2 vUv;

void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  mat3 m = mat3(model);
  // The cofactor matrix: the inverse transpose up to scale, so stretched boxes keep their
  // normals square to their faces; the determinant's sign keeps mirrored objects right.
  mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  float handedness = dot(m[0], cross(m[1], m[2])) < 0.0 ? -1.0 : 1.0;
  vNormal = cofactor * aNormal * handedness;
  vWorldPosition = world.xyz;
  // To linear light once a vertex rather than once a pixel (colours vary slowly over a mesh).
  vec4 color = aColor * iColor;
  vColor = vec4(ToLinear(color.rgb), color.a);
  vEmissive = vec4(ToLinear(iEmissive.rgb), iEmissive.w);
  vParams = iParams;
  vUv = aUv;
  gl_Position = ViewProjection * world;
}
)GLSL";

// The sun's shadow scales only its own diffuse and specular light; ambient and lamps stay. A face
// turned from the sun skips the lookup, as its direct light is zero anyway. The normal offset runs
// from 1.2 texels facing the sun to 2.7 at grazing: 0.12 to 0.27 m for a 0.1 m texel. With a reach
// of 100 m, shadows fade from 80 m and are gone at 100 m, matching the early return there. Wetness
// must change albedo and roughness before shininess is derived: roughness 0.5 gives 67, full
// wetness brings it to 0.2 and so 103.6. Unlit surfaces skip lighting but still take fog.
const char* const LitFragmentBody = R"GLSL(
uniform sampler2DShadow uShadowMap;
#if DETAIL || SCREEN
uniform sampler2D uDetail;
#endif

in vec3 vWorldPosition;
in vec3 vNormal;
in vec4 vColor;
in vec4 vEmissive;
in vec4 vParams;
in vec2 vUv;
out vec4 FragColor;

#if DETAIL
// The detail map's three patterns mixed by the mesh's shares, at two scales; 1 on average.
float Detail() {
  vec2 p = vWorldPosition.xz * vParams.z;
  vec3 fine = texture(uDetail, p).rgb;
  vec3 coarse = texture(uDetail, p * 0.173 + vec2(0.37, 0.61)).rgb;
  vec3 w = vec3(max(1.0 - vUv.x - vUv.y, 0.0), vUv.x, vUv.y);
  float d = dot(w, fine * 0.65 + coarse * 0.35) / max(w.x + w.y + w.z, 1e-3);
  // Fades towards the distance, where a pattern would only shimmer.
  float fade = 1.0 - smoothstep(60.0, 220.0, length(vWorldPosition - CameraPosition.xyz));
  return mix(1.0, 0.35 + 1.3 * d, fade);
}
#endif

#if SHADOW_MODE == 2
const vec2 Ring[8] = vec2[8](vec2(-0.4, -0.9), vec2(0.9, -0.4), vec2(0.4, 0.9), vec2(-0.9, 0.4),
                             vec2(-1.3, -1.3), vec2(1.3, -1.3), vec2(1.3, 1.3), vec2(-1.3, 1.3));
#endif

float SunShadow(vec3 n, float nDotL) {
#if SHADOW_MODE == 0
  return 1.0;
#else
  // The variant with soft shadows also stands in for the others (should one fail to build):
  // it still obeys the frame's mode.
  if (ShadowParams.x < 0.5 || vParams.y < 0.5) return 1.0;
  // Normal offset: step off the surface by about a texel (more where the light grazes it) so
  // a face never shadows itself, without pushing the shadow away from its caster.
  float texel = ShadowParams.y;
  vec3 p = vWorldPosition + n * texel * (1.2 + 1.5 * (1.0 - nDotL));
  vec4 ls = LightViewProjection * vec4(p, 1.0);
  vec3 uvz = ls.xyz * 0.5 + 0.5;
  if (uvz.x <= 0.0 || uvz.x >= 1.0 || uvz.y <= 0.0 || uvz.y >= 1.0 || uvz.z >= 1.0) return 1.0;
  // Shadows fade out before the edge of the area the map covers.
  vec3 toCamera = vWorldPosition - CameraPosition.xyz;
  float distanceSquared = dot(toCamera, toCamera);
  float reach = ShadowParams.z;
  if (distanceSquared >= reach * reach) return 1.0;
#if SHADOW_MODE == 1
  float lit = texture(uShadowMap, uvz);
#else
  // Eight bilinear comparisons on two rings (each tap a 2x2-texel filter of its own): as soft
  // an edge as a wide disc of taps, with no stair of the map's texels left along it, for
  // two thirds less lookups.
  float lit;
  if (ShadowParams.x < 1.5) {
    lit = texture(uShadowMap, uvz);
  } else {
    vec2 t = ShadowParams.ww;
    float sum = 0.0;
    for (int i = 0; i < 8; ++i) sum += texture(uShadowMap, vec3(uvz.xy + Ring[i] * t, uvz.z));
    lit = sum * 0.125;
  }
#endif
  float fade = smoothstep(0.8 * reach, reach, sqrt(distanceSquared));
  return mix(lit, 1.0, fade);
#endif
}

// Normalised Blinn-Phong with Schlick's Fresnel, for the sun and the lamps alike.
float Specular(vec3 n, vec3 l, vec3 v, float shininess, float roughness) {
  vec3 h = normalize(l + v);
  float x = 1.0 - max(dot(h, v), 0.0);
  float x2 = x * x;
  float fresnel = 0.04 + 0.96 * (x2 * x2 * x);
  return fresnel * pow(max(dot(n, h), 0.0), shininess) * (shininess + 8.0) / 25.0 * (1.0 - roughness);
}

void main() {
  vec3 albedo = vColor.rgb;
#if DETAIL
  // The full variant stands in for every material, so it still asks whether this one has a map.
  if (vParams.z > 0.0) albedo *= Detail();
#endif
#if SCREEN
  // The picture was tone-mapped when it was drawn; back to linear for the unlit output.
  albedo *= pow(texture(uDetail, vUv).rgb, vec3(2.2));
#endif
  vec3 emissive = vEmissive.rgb;
  vec3 color;
  if (vEmissive.w > 0.5) {
    color = albedo + emissive;
  } else {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
#if RIPPLES
    if (vParams.w > 0.0) {
      // Two trains of small waves crossing, drifting with the seconds.
      vec2 p = vWorldPosition.xz;
      float t = Misc.z;
      vec2 slope = vec2(cos(p.x * 0.9 + p.y * 0.2 + t * 1.7) + 0.6 * cos(p.x * 0.37 - p.y * 0.52 + t * 1.1),
                        sin(p.y * 0.8 - p.x * 0.3 - t * 1.3) + 0.6 * sin(p.y * 0.41 + p.x * 0.29 + t * 0.9));
      n = normalize(n + vParams.w * vec3(slope.x, 0.0, slope.y));
    }
#endif
    vec3 l = SunDirection.xyz;
    vec3 v = normalize(CameraPosition.xyz - vWorldPosition);
    float wet = Misc.x;
    albedo *= mix(1.0, 0.6, wet);
    float roughness = mix(vParams.x, 0.2, wet);
    float nDotL = max(dot(n, l), 0.0);
    float shadow = nDotL > 0.0 ? SunShadow(n, nDotL) : 1.0;
    vec3 ambient = mix(GroundAmbient.rgb, SkyAmbient.rgb, n.y * 0.5 + 0.5) + vec3(0.8, 0.85, 1.0) * Misc.w;
    float shininess = mix(128.0, 6.0, roughness);
#if GLOSS
    float specular = Specular(n, l, v, shininess, roughness);
#else
    float specular = 0.0;
#endif
    vec3 direct = SunColor.rgb * nDotL * shadow;
    vec3 lamps = vec3(0.0), lampGloss = vec3(0.0);
#if LAMPS
    int lampCount = int(LightCount.x);
    for (int i = 0; i < MAX_LOCAL_LIGHTS; ++i) {
      if (i >= lampCount) break;
      vec3 toLamp;
      vec3 received = LampLight(i, vWorldPosition, toLamp) * max(dot(n, toLamp), 0.0);
      lamps += received;
#if GLOSS
      lampGloss += received * Specular(n, toLamp, v, shininess, roughness);
#endif
    }
#endif
    color = albedo * (ambient + direct + lamps) + direct * specular + lampGloss + emissive;
  }
#if FOG
  color = ApplyFog(color, vWorldPosition);
#endif
  // Unlit surfaces show their colour as picked (markers, screens, backdrops): no tone curve.
  vec3 encoded = vEmissive.w > 0.5 ? pow(color, vec3(1.0 / 2.2)) : ToneMap(color);
  FragColor = vec4(encoded, vColor.a);
}
)GLSL";

// Reads the matrix columns at the same locations as the lit vertex shader, so one vertex layout
// can feed both; a change to either must be made in both. SunShadow projects with the same
// LightViewProjection and does not divide by w, so that matrix has to be orthographic, leaving w
// at 1. A perspective light would put lookups in the wrong place.
const char* const ShadowVertexBody = R"GLSL(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;

void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  gl_Position = LightViewProjection * (model * vec4(aPosition, 1.0));
}
)GLSL";

// Only the depth the rasteriser writes matters for the shadow map; the colour is a constant. No
// vertex colour or alpha comes in, so a translucent caster throws as full a shadow as a solid one.
const char* const ShadowFragmentBody = R"GLSL(
out vec4 FragColor;
void main() { FragColor = vec4(1.0); }
)GLSL";

// Takes no attributes: drawn as three vertices, IDs 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3),
// a triangle whose middle covers the screen without a diagonal seam. With z equal to w the depth
// lands on 1, so over a depth buffer cleared to 1 the test must accept equal values or be off. The
// ray is not normalised here, because that would break its linear interpolation; the fragment
// shader does it.
const char* const SkyVertexBody = R"GLSL(
out vec3 vRay;
void main() {
  // One triangle covering the screen, at the far plane.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  // The view ray from the near to the far plane. Under a perspective or orthographic
  // projection the unprojected points' w does not vary across the screen, so the ray is
  // linear in screen position: worked out at the corners, interpolated exactly between.
  vec4 a = InverseViewProjection * vec4(p, -1.0, 1.0);
  vec4 b = InverseViewProjection * vec4(p, 1.0, 1.0);
  vRay = b.xyz / b.w - a.xyz / a.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)GLSL";

// Layers go on from far to near, and the order matters: stars, moon and sun are added first so
// that the clouds, mixed in afterwards, can cover them, and haze then veils the clouds too. Detail
// 0 keeps the gradient, both discs and the haze; 1 adds clouds; 2 adds the sun's glow, the stars
// and the moon's halo. Cover moves the noise threshold: at 0.5 clouds begin at 0.4 and are dense
// by 0.8. The 0.08 added to h keeps the cloud projection finite at the horizon. Haze reaches full
// strength from a fog density of 1/700, about 0.0014.
const char* const SkyFragmentBody = R"GLSL(
in vec3 vRay;
out vec4 FragColor;

float Hash(vec2 p) {
  p = fract(p * vec2(123.34, 456.21));
  p += dot(p, p + 45.32);
  return fract(p.x * p.y);
}

float Hash3(vec3 p) {
  p = fract(p * 0.1031);
  p += dot(p, p.zyx + 31.32);
  return fract((p.x + p.y) * p.z);
}

float Noise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), u.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), u.x), u.y);
}

float Clouds(vec2 p) {
  float sum = 0.0;
  float amplitude = 0.55;
  for (int i = 0; i < 5; ++i) {
    sum += amplitude * Noise(p);
    p = p * 2.03 + vec2(17.1, 9.2);
    amplitude *= 0.5;
  }
  return sum;
}

void main() {
  vec3 dir = normalize(vRay);
  float h = dir.y;
  float detail = CloudColor.w;

  vec3 sky = mix(SkyHorizon.rgb, SkyZenith.rgb, pow(clamp(h, 0.0, 1.0), 0.45));
  // Below the horizon the haze deepens a little, so a camera looking down past the terrain's
  // edge sees ground-like haze rather than a mirrored sky.
  sky = mix(sky, SkyHorizon.rgb * 0.8 + GroundAmbient.rgb * 0.2, smoothstep(0.0, -0.3, h));

  vec3 sunDir = SunDirection.xyz;
  float cosSun = max(dot(dir, sunDir), 0.0);
  float sunUp = SunDirection.w;
  if (detail > 1.5) sky += SunColor.rgb * (0.18 * pow(cosSun, 8.0) + 0.35 * pow(cosSun, 90.0)) * sunUp;

  float night = SkyHorizon.w;
  if (detail > 1.5 && night > 0.0 && h > 0.0) {
    // One candidate star per cell of a fine grid over the sky, at a random spot in its cell,
    // drawn as a small soft point rather than a whole cell.
    vec3 p = dir * 420.0;
    vec3 cell = floor(p);
    float chance = Hash3(cell);
    if (chance > 0.985) {
      vec3 spot = cell + vec3(Hash3(cell + 11.0), Hash3(cell + 23.0), Hash3(cell + 37.0));
      float d = length(p - spot);
      float brightness = (chance - 0.985) / 0.015;
      float twinkle = 0.8 + 0.2 * sin(Misc.z * 2.5 + chance * 300.0);
      sky += vec3(0.9, 0.93, 1.0) * smoothstep(0.45, 0.0, d) * (0.35 + 0.9 * brightness) * twinkle *
             night * smoothstep(0.0, 0.25, h);
    }
  }

  float moon = MoonDirection.w;
  if (moon > 0.0) {
    float cosMoon = dot(dir, MoonDirection.xyz);
    sky += vec3(0.9, 0.92, 1.0) * moon * (smoothstep(0.99982, 0.99988, cosMoon) * 1.5 +
                                          (detail > 1.5 ? 0.05 * pow(max(cosMoon, 0.0), 90.0) : 0.0));
  }

  float sunDisc = smoothstep(0.99955, 0.99975, cosSun) * sunUp;
  sky += SunColor.rgb * sunDisc * 4.0;

  float cover = SkyZenith.w;
  if (detail > 0.5 && cover > 0.001 && h > 0.0) {
    vec2 uv = dir.xz / (h + 0.08) * 1.6 + vec2(Misc.z * 0.004, Misc.z * 0.0015);
    float n = Clouds(uv);
    float density = smoothstep(1.0 - cover * 0.9 - 0.15, 1.0 - cover * 0.9 + 0.25, n);
    density *= smoothstep(0.0, 0.12, h);
    float thickness = smoothstep(0.3, 1.0, n) * (0.4 + 0.6 * cover);
    vec3 lit = CloudColor.rgb * (SkyAmbient.rgb * 1.1 + SunColor.rgb * 0.55 * (1.0 - 0.6 * thickness));
    lit += SunColor.rgb * 0.3 * pow(cosSun, 6.0) * (1.0 - thickness) * sunUp;
    sky = mix(sky, lit, density * (0.55 + 0.45 * cover));
    sky *= mix(1.0, 0.7, cover * cover * 0.6);
  }

  // The fog meets the sky at the horizon, so distant hills fade into it rather than cut out.
  float haze = clamp(FogColor.w * 700.0, 0.0, 1.0) * (1.0 - smoothstep(-0.02, 0.14, h));
  sky = mix(sky, FogColor.rgb, haze);
  sky += vec3(0.8, 0.85, 1.0) * Misc.w * 0.6;
  FragColor = vec4(ToneMap(sky), 1.0);
}
)GLSL";

// The corners come from gl_VertexID: 0 to 3 give (-1, -1), (1, -1), (-1, 1) and (1, 1), the order
// of a triangle strip, drawn once per instance. A streak is size wide and as long as 0.045 s of
// travel, but at least twice its width: at 10 m/s and size 0.02 it is 0.45 m long. Two fallbacks
// avoid normalising a zero vector: a particle at rest points up, and one flying straight along the
// view takes the camera's right as its side. Lamps are summed at the corners and interpolated,
// which spares the loop per pixel where sprites overlap.
const char* const ParticleVertexBody = R"GLSL(
layout(location = 0) in vec4 iPositionSize;
layout(location = 1) in vec4 iColor;
layout(location = 2) in vec4 iVelocity;   // xyz; w 1 for a streak along the velocity

out vec2 vCorner;
out vec4 vColor;
out vec3 vWorldPosition;
out float vStreak;
out vec3 vLampLight;

void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
  vec3 centre = iPositionSize.xyz;
  float size = iPositionSize.w;
  vec3 offset;
  if (iVelocity.w > 0.5) {
    float speed = length(iVelocity.xyz);
    vec3 axis = speed > 1e-4 ? iVelocity.xyz / speed : vec3(0.0, 1.0, 0.0);
    vec3 toCamera = normalize(CameraPosition.xyz - centre);
    vec3 side = cross(axis, toCamera);
    side = length(side) > 1e-4 ? normalize(side) : CameraRight.xyz;
    float lengthMetres = max(size * 2.0, speed * 0.045);
    offset = side * corner.x * size * 0.5 + axis * corner.y * lengthMetres * 0.5;
  } else {
    offset = (CameraRight.xyz * corner.x + CameraUp.xyz * corner.y) * size * 0.5;
  }
  vCorner = corner;
  vColor = iColor;
  vStreak = iVelocity.w;
  vWorldPosition = centre + offset;
  // Lamps light a sprite from every side, at about half strength, as the sun does below.
  vLampLight = vec3(0.0);
  int lampCount = int(LightCount.x);
  for (int i = 0; i < MAX_LOCAL_LIGHTS; ++i) {
    if (i >= lampCount) break;
    vec3 toLamp;
    vLampLight += LampLight(i, vWorldPosition, toLamp) * 0.5;
  }
  gl_Position = ViewProjection * vec4(vWorldPosition, 1.0);
}
)GLSL";

const char* const ParticleFragmentBody = R"GLSL(
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorldPosition;
in float vStreak;
in vec3 vLampLight;
out vec4 FragColor;

void main() {
  float shape;
  if (vStreak > 0.5)
    shape = (1.0 - abs(vCorner.x)) * (1.0 - vCorner.y * vCorner.y);
  else
    shape = 1.0 - smoothstep(0.2, 1.0, length(vCorner));
  float alpha = vColor.a * shape;
  if (alpha < 0.003) discard;
  vec3 light = SkyAmbient.rgb * 0.9 + SunColor.rgb * 0.45 + vec3(0.8, 0.85, 1.0) * Misc.w + vLampLight;
  vec3 color = ApplyFog(ToLinear(vColor.rgb) * light, vWorldPosition);
  FragColor = vec4(ToneMap(color), alpha);
}
)GLSL";

// FrameBlock must come before ColorHelpers, whose functions read its members, and both before the
// body that calls them.
std::string Compose(const char* body) { return std::string(FrameBlock) + ColorHelpers + body; }

// With the lamps' block and helper, sized by the renderer's budget.
std::string ComposeLit(const char* body) {
  // The define comes first because the block's array sizes and the lamp loops depend on it. Taking
  // it from MaxLocalLights ties the shader to the C++ constant. In std140 the block takes 16 + 48
  // * N bytes, so a budget of 8 would need 400; OpenGL guarantees only 16384 bytes per block,
  // which caps N at 341.
  return "#define MAX_LOCAL_LIGHTS " + std::to_string(MaxLocalLights) + "\n" + FrameBlock + LocalLightsBlock +
         ColorHelpers + body;
}

}  // namespace

// One vertex shader serves every lit variant, since its outputs do not depend on the defines. It
// needs ColorHelpers for ToLinear but no lamps, which are worked out per pixel.
std::string LitVertex() { return Compose(LitVertexBody); }
std::string LitFragment(const LitVariant& variant) {
  // Each switch is written out even when it is off, because GLSL does not read an undefined name
  // in #if as 0. ShadowMode must be 0, 1 or 2: a 3 would reach the soft branch, yet Ring is
  // declared only for 2, and the shader would not compile.
  const std::string defines = "#define SHADOW_MODE " + std::to_string(variant.ShadowMode) + "\n#define LAMPS " +
                              (variant.Lamps ? "1" : "0") + "\n#define FOG " + (variant.Fog ? "1" : "0") +
                              "\n#define DETAIL " + (variant.Detail ? "1" : "0") + "\n#define RIPPLES " +
                              (variant.Ripples ? "1" : "0") + "\n#define SCREEN " + (variant.Screen ? "1" : "0") +
                              "\n#define GLOSS " + (variant.Gloss ? "1" : "0") + "\n";
  // The lamps' block is included even when LAMPS is 0. A std140 block counts as active though
  // unread, so its index can be looked up and bound alike in all variants.
  return defines + ComposeLit(LitFragmentBody);
}
// Calls no colour helper, so the Frame block alone is enough.
std::string ShadowVertex() { return std::string(FrameBlock) + ShadowVertexBody; }
std::string ShadowFragment() { return ShadowFragmentBody; }
std::string SkyVertex() { return std::string(FrameBlock) + SkyVertexBody; }
std::string SkyFragment() { return Compose(SkyFragmentBody); }
// The lamp loop runs in the vertex stage, so this half needs the lamps' block, while the fragment
// half gets by with the interpolated vLampLight.
std::string ParticleVertex() { return ComposeLit(ParticleVertexBody); }
std::string ParticleFragment() { return Compose(ParticleFragmentBody); }

}  // namespace dm::Shaders
