/*
 * Drives a truck through scripted runs and turns what it measures into figures, a list of missed
 * targets and a text table. The runs share a pattern: place the truck on a new ground, start the
 * engine where it is needed, bring the truck to speed, then sample it inside a callback that also
 * steers. Each run fills its own part of one HandlingFigures, and a sprint, stop or climb that
 * does not finish leaves -1, which the target checks count as a miss. The circuit functions at the
 * end use the same driving helpers, but on a ground that the caller supplies and keeps.
 */
#include "tools/vehicle_proving/handling_suite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "platform/engine/scene_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle_controller.h"
#include "tools/vehicle_proving/proving_driver.h"
#include "tools/vehicle_proving/proving_ground.h"

namespace dm {
namespace {

using namespace ProvingDriver;

constexpr double EngineStartSeconds = 2.1;  // the key's whole start sequence
constexpr float Rest = 0.5f;                // km/h: slower than this counts as stopped
constexpr glm::vec2 AlongX{1.0f, 0.0f};
constexpr glm::vec3 CargoSize{0.45f, 0.45f, 0.45f};
constexpr float CargoMass = 30.0f;

// The second component is the world z, so Slope can compare it directly with the slope's z limits.
glm::vec2 Where(const VehicleController& truck) { return Flat(truck.Object().GetTransform().Position()); }

// Each call sends a fresh DriverInput, so its other fields are at their defaults and nothing
// carries over from the previous call.
void Drive(VehicleController& truck, float throttle, float brake, float steer) {
  DriverInput input;
  input.Throttle = throttle;
  input.Brake = brake;
  input.Steer = steer;
  truck.SetInput(input);
}

// Runs out the engine's start sequence before any timing or measuring begins, so those seconds do
// not count in a sprint or a climb. The brake is for starting on a slope.
void StartAndWait(ProvingGround& ground, VehicleController& truck, float brake = 0.0f) {
  truck.StartEngine();
  ground.Run(EngineStartSeconds, [&](double) { Drive(truck, 0.0f, brake, 0.0f); });
}

// Full throttle along a lane until the speed is reached; false when it never is.
bool ReachSpeed(ProvingGround& ground, VehicleController& truck, glm::vec2 origin, float kmh, float maxThrottle = 1.0f,
                double* seconds = nullptr, const std::function<void()>& watch = {}) {
  bool reached = false;
  ground.RunUntil(40.0, [&](double t) {
    // The watcher runs before the speed test, so it also sees the moment at which the target speed
    // is reached.
    if (watch) watch();
    if (truck.ForwardSpeed() >= kmh) {
      reached = true;
      // Written only on success: a caller that starts with -1 still has -1 after a 40 s timeout.
      if (seconds) *seconds = t;
      return true;
    }
    Drive(truck, maxThrottle, 0.0f, LaneSteer(truck, origin, AlongX));
    return false;
  });
  return reached;
}

// Measures the straight line from where the truck is at the call to where it comes to rest, so the
// caller must have it at speed already. Returns -1 if it is still moving after 30 s. A brake of 0
// lets body drag alone do the work.
double StopDistance(ProvingGround& ground, VehicleController& truck, glm::vec2 origin, float brake,
                    const std::function<void()>& watch = {}) {
  const glm::vec2 start = Where(truck);
  bool stopped = false;
  ground.RunUntil(30.0, [&](double) {
    if (watch) watch();
    // The assignment is also the return value: it records the stop and ends the run in one step.
    if (truck.Speed() < Rest) return stopped = true;
    Drive(truck, 0.0f, brake, LaneSteer(truck, origin, AlongX));
    return false;
  });
  return stopped ? glm::length(Where(truck) - start) : -1.0;
}

// Three boxes: two side by side at the back of the bed, one ahead of them in the middle.
std::vector<SceneObject*> LoadCargo(ProvingGround& ground, VehicleController& truck) {
  // The offsets leave gaps between the 0.45 m boxes: the back pair are 0.8 m apart between
  // centres, so 0.35 m between their sides, and the front box is 0.55 m ahead, which leaves 0.1 m.
  const float middle = BedMiddleZ(truck);
  return {ground.AddCargoBox(truck, {-0.4f, middle - 0.25f}, CargoSize, CargoMass),
          ground.AddCargoBox(truck, {0.4f, middle - 0.25f}, CargoSize, CargoMass),
          ground.AddCargoBox(truck, {0.0f, middle + 0.3f}, CargoSize, CargoMass)};
}

// A loaded truck on the road lane, engine running, its boxes settled on the bed.
struct LoadedTruck {
  // A reference and raw pointers: the struct owns neither truck nor boxes, so it is good only
  // while the ground that made them lives.
  VehicleController& Truck;
  std::vector<SceneObject*> Boxes;
};

constexpr glm::vec2 RoadLane{20.0f, 150.0f};

LoadedTruck StartLoadedOnRoad(ProvingGround& ground, const TruckSpec& model) {
  VehicleController& truck = ground.PlaceTruck(model, RoadLane, 90.0f);
  LoadedTruck loaded{truck, LoadCargo(ground, truck)};
  // The boxes get a second to settle before the engine starts, and the start sequence adds 2.1 s
  // more before the truck pulls away.
  ground.Run(1.0);
  StartAndWait(ground, truck);
  return loaded;
}

int OnBed(const VehicleController& truck, const std::vector<SceneObject*>& boxes) {
  return int(std::count_if(boxes.begin(), boxes.end(), [&](const SceneObject* b) { return IsOnBed(truck, *b); }));
}

// A payload of a third of the truck's own mass, one crate in the middle of the bed.
SceneObject* LoadPayload(ProvingGround& ground, VehicleController& truck, const TruckSpec& model) {
  // The mass scales with the model, so a truck of 1800 carries 600 and the laden targets mean the
  // same for light and heavy trucks.
  return ground.AddCargoBox(truck, {0.0f, BedMiddleZ(truck)}, {1.0f, 0.5f, 0.9f}, model.Mass / 3.0f);
}

// 0-60 km/h from a standstill; the most the nose rises above its attitude at rest on the way.
void Acceleration(const TruckSpec& model, bool laden, HandlingFigures& out) {
  ProvingGround ground;
  const glm::vec2 lane{40.0f, 100.0f};
  VehicleController& truck = ground.PlaceTruck(model, lane, 90.0f);
  if (laden) LoadPayload(ground, truck, model);
  StartAndWait(ground, truck);
  // Taken after the payload is aboard and the engine start has run, so the sag of a laden truck is
  // part of the baseline and not counted as nose lift.
  const float restPitch = PitchDegrees(truck);
  double seconds = -1.0, pitch = 0.0;
  const bool reached = ReachSpeed(ground, truck, lane, 60.0f, 1.0f, &seconds, [&] {
    pitch = std::max(pitch, double(PitchDegrees(truck) - restPitch));
  });
  // The laden pass records only its time; the pitch target is for the empty truck. When 60 km/h is
  // not reached, the time keeps its initial -1.
  if (laden) {
    if (reached) out.LadenZeroToSixty = seconds;
  } else {
    if (reached) out.ZeroToSixty = seconds;
    out.LaunchPitch = pitch;
  }
}

enum class Stop { Brake, Drag, LadenBrake };

void Braking(const TruckSpec& model, Stop how, HandlingFigures& out) {
  ProvingGround ground;
  const glm::vec2 lane{40.0f, 100.0f};
  VehicleController& truck = ground.PlaceTruck(model, lane, 90.0f);
  if (how == Stop::LadenBrake) LoadPayload(ground, truck, model);
  StartAndWait(ground, truck);
  // Without the starting speed a stopping distance means nothing, so the figure stays at -1 and
  // the target check reports it.
  if (!ReachSpeed(ground, truck, lane, 60.0f)) return;
  if (how == Stop::Drag) {
    // The drag goes on only now that the truck is at 60 km/h, since earlier it would hold back the
    // run-up. This stop begins straight from full throttle, without the steady running that the
    // brake stops get below.
    truck.Body()->SetDrag(1.05f);
    out.DragStop = StopDistance(ground, truck, lane, 0.0f);
    return;
  }
  // Level running first, so the dive is measured from the attitude at a steady 60 km/h.
  ground.Run(3.0, [&](double) {
    const ProvingDriver::Pedals p = HoldSpeed(truck, 60.0f);
    Drive(truck, p.Throttle, p.Brake, LaneSteer(truck, lane, AlongX));
  });
  const float runningPitch = PitchDegrees(truck);
  double dive = 0.0;
  const double distance = StopDistance(ground, truck, lane, 1.0f, [&] {
    // The subtraction is the reverse of the one in Acceleration, so that a nose going down gives a
    // positive figure. Starting at 0, it never goes negative.
    dive = std::max(dive, double(runningPitch - PitchDegrees(truck)));
  });
  if (how == Stop::LadenBrake) {
    out.LadenBrakeStop = distance;
  } else {
    out.BrakeStop = distance;
    out.BrakePitch = dive;
  }
}

void Slope(const TruckSpec& model, HandlingFigures& out) {
  ProvingGround ground;
  // Starts 10 m past the foot of the slope, so the truck has to pull away on the incline with no
  // run-up. Heading 0 faces +z, which is uphill here.
  const glm::vec2 lane{60.0f, ProvingGround::SlopeStartZ + 10.0f};
  VehicleController& truck = ground.PlaceTruck(model, lane, 0.0f);
  StartAndWait(ground, truck, 1.0f);  // standing on the brake while the engine starts
  const float top = ProvingGround::SlopeEndZ - 3.0f;
  bool climbed = false, slid = false;
  double seconds = 0.0;
  ground.RunUntil(40.0, [&](double t) {
    const glm::vec2 at = Where(truck);
    if (at.y >= top) return climbed = true;
    // Rolling back more than 2 m ends the run as a failure; a smaller slip while the truck takes
    // up the load is allowed.
    if (at.y < lane.y - 2.0f) return slid = true;
    // Updated only while the truck is still below the top, so the figure is the time of the last
    // callback before the finish.
    seconds = t;
    Drive(truck, 1.0f, 0.0f, LaneSteer(truck, lane, {0.0f, 1.0f}));
    return false;
  });
  // A 40 s timeout sets neither flag, so it leaves -1 just as a slide does.
  if (climbed && !slid) out.SlopeClimb = seconds;
}

void Circle(const TruckSpec& model, HandlingFigures& out) {
  ProvingGround ground;
  const glm::vec2 centre{200.0f, 120.0f};
  const float radius = 20.0f;
  // The truck starts at (200, 100), the circle's lowest z, heading along +x. That is the tangent
  // there, so it joins the line without a sharp first turn.
  VehicleController& truck = ground.PlaceTruck(model, centre - glm::vec2(0.0f, radius), 90.0f);
  StartAndWait(ground, truck);
  double speedSum = 0.0, radiusSum = 0.0;
  int samples = 0;
  ground.Run(40.0, [&](double t) {
    const ProvingDriver::Pedals p = HoldSpeed(truck, 40.0f);
    Drive(truck, p.Throttle, p.Brake, CircleSteer(truck, centre, radius));
    // The up vector's y is the cosine of the tilt, so below 0.5 means leaning more than 60
    // degrees. This is checked from the start, including the 15 s that the averages leave out, and
    // the flag stays set once raised.
    if (truck.Object().GetTransform().Up().y < 0.5f) out.RolledOver = true;
    if (t < 15.0) return;  // up to speed and settled on the line first
    out.CircleRoll = std::max(out.CircleRoll, double(std::abs(RollDegrees(truck))));
    speedSum += truck.Speed();
    radiusSum += glm::length(Where(truck) - centre);
    ++samples;
  });
  out.CircleSpeed = samples ? speedSum / samples : 0.0;
  out.CircleRadius = samples ? radiusSum / samples : 0.0;
}

// A steady turn at half a g: a 30 m circle at the speed that gives it. The roll is the mean once
// the truck has settled on the line, as the player sees it lean through a long bend.
void SteadyTurn(const TruckSpec& model, HandlingFigures& out) {
  ProvingGround ground;
  const glm::vec2 centre{200.0f, 120.0f};
  const float radius = 30.0f;
  // From v * v / r = 0.5 g: the root of 0.5 * 9.81 * 30 is about 12.1 m/s, or 43.7 km/h.
  const float kmh = std::sqrt(0.5f * 9.81f * radius) * 3.6f;
  VehicleController& truck = ground.PlaceTruck(model, centre - glm::vec2(0.0f, radius), 90.0f);
  StartAndWait(ground, truck);
  double rollSum = 0.0, lateralSum = 0.0;
  int samples = 0;
  ground.Run(35.0, [&](double t) {
    const ProvingDriver::Pedals p = HoldSpeed(truck, kmh);
    Drive(truck, p.Throttle, p.Brake, CircleSteer(truck, centre, radius));
    if (t < 15.0) return;
    const double v = truck.Speed() / 3.6;
    rollSum += std::abs(RollDegrees(truck));
    // Uses the speed and radius actually driven, not the ones asked for, so the figure shows how
    // close the turn came to 0.5 g. A truck that runs wide at the same speed scores lower.
    lateralSum += v * v / glm::length(Where(truck) - centre) / 9.81;
    ++samples;
  });
  out.TurnRoll = samples ? rollSum / samples : 0.0;
  out.TurnLateralG = samples ? lateralSum / samples : 0.0;
}

void TopSpeedLimit(const TruckSpec& model, HandlingFigures& out) {
  ProvingGround ground;
  const glm::vec2 lane{20.0f, 200.0f};
  VehicleController& truck = ground.PlaceTruck(model, lane, 90.0f);
  truck.SetTopSpeed(50.0f);
  StartAndWait(ground, truck);
  // Standing still is 50 km/h under the limit, so the search starts there. The result can be
  // negative: a best of 48.5 km/h gives -1.5, which misses the target of within 1 km/h either way.
  double worst = -50.0;
  ground.Run(30.0, [&](double) {
    Drive(truck, 1.0f, 0.0f, LaneSteer(truck, lane, AlongX));
    worst = std::max(worst, double(truck.Speed()) - 50.0);
  });
  out.LimitOvershoot = worst;
}

// Gives the highest speed seen in 30 s from a standstill, which need not be one the truck has
// settled at. The drag is set before the start so that it acts over the whole run.
double FullThrottleTopSpeed(const TruckSpec& model, float drag) {
  ProvingGround ground;
  const glm::vec2 lane{20.0f, 250.0f};
  VehicleController& truck = ground.PlaceTruck(model, lane, 90.0f);
  truck.Body()->SetDrag(drag);
  StartAndWait(ground, truck);
  double best = 0.0;
  ground.Run(30.0, [&](double) {
    Drive(truck, 1.0f, 0.0f, LaneSteer(truck, lane, AlongX));
    best = std::max(best, double(truck.Speed()));
  });
  return best;
}

// The engine is never started and no input is sent, so any movement comes from the physics at
// rest.
void CargoAtRest(const TruckSpec& model, HandlingFigures& out) {
  ProvingGround ground;
  VehicleController& truck = ground.PlaceTruck(model, {300.0f, 50.0f}, 0.0f);
  const std::vector<SceneObject*> boxes = LoadCargo(ground, truck);
  ground.Run(2.0);  // the springs and the boxes settle
  std::vector<glm::vec3> start;
  for (const SceneObject* box : boxes) start.push_back(box->GetTransform().Position());
  double drift = 0.0;
  ground.Run(60.0, [&](double) {
    // Compares world positions with those after settling, so a creeping truck that carries its
    // boxes along counts as drift too. The furthest distance is kept, even if a box comes back.
    for (std::size_t i = 0; i < boxes.size(); ++i)
      drift = std::max(drift, double(glm::length(boxes[i]->GetTransform().Position() - start[i])));
  });
  out.CargoRestDrift = drift * 100.0;
}

void CargoOnRoad(const TruckSpec& model, HandlingFigures& out) {
  ProvingGround ground;
  const glm::vec2 lane = RoadLane;
  // The const covers the binding, not the truck it refers to, so the truck can still be driven.
  const auto [truck, boxes] = StartLoadedOnRoad(ground, model);
  // Pull away gently, then hold 30 km/h for a minute.
  ReachSpeed(ground, truck, lane, 29.0f, 0.5f);
  // Takes over from ReachSpeed 1 km/h short of the target. That call's result is not used: a truck
  // that never got to 29 km/h still does its minute here.
  ground.Run(60.0, [&](double) {
    const ProvingDriver::Pedals p = HoldSpeed(truck, 30.0f, 0.6f);
    Drive(truck, p.Throttle, p.Brake, LaneSteer(truck, lane, AlongX));
  });
  // Counted once, at the end of the minute.
  out.CargoKeptOnRoad = OnBed(truck, boxes);
}

void CargoInHardTurn(const TruckSpec& model, HandlingFigures& out) {
  ProvingGround ground;
  const glm::vec2 lane = RoadLane;
  const auto [truck, boxes] = StartLoadedOnRoad(ground, model);
  ReachSpeed(ground, truck, lane, 60.0f, 0.7f);
  ground.Run(4.0, [&](double) {
    const ProvingDriver::Pedals p = HoldSpeed(truck, 60.0f);
    // The brake from HoldSpeed is left out on purpose of the test: only full lock and throttle act
    // on the boxes, for 4 s.
    Drive(truck, p.Throttle, 0.0f, 1.0f);
  });
  out.CargoThrownInTurn = int(boxes.size()) - OnBed(truck, boxes);
}

}  // namespace

// The runs may go in any order, since each has its own ground and no two write the same field. A
// new run should keep to that.
HandlingFigures RunHandlingSuite(const TruckSpec& model) {
  HandlingFigures out;
  out.Truck = model.Name;
  Acceleration(model, false, out);
  Acceleration(model, true, out);
  Braking(model, Stop::Brake, out);
  Braking(model, Stop::Drag, out);
  Braking(model, Stop::LadenBrake, out);
  Slope(model, out);
  Circle(model, out);
  TopSpeedLimit(model, out);
  out.NormalTopSpeed = FullThrottleTopSpeed(model, 0.05f);
  // The mud figure is the same full-throttle run with the body drag raised from 0.05 to 2, not a
  // drive over a muddy surface.
  out.MudTopSpeed = FullThrottleTopSpeed(model, 2.0f);
  CargoAtRest(model, out);
  CargoOnRoad(model, out);
  CargoInHardTurn(model, out);
  SteadyTurn(model, out);
  return out;
}

std::vector<std::string> HandlingFailures(const HandlingFigures& f) {
  std::vector<std::string> missed;
  // Each check adds its own line and none stops the others, so one call lists every missed target.
  auto check = [&](bool ok, const std::string& what) {
    if (!ok) missed.push_back(f.Truck + ": " + what);
  };
  check(f.ZeroToSixty >= 6.0 && f.ZeroToSixty <= 12.0, "0-60 km/h should take 6 to 12 s");
  // The lower bound is there for the -1 of a run that did not finish, which would otherwise pass
  // as a very short stop.
  check(f.BrakeStop >= 0.0 && f.BrakeStop <= 30.0, "the brake should stop it from 60 km/h within 30 m");
  check(f.DragStop >= 0.0 && f.DragStop <= 40.0, "a drag of 1.05 should stop it from 60 km/h within 40 m");
  check(f.SlopeClimb >= 0.0, "it should climb the 25 degree slope from a standstill");
  check(!f.RolledOver, "it should not roll over in the 20 m circle at 40 km/h");
  check(f.LimitOvershoot <= 1.0 && f.LimitOvershoot >= -1.0, "it should hold a 50 km/h top speed within 1 km/h");
  check(f.NormalTopSpeed > 0.0 && f.MudTopSpeed < 0.4 * f.NormalTopSpeed, "drag 2 should keep it below 40% of its top speed");
  check(f.CargoRestDrift < 1.0, "cargo at rest should move less than 1 cm in 60 s");
  check(f.CargoKeptOnRoad == 3, "all three boxes should ride 60 s at 30 km/h");
  check(f.CargoThrownInTurn > 0, "a full-lock turn at 60 km/h should throw cargo off");
  check(f.TurnRoll >= 2.0 && f.TurnRoll <= 5.0, "it should lean 2 to 5 degrees in a steady turn at 0.5 g");
  check(f.LaunchPitch >= 1.0 && f.LaunchPitch <= 3.0, "its nose should rise 1 to 3 degrees pulling away");
  check(f.BrakePitch >= 1.0 && f.BrakePitch <= 3.0, "its nose should dip 1 to 3 degrees on full brake");
  // The empty figure must be real before the two are compared. If both runs failed, -1 >= 1.05 *
  // -1 would hold, because -1 is greater than -1.05, and the check would pass.
  check(f.ZeroToSixty > 0.0 && f.LadenZeroToSixty >= 1.05 * f.ZeroToSixty,
        "a payload of a third of its mass should slow 0-60 km/h by at least 5%");
  check(f.BrakeStop > 0.0 && f.LadenBrakeStop >= 1.05 * f.BrakeStop,
        "a payload of a third of its mass should lengthen the stop by at least 5%");
  return missed;
}

std::string HandlingTable(const std::vector<HandlingFigures>& rows) {
  std::string out;
  // Shared by all the rows: snprintf cuts off a longer line instead of writing past the end, and
  // each line is appended before the next one overwrites it.
  char line[512];
  std::snprintf(line, sizeof line, "%-9s %7s %7s %7s %7s %12s %8s %7s %14s %7s %5s %6s\n", "truck", "0-60 s", "brake m",
                "drag m", "25deg s", "circle roll", "limit+", "top", "mud (share)", "rest cm", "road", "thrown");
  out += line;
  std::snprintf(line, sizeof line, "%-9s %7s %7s %7s %7s %12s %8s %7s %14s %7s %5s %6s\n", "target", "6-12", "<=30",
                "<=40", "climbs", "no rollover", "<=1", "km/h", "<40%", "<1", "3/3", ">=1");
  out += line;
  for (const HandlingFigures& f : rows) {
    char roll[32], mud[32];
    // The number and its flag are joined first so that they pad as one column. The mud figure
    // below works the same way: 30 km/h out of 120 prints as 30.0 (25%).
    std::snprintf(roll, sizeof roll, "%.1f%s", f.CircleRoll, f.RolledOver ? " ROLL" : "");
    std::snprintf(mud, sizeof mud, "%.1f (%.0f%%)", f.MudTopSpeed,
                  f.NormalTopSpeed > 0 ? 100.0 * f.MudTopSpeed / f.NormalTopSpeed : 0.0);
    // The widths must match the header formats above. The /3 counts as part of the column: %3d/3
    // fills the five characters of road and %4d/3 the six of thrown.
    std::snprintf(line, sizeof line, "%-9s %7.2f %7.1f %7.1f %7.1f %12s %+8.2f %7.1f %14s %7.3f %3d/3 %4d/3\n",
                  f.Truck.c_str(), f.ZeroToSixty, f.BrakeStop, f.DragStop, f.SlopeClimb, roll, f.LimitOvershoot,
                  f.NormalTopSpeed, mud, f.CargoRestDrift, f.CargoKeptOnRoad, f.CargoThrownInTurn);
    out += line;
  }
  std::snprintf(line, sizeof line, "%-9s %10s %8s %8s %8s %14s %14s\n", "laden", "turn roll", "turn g",
                "launch", "dive", "laden 0-60 s", "laden brake m");
  out += line;
  std::snprintf(line, sizeof line, "%-9s %10s %8s %8s %8s %14s %14s\n", "target", "2-5 deg", "~0.5", "1-3 deg",
                "1-3 deg", ">=+5%", ">=+5%");
  out += line;
  for (const HandlingFigures& f : rows) {
    char launch[32], brake[32];
    // Shows the change against the empty truck: 10 s laden over 8 s empty prints as 10.00 (+25%).
    // Without a valid empty time the share prints as 0 and the target check reports the miss.
    std::snprintf(launch, sizeof launch, "%.2f (%+.0f%%)", f.LadenZeroToSixty,
                  f.ZeroToSixty > 0 ? 100.0 * (f.LadenZeroToSixty / f.ZeroToSixty - 1.0) : 0.0);
    std::snprintf(brake, sizeof brake, "%.1f (%+.0f%%)", f.LadenBrakeStop,
                  f.BrakeStop > 0 ? 100.0 * (f.LadenBrakeStop / f.BrakeStop - 1.0) : 0.0);
    std::snprintf(line, sizeof line, "%-9s %10.2f %8.2f %8.2f %8.2f %14s %14s\n", f.Truck.c_str(), f.TurnRoll,
                  f.TurnLateralG, f.LaunchPitch, f.BrakePitch, launch, brake);
    out += line;
  }
  for (const HandlingFigures& f : rows) {
    std::snprintf(line, sizeof line, "%-9s circle: %.1f km/h mean on a %.1f m mean radius\n", f.Truck.c_str(),
                  f.CircleSpeed, f.CircleRadius);
    out += line;
  }
  for (const HandlingFigures& f : rows)
    for (const std::string& missed : HandlingFailures(f)) out += "MISSED " + missed + "\n";
  return out;
}

namespace {
constexpr glm::vec2 CircuitCentre{500.0f, 150.0f};
constexpr float CircuitRadius = 60.0f;
}  // namespace

// Uses 2.1 s of the caller's ground time for the engine start. The truck stands at (500, 90)
// facing along the circle's tangent, which is where DriveCircuit's steering expects to pick up the
// line.
VehicleController& PlaceOnCircuit(ProvingGround& ground, const TruckSpec& model) {
  VehicleController& truck = ground.PlaceTruck(model, CircuitCentre - glm::vec2(0.0f, CircuitRadius), 90.0f);
  StartAndWait(ground, truck);
  return truck;
}

void DriveCircuit(ProvingGround& ground, VehicleController& truck, double seconds) {
  // One swing takes 2 pi / 0.105, about 59.8 s: the target is 50 at t = 0, 70 near 15 s and 30
  // near 45 s. At 70 km/h on the 60 m radius the turn needs about 0.64 g sideways.
  ground.Run(seconds, [&](double t) {
    // Speed swings between 30 and 70 km/h over a minute: pulling away, cruising, braking.
    const float target = 50.0f + 20.0f * float(std::sin(t * 0.105));
    const ProvingDriver::Pedals p = HoldSpeed(truck, target);
    Drive(truck, p.Throttle, p.Brake, CircleSteer(truck, CircuitCentre, CircuitRadius));
  });
}

}  // namespace dm
