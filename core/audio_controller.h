#pragma once
// The sound-effect service: plays the interface sounds by name and, when the run starts,
// applies the three stored volume levels to the mixer. One per run; it survives scene loads,
// and a copy that a later scene brings removes itself as it is created.
//
// The click has a source of its own, so a click never replaces the effect source's clip; the
// effect source holds whichever clip a recognised name set last.
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace dm {

class AudioMixerGroup;
class Engine;

class AudioController final : public Component {
 public:
  // Scene content, in the scene's order. The groups belong to the audio system's mixer, which
  // outlives every scene object.
  AudioMixerGroup* MasterAMG = nullptr;  // its mixer carries "MasterEx"
  AudioMixerGroup* MusicAMG = nullptr;   // "MusicEx"
  AudioMixerGroup* SfxAMG = nullptr;     // "SfxEx"
  ComponentHandle<AudioSource> SFX_AudioSource;       // one effect clip at a time
  ComponentHandle<AudioSource> BtnClick_AudioSource;  // its own clip is the click
  AudioClipPtr TrailerAttachClip;
  AudioClipPtr AchievementClip;
  AudioClipPtr ErrorClip;
  AudioClipPtr TransitionClip;
  AudioClipPtr AlertClip;

  // The run's controller. When there is none (or it was destroyed), a scene object
  // "AudioController" is created with a controller that is given its own two sources, the
  // mixer's groups and the library's clips, so a caller's sound is never lost.
  static AudioController* Instance();
  // The instance if one lives, without creating one.
  static AudioController* InstanceOrNull();

  // "Transition", "BtnClick", "Achievement", "Error", "TrailerAttach" or "Alert". The effect
  // source is stopped first; "BtnClick" then plays the button source and nothing else. Any
  // other recognised name puts its clip on the effect source; every name but "BtnClick"
  // (unrecognised ones too) then plays the effect source from the start.
  void PlaySFX(std::string_view sfxName);
  // Plays the button source from the start; the effect source is left alone.
  void PlayButtonClick();

  void OnCreate() override;
  void OnFirstFrame() override;

};

// The controller as the welcome scene holds it: an object "AudioController" with the children
// "SFX" and "BtnClick" carrying the two sources (both into the "Sfx" group), the mixer's three
// groups and the library's clips. Returns nullptr when, outside a scene build, the new
// controller found the run's controller already there and removed itself.
AudioController* BuildAudioController(Engine& engine);

}  // namespace dm
