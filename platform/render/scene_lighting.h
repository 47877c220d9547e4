#pragma once
// The per-frame uniform block shared by every scene shader (std140; vec4 and mat4 only, so the
// C++ layout matches), and how it is filled from the environment and the scene's sun.
#include <glm/glm.hpp>

#include "platform/render/render_components.h"
#include "platform/render/render_environment.h"

namespace dm {

struct FrameUniforms {
  glm::mat4 ViewProjection{1.0f};
  glm::mat4 InverseViewProjection{1.0f};
  glm::mat4 LightViewProjection{1.0f};
  glm::vec4 CameraPosition{0.0f};
  glm::vec4 CameraRight{1, 0, 0, 0};
  glm::vec4 CameraUp{0, 1, 0, 0};
  glm::vec4 CameraForward{0, 0, 1, 0};
  glm::vec4 SunDirection{0, 1, 0, 1};
  glm::vec4 SunColor{1.0f};
  glm::vec4 SkyAmbient{0.2f};
  glm::vec4 GroundAmbient{0.1f};
  glm::vec4 FogColor{0.5f};
  glm::vec4 ShadowParams{0.0f};
  glm::vec4 SkyZenith{0.0f};
  glm::vec4 SkyHorizon{0.0f};
  glm::vec4 CloudColor{1.0f};
  glm::vec4 MoonDirection{0.0f};
  glm::vec4 Misc{0.0f, 1.0f, 0.0f, 0.0f};
};
static_assert(sizeof(FrameUniforms) == 3 * 64 + 15 * 16, "the Frame block is std140: vec4 and mat4 only");

struct SceneLight {
  glm::vec3 Travel{0, -1, 0};   // the way the light goes
  float Strength = 0.0f;        // effective intensity; 0 when below the horizon
  bool CastsShadows = true;
};

// Fills the lighting, fog and sky fields. `sun` is the scene's light, if any, which wins over
// the environment's sun direction and colour. Returns the light that casts shadows.
SceneLight FillLighting(FrameUniforms& frame, const RenderEnvironment& environment, const DirectionalLight* sun,
                        int skyDetail, double seconds);

// How much the lamps count for under this frame's sun (or moon) and sky: 1 in the dark,
// about a fifth under a clear noon sun. The picture is that of an eye adapted to the daylight,
// against which headlights barely show; the environment's own values already are.
float LampAdaptation(const FrameUniforms& frame);

glm::vec3 SrgbToLinear(glm::vec3 c);

// Light reaching a surface square to the sun at intensity 1, in linear units. Chosen so that
// mid-grey paint under a noon sun sits in the linear part of the tone curve; lamps use it too,
// so that Intensity 1 next to a lamp lights like the noon sun.
inline constexpr float SunScale = 1.7f;

}  // namespace dm
