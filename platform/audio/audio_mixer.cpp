/*
 * Keeps a tree of volume groups and works out the gain for a sound routed to one of them. The
 * constructor makes the master group, AddGroup hangs others below it, and ExposeVolume ties a
 * parameter name to a group so that SetFloat can change its level. Adding a group or changing a
 * level moves the revision. Levels stay in decibels and become factors only in EffectiveGain.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/engine/log.h"

namespace dm {

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
  // Master must come first, as Master() returns the front of the list. The group's constructor is
  // private, which rules out make_unique.
  groups_.push_back(std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(*this, "Master", nullptr, 0)));
}

std::unique_ptr<AudioMixer> AudioMixer::CreateGameMixer() {
  auto mixer = std::make_unique<AudioMixer>("GameMixer");
  AudioMixerGroup& master = mixer->Master();
  AudioMixerGroup& music = mixer->AddGroup("Music", master);
  AudioMixerGroup& sfx = mixer->AddGroup("Sfx", master);
  mixer->ExposeVolume("MasterEx", master);
  mixer->ExposeVolume("MusicEx", music);
  mixer->ExposeVolume("SfxEx", sfx);
  return mixer;
}

AudioMixerGroup& AudioMixer::AddGroup(std::string name, AudioMixerGroup& parent) {
  if (&parent.Mixer() != this) {
    assert(!"AudioMixer::AddGroup: the parent belongs to another mixer; pass a group of this mixer");
    Log::Error("audio", "group \"" + name + "\" not added: its parent is in another mixer");
    return Master();
  }
  // The limit counts the master group, so 15 more fit when MaxGroups is 16.
  if (groups_.size() >= std::size_t(MaxGroups)) {
    assert(!"AudioMixer::AddGroup: too many groups; raise AudioMixer::MaxGroups");
    Log::Error("audio", "group \"" + name + "\" not added: a mixer holds at most " + std::to_string(MaxGroups));
    return Master();
  }
  const int index = int(groups_.size());
  // Each group is its own allocation, so references handed out earlier and the pointers in
  // exposed_ stay valid when the vector grows.
  groups_.push_back(std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(*this, std::move(name), &parent, index)));
  ++revision_;
  return *groups_.back();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
  for (const auto& group : groups_)
    if (group->Name() == name) return group.get();
  return nullptr;
}

void AudioMixer::ExposeVolume(std::string parameter, AudioMixerGroup& group) {
  assert(&group.Mixer() == this && "AudioMixer::ExposeVolume: the group belongs to another mixer");
  if (&group.Mixer() != this) return;
  // Exposing a name again points it at the new group; the old group keeps its level.
  exposed_[std::move(parameter)] = &group;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
  auto it = exposed_.find(parameter);
  if (it == exposed_.end()) {
    Log::Warning("audio", "mixer \"" + name_ + "\" has no exposed parameter \"" + std::string(parameter) +
                              "\"; level not set");
    return false;
  }
  if (std::isnan(decibels)) {
    Log::Warning("audio", "level \"" + std::string(parameter) + "\" not set: the value is not a number");
    return false;
  }
  // Setting the same level again leaves the revision alone, so an unchanged value does not look
  // like a change.
  if (it->second->volumeDb_ != decibels) {
    it->second->volumeDb_ = decibels;
    ++revision_;
  }
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
  auto it = exposed_.find(parameter);
  if (it == exposed_.end()) return false;
  decibels = it->second->volumeDb_;
  return true;
}

float AudioMixer::EffectiveGain(const AudioMixerGroup& group) const {
  float gain = 1.0f;
  // Multiplying gains adds decibels: a group at -6 under a master at -6 comes to about 0.25. One
  // silent ancestor makes the whole product 0.
  for (const AudioMixerGroup* g = &group; g; g = g->Parent()) gain *= DecibelsToGain(g->VolumeDb());
  return gain;
}

float AudioMixer::DecibelsToGain(float decibels) {
  if (!(decibels > SilentDb)) return 0.0f;  // also catches NaN
  // 0 dB gives 1, -20 dB gives 0.1, and 20 dB or more gives 10.
  return std::pow(10.0f, std::min(decibels, MaxGainDb) / 20.0f);
}

}  // namespace dm
