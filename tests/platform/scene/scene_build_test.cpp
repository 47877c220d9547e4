// Scenes built from files: references resolved whatever the order of the file, buttons bound
// through the controller's table, `call` through the same table, the round trip through the
// printer, and an engine that keeps its scene when the new one's files are broken and picks
// up edited files on a reload.
#include <sstream>

#include "platform/assets/asset_data.h"
#include "platform/automation/automation_driver.h"
#include "platform/engine/button.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/slider.h"
#include "platform/host/headless_runner.h"
#include "platform/input/input_state.h"
#include "platform/scene/scene_automation.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_files.h"
#include "platform/scene/scene_printer.h"
#include "platform/scene/scene_reload_key.h"
#include "tests/platform/scene/scene_fixture.h"

namespace dm::test {
namespace {

// The controller comes first and names objects further down; the button calls it.
const char* kMenu = R"({"objects": [
  {"name": "Controller", "components": {"PanelController": {"Target": "Canvas/Panel", "Label": "Canvas/Panel/Title",
    "Labels": ["Canvas/Panel/Title", "./../Canvas/Panel/Title"], "Panels": {"children": "Canvas/Panel"}}}},
  {"name": "Canvas", "layer": 5, "rect": {}, "components": {"Canvas": {"SortOrder": 2}}, "children": [
    {"name": "Panel", "active": false, "rect": {"stretch": [10, 20, 30, 40]}, "children": [
      {"name": "Title", "tag": "Heading", "rect": {"anchor": [0.5, 1], "position": [0, -20], "size": [600, 60]},
       "components": {"Text": {"Content": "Settings", "FontSize": 40, "Color": "#FFF4E0@0.9"},
                      "Outline": {"EffectDistance": [3, 3]}, "Shadow": {"EffectColor": "#00000080"}}},
      {"name": "Back", "style": "button.primary", "rect": {"anchor": [0, 0], "size": [200, 60]},
       "components": {"Button": {"onClick": [{"call": "Controller.Open"}, {"call": "Controller.BackFrom", "arg": "Settings"}]}}},
      {"name": "Level", "rect": {}, "components": {"Slider": {"onValueChanged": {"call": "Controller.SetLevel"}}}}
    ]}
  ]},
  {"name": "Prop", "position": [1, 2, 3], "rotation": [10, 30, 0], "scale": [2, 2, 2],
   "components": {"BoxCollider": {"Size": [1, 2, 3], "IsTrigger": true}}}
]})";

// Writes scene files to a folder of its own and parses them with a loader on that folder; the
// tests then build the document into the fixture's engine.
struct SceneBuild : EngineFixture {
  SceneFolder folder;

  SceneDocument Load(const std::string& file) {
    // A new loader for each file, so the error text below concerns this file only.
    SceneLoader loader = folder.Loader();
    auto document = loader.Load(file);
    // ASSERT works only in functions returning void. A failed load is recorded here and the test
    // goes on with an empty document.
    EXPECT_TRUE(document) << loader.ErrorText();
    return document ? std::move(*document) : SceneDocument{};
  }
};

