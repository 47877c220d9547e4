#pragma once
// The air temperature the sky reports: a season's daily mean, a swing through the day that
// clouds flatten, and the weather's own offset. Rain never falls below +2 °C and snow never
// above -1 °C, so the figure never contradicts the sky it is shown under.
#include <string>

#include "platform/sky/season.h"
#include "platform/sky/weather_preset.h"

namespace dm {

// hours 0..24. Coldest near 5:00, warmest near 15:00.
float TemperatureCelsius(Season season, double hours, const WeatherPreset& weather);
// Whole degrees: "18°C", "-3°C", never "-0°C".
std::string TemperatureText(float celsius);

}  // namespace dm
