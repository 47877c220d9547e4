/*
 * Turns a drive recording into a compact byte string and back, and moves that string to and from a
 * file. Encoding fills one buffer with the payload, then puts a fixed header with its length and
 * checksum in front. Decoding checks that header before it parses the payload, then reads the
 * fields in exactly the order they were written, so each Put function and its Get partner must
 * change together. A read error is remembered in the reader, which lets parsing code run on for a
 * few fields and test for failure afterwards.
 */
#include "platform/replay/replay_file.h"

#include <array>
#include <bit>
#include <cstring>

#include "platform/files/atomic_file.h"

namespace dm {
namespace {

constexpr std::array<char, 8> kSignature{'D', 'M', 'R', 'E', 'P', 'L', 'A', 'Y'};
// Signature, version, payload length and checksum: 8 + 2 + 4 + 4 = 18 bytes.
constexpr std::size_t kHeaderSize = kSignature.size() + 2 + 4 + 4;

// Frame flags: how the clock reading is stored and whether commands follow.
constexpr std::uint8_t kFrameNewDelta = 0x01;   // f64: the new step from the last reading
constexpr std::uint8_t kFrameAbsolute = 0x02;   // f64: the reading itself
constexpr std::uint8_t kFrameCommands = 0x04;   // varint count, then the commands
constexpr std::uint8_t kFrameRun = 0x08;        // varint n: n frames, each the last step on
// The union of the four flags above; a frame with a bit outside it is refused, so a new flag must
// be added here too.
constexpr std::uint8_t kFrameKnown = 0x0F;

// These numbers are stored in the file, so existing ones must keep their meaning. They do not
// depend on the order of the alternatives in ReplayValue.
enum class ValueTag : std::uint8_t { Integer = 1, Real = 2, Text = 3 };

// Standard reflected CRC-32, one table lookup per byte. The table is built on the first call and
// kept.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

class Writer {
 public:
  std::vector<std::uint8_t> Bytes;
  void U8(std::uint8_t v) { Bytes.push_back(v); }
  void Fixed(std::uint64_t v, int size) {
    for (int i = 0; i < size; ++i) Bytes.push_back(std::uint8_t(v >> (8 * i)));
  }
  // Seven bits per byte, lowest first, with the top bit set while more follow: 300 becomes AC 02.
  // Zero still takes one byte, which the minimum sizes given to Reader::Count rely on.
  void Varint(std::uint64_t v) {
    do {
      std::uint8_t b = v & 0x7Fu;
      v >>= 7;
      if (v) b |= 0x80u;
      Bytes.push_back(b);
    } while (v);
  }
  // Folds the sign into the lowest bit so that small negative numbers stay short too: 0, -1, 1, -2
  // become 0, 1, 2, 3.
  void Signed(std::int64_t v) { Varint((std::uint64_t(v) << 1) ^ std::uint64_t(v >> 63)); }
  void F64(double v) { Fixed(std::bit_cast<std::uint64_t>(v), 8); }
  void F32(float v) { Fixed(std::bit_cast<std::uint32_t>(v), 4); }
  void Str(std::string_view s) {
    Varint(s.size());
    Bytes.insert(Bytes.end(), s.begin(), s.end());
  }
};

// Reads the payload; the first failure sticks and every later read returns zeros.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  bool AtEnd() const { return at_ == size_; }
  // Keeps the first message only, since later failures are usually consequences of it.
  void Fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
  }
  std::uint8_t U8() { return Need(1) ? data_[at_++] : 0; }
  std::uint64_t Fixed(int size) {
    if (!Need(std::size_t(size))) return 0;
    std::uint64_t v = 0;
    for (int i = 0; i < size; ++i) v |= std::uint64_t(data_[at_++]) << (8 * i);
    return v;
  }
  std::uint64_t Varint() {
    std::uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const std::uint8_t b = U8();
      // Without this test the zero from a failed U8 would look like a last byte, and a cut-off
      // number would pass for a whole one.
      if (!Ok()) return 0;
      v |= std::uint64_t(b & 0x7Fu) << shift;
      if (!(b & 0x80u)) return v;
    }
    Fail("a number runs past 64 bits");
    return 0;
  }
  // Undoes Writer::Signed: 3 gives 1 ^ -1 = -2.
  std::int64_t Signed() {
    const std::uint64_t v = Varint();
    return std::int64_t(v >> 1) ^ -std::int64_t(v & 1u);
  }
  double F64() { return std::bit_cast<double>(Fixed(8)); }
  float F32() { return std::bit_cast<float>(std::uint32_t(Fixed(4))); }
  std::string Str() {
    const std::uint64_t n = Varint();
    if (!Need(n)) return {};
    std::string s(reinterpret_cast<const char*>(data_ + at_), std::size_t(n));
    at_ += std::size_t(n);
    return s;
  }
  // A count of items of at least `least` bytes each that the rest of the payload could hold.
  std::size_t Count(std::size_t least) {
    // Checked before the caller sizes a vector, so a damaged count cannot ask for more items than
    // the bytes left could describe. Dividing the remainder, rather than multiplying the count,
    // avoids overflow.
    const std::uint64_t n = Varint();
    if (Ok() && n > (size_ - at_) / least) Fail("a count of " + std::to_string(n) + " items is more than the file holds");
    return Ok() ? std::size_t(n) : 0;
  }

 private:
  bool Need(std::uint64_t n) {
    if (!Ok()) return false;
    // at_ never passes size_, so the subtraction cannot wrap, whereas at_ + n could for a huge n.
    if (n > size_ - at_) {
      // Adding the header size turns the payload position into an offset from the start of the
      // file.
      Fail("it ends early (at byte " + std::to_string(kHeaderSize + at_) + ")");
      return false;
    }
    return true;
  }
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
  std::string error_;
};

