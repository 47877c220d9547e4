/*
 * Registers two core controllers and a generator in the shared scene type table, once per process
 * however often it is called.
 */
#include "core/core_scene_types.h"

#include <mutex>

#include "core/audio_controller.h"
#include "core/game_controller.h"
#include "platform/scene/scene_types.h"

namespace dm {

void RegisterCoreSceneTypes() {
  static std::once_flag once;
  std::call_once(once, [] {
    SceneTypes& types = SceneTypes::Shared();
    types.Define<GameController>("GameController")
        .Field("TotalCash", &GameController::TotalCash)
        .Operation("SetTotalCash", &GameController::SetTotalCash)
        .Operation("ResetSettings", &GameController::ResetSettings)
        .Service([] { return GameController::Instance(); });
    // PlaySFX needs a lambda because the operation's argument is a std::string while the method
    // takes a string_view.
    types.Define<AudioController>("AudioController")
        .Operation("PlayButtonClick", &AudioController::PlayButtonClick)
        .OperationWith<std::string>("PlaySFX", [](AudioController& a, std::string name) { a.PlaySFX(name); })
        .Service([] { return AudioController::Instance(); });
    // The returned pointer is dropped: nullptr only means that the run's controller was already
    // there.
    types.AddGenerator({"AudioController", {}, {"AudioController"}, [](Engine& engine, SceneObject*, const SceneJson&) {
                          BuildAudioController(engine);
                        }});
  });
}

}  // namespace dm
