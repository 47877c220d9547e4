// The strict loader: each broken file gives one message naming the file, the line, the JSON
// pointer and what was expected, and no document.
#include "tests/platform/scene/scene_fixture.h"

namespace dm::test {
namespace {

// One row of the table below. Files holds pairs of name and text, Message is the start of the
// single error the load must leave, and Case names the row when a check fails.
struct BrokenFile {
  const char* Case;
  std::vector<std::pair<std::string, std::string>> Files;  // the scene is "scene.json"
  std::string Message;
};

// One object per line, so each message's line is the object's own.
std::string Scene(const std::string& objects) { return "{\"objects\": [\n" + objects + "\n]}"; }

const std::string kPanel = R"({"name": "Canvas", "rect": {}, "components": {"Canvas": {}}, "children": [
{"name": "Label", "rect": {}, "components": {"Text": {"Content": "hi"}}}]})";

// Rows expect exactly one error, so they also check that a mistake does not set off further ones.
// The pointer goes as deep as the mistake: a bad entry of a list ends in its index (Panels/1), an
// unknown operation ends in /call, and a file that does not parse has no pointer.
TEST(SceneLoader, EachBrokenFileSaysWhereAndWhatWasExpected) {
  const std::vector<BrokenFile> cases = {
      {"unknown field",
       {{"scene.json", Scene(R"({"name": "A", "components": {"Text": {"FontSze": 20}}})")}},
       "scene.json:2 (/objects/0/components/Text/FontSze): unknown field \"FontSze\" of Text; expected one of "
       "Content, Color, RaycastTarget, FontSize, Alignment, Face, Wrap, LineSpacing"},
      {"wrong type",
       {{"scene.json", Scene(R"({"name": "A", "components": {"Text": {"FontSize": "big"}}})")}},
       "scene.json:2 (/objects/0/components/Text/FontSize): field \"FontSize\" of Text is \"big\"; expected a number"},
      {"wrong colour",
       {{"scene.json", Scene(R"({"name": "A", "components": {"Image": {"Color": "#12345"}}})")}},
       "scene.json:2 (/objects/0/components/Image/Color): field \"Color\" of Image is \"#12345\"; expected a colour "
       "(\"#RRGGBB\", \"#RRGGBBAA\", \"#RRGGBB@ALPHA\" or [r, g, b, a])"},
      {"wrong enum",
       {{"scene.json", Scene(R"({"name": "A", "components": {"Text": {"Alignment": "Middle"}}})")}},
       "scene.json:2 (/objects/0/components/Text/Alignment): field \"Alignment\" of Text is \"Middle\"; expected one of "
       "UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight"},
      {"unknown component",
       {{"scene.json", Scene(R"({"name": "A", "components": {"Imag": {}}})")}},
       "scene.json:2 (/objects/0/components/Imag): unknown component \"Imag\"; expected one of "},
      {"unknown object key",
       {{"scene.json", Scene(R"({"name": "A", "colour": 1})")}},
       "scene.json:2 (/objects/0/colour): unknown key \"colour\" of an object; expected one of name, tag, layer, active, "
       "position, rotation, scale, rect, components, children, include, style, override, generate, params"},
      {"missing reference",
       {{"scene.json", Scene(kPanel + ",\n" + R"({"name": "C", "components": {"PanelController": {"Target": "Canvas/Nope"}}})")}},
       "scene.json:4 (/objects/1/components/PanelController/Target): reference \"Target\" of PanelController: no object "
       "at \"Canvas/Nope\" in this scene"},
      {"reference to an object without the component",
       {{"scene.json", Scene(kPanel + ",\n" + R"({"name": "C", "components": {"PanelController": {"Label": "Canvas"}}})")}},
       "scene.json:4 (/objects/1/components/PanelController/Label): reference \"Label\" of PanelController: \"Canvas\" "
       "has no Text"},
      {"missing entry of a list of references",
       {{"scene.json", Scene(kPanel + ",\n" + R"({"name": "C", "components": {"PanelController": {"Panels": ["Canvas", "Canvas/Nope"]}}})")}},
       "scene.json:4 (/objects/1/components/PanelController/Panels/1): reference \"Panels\" [1] of PanelController: no "
       "object at \"Canvas/Nope\" in this scene"},
      {"entry of a list of references without the component",
       {{"scene.json", Scene(kPanel + ",\n" + R"({"name": "C", "components": {"PanelController": {"Labels": ["Canvas/Label", "Canvas"]}}})")}},
       "scene.json:4 (/objects/1/components/PanelController/Labels/1): reference \"Labels\" [1] of PanelController: "
       "\"Canvas\" has no Text"},
      {"children of a missing object",
       {{"scene.json", Scene(kPanel + ",\n" + R"({"name": "C", "components": {"PanelController": {"Panels": {"children": "Nope"}}}})")}},
       "scene.json:4 (/objects/1/components/PanelController/Panels/children): reference \"Panels\" (children) of "
       "PanelController: no object at \"Nope\" in this scene"},
      {"list of references written as one path",
       {{"scene.json", Scene(kPanel + ",\n" + R"({"name": "C", "components": {"PanelController": {"Panels": "Canvas"}}})")}},
       "scene.json:4 (/objects/1/components/PanelController/Panels): field \"Panels\" of PanelController is \"Canvas\"; "
       "expected a list of object paths, or {\"children\": PATH}"},
      {"unknown operation",
       {{"scene.json", Scene(std::string(R"({"name": "C", "components": {"PanelController": {}}},)") + "\n" +
                             R"({"name": "B", "rect": {}, "components": {"Button": {"onClick": {"call": "C.Close"}}}})")}},
       "scene.json:3 (/objects/1/components/Button/onClick/call): unknown operation \"Close\" on \"C\"; it offers Open, "
       "BackFrom"},
      {"operation argument of the wrong type",
       {{"scene.json", Scene(std::string(R"({"name": "C", "components": {"PanelController": {}}},)") + "\n" +
                             R"({"name": "B", "components": {"Button": {"onClick": {"call": "C.BackFrom", "arg": 3}}}})")}},
       "scene.json:3 (/objects/1/components/Button/onClick/call): operation PanelController.BackFrom takes a string; given 3"},
      {"argument given to a call of a value signal",
       {{"scene.json", Scene(std::string(R"({"name": "C", "components": {"PanelController": {}}},)") + "\n" +
                             R"({"name": "S", "components": {"Slider": {"onValueChanged": {"call": "C.SetLevel", "arg": 1}}}})")}},
       "scene.json:3 (/objects/1/components/Slider/onValueChanged/call): \"onValueChanged\" passes its value to the "
       "operation; a call there takes no \"arg\""},
      {"value signal bound to an operation of another argument",
       {{"scene.json", Scene(std::string(R"({"name": "C", "components": {"PanelController": {}}},)") + "\n" +
                             R"({"name": "S", "components": {"Slider": {"onValueChanged": {"call": "C.BackFrom"}}}})")}},
       "scene.json:3 (/objects/1/components/Slider/onValueChanged/call): operation PanelController.BackFrom takes a "
       "string; \"onValueChanged\" passes a number"},
      {"call to nothing",
       {{"scene.json", Scene(R"({"name": "B", "components": {"Button": {"onClick": {"call": "Menu.Open"}}}})")}},
       "scene.json:2 (/objects/0/components/Button/onClick/call): no object at \"Menu\" in this scene, and no service of "
       "that name"},
      {"bad style",
       {{"scene.json", Scene(R"({"name": "B", "style": "button.secondary"})")}},
       "scene.json:2 (/objects/0/style): unknown style \"button.secondary\"; styles.json has button, button.primary"},
      {"include cycle",
       {{"scene.json", Scene(R"({"include": "pieces/a"})")},
        {"pieces/a.json", R"({"name": "A", "children": [{"include": "pieces/b"}]})"},
        {"pieces/b.json", R"({"name": "B", "children": [
  {"include": "pieces/a"}]})"}},
       "pieces/b.json:2 (/children/0/include): include cycle: scene.json -> pieces/a.json -> pieces/b.json -> pieces/a.json"},
      {"missing piece",
       {{"scene.json", Scene(R"({"include": "pieces/gone"})")}},
       "scene.json:2 (/objects/0/include): cannot open \"pieces/gone.json\" (looked in "},
      // The JSON reader ends a // comment at a NUL byte as at a line break; finding the line
      // of the error below once scanned on for ever (a fuzzer's input).
      {"a comment ended by a NUL byte",
       {{"scene.json", std::string("{\"objects\": [\n{\"name\": \"A\", \"components\": {\"Button\": {\n// x") + '\0' +
                           "\"onClick\": [\n{\"call\": \"A.Nope\"}]}}}\n]}"}},
       "scene.json:4 (/objects/0/components/Button/onClick/0/call): "},
      {"missing data value",
       {{"scene.json", Scene(R"({"name": "A", "components": {"Text": {"Content": {"data": "data/d.json#/Nope"}}}})")},
        {"data/d.json", R"({"Yes": "here"})"}},
       "scene.json:2 (/objects/0/components/Text/Content): \"data/d.json\" has no value at /Nope"},
      {"not JSON",
       {{"scene.json", "{\"objects\": [\n{\"name\": \"A\",,}\n]}"}},
       "scene.json:2: not valid JSON: "},
      // Past the range of a double: the parser throws something other than a parse error.
      {"a number too big",
       {{"scene.json", "{\"objects\": [\n{\"name\": \"A\", \"rect\": {\"size\": [6E66666, 1]}}\n]}"}},
       "scene.json: not valid JSON: "},
  };
  for (const BrokenFile& c : cases) {
    // A new folder per row, so a pieces/a.json written for one row cannot be found by another. The
    // constructor also registers the types again each time, so registration has to stand being
    // repeated.
    SceneFolder folder;
    for (const auto& [name, text] : c.Files) folder.Write(name, text);
    // A new loader too, so the count of errors covers this row's load alone.
    SceneLoader loader = folder.Loader();
    EXPECT_FALSE(loader.Load("scene.json").has_value()) << c.Case;
    // ASSERT and not EXPECT, because the next check reads Errors()[0]. It leaves the whole test,
    // so the rows after a failing one are not run.
    ASSERT_EQ(loader.Errors().size(), 1u) << c.Case << "\n" << loader.ErrorText();
    // Messages that go on to list the machine's folder or every type are checked up to there.
    EXPECT_EQ(loader.Errors()[0].substr(0, c.Message.size()), c.Message) << c.Case;
  }
}

// Three mistakes in two objects: the unknown field FontSze, Wrap given a number, and the unknown
// style "nope". The loader has to carry on past the first one, both within a component and on to
// the next object.
TEST(SceneLoader, EveryErrorOfAFileIsReportedAtOnce) {
  SceneFolder folder;
  folder.Write("scene.json", Scene(R"({"name": "A", "components": {"Text": {"FontSze": 20, "Wrap": 1}}},)"
                                   "\n" R"({"name": "B", "style": "nope"})"));
  SceneLoader loader = folder.Loader();
  EXPECT_FALSE(loader.Load("scene.json"));
  // The errors are counted but not read, so this test fixes neither their order nor their wording.
  EXPECT_EQ(loader.Errors().size(), 3u) << loader.ErrorText();
}

// One object is built from four layers: the style "button", the style "button.primary" that
// extends it, the piece, and the object that includes the piece. The checks pick values that come
// from different layers, so a layer that is dropped or applied in the wrong order shows up.
TEST(SceneLoader, PiecesStylesAndOverridesFoldIntoOneTree) {
  SceneFolder folder;
  // The piece brings a name, a size, a style and a child saying "OK". The includer replaces the
  // name, the style and the child's text, but leaves the size alone.
  folder.Write("pieces/button.json", R"({"name": "Button", "rect": {"size": [200, 60]}, "style": "button",
    "children": [{"name": "Text", "rect": {"stretch": [0, 0, 0, 0]}, "components": {"Text": {"Content": "OK"}}}]})");
  // The key under "override" is the name of a child object, while the "Text" inside "components"
  // is the component type. The rect here gives no size, so the two rects must be merged key by key
  // for the piece's [200, 60] to survive.
  folder.Write("scene.json", Scene(R"({"include": "pieces/button", "name": "Go", "style": "button.primary",
    "rect": {"anchor": [0.5, 0], "position": [0, 28]},
    "override": {"Text": {"components": {"Text": {"Content": "GO"}}}}})"));
  SceneLoader loader = folder.Loader();
  auto document = loader.Load("scene.json");
  // ErrorText tells why a load failed; the test has to stop here because document is dereferenced
  // next.
  ASSERT_TRUE(document) << loader.ErrorText();
  ASSERT_EQ(document->Roots.size(), 1u);
  SceneNode& go = document->Roots[0];
  EXPECT_EQ(go.Name, "Go");
  ASSERT_TRUE(go.Rect);
  EXPECT_EQ(go.Rect->Size, glm::vec2(200, 60));  // from the piece
  // The includer writes an anchor and no pivot: anchor [0.5, 0] is expected to set the pivot to
  // the same point.
  EXPECT_EQ(go.Rect->Pivot, glm::vec2(0.5f, 0.0f));  // from the includer
  // These are Image and Button from the base style. The extending style names Image again, which
  // must add Color to the existing entry and not make a third component.
  ASSERT_EQ(go.Components.size(), 2u);
  EXPECT_EQ(go.Components[0].Type->Name, "Image");
  EXPECT_EQ(go.Components[0].FindField("Shape")->Value, "RoundedRectangle");  // the base style
  EXPECT_EQ(go.Components[0].FindField("Color")->Value, "#3FA34D");           // the extending style
  // at() throws when the child or its component is missing, so that shows as a failed test and not
  // as a read past the end.
  EXPECT_EQ(go.Children.at(0).Components.at(0).FindField("Content")->Value, "GO");
}

TEST(SceneLoader, LinesOfPointersSkipCommentsAndStrings) {
  // By line: 1 opens the object, 2 is a comment holding a false "a", 3 has the real "a" and the
  // first entry of "b", 4 has the second entry, and 5 has a commented "c" followed by the real
  // one, whose string contains an escaped quote.
  const std::string text = "{\n  // \"a\": 1\n  \"a\": {\"b\": [1,\n 2]},\n  /* \"c\" */ \"c\": \"x\\\"y\"\n}";
  EXPECT_EQ(LineOfPointer(text, "/a"), 3);
  // Indexes count from 0, so /a/b/1 is the value 2, which sits one line below its key.
  EXPECT_EQ(LineOfPointer(text, "/a/b/1"), 4);
  EXPECT_EQ(LineOfPointer(text, "/c"), 5);
  // 0 means not found, as real lines start at 1.
  EXPECT_EQ(LineOfPointer(text, "/d"), 0);
}

}  // namespace
}  // namespace dm::test
