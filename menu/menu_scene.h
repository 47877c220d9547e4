#pragma once
// The menu scene "GamePlay": a yard under the live sky with the current truck parked on a
// turntable, and the menu's panels over it.
namespace dm {

class Engine;

inline constexpr const char* kMenuSceneName = "GamePlay";

void BuildGamePlayScene(Engine& engine);
// Registers the scene and the truck resources it instantiates.
void RegisterMenuScene(Engine& engine);

}  // namespace dm
