#pragma once
// WAV files for the audio capture, the sound renderer tool and tests: 32-bit float writing
// (so a level above full scale survives to be measured), and reading of 16-bit PCM or 32-bit
// float files with a clear reason for anything else.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace dm {

class WavWriter {
 public:
  // nullptr with a reason when the file cannot be created.
  static std::unique_ptr<WavWriter> Create(const std::filesystem::path& file, int channels, int sampleRate,
                                           std::string* error);
  ~WavWriter();  // finishes the file
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // Interleaved frames. False once a write has failed (the file keeps what was written).
  bool Write(const float* interleaved, std::size_t frames);
  // Rewrites the header's sizes so the file is complete as it stands; the writer stays open.
  bool UpdateHeader();
  std::uint64_t FramesWritten() const { return frames_; }
  // The most frames a WAV file's 32-bit sizes can describe at this channel count.
  std::uint64_t MaxFrames() const;

 private:
  WavWriter(std::FILE* file, int channels, int sampleRate);
  std::FILE* file_;
  int channels_;
  int sampleRate_;
  std::uint64_t frames_ = 0;
  bool failed_ = false;
};

struct WavData {
  int Channels = 0;
  int SampleRate = 0;
  std::vector<float> Samples;  // interleaved
  std::size_t FrameCount() const { return Channels ? Samples.size() / std::size_t(Channels) : 0; }
};

// nullopt with a reason for a missing file, a file that is not RIFF/WAVE, or an encoding other
// than 16-bit PCM and 32-bit float.
std::optional<WavData> ReadWav(const std::filesystem::path& file, std::string* error);
bool WriteWav(const std::filesystem::path& file, const AudioClip& clip, std::string* error);

}  // namespace dm
