#pragma once
// The two start-up scenes, read from assets/scenes: the welcome scene (which brings the
// long-lived services) and the loading screen with its introduction.
namespace dm {

class Engine;

inline constexpr const char* kWelcomeSceneName = "Welcome";

// The start-up controllers and the title backdrop's generator, for scene files.
void RegisterStartupSceneTypes();
// Registers both scenes by name.
void RegisterStartupScenes(Engine& engine);

}  // namespace dm
