#pragma once
// Which point and spot lights shade a camera's view, and how they reach the shaders. Shading is
// forward with a fixed budget: each camera takes at most MaxLocalLights, chosen among the lights
// whose reach touches its view by their influence there, so the player's own headlights win
// over a street lamp down the road, and a lamp behind a mirror camera costs that camera nothing.
// Which ones win can change as the camera moves; a light that drops out goes off at once.
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/render_scene.h"

namespace dm {

inline constexpr int MaxLocalLights = 8;

// How much a light can matter to a view from `eye`: intensity times its brightest channel,
// scaled by Range / (Range + distance). Reach counts as much as nearness: a long headlight
// beam matters more than a tail lamp's glow at the same distance.
float LightInfluence(const LightItem& light, glm::vec3 eye);

// A sphere holding everything the light reaches; a narrow spot's cone fits a smaller one
// ahead of the lamp.
void LightBounds(const LightItem& light, glm::vec3* centre, float* radius);

// Indices into `lights` of those that shade a view, the most influential first (equal ones in
// walk order), at most MaxLocalLights.
void ChooseLocalLights(const std::vector<LightItem>& lights, glm::vec3 eye, const glm::mat4& viewProjection,
                       std::vector<std::size_t>& chosen);

// The LocalLights block of the lit and particle shaders (std140; vec4 only, so the C++ layout
// matches).
struct LocalLightUniforms {
  glm::vec4 Count{0.0f};                     // x how many entries are in use
  glm::vec4 PositionRange[MaxLocalLights];   // xyz world position; w 1 / range²
  glm::vec4 ColorOuter[MaxLocalLights];      // linear colour x intensity; w cos of the outer half-angle
  glm::vec4 DirectionInner[MaxLocalLights];  // xyz the way a spot shines; w cos of the inner half-angle
};
static_assert(sizeof(LocalLightUniforms) == (1 + 3 * MaxLocalLights) * 16, "the LocalLights block is std140: vec4 only");

// Point lights get cone limits every direction passes. Every lamp's light is scaled by
// `adaptation` (LampAdaptation in scene_lighting.h).
void PackLocalLights(const std::vector<LightItem>& lights, const std::vector<std::size_t>& chosen, float adaptation,
                     LocalLightUniforms& out);

}  // namespace dm
