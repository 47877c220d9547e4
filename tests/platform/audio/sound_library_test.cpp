// The synthesised sounds: every one is there, audible, unclipped, free of DC and of clicks at
// its edges or seam, and the interface sounds are told apart by ear (here, by spectrum and
// length), both as clips and as heard through the mixer into a capture file.
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "platform/audio/sound_library.h"
#include "platform/audio/voice_clips.h"
#include "platform/audio/wav_file.h"
#include "platform/audio/synth.h"
#include "tests/platform/audio/audio_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace dm {
namespace {

constexpr float MinusOneDb = 0.8913f;
const char* const InterfaceSounds[] = {"BtnClick", "Transition", "Achievement", "Error", "TrailerAttach", "Alert"};

// Energy in eight octave bands (125 Hz .. 16 kHz), as a unit vector: a coarse picture of what a
// sound sounds like.
std::array<double, 8> BandProfile(const std::vector<float>& mono) {
  std::array<double, 8> bands{};
  double centre = 125;
  for (double& band : bands) {
    synth::Biquad filter = synth::Biquad::BandPass(centre, 1.4);
    for (float v : mono) {
      const double y = filter.Process(v);
      band += y * y;
    }
    centre *= 2;
  }
  double norm = 0;
  for (double b : bands) norm += b * b;
  for (double& b : bands) b /= std::sqrt(norm);
  return bands;
}

double Similarity(const std::array<double, 8>& a, const std::array<double, 8>& b) {
  double dot = 0;
  for (std::size_t i = 0; i < a.size(); ++i) dot += a[i] * b[i];
  return dot;
}

std::vector<float> Mono(const AudioClip& clip) {
  std::vector<float> out(clip.FrameCount());
  const auto s = clip.Samples();
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = clip.Channels() == 2 ? 0.5f * (s[2 * i] + s[2 * i + 1]) : s[i];
  return out;
}

std::vector<float> ChannelOf(const AudioClip& clip, int channel) {
  std::vector<float> out(clip.FrameCount());
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = clip.Samples()[i * std::size_t(clip.Channels()) + std::size_t(channel)];
  return out;
}

// Clips so alike that a player could mistake one for the other.
void ExpectDistinct(const std::map<std::string, std::vector<float>>& sounds) {
  std::map<std::string, std::array<double, 8>> profiles;
  for (const auto& [name, samples] : sounds) profiles[name] = BandProfile(samples);
  for (const auto& [a, sa] : sounds)
    for (const auto& [b, sb] : sounds) {
      if (a >= b) continue;
      const double lengths = double(std::max(sa.size(), sb.size())) / double(std::min(sa.size(), sb.size()));
      const double alike = Similarity(profiles[a], profiles[b]);
      EXPECT_TRUE(alike < 0.95 || lengths > 1.3) << a << " and " << b << ": spectra " << alike << ", lengths ×" << lengths;
    }
}

TEST(SoundLibraryTest, EverySoundIsAudibleUnclippedAndCleanAtItsEdges) {
  for (std::string_view name : SoundLibrary::Names()) {
    SCOPED_TRACE(std::string(name));
    const AudioClipPtr clip = SoundLibrary::Get(name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), name);
    EXPECT_EQ(SoundLibrary::Get(name), clip);  // made once, shared
    for (int ch = 0; ch < clip->Channels(); ++ch) {
      const std::vector<float> x = ChannelOf(*clip, ch);
      const float peak = test::PeakOf(x);
      EXPECT_LT(peak, MinusOneDb);
      EXPECT_GT(peak, 0.1f);
      EXPECT_GT(test::Rms(x), 0.01);  // above -40 dBFS over the whole clip
      double sum = 0;
      for (float v : x) sum += v;
      EXPECT_LT(std::fabs(sum / double(x.size())), 1e-3) << "DC offset";
      if (SoundLibrary::IsLoop(name)) {
        // The seam is no steeper than the steepest step inside the loop.
        EXPECT_LE(std::fabs(x.front() - x.back()), test::MaxStep(x)) << "seam";
      } else {
        EXPECT_LT(std::fabs(x.front()), 0.01f) << "starts with a click";
        EXPECT_LT(std::fabs(x.back()), 0.01f) << "ends with a click";
      }
    }
  }
}