void PutClock(Writer& w, const FrameClockState& c) {
  const TimeState& t = c.Time;
  for (double v : {t.GameTime, t.RealTime, t.DeltaTime, t.RealDeltaTime, t.TimeScale, t.FixedDeltaTime, t.MaximumDeltaTime})
    w.F64(v);
  w.Signed(t.MaximumStepsPerFrame);
  w.Signed(t.FrameCount);
  w.F64(c.LastClock);
  w.F64(c.FixedAccumulator);
}

FrameClockState GetClock(Reader& r) {
  FrameClockState c;
  TimeState& t = c.Time;
  for (double* v : {&t.GameTime, &t.RealTime, &t.DeltaTime, &t.RealDeltaTime, &t.TimeScale, &t.FixedDeltaTime,
                    &t.MaximumDeltaTime})
    *v = r.F64();
  t.MaximumStepsPerFrame = int(r.Signed());
  t.FrameCount = r.Signed();
  c.LastClock = r.F64();
  c.FixedAccumulator = r.F64();
  // Written as a negated comparison so that NaN is refused along with zero and negative steps.
  if (r.Ok() && !(t.FixedDeltaTime > 0.0)) r.Fail("its fixed step is not positive");
  return c;
}

void PutCommands(Writer& w, const std::vector<ReplayCommand>& commands) {
  w.Varint(commands.size());
  for (const ReplayCommand& c : commands) {
    w.U8(std::uint8_t(c.Kind));
    w.Str(c.Target);
    // The flag keeps a missing argument distinct from an empty one.
    w.U8(c.Argument ? 1 : 0);
    if (c.Argument) w.Str(*c.Argument);
  }
}

std::vector<ReplayCommand> GetCommands(Reader& r) {
  // The shortest command is three bytes: its kind, a zero target length and the argument flag.
  std::vector<ReplayCommand> out(r.Count(3));
  for (ReplayCommand& c : out) {
    const std::uint8_t kind = r.U8();
    if (kind != std::uint8_t(ReplayCommandKind::Click) && kind != std::uint8_t(ReplayCommandKind::Call))
      r.Fail("a command of unknown kind " + std::to_string(kind));
    c.Kind = ReplayCommandKind(kind);
    c.Target = r.Str();
    const std::uint8_t has = r.U8();
    if (has > 1) r.Fail("a command's argument flag is " + std::to_string(has));
    if (has == 1) c.Argument = r.Str();
    if (!r.Ok()) break;
  }
  return out;
}

// Stores a frame's reading only where the clock's step changes. From a start of 10.0, readings
// 10.5, 11.0 and 11.5 become one new step of 0.5 and then a run of 2. The reader repeats the same
// additions, so last and step must evolve identically on both sides.
void PutFrames(Writer& w, const std::vector<ReplayFrame>& frames, double start) {
  w.Varint(frames.size());
  double last = start, step = 0.0;
  std::uint64_t run = 0;
  auto flushRun = [&] {
    if (!run) return;
    w.U8(kFrameRun);
    w.Varint(run);
    run = 0;
  };
  for (const ReplayFrame& f : frames) {
    std::uint8_t flags = 0;
    // Each reading must come back bit for bit: a step is only kept when adding it gives the
    // reading exactly, else the reading itself is stored.
    if (last + step != f.ClockNow) flags = (last + (f.ClockNow - last) == f.ClockNow) ? kFrameNewDelta : kFrameAbsolute;
    if (!f.Commands.empty()) flags |= kFrameCommands;
    if (flags == 0) {
      // The reading equals last + step and no commands came with it, so the frame only lengthens
      // the current run.
      ++run;
      last = f.ClockNow;
      continue;
    }
    // The pending run precedes this frame and has to be written first to keep the order.
    flushRun();
    w.U8(flags);
    if (flags & kFrameNewDelta) {
      step = f.ClockNow - last;
      w.F64(step);
    } else if (flags & kFrameAbsolute) {
      // step stays as it was, here and in GetFrames; the next frame is still compared against the
      // older step.
      w.F64(f.ClockNow);
    }
    if (flags & kFrameCommands) PutCommands(w, f.Commands);
    last = f.ClockNow;
  }
  flushRun();
}

