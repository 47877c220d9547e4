// The truck's lifecycle, engine key, fuel, lights, indicators and reports to the game. The
// driving itself (wheels, drivetrain, limits) is vehicle_controller_drive.cpp.
#include "platform/vehicle/vehicle_controller.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/slider.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/preference_store.h"
#include "platform/vehicle/player_driver_input.h"
#include "platform/vehicle/raycast_chassis.h"
#include "platform/vehicle/vehicle_scene_manager.h"

namespace dm {
namespace {

constexpr double ThrottleDelaySeconds = 1.0;   // from the start command to the first pull
constexpr double StartSequenceSeconds = 2.0;   // the whole start sequence
constexpr double StopTruckVolDelaySeconds = 1.5;
constexpr double HitLatchSeconds = 1.0;

}  // namespace

VehicleController::VehicleController() : chassis_(std::make_unique<RaycastChassis>()) {}
VehicleController::~VehicleController() = default;

// ---------------------------------------------------------------- lifecycle

void VehicleController::OnCreate() {
  StopTruckVol = true;
  hitLatch_ = true;
  // Each routine is registered under a name, and StartSequence, StopSequence and Invoke use that
  // same string, so a name changed here must change at its callers too.
  DefineSequence("EngineStartCo", [this](const std::any&) { return EngineStartCo(); });
  DefineSequence("StopTruckVolCo", [this](const std::any& killed) {
    // std::any_cast throws on an empty value, so has_value is tested first and a start without an
    // argument counts as not killed. An argument must hold exactly a bool.
    return StopTruckVolCo(killed.has_value() && std::any_cast<bool>(killed));
  });
  DefineOperation("ReArmHitLatch", [this] { hitLatch_ = true; });
  FindLightHolders();
  // A receiver given through SetGameHooks before creation wins; the preference decides only when
  // there is none.
  if (hooks_.IsNull()) FindGameHooks();
}

void VehicleController::OnEnable() { VehicleSceneManager::Register(this); }

void VehicleController::OnDisable() {
  VehicleSceneManager::Unregister(this);
  chassis_->Release();
}

void VehicleController::FindLightHolders() {
  SceneObject* holder = Object().FindChild("Lights");
  if (!holder) holder = &Object();
  // These strings must equal the names of the scene objects, including the spelling Hodler. A
  // light that is not found leaves its handle alone, and UpdateIndicators skips a handle that
  // resolves to null.
  const std::array<std::pair<const char*, ObjectHandle*>, 6> lights{{
      {"BrakeLightHolder", &BrakeLightHolder},
      {"LeftIndicatorHolder", &LeftIndicatorHolder},
      {"RightIndicatorHolder", &RightIndicatorHolder},
      {"LowHeadLightHodler", &LowHeadLightHodler},
      {"HighHeadLightHodler", &HighHeadLightHodler},
      {"ReverseLightHolder", &ReverseLightHolder},
  }};
  for (const auto& [name, field] : lights) {
    SceneObject* light = holder->FindDescendant(name);
    if (!light) {
      Log::Warning("vehicle", Object().Name() + " has no light object \"" + name + "\"; that light stays dark");
      continue;
    }
    *field = light->Handle();
    light->SetActive(false);
  }
}

void VehicleController::FindGameHooks() {
  const bool tutorial = PreferenceStore::Current().GetString("IsTruckTutorial") == "Yes";
  const VehicleHooksRole wanted = tutorial ? VehicleHooksRole::Tutorial : VehicleHooksRole::Drive;
  // VehicleGameHooks is an interface beside Component, so the search walks the components and
  // casts each one. The first with the wanted role is taken; with no match the handle stays null
  // and callers go on without reports.
  for (Component* c : GetEngine().FindObjectsOfType<Component>(true)) {
    auto* hooks = dynamic_cast<VehicleGameHooks*>(c);
    if (hooks && hooks->HooksRole() == wanted) {
      hooks_ = c->HandleAs<Component>();
      return;
    }
  }
}

VehicleGameHooks* VehicleController::GameHooks() const { return dynamic_cast<VehicleGameHooks*>(hooks_.Get()); }

void VehicleController::SetGameHooks(Component* receiver) {
  if (receiver && !dynamic_cast<VehicleGameHooks*>(receiver)) {
    Log::Error("vehicle", "SetGameHooks: the receiver does not implement VehicleGameHooks; the truck keeps its own");
    return;
  }
  hooks_ = receiver ? receiver->HandleAs<Component>() : ComponentHandle<Component>{};
}

void VehicleController::OnFirstFrame() {
  VehicleGameHooks* hooks = GameHooks();
  if (!hooks) return;
  if (const auto figures = hooks->StartFigures()) {
    // Capacity goes first because SetFuelLevel clamps to it: with the default tank of 60, figures
    // of 100 and 80 set the other way round would leave 60 instead of 80.
    SetFuelTankCapacity(figures->FuelTankCapacity);
    SetFuelLevel(figures->FuelLevel);
    SetTopSpeed(figures->TopSpeed);
  }
  const VehicleGauges gauges = hooks->Gauges();
  if (Slider* rpm = gauges.EngineRPM.Get()) rpm->MaxValue = MaxEngineRPM();
  if (Slider* fuel = gauges.Fuel.Get()) fuel->MaxValue = capacity_;
}

void VehicleController::OnFrame() {
  const double dt = GetEngine().Time().DeltaTime;
  if (ReadsPlayerInput && VehicleSceneManager::ActivePlayerVehicle(GetEngine()) == this) SetInput(ReadPlayerDriverInput());
  UpdateIndicators(dt);
  UpdateGauges();
  // The flag is set before the hook is called, and refuelling does not clear it, so the report
  // comes once. An already empty tank gives none.
  if (!lowFuelReported_ && fuel_ > 0.0f && fuel_ <= 1.0f) {
    lowFuelReported_ = true;
    if (VehicleGameHooks* hooks = GameHooks()) hooks->OnLowFuel(*this);
  }
  UpdateWheelVisuals();
}

void VehicleController::UpdateGauges() {
  VehicleGameHooks* hooks = GameHooks();
  if (!hooks) return;
  const VehicleGauges gauges = hooks->Gauges();
  if (Slider* rpm = gauges.EngineRPM.Get()) rpm->SetValue(EngineRPM());
  // The gauge's range is the tank's capacity, so a full tank reads full.
  if (Slider* fuel = gauges.Fuel.Get()) fuel->SetValue(fuel_);
}

// ---------------------------------------------------------------- engine key

void VehicleController::StartEngine() {
  if (running_) return;
  running_ = true;
  throttleReady_ = false;
  starting_ = true;
  startedAt_ = GetEngine().Time().GameTime;
  StartSequence("EngineStartCo");
  if (VehicleGameHooks* hooks = GameHooks()) hooks->OnEngineStarted(*this);
}

void VehicleController::KillEngine() {
  if (!running_) return;
  // A start still waiting would otherwise wake after the kill and set throttleReady_ on an engine
  // that is off.
  StopSequence("EngineStartCo");
  running_ = false;
  throttleReady_ = false;
  starting_ = false;
  if (VehicleGameHooks* hooks = GameHooks()) hooks->OnEngineKilled(*this);
}

void VehicleController::ToggleEngine() {
  // Read before the call, since KillEngine and StartEngine both change running_; the sequence
  // needs to know which of the two was done.
  const bool kill = running_;
  if (kill)
    KillEngine();
  else
    StartEngine();
  StartSequence("StopTruckVolCo", kill);
}

Sequence VehicleController::EngineStartCo() {
  co_await WaitSeconds(ThrottleDelaySeconds);
  throttleReady_ = true;
  // Both constants count from the start command, so only the remainder is waited here: 2.0 - 1.0 =
  // 1.0 s.
  co_await WaitSeconds(StartSequenceSeconds - ThrottleDelaySeconds);
  starting_ = false;
}

Sequence VehicleController::StopTruckVolCo(bool killed) {
  co_await WaitRealSeconds(StopTruckVolDelaySeconds);
  StopTruckVol = killed;
}

bool VehicleController::IsEngineStarting() const { return starting_; }
bool VehicleController::AcceptsThrottle() const { return running_ && throttleReady_ && fuel_ > 0.0f; }

// ---------------------------------------------------------------- fuel, limits, input

void VehicleController::SetFuelTankCapacity(float capacity) {
  // NaN and infinity count as 0. The level is then cut to fit: 60 in a tank reduced to 40 becomes
  // 40, while a larger tank leaves it unchanged.
  capacity_ = std::max(0.0f, std::isfinite(capacity) ? capacity : 0.0f);
  fuel_ = std::min(fuel_, capacity_);
}

void VehicleController::SetFuelLevel(float level) {
  // std::clamp would let NaN through because its comparisons are all false, hence the finite test
  // first.
  fuel_ = std::clamp(std::isfinite(level) ? level : 0.0f, 0.0f, capacity_);
}

void VehicleController::BurnFuel(double dt) {
  if (!running_ || fuel_ <= 0.0f) return;
  // At half of maximum RPM the share is 0.5, so 0.1 per second over a 0.02 s step burns 0.001. A
  // maximum of 0 cannot be divided by and counts as no burn.
  const float share = MaxEngineRPM() > 0.0f ? EngineRPM() / MaxEngineRPM() : 0.0f;
  fuel_ = std::max(0.0f, fuel_ - FuelConsumption * share * float(dt));
}

void VehicleController::SetTopSpeed(float kmh) { topSpeed_ = std::max(0.0f, std::isfinite(kmh) ? kmh : 0.0f); }

void VehicleController::SetInput(const DriverInput& input) {
  input_.Throttle = std::clamp(input.Throttle, 0.0f, 1.0f);
  input_.Brake = std::clamp(input.Brake, 0.0f, 1.0f);
  input_.Steer = std::clamp(input.Steer, -1.0f, 1.0f);
  input_.HandBrake = input.HandBrake;
}

// ---------------------------------------------------------------- indicators

void VehicleController::SetIndicatorMode(int mode) {
  if (mode < 0 || mode > 3) {
    Log::Warning("vehicle", "indicator mode " + std::to_string(mode) + " is none of 0 to 3; indicators off");
    mode = 0;
  }
  // A new mode begins in the lit half; setting the same mode again keeps the phase, so repeated
  // calls do not hold the lamp lit.
  if (mode != indicatorMode_) indicatorTimer_ = 0.0f;
  indicatorMode_ = mode;
}

void VehicleController::UpdateIndicators(double dt) {
  if (indicatorMode_ == 0) {
    indicatorTimer_ = 0.0f;
  } else {
    indicatorTimer_ += float(dt);
    // The remainder is kept so the rhythm does not drift: 0.98 + 0.05 gives 1.03 and wraps to
    // 0.03.
    if (indicatorTimer_ >= 1.0f) indicatorTimer_ = std::fmod(indicatorTimer_, 1.0f);
  }
  // Mode 3 at 0.3 s lights both sides, at 0.7 s neither. Mode 0 makes both false, so switching off
  // also darkens the lamps on the next frame.
  const bool lit = indicatorMode_ != 0 && indicatorTimer_ < 0.5f;
  const bool right = lit && (indicatorMode_ == 1 || indicatorMode_ == 3);
  const bool left = lit && (indicatorMode_ == 2 || indicatorMode_ == 3);
  if (SceneObject* lamp = RightIndicatorHolder.Get()) lamp->SetActive(right);
  if (SceneObject* lamp = LeftIndicatorHolder.Get()) lamp->SetActive(left);
}

// ---------------------------------------------------------------- hits

void VehicleController::OnContact(const ContactEvent& contact) {
  if (!hitLatch_ || contact.Points.empty()) return;
  if (glm::length(contact.RelativeVelocity) <= MinimumCollisionForce) return;
  const SceneObject* other = contact.OtherBody ? contact.OtherBody : contact.Other;
  if (other && !GivesWayTag.empty() && other->CompareTag(GivesWayTag)) return;
  // Closed until ReArmHitLatch runs, so one crash with many contacts counts once: hits at 0, 0.4
  // and 1.2 s count as two.
  hitLatch_ = false;
  ++hardHits_;
  Invoke("ReArmHitLatch", HitLatchSeconds);
  if (VehicleGameHooks* hooks = GameHooks()) hooks->OnHardHit(*this);
}

// ---------------------------------------------------------------- body

Rigidbody* VehicleController::Body() const { return Object().GetComponent<Rigidbody>(); }

void VehicleController::SetKinematic(bool kinematic) {
  if (Rigidbody* body = Body()) body->SetIsKinematic(kinematic);
}

bool VehicleController::IsKinematic() const {
  const Rigidbody* body = Body();
  return body && body->IsKinematic();
}

}  // namespace dm
