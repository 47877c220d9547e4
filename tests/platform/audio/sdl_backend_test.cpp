// The SDL device output, on SDL's "disk" driver (it pulls from the mixing thread exactly as a
// sound card does, and writes what it got to a file), and the fallback when no device opens.
#include <cstdlib>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/audio/sdl_audio_backend.h"
#include "tests/platform/audio/audio_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace dm {
namespace {

// Sets SDL's audio driver for the life of the object.
class DriverOverride {
 public:
  DriverOverride(const char* driver, const std::filesystem::path& diskFile = {}) {
    setenv("SDL_AUDIODRIVER", driver, 1);
    if (!diskFile.empty()) setenv("SDL_DISKAUDIOFILE", diskFile.c_str(), 1);
  }
  ~DriverOverride() {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }
};

std::vector<float> ReadFloats(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<float> out;
  float v;
  while (in.read(reinterpret_cast<char*>(&v), sizeof v)) out.push_back(v);
  return out;
}

MixCommand Start(VoiceId voice, AudioClipPtr clip, bool loop) {
  MixCommand c;
  c.Type = MixCommand::Kind::Start;
  c.Voice = voice;
  c.Clip = std::move(clip);
  c.Loop = loop;
  return c;
}

TEST(SdlAudioBackendTest, TheDeviceThreadMixesWhatTheGameThreadSends) {
  test::TempFolder folder("dm_sdl");
  const std::filesystem::path raw = folder.path() / "device.raw";
  DriverOverride driver("disk", raw);
  SdlAudioBackend backend;
  std::string error;
  if (!backend.Open(&error)) GTEST_SKIP() << "SDL's disk audio driver is not available: " << error;
  EXPECT_EQ(backend.DriverName(), "disk");

  const AudioClipPtr tone = test::SineClip("Tone", 500, 0.5, 0.5);
  const MixCommand first = Start(1, tone, true);
  backend.Process(std::span<const MixCommand>(&first, 1), 0.0);
  // Meanwhile the game thread keeps sending: short voices come and go while the device pulls.
  const AudioClipPtr tick = test::SineClip("Tick", 2000, 0.01, 0.1);
  for (VoiceId id = 2; id < 60; ++id) {
    const MixCommand c = Start(id, tick, false);
    backend.Process(std::span<const MixCommand>(&c, 1), 0.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
  }
  backend.Close();
  backend.Close();  // twice is harmless

  const std::vector<float> samples = ReadFloats(raw);
  ASSERT_GT(samples.size(), 2u * 4800u) << "the device took less than 0.1 s of sound";
  const float peak = test::PeakOf(samples);
  EXPECT_GT(peak, 0.45f);
  EXPECT_LE(peak, 1.0f);  // the tone with a few ticks over it
  // The device heard the fade-out on close, not a cut: the last samples are silent.
  const std::vector<float> tail(samples.end() - 64, samples.end());
  EXPECT_LT(test::PeakOf(tail), 0.01f);
}

TEST(SdlAudioBackendTest, NoDeviceMeansTheGameRunsOnSilently) {
  DriverOverride driver("no-such-driver");
  test::LogCapture log;
  test::AudioWorldWith world(std::make_unique<SdlAudioBackend>());
  EXPECT_FALSE(world.audio.OutputOpen());
  EXPECT_EQ(world.audio.Backend().Name(), "headless");
  EXPECT_EQ(log.Count(Log::Level::Warning, "audio", "the sdl output did not open"), 1);
  AudioSource* source = world.MakeSource("Tone", test::SineClip("Tone", 440, 0.5, 0.5));
  source->Play();
  world.RunFor(0.25);
  EXPECT_TRUE(source->IsPlaying());
}

}  // namespace
}  // namespace dm
