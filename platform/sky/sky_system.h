#pragma once
// The sky: time of day, calendar and season, weather presets, temperature, and the rain and
// snow around the player. One SkySystem is live per engine; the game reaches it through
// Instance(). Each frame it writes its engine's RenderEnvironment, which the renderer draws with.
//
// It is a component of the scene that shows it: the sky starts each scene at its defaults
// (2021, day 105 — spring — at 12:00 under "Clear Sky", time running, automatic seasons and
// weather on) and goes with the scene. Its own clock, season and weather changes all run on
// game time, so a paused game (time scale 0) holds the sky still.
//
// Following: the rain and snow stand over the assigned player; over the assigned camera
// instead when it is far from the player (a fixed camera by the road); over the camera tagged
// "MainCamera" when neither is assigned.
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/signal.h"
#include "platform/render/render_components.h"
#include "platform/render/render_environment.h"
#include "platform/sky/celestial.h"
#include "platform/sky/lightning.h"
#include "platform/sky/precipitation.h"
#include "platform/sky/season.h"
#include "platform/sky/sky_clock.h"
#include "platform/sky/weather_preset.h"

namespace dm {

enum class TimeProgressMode {
  None,     // the clock stands still unless set
  Running,  // the clock advances at TimeProgressRate() sky seconds per game second
};

class SkySystem final : public Component {
 public:
  static constexpr double DefaultWeatherTransitionSeconds = 4.0;
  static constexpr double DefaultTimeProgressRate = 60.0;  // a day in 24 minutes

  // The engine's live sky. When there is none, a scene object "SkySystem" is created for it
  // (it belongs to the current scene, like one the scene built). Asserts without an engine.
  static SkySystem& Instance();
  static SkySystem* InstanceOrNull();
  static SkySystem* InstanceOrNull(const Engine& engine);

  // ---- time
  void SetTimeProgressMode(TimeProgressMode mode);
  TimeProgressMode GetTimeProgressMode() const { return progressMode_; }
  // Sky seconds per second of game time while running; negative or non-finite is refused.
  void SetTimeProgressRate(double skySecondsPerSecond);
  double TimeProgressRate() const { return progressRate_; }
  // Hour 0..24 (24 with minute and second 0 is the midnight that ends the day; the time of day
  // then reads 24). Shown at once. Out-of-range values log an error and change nothing.
  bool SetTime(int year, int dayOfYear, int hour, int minute, int second);
  int Year() const { return clock_.Year(); }
  int DayOfYear() const { return clock_.DayOfYear(); }
  float TimeOfDay() const { return float(clock_.Hours()); }  // hours, 0 to 24

  // ---- seasons
  // On: the season follows the date. Off: it stays where it is (or where SetSeason puts it).
  void SetAutomaticSeasons(bool on);
  bool AutomaticSeasons() const { return automaticSeasons_; }
  void SetSeason(Season season);  // overridden by the date while automatic seasons are on
  Season CurrentSeason() const { return season_; }
  std::string_view CurrentSeasonName() const { return SeasonName(season_); }

  // ---- weather
  // On: every few minutes of game time the sky moves to another preset that suits the season.
  void SetAutomaticWeather(bool on);
  bool AutomaticWeather() const { return automaticWeather_; }
  // The preset becomes current at once (its name reads back at once); the look blends over
  // transitionSeconds of game time (0: at once). An unknown name logs an error and changes
  // nothing.
  bool ChangeWeather(std::string_view presetName, double transitionSeconds = DefaultWeatherTransitionSeconds);
  const WeatherPreset& CurrentWeatherPreset() const { return presets_[current_]; }
  const std::string& CurrentWeatherName() const { return presets_[current_].Name; }
  bool IsWeatherChanging() const { return blend_ < 1.0f; }
  const WeatherState& CurrentWeatherState() const { return shown_; }  // as blended right now
  // Adds a preset to this sky's configuration; an empty or taken name is refused.
  bool AddWeatherPreset(WeatherPreset preset);
  const WeatherPreset* FindWeatherPreset(std::string_view name) const;
  const std::vector<WeatherPreset>& WeatherPresets() const { return presets_; }

  // ---- temperature: follows season, hour and the current preset; the same state always
  // gives the same figure.
  float CurrentTemperature() const;
  std::string CurrentTemperatureText() const;  // "18°C"

  // ---- what the sky follows
  void AssignPlayer(SceneObject* player);
  void AssignCamera(Camera* camera);
  // Puts the rain and snow over the assigned objects at once and shows the current state.
  void Start();

  // ---- place and randomness
  void SetLocation(const SkyLocation& location);
  const SkyLocation& Location() const { return location_; }
  // Lightning and automatic weather draw from this seed; a seed replays the same storm.
  void SetSeed(std::uint32_t seed);

  // A lightning strike began; the argument is its brightness 0..1 (for thunder).
  Signal<float> LightningStruck;

  // ---- the frame
  // One frame's work over `seconds` of game time: clock, season, weather, lightning, the
  // environment and the rain and snow. OnFrame calls it with the engine's game delta.
  void Advance(double seconds);
  const RenderEnvironment& Environment() const { return environment_; }  // as last written
  const CelestialState& Celestial() const { return celestial_; }
  ParticleSystem* RainParticles() const { return precipitation_.Rain(); }
  ParticleSystem* SnowParticles() const { return precipitation_.Snow(); }

  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  void Show();  // recompute the environment from the current state, without moving time
  void UpdateSeason();
  void UpdateAutomaticWeather(double seconds);
  void DrawNextWeatherChange();
  void Register(Engine& engine);
  // Where the rain and snow stand; left as it is when there is nothing to follow.
  void FollowPoint(glm::vec3* point) const;

  SkyClock clock_;
  SkyLocation location_;
  TimeProgressMode progressMode_ = TimeProgressMode::Running;
  double progressRate_ = DefaultTimeProgressRate;
  bool automaticSeasons_ = true;
  Season season_ = Season::Spring;

  std::vector<WeatherPreset> presets_ = DefaultWeatherPresets();
  std::size_t current_ = 0;   // index into presets_ ("Clear Sky")
  WeatherState from_;         // what showed when the current change began
  WeatherState shown_;
  float blend_ = 1.0f;        // 0..1 through the current change
  double transitionSeconds_ = 0.0;
  bool automaticWeather_ = true;
  double untilWeatherChange_ = 0.0;

  std::uint32_t seed_ = 20210105u;
  std::mt19937 random_;
  Lightning lightning_;

  ObjectHandle player_;
  ComponentHandle<Camera> camera_;
  ObjectHandle mainCamera_;  // found by tag when nothing is assigned
  double mainCameraSearch_ = 0.0;
  bool registered_ = false;
  Precipitation precipitation_;

  CelestialState celestial_;
  RenderEnvironment environment_;
};

}  // namespace dm
