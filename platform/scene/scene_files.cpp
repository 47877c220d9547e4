#include "platform/scene/scene_files.h"

#include <memory>

#include "platform/assets/asset_data.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_loader.h"

namespace dm {

std::filesystem::path ScenesFolder() { return Assets::Root() / "scenes"; }

void RegisterSceneFile(Engine& engine, std::string name, std::string file) {
  RegisterPlatformSceneTypes();
  engine.RegisterScene(std::move(name), ScenePreparer([file](Engine&) -> SceneBuilder {
    SceneLoader loader(ScenesFolder(), Assets::Root(), SceneTypes::Shared());
    std::optional<SceneDocument> document = loader.Load(file);
    if (!document) {
      for (const std::string& error : loader.Errors()) Log::Error("scene", error);
      return {};
    }
    auto shared = std::make_shared<const SceneDocument>(std::move(*document));
    return [shared](Engine& engine) { BuildSceneDocument(engine, *shared); };
  }));
}

bool ReloadCurrentScene(Engine& engine) {
  const std::string name = engine.ActiveSceneName();
  if (name.empty() || !engine.HasScene(name)) return false;
  Log::Info("scene", "reloading \"" + name + "\" from its files");
  engine.LoadScene(name);
  return true;
}

}  // namespace dm