TEST_F(SceneBuild, ReferencesResolveInAnyOrderAndButtonsCallTheControllersTable) {
  folder.Write("menu.json", kMenu);
  BuildSceneDocument(*engine, Load("menu.json"));
  auto* controller = engine->Find("Controller")->GetComponent<PanelController>();
  SceneObject* panel = engine->Find("Canvas/Panel");
  ASSERT_TRUE(controller && panel);
  EXPECT_EQ(controller->Target.Get(), panel);
  // The file gives an object's path but the field refers to a component, so the object that owns
  // the component is compared.
  EXPECT_EQ(&controller->Label.Get()->Object(), engine->Find("Canvas/Panel/Title"));
  ASSERT_EQ(controller->Labels.size(), 2u);
  // The path starts at the controller, steps up to the root and then down through Canvas, and must
  // reach the same component as the full path.
  EXPECT_EQ(controller->Labels[1].Get(), controller->Label.Get());  // a relative path too
  // The file names only the parent, and the list is filled from its children: Title, Back and
  // Level.
  ASSERT_EQ(controller->Panels.size(), 3u);                         // the children, in order
  EXPECT_EQ(controller->Panels[0].Get(), engine->Find("Canvas/Panel/Title"));
  EXPECT_EQ(controller->Panels[1].Get(), engine->Find("Canvas/Panel/Back"));
  EXPECT_FALSE(panel->ActiveSelf());
  // Only Canvas sets a layer in the file; Title sits two levels below it.
  EXPECT_EQ(engine->Find("Canvas/Panel/Title")->Layer(), 5);  // a layer is inherited
  EXPECT_EQ(engine->Find("Canvas/Panel/Title")->Tag(), "Heading");

  // The panel is inactive in the file, so it is switched on before its button is clicked.
  panel->SetActive(true);
  // One click runs both entries of onClick: Open without an argument, then BackFrom with the
  // "Settings" given in the file.
  ASSERT_TRUE(engine->Find("Canvas/Panel/Back")->GetComponent<Button>()->Click());
  EXPECT_EQ(controller->Opened, 1);
  EXPECT_EQ(controller->Back, "Settings");
  // A slider passes its value to what it is bound to.
  engine->Find("Canvas/Panel/Level")->GetComponent<Slider>()->SetValue(0.25f);
  // The file's binding has no argument of its own, so 0.25 can only have come from the slider.
  EXPECT_FLOAT_EQ(controller->Level, 0.25f);
}

TEST_F(SceneBuild, CallRunsADeclaredOperationWithItsArgumentTypeAndRefusesTheRest) {
  folder.Write("menu.json", kMenu);
  BuildSceneDocument(*engine, Load("menu.json"));
  HeadlessRunner runner{*engine, clock, 1.0 / 60.0};
  AutomationDriver driver{*engine, runner};
  // Adds the scene commands, `call` among them, to the driver, so it must come before the first
  // line is run.
  RegisterSceneAutomation(driver);
  auto* controller = engine->Find("Controller")->GetComponent<PanelController>();

  std::ostringstream out;
  EXPECT_TRUE(driver.RunLine("call Controller.BackFrom Garage", out)) << out.str();
  EXPECT_TRUE(driver.RunLine("call Controller.Open", out)) << out.str();
  EXPECT_EQ(controller->Back, "Garage");
  EXPECT_EQ(controller->Opened, 1);

  // One line for each way to fail: an argument too many, one missing, an unknown operation, an
  // unknown object, and a target without an operation. The scene name is empty because the
  // document was built directly, not loaded as a registered scene.
  const std::vector<std::pair<std::string, std::string>> refused = {
      {"call Controller.Open now", "PanelController.Open takes no argument; given \"now\""},
      {"call Controller.BackFrom", "PanelController.BackFrom takes a string; none given"},
      {"call Controller.Close", "\"Controller\" has no operation \"Close\"; it offers PanelController.Open, PanelController.BackFrom"},
      {"call Nowhere.Open", "no object at \"Nowhere\" in scene \"\", and no service of that name"},
      {"call Controller", "\"Controller\" is not PATH.Operation"},
  };
  for (const auto& [line, message] : refused) {
    std::ostringstream failure;
    EXPECT_FALSE(driver.RunLine(line, failure)) << line;
    // The driver answers in JSON. If there is no "error" field, the empty default makes the search
    // below fail with the line shown, instead of throwing.
    const std::string error = nlohmann::json::parse(failure.str()).value("error", "");
    // A search for part of the text, so the list of offered operations may go on after BackFrom;
    // the controller has SetLevel as well.
    EXPECT_NE(error.find(message), std::string::npos) << line << "\n" << error;
  }
  // Still 1 from the good call above: the refused "Open now" must not have run the operation
  // before complaining.
  EXPECT_EQ(controller->Opened, 1);
}

