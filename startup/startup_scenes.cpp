/*
 * Ties the start-up scene files to the C++ behind them. The type registry learns the controllers,
 * their fields and the backdrop generator by name, and the engine then gets the two scenes by file
 * name. RegisterStartupScenes does both in that order.
 */
#include "startup/startup_scenes.h"

#include <mutex>

#include "ads/ads_scene_types.h"
#include "core/core_scene_types.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_files.h"
#include "platform/scene/scene_types.h"
#include "startup/game_loading.h"
#include "startup/loading_bar.h"
#include "startup/title_backdrop.h"
#include "startup/welcome_one_time.h"

namespace dm {

void RegisterStartupSceneTypes() {
  RegisterPlatformSceneTypes();
  RegisterCoreSceneTypes();
  RegisterAdsSceneTypes();
  // The flag lasts for the whole process, so a second engine gets its scenes registered without
  // these types being defined twice. The three calls above run each time.
  static std::once_flag once;
  std::call_once(once, [] {
    SceneTypes& types = SceneTypes::Shared();
    types.Define<WelcomeOneTime>("WelcomeOneTime").Field("waittime", &WelcomeOneTime::waittime);
    // The quoted names are separate from the member names, so renaming a member leaves the names
    // known to the registry as they were.
    types.Define<GameLoading>("GameLoading")
        .Ref("AboutUsPanel", &GameLoading::AboutUsPanel)
        .Ref("LoadingPanel", &GameLoading::LoadingPanel)
        .Ref("LetsGo", &GameLoading::LetsGo)
        .Ref("Dialoguetext", &GameLoading::Dialoguetext)
        .Field("Dialogues", &GameLoading::Dialogues)
        .Field("dialoguenumber", &GameLoading::dialoguenumber)
        .Operation("LetsGoOn", &GameLoading::LetsGoOn);
    types.Define<LoadingBar>("LoadingBar").Ref("Fill", &LoadingBar::Fill).Field("Seconds", &LoadingBar::Seconds);
    // Without a parent object there is nothing to fill, and the generator draws nothing.
    types.AddGenerator({"TitleBackdrop", {}, {}, [](Engine&, SceneObject* parent, const SceneJson&) {
                          if (parent) BuildTitleBackdrop(parent);
                        }});
  });
}

void RegisterStartupScenes(Engine& engine) {
  RegisterStartupSceneTypes();
  RegisterSceneFile(engine, kWelcomeSceneName, "welcome.json");
  RegisterSceneFile(engine, "GameLoading", "game_loading.json");
}

}  // namespace dm
