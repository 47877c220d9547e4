#pragma once
// The menu's and the chooser's controllers as scene files and the `call` command see them:
// their references, values and operations.
namespace dm {
void RegisterMenuSceneTypes();
}  // namespace dm
