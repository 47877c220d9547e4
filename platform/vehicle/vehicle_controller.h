#pragma once
// The truck: engine, automatic gearbox, brakes, steering, fuel, lights and indicators on
// Bullet's raycast vehicle, plus the game's hooks (VehicleGameHooks).
//
// Frame of one truck:
//   created      light holders found by name and hidden; StopTruckVol set; hit latch armed;
//                the hooks receiver chosen by the preference "IsTruckTutorial"
//   first frame  the receiver's start figures (tank, level, top speed) and gauge ranges
//   physics step wheels, drivetrain, top-speed limit, fuel burn, clutch gauge, seat-belt watch
//   frame        player input (the active player truck only), indicator timer and lamps,
//                RPM and fuel gauges, low-fuel report, wheel visuals
//
// Engine key timing: StartEngine reports the start at once (the cockpit shows the engine on),
// the start sound plays, the engine takes throttle after 1 s of game time and its start
// sequence ("EngineStartCo") ends 1 s later. KillEngine stops it at once. ToggleEngine does
// either and, 1.5 s of real time later, sets StopTruckVol to whether it killed the engine.
//
// Speeds are km/h, forces newtons, fuel in the tank's own unit. Steering +1 turns toward the
// truck's right (+x of its object), -1 toward its left.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/vehicle/drivetrain.h"
#include "platform/vehicle/vehicle_game_hooks.h"
#include "platform/vehicle/wheel_settings.h"

namespace dm {

class RaycastChassis;
class Rigidbody;

// What the driver does in one moment.
struct DriverInput {
  float Throttle = 0.0f;  // 0..1
  float Brake = 0.0f;     // 0..1
  float Steer = 0.0f;     // -1 left .. +1 right
  bool HandBrake = false;
};

class VehicleController final : public Component {
 public:
  // ---- settings, set by the truck's builder (or the scene) before it is created
  DrivetrainSettings EngineSettings;
  std::vector<WheelSettings> Wheels;
  float BrakeForce = 14000.0f;      // all wheels together, at full brake input
  float HandBrakeForce = 9000.0f;   // the hand-braked wheels together
  float MaxSteerAngle = 34.0f;      // degrees, at walking pace
  float HighSpeedSteerAngle = 11.0f;  // degrees, at HighSpeedSteerSpeed and above
  float HighSpeedSteerSpeed = 110.0f;
  float SteerRate = 150.0f;          // degrees per second the wheels turn toward the input
  float MinimumCollisionForce = 5.0f;  // relative speed (m/s) above which a contact is a hard hit
  // Things tagged so give way (fences, signposts, small stones): knocking one aside is no hard hit.
  std::string GivesWayTag = "LightProp";
  float FuelConsumption = 0.1f;        // per second at maximum RPM, in proportion below it
  // The player's devices and on-screen controls steer this truck while it is the active
  // player vehicle; tests, demos and AI set DriverInput themselves with this off.
  bool ReadsPlayerInput = true;

  // ---- the game's fields
  // Set when the truck is created; while set, the seat-belt watch stays quiet.
  bool StopTruckVol = true;
  // Found by name under the child "Lights" when created, and hidden.
  ObjectHandle BrakeLightHolder;
  ObjectHandle LeftIndicatorHolder;
  ObjectHandle RightIndicatorHolder;
  ObjectHandle LowHeadLightHodler;
  ObjectHandle HighHeadLightHodler;
  ObjectHandle ReverseLightHolder;

  VehicleController();
  ~VehicleController() override;

  // ---- engine
  void StartEngine();
  void KillEngine();
  void ToggleEngine();
  // From the start command until the kill: the key is on.
  bool IsEngineRunning() const { return running_; }
  // The two seconds of the start sequence.
  bool IsEngineStarting() const;
  // Running, past the first second of the start, and fuel in the tank.
  bool AcceptsThrottle() const;
  float EngineRPM() const { return drivetrain_.EngineRPM(); }
  float MaxEngineRPM() const { return EngineSettings.MaxEngineRPM; }
  int CurrentGear() const { return drivetrain_.CurrentGear(); }  // 1.. forward, -1 reverse
  float ClutchInput() const { return drivetrain_.ClutchInput(); }  // 0 engaged .. 1 pressed

