#pragma once
// The two start-up scenes: the welcome scene (which brings the long-lived services) and the
// loading screen with its introduction.
namespace dm {

class Engine;

inline constexpr const char* kWelcomeSceneName = "Welcome";

void BuildWelcomeScene(Engine& engine);
void BuildGameLoadingScene(Engine& engine);
// Registers both scenes by name.
void RegisterStartupScenes(Engine& engine);

}  // namespace dm