// Load, print as a scene file, load the printed form: the same tree, printed the same.
TEST_F(SceneBuild, APrintedSceneLoadsBackToTheSameTree) {
  folder.Write("menu.json", kMenu);
  BuildSceneDocument(*engine, Load("menu.json"));
  const SceneJson printed = PrintScene(*engine);
  folder.Write("printed.json", printed.dump(2));

  // A second engine with its own clock, so no reference in the printed file can resolve to an
  // object of the first tree.
  SimulatedClock otherClock;
  Engine other(otherClock);
  BuildSceneDocument(other, Load("printed.json"));
  // Equal text also means equal order of objects and fields. It cannot show something the printer
  // drops both times, so the checks below look at single values.
  EXPECT_EQ(PrintScene(other).dump(2), printed.dump(2));

  // The printed form is what the file says, in the file's own words.
  const SceneJson& title = printed["objects"][1]["children"][0]["children"][0];
  // The alpha keeps its decimal form because 0.9 of 255 is 229.5, not a whole byte, so two hex
  // digits could not hold it. The shadow's 80 is 128 and can stay in hex.
  EXPECT_EQ(title["components"]["Text"]["Color"], "#FFF4E0@0.9");
  EXPECT_EQ(title["components"]["Shadow"]["EffectColor"], "#00000080");
  EXPECT_EQ(printed["objects"][0]["components"]["PanelController"]["Label"], "Canvas/Panel/Title");
  // The file's "children" shorthand is not kept; the list is printed as the full paths it resolved
  // to.
  EXPECT_EQ(printed["objects"][0]["components"]["PanelController"]["Panels"],
            SceneJson::parse(R"(["Canvas/Panel/Title", "Canvas/Panel/Back", "Canvas/Panel/Level"])"));
  EXPECT_EQ(printed["objects"][1]["children"][0]["children"][1]["components"]["Button"]["onClick"][1]["arg"], "Settings");
  // Compared exactly, so an angle that came back as 29.999998 would fail.
  EXPECT_EQ(printed["objects"][2]["rotation"], SceneJson::parse("[10.0, 30.0, 0.0]"));
}

// Points the process-wide asset root at a temporary folder for one test and puts the old root back
// afterwards, so that later tests find their own assets.
struct SceneFiles : EngineFixture {
  TempFolder assets{"dm_assets"};
  // Member initialisers run before the constructor's body, so this holds the root from before
  // SetRoot below.
  std::filesystem::path savedRoot = Assets::Root();
  SceneFiles() {
    RegisterTestSceneTypes();
    Assets::SetRoot(assets.path());
    // Opening a file for writing does not create its folder and would fail without a word, so the
    // folder comes first.
    std::filesystem::create_directories(assets.path() / "scenes");
    std::ofstream(assets.path() / "scenes" / "styles.json") << "{}";
  }
  ~SceneFiles() override { Assets::SetRoot(savedRoot); }
  // Replaces the earlier text. The stream is a temporary, closed at the end of the statement, so
  // the new text is on disk before the next call reads it.
  void Write(const std::string& text) const { std::ofstream(assets.path() / "scenes" / "menu.json") << text; }
  std::string TitleText() const {
    SceneObject* title = engine->Find("Canvas/Title");
    // A missing title gives "(none)", so a lost scene shows up as a failed comparison and not as a
    // crash.
    return title ? title->GetComponent<Text>()->Content : "(none)";
  }
  // The title goes into the JSON as it stands, so it must not contain quotes or backslashes.
  static std::string Menu(const std::string& title) {
    return R"({"objects": [{"name": "Canvas", "rect": {}, "children": [
      {"name": "Title", "rect": {}, "components": {"Text": {"Content": ")" + title + R"("}}}]}]})";
  }
};