  // ---- gear direction: throttle pulls forward at +1 and backward at -1, the latter only
  // while CanReverse is set.
  void SetDirection(int direction) { direction_ = direction < 0 ? -1 : 1; }
  bool CanReverse() const { return canReverse_; }
  void SetCanReverse(bool canReverse) { canReverse_ = canReverse; }

  // ---- speed, km/h
  float Speed() const;         // along the ground: the body's velocity in the truck's own plane
  float ForwardSpeed() const;  // along the truck's heading, negative when rolling back
  // A hard limit: the engine stops pulling as the speed nears it, and the body is held
  // within 1 km/h of it whatever pushes.
  float TopSpeed() const { return topSpeed_; }
  void SetTopSpeed(float kmh);

  // ---- driver input (set it while ReadsPlayerInput is off)
  const DriverInput& Input() const { return input_; }
  void SetInput(const DriverInput& input);
  float ThrottleInput() const { return input_.Throttle; }
  // Degrees the front wheels stand turned, toward the truck's right when positive.
  float SteerAngle() const { return steerAngle_; }

  // ---- fuel, clamped to 0..capacity
  float FuelTankCapacity() const { return capacity_; }
  void SetFuelTankCapacity(float capacity);
  float FuelLevel() const { return fuel_; }
  void SetFuelLevel(float level);
  void RefillFuel() { fuel_ = capacity_; }
  bool IsLowFuelReported() const { return lowFuelReported_; }

  // ---- indicators: 0 off, 1 right, 2 left, 3 all. The timer runs in game seconds while a
  // mode is on and wraps every second; the lamps are lit for its first half.
  int IndicatorMode() const { return indicatorMode_; }
  void SetIndicatorMode(int mode);
  float IndicatorTimer() const { return indicatorTimer_; }
  void SetIndicatorTimer(float seconds) { indicatorTimer_ = seconds; }

  // ---- body
  Rigidbody* Body() const;
  // Kinematic: frozen in place (the cargo choice, the delivery).
  void SetKinematic(bool kinematic);
  bool IsKinematic() const;
  int WheelsOnGround() const;

  // ---- reports
  int HardHitCount() const { return hardHits_; }
  VehicleGameHooks* GameHooks() const;
  // Replaces the receiver chosen at creation (a component implementing VehicleGameHooks).
  void SetGameHooks(Component* receiver);

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnContact(const ContactEvent& contact) override;

 private:
  void FindLightHolders();
  void FindGameHooks();
  void UpdateIndicators(double dt);
  void UpdateGauges();
  void UpdateWheelVisuals();
  void DriveWheels(double dt, float forwardKmh, bool ready);
  bool IsHeldAtRest(const Rigidbody& body, float holdingForce) const;
  void HoldTopSpeed();
  void BurnFuel(double dt);
  void WatchSeatBelt();
  float SteerLimitDegrees(float speedKmh) const;
  Sequence EngineStartCo();
  Sequence StopTruckVolCo(bool killed);

  Drivetrain drivetrain_{EngineSettings};
  std::unique_ptr<RaycastChassis> chassis_;  // Bullet's vehicle, kept out of this header
  DriverInput input_;
  ComponentHandle<Component> hooks_;
  bool running_ = false;
  bool throttleReady_ = false;
  bool starting_ = false;
  double startedAt_ = 0.0;  // game time of the last start command
  int direction_ = 1;
  bool canReverse_ = false;
  float topSpeed_ = 120.0f;
  float steerAngle_ = 0.0f;  // degrees, as the wheels stand
  float capacity_ = 60.0f;
  float fuel_ = 60.0f;
  bool lowFuelReported_ = false;
  int indicatorMode_ = 0;
  float indicatorTimer_ = 0.0f;
  bool hitLatch_ = true;
  int hardHits_ = 0;
};

}  // namespace dm
