#pragma once
// A drive's recording: what the game needs to play it again and land in the same state. The
// start (the progress and settings the drive began from, its random seeds) is the game's, as
// named values; the rest is the frame loop's: the engine's clock as the first frame found it,
// each frame's clock reading with the player's commands given before it (clicked buttons,
// automation calls), and the player truck's driver input per fixed physics step, kept as the
// steps where it changed.
//
// The file (little-endian):
//   "DMREPLAY"  u16 format version  u32 payload length  u32 CRC-32 of the payload  payload
// A reader refuses another signature, a newer version, a length or checksum that does not
// match, and a payload that ends early or has bytes left over, each with its own message.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/engine/engine.h"

namespace dm {

inline constexpr std::uint16_t kReplayFormatVersion = 1;
inline constexpr std::string_view kReplayFileExtension = ".dmreplay";

using ReplayValue = std::variant<std::int64_t, double, std::string>;

struct ReplayStartEntry {
  std::string Name;
  ReplayValue Value;
  bool operator==(const ReplayStartEntry&) const = default;
};

enum class ReplayCommandKind : std::uint8_t {
  Click = 1,  // Target is the button's object path
  Call = 2,   // Target is "PATH.Operation", as the automation's `call` takes it
};

struct ReplayCommand {
  ReplayCommandKind Kind = ReplayCommandKind::Click;
  std::string Target;
  std::optional<std::string> Argument;
  bool operator==(const ReplayCommand&) const = default;
};

struct ReplayFrame {
  double ClockNow = 0.0;                // what the engine's clock read at the frame's start
  std::vector<ReplayCommand> Commands;  // given between the previous frame and this one
  bool operator==(const ReplayFrame&) const = default;
};

// The driver input in effect from physics step Step (counted from the recording's start) on.
struct ReplayDriverStep {
  std::uint64_t Step = 0;
  float Throttle = 0.0f;
  float Brake = 0.0f;
  float Steer = 0.0f;
  bool HandBrake = false;
  int Direction = 1;  // +1 forward, -1 reverse
  bool operator==(const ReplayDriverStep&) const = default;
};

struct ReplayRecording {
  std::string Scene;                      // the scene the drive is played in
  FrameClockState StartClock;
  std::vector<ReplayStartEntry> Start;    // the game's
  std::vector<ReplayFrame> Frames;
  std::vector<ReplayDriverStep> DriverSteps;
  std::uint64_t StepCount = 0;            // physics steps the recorded frames ran
  std::string EndHash;                    // the game's hash of the state after the last frame

  const ReplayStartEntry* FindStart(std::string_view name) const;
};

std::vector<std::uint8_t> EncodeReplay(const ReplayRecording& recording);
// nullopt and why when the bytes are not a whole recording of a format this build reads.
std::optional<ReplayRecording> DecodeReplay(const std::vector<std::uint8_t>& bytes, std::string* error);

bool WriteReplayFile(const std::filesystem::path& path, const ReplayRecording& recording, std::string* error);
// Recordings are small (a few bytes a frame); larger files are refused unread.
inline constexpr std::size_t kReplayFileLimit = std::size_t{64} << 20;
std::optional<ReplayRecording> ReadReplayFile(const std::filesystem::path& path, std::string* error);

}  // namespace dm
