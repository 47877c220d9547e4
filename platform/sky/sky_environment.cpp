#include "platform/sky/sky_environment.h"

#include <algorithm>
#include <cmath>

#include "platform/sky/daylight_palette.h"

namespace dm {
namespace {

float Luminance(glm::vec3 c) { return glm::dot(c, glm::vec3(0.30f, 0.59f, 0.11f)); }
glm::vec3 Grey(glm::vec3 c) { return glm::vec3(Luminance(c)); }

// Moonlight at its brightest (full moon, clear sky) as a fraction of the renderer's moon
// light: enough to read the road's edges, not enough to drive without headlights.
constexpr float FullMoonIntensity = 0.3f;

}  // namespace

RenderEnvironment ComposeEnvironment(const CelestialState& sky, const WeatherState& weather, float lightningFlash) {
  const Daylight day = DaylightAt(sky.SunElevationDegrees, sky.Morning);
  const float cover = std::clamp(weather.CloudCover, 0.0f, 1.0f);
  const float darkness = std::clamp(weather.CloudDarkness, 0.0f, 1.0f);
  // How far the fog hides the sky: none in clear air, the whole sky in thick fog.
  const float fogginess = glm::smoothstep(0.002f, 0.011f, weather.FogDensity);
  const float overcast = glm::smoothstep(0.35f, 1.0f, cover);
  const float dim = 1.0f - 0.55f * darkness;

  RenderEnvironment env;
  // A cloud deck turns the blue to the grey of its underside; an overcast sky is about as
  // bright as the clear horizon, storm clouds much darker.
  const glm::vec3 cloudGrey = Grey(day.Horizon) * 0.85f;
  glm::vec3 zenith = glm::mix(day.Zenith, cloudGrey, cover * 0.8f) * dim;
  glm::vec3 horizon = glm::mix(day.Horizon, Grey(day.Horizon) * 0.95f, cover * 0.7f) * dim;
  glm::vec3 fog = glm::mix(horizon, Grey(horizon) * 0.95f, fogginess);
  zenith = glm::mix(zenith, fog, fogginess * 0.85f);
  horizon = glm::mix(horizon, fog, fogginess);
  env.SkyZenithColor = zenith;
  env.SkyHorizonColor = horizon;
  env.FogColor = fog;
  env.FogDensity = std::max(weather.FogDensity, 0.0f);

  // Clouds block the direct sun and spread its light: the ambient grows and loses its blue.
  env.SunDirection = -sky.ToSun;
  env.SunColor = glm::mix(day.SunColor, Grey(day.SunColor), overcast * 0.6f);
  env.SunIntensity = day.SunIntensity * (1.0f - 0.9f * overcast) * (1.0f - 0.5f * fogginess);
  env.AmbientColor = glm::mix(day.Ambient, Grey(day.Ambient) * 1.15f, cover * 0.7f) * (1.0f - 0.45f * darkness);

  // Thick fog hides the cloud deck above it.
  env.CloudCover = cover * (1.0f - 0.8f * fogginess);
  env.CloudColor = glm::vec3(1.0f - 0.6f * darkness);

  const float night = glm::smoothstep(-3.0f, -12.0f, sky.SunElevationDegrees);
  const float clearing = (1.0f - glm::smoothstep(0.3f, 0.8f, cover)) * (1.0f - fogginess);
  env.StarVisibility = night * clearing;
  env.MoonDirection = -sky.ToMoon;
  // By day the sun outshines the moon; the disc still shows faintly.
  env.MoonIntensity = FullMoonIntensity * std::pow(sky.MoonIllumination, 0.8f) * (1.0f - 0.85f * overcast) *
                      (0.25f + 0.75f * night);

  env.Wetness = std::clamp(weather.Wetness, 0.0f, 1.0f);
  env.LightningFlash = std::clamp(lightningFlash, 0.0f, 1.0f);
  env.Exposure = 1.0f;
  return env;
}

}  // namespace dm
