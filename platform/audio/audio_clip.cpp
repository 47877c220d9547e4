#include "platform/audio/audio_clip.h"

#include <cassert>

#include "platform/engine/log.h"

namespace dm {

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels), samples_(std::move(samples)) {
  if (channels_ != 1 && channels_ != 2) {
    assert(!"AudioClip: channels must be 1 (mono) or 2 (interleaved stereo)");
    Log::Error("audio", "clip \"" + name_ + "\" has " + std::to_string(channels_) +
                            " channels; only mono and stereo play, so it is kept silent");
    channels_ = 1;
    samples_.clear();
  }
  // A stereo buffer with half a frame at the end is cut to whole frames.
  samples_.resize(FrameCount() * std::size_t(channels_));
}

}  // namespace dm
