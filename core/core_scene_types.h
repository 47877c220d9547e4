#pragma once
// The core services as scene files name them: "GameController" and "AudioController" (both
// reachable by type name from any scene's buttons and scripts), and the "AudioController"
// generator that places the welcome scene's controller with its two sources.
namespace dm {

void RegisterCoreSceneTypes();

}  // namespace dm
