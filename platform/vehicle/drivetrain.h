#pragma once
// Engine, clutch and automatic gearbox, without any physics: the controller feeds it the
// driven wheels' speed and the throttle each step and gets back the torque at the axle.
//
// The engine is coupled to the wheels through the gear ratio once the clutch is in. Below the
// bite speed (pulling away) the clutch slips: the engine is held at a throttle-dependent launch
// RPM and still passes its torque on, as a slipping clutch does. A gear change presses the
// clutch for ShiftSeconds, during which no torque reaches the wheels.
#include <vector>

namespace dm {

struct DrivetrainSettings {
  float IdleRPM = 800.0f;
  float MaxEngineRPM = 5200.0f;
  float PeakTorque = 420.0f;     // N·m at the flywheel: the pull at low revs (hills, launches)
  float PeakTorqueRPM = 2800.0f;
  // kW: above the revs where the torque would give more, the engine gives this much power.
  // It sets the acceleration at speed and, against the body's drag, the top speed.
  float MaxPower = 90.0f;
  // Forward gears, first to top; the automatic picks among them.
  std::vector<float> GearRatios{4.2f, 2.4f, 1.6f, 1.15f, 0.85f};
  float ReverseRatio = 3.6f;
  float FinalDriveRatio = 4.1f;
  float Efficiency = 0.85f;
  float LaunchRPM = 2200.0f;     // the slipping clutch holds the engine here at full throttle
  float ShiftUpFraction = 0.86f;    // of MaxEngineRPM
  float ShiftDownFraction = 0.40f;
  float ShiftSeconds = 0.3f;
  float EngineBrakeTorque = 45.0f;  // N·m at the flywheel, off throttle at max RPM
};

struct DrivetrainOutput {
  float AxleTorque = 0.0f;  // N·m summed over the driven wheels, signed along the truck's forward
};

class Drivetrain {
 public:
  // The settings are read on every step, so a tuned value takes effect at once.
  explicit Drivetrain(const DrivetrainSettings& settings) : settings_(&settings) {}

  // wheelRPM: the driven wheels' mean rotation speed, signed (forward positive).
  // direction: +1 drive, -1 reverse. running: the engine turns and may pull. throttle 0..1.
  DrivetrainOutput Step(double dt, float throttle, float wheelRPM, int direction, bool running);
  // Turns the engine over without pulling (the starter); rpm is set directly.
  void SetEngineRPM(float rpm) { rpm_ = rpm; }

  float EngineRPM() const { return rpm_; }
  float ClutchInput() const { return clutch_; }  // 0 engaged, 1 pressed
  // 1-based forward gear, -1 reverse.
  int CurrentGear() const { return gear_; }
  bool IsShifting() const { return shiftTimer_ > 0.0; }
  // Torque at full throttle, N·m at the flywheel: the curve, capped by the power.
  float TorqueAt(float rpm) const;
  float CurrentRatio() const;

 private:
  void ChooseGear(float coupledRPM, int direction);

  const DrivetrainSettings* settings_;
  float rpm_ = 0.0f;
  float clutch_ = 1.0f;
  int gear_ = 1;
  double shiftTimer_ = 0.0;
};

}  // namespace dm
