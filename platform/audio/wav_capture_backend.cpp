/*
 * Renders a stream of timed mix commands into a WAV file. Process does nothing until Open has
 * succeeded; it then renders up to each command's time before applying it, so the command takes
 * effect at the right frame. Commands are expected in time order, as a time already passed renders
 * nothing.
 */
#include "platform/audio/wav_capture_backend.h"

#include <cmath>

#include "platform/engine/log.h"

namespace dm {
namespace {
constexpr std::size_t BlockFrames = 1024;
}

WavCaptureBackend::WavCaptureBackend(std::filesystem::path file)
    : file_(std::move(file)), block_(BlockFrames * MixRenderer::Channels) {}

WavCaptureBackend::~WavCaptureBackend() { Close(); }

bool WavCaptureBackend::Open(std::string* error) {
  writer_ = WavWriter::Create(file_, MixRenderer::Channels, MixRenderer::SampleRate, error);
  return writer_ != nullptr;
}

void WavCaptureBackend::RenderFrames(std::uint64_t frames) {
  while (frames > 0 && writer_ && !full_) {
    const std::uint64_t room = writer_->MaxFrames() - writer_->FramesWritten();
    if (room == 0) {
      full_ = true;
      Log::Warning("audio", "capture \"" + file_.string() + "\" reached the largest size a WAV file can hold; "
                            "the rest of the run is not captured");
      return;
    }
    // Takes the smallest of what is asked for, what the buffer holds and what the file has room
    // for.
    const std::size_t n = std::size_t(std::min<std::uint64_t>({frames, BlockFrames, room}));
    renderer_.Render(block_.data(), n);
    if (!writer_->Write(block_.data(), n)) {
      Log::Error("audio", "capture \"" + file_.string() + "\" stopped: the file cannot be written");
      // Without a writer, later Process and Close calls return at once.
      writer_.reset();
      return;
    }
    frames -= n;
    rendered_ += n;
    sinceHeader_ += n;
  }
  renderer_.Retired().clear();
  if (writer_ && sinceHeader_ >= std::uint64_t(MixRenderer::SampleRate)) {
    writer_->UpdateHeader();
    sinceHeader_ = 0;
  }
}

void WavCaptureBackend::RenderUntil(double realTime) {
  // Frames are counted from the start so rounding never accumulates drift.
  const double elapsed = std::max(0.0, realTime - startTime_);
  // At 48 kHz, 0.5 s is frame 24000; with 23200 already rendered, 800 more follow.
  const auto target = std::uint64_t(std::llround(elapsed * MixRenderer::SampleRate));
  if (target > rendered_) RenderFrames(target - rendered_);
}

void WavCaptureBackend::Process(std::span<const MixCommand> commands, double realTime) {
  if (!writer_) return;
  if (!started_) {
    started_ = true;
    // The first command may be older than this call, so time starts at the earlier of the two and
    // its sound is not cut short.
    startTime_ = commands.empty() ? realTime : std::min(realTime, commands.front().RealTime);
  }
  for (const MixCommand& c : commands) {
    RenderUntil(c.RealTime);
    renderer_.Apply(c);
  }
  RenderUntil(realTime);
}

// Renders one ramp after StopAll so that sounds fade out instead of clicking. Dropping the writer
// completes the header and makes a second Close, such as the destructor's, do nothing.
void WavCaptureBackend::Close() {
  if (!writer_) return;
  MixCommand stopAll;
  stopAll.Type = MixCommand::Kind::StopAll;
  renderer_.Apply(stopAll);
  RenderFrames(MixRenderer::RampFrames);
  writer_.reset();
}

}  // namespace dm
