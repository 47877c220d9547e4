#pragma once
// The audio tests' common ground: the real engine on a simulated clock with an audio system,
// simple test clips, and reading back what a capture heard.
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/wav_file.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"

namespace dm::test {

constexpr double Rate = AudioClip::SampleRate;
constexpr double TwoPi = 6.283185307179586;

// `seconds` of a sine; `phase` in radians, so pi/2 starts at full amplitude.
inline AudioClipPtr SineClip(std::string name, double hz, double seconds, float amplitude, double phase = 0.0) {
  std::vector<float> samples(std::size_t(seconds * Rate + 0.5));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = amplitude * float(std::sin(TwoPi * hz * double(i) / Rate + phase));
  return AudioClip::Create(std::move(name), 1, std::move(samples));
}

// The engine on a simulated clock, with an audio system on the given output.
struct AudioWorldWith {
  explicit AudioWorldWith(std::unique_ptr<AudioBackend> backend) : audio(engine, std::move(backend)) {}

  SimulatedClock clock;
  Engine engine{clock};
  AudioSystem audio;
  double frameSeconds = 1.0 / 60.0;

  // A source on a new object "name".
  AudioSource* MakeSource(const std::string& name, AudioClipPtr clip, AudioMixerGroup* group = nullptr) {
    SceneObject* object = engine.CreateObject(name);
    AudioSource* source = object->AddComponent<AudioSource>();
    source->Clip = std::move(clip);
    source->OutputGroup = group;
    return source;
  }
  void Frame() {
    clock.Advance(frameSeconds);
    engine.RunFrame();
  }
  // Whole frames until at least `seconds` more of real time have passed.
  void RunFor(double seconds) {
    const double until = engine.Time().RealTime + seconds - 1e-9;
    while (engine.Time().RealTime < until) Frame();
  }
  AudioMixerGroup* Group(const char* name) { return audio.Mixer().FindGroup(name); }
};

struct AudioWorld : AudioWorldWith {
  AudioWorld() : AudioWorldWith(std::make_unique<HeadlessAudioBackend>()) {}
};

// The capture's samples, after completing the file.
inline WavData ReadCapture(AudioSystem& audio, const std::filesystem::path& file) {
  audio.DisableCapture();
  std::string error;
  std::optional<WavData> wav = ReadWav(file, &error);
  EXPECT_TRUE(wav) << error;
  return wav ? *wav : WavData{};
}

// One channel of an interleaved buffer, frames [from, to).
inline std::vector<float> Channel(const WavData& wav, int channel, std::size_t from = 0, std::size_t to = ~std::size_t{0}) {
  std::vector<float> out;
  to = std::min(to, wav.FrameCount());
  for (std::size_t i = from; i < to; ++i) out.push_back(wav.Samples[i * std::size_t(wav.Channels) + std::size_t(channel)]);
  return out;
}

inline double Rms(const std::vector<float>& x) {
  double sum = 0;
  for (float v : x) sum += double(v) * v;
  return x.empty() ? 0.0 : std::sqrt(sum / double(x.size()));
}

inline float PeakOf(const std::vector<float>& x) {
  float peak = 0;
  for (float v : x) peak = std::max(peak, std::fabs(v));
  return peak;
}

inline float MaxStep(const std::vector<float>& x) {
  float step = 0;
  for (std::size_t i = 1; i < x.size(); ++i) step = std::max(step, std::fabs(x[i] - x[i - 1]));
  return step;
}

}  // namespace dm::test
