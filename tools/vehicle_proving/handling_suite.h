#pragma once
// Timed driving runs on the proving ground that measure how a truck handles, each on a fresh
// ground so one run's end never leaks into the next. A simple driver holds speeds, lanes and
// circles; the numbers are what it measures, and the targets say what a good truck does.
#include <string>
#include <vector>

#include "platform/vehicle/truck_catalog.h"

namespace dm {

class ProvingGround;
class VehicleController;

struct HandlingFigures {
  std::string Truck;
  double ZeroToSixty = -1.0;     // s on flat dirt from a standstill (-1: never)
  double BrakeStop = -1.0;       // m from 60 km/h to rest on full brake
  double DragStop = -1.0;        // m from 60 km/h to rest on a body drag of 1.05, no brake
  double SlopeClimb = -1.0;      // s to climb the 25 degree slope from a standstill on it (-1: failed)
  double CircleRoll = 0.0;       // worst body roll, degrees, round a 20 m circle at 40 km/h
  double CircleSpeed = 0.0;      // mean speed on that circle, km/h
  double CircleRadius = 0.0;     // mean radius driven, m
  bool RolledOver = false;
  double LimitOvershoot = 0.0;   // worst km/h above a 50 km/h top speed at full throttle
  double NormalTopSpeed = 0.0;   // km/h after 30 s of full throttle
  double MudTopSpeed = 0.0;      // the same at a body drag of 2
  double CargoRestDrift = 0.0;   // cm, the most any of three loose boxes moved in 60 s at rest
  int CargoKeptOnRoad = 0;       // boxes still on the bed after 60 s at 30 km/h
  int CargoThrownInTurn = 0;     // boxes off the bed after a full-lock turn at 60 km/h
  double TurnRoll = 0.0;         // mean body roll, degrees, in a steady turn at about 0.5 g
  double TurnLateralG = 0.0;     // the mean sideways acceleration of that turn, g
  double LaunchPitch = 0.0;      // most nose-up pitch, degrees from rest, pulling away at full throttle
  double BrakePitch = 0.0;       // most nose-down pitch, degrees from level running, on full brake from 60 km/h
  double LadenZeroToSixty = -1.0;  // s, 0-60 km/h with a payload of a third of the truck's mass
  double LadenBrakeStop = -1.0;    // m, 60 km/h to rest on full brake with that payload
};

// What each figure should be; the reasons a truck misses, empty when it meets them all.
std::vector<std::string> HandlingFailures(const HandlingFigures& figures);

HandlingFigures RunHandlingSuite(const TruckSpec& model);
// One row per truck under a header, fixed-width, plus a line naming every missed target.
std::string HandlingTable(const std::vector<HandlingFigures>& rows);

// A looping circuit: a 60 m circle driven at speeds swinging between 30 and 70 km/h.
// PlaceOnCircuit puts a truck at its start with the engine started; DriveCircuit drives it.
VehicleController& PlaceOnCircuit(ProvingGround& ground, const TruckSpec& model);
void DriveCircuit(ProvingGround& ground, VehicleController& truck, double seconds);

}  // namespace dm
