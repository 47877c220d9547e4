#pragma once
// The cab's moving instruments, on the truck beside its VehicleController: the rev counter,
// speedometer and fuel gauge needles, the steering wheel turning with the front wheels, and the
// two warning lamps the truck itself knows about (engine off, fuel low). The lamps of the
// lights, indicators and hand brake sit under those lamps' own holders and need no code.
//
// Needles swing about their pivot's +z (which points away from the driver), clockwise as the
// driver sees them, from 0 at the start of the dial's sweep; they follow with a little lag, as
// real needles do.
#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace dm {

class VehicleController;

class CabInstruments final : public Component {
 public:
  ObjectHandle RpmNeedle, SpeedNeedle, FuelNeedle;
  ObjectHandle SteeringWheel;
  ObjectHandle EngineLamp, FuelLamp;
  float DialSweepDegrees = 240.0f;   // rev counter and speedometer
  float FuelSweepDegrees = 120.0f;   // empty to full
  float SpeedometerKmh = 140.0f;     // the speedometer's last mark
  float SteeringRatio = 5.0f;        // steering wheel degrees per degree of the front wheels
  float LowFuelShare = 0.12f;        // the fuel lamp's threshold, as a share of the tank
  float NeedleRate = 12.0f;          // per second: how fast a needle closes on its reading

  // Readings the needles stand at now, 0..1 of their sweep, and the wheel's angle in degrees.
  float RpmReading() const { return rpm_; }
  float SpeedReading() const { return speed_; }
  float FuelReading() const { return fuel_; }
  float SteeringWheelDegrees() const { return wheel_; }

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void Update(const VehicleController& truck, float blend);

  float rpm_ = 0.0f, speed_ = 0.0f, fuel_ = 0.0f, wheel_ = 0.0f;
};

}  // namespace dm
