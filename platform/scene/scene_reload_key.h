#pragma once
// F5 reloads the current scene from its files, so a layout change shows without a rebuild.
// The objects that survive scene loads (the long-lived services) stay as they are.
#include "platform/engine/engine_system.h"

namespace dm {

class Engine;

class SceneReloadKey final : public EngineSystem {
 public:
  explicit SceneReloadKey(Engine& engine) : engine_(engine) {}
  void Frame(double deltaTime, double realDelta) override;

 private:
  Engine& engine_;
};

// Installs the key on an engine (once; the engine keeps it).
void InstallSceneReloadKey(Engine& engine);

}  // namespace dm
