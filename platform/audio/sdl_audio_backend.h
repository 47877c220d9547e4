#pragma once
// The sound device, through SDL2 (kept out of this header so the game never sees it).
//
// SDL pulls audio from its own thread. The game thread appends the frame's commands to a
// queue under a mutex; the device thread takes the whole queue when it can get the lock
// without waiting (otherwise it mixes on with what it has and takes it next time), applies
// it and mixes. The device thread touches nothing but the queue and its own mixing core,
// and it never allocates: clips of ended voices are handed back so the game thread drops the
// last reference.
#include <memory>

#include "platform/audio/audio_backend.h"

namespace dm {

class SdlAudioBackend final : public AudioBackend {
 public:
  SdlAudioBackend();
  ~SdlAudioBackend() override;

  std::string_view Name() const override { return "sdl"; }
  // Opens the default output at 48 kHz float stereo (SDL converts if the device differs).
  bool Open(std::string* error) override;
  void Process(std::span<const MixCommand> commands, double realTime) override;
  // Fades every voice out, then closes the device.
  void Close() override;
  void SetPaused(bool paused) override;

  // The name of the SDL audio driver in use ("pulseaudio", "alsa", "disk"...), or "".
  std::string DriverName() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dm
