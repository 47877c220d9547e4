#include "platform/vehicle/drivetrain.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace dm {
namespace {
// How fast the shown RPM follows the mechanical one (per second); keeps the needle and the
// engine hum from jumping at a gear change.
constexpr float RPMFollowRate = 14.0f;
// A stopped engine runs down from idle in about a third of a second.
constexpr float SpinDownRPMPerSecond = 2500.0f;
}  // namespace

float Drivetrain::TorqueAt(float rpm) const {
  const DrivetrainSettings& s = *settings_;
  const float span = rpm < s.PeakTorqueRPM ? s.PeakTorqueRPM : std::max(1.0f, s.MaxEngineRPM - s.PeakTorqueRPM);
  const float x = (rpm - s.PeakTorqueRPM) / span;
  const float curve = s.PeakTorque * std::max(0.3f, 1.0f - 0.35f * x * x);
  const float omega = std::max(1.0f, rpm) * glm::two_pi<float>() / 60.0f;
  return std::min(curve, s.MaxPower * 1000.0f / omega);
}

float Drivetrain::CurrentRatio() const {
  if (gear_ < 0) return settings_->ReverseRatio;
  if (settings_->GearRatios.empty()) return 1.0f;
  const std::size_t index = std::size_t(std::clamp(gear_, 1, int(settings_->GearRatios.size())) - 1);
  return settings_->GearRatios[index];
}

void Drivetrain::ChooseGear(float coupledRPM, int direction) {
  if (direction < 0) {
    gear_ = -1;
    return;
  }
  const int top = std::max(1, int(settings_->GearRatios.size()));
  if (gear_ < 1) gear_ = 1;
  if (gear_ > top) gear_ = top;
  const float up = settings_->ShiftUpFraction * settings_->MaxEngineRPM;
  const float down = settings_->ShiftDownFraction * settings_->MaxEngineRPM;
  if (coupledRPM > up && gear_ < top) {
    ++gear_;
    shiftTimer_ = settings_->ShiftSeconds;
  } else if (gear_ > 1 && coupledRPM < down) {
    // Only when the lower gear would not throw the engine straight back past the up-shift.
    const float lower = settings_->GearRatios[std::size_t(gear_ - 2)];
    if (coupledRPM * lower / CurrentRatio() < up) {
      --gear_;
      shiftTimer_ = settings_->ShiftSeconds;
    }
  }
}

DrivetrainOutput Drivetrain::Step(double dt, float throttle, float wheelRPM, int direction, bool running) {
  const DrivetrainSettings& s = *settings_;
  throttle = std::clamp(throttle, 0.0f, 1.0f);
  const float follow = std::min(1.0f, float(dt) * RPMFollowRate);
  if (!running) {
    rpm_ = std::max(0.0f, rpm_ - SpinDownRPMPerSecond * float(dt));
    clutch_ = 1.0f;
    shiftTimer_ = 0.0;
    if (direction < 0) gear_ = -1;
    else if (gear_ < 1) gear_ = 1;
    return {};
  }

  const float sign = direction < 0 ? -1.0f : 1.0f;
  // Rolling against the chosen direction couples nothing: the clutch slips as when pulling away.
  const float alongGear = std::max(0.0f, wheelRPM * sign);
  if (shiftTimer_ <= 0.0) ChooseGear(alongGear * CurrentRatio() * s.FinalDriveRatio, direction);
  const float coupled = alongGear * CurrentRatio() * s.FinalDriveRatio;

  if (shiftTimer_ > 0.0) {
    shiftTimer_ -= dt;
    clutch_ = 1.0f;
    rpm_ += (std::max(coupled, s.IdleRPM) - rpm_) * follow;
    return {};
  }

  const float launch = s.IdleRPM + throttle * (s.LaunchRPM - s.IdleRPM);
  float target;
  if (coupled >= launch) {
    clutch_ = 0.0f;
    target = coupled;
  } else {
    clutch_ = std::clamp(1.0f - coupled / launch, 0.0f, 1.0f);
    target = launch;
  }
  rpm_ += (std::min(target, s.MaxEngineRPM * 1.05f) - rpm_) * follow;

  float torque = rpm_ >= s.MaxEngineRPM ? 0.0f : throttle * TorqueAt(rpm_);
  if (throttle < 0.05f && clutch_ == 0.0f) {
    const float revs = std::clamp((rpm_ - s.IdleRPM) / std::max(1.0f, s.MaxEngineRPM - s.IdleRPM), 0.0f, 1.0f);
    torque -= s.EngineBrakeTorque * revs;
  }
  return {torque * CurrentRatio() * s.FinalDriveRatio * s.Efficiency * sign};
}

}  // namespace dm
