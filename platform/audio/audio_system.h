#pragma once
// The audio package's part of the frame: it owns the game's mixer and the output, keeps the
// playback clock of every sounding source, and records what was played.
//
// The clock lives here, on the game thread: a voice's position advances by the engine's real
// time times its pitch, so whether a source is playing is the same answer on every output
// (device, capture file or none) and exact under a simulated clock. At the end of each frame
// (Render) the frame's starts, stops and changes go to the output as one batch of commands,
// together with new group gains when a mixer level moved.
//
// Create it after the engine and destroy it before: it registers itself with the engine, and
// the host destroys every object (stopping their sources) before the system goes.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_mixer.h"
#include "platform/engine/engine_system.h"
#include "platform/engine/handle.h"

namespace dm {

class AudioSource;
class Engine;

struct PlayedSound {
  std::string Clip;    // the clip's name
  std::string Source;  // path of the source's object ("AudioController/SFX")
  double RealTime = 0.0;
};

class AudioSystem final : public EngineSystem {
 public:
  // A backend that fails to open is replaced by the headless one (with a warning): the game
  // runs on silently. nullptr means headless.
  AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The engine's audio system, or nullptr.
  static AudioSystem* Of(const Engine& engine);

  // "Master" with "Music" and "Sfx", exposing "MasterEx", "MusicEx" and "SfxEx".
  AudioMixer& Mixer() { return *mixer_; }
  AudioBackend& Backend() { return *backend_; }
  // Whether the requested output opened (false: it fell back to headless).
  bool OutputOpen() const { return outputOpen_; }

  // Also renders everything from now on into a WAV file, beside the output. False with a
  // reason when the file cannot be created; a second call replaces the first capture.
  bool EnableCapture(const std::filesystem::path& file, std::string* error);
  // Ends the capture and completes its file.
  void DisableCapture();

  // Every Play since the last call, oldest first; the log is emptied. Past 4096 unasked-for
  // entries the oldest are dropped.
  std::vector<PlayedSound> TakePlayedSounds();

  std::size_t PlayingVoiceCount() const { return voices_.size(); }

  SystemPhase Phase() const override { return SystemPhase::Audio; }
  void Render() override;

 private:
  friend class AudioSource;
  struct Voice {
    VoiceId Id = 0;
    ComponentHandle<AudioSource> Source;
    AudioClipPtr Clip;
    double Position = 0.0;  // frames
    double LastRealTime = 0.0;
    bool OneShot = false;
    float VolumeScale = 1.0f;
    // What the output was last told.
    float Volume = 1.0f;
    float Pitch = 1.0f;
    bool Loop = false;
    int Group = 0;
  };

  // For AudioSource.
  // One-shots never loop; the source's main voice follows its Loop field.
  VoiceId StartVoice(AudioSource& source, AudioClipPtr clip, bool oneShot, float volumeScale);
  void StopVoice(VoiceId id);
  bool IsVoicePlaying(VoiceId id);
  double VoiceTime(VoiceId id);

  double Now() const;
  Voice* Find(VoiceId id);
  // Advances a voice to the engine's current real time; false once a one-off voice has ended.
  bool CatchUp(Voice& voice, double now) const;
  int GroupIndex(const AudioMixerGroup* group) const;
  // The frame's batch and a new capture's replay both carry every group's level.
  void AppendGroupGains(std::vector<MixCommand>& out, double now) const;
  void SendGroupGains();
  MixCommand StartCommand(const Voice& voice) const;
  static MixCommand StopCommand(VoiceId id, double now);
  void Deliver();

  Engine& engine_;
  std::unique_ptr<AudioMixer> mixer_;
  std::unique_ptr<AudioBackend> backend_;
  std::unique_ptr<AudioBackend> capture_;
  bool outputOpen_ = false;
  std::vector<Voice> voices_;
  std::vector<MixCommand> commands_;
  // Full once a session runs without a script taking it: dropping the oldest must stay cheap.
  std::deque<PlayedSound> played_;
  std::uint64_t sentRevision_ = 0;
  VoiceId nextVoice_ = 1;
};

}  // namespace dm
