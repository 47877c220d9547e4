#pragma once
// The tutorial drive, scene "PlayTutorial" (assets/scenes/play_tutorial.json): its controllers'
// scene types, the "PracticeGround" generator and the scene file. The drive's scene must be
// registered first: the tutorial stands on the drive's world and truck resources.
namespace dm {

class Engine;

inline constexpr const char* kPlayTutorialSceneName = "PlayTutorial";

void RegisterPlayTutorialSceneTypes();
void RegisterPlayTutorialScene(Engine& engine);

}  // namespace dm
