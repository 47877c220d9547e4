/*
 * Applies the stored or newly chosen time of day and weather to the sky, the vehicle lights and
 * the button rows. OnCreate stops the sky's own progress and schedules SetUp, which fills in
 * missing preferences and starts one sequence per kind; later choices enter through ChangeDayNight
 * and ChangeWeather. Both lead to ChangeCo, where two tables turn a name into sky settings. A flag
 * per kind separates the first, quiet run from later ones, which show a panel and wait for the ad
 * step.
 */
#include "environment/day_season_weather_system.h"

#include <any>
#include <array>

#include "ads/ads_manager.h"
#include "core/audio_controller.h"
#include "platform/engine/scene_object.h"
#include "platform/prefs/preference_store.h"
#include "platform/sky/sky_system.h"

namespace dm {
namespace {

// Value is at once the preference text, the argument of ChangeDayNight and the name of the
// button's object, so the three have to stay equal.
struct TimeOption {
  const char* Value;
  int Hour, Minute;
  bool Lights;
};
constexpr std::array<TimeOption, 4> kTimes{{{"Noon", 12, 0, false},
                                            {"Sunset", 17, 45, false},
                                            {"Night", 24, 0, true},
                                            {"Sunrise", 8, 0, false}}};

// Value is the stored name of the weather, while Preset is the name handed to the sky:
// "LightClouds" becomes "Cloudy 2".
struct WeatherOption {
  const char* Value;
  const char* Preset;
  bool Lights;
};
constexpr std::array<WeatherOption, 8> kWeathers{{{"Clear", "Clear Sky", false},
                                                  {"LightClouds", "Cloudy 2", false},
                                                  {"MediumClouds", "Cloudy 3", false},
                                                  {"HeavyClouds", "Cloudy 4", true},
                                                  {"Foggy", "Foggy 1", true},
                                                  {"LightRain", "Light Rain", true},
                                                  {"HeavyRain", "Heavy Rain", true},
                                                  {"RainStorm", "Storm", true}}};

std::string ArgString(const std::any& arg) {
  // The pointer form of any_cast gives null on a type mismatch instead of throwing, so both string
  // types can be tried in turn.
  if (const auto* s = std::any_cast<std::string>(&arg)) return *s;
  if (const auto* c = std::any_cast<const char*>(&arg)) return *c;
  return {};
}

}  // namespace

DaySeasonWeatherSystem::DaySeasonWeatherSystem() {
  DefineSequence("ChangeDayNightCo", [this](const std::any& arg) { return ChangeCo(Kind::TimeOfDay, ArgString(arg)); });
  DefineSequence("ChangeWeatherCo", [this](const std::any& arg) { return ChangeCo(Kind::Weather, ArgString(arg)); });
  // The Invoke in OnCreate refers to this operation by the same text.
  DefineOperation("SetUp", [this] { SetUp(); });
  DefineOperation("PlayBtnSfx", [this] { PlayBtnSfx(); });
}

void DaySeasonWeatherSystem::OnCreate() {
  // The sky stands still under the chooser's control from the first frame; the stored choice
  // is applied once the loading screen has had its moment.
  SkySystem& sky = SkySystem::Instance();
  sky.SetTimeProgressMode(TimeProgressMode::None);
  sky.SetAutomaticWeather(false);
  if (Camera* camera = SkyCamera.Get()) sky.AssignCamera(camera);
  Invoke("SetUp", 2.0);
}

void DaySeasonWeatherSystem::SetUp() {
  SkySystem& sky = SkySystem::Instance();
  sky.SetTimeProgressMode(TimeProgressMode::None);
  sky.SetAutomaticSeasons(false);
  sky.SetAutomaticWeather(false);
  PreferenceStore& prefs = PreferenceStore::Current();
  // Defaults are written before the reads below, so a first run applies Noon and LightClouds.
  if (!prefs.HasKey("TimeOfDay")) prefs.SetString("TimeOfDay", "Noon");
  if (!prefs.HasKey("Weather")) prefs.SetString("Weather", "LightClouds");
  ChangeDayNight(prefs.GetString("TimeOfDay"));
  ChangeWeather(prefs.GetString("Weather"));
  if (!prefs.HasKey("OneTimeDWPopUp")) prefs.SetString("OneTimeDWPopUp", "Yes");
  if (prefs.GetString("OneTimeDWPopUp") == "Yes") {
    // Stored before the pop-up opens, so later starts with the same store do not open it by
    // themselves.
    prefs.SetString("OneTimeDWPopUp", "No");
    OpenClosePopUp(true);
  }
}

void DaySeasonWeatherSystem::ChangeDayNight(const std::string& timeofday) {
  StartSequence("ChangeDayNightCo", timeofday);
}

void DaySeasonWeatherSystem::ChangeWeather(const std::string& weather) { StartSequence("ChangeWeatherCo", weather); }

void DaySeasonWeatherSystem::OpenClosePopUp(bool IsOpen) {
  if (SceneObject* popUp = TimeOfDayAndWeatherPopUp.Get()) popUp->SetActive(IsOpen);
}

void DaySeasonWeatherSystem::PlayBtnSfx() { AudioController::Instance()->PlaySFX("BtnClick"); }

void DaySeasonWeatherSystem::SwitchLights(bool on) {
  for (ObjectHandle light : VehicleLights)
    if (SceneObject* object = light.Get()) object->SetActive(on);
}

// The value is taken as a copy because the coroutine can outlive the caller's string across its
// waits.
Sequence DaySeasonWeatherSystem::ChangeCo(Kind kind, std::string value) {
  const bool isTime = kind == Kind::TimeOfDay;
  bool& flag = isTime ? CanShowAdTimeOfDay : CanShowAdWeather;
  const ObjectHandle panel = isTime ? ChangingTimeOfDayPanel : ChangingWeatherPanel;
  // Keeps the flag as it was on entry. It is false by default, so the run started by SetUp skips
  // the panel and the ad, and the next run of that kind shows them.
  const bool wasShowing = flag;
  if (wasShowing) {
    if (SceneObject* p = panel.Get()) p->SetActive(true);
    co_await WaitRealSeconds(1.0);
    AdsManager::Instance()->ShowInterstitial();
    // The new setting is applied only once MoveOnAfterAd reports true; until then this run leaves
    // the sky and the preference alone.
    co_await WaitUntil([] { return AdsManager::Instance()->MoveOnAfterAd(); });
  }
  PreferenceStore& prefs = PreferenceStore::Current();
  SkySystem& sky = SkySystem::Instance();
  if (isTime) {
    for (const TimeOption& option : kTimes) {
      // A name missing from the table changes neither sky, lights nor preference.
      if (value != option.Value) continue;
      prefs.SetString("TimeOfDay", option.Value);
      sky.SetTime(2021, 1, option.Hour, option.Minute, 0);
      SwitchLights(option.Lights);
      break;
    }
  } else {
    for (const WeatherOption& option : kWeathers) {
      if (value != option.Value) continue;
      prefs.SetString("Weather", option.Value);
      sky.ChangeWeather(option.Preset);
      SwitchLights(option.Lights);
      break;
    }
  }
  // Disables the button whose object bears the chosen name, such as "Night", and enables the
  // others of that row.
  for (const auto& handle : isTime ? TimeOfDayBtns : WeatherBtns)
    if (Button* button = handle.Get()) button->Interactable = button->Object().Name() != value;
  if (!wasShowing) {
    flag = true;
    co_return;
  }
  co_await WaitRealSeconds(0.5);
  if (SceneObject* p = panel.Get()) p->SetActive(false);
  flag = true;
}

}  // namespace dm
