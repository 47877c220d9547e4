// The sky's sounds through a headless audio system: rain sounds while it rains, thunder rolls
// in some seconds after each strike, and a clear sky is quiet.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/sky/sky_ambience.h"
#include "platform/sky/sky_sounds.h"
#include "platform/sky/sky_system.h"

namespace dm {
namespace {

struct SkySound : ::testing::Test {
  SimulatedClock clock;
  Engine engine{clock};
  AudioSystem audio{engine, nullptr};
  SkySystem* sky = &SkySystem::Instance();
  SkyAmbience* ambience = nullptr;

  SkySound() {
    sky->SetTimeProgressMode(TimeProgressMode::None);
    sky->SetAutomaticWeather(false);
    sky->SetSeed(9);
    ambience = engine.CreateObject("Ambience")->AddComponent<SkyAmbience>();
  }
  ~SkySound() override { engine.Shutdown(); }
  void RunFor(double seconds) {
    for (double t = 0.0; t < seconds; t += 1.0 / 60.0) {
      clock.Advance(1.0 / 60.0);
      engine.RunFrame();
    }
  }
  int Played(const std::string& clip) {
    const auto played = audio.TakePlayedSounds();
    return int(std::count_if(played.begin(), played.end(), [&](const PlayedSound& p) { return p.Clip == clip; }));
  }
};

TEST_F(SkySound, RainSoundsOnlyWhileItRains) {
  sky->ChangeWeather("Clear Sky", 0.0);
  RunFor(2.0);
  EXPECT_FALSE(ambience->RainSource()->IsPlaying());
  sky->ChangeWeather("Heavy Rain", 0.0);
  RunFor(2.0);
  EXPECT_TRUE(ambience->RainSource()->IsPlaying());
  const float heavy = ambience->RainSource()->Volume;
  sky->ChangeWeather("Light Rain", 0.0);
  RunFor(4.0);
  EXPECT_LT(ambience->RainSource()->Volume, heavy);
  EXPECT_GT(ambience->RainSource()->Volume, 0.0f);
  sky->ChangeWeather("Clear Sky", 0.0);
  RunFor(6.0);
  EXPECT_FALSE(ambience->RainSource()->IsPlaying());
}

TEST_F(SkySound, ThunderFollowsEachStrikeWithinSeconds) {
  int strikes = 0;
  sky->LightningStruck.AddListener([&](float) { ++strikes; });
  sky->ChangeWeather("Storm", 0.0);
  Played("Thunder");
  RunFor(120.0);
  sky->ChangeWeather("Clear Sky", 0.0);  // no new strikes; the last rolls still arrive
  RunFor(6.0);
  EXPECT_GE(strikes, 4);
  EXPECT_EQ(Played("Thunder"), strikes);
  EXPECT_EQ(ambience->PendingThunder(), 0u);
}

TEST(SkySounds, RainLoopsWithoutASeamAndThunderHasHeadroom) {
  const AudioClipPtr rain = sky_sounds::RainLoop();
  ASSERT_GT(rain->FrameCount(), 1000u);
  const auto samples = rain->Samples();
  // The jump from the last sample back to the first is no bigger than the rain's own steps.
  float largestStep = 0.0f;
  for (std::size_t i = 1; i < samples.size(); ++i) largestStep = std::max(largestStep, std::abs(samples[i] - samples[i - 1]));
  EXPECT_LE(std::abs(samples.front() - samples.back()), largestStep);
  const AudioClipPtr thunder = sky_sounds::Thunder();
  float peak = 0.0f;
  for (float s : thunder->Samples()) peak = std::max(peak, std::abs(s));
  EXPECT_GT(peak, 0.5f);
  EXPECT_LE(peak, 0.95f);
}

}  // namespace
}  // namespace dm
