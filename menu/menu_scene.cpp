/*
 * Registers what the menu scene needs before it can be loaded by name: component types, then the
 * scene file.
 */
#include "menu/menu_scene.h"

#include "menu/menu_scene_types.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_files.h"
#include "platform/vehicle/truck_builder.h"
#include "platform/vehicle/truck_catalog.h"
#include "startup/startup_scenes.h"

namespace dm {

void RegisterMenuScene(Engine& engine) {
  RegisterMenuSceneTypes();
  RegisterStartupSceneTypes();  // the loading screen's title backdrop
  RegisterSceneFile(engine, kMenuSceneName, "game_play.json");
  // Truck 1's resource stands for the whole set, so a second call adds none.
  if (!engine.HasResource(TruckResourcePath(1))) RegisterTruckResources(engine, DefaultTruckSpecs());
}

}  // namespace dm
