#pragma once
// What every host (headless or window) sets up the same way: the data folder, the preference
// store, the engine with its systems, the game's scenes and the automation driver. A host
// supplies only its clock, its audio backend and its frame loop.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <vector>

#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace dm {

class AutomationDriver;
class AudioSystem;
class TweenSystem;
class ParticleSimulation;
class PhysicsWorld;
class Physics2DWorld;
class AudioBackend;
class FrameRunner;
class PreferenceStore;
class ReplayClock;
class ReplayPlayer;
struct ReplayRecording;

struct HostOptions {
  std::filesystem::path DataDir;          // the persistent data folder
  bool Headless = false;
  std::optional<std::filesystem::path> Script;  // "-" reads standard input
  // A drive recording to play back instead of starting at the first scene (see ReplayPlayer).
  std::optional<std::filesystem::path> Replay;
  std::filesystem::path AudioCapture;     // non-empty: also render all output to this WAV
  int WindowWidth = 1280;
  int WindowHeight = 720;
  bool Fullscreen = false;
  bool Gles = false;                      // the window draws through OpenGL ES 3.0
  bool Verbose = false;
  bool PauseWhenUnfocused = false;        // the window stops its frames while in the background
  double HeadlessFrameSeconds = 1.0 / 60.0;  // simulated frame length
  double RunSeconds = 0.0;                // > 0: quit after this much real (or simulated) time
};

// The game's side of start-up, given by app/.
struct GameDescription {
  std::string Name;
  std::string Version;
  std::function<void(Engine& engine)> RegisterScenes;  // scenes and resources
  std::string FirstScene;
  std::function<void(AutomationDriver& driver)> RegisterAutomation;  // game queries ("save")
  // A drive played back: puts back the start the recording names and builds its scene; false
  // with the reason when this build cannot play it.
  std::function<bool(Engine& engine, const ReplayRecording& recording, std::string* error)> BeginReplay;
  // The hash of what a replay must reproduce, printed when it ends.
  std::function<std::string(Engine& engine)> ReplayStateHash;
};

class HostSession {
 public:
  // Creates the data folder and opens the preference store; nullptr with a reason on failure.
  static std::unique_ptr<HostSession> Create(const HostOptions& options, Clock& clock,
                                             std::unique_ptr<AudioBackend> audioBackend, std::string* error);
  ~HostSession();

  Engine& GetEngine() { return *engine_; }
  AudioSystem& Audio() { return *audio_; }
  PreferenceStore& Preferences() { return *preferences_; }
  const HostOptions& Options() const { return options_; }

  // Registers the game and loads its first scene; false (logged) when that scene is unknown.
  bool StartGame(const GameDescription& game);
  // Runs the script of the options through the automation driver; returns the exit code.
  // `extend` lets the host add its own commands (screenshots, pointer events).
  int RunScript(FrameRunner& runner, const GameDescription& game,
                const std::function<void(AutomationDriver&)>& extend = {});
  // The host's whole run after start-up: the script when the options name one, else frames
  // until the game quits or the time limit passes. Returns the exit code.
  int Run(FrameRunner& runner, const GameDescription& game, const std::function<void(AutomationDriver&)>& extend = {});
  // Destroys every object while the systems still exist.
  void Shutdown();

 private:
  HostSession() = default;
  int RunReplay(FrameRunner& runner, const GameDescription& game);
  // From the session's first line until a script's driver takes over (or the run starts
  // without one), log lines are kept, so a script can read what start-up said.
  void RecordStartupLog();
  void StopRecordingStartupLog();
  struct StartupLogLine {
    Log::Level Level;
    std::string Category;
    std::string Message;
  };
  static constexpr std::size_t kStartupLogLimit = 10000;
  std::vector<StartupLogLine> startupLog_;
  bool recordingLog_ = false;
  HostOptions options_;
  std::unique_ptr<PreferenceStore> preferences_;
  // With a replay, the engine runs on the recorded clock readings instead of the host's clock.
  std::unique_ptr<ReplayClock> replayClock_;
  std::unique_ptr<ReplayPlayer> replay_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<TweenSystem> tweens_;
  std::unique_ptr<ParticleSimulation> particles_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<Physics2DWorld> physics2D_;
  std::thread soundPreloader_;
};

// The headless host: same loop, no window and no audio device, simulated clock.
int RunHeadless(const HostOptions& options, const GameDescription& game);

}  // namespace dm
