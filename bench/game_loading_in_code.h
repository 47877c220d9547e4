#pragma once
// The loading screen as it was built in code before it moved to assets/scenes/game_loading.json,
// kept as the yardstick for the file's build time and as the picture the file must match.
namespace dm {

class Engine;

void BuildGameLoadingInCode(Engine& engine);

}  // namespace dm
