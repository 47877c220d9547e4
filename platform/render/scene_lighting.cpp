/*
 * Turns the environment and the optional scene sun into the linear colours and packed numbers of
 * FrameUniforms. FillLighting picks the stronger of sun and moon, writes it into the sun fields
 * and returns it for the shadow pass. LampAdaptation reads those fields back, so it must run after
 * FillLighting on the same frame.
 */
#include "platform/render/scene_lighting.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/scene_object.h"

namespace dm {

// Approximates the sRGB curve with a plain power; negatives are clamped first because pow is
// undefined for them.
glm::vec3 SrgbToLinear(glm::vec3 c) { return glm::pow(glm::max(c, glm::vec3(0.0f)), glm::vec3(2.2f)); }

namespace {

constexpr float AmbientScale = 1.8f;
constexpr float MoonScale = 0.3f;

// Ramps from 0 at height -0.03 to 1 at 0.07, so a light exactly on the horizon counts for 0.3 and
// fades instead of popping.
float HorizonFade(float heightOfLight) {
  return std::clamp((heightOfLight + 0.03f) / 0.1f, 0.0f, 1.0f);
}

}  // namespace

SceneLight FillLighting(FrameUniforms& frame, const RenderEnvironment& env, const DirectionalLight* sun,
                        int skyDetail, double seconds) {
  glm::vec3 sunTravel = env.SunDirection;
  glm::vec3 sunColor = env.SunColor;
  float sunIntensity = env.SunIntensity;
  bool sunShadows = true;
  if (sun) {
    sunTravel = sun->GetTransform().Forward();
    sunColor = sun->Color;
    sunIntensity = sun->Intensity;
    sunShadows = sun->Shadows;
  }
  // Normalising a zero vector would give NaN, so a missing direction becomes straight down.
  if (glm::length(sunTravel) < 1e-6f) sunTravel = glm::vec3(0, -1, 0);
  const glm::vec3 toSun = -glm::normalize(sunTravel);
  const float sunUp = HorizonFade(toSun.y);
  const float sunStrength = std::max(sunIntensity, 0.0f) * sunUp;

  glm::vec3 moonTravel = glm::length(env.MoonDirection) > 1e-6f ? glm::normalize(env.MoonDirection) : glm::vec3(0, -1, 0);
  const glm::vec3 toMoon = -moonTravel;
  const float moonStrength = std::max(env.MoonIntensity, 0.0f) * HorizonFade(toMoon.y) * MoonScale;

  SceneLight light;
  // The stronger of sun and moon lights the scene (and casts its shadows); the sky still draws
  // both discs.
  if (sunStrength >= moonStrength) {
    light.Travel = -toSun;
    light.Strength = sunStrength;
    light.CastsShadows = sunShadows;
    frame.SunDirection = glm::vec4(toSun, sunUp);
    frame.SunColor = glm::vec4(SrgbToLinear(sunColor) * sunStrength * SunScale, 1.0f);
  } else {
    light.Travel = moonTravel;
    light.Strength = moonStrength;
    frame.SunDirection = glm::vec4(toMoon, 0.0f);
    frame.SunColor = glm::vec4(SrgbToLinear(glm::vec3(0.62f, 0.70f, 0.90f)) * moonStrength * SunScale, 1.0f);
  }

  const glm::vec3 ambient = SrgbToLinear(env.AmbientColor) * AmbientScale;
  const glm::vec3 zenith = SrgbToLinear(env.SkyZenithColor);
  const glm::vec3 horizon = SrgbToLinear(env.SkyHorizonColor);
  // Hemisphere light: the ambient from above, a warmer, darker bounce from the ground.
  frame.SkyAmbient = glm::vec4(ambient, 1.0f);
  frame.GroundAmbient = glm::vec4(ambient * glm::vec3(0.55f, 0.50f, 0.42f), 1.0f);
  frame.FogColor = glm::vec4(SrgbToLinear(env.FogColor), std::max(env.FogDensity, 0.0f));
  frame.SkyZenith = glm::vec4(zenith, std::clamp(env.CloudCover, 0.0f, 1.0f));
  frame.SkyHorizon = glm::vec4(horizon, std::clamp(env.StarVisibility, 0.0f, 1.0f));
  frame.CloudColor = glm::vec4(SrgbToLinear(env.CloudColor), static_cast<float>(skyDetail));
  // The moon's own brightness, without MoonScale, is stored even when the sun lights the scene.
  frame.MoonDirection = glm::vec4(toMoon, std::max(env.MoonIntensity, 0.0f) * HorizonFade(toMoon.y));
  // fmod runs in double before the cast, so the float stays below 3600 and keeps sub-millisecond
  // steps in long sessions.
  frame.Misc = glm::vec4(std::clamp(env.Wetness, 0.0f, 1.0f), std::max(env.Exposure, 0.0f),
                         static_cast<float>(std::fmod(seconds, 3600.0)), std::clamp(env.LightningFlash, 0.0f, 1.0f));
  // Negated so that a NaN strength also turns shadows off.
  if (!(light.Strength > 0.0f)) light.CastsShadows = false;
  return light;
}

float LampAdaptation(const FrameUniforms& frame) {
  const glm::vec3 luminance{0.2126f, 0.7152f, 0.0722f};
  // A white sun at strength 1 gives 1.7; with 0.3 of ambient, daylight is 2 and lamps count for 1
  // / 5 = 0.2.
  const float daylight = glm::dot(glm::vec3(frame.SunColor), luminance) + glm::dot(glm::vec3(frame.SkyAmbient), luminance);
  return 1.0f / (1.0f + 2.0f * std::max(daylight, 0.0f));
}

}  // namespace dm