std::vector<ReplayFrame> GetFrames(Reader& r, double start) {
  // Reader::Count does not fit here, because a run describes many frames in a few bytes.
  const std::uint64_t count = r.Varint();
  std::vector<ReplayFrame> frames;
  double last = start, step = 0.0;
  while (r.Ok() && frames.size() < count) {
    const std::uint8_t flags = r.U8();
    if (!r.Ok()) break;
    if (flags & ~kFrameKnown) {
      r.Fail("a frame with unknown flags " + std::to_string(flags));
      break;
    }
    if (flags == kFrameRun) {
      const std::uint64_t n = r.Varint();
      // The loop condition keeps frames.size() below count, so the difference is at least 1. An
      // empty run is refused, as PutFrames never writes one.
      if (r.Ok() && (n == 0 || n > count - frames.size())) r.Fail("a run of frames past the frame count");
      for (std::uint64_t i = 0; r.Ok() && i < n; ++i) frames.push_back({last += step, {}});
      continue;
    }
    // A run can carry neither its own clock reading nor commands, and a reading is stored in one
    // form only.
    if ((flags & kFrameRun) || ((flags & kFrameNewDelta) && (flags & kFrameAbsolute))) {
      r.Fail("a frame with contradicting flags " + std::to_string(flags));
      break;
    }
    ReplayFrame f;
    if (flags & kFrameNewDelta) {
      step = r.F64();
      f.ClockNow = last + step;
    } else if (flags & kFrameAbsolute) {
      f.ClockNow = r.F64();
    } else {
      f.ClockNow = last + step;
    }
    if (flags & kFrameCommands) f.Commands = GetCommands(r);
    last = f.ClockNow;
    frames.push_back(std::move(f));
  }
  return frames;
}

}  // namespace

// Linear search; the first entry of that name wins. The pointer refers into Start and lasts only
// until that vector changes.
const ReplayStartEntry* ReplayRecording::FindStart(std::string_view name) const {
  for (const ReplayStartEntry& e : Start)
    if (e.Name == name) return &e;
  return nullptr;
}

std::vector<std::uint8_t> EncodeReplay(const ReplayRecording& recording) {
  Writer p;
  p.Str(recording.Scene);
  PutClock(p, recording.StartClock);
  p.Varint(recording.Start.size());
  for (const ReplayStartEntry& e : recording.Start) {
    p.Str(e.Name);
    if (const auto* i = std::get_if<std::int64_t>(&e.Value)) {
      p.U8(std::uint8_t(ValueTag::Integer));
      p.Signed(*i);
    } else if (const auto* d = std::get_if<double>(&e.Value)) {
      p.U8(std::uint8_t(ValueTag::Real));
      p.F64(*d);
    } else {
      p.U8(std::uint8_t(ValueTag::Text));
      p.Str(std::get<std::string>(e.Value));
    }
  }
  // The frames count from the clock reading the recording starts with, and DecodeReplay passes the
  // same value.
  PutFrames(p, recording.Frames, recording.StartClock.LastClock);
  p.Varint(recording.DriverSteps.size());
  std::uint64_t at = 0;
  for (const ReplayDriverStep& s : recording.DriverSteps) {
    // Stored as the distance from the previous entry, so steps 100 and 160 become 100 and 60. The
    // entries are expected in ascending order.
    p.Varint(s.Step - at);
    at = s.Step;
    p.F32(s.Throttle);
    p.F32(s.Brake);
    p.F32(s.Steer);
    // Bit 0 is the hand brake, bit 1 reverse. Only the sign of Direction is kept; it reads back as
    // -1 or 1.
    p.U8(std::uint8_t((s.HandBrake ? 1 : 0) | (s.Direction < 0 ? 2 : 0)));
  }
  p.Varint(recording.StepCount);
  p.Str(recording.EndHash);

  Writer w;
  for (char c : kSignature) w.U8(std::uint8_t(c));
  w.Fixed(kReplayFormatVersion, 2);
  w.Fixed(p.Bytes.size(), 4);
  w.Fixed(Crc32(p.Bytes.data(), p.Bytes.size()), 4);
  w.Bytes.insert(w.Bytes.end(), p.Bytes.begin(), p.Bytes.end());
  // A member of a local object is not moved implicitly, so without std::move the buffer would be
  // copied.
  return std::move(w.Bytes);
}

