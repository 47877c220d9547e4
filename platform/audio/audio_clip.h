#pragma once
// A sound held in memory: float PCM at the mixer's rate, mono or interleaved stereo. Clips are
// immutable once made and shared (sources, the library and the audio thread hold the same one).
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace dm {

class AudioClip {
 public:
  static constexpr int SampleRate = 48000;

  // `samples` are interleaved (left, right) when `channels` is 2. Channel counts other than 1
  // and 2 are a programmer error; release builds keep the name and drop the samples.
  AudioClip(std::string name, int channels, std::vector<float> samples);

  static std::shared_ptr<const AudioClip> Create(std::string name, int channels, std::vector<float> samples) {
    return std::make_shared<const AudioClip>(std::move(name), channels, std::move(samples));
  }

  const std::string& Name() const { return name_; }
  int Channels() const { return channels_; }
  std::size_t FrameCount() const { return samples_.size() / std::size_t(channels_); }
  // Seconds.
  double Length() const { return double(FrameCount()) / SampleRate; }
  std::span<const float> Samples() const { return samples_; }

 private:
  std::string name_;
  int channels_ = 1;
  std::vector<float> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace dm
