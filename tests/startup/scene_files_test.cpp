// The start-up scenes' files: each builds the same tree, field for field, as the code it
// replaced, and its printed form loads back to the same tree again.
#include <fstream>

#include <gtest/gtest.h>

#include "ads/ads_services.h"
#include "bench/game_loading_in_code.h"
#include "core/audio_controller.h"
#include "core/game_controller.h"
#include "platform/assets/asset_data.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui_effects.h"
#include "platform/engine/ui_factory.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_files.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_printer.h"
#include "startup/startup_scenes.h"
#include "startup/title_backdrop.h"
#include "startup/welcome_one_time.h"
#include "tests/support/temp_folder.h"

namespace dm::test {
namespace {

// The welcome scene as it was built in code before its file.
void BuildWelcomeInCode(Engine& engine) {
  // When the file yields no JSON, an empty object stands in, so both lookups below fall back to
  // their defaults: 500 gold and a wait of 5 seconds.
  const nlohmann::json data = Assets::LoadJson("data/startup.json").value_or(nlohmann::json::object());
  engine.CreateObject("GameController")->AddComponent<GameController>()->TotalCash = data.value("StartingGold", 500);
  BuildAudioController(engine);
  BuildAdsServices(engine);
  SceneObject* canvas = Ui::CreateCanvas(engine, "Canvas");
  BuildTitleBackdrop(canvas);
  SceneObject* title = Ui::CreateRect(canvas, "Title", {0.5f, 1.0f}, {0, -150}, {1100, 150});
  Ui::AddText(title, "DUNMARROW", 128, Ui::Rgba(0xFFF4E0), TextAnchor::MiddleCenter, FontFace::Bold);
  auto* outline = title->AddComponent<Outline>();
  outline->EffectColor = Ui::Rgba(0x2A1A2E, 0.9f);
  outline->EffectDistance = {3, 3};
  auto* shadow = title->AddComponent<Shadow>();
  shadow->EffectColor = Ui::Rgba(0x000000, 0.45f);
  shadow->EffectDistance = {0, -8};
  SceneObject* tagline = Ui::CreateRect(canvas, "Tagline", {0.5f, 1.0f}, {0, -290}, {1000, 50});
  Ui::AddText(tagline, "Cargo runs across the wild country", 34, Ui::Rgba(0xFBE3C2), TextAnchor::MiddleCenter);
  // Only the colour is set, so this shadow keeps the component's own default distance, unlike the
  // title's shadow with its {0, -8}.
  tagline->AddComponent<Shadow>()->EffectColor = Ui::Rgba(0, 0.4f);
  engine.CreateObject("WelcomeOneTime")->AddComponent<WelcomeOneTime>()->waittime = data.value("WelcomeWaitSeconds", 5.0f);
}

// Types are registered in the constructor, before a test body can call Load, which looks them up
// in the shared registry. The preferences live in the fixture because each engine gets only a raw
// pointer to them, and they must outlast it.
struct StartupSceneFiles : ::testing::Test {
  std::unique_ptr<PreferenceStore> prefs = PreferenceStore::OpenInMemory();
  StartupSceneFiles() { RegisterStartupSceneTypes(); }

  // The tree as built, before any creation step has changed it.
  SceneJson Built(const std::function<void(Engine&)>& build) {
    SimulatedClock clock;
    Engine engine(clock);
    PreferenceStore::Give(engine, prefs.get());
    SceneJson printed;
    {
      // The inner braces matter: the tree is printed while the build scope is still open, and the
      // scope ends before Shutdown runs.
      Engine::BuildScope scope(engine);
      build(engine);
      printed = PrintScene(engine);
    }
    engine.Shutdown();
    return printed;
  }
  // The scene folder is a parameter so that a test can load from a temporary folder while assets
  // still come from the usual root.
  static SceneDocument Load(const std::filesystem::path& scenes, const std::string& file) {
    SceneLoader loader(scenes, Assets::Root(), SceneTypes::Shared());
    auto document = loader.Load(file);
    // A failed load is recorded but does not stop the test; the caller goes on with an empty
    // document.
    EXPECT_TRUE(document) << loader.ErrorText();
    return document ? std::move(*document) : SceneDocument{};
  }
  // The result refers into the object passed in, so that object must outlive it and stay unchanged
  // while it is used.
  static const SceneJson& Child(const SceneJson& object, const std::string& name) {
    for (const SceneJson& child : object.at("children"))
      if (child.at("name") == name) return child;
    // Static, so the returned reference stays valid. A further Child call on this empty object
    // throws at the missing "children" key, which also fails the test.
    static const SceneJson none = SceneJson::object();
    ADD_FAILURE() << "no child " << name;
    return none;
  }
  // A listener cannot be printed, so the code's button shows no binding; the file's does.
  static void DropBindings(SceneJson& j) {
    // Erasing an absent key does nothing, so every object can be treated alike; plain values end
    // the recursion.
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
  // An assertion that stops the test here, because the next line indexes the first root object.
  ASSERT_EQ(fromFile["objects"].size(), 3u);
  const SceneJson& letsGo = Child(Child(fromFile["objects"][0], "AboutUsPanel"), "LetsGo");
  // The bindings are checked before DropBindings removes them from the comparison, and while
  // letsGo still refers to an untouched tree. Array equality also fixes the order: the click
  // sound, then LetsGoOn.
  EXPECT_EQ(letsGo.at("components").at("Button").at("onClick"),
            SceneJson::parse(R"([{"call": "AudioController.PlayButtonClick"}, {"call": "GameLoading.LetsGoOn"}])"));
  DropBindings(fromFile);
  DropBindings(fromCode);
  // The diff is a patch from the code's tree to the file's, so an "add" entry names something only
  // the file has.
  EXPECT_TRUE(fromFile == fromCode) << SceneJson::diff(fromCode, fromFile).dump(1);
}

TEST_F(StartupSceneFiles, WelcomeFromItsFileIsTheTreeTheCodeBuilt) {
  const SceneDocument document = Load(ScenesFolder(), "welcome.json");
  const SceneJson fromFile = Built([&](Engine& e) { BuildSceneDocument(e, document); });
  const SceneJson fromCode = Built(BuildWelcomeInCode);
  // Nothing is dropped first here, so any onClick entry would count in the comparison.
  EXPECT_TRUE(fromFile == fromCode) << SceneJson::diff(fromCode, fromFile).dump(1);
}

TEST_F(StartupSceneFiles, APrintedSceneLoadsBackToTheSameTree) {
  TempFolder folder{"dm_printed"};
  for (const char* file : {"game_loading.json", "welcome.json"}) {
    const SceneDocument document = Load(ScenesFolder(), file);
    const SceneJson printed = Built([&](Engine& e) { BuildSceneDocument(e, document); });
    // The stream is a temporary that closes at the end of this statement, so the whole text is on
    // disk before Load reads it.
    std::ofstream(folder.path() / file) << printed.dump(2);
    const SceneDocument again = Load(folder.path(), file);
    EXPECT_EQ(Built([&](Engine& e) { BuildSceneDocument(e, again); }).dump(2), printed.dump(2)) << file;
  }
}

}  // namespace
}  // namespace dm::test
