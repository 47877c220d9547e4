/*
 * Writes 32-bit float WAV files piece by piece, and reads 16-bit PCM or 32-bit float files into
 * float samples. The writer starts with a header for zero frames, appends samples and later
 * rewrites the header in place, so the header must keep its length. After a failed write it
 * refuses further work. Reading loads the whole file and walks its chunks, accepting one whose
 * data was cut short.
 */
#include "platform/audio/wav_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace dm {
namespace {

constexpr std::uint16_t FormatPcm = 1;
constexpr std::uint16_t FormatFloat = 3;
constexpr std::uint16_t FormatExtensible = 0xFFFE;
// RIFF header, an 18-byte fmt chunk, a fact chunk and the data chunk's header.
constexpr std::uint32_t HeaderBytes = 12 + 26 + 12 + 8;

// Shifts put the low byte first, as WAV requires, whatever the machine's own byte order.
void Put16(std::vector<unsigned char>& out, std::uint16_t v) {
  out.push_back(static_cast<unsigned char>(v & 0xFF));
  out.push_back(static_cast<unsigned char>(v >> 8));
}
void Put32(std::vector<unsigned char>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
}
// Copies exactly four characters, without the terminator.
void PutTag(std::vector<unsigned char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

std::uint16_t Get16(const unsigned char* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
std::uint32_t Get32(const unsigned char* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

// The sizes are 32-bit, so frames must not exceed MaxFrames or they would wrap. One second of 48
// kHz stereo has 8-byte frames, so the data size is 384000 and the RIFF size 384050, which leaves
// out the first 8 of the 58 header bytes.
std::vector<unsigned char> Header(int channels, int sampleRate, std::uint64_t frames) {
  const std::uint32_t blockAlign = std::uint32_t(channels) * 4;
  const std::uint32_t dataBytes = std::uint32_t(frames * blockAlign);
  std::vector<unsigned char> h;
  h.reserve(HeaderBytes);
  PutTag(h, "RIFF");
  Put32(h, HeaderBytes - 8 + dataBytes);
  PutTag(h, "WAVE");
  PutTag(h, "fmt ");
  // The usual 16 bytes plus a 2-byte extension size, written below as 0.
  Put32(h, 18);
  Put16(h, FormatFloat);
  Put16(h, std::uint16_t(channels));
  Put32(h, std::uint32_t(sampleRate));
  Put32(h, std::uint32_t(sampleRate) * blockAlign);
  Put16(h, std::uint16_t(blockAlign));
  Put16(h, 32);
  Put16(h, 0);
  PutTag(h, "fact");
  // The fact chunk holds the length in frames, not in single samples, and goes with formats other
  // than PCM.
  Put32(h, 4);
  Put32(h, std::uint32_t(frames));
  PutTag(h, "data");
  Put32(h, dataBytes);
  return h;
}

}  // namespace

WavWriter::WavWriter(std::FILE* file, int channels, int sampleRate)
    : file_(file), channels_(channels), sampleRate_(sampleRate) {}

std::unique_ptr<WavWriter> WavWriter::Create(const std::filesystem::path& path, int channels, int sampleRate,
                                             std::string* error) {
  // Rejecting zero channels here also keeps MaxFrames from dividing by zero.
  if (channels < 1 || channels > 8 || sampleRate <= 0) {
    if (error) *error = "unsupported WAV layout: " + std::to_string(channels) + " channels at " +
                        std::to_string(sampleRate) + " Hz";
    return nullptr;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    if (error) *error = "cannot create \"" + path.string() + "\": " + std::strerror(errno);
    return nullptr;
  }
  // From here the writer owns the file, so the early return below closes it too.
  std::unique_ptr<WavWriter> writer(new WavWriter(file, channels, sampleRate));
  const std::vector<unsigned char> header = Header(channels, sampleRate, 0);
  if (std::fwrite(header.data(), 1, header.size(), file) != header.size()) {
    if (error) *error = "cannot write \"" + path.string() + "\": " + std::strerror(errno);
    return nullptr;
  }
  return writer;
}

// The header must be updated while the file is still open. A failure here cannot be reported, so a
// caller that needs to know calls UpdateHeader itself first.
WavWriter::~WavWriter() {
  UpdateHeader();
  std::fclose(file_);
}

std::uint64_t WavWriter::MaxFrames() const {
  // For stereo this is (4294967295 - 58) / 8 = 536870904 frames, a little over three hours at 48
  // kHz.
  return (std::uint64_t(0xFFFFFFFFu) - HeaderBytes) / (std::uint64_t(channels_) * 4);
}

bool WavWriter::Write(const float* interleaved, std::size_t frames) {
  if (failed_) return false;
  // Frames past the limit are dropped and the call still returns true; a caller that must notice
  // compares against MaxFrames first, as WavCaptureBackend does.
  frames = std::size_t(std::min<std::uint64_t>(frames, MaxFrames() - frames_));
  const std::size_t samples = frames * std::size_t(channels_);
  // Little-endian IEEE floats, which is what this machine holds; a big-endian port would swap.
  static_assert(sizeof(float) == 4);
  if (std::fwrite(interleaved, sizeof(float), samples, file_) != samples) {
    // frames_ is not advanced and the header is no longer rewritten, so it keeps the last count
    // stored.
    failed_ = true;
    return false;
  }
  frames_ += frames;
  return true;
}

bool WavWriter::UpdateHeader() {
  if (failed_) return false;
  const std::vector<unsigned char> header = Header(channels_, sampleRate_, frames_);
  // Remembers the end so that the next Write appends there rather than over the samples after the
  // header. The flush hands the data to the system, so it outlives a killed process.
  const long end = std::ftell(file_);
  const bool ok = std::fseek(file_, 0, SEEK_SET) == 0 &&
                  std::fwrite(header.data(), 1, header.size(), file_) == header.size() &&
                  std::fseek(file_, end, SEEK_SET) == 0 && std::fflush(file_) == 0;
  if (!ok) failed_ = true;
  return ok;
}

std::optional<WavData> ReadWav(const std::filesystem::path& path, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<WavData> {
    if (error) *error = "\"" + path.string() + "\": " + why;
    return std::nullopt;
  };
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot open");
  // data will point into this buffer, so it must live until the samples are copied out.
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return fail("not a RIFF/WAVE file");

  std::uint16_t format = 0, channels = 0, bits = 0;
  std::uint32_t rate = 0;
  const unsigned char* data = nullptr;
  std::size_t dataBytes = 0;
  // The condition leaves room for a chunk's 8-byte header, so the subtraction for available cannot
  // wrap below zero.
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const unsigned char* chunk = bytes.data() + at;
    const std::size_t size = Get32(chunk + 4);
    const std::size_t available = std::min(size, bytes.size() - at - 8);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (available < 16) return fail("fmt chunk too short");
      format = Get16(chunk + 8);
      channels = Get16(chunk + 10);
      rate = Get32(chunk + 12);
      bits = Get16(chunk + 22);
      if (format == FormatExtensible) {
        // The sub-format tag sits 24 bytes into the chunk body and takes 2 bytes, hence 26.
        if (available < 26) return fail("extensible fmt chunk too short");
        format = Get16(chunk + 8 + 24);  // the sub-format GUID opens with the plain format tag
      }
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = chunk + 8;
      dataBytes = available;  // a writer killed mid-file leaves a size larger than the file
    }
    // Chunks are padded to an even length: a size of 5 moves on by 14 bytes. The stated size is
    // used, so a chunk running past the end of the file ends the walk.
    at += 8 + size + (size & 1);
  }
  if (channels == 0 || rate == 0) return fail("no fmt chunk");
  if (!data) return fail("no data chunk");
  WavData out;
  out.Channels = channels;
  out.SampleRate = int(rate);
  if (format == FormatFloat && bits == 32) {
    // The division drops a sample cut off partway. The copy is by bytes because data need not be
    // aligned for floats.
    out.Samples.resize(dataBytes / 4);
    std::memcpy(out.Samples.data(), data, out.Samples.size() * 4);
  } else if (format == FormatPcm && bits == 16) {
    out.Samples.resize(dataBytes / 2);
    // Dividing by 32768 maps -32768 to exactly -1, while 32767 stays just under 1.
    for (std::size_t i = 0; i < out.Samples.size(); ++i)
      out.Samples[i] = float(std::int16_t(Get16(data + 2 * i))) / 32768.0f;
  } else {
    return fail("unsupported encoding (format " + std::to_string(format) + ", " + std::to_string(bits) +
                " bits); 16-bit PCM and 32-bit float are read");
  }
  // Drops an incomplete last frame, so each channel has the same number of samples.
  out.Samples.resize(out.FrameCount() * channels);
  return out;
}

bool WriteWav(const std::filesystem::path& file, const AudioClip& clip, std::string* error) {
  auto writer = WavWriter::Create(file, clip.Channels(), AudioClip::SampleRate, error);
  if (!writer) return false;
  // The header is updated here, not left to the destructor, so that a failure reaches the caller.
  if (!writer->Write(clip.Samples().data(), clip.FrameCount()) || !writer->UpdateHeader()) {
    if (error) *error = "cannot write \"" + file.string() + "\"";
    return false;
  }
  return true;
}

}  // namespace dm
