/*
 * Registers WeatherReport with the scene types, tying each name a scene description can use to the
 * member that receives the reference.
 */
#include "environment/weather_report.h"
#include "platform/scene/scene_types.h"

namespace dm {

void DefineWeatherReportType(SceneTypes& types) {
  // The strings are the keys of the scene description: renaming a member needs only its pointer
  // changed here, while changing a string breaks the scenes that use it.
  types.Define<WeatherReport>("WeatherReport")
      .Ref("TimeOfDay_Day", &WeatherReport::TimeOfDay_Day)
      .Ref("TimeOfDay_Night", &WeatherReport::TimeOfDay_Night)
      .Ref("Weather_ClearSky", &WeatherReport::Weather_ClearSky)
      .Ref("Weather_Clouds", &WeatherReport::Weather_Clouds)
      .Ref("Weather_Fog", &WeatherReport::Weather_Fog)
      .Ref("Weather_Snow", &WeatherReport::Weather_Snow)
      .Ref("Weather_Rain", &WeatherReport::Weather_Rain)
      .Ref("Weather_Storm", &WeatherReport::Weather_Storm)
      .Ref("Season_Spring", &WeatherReport::Season_Spring)
      .Ref("Season_Summer", &WeatherReport::Season_Summer)
      .Ref("Season_Winter", &WeatherReport::Season_Winter)
      .Ref("Season_Autumn", &WeatherReport::Season_Autumn)
      .Ref("TemperatureText", &WeatherReport::TemperatureText);
}

}  // namespace dm
