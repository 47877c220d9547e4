#pragma once
// The menu scene "GamePlay" (assets/scenes/game_play.json): a yard under the live sky with the
// current truck parked on a turntable, and the menu's panels over it.
namespace dm {

class Engine;

inline constexpr const char* kMenuSceneName = "GamePlay";

// Registers the scene, its component types and generators, and the truck resources it
// instantiates.
void RegisterMenuScene(Engine& engine);

}  // namespace dm
