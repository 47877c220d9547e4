/*
 * Keeps one persistent audio controller per engine, fills it with mixer groups, sources and clips,
 * and plays interface effects by name. Both ways of making it, on demand through Instance() and
 * ahead of time through BuildAudioController(), share one step that fills only what is missing.
 * The creation step then claims the persistent slot, and the first frame copies the saved volumes
 * into the mixer. Named effects share one source, while button clicks have their own.
 */
#include "core/audio_controller.h"

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/sound_library.h"
#include "platform/engine/engine.h"
#include "platform/engine/persistent_instance.h"
#include "platform/engine/scene_object.h"
#include "platform/prefs/preference_store.h"

namespace dm {

namespace {

// Fills whatever the controller lacks from the platform: the audio system's mixer groups, two
// sources on child objects, and the library's clips.
void ProvideContent(Engine& engine, AudioController& controller) {
  // Groups come first because the sources below are routed to SfxAMG. Without an audio system,
  // groups not set beforehand stay null and the first frame skips their volumes.
  if (AudioSystem* audio = AudioSystem::Of(engine)) {
    AudioMixer& mixer = audio->Mixer();
    if (!controller.MasterAMG) controller.MasterAMG = &mixer.Master();
    if (!controller.MusicAMG) controller.MusicAMG = mixer.FindGroup("Music");
    if (!controller.SfxAMG) controller.SfxAMG = mixer.FindGroup("Sfx");
  }
  SceneObject& object = controller.Object();
  // This source starts without a clip, since PlaySFX picks one for each call; the click source
  // gets its clip once, here.
  if (!controller.SFX_AudioSource.Get())
    controller.SFX_AudioSource = AddChildSource(object, "SFX", nullptr, controller.SfxAMG)->HandleAs<AudioSource>();
  if (!controller.BtnClick_AudioSource.Get())
    controller.BtnClick_AudioSource =
        AddChildSource(object, "BtnClick", SoundLibrary::Get("BtnClick"), controller.SfxAMG)->HandleAs<AudioSource>();
  if (!controller.TrailerAttachClip) controller.TrailerAttachClip = SoundLibrary::Get("TrailerAttach");
  if (!controller.AchievementClip) controller.AchievementClip = SoundLibrary::Get("Achievement");
  if (!controller.ErrorClip) controller.ErrorClip = SoundLibrary::Get("Error");
  if (!controller.TransitionClip) controller.TransitionClip = SoundLibrary::Get("Transition");
  if (!controller.AlertClip) controller.AlertClip = SoundLibrary::Get("Alert");
}

}  // namespace

AudioController* AudioController::Instance() {
  Engine& engine = Engine::Current();
  // A controller that already exists is returned untouched; only one made here is given content.
  // The result can be null.
  if (AudioController* existing = FindPersistentInstance<AudioController>(engine)) return existing;
  AudioController* controller = EnsurePersistentInstance<AudioController>(engine, "AudioController");
  if (controller) ProvideContent(engine, *controller);
  return controller;
}

// Only looks the controller up and adds no content, so callers must be ready for null.
AudioController* AudioController::InstanceOrNull() { return FindPersistentInstanceInUse<AudioController>(); }

void AudioController::OnCreate() {
  // Instance() may have recorded this very controller already, before its creation step ran.
  ClaimPersistentInstance(*this);
}

// Done here rather than in OnCreate because Instance() supplies the groups only once it has the
// controller.
void AudioController::OnFirstFrame() {
  PreferenceStore& preferences = PreferenceStore::Current();
  if (MasterAMG) MasterAMG->Mixer().SetFloat("MasterEx", preferences.GetFloat("MasterVolume"));
  if (MusicAMG) MusicAMG->Mixer().SetFloat("MusicEx", preferences.GetFloat("MusicVolume"));
  if (SfxAMG) SfxAMG->Mixer().SetFloat("SfxEx", preferences.GetFloat("SfxVolume"));
}


void AudioController::PlaySFX(std::string_view sfxName) {
  AudioSource* effect = SFX_AudioSource.Get();
  // With a single shared source, a new effect cuts off the one still playing, and a click does
  // too.
  if (effect && effect->IsPlaying()) effect->Stop();
  if (sfxName == "BtnClick") {
    PlayButtonClick();
    return;
  }
  if (effect) {
    if (sfxName == "Transition")
      effect->Clip = TransitionClip;
    else if (sfxName == "Achievement")
      effect->Clip = AchievementClip;
    else if (sfxName == "Error")
      effect->Clip = ErrorClip;
    else if (sfxName == "TrailerAttach")
      effect->Clip = TrailerAttachClip;
    else if (sfxName == "Alert")
      effect->Clip = AlertClip;
    effect->Play();
  }
}

void AudioController::PlayButtonClick() {
  if (AudioSource* click = BtnClick_AudioSource.Get()) click->Play();
}

AudioController* BuildAudioController(Engine& engine) {
  ComponentHandle<AudioController> handle;
  {
    // Fields are set before the creation step runs, as a scene file would set them.
    Engine::BuildScope scope(engine);
    SceneObject* object = engine.CreateObject("AudioController");
    AudioController* controller = object->AddComponent<AudioController>();
    ProvideContent(engine, *controller);
    handle = controller->HandleAs<AudioController>();
  }
  return handle.Get();
}

}  // namespace dm
