// What is heard: the mix rendered through the WAV capture and measured. Mixer levels, ramps
// on start, stop and level changes, seamless loops, pitch, stereo, and many voices at once.
#include <gtest/gtest.h>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/mix_renderer.h"
#include "tests/platform/audio/audio_test_support.h"
#include "tests/support/temp_folder.h"

namespace dm {
namespace {

using test::AudioWorld;
using test::Channel;
using test::SineClip;

constexpr std::size_t Ms(double ms) { return std::size_t(ms * 48.0); }

class AudioMixingTest : public ::testing::Test {
 protected:
  void StartCapture() {
    std::string error;
    ASSERT_TRUE(world.audio.EnableCapture(file, &error)) << error;
  }
  WavData Heard() { return test::ReadCapture(world.audio, file); }

  test::TempFolder folder{"dm_audio_mix"};
  std::filesystem::path file = folder.path() / "heard.wav";
  AudioWorld world;
};

TEST_F(AudioMixingTest, GroupLevelsScaleWhatIsHeard) {
  struct Case {
    float MasterDb, MusicDb, SfxDb;
    const char* Group;
    float Gain;
  };
  const Case cases[] = {
      {0, 0, 0, "Sfx", 1.0f},           {-6.0206f, 0, 0, "Sfx", 0.5f},      {0, 0, -20, "Sfx", 0.1f},
      {-6.0206f, 0, -6.0206f, "Sfx", 0.25f}, {0, 0, -80, "Sfx", 0.0f},       {0, -15, -80, "Music", 0.1778f},
      {-80, 0, 0, "Music", 0.0f},       {-6.0206f, -80, -80, "Master", 0.5f},
  };
  for (const Case& c : cases) {
    AudioWorld w;
    const std::filesystem::path out = folder.path() / "levels.wav";
    ASSERT_TRUE(w.audio.EnableCapture(out, nullptr));
    w.audio.Mixer().SetFloat("MasterEx", c.MasterDb);
    w.audio.Mixer().SetFloat("MusicEx", c.MusicDb);
    w.audio.Mixer().SetFloat("SfxEx", c.SfxDb);
    AudioSource* source = w.MakeSource("Tone", SineClip("Tone", 1000, 1.0, 0.5), w.Group(c.Group));
    source->Loop = true;
    source->Play();
    w.RunFor(0.2);
    const WavData heard = test::ReadCapture(w.audio, out);
    // A mono clip plays at its full level in both speakers.
    for (int ch = 0; ch < 2; ++ch)
      EXPECT_NEAR(test::Rms(Channel(heard, ch, Ms(50), Ms(150))), 0.5 / std::sqrt(2.0) * c.Gain, 0.002)
          << c.Group << " master " << c.MasterDb << " music " << c.MusicDb << " sfx " << c.SfxDb;
  }
}

TEST_F(AudioMixingTest, SourceVolumeMultipliesTheGroupGain) {
  StartCapture();
  world.audio.Mixer().SetFloat("SfxEx", -6.0206f);
  AudioSource* source = world.MakeSource("Tone", SineClip("Tone", 1000, 1.0, 0.5), world.Group("Sfx"));
  source->Volume = 0.5f;
  source->Play();
  world.RunFor(0.2);
  EXPECT_NEAR(test::Rms(Channel(Heard(), 0, Ms(50), Ms(150))), 0.5 / std::sqrt(2.0) * 0.25, 0.002);
}

TEST_F(AudioMixingTest, StartAndStopRampInsteadOfClicking) {
  StartCapture();
  // A cosine starts at full amplitude: without a ramp its first sample would jump by 0.5.
  AudioSource* source = world.MakeSource("Tone", SineClip("Tone", 440, 2.0, 0.5, 1.5707963), world.Group("Sfx"));
  world.RunFor(0.1);
  source->Play();
  const std::size_t started = Ms(100);
  world.RunFor(0.2);
  source->Stop();
  const std::size_t stopped = Ms(300);
  world.RunFor(0.1);
  const WavData heard = Heard();
  const std::vector<float> left = Channel(heard, 0);
  ASSERT_GE(left.size(), Ms(400));

  // The tone's own steepest step is 2π·440/48000·0.5 ≈ 0.029; a ramp adds at most 0.5/240.
  EXPECT_LT(test::MaxStep(left), 0.032f);
  // 1 ms into the 5 ms fade-in the level is still about a fifth of full.
  EXPECT_LT(std::fabs(left[started + Ms(1)]), 0.5f * 0.25f);
  EXPECT_GT(test::PeakOf(Channel(heard, 0, started + Ms(6), started + Ms(10))), 0.45f);
  // The fade-out ends 5 ms after the stop; silence follows.
  EXPECT_GT(test::PeakOf(Channel(heard, 0, stopped - Ms(5), stopped)), 0.45f);
  EXPECT_EQ(test::PeakOf(Channel(heard, 0, stopped + Ms(5.1), stopped + Ms(50))), 0.0f);
  EXPECT_EQ(test::PeakOf(Channel(heard, 0, 0, started)), 0.0f);
}

TEST_F(AudioMixingTest, LevelChangesWhilePlayingAreSmooth) {
  StartCapture();
  AudioSource* source = world.MakeSource("Tone", SineClip("Tone", 440, 2.0, 0.5), world.Group("Sfx"));
  source->Play();
  world.RunFor(0.1);
  // Set between frames, a level reaches the output with the next frame (1/60 s later).
  world.audio.Mixer().SetFloat("SfxEx", -80.0f);  // the settings slider dragged to the bottom
  world.RunFor(0.1);
  world.audio.Mixer().SetFloat("SfxEx", 0.0f);
  world.RunFor(0.1);
  source->Volume = 0.2f;
  world.RunFor(0.1);
  const WavData heard = Heard();
  const std::vector<float> left = Channel(heard, 0);
  EXPECT_LT(test::MaxStep(left), 0.032f);
  EXPECT_EQ(test::PeakOf(Channel(heard, 0, Ms(125), Ms(195))), 0.0f);
  EXPECT_NEAR(test::PeakOf(Channel(heard, 0, Ms(250), Ms(295))), 0.5f, 0.01f);
  EXPECT_NEAR(test::PeakOf(Channel(heard, 0, Ms(350), Ms(395))), 0.1f, 0.005f);
}

TEST_F(AudioMixingTest, SeamlessLoopStaysSeamlessAndAClipEndsWithoutAClick) {
  StartCapture();
  // 0.25 s of 440 Hz is exactly 110 cycles: the loop's last sample runs on into its first.
  AudioSource* loop = world.MakeSource("Loop", SineClip("Loop", 440, 0.25, 0.5), world.Group("Music"));
  loop->Loop = true;
  loop->Play();
  // A clip that stops at full level (0.1 s of 450 Hz from a phase of 1.6) is faded at its end.
  AudioSource* cut = world.MakeSource("Cut", SineClip("Cut", 450, 0.1, 0.4, 1.6), world.Group("Sfx"));
  world.RunFor(0.5);
  cut->Play();
  world.RunFor(0.5);
  const std::vector<float> left = Channel(Heard(), 0);
  EXPECT_LT(test::MaxStep(left), 0.029f + 0.028f);
  EXPECT_FALSE(cut->IsPlaying());
  EXPECT_TRUE(loop->IsPlaying());
}

TEST_F(AudioMixingTest, PitchChangesTheFrequencyHeard) {
  StartCapture();
  AudioSource* source = world.MakeSource("Engine", SineClip("Hum", 500, 2.0, 0.5), world.Group("Sfx"));
  source->Pitch = 1.5f;
  source->Play();
  world.RunFor(0.5);
  const std::vector<float> left = Channel(Heard(), 0, Ms(100), Ms(400));
  int crossings = 0;
  for (std::size_t i = 1; i < left.size(); ++i) crossings += (left[i - 1] < 0) != (left[i] < 0);
  EXPECT_NEAR(crossings / 2.0 / 0.3, 750.0, 5.0);
}

TEST_F(AudioMixingTest, StereoClipsKeepTheirSides) {
  StartCapture();
  std::vector<float> samples(48000);
  for (std::size_t i = 0; i < 24000; ++i) samples[2 * i] = 0.4f * float(std::sin(test::TwoPi * 300 * double(i) / 48000));
  AudioSource* source = world.MakeSource("Left", AudioClip::Create("LeftOnly", 2, samples), world.Group("Sfx"));
  source->Play();
  world.RunFor(0.3);
  const WavData heard = Heard();
  EXPECT_GT(test::Rms(Channel(heard, 0, Ms(50), Ms(400))), 0.2);
  EXPECT_EQ(test::PeakOf(Channel(heard, 1)), 0.0f);
}

TEST_F(AudioMixingTest, ManyLoudVoicesBendUnderFullScaleInsteadOfClipping) {
  StartCapture();
  const AudioClipPtr tone = SineClip("Tone", 200, 1.0, 0.2);
  for (int i = 0; i < 32; ++i) world.MakeSource("Voice" + std::to_string(i), tone)->Play();
  world.RunFor(0.3);
  const std::vector<float> left = Channel(Heard(), 0);
  const float peak = test::PeakOf(left);
  EXPECT_LE(peak, 1.0f);   // 32 × 0.2 in phase would be 6.4
  EXPECT_GT(peak, 0.95f);  // but it is still loud
  EXPECT_EQ(world.audio.PlayingVoiceCount(), 32u);
}

TEST_F(AudioMixingTest, ACaptureStartedMidSoundPicksUpWhereItHasGot) {
  AudioSource* source = world.MakeSource("Tone", SineClip("Tone", 1000, 1.0, 0.5));
  source->Play();
  world.RunFor(0.5);
  StartCapture();
  world.RunFor(0.6);
  const WavData heard = Heard();
  // Half a second of the clip was left to hear.
  EXPECT_GT(test::Rms(Channel(heard, 0, Ms(10), Ms(480))), 0.3);
  EXPECT_EQ(test::PeakOf(Channel(heard, 0, Ms(505), Ms(600))), 0.0f);
}

TEST(MixRendererTest, SoftLimitIsTransparentBelowTheKneeAndNeverPastFullScale) {
  for (float x : {0.0f, 0.3f, -0.5f, 0.85f}) EXPECT_EQ(MixRenderer::SoftLimit(x), x);
  float previous = MixRenderer::SoftLimit(0.85f);
  for (float x = 0.86f; x < 50.0f; x *= 1.05f) {
    const float y = MixRenderer::SoftLimit(x);
    EXPECT_GE(y, previous);
    EXPECT_LE(y, 1.0f);
    EXPECT_EQ(MixRenderer::SoftLimit(-x), -y);
    previous = y;
  }
}

}  // namespace
}  // namespace dm
