#include "platform/render/shadow_fit.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace dm {

ShadowFit FitShadow(const ShadowView& view, glm::vec3 lightDirection, float shadowDistance, int mapSize,
                    float casterReach) {
  ShadowFit fit;
  const float nearClip = std::max(view.NearClip, 0.01f);
  const float farClip = std::clamp(shadowDistance, nearClip + 0.1f, std::max(view.FarClip, nearClip + 0.1f));
  fit.Distance = farClip;
  const glm::vec3 forward = glm::normalize(view.Forward);
  float along = 0.0f;
  if (view.Orthographic) {
    const float halfHeight = view.OrthographicSize, halfWidth = halfHeight * view.Aspect;
    const float halfDepth = (farClip - nearClip) * 0.5f;
    along = (farClip + nearClip) * 0.5f;
    fit.Radius = std::sqrt(halfWidth * halfWidth + halfHeight * halfHeight + halfDepth * halfDepth);
  } else {
    // The smallest sphere through the eight corners of the slice [near, far] of a symmetric
    // frustum: its centre lies on the axis; past the far plane, the far cap's own sphere is
    // the smallest that holds everything.
    const float tanV = std::tan(glm::radians(std::clamp(view.FieldOfViewDegrees, 1.0f, 179.0f)) * 0.5f);
    const float tanH = tanV * view.Aspect;
    const float k2 = tanV * tanV + tanH * tanH;
    along = 0.5f * (farClip + nearClip) * (1.0f + k2);
    if (along >= farClip) {
      along = farClip;
      fit.Radius = farClip * std::sqrt(k2);
    } else {
      const float dz = farClip - along;
      fit.Radius = std::sqrt(dz * dz + farClip * farClip * k2);
    }
  }
  fit.Centre = view.Eye + forward * along;

  glm::vec3 travel = glm::length(lightDirection) > 1e-6f ? glm::normalize(lightDirection) : glm::vec3(0, -1, 0);
  const glm::vec3 up = std::abs(travel.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // A fixed basis along the light (through the world origin) so that snapping the centre to
  // the texel grid in it keeps the grid where it was.
  const glm::mat4 lightView = glm::lookAt(glm::vec3(0.0f), travel, up);
  glm::vec3 c = glm::vec3(lightView * glm::vec4(fit.Centre, 1.0f));
  const float r = fit.Radius;
  fit.TexelWorldSize = 2.0f * r / static_cast<float>(std::max(mapSize, 1));
  c.x = std::floor(c.x / fit.TexelWorldSize) * fit.TexelWorldSize;
  c.y = std::floor(c.y / fit.TexelWorldSize) * fit.TexelWorldSize;
  const float depth = -c.z;  // the view looks down -Z
  const glm::mat4 projection = glm::ortho(c.x - r, c.x + r, c.y - r, c.y + r, depth - r - casterReach, depth + r);
  fit.ViewProjection = projection * lightView;
  return fit;
}

}  // namespace dm
