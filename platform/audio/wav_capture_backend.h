#pragma once
// Renders everything that would have been heard into a WAV file (32-bit float stereo, 48 kHz),
// on the game thread, in step with the engine's real time: each command is applied at the real
// time it was issued, after the mix up to that moment has been written. With the headless
// host's simulated clock the file is the same on every run.
//
// The header is brought up to date about once a second of audio, so a run that is killed
// leaves a file that plays up to then. A WAV file cannot describe more than about three hours
// of this format; past that the capture stops with one warning.
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/mix_renderer.h"
#include "platform/audio/wav_file.h"

namespace dm {

class WavCaptureBackend final : public AudioBackend {
 public:
  explicit WavCaptureBackend(std::filesystem::path file);
  ~WavCaptureBackend() override;

  std::string_view Name() const override { return "wav-capture"; }
  bool Open(std::string* error) override;
  void Process(std::span<const MixCommand> commands, double realTime) override;
  // Writes the last fades and completes the file.
  void Close() override;

  const std::filesystem::path& File() const { return file_; }
  std::uint64_t FramesWritten() const { return writer_ ? writer_->FramesWritten() : 0; }

 private:
  void RenderFrames(std::uint64_t frames);
  void RenderUntil(double realTime);

  std::filesystem::path file_;
  std::unique_ptr<WavWriter> writer_;
  MixRenderer renderer_;
  std::vector<float> block_;
  bool started_ = false;
  bool full_ = false;
  double startTime_ = 0.0;
  std::uint64_t rendered_ = 0;  // frames since startTime_
  std::uint64_t sinceHeader_ = 0;
};

}  // namespace dm