std::optional<ReplayRecording> DecodeReplay(const std::vector<std::uint8_t>& bytes, std::string* error) {
  auto fail = [error](std::string why) -> std::optional<ReplayRecording> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // The signature is tested before the header size, so a short file of another kind is called
  // foreign rather than damaged.
  if (bytes.size() < kSignature.size() || std::memcmp(bytes.data(), kSignature.data(), kSignature.size()) != 0)
    return fail("it is not a drive recording (its first bytes are not \"DMREPLAY\")");
  if (bytes.size() < kHeaderSize) return fail("it is damaged: it ends inside its header");
  Reader header(bytes.data() + kSignature.size(), kHeaderSize - kSignature.size());
  const auto version = std::uint16_t(header.Fixed(2));
  const auto length = std::uint32_t(header.Fixed(4));
  const auto crc = std::uint32_t(header.Fixed(4));
  // Tested ahead of length and checksum, so a recording in a newer format is reported as such and
  // not as damage.
  if (version == 0 || version > kReplayFormatVersion)
    return fail("it was recorded in format " + std::to_string(version) + ", and this build reads format " +
                std::to_string(kReplayFormatVersion) + " and older");
  if (length != bytes.size() - kHeaderSize)
    return fail("it is damaged: its header promises " + std::to_string(length) + " bytes of recording and " +
                std::to_string(bytes.size() - kHeaderSize) + " follow");
  const std::uint8_t* payload = bytes.data() + kHeaderSize;
  if (Crc32(payload, length) != crc) return fail("it is damaged: its checksum does not match its content");

  Reader r(payload, length);
  ReplayRecording rec;
  rec.Scene = r.Str();
  rec.StartClock = GetClock(r);
  rec.Start.resize(r.Count(2));
  for (ReplayStartEntry& e : rec.Start) {
    e.Name = r.Str();
    switch (ValueTag(r.U8())) {
      case ValueTag::Integer: e.Value = r.Signed(); break;
      case ValueTag::Real: e.Value = r.F64(); break;
      case ValueTag::Text: e.Value = r.Str(); break;
      default: r.Fail("the start value \"" + e.Name + "\" has an unknown type"); break;
    }
    if (!r.Ok()) break;
  }
  rec.Frames = GetFrames(r, rec.StartClock.LastClock);
  // One step takes at least 14 bytes: a one-byte distance, three 4-byte floats and the buttons.
  rec.DriverSteps.resize(r.Count(14));
  std::uint64_t at = 0;
  for (ReplayDriverStep& s : rec.DriverSteps) {
    at += r.Varint();
    s.Step = at;
    s.Throttle = r.F32();
    s.Brake = r.F32();
    s.Steer = r.F32();
    const std::uint8_t bits = r.U8();
    if (bits > 3) r.Fail("a driver step with unknown buttons " + std::to_string(bits));
    s.HandBrake = bits & 1u;
    s.Direction = (bits & 2u) ? -1 : 1;
    if (!r.Ok()) break;
  }
  rec.StepCount = r.Varint();
  rec.EndHash = r.Str();
  // Leftover bytes mean the fields were not read as they were written, even if each one parsed.
  if (r.Ok() && !r.AtEnd()) r.Fail("bytes are left over after its end");
  if (r.Ok() && rec.Scene.empty()) r.Fail("it names no scene");
  if (!r.Ok()) return fail("it is damaged: " + r.Error());
  return rec;
}

bool WriteReplayFile(const std::filesystem::path& path, const ReplayRecording& recording, std::string* error) {
  const std::vector<std::uint8_t> bytes = EncodeReplay(recording);
  std::error_code ec;
  // ec keeps a failure here from throwing; it is not examined, and the result comes from the write
  // alone.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  return WriteFileAtomically(path, bytes, error);
}

std::optional<ReplayRecording> ReadReplayFile(const std::filesystem::path& path, std::string* error) {
  std::string why;
  const auto bytes = ReadWholeFile(path, &why, nullptr, kReplayFileLimit);
  if (!bytes) {
    if (error) *error = "cannot read the drive recording " + path.string() + ": " + why;
    return std::nullopt;
  }
  // why is reused: a failed read says "cannot read", while a file that was read but not accepted
  // says "cannot play".
  auto recording = DecodeReplay(*bytes, &why);
  if (!recording && error) *error = "cannot play " + path.string() + ": " + why;
  return recording;
}

}  // namespace dm
