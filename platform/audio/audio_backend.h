#pragma once
// Where the mix goes. The audio system keeps the playback clock on the game thread (positions
// follow the engine's real time) and hands each output the frame's commands; an output only
// turns them into sound (a device, a file, or nothing).
#include <span>
#include <string>
#include <string_view>

#include "platform/audio/mix_command.h"

namespace dm {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual std::string_view Name() const = 0;
  // Prepares the output; false with a reason when it cannot (the system then stays silent).
  virtual bool Open(std::string* error) = 0;
  // Once per frame, on the game thread, at the end of the frame: the commands issued since the
  // last call, oldest first, and the engine's real time now (seconds).
  virtual void Process(std::span<const MixCommand> commands, double realTime) = 0;
  // Fades out and releases the output. Safe to call twice.
  virtual void Close() {}
  // The app went to the background (true) or came back: the output stops and resumes where
  // it was, without closing.
  virtual void SetPaused(bool paused) { paused_ = paused; }
  bool Paused() const { return paused_; }

 private:
  bool paused_ = false;
};

// No device: the game thread's clock still moves every source (a 0.4 s clip is playing for
// 0.4 s of real time), but nothing is mixed. The headless host and most tests use it.
class HeadlessAudioBackend final : public AudioBackend {
 public:
  std::string_view Name() const override { return "headless"; }
  bool Open(std::string*) override { return true; }
  void Process(std::span<const MixCommand>, double) override {}
};

}  // namespace dm
