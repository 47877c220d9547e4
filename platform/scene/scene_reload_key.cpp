/*
 * Checks for F5 once per frame and reloads the engine's current scene; installing looks for an
 * existing system first, so repeated calls add nothing.
 */
#include "platform/scene/scene_reload_key.h"

#include <memory>

#include "platform/engine/engine.h"
#include "platform/input/input_state.h"
#include "platform/scene/scene_files.h"

namespace dm {

void SceneReloadKey::Frame(double, double) {
  if (InputState::Current().WasKeyPressed("F5")) ReloadCurrentScene(engine_);
}

void InstallSceneReloadKey(Engine& engine) {
  if (!engine.GetSystem<SceneReloadKey>()) engine.AdoptSystem(std::make_unique<SceneReloadKey>(engine));
}

}  // namespace dm
