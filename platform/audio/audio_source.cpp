/*
 * Turns play and stop requests into voice ids issued by the audio system. A source holds one id
 * for its main clip and a list of ids for one-shots, with 0 meaning no voice. An id can outlive
 * its voice, so whether a sound is still going and how far it has got are asked of the system each
 * time.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <atomic>

#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"

namespace dm {

AudioSystem* AudioSource::System() const { return AudioSystem::Of(GetEngine()); }

namespace {
bool CanPlay(const AudioSource& source, AudioSystem* system) {
  if (!system) {
    static std::atomic<bool> warned{false};
    // exchange returns the previous flag, so just the first caller in the process logs this, even
    // with several threads.
    if (!warned.exchange(true))
      Log::Warning("audio", "no AudioSystem on this engine: sources stay silent (create one after the engine)");
    return false;
  }
  if (!source.IsActiveAndEnabled()) {
    Log::Warning("audio", "\"" + source.Object().Path() + "\" cannot play: the source is inactive or disabled");
    return false;
  }
  return true;
}
}  // namespace

void AudioSource::Play() {
  AudioSystem* system = System();
  if (!CanPlay(*this, system)) return;
  // StartVoice returns 0 for a null or empty clip, so such a Play still cuts off the old sound and
  // leaves the source with no main voice.
  if (voice_) system->StopVoice(std::exchange(voice_, 0));
  voice_ = system->StartVoice(*this, Clip, false, 1.0f);
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
  AudioSystem* system = System();
  if (!CanPlay(*this, system)) return;
  // Ids of ended one-shots are dropped here, otherwise a source that fires many and is never
  // stopped would grow this list without end.
  std::erase_if(oneShots_, [system](VoiceId id) { return !system->IsVoicePlaying(id); });
  if (VoiceId id = system->StartVoice(*this, std::move(clip), true, volumeScale)) oneShots_.push_back(id);
}

void AudioSource::Stop() {
  if (AudioSystem* system = System()) {
    if (voice_) system->StopVoice(voice_);
    for (VoiceId id : oneShots_) system->StopVoice(id);
  }
  voice_ = 0;
  oneShots_.clear();
}

bool AudioSource::IsPlaying() const {
  AudioSystem* system = System();
  if (!system) return false;
  if (voice_ && system->IsVoicePlaying(voice_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(), [system](VoiceId id) { return system->IsVoicePlaying(id); });
}

double AudioSource::Time() const {
  AudioSystem* system = System();
  return system && voice_ ? system->VoiceTime(voice_) : 0.0;
}

void AudioSource::OnEnable() {
  if (PlayOnEnable && Clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

AudioSource* AddChildSource(SceneObject& parent, const char* name, AudioClipPtr clip, AudioMixerGroup* group,
                            bool loop) {
  SceneObject* object = parent.GetEngine().CreateObject(name, &parent);
  auto* source = object->AddComponent<AudioSource>();
  source->Clip = std::move(clip);
  source->Loop = loop;
  source->OutputGroup = group;
  return source;
}

}  // namespace dm
