#pragma once
// The mixer: a tree of groups under "Master", each with a volume in decibels, and named
// parameters exposed to the game that set those volumes ("MasterEx" → the master group's
// volume). A sound routed to a group is scaled by its group's gain and every ancestor's.
//
// Levels are decibels: gain = 10^(dB/20); -80 dB or lower is silence, and gains stop growing
// at +20 dB. The mixer lives on the game thread; the audio system hands its gains to the audio
// thread whenever Revision() moves.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dm {

class AudioMixer;

class AudioMixerGroup {
 public:
  AudioMixerGroup(const AudioMixerGroup&) = delete;
  AudioMixerGroup& operator=(const AudioMixerGroup&) = delete;

  const std::string& Name() const { return name_; }
  // nullptr for the master group.
  AudioMixerGroup* Parent() const { return parent_; }
  // The mixer that carries this group's exposed levels.
  AudioMixer& Mixer() const { return mixer_; }
  // Place in the mixer's group list (the master group is 0).
  int Index() const { return index_; }
  float VolumeDb() const { return volumeDb_; }

 private:
  friend class AudioMixer;
  AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent, int index)
      : mixer_(mixer), name_(std::move(name)), parent_(parent), index_(index) {}

  AudioMixer& mixer_;
  std::string name_;
  AudioMixerGroup* parent_;
  int index_;
  float volumeDb_ = 0.0f;
};

class AudioMixer {
 public:
  static constexpr float SilentDb = -80.0f;
  static constexpr float MaxGainDb = 20.0f;
  // The mixing core keeps one gain per group in a fixed table.
  static constexpr int MaxGroups = 16;

  explicit AudioMixer(std::string name = "Mixer");
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // The game's layout: "Master" with the children "Music" and "Sfx", exposing "MasterEx",
  // "MusicEx" and "SfxEx" as their volumes.
  static std::unique_ptr<AudioMixer> CreateGameMixer();

  const std::string& Name() const { return name_; }
  AudioMixerGroup& Master() { return *groups_.front(); }
  // A new group under `parent` (a group of this mixer). Past MaxGroups it asserts; release
  // builds log and hand back the master group.
  AudioMixerGroup& AddGroup(std::string name, AudioMixerGroup& parent);
  AudioMixerGroup* FindGroup(std::string_view name) const;
  std::size_t GroupCount() const { return groups_.size(); }
  AudioMixerGroup& GroupAt(std::size_t index) const { return *groups_.at(index); }

  // Makes `parameter` set `group`'s volume.
  void ExposeVolume(std::string parameter, AudioMixerGroup& group);
  // Sets an exposed level. An unknown name or a value that is not a number logs a warning,
  // changes nothing and returns false. The value is kept as given (GetFloat returns it).
  bool SetFloat(std::string_view parameter, float decibels);
  // False (and `decibels` untouched) when no parameter has that name.
  bool GetFloat(std::string_view parameter, float& decibels) const;

  // The gain a sound routed to `group` gets: its own and its ancestors' gains multiplied.
  float EffectiveGain(const AudioMixerGroup& group) const;
  // Moves on every change of a level.
  std::uint64_t Revision() const { return revision_; }

  static float DecibelsToGain(float decibels);

 private:
  std::string name_;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::map<std::string, AudioMixerGroup*, std::less<>> exposed_;
  std::uint64_t revision_ = 1;
};

}  // namespace dm
