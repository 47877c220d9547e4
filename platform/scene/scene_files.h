#pragma once
// Scenes read from files under assets/scenes/. Each load reads and checks the files afresh,
// so an edited file shows at the next load (F5 in the window reloads the current scene); a
// scene whose files have errors does not load, the errors are logged and the current scene
// stays.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace dm {

class Engine;

struct SceneDocument;
class SceneTextCache;

// assets/scenes
std::filesystem::path ScenesFolder();

// Checked documents kept while none of the files they were made from has changed (same size
// and modification time), so a scene loaded again is not read again; an edited file is.
class SceneFileCache {
 public:
  // The checked document, or nullptr with the loader's errors.
  // `texts`: the engine's parsed files, shared with its other scenes (may be null).
  std::shared_ptr<const SceneDocument> Get(const std::string& file, std::vector<std::string>* errors,
                                           SceneTextCache* texts = nullptr);

 private:
  struct Stamp {
    std::filesystem::path Path;
    std::uintmax_t Size = 0;
    std::filesystem::file_time_type Time;
  };
  struct Entry {
    std::shared_ptr<const SceneDocument> Document;
    std::vector<Stamp> Stamps;
  };
  static bool Unchanged(const Entry& entry);
  std::vector<std::pair<std::string, Entry>> entries_;
};

// Registers scene `name` as built from `file` (relative to the scenes folder).
void RegisterSceneFile(Engine& engine, std::string name, std::string file);

// Reloads the current scene from its files at the end of the frame; objects that survive
// scene loads (the long-lived services) stay. False when the current scene is not reloadable.
bool ReloadCurrentScene(Engine& engine);

}  // namespace dm
