// The mixing core's cost per 10 ms block (480 frames at 48 kHz), the size of one device pull.
// A block must take well under 10 ms of one core, or the device starves and the sound breaks.
//
// Voices are a mix of what the game plays at once: looped music and engine hum (the hum
// re-pitched every block, as the vehicle does), and short effects, half of them stereo, some
// at other pitches, all inside their start ramps now and then as they are restarted.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/audio/mix_renderer.h"

namespace {

constexpr std::size_t BlockFrames = 480;

dm::AudioClipPtr Tone(const char* name, int channels, double seconds, double hz) {
  const std::size_t frames = std::size_t(seconds * 48000);
  std::vector<float> samples(frames * std::size_t(channels));
  for (std::size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      samples[i * std::size_t(channels) + std::size_t(c)] = 0.05f * float(std::sin(6.283185307 * hz * double(i) / 48000.0));
  return dm::AudioClip::Create(name, channels, std::move(samples));
}

dm::MixCommand StartCommand(dm::VoiceId id, dm::AudioClipPtr clip, float pitch, bool loop, int group) {
  dm::MixCommand c;
  c.Type = dm::MixCommand::Kind::Start;
  c.Voice = id;
  c.Clip = std::move(clip);
  c.Pitch = pitch;
  c.Loop = loop;
  c.Group = group;
  c.Volume = 0.8f;
  return c;
}

void BM_MixVoices(benchmark::State& state) {
  const int voices = int(state.range(0));
  const bool varied = state.range(1) != 0;  // 0: every voice mono at pitch 1
  const dm::AudioClipPtr mono = Tone("Mono", 1, 2.0, 440);
  const dm::AudioClipPtr stereo = Tone("Stereo", 2, 2.0, 330);
  dm::MixRenderer renderer;
  for (int v = 0; v < voices; ++v) {
    const bool two = varied && v % 2 == 1;
    const float pitch = varied && v % 3 == 0 ? 1.0f + 0.07f * float(v % 5) : 1.0f;
    renderer.Apply(StartCommand(dm::VoiceId(v + 1), two ? stereo : mono, pitch, true, v % 3));
  }
  std::vector<float> out(BlockFrames * dm::MixRenderer::Channels);
  long block = 0;
  dm::VoiceId shot = 2;
  for (auto _ : state) {
    if (varied) {
      // The hum follows the engine every block; an effect restarts every tenth.
      dm::MixCommand hum;
      hum.Type = dm::MixCommand::Kind::Update;
      hum.Voice = 1;
      hum.Volume = 0.8f;
      hum.Pitch = 1.0f + 0.5f * float(block % 100) / 100.0f;
      hum.Loop = true;
      renderer.Apply(hum);
      if (block % 10 == 0 && voices > 1) {
        dm::MixCommand stop;
        stop.Type = dm::MixCommand::Kind::Stop;
        stop.Voice = shot;
        renderer.Apply(stop);
        shot = dm::VoiceId(1000 + block);
        renderer.Apply(StartCommand(shot, stereo, 1.0f, false, 2));
      }
    }
    renderer.Render(out.data(), BlockFrames);
    renderer.Retired().clear();
    benchmark::DoNotOptimize(out.data());
    ++block;
  }
  state.counters["voices"] = double(renderer.ActiveVoiceCount());
}
BENCHMARK(BM_MixVoices)->Args({1, 0})->Args({8, 1})->Args({32, 0})->Args({32, 1})->Args({128, 1})->Unit(benchmark::kMicrosecond);

}  // namespace