TEST(SoundLibraryTest, SoundsLastAsLongAsTheirUseWants) {
  struct Case {
    const char* Name;
    double Min, Max;
  };
  const Case cases[] = {{"BtnClick", 0.02, 0.15},     {"Transition", 0.4, 0.7},     {"Achievement", 0.6, 1.0},
                        {"Error", 0.3, 0.5},          {"TrailerAttach", 0.3, 0.8},  {"Alert", 0.4, 1.0},
                        {"MenuMusic", 16.0, 30.0},    {"EngineHum", 0.5, 4.0},      {"IndicatorTick", 0.02, 0.1},
                        {"SeatBeltWarning", 0.5, 2.0}, {"EngineStart", 1.0, 3.0},
                        {"PropKnock", 0.2, 0.6},      {"Crash", 0.8, 2.0}};
  for (const Case& c : cases) {
    const AudioClipPtr clip = SoundLibrary::Get(c.Name);
    ASSERT_TRUE(clip) << c.Name;
    EXPECT_GE(clip->Length(), c.Min) << c.Name;
    EXPECT_LE(clip->Length(), c.Max) << c.Name;
  }
  EXPECT_TRUE(SoundLibrary::IsLoop("MenuMusic"));
  EXPECT_TRUE(SoundLibrary::IsLoop("EngineHum"));
  EXPECT_FALSE(SoundLibrary::IsLoop("Transition"));
}

TEST(SoundLibraryTest, InterfaceSoundsAreDistinct) {
  std::map<std::string, std::vector<float>> sounds;
  for (const char* name : InterfaceSounds) sounds[name] = Mono(*SoundLibrary::Get(name));
  ExpectDistinct(sounds);
}

// A knocked fence and a tree hit are told apart by ear, and from the cab's own knocks.
TEST(SoundLibraryTest, ImpactSoundsAreDistinct) {
  std::map<std::string, std::vector<float>> sounds;
  for (const char* name : {"PropKnock", "Crash", "TrailerAttach", "HandBrake"}) sounds[name] = Mono(*SoundLibrary::Get(name));
  ExpectDistinct(sounds);
}

// Every cockpit event has a sound of its own: the three horns too.
TEST(SoundLibraryTest, CockpitSoundsAreDistinct) {
  std::map<std::string, std::vector<float>> sounds;
  for (const char* name : {"EngineStart", "SeatBeltWarning", "SeatBeltFastened", "IndicatorTick", "Horn", "HornLow", "HornAir",
                           "HandBrake", "HandBrakePressure", "ReverseBeep", "FuelAlarm"})
    sounds[name] = Mono(*SoundLibrary::Get(name));
  ExpectDistinct(sounds);
}

TEST(SoundLibraryTest, WeatherReportsAreNamedBySkyAndHour) {
  struct Case {
    const char* Preset;
    float Hours;
    const char* Clip;
  };
  const Case cases[] = {{"Clear Sky", 8.0f, "WeatherClearSkySunrise"}, {"Light Rain", 24.0f, "WeatherLightRainNight"},
                        {"Cloudy 2", 12.0f, "WeatherCloudy2Noon"},     {"Storm", 17.75f, "WeatherStormSunset"},
                        {"Foggy 1", 4.99f, "WeatherFoggy1Night"},      {"Heavy Snow", 20.0f, "WeatherHeavySnowNight"}};
  for (const Case& c : cases) EXPECT_EQ(WeatherReportClipName(c.Preset, c.Hours), c.Clip) << c.Preset << " " << c.Hours;
}

