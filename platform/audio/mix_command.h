#pragma once
// What the game thread tells the mixing core. The audio system turns sources and mixer levels
// into these once per frame; every output applies them in order.
#include <cstdint>

#include "platform/audio/audio_clip.h"

namespace dm {

using VoiceId = std::uint32_t;  // 0 is no voice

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
