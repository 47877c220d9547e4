/*
 * Keeps a list of voices and turns what happens to them into queued commands. Starting or stopping
 * a voice queues its command at once; Render then advances the voices, compares each with its
 * source's current fields, queues the differences and hands the batch to the output and any
 * capture. Queries between frames advance the same positions, so they may remove an ended voice
 * before Render reaches it.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/audio/audio_source.h"
#include "platform/audio/wav_capture_backend.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace dm {
namespace {

constexpr std::size_t MaxPlayedLog = 4096;
// Accumulated real time carries rounding; a thousandth of a sample keeps "playing for the
// clip's length" exact without letting a finished clip linger a frame.
constexpr double EndTolerance = 1e-3;

// Just the source's own volume is clamped: Volume 1.5 with a scale of 2 gives 2.0.
float SourceVolume(const AudioSource& s, float scale) { return std::clamp(s.Volume, 0.0f, 1.0f) * scale; }
float SourcePitch(const AudioSource& s) { return ClampPitch(s.Pitch); }

}  // namespace

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend)
    : engine_(engine), mixer_(AudioMixer::CreateGameMixer()), backend_(std::move(backend)) {
  if (!backend_) backend_ = std::make_unique<HeadlessAudioBackend>();
  std::string error;
  outputOpen_ = backend_->Open(&error);
  if (!outputOpen_) {
    Log::Warning("audio", "the " + std::string(backend_->Name()) + " output did not open (" + error +
                              "); the game runs on without sound");
    backend_ = std::make_unique<HeadlessAudioBackend>();
  }
  engine_.AddSystem(this);
}

AudioSystem::~AudioSystem() {
  engine_.RemoveSystem(this);
  if (capture_) capture_->Close();
  backend_->Close();
}

AudioSystem* AudioSystem::Of(const Engine& engine) { return engine.GetSystem<AudioSystem>(); }

double AudioSystem::Now() const { return engine_.Time().RealTime; }

AudioSystem::Voice* AudioSystem::Find(VoiceId id) {
  if (id == 0) return nullptr;
  for (Voice& v : voices_)
    if (v.Id == id) return &v;
  return nullptr;
}

int AudioSystem::GroupIndex(const AudioMixerGroup* group) const {
  // An index has meaning only within its own mixer, so a group from another mixer falls back to 0,
  // as null does.
  return group && &group->Mixer() == mixer_.get() ? group->Index() : 0;
}

MixCommand AudioSystem::StartCommand(const Voice& v) const {
  MixCommand c;
  c.Type = MixCommand::Kind::Start;
  c.RealTime = Now();
  c.Voice = v.Id;
  c.Clip = v.Clip;
  c.Position = v.Position;
  c.Volume = v.Volume;
  c.Pitch = v.Pitch;
  c.Loop = v.Loop;
  c.Group = v.Group;
  return c;
}

// Returns 0 and queues nothing for a null or empty clip. That also guarantees a non-zero frame
// count to the wrap in CatchUp.
VoiceId AudioSystem::StartVoice(AudioSource& source, AudioClipPtr clip, bool oneShot, float volumeScale) {
  if (!clip || clip->FrameCount() == 0) return 0;
  Voice v;
  v.Id = nextVoice_++;
  // Skips 0 when the counter wraps, because 0 means no voice to Find and to the sources.
  if (nextVoice_ == 0) nextVoice_ = 1;
  v.Source = source.HandleAs<AudioSource>();
  v.Clip = std::move(clip);
  v.LastRealTime = Now();
  v.VolumeScale = std::max(0.0f, volumeScale);
  v.Volume = SourceVolume(source, v.VolumeScale);
  v.Pitch = SourcePitch(source);
  v.OneShot = oneShot;
  v.Loop = !oneShot && source.Loop;
  v.Group = GroupIndex(source.OutputGroup);
  commands_.push_back(StartCommand(v));
  if (played_.size() == MaxPlayedLog) played_.pop_front();
  played_.push_back({v.Clip->Name(), source.Object().Path(), Now()});
  // The voice is moved last, since the start command and the log entry above still read from it.
  voices_.push_back(std::move(v));
  return voices_.back().Id;
}

MixCommand AudioSystem::StopCommand(VoiceId id, double now) {
  MixCommand c;
  c.Type = MixCommand::Kind::Stop;
  c.RealTime = now;
  c.Voice = id;
  return c;
}

void AudioSystem::StopVoice(VoiceId id) {
  Voice* v = Find(id);
  if (!v) return;
  commands_.push_back(StopCommand(id, Now()));
  // Subtracting data() turns the pointer into an index. Erasing shifts later voices, so no Voice
  // pointer may be kept across this call.
  voices_.erase(voices_.begin() + (v - voices_.data()));
}

// Adds the real time since the last call at the pitch last sent to the output: 0.5 s at pitch 2
// moves the position by one second of frames. A second call at the same time adds nothing, so
// queries and Render can both call it freely.
bool AudioSystem::CatchUp(Voice& v, double now) const {
  const double elapsed = now - v.LastRealTime;
  if (elapsed > 0) {
    v.Position += elapsed * AudioClip::SampleRate * double(v.Pitch);
    v.LastRealTime = now;
  }
  const double frames = double(v.Clip->FrameCount());
  if (v.Loop) {
    // fmod copes with several passes in one step: position 2300 in a 1000-frame clip becomes 300.
    if (v.Position >= frames) v.Position = std::fmod(v.Position, frames);
    return true;
  }
  // With 1000 frames, position 999.9995 plus the tolerance exceeds 1000, so the voice counts as
  // ended despite the rounding.
  return v.Position + EndTolerance < frames;
}

bool AudioSystem::IsVoicePlaying(VoiceId id) {
  Voice* v = Find(id);
  if (!v) return false;
  if (CatchUp(*v, Now())) return true;
  // Ended on its own: the output ends it too, so only the record goes.
  voices_.erase(voices_.begin() + (v - voices_.data()));
  return false;
}

double AudioSystem::VoiceTime(VoiceId id) {
  if (!IsVoicePlaying(id)) return 0.0;
  // Find cannot return null here: IsVoicePlaying has just found the voice and kept it.
  return Find(id)->Position / AudioClip::SampleRate;
}

void AudioSystem::AppendGroupGains(std::vector<MixCommand>& out, double now) const {
  for (std::size_t i = 0; i < mixer_->GroupCount(); ++i) {
    MixCommand c;
    c.Type = MixCommand::Kind::SetGroupGain;
    c.RealTime = now;
    c.Group = int(i);
    c.Volume = mixer_->EffectiveGain(mixer_->GroupAt(i));
    out.push_back(std::move(c));
  }
}

void AudioSystem::SendGroupGains() {
  AppendGroupGains(commands_, Now());
  // Remembering the revision lets Render skip the gains until the mixer changes again.
  sentRevision_ = mixer_->Revision();
}

void AudioSystem::Render() {
  const double now = Now();
  // The index moves on only when a voice is kept; after an erase the next voice already sits at i.
  for (std::size_t i = 0; i < voices_.size();) {
    Voice& v = voices_[i];
    const AudioSource* source = v.Source.Get();
    if (!source) {
      // Sources stop when they go; this only catches one removed without being disabled.
      commands_.push_back(StopCommand(v.Id, now));
      voices_.erase(voices_.begin() + std::ptrdiff_t(i));
      continue;
    }
    // Runs before the new pitch is stored, so the time already elapsed is counted at the old
    // pitch. An ended voice goes without a Stop command.
    if (!CatchUp(v, now)) {
      voices_.erase(voices_.begin() + std::ptrdiff_t(i));
      continue;
    }
    const float volume = SourceVolume(*source, v.VolumeScale);
    const float pitch = SourcePitch(*source);
    const int group = GroupIndex(source->OutputGroup);
    // One-shots never loop; the main voice follows the source's Loop.
    const bool loop = !v.OneShot && source->Loop;
    // Compared with the values last sent, so an unchanged voice adds no command. Volume and pitch
    // were clamped first, so moving Volume from 1.2 to 1.5 sends nothing.
    if (volume != v.Volume || pitch != v.Pitch || group != v.Group || loop != v.Loop) {
      v.Volume = volume;
      v.Pitch = pitch;
      v.Group = group;
      v.Loop = loop;
      MixCommand c;
      c.Type = MixCommand::Kind::Update;
      c.RealTime = now;
      c.Voice = v.Id;
      c.Volume = volume;
      c.Pitch = pitch;
      c.Loop = loop;
      c.Group = group;
      commands_.push_back(std::move(c));
    }
    ++i;
  }
  if (mixer_->Revision() != sentRevision_) SendGroupGains();
  Deliver();
}

void AudioSystem::Deliver() {
  const double now = Now();
  backend_->Process(commands_, now);
  // The capture gets the same batch and time as the output, so the queue is cleared only after
  // both have processed it.
  if (capture_) capture_->Process(commands_, now);
  commands_.clear();
}

bool AudioSystem::EnableCapture(const std::filesystem::path& file, std::string* error) {
  auto capture = std::make_unique<WavCaptureBackend>(file);
  std::string why;
  if (!capture->Open(&why)) {
    Log::Error("audio", "audio capture not started: " + why);
    if (error) *error = why;
    return false;
  }
  // The old capture is closed only once the new one has opened, so a failed call leaves a running
  // capture going.
  DisableCapture();
  // The new file starts with what is already sounding, where it has got to.
  std::vector<MixCommand> replay;
  const double now = Now();
  // CatchUp brings each position up to now before it is copied into a start command, and ended
  // voices are left out. They are not erased here; a later query or Render does that.
  for (Voice& v : voices_)
    if (CatchUp(v, now)) replay.push_back(StartCommand(v));
  AppendGroupGains(replay, now);
  capture->Process(replay, now);
  capture_ = std::move(capture);
  Log::Info("audio", "capturing the game's sound to \"" + file.string() + "\"");
  return true;
}

void AudioSystem::DisableCapture() {
  if (!capture_) return;
  capture_->Close();
  capture_.reset();
}

std::vector<PlayedSound> AudioSystem::TakePlayedSounds() {
  // The strings are moved out, leaving emptied entries behind, so the log must be cleared before
  // anything else reads it.
  std::vector<PlayedSound> out(std::make_move_iterator(played_.begin()), std::make_move_iterator(played_.end()));
  played_.clear();
  return out;
}

}  // namespace dm
