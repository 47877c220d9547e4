// The mixer's levels: decibels to gain, the game's group tree, and what a bad parameter does.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/audio/audio_mixer.h"
#include "tests/support/log_capture.h"

namespace dm {
namespace {

// Gain is 10^(dB/20), so -20 dB gives 0.1. At -80 dB and below it is exactly 0, although -79.9 dB
// still gives about 0.0001.
TEST(AudioMixerTest, DecibelsBecomeGains) {
  struct Case {
    float Db;
    float Gain;
  };
  const Case cases[] = {{0.0f, 1.0f},     {-6.0206f, 0.5f}, {-20.0f, 0.1f},  {-40.0f, 0.01f},
                        {-79.9f, 1.012e-4f}, {-80.0f, 0.0f},   {-200.0f, 0.0f}, {6.0206f, 2.0f},
                        {20.0f, 10.0f},   {45.0f, 10.0f}};  // gains stop growing at +20 dB
  // The tolerance is 0.1% of the gain plus 1e-7. For -79.9 dB that is about 2e-7, tight enough to
  // tell the faint gain from silence.
  for (const Case& c : cases) EXPECT_NEAR(AudioMixer::DecibelsToGain(c.Db), c.Gain, c.Gain * 1e-3f + 1e-7f) << c.Db;
  // NaN fails every ordered comparison, so range checks alone need not catch it; the result must
  // be silence.
  EXPECT_EQ(AudioMixer::DecibelsToGain(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(AudioMixerTest, GameMixerExposesTheThreeLevelsOfItsGroups) {
  auto mixer = AudioMixer::CreateGameMixer();
  AudioMixerGroup* music = mixer->FindGroup("Music");
  AudioMixerGroup* sfx = mixer->FindGroup("Sfx");
  // Fatal, because both pointers are dereferenced below.
  ASSERT_TRUE(music && sfx);
  EXPECT_EQ(&mixer->Master(), mixer->FindGroup("Master"));
  EXPECT_EQ(music->Parent(), &mixer->Master());
  EXPECT_EQ(sfx->Parent(), &mixer->Master());
  EXPECT_EQ(&sfx->Mixer(), mixer.get());

  ASSERT_TRUE(mixer->SetFloat("MasterEx", -6.0206f));
  ASSERT_TRUE(mixer->SetFloat("SfxEx", -20.0f));
  ASSERT_TRUE(mixer->SetFloat("MusicEx", -15.0f));
  float value = 1;
  ASSERT_TRUE(mixer->GetFloat("SfxEx", value));
  EXPECT_EQ(value, -20.0f);
  EXPECT_FLOAT_EQ(mixer->Master().VolumeDb(), -6.0206f);
  // A group is scaled by its own level and every ancestor's.
  EXPECT_NEAR(mixer->EffectiveGain(*sfx), 0.05f, 1e-5f);
  // -15 dB is a gain of 10^-0.75, about 0.178, and the master halves it to about 0.089.
  EXPECT_NEAR(mixer->EffectiveGain(*music), 0.5f * std::pow(10.0f, -0.75f), 1e-5f);
  EXPECT_NEAR(mixer->EffectiveGain(mixer->Master()), 0.5f, 1e-5f);

  // Silencing the master silences everything under it.
  ASSERT_TRUE(mixer->SetFloat("MasterEx", -80.0f));
  // An exact comparison works because the master's gain is exactly 0 at -80 dB, and so is any
  // product with it.
  EXPECT_EQ(mixer->EffectiveGain(*music), 0.0f);
}

TEST(AudioMixerTest, UnknownParametersAndNonNumbersChangeNothing) {
  auto mixer = AudioMixer::CreateGameMixer();
  ASSERT_TRUE(mixer->SetFloat("MusicEx", -15.0f));
  // Taken after the accepted change, so only the refused calls below could move it.
  const auto revision = mixer->Revision();
  test::LogCapture log;

  EXPECT_FALSE(mixer->SetFloat("musicex", 0.0f));  // names are exact
  EXPECT_FALSE(mixer->SetFloat("MusicVolume", 0.0f));
  EXPECT_FALSE(mixer->SetFloat("MusicEx", std::numeric_limits<float>::quiet_NaN()));
  EXPECT_EQ(log.Count(Log::Level::Warning, "audio", "\"musicex\""), 1);
  EXPECT_EQ(log.Count(Log::Level::Warning, "audio", "not a number"), 1);

  float value = 0;
  ASSERT_TRUE(mixer->GetFloat("MusicEx", value));
  EXPECT_EQ(value, -15.0f);
  EXPECT_EQ(mixer->Revision(), revision);
  // A failed read must leave the caller's variable alone, hence a start value that is easy to
  // recognise.
  float untouched = 7;
  EXPECT_FALSE(mixer->GetFloat("Nope", untouched));
  EXPECT_EQ(untouched, 7);
}

TEST(AudioMixerTest, RevisionMovesOnlyWhenALevelChanges) {
  auto mixer = AudioMixer::CreateGameMixer();
  const auto start = mixer->Revision();
  // Setting the level a group already has is not a change, so the revision stays put.
  mixer->SetFloat("SfxEx", 0.0f);  // already 0
  EXPECT_EQ(mixer->Revision(), start);
  mixer->SetFloat("SfxEx", -3.0f);
  EXPECT_GT(mixer->Revision(), start);
}

}  // namespace
}  // namespace dm
