#include "platform/sky/sky_ambience.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/sky/sky_sounds.h"
#include "platform/sky/sky_system.h"

namespace dm {
namespace {

AudioSource* MakeSource(SceneObject& parent, const char* name, AudioClipPtr clip, bool loop) {
  AudioSystem* audio = AudioSystem::Of(parent.GetEngine());
  return AddChildSource(parent, name, std::move(clip), audio ? audio->Mixer().FindGroup("Sfx") : nullptr, loop);
}

// A repeatable spread for the n-th strike: 0..1.
float Spread(unsigned n) {
  std::uint32_t x = n * 0x9E3779B9u + 0x7F4A7C15u;
  x ^= x >> 16;
  x *= 0x85EBCA6Bu;
  x ^= x >> 13;
  return float(x & 0xFFFFFFu) / float(0xFFFFFFu);
}

}  // namespace

void SkyAmbience::OnCreate() {
  static const AudioClipPtr rain = sky_sounds::RainLoop();
  static const AudioClipPtr thunder = sky_sounds::Thunder();
  rain_ = MakeSource(Object(), "RainSound", rain, true)->HandleAs<AudioSource>();
  thunder_ = MakeSource(Object(), "ThunderSound", thunder, false)->HandleAs<AudioSource>();
  if (AudioSource* r = rain_.Get()) r->Volume = 0.0f;
}

void SkyAmbience::Listen() {
  SkySystem* sky = SkySystem::InstanceOrNull();
  if (!sky || sky->Id() == listeningTo_) return;
  listeningTo_ = sky->Id();
  // The sky may outlive this component (and the other way round): the listener holds a handle.
  const ComponentHandle<SkyAmbience> self = HandleAs<SkyAmbience>();
  const std::uint64_t skyId = sky->Id();
  sky->LightningStruck.AddListener([self, skyId](float brightness) {
    if (SkyAmbience* ambience = self.Get(); ambience && ambience->listeningTo_ == skyId) ambience->Strike(brightness);
  });
}

void SkyAmbience::Strike(float brightness) {
  // Sound covers about a kilometre in three seconds: a strike somewhere within a few
  // kilometres rolls in after 0.3 to 5 s, and the further it is the softer it sounds.
  const float distance = Spread(strikes_++);
  const double delay = 0.3 + 4.7 * distance;
  const float volume = ThunderVolume * std::clamp(brightness, 0.0f, 1.0f) * (1.0f - 0.6f * distance);
  pending_.push_back({GetEngine().Time().GameTime + delay, volume});
}

void SkyAmbience::OnFrame() {
  Listen();
  const SkySystem* sky = SkySystem::InstanceOrNull();
  const float rain = sky ? sky->CurrentWeatherState().Rain : 0.0f;
  // Smoothed over about a second, so a sudden change of preset does not jump in loudness.
  const float k = std::clamp(float(GetEngine().Time().DeltaTime), 0.0f, 1.0f);
  shownRain_ += (rain - shownRain_) * k;
  if (AudioSource* source = rain_.Get()) {
    source->Volume = RainVolume * std::sqrt(std::max(shownRain_, 0.0f));
    const bool wanted = shownRain_ > 0.01f;
    if (wanted && !source->IsPlaying()) source->Play();
    if (!wanted && source->IsPlaying()) source->Stop();
  }
  const double now = GetEngine().Time().GameTime;
  AudioSource* thunder = thunder_.Get();
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->Due > now) {
      ++it;
      continue;
    }
    if (thunder) thunder->PlayOneShot(thunder->Clip, it->Volume);
    it = pending_.erase(it);
  }
}

}  // namespace dm
