#pragma once
// A weather preset is a named set of atmosphere values; the sky blends from one to the next.
#include <string>
#include <string_view>
#include <vector>

namespace dm {

struct WeatherPreset {
  std::string Name;
  float CloudCover = 0.0f;          // 0 clear .. 1 overcast
  float CloudDarkness = 0.0f;       // 0 white clouds .. 1 storm clouds that darken the day
  float FogDensity = 0.0012f;       // per metre (exponential-squared); clear air keeps a haze
  float Rain = 0.0f;                // 0 none .. 1 a downpour
  float Snow = 0.0f;                // 0 none .. 1 a blizzard
  float Wetness = 0.0f;             // darker, glossier surfaces
  float LightningPerMinute = 0.0f;  // average strikes
  float Wind = 0.0f;                // 0 calm .. 1 gale: slants rain and snow
  float TemperatureOffset = 0.0f;   // °C against a clear sky at the same hour and season
};

// The presets every sky starts with: "Clear Sky", "Cloudy 1" to "Cloudy 4", "Foggy 1",
// "Light Rain", "Heavy Rain", "Storm", "Light Snow", "Heavy Snow".
const std::vector<WeatherPreset>& DefaultWeatherPresets();

// The blendable part of a preset: what the sky shows at a moment of a transition.
struct WeatherState {
  float CloudCover = 0.0f;
  float CloudDarkness = 0.0f;
  float FogDensity = 0.0012f;
  float Rain = 0.0f;
  float Snow = 0.0f;
  float Wetness = 0.0f;
  float LightningPerMinute = 0.0f;
  float Wind = 0.0f;

  static WeatherState Of(const WeatherPreset& preset);
  // t = 0 gives a, 1 gives b. Fog blends geometrically, so thick fog thins evenly.
  static WeatherState Mix(const WeatherState& a, const WeatherState& b, float t);
};

}  // namespace dm
