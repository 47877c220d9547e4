#pragma once
// Scenes read from files under assets/scenes/. Each load reads and checks the files afresh,
// so an edited file shows at the next load (F5 in the window reloads the current scene); a
// scene whose files have errors does not load, the errors are logged and the current scene
// stays.
#include <filesystem>
#include <string>

namespace dm {

class Engine;

// assets/scenes
std::filesystem::path ScenesFolder();

// Registers scene `name` as built from `file` (relative to the scenes folder).
void RegisterSceneFile(Engine& engine, std::string name, std::string file);

// Reloads the current scene from its files at the end of the frame; objects that survive
// scene loads (the long-lived services) stay. False when the current scene is not reloadable.
bool ReloadCurrentScene(Engine& engine);

}  // namespace dm
