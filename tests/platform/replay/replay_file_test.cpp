// The drive recording's file: what is written reads back exactly (clock readings bit for bit,
// commands, driver steps, the start), and every kind of damage is refused with its message.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/replay/replay_file.h"

namespace dm {
namespace {

ReplayRecording Sample() {
  ReplayRecording r;
  r.Scene = "PlayMode";
  r.StartClock.Time.GameTime = 12.345;
  r.StartClock.Time.RealTime = 13.5;
  r.StartClock.Time.FrameCount = 740;
  r.StartClock.LastClock = 13.5;
  r.StartClock.FixedAccumulator = 0.0071;
  r.Start = {{"seed.Bonus", std::int64_t(4000000000)}, {"game.TruckMaxSpeed", 95.5}, {"save", std::string("\0\x01raw", 5)},
             {"pref.Gold", std::int64_t(-3)}};
  // A window's uneven frames, a run of even ones (headless), and readings a step cannot reach.
  double now = 13.5;
  for (int i = 0; i < 40; ++i) r.Frames.push_back({now += 1.0 / 60.0, {}});
  for (double step : {0.0161, 0.0173, 0.1, 1e-9, 0.0}) r.Frames.push_back({now += step, {}});
  r.Frames.push_back({1e9 + 0.1, {}});
  r.Frames.push_back({1e9 + 0.1 + 1.0 / 3.0, {}});
  r.Frames[3].Commands = {{ReplayCommandKind::Click, "Canvas/JobCargoSelectionPanel/LetsPlayBtn", std::nullopt},
                          {ReplayCommandKind::Call, "PlayController.OnBtnClick", std::string("ToughMode")},
                          {ReplayCommandKind::Call, "PlayController.SelectJobCargo", std::string("")}};
  r.DriverSteps = {{0, 0, 0, 0, false, 1}, {75, 1, 0, 0.25f, false, 1}, {76, 0, 1, -1, true, -1}, {400, 0.5f, 0, 0, false, 1}};
  r.StepCount = 651;
  r.EndHash = "943382c9b5cba30f";
  return r;
}

void ExpectSame(const ReplayRecording& a, const ReplayRecording& b) {
  EXPECT_EQ(a.Scene, b.Scene);
  const TimeState &x = a.StartClock.Time, &y = b.StartClock.Time;
  EXPECT_EQ(x.GameTime, y.GameTime);
  EXPECT_EQ(x.RealTime, y.RealTime);
  EXPECT_EQ(x.FrameCount, y.FrameCount);
  EXPECT_EQ(x.FixedDeltaTime, y.FixedDeltaTime);
  EXPECT_EQ(x.MaximumStepsPerFrame, y.MaximumStepsPerFrame);
  EXPECT_EQ(a.StartClock.LastClock, b.StartClock.LastClock);
  EXPECT_EQ(a.StartClock.FixedAccumulator, b.StartClock.FixedAccumulator);
  EXPECT_EQ(a.Start, b.Start);
  ASSERT_EQ(a.Frames.size(), b.Frames.size());
  for (std::size_t i = 0; i < a.Frames.size(); ++i) {
    EXPECT_EQ(std::memcmp(&a.Frames[i].ClockNow, &b.Frames[i].ClockNow, sizeof(double)), 0) << "frame " << i;
    EXPECT_EQ(a.Frames[i].Commands, b.Frames[i].Commands) << "frame " << i;
  }
  EXPECT_EQ(a.DriverSteps, b.DriverSteps);
  EXPECT_EQ(a.StepCount, b.StepCount);
  EXPECT_EQ(a.EndHash, b.EndHash);
}

TEST(ReplayFile, ReadsBackExactlyAndStaysSmall) {
  const ReplayRecording r = Sample();
  const std::vector<std::uint8_t> bytes = EncodeReplay(r);
  std::string error;
  const auto back = DecodeReplay(bytes, &error);
  ASSERT_TRUE(back) << error;
  ExpectSame(r, *back);
  // A minute of even frames costs a few bytes, not a reading per frame (a sum of steps now
  // and then rounds off the last step: that frame stores a new one).
  ReplayRecording even = r;
  even.Frames.resize(40);
  even.Frames[3].Commands.clear();
  const std::size_t shorter = EncodeReplay(even).size();
  double now = even.Frames.back().ClockNow;
  for (int i = 0; i < 3600; ++i) even.Frames.push_back({now += 1.0 / 60.0, {}});
  EXPECT_LT(EncodeReplay(even).size(), shorter + 100);
}

// Re-seals a payload edited in place, so that only the edit is wrong.
std::vector<std::uint8_t> Reseal(std::vector<std::uint8_t> bytes) {
  const std::size_t header = 18;
  const std::uint32_t length = std::uint32_t(bytes.size() - header);
  for (int i = 0; i < 4; ++i) bytes[10 + std::size_t(i)] = std::uint8_t(length >> (8 * i));
  // The checksum: the same CRC-32 the writer uses, computed here bit by bit.
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = header; i < bytes.size(); ++i) {
    crc ^= bytes[i];
    for (int k = 0; k < 8; ++k) crc = (crc & 1u) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  crc ^= 0xFFFFFFFFu;
  for (int i = 0; i < 4; ++i) bytes[14 + std::size_t(i)] = std::uint8_t(crc >> (8 * i));
  return bytes;
}

TEST(ReplayFile, RefusesDamageWithItsReason) {
  const std::vector<std::uint8_t> good = EncodeReplay(Sample());
  struct Case {
    const char* What;
    std::vector<std::uint8_t> Bytes;
    const char* Says;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}, "is not a drive recording"});
  auto other = good;
  other[0] = 'X';
  cases.push_back({"another signature", other, "is not a drive recording"});
  cases.push_back({"cut in its header", std::vector<std::uint8_t>(good.begin(), good.begin() + 12), "ends inside its header"});
  auto newer = good;
  newer[8] = std::uint8_t(kReplayFormatVersion + 1);
  cases.push_back({"a newer format", newer, "recorded in format 2"});
  cases.push_back({"cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 3), "its header promises"});
  auto flipped = good;
  flipped[good.size() / 2] ^= 0x40;
  cases.push_back({"a flipped bit", flipped, "checksum does not match"});
  cases.push_back({"cut short and resealed", Reseal(std::vector<std::uint8_t>(good.begin(), good.end() - 3)), "ends early"});
  auto longer = good;
  longer.push_back(0);
  cases.push_back({"a byte more, resealed", Reseal(longer), "bytes are left over"});
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(DecodeReplay(c.Bytes, &error)) << c.What;
    EXPECT_NE(error.find(c.Says), std::string::npos) << c.What << ": " << error;
  }
}

TEST(ReplayFile, RefusesAnUnknownCommandKind) {
  ReplayRecording r = Sample();
  r.Frames[3].Commands = {{ReplayCommandKind(9), "X", std::nullopt}};
  std::string error;
  EXPECT_FALSE(DecodeReplay(EncodeReplay(r), &error));
  EXPECT_NE(error.find("unknown kind 9"), std::string::npos) << error;
}

}  // namespace
}  // namespace dm
