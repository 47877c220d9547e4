#pragma once
// The player's truck passes here at the start of each of its physics steps, before it reads
// its driver input: a drive's recorder notes the input it is about to use, and a replay puts
// the recorded input in its place. Kept in the engine's services while someone listens.
#include <functional>

namespace dm {

class VehicleController;

struct DriverStepTap {
  std::function<void(VehicleController& truck)> OnStep;
};

}  // namespace dm
