// The start-up scenes' files: GameLoading read from its file builds the same tree, field for
// field, as the code it replaced, and its printed form loads back to the same tree again.
#include <fstream>

#include <gtest/gtest.h>

#include "bench/game_loading_in_code.h"
#include "platform/assets/asset_data.h"
#include "platform/engine/engine.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_files.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_printer.h"
#include "startup/startup_scenes.h"
#include "tests/support/temp_folder.h"

namespace dm::test {
namespace {

struct StartupSceneFiles : ::testing::Test {
  std::unique_ptr<PreferenceStore> prefs = PreferenceStore::OpenInMemory();
  StartupSceneFiles() {
    PreferenceStore::SetCurrent(prefs.get());
    RegisterStartupSceneTypes();
  }
  ~StartupSceneFiles() override { PreferenceStore::SetCurrent(nullptr); }

  // The tree as built, before any creation step has changed it.
  static SceneJson Built(const std::function<void(Engine&)>& build) {
    SimulatedClock clock;
    Engine engine(clock);
    SceneJson printed;
    {
      Engine::BuildScope scope(engine);
      build(engine);
      printed = PrintScene(engine);
    }
    engine.Shutdown();
    return printed;
  }
  static SceneDocument Load(const std::filesystem::path& scenes, const std::string& file) {
    SceneLoader loader(scenes, Assets::Root(), SceneTypes::Shared());
    auto document = loader.Load(file);
    EXPECT_TRUE(document) << loader.ErrorText();
    return document ? std::move(*document) : SceneDocument{};
  }
  static const SceneJson& Child(const SceneJson& object, const std::string& name) {
    for (const SceneJson& child : object.at("children"))
      if (child.at("name") == name) return child;
    static const SceneJson none = SceneJson::object();
    ADD_FAILURE() << "no child " << name;
    return none;
  }
  // A listener cannot be printed, so the code's button shows no binding; the file's does.
  static void DropBindings(SceneJson& j) {
    if (j.is_object()) {
      j.erase("onClick");
      for (auto& [key, value] : j.items()) DropBindings(value);
    } else if (j.is_array()) {
      for (auto& value : j) DropBindings(value);
    }
  }
};

TEST_F(StartupSceneFiles, GameLoadingFromItsFileIsTheTreeTheCodeBuilt) {
  const SceneDocument document = Load(ScenesFolder(), "game_loading.json");
  SceneJson fromFile = Built([&](Engine& e) { BuildSceneDocument(e, document); });
  SceneJson fromCode = Built(BuildGameLoadingInCode);
  ASSERT_EQ(fromFile["objects"].size(), 3u);
  const SceneJson& letsGo = Child(Child(fromFile["objects"][0], "AboutUsPanel"), "LetsGo");
  EXPECT_EQ(letsGo.at("components").at("Button").at("onClick"),
            SceneJson::parse(R"([{"call": "AudioController.PlayButtonClick"}, {"call": "GameLoading.LetsGoOn"}])"));
  DropBindings(fromFile);
  DropBindings(fromCode);
  EXPECT_TRUE(fromFile == fromCode) << SceneJson::diff(fromCode, fromFile).dump(1);
}

TEST_F(StartupSceneFiles, APrintedSceneLoadsBackToTheSameTree) {
  TempFolder folder{"dm_printed"};
  for (const char* file : {"game_loading.json", "welcome.json"}) {
    const SceneDocument document = Load(ScenesFolder(), file);
    const SceneJson printed = Built([&](Engine& e) { BuildSceneDocument(e, document); });
    std::ofstream(folder.path() / file) << printed.dump(2);
    const SceneDocument again = Load(folder.path(), file);
    EXPECT_EQ(Built([&](Engine& e) { BuildSceneDocument(e, again); }).dump(2), printed.dump(2)) << file;
  }
}

}  // namespace
}  // namespace dm::test
