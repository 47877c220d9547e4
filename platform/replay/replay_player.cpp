/*
 * Feeds a recorded drive back into the engine by holding the click, call and driver-step taps from
 * construction to destruction. BeforeFrame runs a frame's commands and sets the clock; the physics
 * steps then pick their driver input by the running step count. Start rewinds the frame, input and
 * step cursors together, so it has to come before the first frame played.
 */
#include "platform/replay/replay_player.h"

#include "platform/engine/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/scene/scene_automation.h"
#include "platform/vehicle/driver_step_tap.h"
#include "platform/vehicle/vehicle_controller.h"

namespace dm {

ReplayPlayer::ReplayPlayer(Engine& engine, ReplayRecording recording)
    : engine_(engine), recording_(std::move(recording)) {
  engine_.AddSystem(this);
  engine_.Services().Emplace<ButtonClickTap>().Observer = [this](Button&) { return giving_; };
  engine_.Services().Emplace<OperationCallTap>().Observer = [](const std::string&, const std::optional<std::string>&) {
    Log::Warning("replay", "a call while a drive plays back is refused");
    return false;
  };
  engine_.Services().Emplace<DriverStepTap>().OnStep = [this](VehicleController& truck) {
    const auto& steps = recording_.DriverSteps;
    while (nextInput_ < steps.size() && steps[nextInput_].Step <= steps_) ++nextInput_;
    DriverInput input;
    int direction = 1;
    if (nextInput_ > 0) {
      const ReplayDriverStep& s = steps[nextInput_ - 1];
      input = {s.Throttle, s.Brake, s.Steer, s.HandBrake};
      direction = s.Direction;
    }
    truck.SetInput(input);
    truck.SetDirection(direction);
  };
}

ReplayPlayer::~ReplayPlayer() {
  engine_.Services().Remove<ButtonClickTap>();
  engine_.Services().Remove<OperationCallTap>();
  engine_.Services().Remove<DriverStepTap>();
  engine_.RemoveSystem(this);
}

void ReplayPlayer::Start(ReplayClock& clock) {
  clock.Set(recording_.StartClock.LastClock);
  engine_.RestoreFrameClock(recording_.StartClock);
  nextFrame_ = 0;
  nextInput_ = 0;
  steps_ = 0;
}

bool ReplayPlayer::BeforeFrame(ReplayClock& clock) {
  if (nextFrame_ >= recording_.Frames.size()) return false;
  // The cursor moves on before the commands run, so frame numbers in the warnings count from 1.
  const ReplayFrame& frame = recording_.Frames[nextFrame_++];
  for (const ReplayCommand& command : frame.Commands) Give(command);
  clock.Set(frame.ClockNow);
  return true;
}

void ReplayPlayer::PhysicsStep(double) { ++steps_; }

void ReplayPlayer::Give(const ReplayCommand& command) {
  Engine::UseScope use(engine_);
  if (command.Kind == ReplayCommandKind::Call) {
    // Calls RunOperationCall directly: the refusing tap is asked only by the `call` command, so a
    // recorded call is not stopped by it.
    const std::string error = RunOperationCall(engine_, command.Target, command.Argument);
    if (error.empty()) return;
    ++missed_;
    Log::Warning("replay", "frame " + std::to_string(nextFrame_) + ": the call " + command.Target + " did nothing: " + error);
    return;
  }
  SceneObject* object = engine_.Find(command.Target);
  Button* button = object ? object->GetComponent<Button>() : nullptr;
  giving_ = true;
  const bool clicked = button && button->Click();
  giving_ = false;
  if (clicked) return;
  ++missed_;
  Log::Warning("replay", "frame " + std::to_string(nextFrame_) + ": the button " + command.Target +
                             (button ? " did not take the click" : " is not there"));
}

}  // namespace dm
