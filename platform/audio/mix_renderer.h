#pragma once
// The mixing core every output shares: voices reading clips at their own pitch, each scaled by
// its volume and its group's gain, summed into interleaved stereo float at 48 kHz.
//
// Clicks are what a player notices first, so no gain ever jumps: a voice fades in over
// RampFrames when it starts, fades out over RampFrames when stopped, and every change of
// volume or group gain is a linear ramp of the same length. A clip that ends on its own is
// faded over its last RampFrames too. The sum passes a soft limiter, so many loud voices
// bend instead of wrapping or clipping hard.
//
// Not thread-safe: one thread applies commands and renders (the device's thread, or the game
// thread for the WAV capture). It allocates nothing after construction.
#include <array>
#include <cstddef>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/mix_command.h"

namespace dm {

class MixRenderer {
 public:
  static constexpr int Channels = 2;
  static constexpr int SampleRate = AudioClip::SampleRate;
  static constexpr int RampFrames = SampleRate / 200;  // 5 ms
  static constexpr std::size_t DefaultVoiceCapacity = 256;

  explicit MixRenderer(std::size_t voiceCapacity = DefaultVoiceCapacity);

  void Apply(const MixCommand& command);
  // Overwrites out[0 .. frames*2) with the next `frames` frames.
  void Render(float* out, std::size_t frames);

  std::size_t ActiveVoiceCount() const { return voices_.size(); }
  // Clips of voices that ended, so their last reference can be dropped on another thread.
  std::vector<AudioClipPtr>& Retired() { return retired_; }

  static float SoftLimit(float x);

 private:
  struct Voice {
    VoiceId Id = 0;
    AudioClipPtr Clip;
    double Position = 0.0;
    float Volume = 1.0f;
    float Pitch = 1.0f;
    bool Loop = false;
    int Group = 0;
    bool Stopping = false;
    float Gain = 0.0f;  // what the ramp has reached
    float RampTarget = 0.0f;
    float RampStep = 0.0f;
    int RampLeft = 0;
  };

  Voice* Find(VoiceId id);
  // Renders one voice into out; false when it has ended.
  bool RenderVoice(Voice& voice, float* out, std::size_t frames);
  void Retire(Voice& voice);

  std::vector<Voice> voices_;
  std::vector<AudioClipPtr> retired_;
  std::array<float, AudioMixer::MaxGroups> groupGain_;
};

}  // namespace dm
