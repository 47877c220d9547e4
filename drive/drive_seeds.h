#pragma once
// The random draws of one drive: where the truck starts, which finish spot is used and the
// on-time bonus. Fresh ones for every drive (BeginDriveRecording), the recorded ones in a
// replay, so that everything random in a drive follows from these three.
#include <cstdint>
#include <optional>

#include "platform/engine/engine.h"

namespace dm {

struct DriveSeeds {
  std::uint32_t StartPoint = 0;
  std::uint32_t FinishPoint = 0;
  std::uint32_t Bonus = 0;
  bool Replaying = false;  // the seeds and the start came from a recording
  // Set by a test for the next drive only (a given start or finish spot), then fresh draws again.
  std::optional<std::uint32_t> NextStartPoint, NextFinishPoint;
  static DriveSeeds& Of(Engine& engine) { return engine.Services().FindOrEmplace<DriveSeeds>(); }
};

}  // namespace dm
