/*
 * Builds a game session around one engine and drives it in one of three ways: replaying a
 * recording, following a script, or running freely until quit or a time limit. Create wires
 * preferences, audio, physics, tweens and particles to the engine; StartGame has to come before
 * Run, because it makes the replay that Run looks for first. Log lines are buffered from the first
 * step of Create: a script's driver receives them as earlier lines, while the other two ways
 * discard them.
 */
#include "platform/host/host_session.h"

#include <climits>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <system_error>

#include "platform/audio/audio_system.h"
#include "platform/audio/sound_library.h"
#include "platform/automation/automation_driver.h"
#include "platform/engine/log.h"
#include "platform/engine/platform_services.h"
#include "platform/host/frame_runner.h"
#include "platform/prefs/preference_store.h"
#include "platform/physics/physics_2d_world.h"
#include "platform/physics/physics_world.h"
#include "platform/render/particle_simulation.h"
#include "platform/replay/replay_player.h"
#include "platform/tween/tween_system.h"

namespace dm {
namespace {

nlohmann::json ValueJson(const PreferenceEntry& entry) {
  nlohmann::json value;
  // The JSON type follows the type held in the entry: an int 3 prints as 3, a string "3" keeps its
  // quotes.
  std::visit([&](const auto& v) { value = v; }, entry.value);
  return value;
}

// Scans all entries for the key. A missing key is an ordinary answer with "present" false and no
// value, so a script can check for absence.
nlohmann::json PreferenceJson(PreferenceStore& prefs, const std::string& key) {
  for (const PreferenceEntry& entry : prefs.All()) {
    if (entry.key != key) continue;
    return {{"key", key}, {"present", true}, {"type", std::string(PreferenceTypeName(entry.Type()))},
            {"value", ValueJson(entry)}};
  }
  return {{"key", key}, {"present", false}};
}

}  // namespace

std::unique_ptr<HostSession> HostSession::Create(const HostOptions& options, Clock& clock,
                                                 std::unique_ptr<AudioBackend> audioBackend, std::string* error) {
  std::unique_ptr<HostSession> session(new HostSession());
  // Set before RecordStartupLog, which reads Verbose from it, and that in turn before the first
  // step that may log a warning.
  session->options_ = options;
  session->RecordStartupLog();
  std::error_code ec;
  std::filesystem::create_directories(options.DataDir, ec);
  // A folder that cannot be made is no reason not to play: nothing is saved then, and the
  // preference store and the save file each say so.
  if (ec) Log::Warning("host", "cannot create the data folder " + options.DataDir.string() + ": " + ec.message());
  // A folder that is merely missing passes with the warning above. Something else under that name,
  // such as a plain file, ends the start.
  if (std::filesystem::exists(options.DataDir, ec) && !std::filesystem::is_directory(options.DataDir, ec)) {
    if (error) *error = "cannot use the data folder " + options.DataDir.string() + ": it is not a folder";
    return nullptr;
  }
  Platform::SetPersistentDataPath(options.DataDir);
  std::string prefsError;
  session->preferences_ = PreferenceStore::Open(options.DataDir, &prefsError);
  if (!session->preferences_) {
    if (error) *error = "cannot open the preferences in " + options.DataDir.string() + ": " + prefsError;
    return nullptr;
  }
  // Synthesising every sound takes a moment (the music most): do it behind the welcome scene.
  session->soundPreloader_ = std::thread([] {
    for (std::string_view name : SoundLibrary::Names()) SoundLibrary::Get(name);
  });
  // The engine is given its clock when it is constructed, so the replay's clock must exist by
  // then. In a replay it takes the place of the host's clock.
  if (options.Replay) session->replayClock_ = std::make_unique<ReplayClock>();
  session->engine_ = std::make_unique<Engine>(session->replayClock_ ? *session->replayClock_ : clock);
  // Only a raw pointer is handed over; the session keeps ownership, and the store has to outlive
  // the engine's use of it.
  PreferenceStore::Give(*session->engine_, session->preferences_.get());
  session->audio_ = std::make_unique<AudioSystem>(*session->engine_, std::move(audioBackend));
  session->physics_ = std::make_unique<PhysicsWorld>(*session->engine_);
  session->physics2D_ = std::make_unique<Physics2DWorld>(*session->engine_);
  session->tweens_ = std::make_unique<TweenSystem>(*session->engine_);
  // Particles move on game time in every host, so headless runs see the same smoke and rain.
  session->particles_ = std::make_unique<ParticleSimulation>(*session->engine_);
  if (!options.AudioCapture.empty()) {
    std::string captureError;
    // Unlike the failures above, a capture that cannot start is only logged and the session goes
    // on without it.
    if (!session->audio_->EnableCapture(options.AudioCapture, &captureError))
      Log::Error("audio", "no capture to " + options.AudioCapture.string() + ": " + captureError);
  }
  return session;
}

void HostSession::RecordStartupLog() {
  recordingLog_ = true;
  const bool verbose = options_.Verbose;
  // The sink holds a pointer to this session, so it must be gone before the session is.
  Log::SetSink([this, verbose](Log::Level level, std::string_view category, std::string_view message) {
    // Stored before the verbosity check, so a script also sees Info lines that never reached the
    // console. Once the limit is reached the earliest lines are kept and later ones are only
    // printed.
    if (startupLog_.size() < kStartupLogLimit) startupLog_.push_back({level, std::string(category), std::string(message)});
    if (level == Log::Level::Info && !verbose) return;
    const char* name = level == Log::Level::Error ? "error: " : level == Log::Level::Warning ? "warning: " : "";
    std::cerr << "[" << category << "] " << name << message << std::endl;
  });
}

void HostSession::StopRecordingStartupLog() {
  // Once a script's driver has taken over the log the flag is false, and returning here leaves the
  // driver's sink alone.
  if (!recordingLog_) return;
  recordingLog_ = false;
  Log::SetSink({});
}

// Takes things down in the reverse of the order they were made: the replay and the systems were
// built on the engine, so it goes last. The preferences are not reset here, which keeps them alive
// until the engine is gone.
HostSession::~HostSession() {
  StopRecordingStartupLog();
  // A session that Create gave up on early has no thread to join; destroying one that is still
  // joinable would terminate the program.
  if (soundPreloader_.joinable()) soundPreloader_.join();
  Shutdown();
  replay_.reset();
  particles_.reset();
  tweens_.reset();
  physics2D_.reset();
  physics_.reset();
  audio_.reset();
  engine_.reset();
}

void HostSession::Shutdown() {
  // There is no engine when Create failed early. The destructor calls this again after a host that
  // has already shut down.
  if (engine_) engine_->Shutdown();
}

bool HostSession::StartGame(const GameDescription& game) {
  if (game.RegisterScenes) game.RegisterScenes(*engine_);
  // FirstScene is not loaded on this path: BeginReplay gets the engine and the recording instead,
  // and a game without it is refused.
  if (options_.Replay) {
    std::string error;
    std::optional<ReplayRecording> recording = ReadReplayFile(*options_.Replay, &error);
    if (recording && !game.BeginReplay) error = "this build cannot play drive recordings";
    if (recording && game.BeginReplay) {
      replay_ = std::make_unique<ReplayPlayer>(*engine_, std::move(*recording));
      replay_->Start(*replayClock_);
      if (game.BeginReplay(*engine_, replay_->Recording(), &error)) {
        replay_->Start(*replayClock_);
        return true;
      }
      error = "cannot play " + options_.Replay->string() + ": " + error;
    }
    Log::Error("replay", error);
    return false;
  }
  if (engine_->LoadSceneNow(game.FirstScene)) return true;
  Log::Error("host", "the first scene \"" + game.FirstScene + "\" is not in the build");
  return false;
}

int HostSession::RunScript(FrameRunner& runner, const GameDescription& game,
                           const std::function<void(AutomationDriver&)>& extend) {
  AutomationDriver driver(*engine_, runner);
  driver.SetPointerSurface([size = glm::ivec2(options_.WindowWidth, options_.WindowHeight)] { return size; });
  // The driver's own log took over from the start-up one: what start-up said comes first.
  recordingLog_ = false;
  for (const StartupLogLine& line : startupLog_) driver.KeepEarlierLogLine(line.Level, line.Category, line.Message);
  startupLog_.clear();
  driver.RegisterQuery("pref", [this](const AutomationDriver::Arguments& args) -> nlohmann::json {
    if (args.size() != 1) return {{"error", "usage: print pref KEY"}};
    return PreferenceJson(*preferences_, args[0]);
  });
  driver.RegisterCommand("set-pref", "set-pref KEY string|int|float VALUE", [this](const AutomationDriver::Arguments& args, std::ostream&) {
    bool stored = false;
    try {
      if (args[1] == "string") {
        stored = preferences_->SetString(args[0], args[2]);
      } else if (args[1] == "int") {
        std::size_t used = 0;
        const long value = std::stol(args[2], &used);
        // stol stops at the first character it cannot use: "12abc" gives 12 with used = 2 of 5,
        // which is refused. The range check matters where long is 64 bits: 2147483648 parses but
        // does not fit. These throws and stol's own end in the catch below.
        if (used != args[2].size() || value < INT32_MIN || value > INT32_MAX) throw std::out_of_range("int");
        stored = preferences_->SetInt(args[0], std::int32_t(value));
      } else if (args[1] == "float") {
        std::size_t used = 0;
        const float value = std::stof(args[2], &used);
        if (used != args[2].size()) throw std::invalid_argument("float");
        stored = preferences_->SetFloat(args[0], value);
      } else {
        return CommandResult::Failure("the type must be string, int or float");
      }
    } catch (const std::exception&) {
      return CommandResult::Failure("\"" + args[2] + "\" is not a valid " + args[1]);
    }
    // A set-up step that did not happen must not let the rest of the script pass.
    if (!stored) return CommandResult::Failure("\"" + args[0] + "\" could not be stored; it keeps its previous value");
    return CommandResult::Success();
  });
  driver.RegisterQuery("prefs", [this](const AutomationDriver::Arguments&) {
    // Made an object at once, because a default JSON value is null and an empty store would print
    // that instead of {}.
    nlohmann::json all = nlohmann::json::object();
    for (const PreferenceEntry& entry : preferences_->All()) all[entry.key] = ValueJson(entry);
    return all;
  });
  driver.RegisterQuery("sounds", [this](const AutomationDriver::Arguments&) {
    nlohmann::json list = nlohmann::json::array();
    for (const PlayedSound& played : audio_->TakePlayedSounds())
      list.push_back({{"clip", played.Clip}, {"source", played.Source}, {"time", played.RealTime}});
    return nlohmann::json{{"sounds", list}};
  });
  if (game.RegisterAutomation) game.RegisterAutomation(driver);
  if (extend) extend(driver);

  if (!options_.Script) return 0;
  if (options_.Script->string() == "-") return driver.Run(std::cin, std::cout);
  std::error_code ec;
  // On Linux a folder can be opened as a stream and then yields no lines, which would look like an
  // empty script. A missing path gives false here and fails at the open below.
  if (std::filesystem::is_directory(*options_.Script, ec)) {
    Log::Error("automation", "cannot run the script " + options_.Script->string() + ": it is a folder");
    return 2;
  }
  std::ifstream file(*options_.Script);
  if (!file) {
    Log::Error("automation", "cannot open the script " + options_.Script->string());
    return 2;
  }
  return driver.Run(file, std::cout);
}

int HostSession::RunReplay(FrameRunner& runner, const GameDescription& game) {
  StopRecordingStartupLog();
  startupLog_.clear();
  while (!runner.QuitRequested() && replay_->BeforeFrame(*replayClock_)) runner.RunOneFrame();
  const ReplayRecording& recording = replay_->Recording();
  const std::string hash = game.ReplayStateHash ? game.ReplayStateHash(*engine_) : std::string();
  // With 600 recorded frames and a quit after 599, this is false, so the hashes are not compared
  // and the exit code is 0.
  const bool whole = replay_->FramesPlayed() == recording.Frames.size();
  // A recording without an end hash counts as a mismatch, so two empty hashes do not pass as
  // equal.
  const bool same = whole && !recording.EndHash.empty() && hash == recording.EndHash;
  // Printed whatever the outcome, so an early quit or a mismatch still reports its counts.
  std::cout << nlohmann::json{{"replay", {{"hash", hash},
                                          {"recordedHash", recording.EndHash},
                                          {"matches", same},
                                          {"frames", replay_->FramesPlayed()},
                                          {"steps", replay_->StepsPlayed()},
                                          {"recordedSteps", recording.StepCount},
                                          {"missedCommands", replay_->MissedCommands()}}}}
            << std::endl;
  if (!whole) return 0;  // the player quit before the end
  if (!same) Log::Error("replay", "the drive ended in another state than the one recorded (" + hash + ", recorded " +
                                      recording.EndHash + ")");
  // 3 sets a drive that ended differently apart from the 2 of a script that could not be opened.
  return same ? 0 : 3;
}

int HostSession::Run(FrameRunner& runner, const GameDescription& game,
                     const std::function<void(AutomationDriver&)>& extend) {
  // A replay wins when a script is given as well; the script is then not run.
  if (replay_) return RunReplay(runner, game);
  if (options_.Script) return RunScript(runner, game, extend);
  StopRecordingStartupLog();
  startupLog_.clear();
  // No script: play by itself until quit or the time limit.
  const double limit = options_.RunSeconds > 0 ? options_.RunSeconds : 1e300;
  while (!runner.QuitRequested() && engine_->Time().RealTime < limit) runner.RunOneFrame();
  return 0;
}

}  // namespace dm
