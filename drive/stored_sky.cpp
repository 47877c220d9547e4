/*
 * Reads two stored strings, TimeOfDay and Weather, and turns each into a sky setting through a
 * fixed table. The two lookups are independent: a string that matches no entry, an empty one
 * included, leaves that part of the sky as it was.
 */
#include "drive/stored_sky.h"

#include <array>
#include <string>

#include "platform/prefs/preference_store.h"
#include "platform/sky/sky_system.h"

namespace dm {
namespace {

// The chooser's values (environment/day_season_weather_system.cpp), which the drive applies
// without the chooser's panels.
struct TimeOption {
  const char* Value;
  int Hour, Minute;
};
constexpr std::array<TimeOption, 4> kTimes{{{"Noon", 12, 0}, {"Sunset", 17, 45}, {"Night", 24, 0}, {"Sunrise", 8, 0}}};

struct WeatherOption {
  const char* Value;
  const char* Preset;
};
// Value must equal the stored text exactly, case included, while Preset is the name handed to the
// sky: LightClouds asks for Cloudy 2.
constexpr std::array<WeatherOption, 8> kWeathers{{{"Clear", "Clear Sky"},
                                                  {"LightClouds", "Cloudy 2"},
                                                  {"MediumClouds", "Cloudy 3"},
                                                  {"HeavyClouds", "Cloudy 4"},
                                                  {"Foggy", "Foggy 1"},
                                                  {"LightRain", "Light Rain"},
                                                  {"HeavyRain", "Heavy Rain"},
                                                  {"RainStorm", "Storm"}}};

}  // namespace

void ApplyStoredSky() {
  SkySystem& sky = SkySystem::Instance();
  sky.SetTimeProgressMode(TimeProgressMode::None);
  sky.SetAutomaticSeasons(false);
  sky.SetAutomaticWeather(false);
  PreferenceStore& prefs = PreferenceStore::Current();
  const std::string time = prefs.GetString("TimeOfDay");
  // Only the hour and minute differ between choices: Sunset ends in SetTime(2021, 1, 17, 45, 0).
  for (const TimeOption& option : kTimes)
    if (time == option.Value) sky.SetTime(2021, 1, option.Hour, option.Minute, 0);
  const std::string weather = prefs.GetString("Weather");
  for (const WeatherOption& option : kWeathers)
    if (weather == option.Value) sky.ChangeWeather(option.Preset, 0.0);
}

}  // namespace dm
