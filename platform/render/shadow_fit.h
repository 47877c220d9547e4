#pragma once
// Where the sun's shadow map sits this frame: an orthographic box along the light, around the
// part of the camera's view within the shadow distance. The box's size depends only on the
// lens and the distance, and its centre moves in whole shadow-map texels, so the shadows'
// edges stay still while the camera turns and drives.
#include <glm/glm.hpp>

namespace dm {

struct ShadowView {
  glm::vec3 Eye{0.0f};
  glm::vec3 Forward{0.0f, 0.0f, 1.0f};
  bool Orthographic = false;
  float FieldOfViewDegrees = 60.0f;
  float OrthographicSize = 50.0f;
  float Aspect = 1.0f;
  float NearClip = 0.3f;
  float FarClip = 1000.0f;
};

struct ShadowFit {
  glm::mat4 ViewProjection{1.0f};  // world to the map's clip space
  float TexelWorldSize = 0.0f;     // metres per shadow-map texel
  float Distance = 0.0f;           // how far from the camera shadows reach
  glm::vec3 Centre{0.0f};
  float Radius = 0.0f;
};

// lightDirection: the way the light travels. casterReach: metres beyond the covered sphere,
// towards the sun, from which objects still cast into it (hills, tall buildings).
ShadowFit FitShadow(const ShadowView& view, glm::vec3 lightDirection, float shadowDistance, int mapSize,
                    float casterReach = 120.0f);

}  // namespace dm
