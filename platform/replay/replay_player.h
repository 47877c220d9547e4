#pragma once
// Plays a recording back: before each frame it sets the engine's clock to the recorded reading
// and gives the recorded commands; at each of the player truck's physics steps it puts the
// recorded driver input in place. While it plays, the live player's clicks and automation
// calls are refused, so the window shows the drive without being able to change it.
//
// The host makes the engine on a ReplayClock and calls Start, which puts the engine's clock
// state back as the recording found it; the game rebuilds the recording's start and scene
// (whatever the scene's build starts waits from, it starts them at the recorded time); then
// Start again, since a scene load restarts the frame clock's reading.
#include <string>

#include "platform/engine/clock.h"
#include "platform/engine/engine_system.h"
#include "platform/replay/replay_file.h"

namespace dm {

class Engine;

// The engine's time during a replay: the recorded readings, whatever the wall clock says.
class ReplayClock final : public Clock {
 public:
  double Now() const override { return now_; }
  void Set(double now) { now_ = now; }

 private:
  double now_ = 0.0;
};

class ReplayPlayer final : public EngineSystem {
 public:
  ReplayPlayer(Engine& engine, ReplayRecording recording);
  ~ReplayPlayer() override;
  ReplayPlayer(const ReplayPlayer&) = delete;
  ReplayPlayer& operator=(const ReplayPlayer&) = delete;

  const ReplayRecording& Recording() const { return recording_; }
  void Start(ReplayClock& clock);
  // Readies the next frame; false when every recorded frame has been played.
  bool BeforeFrame(ReplayClock& clock);
  std::size_t FramesPlayed() const { return nextFrame_; }
  std::uint64_t StepsPlayed() const { return steps_; }
  // Recorded commands that found nothing to act on: the replay has gone its own way.
  int MissedCommands() const { return missed_; }

  // EngineSystem
  SystemPhase Phase() const override { return SystemPhase::Input; }
  void PhysicsStep(double fixedDelta) override;

 private:
  void Give(const ReplayCommand& command);

  Engine& engine_;
  ReplayRecording recording_;
  std::size_t nextFrame_ = 0;
  std::size_t nextInput_ = 0;
  std::uint64_t steps_ = 0;
  int missed_ = 0;
  bool giving_ = false;  // a recorded click is on its way: let it through
};

}  // namespace dm
