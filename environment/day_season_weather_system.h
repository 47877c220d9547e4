#pragma once
// The time-of-day and weather chooser: two rows of buttons whose choice is stored and applied
// to the sky at once, with a short "changing" panel (and the interstitial step) after the
// first change of each kind, and the shown vehicles' lights on in the dark and in dull weather.
#include <string>
#include <vector>

#include "platform/engine/button.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/render/render_components.h"

namespace dm {

class DaySeasonWeatherSystem : public Component {
 public:
  std::vector<ObjectHandle> VehicleLights;
  ObjectHandle ChangingTimeOfDayPanel;
  ObjectHandle ChangingWeatherPanel;
  std::vector<ComponentHandle<Button>> TimeOfDayBtns;
  std::vector<ComponentHandle<Button>> WeatherBtns;
  ObjectHandle TimeOfDayAndWeatherPopUp;
  bool CanShowAdTimeOfDay = false;
  bool CanShowAdWeather = false;
  // The camera the sky is drawn for (the menu's own).
  ComponentHandle<Camera> SkyCamera;

  DaySeasonWeatherSystem();
  void OnCreate() override;

  void ChangeDayNight(const std::string& timeofday);
  void ChangeWeather(const std::string& weather);
  void OpenClosePopUp(bool IsOpen);
  void PlayBtnSfx();
  void SetUp();

 private:
  enum class Kind { TimeOfDay, Weather };
  Sequence ChangeCo(Kind kind, std::string value);
  void SwitchLights(bool on);
};

}  // namespace dm
