#pragma once
// A small panel that reads the sky back as icons (day or night, weather, season) and the
// temperature, afresh each time it is shown.
#include "platform/engine/component.h"
#include "platform/engine/graphic.h"
#include "platform/engine/handle.h"

namespace dm {

class SceneTypes;

class WeatherReport : public Component {
 public:
  ObjectHandle TimeOfDay_Day, TimeOfDay_Night;
  ObjectHandle Weather_ClearSky, Weather_Clouds, Weather_Fog, Weather_Snow, Weather_Rain, Weather_Storm;
  ObjectHandle Season_Spring, Season_Summer, Season_Winter, Season_Autumn;
  ComponentHandle<Text> TemperatureText;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Clear();
};

// Its scene-file description (the menu's sky panel and the drive's weather pop-up use it).
void DefineWeatherReportType(SceneTypes& types);

}  // namespace dm
