#include "platform/sky/temperature.h"

#include <algorithm>
#include <cmath>

namespace dm {
namespace {

constexpr double Pi = 3.14159265358979323846;

struct Climate {
  float Mean;   // daily mean under a clear sky, °C
  float Swing;  // half the difference between the afternoon high and the dawn low
};

Climate ClimateOf(Season season) {
  switch (season) {
    case Season::Spring: return {13.0f, 5.0f};
    case Season::Summer: return {24.0f, 6.0f};
    case Season::Autumn: return {14.0f, 4.5f};
    case Season::Winter: return {5.0f, 4.0f};
  }
  return {13.0f, 5.0f};
}

// -1 at 5:00, +1 at 15:00: ten hours of warming, fourteen of cooling.
double DailyCurve(double hours) {
  double h = std::fmod(hours, 24.0);
  if (h < 0.0) h += 24.0;
  if (h < 5.0) h += 24.0;
  if (h <= 15.0) return -std::cos(Pi * (h - 5.0) / 10.0);
  return std::cos(Pi * (h - 15.0) / 14.0);
}

}  // namespace

float TemperatureCelsius(Season season, double hours, const WeatherPreset& weather) {
  const Climate climate = ClimateOf(season);
  const float swing = climate.Swing * (1.0f - 0.6f * std::clamp(weather.CloudCover, 0.0f, 1.0f));
  float celsius = climate.Mean + swing * float(DailyCurve(hours)) + weather.TemperatureOffset;
  if (weather.Snow > 0.0f) celsius = std::min(celsius, -1.0f);
  else if (weather.Rain > 0.0f) celsius = std::max(celsius, 2.0f);
  return celsius;
}

std::string TemperatureText(float celsius) {
  // Rounded to a whole number first, so -0.4 prints as 0.
  const long whole = std::isfinite(celsius) ? std::lround(celsius) : 0;
  return std::to_string(whole) + "\u00B0C";
}

}  // namespace dm
