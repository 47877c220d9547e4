#include "platform/audio/sdl_audio_backend.h"

#include <SDL.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/mix_renderer.h"

namespace dm {

struct SdlAudioBackend::Impl {
  SDL_AudioDeviceID Device = 0;
  bool SubsystemUp = false;

  std::mutex Mutex;
  std::vector<MixCommand> Pending;        // game thread → device thread, under Mutex
  std::vector<AudioClipPtr> Returned;     // device thread → game thread, under Mutex
  // Game thread only: what came back, swapped out of Returned and released outside the lock.
  std::vector<AudioClipPtr> Dropped;

  // Device thread only.
  MixRenderer Renderer;
  std::vector<MixCommand> Inbox;

  Impl() {
    Pending.reserve(256);
    Inbox.reserve(256);
    Returned.reserve(MixRenderer::DefaultVoiceCapacity * 2);
    Dropped.reserve(MixRenderer::DefaultVoiceCapacity * 2);
  }

  static void Callback(void* user, Uint8* stream, int length) {
    static_cast<Impl*>(user)->Mix(reinterpret_cast<float*>(stream),
                                  std::size_t(length) / (sizeof(float) * MixRenderer::Channels));
  }

  void Mix(float* out, std::size_t frames) {
    {
      std::unique_lock lock(Mutex, std::try_to_lock);
      if (lock.owns_lock()) {
        // Swapping keeps both vectors' capacity: nothing is allocated on this thread.
        Inbox.swap(Pending);
        std::vector<AudioClipPtr>& retired = Renderer.Retired();
        while (!retired.empty() && Returned.size() < Returned.capacity()) {
          Returned.push_back(std::move(retired.back()));
          retired.pop_back();
        }
      }
    }
    for (const MixCommand& c : Inbox) Renderer.Apply(c);
    Inbox.clear();
    Renderer.Render(out, frames);
  }
};

SdlAudioBackend::SdlAudioBackend() : impl_(std::make_unique<Impl>()) {}

SdlAudioBackend::~SdlAudioBackend() { Close(); }

bool SdlAudioBackend::Open(std::string* error) {
  if (impl_->Device) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = std::string("SDL audio did not start: ") + SDL_GetError();
    return false;
  }
  impl_->SubsystemUp = true;
  SDL_AudioSpec want{};
  want.freq = MixRenderer::SampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = MixRenderer::Channels;
  want.samples = 512;  // about 10 ms: short enough for a click to feel immediate
  want.callback = &Impl::Callback;
  want.userdata = impl_.get();
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device really takes.
  impl_->Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (impl_->Device == 0) {
    if (error) *error = std::string("no sound device: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    impl_->SubsystemUp = false;
    return false;
  }
  SDL_PauseAudioDevice(impl_->Device, 0);
  return true;
}

void SdlAudioBackend::Process(std::span<const MixCommand> commands, double) {
  if (!impl_->Device) return;
  {
    std::lock_guard lock(impl_->Mutex);
    impl_->Pending.insert(impl_->Pending.end(), commands.begin(), commands.end());
    // Dropped is empty, so the swap hands the device thread back a full-capacity, empty vector.
    impl_->Returned.swap(impl_->Dropped);
  }
  // The clips are let go here, on the game thread; both vectors keep their capacity.
  impl_->Dropped.clear();
}

void SdlAudioBackend::SetPaused(bool paused) {
  AudioBackend::SetPaused(paused);
  if (impl_->Device != 0) SDL_PauseAudioDevice(impl_->Device, paused ? 1 : 0);
}

void SdlAudioBackend::Close() {
  if (impl_->Device) {
    MixCommand stopAll;
    stopAll.Type = MixCommand::Kind::StopAll;
    Process(std::span<const MixCommand>(&stopAll, 1), 0.0);
    // Long enough for one device buffer to pick the fade up and play it out.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    SDL_CloseAudioDevice(impl_->Device);
    impl_->Device = 0;
  }
  if (impl_->SubsystemUp) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    impl_->SubsystemUp = false;
  }
  // The device thread is gone: whatever it still held is released here.
  impl_->Pending.clear();
  impl_->Returned.clear();
}

std::string SdlAudioBackend::DriverName() const {
  const char* name = impl_->SubsystemUp ? SDL_GetCurrentAudioDriver() : nullptr;
  return name ? name : "";
}

}  // namespace dm
