#include "platform/render/local_lights.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/render/frustum.h"
#include "platform/render/scene_lighting.h"

namespace dm {
namespace {

float HalfAngleCosine(float fullDegrees) { return std::cos(glm::radians(fullDegrees * 0.5f)); }

}  // namespace

float LightInfluence(const LightItem& light, glm::vec3 eye) {
  const float brightest = std::max({light.Color.r, light.Color.g, light.Color.b});
  return light.Intensity * brightest * light.Range / (light.Range + glm::distance(eye, light.Position));
}

void LightBounds(const LightItem& light, glm::vec3* centre, float* radius) {
  *centre = light.Position;
  *radius = light.Range;
  const float halfAngle = glm::radians(light.OuterAngleDegrees * 0.5f);
  if (!light.Spot || halfAngle >= glm::half_pi<float>()) return;
  // The smallest sphere around the apex and the rim of the cone's cap; it holds the cap's
  // tip too. Narrow cones: apex and rim on its surface; wide ones: the rim as its equator.
  const float c = std::cos(halfAngle);
  const float along = halfAngle > glm::quarter_pi<float>() ? light.Range * c : light.Range / (2.0f * c);
  *centre = light.Position + light.Direction * along;
  *radius = halfAngle > glm::quarter_pi<float>() ? light.Range * std::sin(halfAngle) : along;
}

void ChooseLocalLights(const std::vector<LightItem>& lights, glm::vec3 eye, const glm::mat4& viewProjection,
                       std::vector<std::size_t>& chosen) {
  chosen.clear();
  const Frustum view(viewProjection);
  for (std::size_t i = 0; i < lights.size(); ++i) {
    glm::vec3 centre;
    float radius;
    LightBounds(lights[i], &centre, &radius);
    if (view.Sees(centre, radius)) chosen.push_back(i);
  }
  if (chosen.size() <= static_cast<std::size_t>(MaxLocalLights)) return;
  // Scored once each: the sort would otherwise recompute a distance per comparison.
  std::vector<std::pair<float, std::size_t>> ranked;
  ranked.reserve(chosen.size());
  for (std::size_t i : chosen) ranked.emplace_back(-LightInfluence(lights[i], eye), i);
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  ranked.resize(MaxLocalLights);
  chosen.clear();
  for (const auto& [score, i] : ranked) chosen.push_back(i);
}

void PackLocalLights(const std::vector<LightItem>& lights, const std::vector<std::size_t>& chosen, float adaptation,
                     LocalLightUniforms& out) {
  const int count = std::min(static_cast<int>(chosen.size()), MaxLocalLights);
  out.Count = glm::vec4(static_cast<float>(count), 0.0f, 0.0f, 0.0f);
  for (int slot = 0; slot < count; ++slot) {
    const LightItem& light = lights[chosen[static_cast<std::size_t>(slot)]];
    out.PositionRange[slot] = glm::vec4(light.Position, 1.0f / (light.Range * light.Range));
    float outer = -2.0f, inner = -1.5f;  // every direction passes
    if (light.Spot) {
      outer = HalfAngleCosine(light.OuterAngleDegrees);
      // GLSL's smoothstep needs its edges apart; equal angles make a hard-edged cone.
      inner = std::max(HalfAngleCosine(light.InnerAngleDegrees), outer + 1e-4f);
    }
    out.ColorOuter[slot] = glm::vec4(SrgbToLinear(light.Color) * (light.Intensity * SunScale * adaptation), outer);
    out.DirectionInner[slot] = glm::vec4(light.Direction, inner);
  }
  for (int slot = count; slot < MaxLocalLights; ++slot) {
    out.PositionRange[slot] = glm::vec4(0.0f);
    out.ColorOuter[slot] = glm::vec4(0.0f);
    out.DirectionInner[slot] = glm::vec4(0.0f);
  }
}

}  // namespace dm
