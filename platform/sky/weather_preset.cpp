/*
 * Holds the built-in weather table and the arithmetic for blending two kinds of weather. Of
 * reduces a preset to its blendable values, and Mix combines two such states into a new one,
 * leaving its inputs unchanged.
 */
#include "platform/sky/weather_preset.h"

#include <algorithm>
#include <cmath>

namespace dm {

// The table is built on the first call and shared by later ones, so the returned reference stays
// valid between calls. Rows are filled by position and must follow the field order of
// WeatherPreset.
const std::vector<WeatherPreset>& DefaultWeatherPresets() {
  // Name, cloud cover, darkness, fog, rain, snow, wetness, lightning, wind, temperature.
  static const std::vector<WeatherPreset> presets = {
      {"Clear Sky", 0.05f, 0.00f, 0.0010f, 0.00f, 0.0f, 0.00f, 0.0f, 0.05f, 0.0f},
      {"Cloudy 1", 0.30f, 0.00f, 0.0012f, 0.00f, 0.0f, 0.00f, 0.0f, 0.10f, -0.5f},
      {"Cloudy 2", 0.48f, 0.05f, 0.0014f, 0.00f, 0.0f, 0.00f, 0.0f, 0.15f, -1.0f},
      {"Cloudy 3", 0.68f, 0.15f, 0.0017f, 0.00f, 0.0f, 0.00f, 0.0f, 0.20f, -1.5f},
      {"Cloudy 4", 0.88f, 0.35f, 0.0022f, 0.00f, 0.0f, 0.00f, 0.0f, 0.25f, -2.5f},
      {"Foggy 1", 0.75f, 0.10f, 0.0130f, 0.00f, 0.0f, 0.15f, 0.0f, 0.00f, -3.0f},
      {"Light Rain", 0.85f, 0.35f, 0.0035f, 0.35f, 0.0f, 0.60f, 0.0f, 0.15f, -3.0f},
      {"Heavy Rain", 0.97f, 0.55f, 0.0060f, 0.85f, 0.0f, 0.90f, 0.0f, 0.30f, -4.0f},
      {"Storm", 1.00f, 0.80f, 0.0070f, 1.00f, 0.0f, 1.00f, 7.0f, 0.65f, -5.0f},
      {"Light Snow", 0.85f, 0.20f, 0.0045f, 0.00f, 0.4f, 0.10f, 0.0f, 0.10f, -4.0f},
      {"Heavy Snow", 0.97f, 0.40f, 0.0090f, 0.00f, 1.0f, 0.15f, 0.0f, 0.35f, -6.0f},
  };
  return presets;
}

WeatherState WeatherState::Of(const WeatherPreset& p) {
  // Filled by position: since these are all floats, a swapped pair would still compile. Name and
  // TemperatureOffset are not carried over.
  return {p.CloudCover, p.CloudDarkness, p.FogDensity, p.Rain, p.Snow, p.Wetness, p.LightningPerMinute, p.Wind};
}

WeatherState WeatherState::Mix(const WeatherState& a, const WeatherState& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const auto lerp = [t](float x, float y) { return x + (y - x) * t; };
  WeatherState m;
  m.CloudCover = lerp(a.CloudCover, b.CloudCover);
  m.CloudDarkness = lerp(a.CloudDarkness, b.CloudDarkness);
  const float fogA = std::max(a.FogDensity, 1e-6f), fogB = std::max(b.FogDensity, 1e-6f);
  // The floor of 1e-6 keeps this division defined when a density is 0. Halfway from 0.001 to 0.009
  // gives 0.001 * sqrt(9) = 0.003, where a straight blend would give 0.005.
  m.FogDensity = fogA * std::pow(fogB / fogA, t);
  m.Rain = lerp(a.Rain, b.Rain);
  m.Snow = lerp(a.Snow, b.Snow);
  m.Wetness = lerp(a.Wetness, b.Wetness);
  m.LightningPerMinute = lerp(a.LightningPerMinute, b.LightningPerMinute);
  m.Wind = lerp(a.Wind, b.Wind);
  return m;
}

}  // namespace dm
