#pragma once
// The lighting and atmosphere of the current frame. The sky package writes it; the renderer
// reads it. Defaults give a clear noon.
#include <glm/glm.hpp>

namespace dm {

class Engine;

struct RenderEnvironment {
  glm::vec3 SunDirection = glm::normalize(glm::vec3(-0.4f, -1.0f, -0.3f));  // direction light travels
  glm::vec3 SunColor{1.0f, 0.96f, 0.88f};
  float SunIntensity = 1.0f;
  glm::vec3 MoonDirection = glm::normalize(glm::vec3(0.4f, -1.0f, 0.3f));
  float MoonIntensity = 0.0f;
  glm::vec3 AmbientColor{0.42f, 0.46f, 0.52f};
  glm::vec3 SkyZenithColor{0.24f, 0.45f, 0.80f};
  glm::vec3 SkyHorizonColor{0.70f, 0.82f, 0.95f};
  glm::vec3 FogColor{0.70f, 0.80f, 0.90f};
  float FogDensity = 0.0015f;   // exponential-squared fog, per metre
  float CloudCover = 0.2f;      // 0 clear .. 1 overcast
  glm::vec3 CloudColor{1.0f};
  float StarVisibility = 0.0f;  // 0 day .. 1 night
  float Wetness = 0.0f;         // darkens and glosses surfaces in rain
  float LightningFlash = 0.0f;  // 0..1 brightens everything for a moment
  float Exposure = 1.0f;

  // The one an engine's renderer draws with, kept in the engine's services (a plain noon until
  // a sky writes it): a sky writes the look of its own engine's world only.
  static RenderEnvironment& Of(Engine& engine);
  // That of the engine in use.
  static RenderEnvironment& Current();
};

}  // namespace dm
