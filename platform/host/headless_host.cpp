/*
 * Runs a game without a window: a session is built on a simulated clock and a headless audio
 * backend, then a runner steps clock and engine together. A session or game that cannot start
 * gives exit code 2.
 */
#include <iostream>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/log.h"
#include "platform/engine/platform_services.h"
#include "platform/host/headless_runner.h"
#include "platform/host/host_session.h"

namespace dm {

int RunHeadless(const HostOptions& options, const GameDescription& game) {
  SimulatedClock clock;
  std::unique_ptr<AudioBackend> backend = std::make_unique<HeadlessAudioBackend>();
  std::string error;
  std::unique_ptr<HostSession> session = HostSession::Create(options, clock, std::move(backend), &error);
  if (!session) {
    std::cerr << "dunmarrow: " << error << "\n";
    return 2;
  }
  // Cleared before StartGame, so that a quit asked for while the game starts still counts.
  Platform::ClearQuitRequest();
  if (!session->StartGame(game)) return 2;
  HeadlessRunner runner(session->GetEngine(), clock, options.HeadlessFrameSeconds);
  const int code = session->Run(runner, game);
  session->Shutdown();
  return code;
}

}  // namespace dm