// A spoken clip is read from its file and brought to the mixer's rate; a missing one is no
// clip and one warning, however often it is asked for.
TEST(SoundLibraryTest, SpokenClipsComeFromTheirFilesOrAreMissedQuietly) {
  test::TempFolder folder;
  setenv("DUNMARROW_VOICE", folder.path().c_str(), 1);
  EXPECT_EQ(VoiceClips::Folder(), folder.path());
  const std::filesystem::path file = folder.path() / "WeatherTestToneNoon.wav";
  std::vector<float> tone(22050);
  for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(float(i) * 2.0f * 3.14159265f * 440.0f / 22050.0f);
  {
    std::string error;
    auto writer = WavWriter::Create(file, 1, 22050, &error);
    ASSERT_TRUE(writer) << error;
    writer->Write(tone.data(), tone.size());
  }
  EXPECT_TRUE(SoundLibrary::Has("WeatherTestToneNoon"));
  const AudioClipPtr clip = SoundLibrary::Get("WeatherTestToneNoon");
  ASSERT_TRUE(clip);
  EXPECT_NEAR(clip->Length(), 1.0, 0.01) << "22.05 kHz made into 48 kHz keeps its length";

  test::LogCapture log;
  EXPECT_FALSE(SoundLibrary::Has("WeatherNoSuchSkyNoon"));
  EXPECT_EQ(SoundLibrary::Get("WeatherNoSuchSkyNoon"), nullptr);
  EXPECT_EQ(SoundLibrary::Get("WeatherNoSuchSkyNoon"), nullptr);
  EXPECT_EQ(log.Count(Log::Level::Warning, "audio", "no spoken clip \"WeatherNoSuchSkyNoon\""), 1);
  unsetenv("DUNMARROW_VOICE");
}

TEST(SoundLibraryTest, AnUnknownNameIsRefusedWithTheKnownOnes) {
  test::LogCapture log;
  EXPECT_EQ(SoundLibrary::Get("btnclick"), nullptr);
  EXPECT_FALSE(SoundLibrary::Has("btnclick"));
  EXPECT_EQ(log.Count(Log::Level::Warning, "audio", "known: BtnClick, Transition"), 1);
}

// Each interface sound played through the Sfx group and captured to its own WAV file, then
// read back: what a player would hear.
TEST(SoundLibraryTest, InterfaceSoundsRenderedToWavAreAudibleUnclippedAndDistinct) {
  test::TempFolder folder("dm_sounds");
  std::map<std::string, std::vector<float>> heard;
  for (const char* name : InterfaceSounds) {
    SCOPED_TRACE(name);
    test::AudioWorld world;
    const std::filesystem::path file = folder.path() / (std::string(name) + ".wav");
    std::string error;
    ASSERT_TRUE(world.audio.EnableCapture(file, &error)) << error;
    const AudioClipPtr clip = SoundLibrary::Get(name);
    world.MakeSource(name, clip, world.Group("Sfx"))->Play();
    world.RunFor(clip->Length() + 0.1);
    const WavData wav = test::ReadCapture(world.audio, file);
    ASSERT_EQ(wav.Channels, 2);
    ASSERT_GE(double(wav.FrameCount()) / wav.SampleRate, clip->Length());
    const std::vector<float> left = test::Channel(wav, 0), right = test::Channel(wav, 1);
    EXPECT_LT(std::max(test::PeakOf(left), test::PeakOf(right)), MinusOneDb);
    std::vector<float> sounding(left.begin(), left.begin() + std::ptrdiff_t(clip->FrameCount()));
    EXPECT_GT(test::Rms(sounding), 0.01);
    EXPECT_LT(test::PeakOf(test::Channel(wav, 0, clip->FrameCount() + 48)), 1e-6f) << "silence after the sound";
    heard[name] = std::move(sounding);
  }
  ExpectDistinct(heard);
}

}  // namespace
}  // namespace dm
