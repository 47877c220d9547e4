#pragma once
// A component that plays clips into a mixer group. Its fields are scene content and may be
// changed while it plays; the audio system picks changes up at the end of the frame.
//
// Playback follows the engine's real time, so sounds go on while the game's time scale is 0
// (pause menus). A source stops when its object is deactivated or destroyed or the component
// is disabled. Without an AudioSystem on the engine nothing plays (one warning says so).
#include <cstdint>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/mix_command.h"
#include "platform/engine/component.h"

namespace dm {

class AudioMixerGroup;
class AudioSystem;
class SceneObject;

class AudioSource final : public Component {
 public:
  AudioClipPtr Clip;
  bool Loop = false;
  // nullptr sends the sound straight to the master group.
  AudioMixerGroup* OutputGroup = nullptr;
  float Volume = 1.0f;  // 0 to 1
  float Pitch = 1.0f;   // playback rate, 0.01 to 8; 2 plays an octave up in half the time
  // Kept for scene content; every source plays in 2D.
  float SpatialBlend = 0.0f;
  // Plays Clip every time the source becomes active and enabled (a scene's music bed).
  bool PlayOnEnable = false;

  // Plays Clip from the start, cutting off what this source was playing. Nothing plays without
  // a clip, and an inactive source logs a warning and plays nothing.
  void Play();
  // Stops the clip and every one-shot, with a short fade.
  void Stop();
  // Plays `clip` once over whatever is playing, scaled by Volume and volumeScale; Stop ends it.
  void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);
  // True while Clip (or a one-shot) is sounding: a 0.4 s clip for 0.4 s of real time.
  bool IsPlaying() const;
  // Seconds into Clip since the last Play (wrapping when looped); 0 when it is not playing.
  double Time() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  AudioSystem* System() const;

  VoiceId voice_ = 0;
  std::vector<VoiceId> oneShots_;
};

// A source on a new child object of `parent` named `name`, playing into `group`: how a
// component that makes its own sounds gets the sources for them.
AudioSource* AddChildSource(SceneObject& parent, const char* name, AudioClipPtr clip, AudioMixerGroup* group,
                            bool loop = false);

}  // namespace dm
