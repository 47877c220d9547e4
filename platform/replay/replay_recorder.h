#pragma once
// Records a drive while it is played: each frame's clock reading, the player's clicks and
// automation calls between frames, and the player truck's driver input at each physics step.
// One per engine, kept in its services (ReplayRecorder::Of). The game starts a recording while
// its drive scene is being built (Begin) and takes a copy whenever the player saves the drive
// (Recording); a scene load ends it, and the recording stays as the last drive.
//
// The engine's clock state is taken at the start of the first frame after Begin (posted work
// runs there, before the clock is read), which is exactly what the replay restores.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine_system.h"
#include "platform/replay/replay_file.h"

namespace dm {

class Engine;

class ReplayRecorder final : public EngineSystem {
 public:
  explicit ReplayRecorder(Engine& engine);
  ~ReplayRecorder() override;
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  // The engine's recorder, made on first use.
  static ReplayRecorder& Of(Engine& engine);

  // A new recording of the scene being built now; `start` is what the game needs to begin it
  // again. Whatever was recorded before is dropped.
  void Begin(std::string scene, std::vector<ReplayStartEntry> start);
  // Stops recording; what was recorded is kept.
  void End();
  bool IsRecording() const { return recording_; }
  // Whether there is a drive to save (one started, recording or ended).
  bool HasRecording() const { return armed_; }
  // The recording of every whole frame so far, with the game's hash of the state now.
  ReplayRecording Recording(std::string endHash) const;

  // EngineSystem
  SystemPhase Phase() const override { return SystemPhase::Input; }
  void PhysicsStep(double fixedDelta) override;
  void Frame(double deltaTime, double realDelta) override;
  void SceneUnloading() override;

 private:
  void Note(ReplayCommand command);

  Engine& engine_;
  bool recording_ = false;
  bool armed_ = false;  // the first frame has taken the clock
  ReplayRecording current_;
  std::vector<ReplayCommand> pending_;  // given since the last frame
  ReplayDriverStep lastInput_;
  bool haveInput_ = false;
  // Begin's generation, so a clock snapshot posted for an older recording is ignored.
  std::shared_ptr<int> generation_ = std::make_shared<int>(0);
};

// The path of an object from its scene root, as Engine::Find reads it.
std::string ObjectPath(const SceneObject& object);

}  // namespace dm
