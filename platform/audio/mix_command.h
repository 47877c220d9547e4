#pragma once
// What the game thread tells the mixing core. The audio system turns sources and mixer levels
// into these once per frame; every output applies them in order.
#include <algorithm>
#include <cstdint>

#include "platform/audio/audio_clip.h"

namespace dm {

using VoiceId = std::uint32_t;  // 0 is no voice

// The playback rates a source may ask for, and the only ones a voice ever plays at: the game
// side and the mixing core both bring a pitch into this range, and a NaN goes to the slowest.
constexpr float MinPlaybackPitch = 0.01f;
constexpr float MaxPlaybackPitch = 8.0f;
inline float ClampPitch(float pitch) {
  return pitch > MinPlaybackPitch ? std::min(pitch, MaxPlaybackPitch) : MinPlaybackPitch;
}

struct MixCommand {
  enum class Kind : std::uint8_t {
    Start,         // Voice, Clip, Position, Volume, Pitch, Loop, Group
    Stop,          // Voice: fades out and ends
    Update,        // Voice: new Volume, Pitch, Loop, Group
    SetGroupGain,  // Group: linear Volume for everything routed to it (ancestors included)
    StopAll,       // every voice fades out
  };

  Kind Type = Kind::Stop;
  // The engine's real time when the game asked for it; an output that renders in step with
  // the game (the capture) applies it exactly there.
  double RealTime = 0.0;
  VoiceId Voice = 0;
  AudioClipPtr Clip;
  double Position = 0.0;  // frames into the clip
  float Volume = 1.0f;
  float Pitch = 1.0f;
  bool Loop = false;
  int Group = 0;
};

}  // namespace dm
