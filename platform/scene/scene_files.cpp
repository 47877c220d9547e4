/*
 * Loads scene documents and hands them to the engine as builders. Registering a scene gives it its
 * own cache, and a preparer that asks that cache for the document at load time. The cache returns
 * its kept document while the stamped files are unchanged, and otherwise runs a SceneLoader and
 * stamps the files it read. A document with errors gives an empty builder after they are logged,
 * while a good one gives a builder that shares ownership of it.
 */
#include "platform/scene/scene_files.h"

#include <memory>

#include "platform/assets/asset_data.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_loader.h"

namespace dm {

std::filesystem::path ScenesFolder() { return Assets::Root() / "scenes"; }

// An error from either query counts as a change, so a deleted or unreadable file sends the scene
// back through the loader.
bool SceneFileCache::Unchanged(const Entry& entry) {
  std::error_code ec;
  for (const Stamp& stamp : entry.Stamps) {
    const auto size = std::filesystem::file_size(stamp.Path, ec);
    if (ec || size != stamp.Size) return false;
    const auto time = std::filesystem::last_write_time(stamp.Path, ec);
    if (ec || time != stamp.Time) return false;
  }
  return true;
}

std::shared_ptr<const SceneDocument> SceneFileCache::Get(const std::string& file, std::vector<std::string>* errors,
                                                         SceneTextCache* texts) {
  for (auto& [name, entry] : entries_)
    if (name == file && Unchanged(entry)) return entry.Document;
  SceneLoader loader(ScenesFolder(), Assets::Root(), SceneTypes::Shared(), texts);
  std::optional<SceneDocument> document = loader.Load(file);
  if (!document) {
    if (errors) *errors = loader.Errors();
    return nullptr;
  }
  Entry entry;
  for (const std::string& path : document->FilesRead) {
    std::error_code ec;
    Stamp stamp{path, std::filesystem::file_size(path, ec), std::filesystem::last_write_time(path, ec)};
    entry.Stamps.push_back(std::move(stamp));
  }
  // This move also empties document->FilesRead, so the stamps have to be taken first.
  entry.Document = std::make_shared<const SceneDocument>(std::move(*document));
  std::erase_if(entries_, [&](const auto& e) { return e.first == file; });
  entries_.emplace_back(file, entry);
  return entry.Document;
}

void RegisterSceneFile(Engine& engine, std::string name, std::string file) {
  RegisterPlatformSceneTypes();
  auto cache = std::make_shared<SceneFileCache>();
  engine.RegisterScene(std::move(name), ScenePreparer([file, cache](Engine& engine) -> SceneBuilder {
    std::vector<std::string> errors;
    std::shared_ptr<const SceneDocument> document =
        cache->Get(file, &errors, &engine.Services().FindOrEmplace<SceneTextCache>());
    if (!document) {
      for (const std::string& error : errors) Log::Error("scene", error);
      return {};
    }
    // The builder holds its own share of the document, which stays alive even if the cache
    // replaces its entry before the builder runs.
    return [document](Engine& engine) { BuildSceneDocument(engine, *document); };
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
