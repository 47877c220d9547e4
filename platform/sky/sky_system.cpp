/*
 * Drives the sky from one frame to the next and hands the result to the renderer. Advance moves
 * the clock first, then the season, the automatic weather and the blend, because each step reads
 * what the one before it left. The blended state in shown_ then feeds the lightning, the
 * environment and the rain and snow. Setters that alter the look call Show themselves, so a change
 * is visible without waiting for a frame. The engine's services hold a handle to the one
 * registered sky, and a sky that is not registered leaves the engine's environment alone.
 */
#include "platform/sky/sky_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/sky/sky_environment.h"
#include "platform/sky/temperature.h"

namespace dm {
namespace {

constexpr double AutomaticTransitionSeconds = 30.0;  // the sky's own changes creep in
constexpr double WeatherChangeMinSeconds = 240.0;
constexpr double WeatherChangeMaxSeconds = 600.0;
constexpr float CameraFarFromPlayerMetres = 30.0f;
constexpr double MainCameraSearchSeconds = 0.5;

// One sky per engine, recorded in the engine's services.
struct SkySlot {
  ComponentHandle<SkySystem> Sky;
};

// Weights are relative: a preset's chance is its weight over the sum of those that can be picked
// at that moment.
struct Chance {
  const char* Preset;
  int Weight;
};

// What the sky drifts to on its own, by season: no snow out of winter, no storms in it.
std::vector<Chance> ChancesFor(Season season) {
  switch (season) {
    case Season::Spring:
      return {{"Clear Sky", 3}, {"Cloudy 1", 3}, {"Cloudy 2", 2}, {"Cloudy 3", 2}, {"Cloudy 4", 1},
              {"Foggy 1", 1}, {"Light Rain", 2}, {"Heavy Rain", 1}, {"Storm", 1}};
    case Season::Summer:
      return {{"Clear Sky", 5}, {"Cloudy 1", 3}, {"Cloudy 2", 2}, {"Cloudy 3", 1}, {"Light Rain", 1},
              {"Heavy Rain", 1}, {"Storm", 1}};
    case Season::Autumn:
      return {{"Clear Sky", 2}, {"Cloudy 1", 2}, {"Cloudy 2", 2}, {"Cloudy 3", 2}, {"Cloudy 4", 2},
              {"Foggy 1", 2}, {"Light Rain", 2}, {"Heavy Rain", 1}, {"Storm", 1}};
    case Season::Winter:
      return {{"Clear Sky", 2}, {"Cloudy 1", 1}, {"Cloudy 2", 2}, {"Cloudy 3", 2}, {"Cloudy 4", 2},
              {"Foggy 1", 2}, {"Light Snow", 2}, {"Heavy Snow", 1}, {"Light Rain", 1}};
  }
  // Reached only by a value outside the enumeration.
  return {{"Clear Sky", 1}};
}

}  // namespace

SkySystem* SkySystem::InstanceOrNull() {
  const Engine* engine = Engine::CurrentOrNull();
  return engine ? InstanceOrNull(*engine) : nullptr;
}

SkySystem* SkySystem::InstanceOrNull(const Engine& engine) {
  const SkySlot* slot = engine.Services().Find<SkySlot>();
  return slot ? engine.Resolve(slot->Sky) : nullptr;
}

SkySystem& SkySystem::Instance() {
  if (SkySystem* sky = InstanceOrNull()) return *sky;
  Engine& engine = Engine::Current();
  SceneObject* object = engine.CreateObject("SkySystem");
  auto* sky = object->AddComponent<SkySystem>();
  // Registered now rather than at creation: inside a scene build creation waits for the end
  // of the build, and a second call before then must find this one.
  if (!sky->registered_) sky->Register(engine);
  return *sky;
}

void SkySystem::Register(Engine& engine) {
  engine.Services().FindOrEmplace<SkySlot>().Sky = HandleAs<SkySystem>();
  registered_ = true;
}

// Instance() may have registered this component before creation ran. Otherwise a sky already in
// the slot wins, and this one stays unregistered, which makes its OnFrame and OnDestroy do
// nothing.
void SkySystem::OnCreate() {
  if (!registered_) {
    if (SkySystem* other = InstanceOrNull(GetEngine()); other && other != this) {
      Log::Warning("sky", "a second SkySystem (on \"" + Object().Path() + "\") is ignored; the one on \"" +
                              other->Object().Path() + "\" drives the sky");
      return;
    }
    Register(GetEngine());
  }
  precipitation_.Build(Object());
  // Applies the stored seed, so one set before creation holds, and draws the first wait for
  // automatic weather.
  SetSeed(seed_);
  UpdateSeason();
  // The look starts at the current preset without a blend; Show reads it, so it must be filled
  // first.
  shown_ = WeatherState::Of(CurrentWeatherPreset());
  Show();
}

void SkySystem::OnFrame() {
  if (registered_) Advance(GetEngine().Time().DeltaTime);
}

void SkySystem::OnDestroy() {
  if (!registered_) return;
  // The slot is cleared only while it still points here, so another sky's registration survives.
  if (SkySlot* slot = GetEngine().Services().Find<SkySlot>(); slot && slot->Sky == HandleAs<SkySystem>())
    slot->Sky = {};
  registered_ = false;
  // A scene without a sky of its own gets the plain default day, not this scene's last look.
  RenderEnvironment::Of(GetEngine()) = RenderEnvironment{};
}

// ---- time

void SkySystem::SetTimeProgressMode(TimeProgressMode mode) { progressMode_ = mode; }

void SkySystem::SetTimeProgressRate(double skySecondsPerSecond) {
  // Written as a negated test so that NaN is refused too; a rate of 0 is accepted and holds the
  // clock still.
  if (!(skySecondsPerSecond >= 0.0) || !std::isfinite(skySecondsPerSecond)) {
    Log::Error("sky", "time progress rate " + std::to_string(skySecondsPerSecond) +
                          " refused: give sky seconds per game second, 0 or more");
    return;
  }
  progressRate_ = skySecondsPerSecond;
}

bool SkySystem::SetTime(int year, int dayOfYear, int hour, int minute, int second) {
  std::string error;
  if (!clock_.Set(year, dayOfYear, hour, minute, second, &error)) {
    Log::Error("sky", "time not set: " + error);
    return false;
  }
  UpdateSeason();
  Show();
  return true;
}

// ---- seasons

void SkySystem::SetAutomaticSeasons(bool on) {
  automaticSeasons_ = on;
  UpdateSeason();
}

void SkySystem::SetSeason(Season season) {
  season_ = season;
  UpdateSeason();
}

void SkySystem::UpdateSeason() {
  if (automaticSeasons_) season_ = SeasonOfDay(clock_.Year(), clock_.DayOfYear());
}

// ---- weather

void SkySystem::SetAutomaticWeather(bool on) {
  // Only a switch from off to on draws a new wait; switching on again leaves the running countdown
  // alone.
  if (on && !automaticWeather_) DrawNextWeatherChange();
  automaticWeather_ = on;
}

const WeatherPreset* SkySystem::FindWeatherPreset(std::string_view name) const {
  for (const WeatherPreset& preset : presets_)
    if (preset.Name == name) return &preset;
  return nullptr;
}

bool SkySystem::ChangeWeather(std::string_view presetName, double transitionSeconds) {
  const WeatherPreset* preset = FindWeatherPreset(presetName);
  if (!preset) {
    Log::Error("sky", "unknown weather preset \"" + std::string(presetName) + "\"; the weather stays \"" +
                          CurrentWeatherName() + "\"");
    return false;
  }
  if (!(transitionSeconds >= 0.0) || !std::isfinite(transitionSeconds)) {
    Log::Error("sky", "weather change to \"" + preset->Name + "\" refused: transition of " +
                          std::to_string(transitionSeconds) + " s (give 0 or more)");
    return false;
  }
  // The pointer leads into presets_, so its distance from the start is the index.
  current_ = static_cast<std::size_t>(preset - presets_.data());
  // The blend starts from what shows now, not from the old preset, so a change made halfway
  // through another does not jump.
  from_ = shown_;
  transitionSeconds_ = transitionSeconds;
  blend_ = transitionSeconds > 0.0 ? 0.0f : 1.0f;
  if (blend_ >= 1.0f) shown_ = WeatherState::Of(*preset);
  Show();
  return true;
}

bool SkySystem::AddWeatherPreset(WeatherPreset preset) {
  if (preset.Name.empty()) {
    Log::Error("sky", "a weather preset needs a name");
    return false;
  }
  // Names must stay unique because the lookup returns the first match.
  if (FindWeatherPreset(preset.Name)) {
    Log::Error("sky", "weather preset \"" + preset.Name + "\" exists already");
    return false;
  }
  // current_ is an index, so the current preset survives the vector growing.
  presets_.push_back(std::move(preset));
  return true;
}

void SkySystem::DrawNextWeatherChange() {
  untilWeatherChange_ = UniformFromRaw(random_, WeatherChangeMinSeconds, WeatherChangeMaxSeconds);
}

void SkySystem::UpdateAutomaticWeather(double seconds) {
  if (!automaticWeather_) return;
  untilWeatherChange_ -= seconds;
  if (untilWeatherChange_ > 0.0) return;
  // The next wait is drawn before the choice, so a round with nothing to pick also waits a full
  // period.
  DrawNextWeatherChange();
  std::vector<Chance> chances;
  int total = 0;
  // Leaves out presets this sky lacks and the current one, so a pick is a real change.
  for (const Chance& chance : ChancesFor(season_))
    if (FindWeatherPreset(chance.Preset) && chance.Preset != CurrentWeatherName()) {
      chances.push_back(chance);
      total += chance.Weight;
    }
  if (total == 0) return;
  // The cap keeps the pick below the total, which the walk below needs to end on an entry. In
  // summer under "Clear Sky", with the listed presets present, the weights 3, 2, 1, 1, 1, 1 make
  // 9; a pick of 4 passes "Cloudy 1" (4 - 3 = 1) and lands on "Cloudy 2".
  int pick = std::min(int(UniformFromRaw(random_, 0.0, double(total))), total - 1);
  for (const Chance& chance : chances) {
    if (pick < chance.Weight) {
      ChangeWeather(chance.Preset, AutomaticTransitionSeconds);
      return;
    }
    pick -= chance.Weight;
  }
}

// ---- temperature

float SkySystem::CurrentTemperature() const {
  // Reads the current preset rather than the blended state, so the figure changes as soon as a
  // weather change begins.
  return TemperatureCelsius(season_, clock_.Hours(), CurrentWeatherPreset());
}

std::string SkySystem::CurrentTemperatureText() const { return TemperatureText(CurrentTemperature()); }

// ---- following

void SkySystem::AssignPlayer(SceneObject* player) { player_ = player ? player->Handle() : ObjectHandle{}; }

void SkySystem::AssignCamera(Camera* camera) {
  camera_ = camera ? camera->HandleAs<Camera>() : ComponentHandle<Camera>{};
}

// With nothing to follow, the rain and snow are put at the origin. The search for the main camera
// happens only in Advance.
void SkySystem::Start() {
  glm::vec3 centre(0.0f);
  FollowPoint(&centre);
  precipitation_.Snap(centre);
  Show();
}

// The player comes first, and the camera replaces it only beyond the distance limit. The tagged
// camera counts only when neither of them resolves.
void SkySystem::FollowPoint(glm::vec3* point) const {
  const Camera* camera = camera_.Get();
  if (const SceneObject* player = player_.Get()) {
    *point = player->GetTransform().Position();
    if (camera) {
      const glm::vec3 eye = camera->GetTransform().Position();
      if (glm::length(eye - *point) > CameraFarFromPlayerMetres) *point = eye;
    }
    return;
  }
  if (camera) {
    *point = camera->GetTransform().Position();
    return;
  }
  if (const SceneObject* main = mainCamera_.Get()) *point = main->GetTransform().Position();
}

// ---- place and randomness

void SkySystem::SetLocation(const SkyLocation& location) {
  // The negated comparisons refuse NaN as well.
  if (!(std::abs(location.LatitudeDegrees) <= 89.0f) || !(location.SolarNoonHour >= 0.0f) ||
      !(location.SolarNoonHour <= 24.0f)) {
    Log::Error("sky", "location refused: latitude must lie within ±89° and solar noon within 0..24 h");
    return;
  }
  location_ = location;
  Show();
}

void SkySystem::SetSeed(std::uint32_t seed) {
  seed_ = seed;
  random_.seed(seed);
  // The lightning gets a seed derived from this one, so the two generators do not start from the
  // same value.
  lightning_.Reseed(seed ^ 0x9E3779B9u);
  // Must follow the seeding, since the wait comes from random_; it also replaces a countdown
  // already running.
  DrawNextWeatherChange();
}

// ---- the frame

void SkySystem::Advance(double seconds) {
  // A bad step counts as zero, so the rest of the frame still runs.
  if (!(seconds >= 0.0) || !std::isfinite(seconds)) seconds = 0.0;
  // Only the clock is scaled by the rate; weather, lightning and precipitation take plain game
  // seconds.
  if (progressMode_ == TimeProgressMode::Running) clock_.Advance(seconds * progressRate_);
  UpdateSeason();
  UpdateAutomaticWeather(seconds);

  // With a 4 s transition, a 0.5 s frame adds 0.125, so the blend ends after 8 such frames.
  if (blend_ < 1.0f)
    blend_ = transitionSeconds_ > 0.0 ? std::min(1.0f, blend_ + float(seconds / transitionSeconds_)) : 1.0f;
  // Smoothstep eases both ends: a quarter of the way through, the new weather counts for about
  // 0.16.
  shown_ = WeatherState::Mix(from_, WeatherState::Of(CurrentWeatherPreset()), glm::smoothstep(0.0f, 1.0f, blend_));

  // The strike rate comes from the state just mixed, so storms build up and fade with the blend.
  // Listeners are called before Show writes this frame's environment.
  if (lightning_.Advance(seconds, shown_.LightningPerMinute)) LightningStruck.Invoke(lightning_.StrikePeak());
  Show();

  if (!player_.Get() && !camera_.Get() && !mainCamera_.Get()) {
    // Nothing assigned: look for the scene's main camera now and then, not every frame.
    mainCameraSearch_ -= seconds;
    // The countdown starts at zero, so the first frame with nothing to follow searches at once.
    if (mainCameraSearch_ <= 0.0) {
      mainCameraSearch_ = MainCameraSearchSeconds;
      if (SceneObject* main = GetEngine().FindWithTag("MainCamera")) mainCamera_ = main->Handle();
    }
  }
  glm::vec3 centre(0.0f);
  FollowPoint(&centre);
  glm::vec3 facing(0.0f);
  // With neither camera the direction stays zero, which Update accepts.
  if (const Camera* camera = camera_.Get()) facing = camera->GetTransform().Forward();
  else if (const SceneObject* main = mainCamera_.Get()) facing = main->GetTransform().Forward();
  precipitation_.Update(centre, facing, shown_.Rain, shown_.Snow, shown_.Wind, seconds);
}

// Celestial positions come first because the environment is composed from them. An unregistered
// sky keeps the result to itself, so it cannot overwrite the live one's.
void SkySystem::Show() {
  celestial_ = ComputeCelestial(location_, clock_.DayOfYear(), clock_.Hours(), clock_.DaysSince2000());
  environment_ = ComposeEnvironment(celestial_, shown_, lightning_.Flash());
  if (registered_) RenderEnvironment::Of(GetEngine()) = environment_;
}

}  // namespace dm
