/*
 * Shows the sky's state as icons and a temperature text. OnEnable only switches on the icons that
 * match, and relies on Clear having hidden them all at creation or at the last OnDisable; without
 * that, icons of an earlier state would stay beside the new ones.
 */
#include "environment/weather_report.h"

#include <string>

#include "core/audio_controller.h"
#include "platform/engine/scene_object.h"
#include "platform/sky/sky_system.h"

namespace dm {
namespace {
void Show(ObjectHandle icon, bool shown) {
  if (SceneObject* object = icon.Get()) object->SetActive(shown);
}
}  // namespace

void WeatherReport::Clear() {
  for (ObjectHandle icon : {TimeOfDay_Day, TimeOfDay_Night, Weather_ClearSky, Weather_Clouds, Weather_Fog, Weather_Snow,
                            Weather_Rain, Weather_Storm, Season_Spring, Season_Summer, Season_Winter, Season_Autumn})
    Show(icon, false);
  if (Text* text = TemperatureText.Get()) text->Content = "--";
}

void WeatherReport::OnCreate() { Clear(); }

void WeatherReport::OnEnable() {
  AudioController::Instance()->PlaySFX("Transition");
  SkySystem& sky = SkySystem::Instance();
  const float t = sky.TimeOfDay();
  // Both ends count as day: 6.0 and 18.0 show the day icon, 18.5 the night one.
  Show(t >= 6.0f && t <= 18.0f ? TimeOfDay_Day : TimeOfDay_Night, true);
  const std::string& preset = sky.CurrentWeatherName();
  // Several presets share an icon, and one that is not listed shows none. Every preset in the
  // chooser's weather table has an entry here.
  const std::pair<const char*, ObjectHandle> weathers[] = {
      {"Clear Sky", Weather_ClearSky}, {"Cloudy 1", Weather_Clouds},   {"Cloudy 2", Weather_Clouds},
      {"Cloudy 3", Weather_Clouds},    {"Cloudy 4", Weather_Clouds},   {"Foggy 1", Weather_Fog},
      {"Heavy Rain", Weather_Rain},    {"Light Rain", Weather_Rain},   {"Heavy Snow", Weather_Snow},
      {"Light Snow", Weather_Snow},    {"Storm", Weather_Storm}};
  for (const auto& [name, icon] : weathers)
    if (preset == name) {
      Show(icon, true);
      break;
    }
  const std::string_view season = sky.CurrentSeasonName();
  const std::pair<const char*, ObjectHandle> seasons[] = {
      {"Spring", Season_Spring}, {"Summer", Season_Summer}, {"Autumn", Season_Autumn}, {"Winter", Season_Winter}};
  for (const auto& [name, icon] : seasons)
    if (season == name) {
      Show(icon, true);
      break;
    }
  if (Text* text = TemperatureText.Get()) text->Content = sky.CurrentTemperatureText();
}

void WeatherReport::OnDisable() { Clear(); }

}  // namespace dm
