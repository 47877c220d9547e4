/*
 * Gives scene tests real JSON files to load, and a component type with single references, lists of
 * references, a plain field and operations. Building a SceneFolder registers the types and then
 * writes styles.json; a test adds its own files with Write, then takes a SceneLoader from Loader,
 * which is handed the same shared type table.
 */
#pragma once
// A scenes folder of its own with the shared styles, and a small controller type whose table
// the files are checked against.
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/graphic.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_types.h"
#include "tests/platform/engine/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace dm::test {

struct PanelController : Component {
  ObjectHandle Target;
  ComponentHandle<Text> Label;
  std::vector<ComponentHandle<Text>> Labels;
  std::vector<ObjectHandle> Panels;
  int Opened = 0;
  std::string Back;
  float Level = 0.0f;
  void Open() { ++Opened; }
  void BackFrom(std::string panel) { Back = std::move(panel); }
  void SetLevel(float level) { Level = level; }
};

inline void RegisterTestSceneTypes() {
  RegisterPlatformSceneTypes();
  // The loader tests expect the offered operations to read "Open, BackFrom", so their order
  // matters.
  SceneTypes::Shared()
      .Define<PanelController>("PanelController")
      .Ref("Target", &PanelController::Target)
      .Ref("Label", &PanelController::Label)
      .Ref("Labels", &PanelController::Labels)
      .Ref("Panels", &PanelController::Panels)
      .Field("Opened", &PanelController::Opened)
      .Operation("Open", &PanelController::Open)
      .Operation("BackFrom", &PanelController::BackFrom)
      .Operation("SetLevel", &PanelController::SetLevel);
}

struct SceneFolder {
  TempFolder folder{"dm_scenes"};
  SceneFolder() {
    RegisterTestSceneTypes();
    Write("styles.json", R"({
  // a comment is allowed
  "button": {"components": {"Image": {"Shape": "RoundedRectangle"}, "Button": {}}},
  "button.primary": {"extends": "button", "components": {"Image": {"Color": "#3FA34D"}}}
})");
  }
  void Write(const std::string& name, const std::string& text) const {
    // An ofstream does not create folders, so a name such as "pieces/a.json" needs its parent made
    // first.
    std::filesystem::create_directories((folder.path() / name).parent_path());
    // The temporary stream closes at the end of the statement, so the text is written out before a
    // loader opens the file.
    std::ofstream(folder.path() / name) << text;
  }
  SceneLoader Loader() const { return SceneLoader(folder.path(), folder.path(), SceneTypes::Shared()); }
};

}  // namespace dm::test
