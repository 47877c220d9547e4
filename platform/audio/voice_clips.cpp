/*
 * Finds spoken WAV files, colours them like a radio voice and keeps the results. Get looks in the
 * cache first, then reads the file, mixes it to mono at the mixer's rate, filters it and stores
 * the clip. Has only checks that the file exists, so Get can still return nullptr for a file it
 * cannot read. WeatherReportClipName builds names made of the preset and the time of day.
 */
#include "platform/audio/voice_clips.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/audio/synth.h"
#include "platform/audio/wav_file.h"
#include "platform/engine/log.h"

namespace dm {
namespace {

// A non-empty environment variable wins without a check that the folder exists. Next, an
// executable at /opt/game/bin/app leads to /opt/game/share/dunmarrow/voice, if that is a
// directory. The search runs again on each call.
std::filesystem::path FindFolder() {
  if (const char* env = std::getenv("DUNMARROW_VOICE"); env && *env) return env;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const std::filesystem::path installed = exe.parent_path().parent_path() / "share" / "dunmarrow" / "voice";
    if (std::filesystem::is_directory(installed, ec)) return installed;
  }
  return DM_VOICE_DIR;
}

// Linear interpolation is enough for speech made at 22 kHz: it has next to nothing above 8 kHz.
std::vector<float> Resample(const WavData& wav) {
  std::vector<float> mono(wav.FrameCount());
  for (std::size_t i = 0; i < mono.size(); ++i) {
    float sum = 0.0f;
    for (int c = 0; c < wav.Channels; ++c) sum += wav.Samples[i * std::size_t(wav.Channels) + std::size_t(c)];
    mono[i] = sum / float(wav.Channels);
  }
  if (wav.SampleRate == AudioClip::SampleRate || mono.empty()) return mono;
  const double step = double(wav.SampleRate) / AudioClip::SampleRate;
  std::vector<float> out(std::size_t(double(mono.size()) / step));
  for (std::size_t i = 0; i < out.size(); ++i) {
    // A file at half the mixer's rate has step 0.5, so output 3 reads at 1.5, midway between
    // samples 1 and 2. The clamps on j and k keep the last outputs inside the buffer.
    const double at = double(i) * step;
    const std::size_t j = std::min(std::size_t(at), mono.size() - 1);
    const std::size_t k = std::min(j + 1, mono.size() - 1);
    const float f = float(at - double(j));
    out[i] = mono[j] + (mono[k] - mono[j]) * f;
  }
  return out;
}

// The cab radio: the voice's body kept, rumble and hiss taken off, a touch of warmth.
AudioClipPtr Broadcast(std::string name, const WavData& wav) {
  std::vector<float> x = Resample(wav);
  synth::Biquad low = synth::Biquad::HighPass(160, 0.7071), high = synth::Biquad::LowPass(5200, 0.7071);
  synth::Biquad presence = synth::Biquad::BandPass(2200, 0.9);
  // The filters carry state, so one pass in order does it all. The presence band is taken from the
  // already trimmed signal, so the boost does not bring rumble or hiss back.
  for (float& v : x) {
    const float band = high.Process(low.Process(v));
    v = band + 0.35f * presence.Process(band);
  }
  return synth::FinishOneShot(std::move(name), std::move(x), -3.0, 0.05);
}

// Lock guards both maps. The transparent comparison lets find take a string_view without building
// a string.
struct Cache {
  std::mutex Lock;
  std::map<std::string, AudioClipPtr, std::less<>> Clips;
  std::map<std::string, bool, std::less<>> Warned;
};

Cache& Shared() {
  static Cache cache;
  return cache;
}

// Only ASCII letters and digits pass, so a name cannot hold a slash or a dot and lead out of the
// voice folder.
bool ValidName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  });
}

}  // namespace

std::filesystem::path VoiceClips::Folder() { return FindFolder(); }

bool VoiceClips::Has(std::string_view name) {
  std::error_code ec;
  return ValidName(name) && std::filesystem::is_regular_file(Folder() / (std::string(name) + ".wav"), ec);
}

AudioClipPtr VoiceClips::Get(std::string_view name) {
  Cache& cache = Shared();
  // Held through reading and filtering, so two callers never load the same clip twice; a caller
  // wanting another clip waits too.
  std::lock_guard lock(cache.Lock);
  if (auto it = cache.Clips.find(name); it != cache.Clips.end()) return it->second;
  const std::filesystem::path file = Folder() / (std::string(name) + ".wav");
  std::string error;
  std::optional<WavData> wav = ValidName(name) ? ReadWav(file, &error) : std::nullopt;
  if (!wav || wav->Channels < 1 || wav->SampleRate <= 0) {
    // Only the warning is remembered, not the failure: a later Get tries the file again and finds
    // one added since.
    if (!cache.Warned[std::string(name)]) {
      cache.Warned[std::string(name)] = true;
      Log::Warning("audio", "no spoken clip \"" + std::string(name) + "\" (" + (error.empty() ? file.string() : error) +
                                "); the voice clips are made at build time with espeak-ng");
    }
    return nullptr;
  }
  AudioClipPtr clip = Broadcast(std::string(name), *wav);
  cache.Clips.emplace(std::string(name), clip);
  return clip;
}

std::string WeatherReportClipName(std::string_view preset, float hours) {
  std::string name = "Weather";
  for (char c : preset)
    if (c != ' ') name += c;
  // The inner fmod keeps the sign, so -1 becomes 23 only after adding 24; the outer one brings 24
  // and above back into the day. Each range includes its start, so 10 is already Noon.
  const float h = std::fmod(std::fmod(hours, 24.0f) + 24.0f, 24.0f);
  if (h >= 5.0f && h < 10.0f) return name + "Sunrise";
  if (h >= 10.0f && h < 16.0f) return name + "Noon";
  if (h >= 16.0f && h < 20.0f) return name + "Sunset";
  return name + "Night";
}

}  // namespace dm
