/*
 * Builds a recording in memory from the click, call and driver-step taps and from its own hooks as
 * an engine system. Commands gather in pending_ until Frame stores them with a clock reading,
 * while driver input is stored only when it changes, stamped with the step count. Begin installs
 * the taps, but frames, steps and input count only once the posted work has saved the clock and
 * set armed_. End removes the taps and leaves current_ readable.
 */
#include "platform/replay/replay_recorder.h"

#include "platform/engine/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/scene/scene_automation.h"
#include "platform/vehicle/driver_step_tap.h"
#include "platform/vehicle/vehicle_controller.h"

namespace dm {

std::string ObjectPath(const SceneObject& object) {
  std::string path = object.Name();
  for (const SceneObject* p = object.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
  return path;
}

ReplayRecorder::ReplayRecorder(Engine& engine) : engine_(engine) { engine_.AddSystem(this); }

ReplayRecorder::~ReplayRecorder() {
  // The tap observers hold `this`, so they have to go before the recorder does.
  End();
  engine_.RemoveSystem(this);
}

ReplayRecorder& ReplayRecorder::Of(Engine& engine) {
  if (ReplayRecorder* found = engine.Services().Find<ReplayRecorder>()) return *found;
  return engine.Services().Emplace<ReplayRecorder>(engine);
}

void ReplayRecorder::Begin(std::string scene, std::vector<ReplayStartEntry> start) {
  End();
  current_ = {};
  current_.Scene = std::move(scene);
  current_.Start = std::move(start);
  pending_.clear();
  haveInput_ = false;
  armed_ = false;
  recording_ = true;
  ++*generation_;
  // The weak pointer is checked before any member is touched, since the recorder may be gone by
  // then. If Begin runs twice before a frame, the posts carry 1 and 2; the first finds 2 and
  // leaves.
  engine_.PostToLogicThread([this, generation = *generation_, alive = std::weak_ptr<int>(generation_)] {
    const std::shared_ptr<int> still = alive.lock();
    if (!still || *still != generation || !recording_) return;
    current_.StartClock = engine_.SaveFrameClock();
    armed_ = true;
  });
  engine_.Services().Emplace<ButtonClickTap>().Observer = [this](Button& button) {
    Note({ReplayCommandKind::Click, ObjectPath(button.Object()), std::nullopt});
    return true;
  };
  engine_.Services().Emplace<OperationCallTap>().Observer = [this](const std::string& call,
                                                                    const std::optional<std::string>& argument) {
    Note({ReplayCommandKind::Call, call, argument});
    return true;
  };
  engine_.Services().Emplace<DriverStepTap>().OnStep = [this](VehicleController& truck) {
    if (!armed_) return;
    const DriverInput& in = truck.Input();
    const ReplayDriverStep now{current_.StepCount, in.Throttle, in.Brake, in.Steer, in.HandBrake, truck.Direction()};
    auto same = [](const ReplayDriverStep& a, const ReplayDriverStep& b) {
      return a.Throttle == b.Throttle && a.Brake == b.Brake && a.Steer == b.Steer && a.HandBrake == b.HandBrake &&
             a.Direction == b.Direction;
    };
    // haveInput_ makes the first armed step count as a change, whatever lastInput_ holds.
    if (haveInput_ && same(now, lastInput_)) return;
    current_.DriverSteps.push_back(now);
    lastInput_ = now;
    haveInput_ = true;
  };
}

void ReplayRecorder::End() {
  if (!recording_) return;
  recording_ = false;
  engine_.Services().Remove<ButtonClickTap>();
  engine_.Services().Remove<OperationCallTap>();
  engine_.Services().Remove<DriverStepTap>();
}

void ReplayRecorder::Note(ReplayCommand command) {
  // Does not wait for armed_: a command given before the first frame goes into that frame.
  if (recording_) pending_.push_back(std::move(command));
}

void ReplayRecorder::PhysicsStep(double) {
  if (recording_ && armed_) ++current_.StepCount;
}

void ReplayRecorder::Frame(double, double) {
  if (!recording_ || !armed_) return;
  current_.Frames.push_back({engine_.SaveFrameClock().LastClock, std::move(pending_)});
  // A moved-from vector has no promised contents, so it is emptied explicitly.
  pending_.clear();
}

void ReplayRecorder::SceneUnloading() { End(); }

ReplayRecording ReplayRecorder::Recording(std::string endHash) const {
  // A copy, so recording can go on; commands still in pending_ are not part of it.
  ReplayRecording copy = current_;
  copy.EndHash = std::move(endHash);
  return copy;
}

}  // namespace dm
