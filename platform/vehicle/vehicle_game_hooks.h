#pragma once
// What the vehicle package tells the game, and what it asks of it. The drive controller and
// the tutorial controller implement this next to being components; the truck's
// VehicleController finds the one it reports to when it is created (see HooksRole) and calls
// it from its own callbacks. Every hook has a do-nothing default, so a receiver overrides only
// what it shows.
#include <optional>

#include "platform/engine/handle.h"

namespace dm {

class Slider;
class VehicleController;

// Which controller a truck reports to: the preference "IsTruckTutorial" = "Yes" picks the
// tutorial's, any other value the drive's.
enum class VehicleHooksRole { Drive, Tutorial };

// The dashboard gauges the controller keeps up to date; a null handle is skipped.
struct VehicleGauges {
  ComponentHandle<Slider> EngineRPM;  // range 0..MaxEngineRPM at start, value the RPM every frame
  ComponentHandle<Slider> Clutch;     // value the clutch input (0..1) every physics step
  ComponentHandle<Slider> Fuel;       // range 0..capacity at start, value the level every frame
};

// Figures the game carries across scenes, applied when the truck starts (its first frame).
struct VehicleStartFigures {
  float FuelTankCapacity = 0.0f;
  float FuelLevel = 0.0f;
  float TopSpeed = 0.0f;  // km/h
};

class VehicleGameHooks {
 public:
  virtual ~VehicleGameHooks() = default;

  virtual VehicleHooksRole HooksRole() const = 0;

  // ---- asked when the truck starts
  // nullopt keeps the figures the truck was built with (the tutorial's truck).
  virtual std::optional<VehicleStartFigures> StartFigures() { return std::nullopt; }
  virtual VehicleGauges Gauges() { return {}; }

  // ---- engine key: called once per change of state
  virtual void OnEngineStarted(VehicleController& /*vehicle*/) {}
  virtual void OnEngineKilled(VehicleController& /*vehicle*/) {}

  // ---- seat-belt watch, run by the controller every physics step while StopTruckVol is
  // false and the belt is open: above 10 km/h it starts the warning once, at 10 km/h or less
  // it stops a running one.
  virtual bool SeatBeltOn() const { return true; }
  virtual bool SeatBeltWarningOn() const { return false; }
  virtual void StartSeatBeltWarning() {}  // set IsCheckingSeatBelt, start the chime and the blink
  virtual void StopSeatBeltWarning() {}   // clear IsCheckingSeatBelt, stop both, leave the icon red

  // ---- reports
  // The level came down into (0, 1]; at most once in the truck's life.
  virtual void OnLowFuel(VehicleController& /*vehicle*/) {}
  // A contact faster than MinimumCollisionForce; at most once a second.
  virtual void OnHardHit(VehicleController& /*vehicle*/) {}
};

}  // namespace dm
