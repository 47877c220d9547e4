// The sky as the game drives it: one instance per engine, time and season frozen or running,
// presets by name, the temperature text, and what follows the player.
#include <atomic>
#include <cmath>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sky/temperature.h"
#include "tests/platform/sky/sky_fixture.h"

namespace dm {
namespace {

using test::SkyFixture;

TEST_F(SkyFixture, OneSkyPerEngineReachedThroughItsInstance) {
  EXPECT_EQ(&SkySystem::Instance(), sky);
  EXPECT_EQ(SkySystem::InstanceOrNull(), sky);
  EXPECT_EQ(sky->Object().Name(), "SkySystem");

  // A scene that brings a second sky keeps the first in charge.
  SceneObject* other = engine->CreateObject("Other Sky");
  auto* second = other->AddComponent<SkySystem>();
  EXPECT_TRUE(Logged("[sky] a second SkySystem"));
  Freeze();
  SetHour(24);
  second->SetTime(2021, 1, 12, 0, 0);
  Frame();
  EXPECT_EQ(SkySystem::Instance().TimeOfDay(), 24.0f);
  EXPECT_LT(RenderEnvironment::Current().SunIntensity, 0.01f) << "the ignored sky must not write the environment";
}

TEST_F(SkyFixture, GoesWithItsSceneAndLeavesTheDefaultDayBehind) {
  engine->RegisterScene("Next", [](Engine&) {});
  Freeze();
  SetHour(24);
  Frame();
  EXPECT_GT(RenderEnvironment::Current().StarVisibility, 0.5f);
  engine->LoadScene("Next");
  Frame();
  EXPECT_EQ(SkySystem::InstanceOrNull(), nullptr);
  EXPECT_EQ(RenderEnvironment::Current().StarVisibility, RenderEnvironment{}.StarVisibility);
  // The next scene's sky starts afresh, at its defaults.
  SkySystem& next = SkySystem::Instance();
  EXPECT_EQ(next.TimeOfDay(), 12.0f);
  EXPECT_EQ(next.CurrentWeatherName(), "Clear Sky");
  EXPECT_EQ(next.CurrentSeasonName(), "Spring");
}

TEST_F(SkyFixture, FrozenClockHoldsTheTimeTheGameSets) {
  Freeze();
  struct Case {
    int Hour, Minute;
    float Expected;
  };
  // The chooser's four times, and the day/night edges the weather report tests.
  for (const Case c : {Case{12, 0, 12.0f}, Case{17, 45, 17.75f}, Case{24, 0, 24.0f}, Case{8, 0, 8.0f},
                       Case{6, 0, 6.0f}, Case{18, 0, 18.0f}, Case{0, 0, 0.0f}}) {
    SetHour(c.Hour, c.Minute);
    EXPECT_EQ(sky->TimeOfDay(), c.Expected);
    RunFor(5.0);
    EXPECT_EQ(sky->TimeOfDay(), c.Expected) << "no time progress";
    EXPECT_EQ(sky->DayOfYear(), 1);
  }
}

TEST_F(SkyFixture, RunningClockFollowsGameTimeAtItsRate) {
  sky->SetTimeProgressMode(TimeProgressMode::Running);
  sky->SetTimeProgressRate(3600.0);  // an hour per second
  ASSERT_TRUE(sky->SetTime(2021, 1, 23, 0, 0));
  RunFor(1.5, 0.05);
  EXPECT_EQ(sky->DayOfYear(), 2);
  EXPECT_NEAR(sky->TimeOfDay(), 0.5f, 0.06f);

  engine->SetTimeScale(0.0);  // paused: the sky stands still
  const float paused = sky->TimeOfDay();
  RunFor(2.0, 0.05);
  EXPECT_EQ(sky->TimeOfDay(), paused);

  engine->SetTimeScale(1.0);
  sky->SetTimeProgressRate(-5.0);
  EXPECT_TRUE(Logged("[sky] time progress rate"));
  EXPECT_EQ(sky->TimeProgressRate(), 3600.0);
}

TEST_F(SkyFixture, RefusedTimeLogsAndChangesNothing) {
  Freeze();
  SetHour(17, 45);
  const RenderEnvironment before = RenderEnvironment::Current();
  EXPECT_FALSE(sky->SetTime(2021, 1, 25, 0, 0));
  EXPECT_FALSE(sky->SetTime(2021, 400, 12, 0, 0));
  EXPECT_TRUE(Logged("[sky] time not set: hour 25"));
  EXPECT_EQ(sky->TimeOfDay(), 17.75f);
  EXPECT_EQ(RenderEnvironment::Current().SunDirection, before.SunDirection);
}

TEST_F(SkyFixture, SeasonsFollowTheDateOnlyWhileAutomatic) {
  sky->SetTimeProgressMode(TimeProgressMode::None);
  EXPECT_EQ(sky->CurrentSeasonName(), "Spring") << "the scene starts in spring";
  ASSERT_TRUE(sky->SetTime(2021, 200, 12, 0, 0));
  EXPECT_EQ(sky->CurrentSeasonName(), "Summer");
  ASSERT_TRUE(sky->SetTime(2021, 300, 12, 0, 0));
  EXPECT_EQ(sky->CurrentSeasonName(), "Autumn");

  // The chooser switches them off and sets day 1: the season stays where it was.
  sky->SetAutomaticSeasons(false);
  ASSERT_TRUE(sky->SetTime(2021, 1, 12, 0, 0));
  RunFor(1.0);
  EXPECT_EQ(sky->CurrentSeasonName(), "Autumn");
  sky->SetSeason(Season::Winter);
  EXPECT_EQ(sky->CurrentSeasonName(), "Winter");

  sky->SetAutomaticSeasons(true);
  ASSERT_TRUE(sky->SetTime(2021, 100, 12, 0, 0));
  EXPECT_EQ(sky->CurrentSeasonName(), "Spring");
}

TEST_F(SkyFixture, EveryPresetByNameAndNoOtherName) {
  Freeze();
  const char* names[] = {"Clear Sky", "Cloudy 1", "Cloudy 2", "Cloudy 3", "Cloudy 4", "Foggy 1",
                         "Light Rain", "Heavy Rain", "Storm", "Light Snow", "Heavy Snow"};
  for (const char* name : names) {
    EXPECT_TRUE(sky->ChangeWeather(name));
    EXPECT_EQ(sky->CurrentWeatherName(), name) << "the name reads back at once, before the blend ends";
  }
  // Chooser values, other cases and near-misses are not preset names.
  for (const char* wrong : {"Clear", "RainStorm", "storm", "Cloudy 5", "Foggy", "", "Heavy Rain "}) {
    logLines.clear();
    EXPECT_FALSE(sky->ChangeWeather(wrong));
    EXPECT_EQ(sky->CurrentWeatherName(), "Heavy Snow");
    EXPECT_TRUE(Logged("[sky] unknown weather preset \"" + std::string(wrong) + "\"")) << wrong;
  }
  EXPECT_FALSE(sky->ChangeWeather("Storm", -1.0));
  EXPECT_EQ(sky->CurrentWeatherName(), "Heavy Snow");
}

TEST_F(SkyFixture, WeatherBlendsOverItsTransition) {
  Freeze();
  Weather("Clear Sky");
  RunFor(0.1);
  const float clearFog = sky->Environment().FogDensity;
  ASSERT_TRUE(sky->ChangeWeather("Foggy 1", 4.0));
  EXPECT_TRUE(sky->IsWeatherChanging());
  EXPECT_NEAR(sky->Environment().FogDensity, clearFog, 1e-6f) << "nothing jumps at the change";
  RunFor(2.0);
  const float halfway = sky->Environment().FogDensity;
  const float foggyFog = sky->FindWeatherPreset("Foggy 1")->FogDensity;
  EXPECT_GT(halfway, clearFog * 1.5f);
  EXPECT_LT(halfway, foggyFog * 0.8f);
  RunFor(2.1);
  EXPECT_FALSE(sky->IsWeatherChanging());
  EXPECT_FLOAT_EQ(sky->Environment().FogDensity, foggyFog);

  // A change during a change starts from what shows, not from the old preset.
  ASSERT_TRUE(sky->ChangeWeather("Clear Sky", 4.0));
  RunFor(2.0);
  const float turning = sky->Environment().FogDensity;
  ASSERT_TRUE(sky->ChangeWeather("Heavy Rain", 4.0));
  EXPECT_NEAR(sky->Environment().FogDensity, turning, 1e-6f);
}

TEST_F(SkyFixture, AddedPresetsJoinTheConfiguration) {
  Freeze();
  WeatherPreset dust{"Dust Storm", 0.6f, 0.3f, 0.008f};
  EXPECT_TRUE(sky->AddWeatherPreset(dust));
  EXPECT_TRUE(sky->ChangeWeather("Dust Storm"));
  EXPECT_EQ(sky->CurrentWeatherName(), "Dust Storm");
  EXPECT_FALSE(sky->AddWeatherPreset(dust));
  EXPECT_FALSE(sky->AddWeatherPreset(WeatherPreset{}));
  EXPECT_TRUE(Logged("[sky] weather preset \"Dust Storm\" exists already"));
  EXPECT_EQ(sky->CurrentWeatherName(), "Dust Storm");
}

TEST_F(SkyFixture, AutomaticWeatherDriftsOnlyWhenOn) {
  sky->SetTimeProgressMode(TimeProgressMode::None);
  sky->SetAutomaticWeather(false);
  RunFor(1800.0, 0.5);
  EXPECT_EQ(sky->CurrentWeatherName(), "Clear Sky");

  sky->SetSeed(7);
  sky->SetAutomaticWeather(true);
  std::set<std::string> seen;
  std::vector<std::string> order;
  // An hour of game time in frames the engine takes whole (it drops longer stalls).
  const int frames = 12000;
  for (int i = 0; i < frames; ++i) {
    Frame(0.3);
    if (order.empty() || order.back() != sky->CurrentWeatherName()) order.push_back(sky->CurrentWeatherName());
    seen.insert(sky->CurrentWeatherName());
  }
  EXPECT_GE(order.size(), 5u) << "an hour brings several changes";
  EXPECT_EQ(seen.count("Light Snow") + seen.count("Heavy Snow"), 0u) << "no snow in spring";

  // The same seed replays the same weather.
  sky->SetAutomaticWeather(false);
  Weather("Clear Sky");
  sky->SetSeed(7);
  sky->SetAutomaticWeather(true);
  std::vector<std::string> replay{"Clear Sky"};
  for (int i = 0; i < frames; ++i) {
    Frame(0.3);
    if (replay.back() != sky->CurrentWeatherName()) replay.push_back(sky->CurrentWeatherName());
  }
  EXPECT_EQ(replay, order);
}

struct TemperatureCase {
  Season Of;
  int Hour;
  const char* Preset;
};

TEST_F(SkyFixture, TemperatureFollowsSeasonHourAndWeather) {
  Freeze();
  const auto read = [this](const TemperatureCase& c) {
    sky->SetSeason(c.Of);
    EXPECT_TRUE(sky->SetTime(2021, 1, c.Hour, 0, 0));
    EXPECT_TRUE(sky->ChangeWeather(c.Preset));
    return sky->CurrentTemperature();
  };
  // Each pair: the first is warmer than the second.
  const std::pair<TemperatureCase, TemperatureCase> warmer[] = {
      {{Season::Spring, 15, "Clear Sky"}, {Season::Spring, 5, "Clear Sky"}},
      {{Season::Spring, 12, "Clear Sky"}, {Season::Spring, 24, "Clear Sky"}},
      {{Season::Summer, 12, "Clear Sky"}, {Season::Spring, 12, "Clear Sky"}},
      {{Season::Spring, 12, "Clear Sky"}, {Season::Winter, 12, "Clear Sky"}},
      {{Season::Autumn, 12, "Clear Sky"}, {Season::Winter, 12, "Clear Sky"}},
      {{Season::Spring, 12, "Clear Sky"}, {Season::Spring, 12, "Heavy Rain"}},
      {{Season::Spring, 12, "Cloudy 1"}, {Season::Spring, 12, "Storm"}},
      {{Season::Winter, 12, "Clear Sky"}, {Season::Winter, 12, "Heavy Snow"}},
  };
  for (const auto& [hot, cold] : warmer) {
    const float a = read(hot), b = read(cold);
    EXPECT_GT(a, b) << hot.Hour << " " << hot.Preset << " vs " << cold.Hour << " " << cold.Preset;
  }
  // Snow never shows above freezing, rain never below it, whatever the season.
  EXPECT_LE(read({Season::Summer, 15, "Light Snow"}), -1.0f);
  EXPECT_GE(read({Season::Winter, 5, "Light Rain"}), 2.0f);

  // The text is whole degrees with the unit, and one state always gives one text.
  read({Season::Spring, 12, "Clear Sky"});
  const std::string text = sky->CurrentTemperatureText();
  EXPECT_EQ(text, std::to_string(std::lround(sky->CurrentTemperature())) + "\u00B0C");
  RunFor(3.0);
  EXPECT_EQ(sky->CurrentTemperatureText(), text);
  read({Season::Winter, 5, "Heavy Snow"});
  EXPECT_EQ(sky->CurrentTemperatureText().front(), '-');
}

TEST(TemperatureText, RoundsToWholeDegreesWithoutNegativeZero) {
  EXPECT_EQ(TemperatureText(18.2f), "18\u00B0C");
  EXPECT_EQ(TemperatureText(17.5f), "18\u00B0C");
  EXPECT_EQ(TemperatureText(-0.4f), "0\u00B0C");
  EXPECT_EQ(TemperatureText(-3.6f), "-4\u00B0C");
}

TEST_F(SkyFixture, RainAndSnowPlayOnlyInTheirWeather) {
  Freeze();
  SetHour(12);
  struct Case {
    const char* Preset;
    bool Rain, Snow;
  };
  for (const Case c : {Case{"Clear Sky", false, false}, Case{"Cloudy 4", false, false}, Case{"Foggy 1", false, false},
                       Case{"Light Rain", true, false}, Case{"Heavy Rain", true, false}, Case{"Storm", true, false},
                       Case{"Light Snow", false, true}, Case{"Heavy Snow", false, true}}) {
    Weather(c.Preset);
    RunFor(1.0);
    SCOPED_TRACE(c.Preset);
    ASSERT_NE(sky->RainParticles(), nullptr);
    ASSERT_NE(sky->SnowParticles(), nullptr);
    EXPECT_EQ(sky->RainParticles()->IsPlaying(), c.Rain);
    EXPECT_EQ(sky->SnowParticles()->IsPlaying(), c.Snow);
    if (c.Rain) {
      EXPECT_GT(sky->RainParticles()->AliveCount(), 500);
    }
    if (c.Snow) {
      EXPECT_GT(sky->SnowParticles()->AliveCount(), 200);
    }
  }
  Weather("Light Rain");
  RunFor(1.0);
  const int light = sky->RainParticles()->AliveCount();
  Weather("Heavy Rain");
  RunFor(2.0);
  EXPECT_GT(sky->RainParticles()->AliveCount(), light * 2);
  Weather("Clear Sky");
  RunFor(3.0);
  EXPECT_EQ(sky->RainParticles()->AliveCount(), 0) << "the last drops have fallen";
}

// Horizontal metres from the rain's emitter to a point.
float RainDistance(const SkySystem& sky, glm::vec3 point) {
  const glm::vec3 d = sky.RainParticles()->GetTransform().Position() - point;
  return glm::length(glm::vec2(d.x, d.z));
}

TEST_F(SkyFixture, PrecipitationStandsOverThePlayerOrAFarCamera) {
  Freeze();
  Weather("Heavy Rain");
  SceneObject* truck = engine->CreateObject("Truck");
  SceneObject* cameraObject = engine->CreateObject("Chase Camera");
  auto* camera = cameraObject->AddComponent<Camera>();
  truck->GetTransform().SetPosition({500.0f, 2.0f, -300.0f});
  cameraObject->GetTransform().SetPosition({500.0f, 5.0f, -308.0f});  // behind, looking north
  sky->AssignPlayer(truck);
  sky->AssignCamera(camera);
  sky->Start();
  Frame();
  const auto rainAt = [this] { return sky->RainParticles()->GetTransform().Position(); };
  EXPECT_LT(RainDistance(*sky, truck->GetTransform().Position()), 12.0f);
  EXPECT_GT(rainAt().z, -300.0f) << "spread in front of the camera, where it is seen";
  EXPECT_GT(rainAt().y, 2.0f + 5.0f) << "drops are born above the truck";
  const float standingLead = rainAt().z - truck->GetTransform().Position().z;

  // Driving north at 20 m/s: the rain leads the truck further, so it drives into falling drops.
  for (int i = 0; i < 120; ++i) {
    const glm::vec3 step(0, 0, 20.0f / 60.0f);
    truck->GetTransform().SetPosition(truck->GetTransform().Position() + step);
    cameraObject->GetTransform().SetPosition(cameraObject->GetTransform().Position() + step);
    Frame();
  }
  EXPECT_GT(rainAt().z - truck->GetTransform().Position().z, standingLead + 5.0f);
  EXPECT_NEAR(rainAt().x, 500.0f, 1.0f);

  // A camera parked far away by the road, looking east: the rain is where the player looks from.
  const glm::vec3 roadside(900.0f, 5.0f, 100.0f);
  cameraObject->GetTransform().SetPositionAndRotation(roadside, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  truck->GetTransform().SetPosition({500.0f, 2.0f, -300.0f});
  Frame();
  Frame();
  EXPECT_LT(RainDistance(*sky, roadside), 12.0f);
  EXPECT_GT(rainAt().x, roadside.x) << "in front of the camera";

  // The truck gone with nothing else assigned: the camera still carries the rain.
  engine->Destroy(truck);
  Frame();
  Frame();
  EXPECT_LT(RainDistance(*sky, roadside), 12.0f);
}

TEST_F(SkyFixture, WithNothingAssignedTheRainFindsTheMainCamera) {
  Freeze();
  Weather("Light Rain");
  SceneObject* main = engine->CreateObject("Main Camera");
  main->SetTag("MainCamera");
  main->AddComponent<Camera>();
  main->GetTransform().SetPosition({-40.0f, 3.0f, 70.0f});
  RunFor(1.0);
  EXPECT_LT(RainDistance(*sky, {-40.0f, 3.0f, 70.0f}), 12.0f);
}

// Engines are per thread (tools and tests run several at once), so each engine finds its own
// sky, and only its own, while skies on other threads come and go at the same moment.
TEST(SkyPerThread, EachEngineFindsItsOwnSkyWhileOtherThreadsMakeAndDropTheirs) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 400;
  std::atomic<int> lost{0};      // its own sky not found right after it was made
  std::atomic<int> lingering{0};  // a sky still found after it was destroyed
  std::vector<std::thread> threads;
  for (int n = 0; n < kThreads; ++n)
    threads.emplace_back([&] {
      SimulatedClock clock;
      Engine engine(clock);
      ParticleSimulation particles{engine};
      engine.AddSystem(&particles);
      for (int round = 0; round < kRounds; ++round) {
        SkySystem& sky = SkySystem::Instance();
        if (SkySystem::InstanceOrNull() != &sky) ++lost;
        engine.DestroyImmediate(&sky.Object());
        if (SkySystem::InstanceOrNull() != nullptr) ++lingering;
      }
      engine.Shutdown();
      engine.RemoveSystem(&particles);
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(lost.load(), 0);
  EXPECT_EQ(lingering.load(), 0);
}

}  // namespace
}  // namespace dm