TEST_F(SceneFiles, ABrokenSceneDoesNotLoadAndSaysWhyAndAReloadPicksUpEdits) {
  RegisterSceneFile(*engine, "Menu", "menu.json");
  Write(Menu("Garage"));
  ASSERT_TRUE(engine->LoadSceneNow("Menu"));
  EXPECT_EQ(TitleText(), "Garage");

  // A typo: nothing else happens, the old scene stays.
  Write(R"({"objects": [{"name": "Canvas", "rect": {}, "components": {"Text": {"Contents": "x"}}}]})");
  // Drops the lines of the first load, so the three counted below belong to the reload.
  logLines.clear();
  // True although the file is broken: it means the reload was accepted, and the errors are looked
  // for only after the next frame.
  EXPECT_TRUE(ReloadCurrentScene(*engine));
  Frame();
  EXPECT_EQ(TitleText(), "Garage");
  // ASSERT, because the lines are indexed below.
  ASSERT_EQ(logLines.size(), 3u);
  EXPECT_EQ(logLines[0], "[scene] reloading \"Menu\" from its files");
  // rfind with position 0 tests for a prefix, so the message may go on after the field's name. It
  // gives the file, its line and the path inside the JSON.
  EXPECT_EQ(logLines[1].rfind("[scene] menu.json:1 (/objects/0/components/Text/Contents): unknown field \"Contents\"", 0), 0u)
      << logLines[1];
  EXPECT_EQ(logLines[2], "[engine] cannot load scene \"Menu\": it has errors (above); the current scene stays");

  Write(Menu("Workshop"));
  EXPECT_TRUE(ReloadCurrentScene(*engine));
  Frame();
  EXPECT_EQ(TitleText(), "Workshop");
  // A reload keeps the registered name; only the content is new.
  EXPECT_EQ(engine->ActiveSceneName(), "Menu");
}

TEST_F(SceneFiles, PreparingReadsAheadAndBuildsNothingAndRefusesWhatCannotLoad) {
  RegisterSceneFile(*engine, "Menu", "menu.json");
  EXPECT_FALSE(engine->PrepareScene("Garage")) << "unknown";
  Write(R"({"objects": [{"name": "Canvas", "rect": {}, "components": {"Text": {"Contents": "x"}}}]})");
  // Preparing already reads and checks the file, so a mistake shows here and not first at the
  // load.
  EXPECT_FALSE(engine->PrepareScene("Menu")) << "its file has errors";
  Write(Menu("Garage"));
  // The same scene was refused just before; once its file is mended it must be accepted, so a
  // refusal must not stick.
  ASSERT_TRUE(engine->PrepareScene("Menu"));
  EXPECT_EQ(engine->ActiveSceneName(), "") << "readying builds nothing";
  EXPECT_EQ(engine->Find("Canvas"), nullptr);
  ASSERT_TRUE(engine->LoadSceneNow("Menu"));
  EXPECT_EQ(TitleText(), "Garage");
}

TEST_F(SceneFiles, F5ReloadsTheCurrentSceneFromItsFiles) {
  InstallSceneReloadKey(*engine);
  RegisterSceneFile(*engine, "Menu", "menu.json");
  Write(Menu("Garage"));
  ASSERT_TRUE(engine->LoadSceneNow("Menu"));
  Write(Menu("Workshop, wider"));
  Frame();
  EXPECT_EQ(TitleText(), "Garage");  // an edit alone changes nothing
  // The key is put straight into the shared input state, as no window delivers events here.
  InputState::Current().KeysPressed.insert("F5");
  // One frame has to be enough both to notice the key and to load the edited scene.
  Frame();
  // The input state outlives this test, so a key left pressed would reach later ones.
  InputState::Current().ReleaseAll();
  EXPECT_EQ(TitleText(), "Workshop, wider");
}

}  // namespace
}  // namespace dm::test
