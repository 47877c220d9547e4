// Commands as a script reaches them: a click goes where a pointer would (so a covered widget
// cannot be clicked), and every command's words are checked against the arguments it declares.
#include <sstream>

#include <gtest/gtest.h>

#include "platform/automation/automation_driver.h"
#include "platform/host/headless_runner.h"
#include "tests/platform/input/ui_fixture.h"

namespace dm::test {
namespace {

using Events = std::vector<std::string>;

struct DriverCommands : UiFixture {
  HeadlessRunner runner{*engine, clock, 1.0 / 60.0};
  AutomationDriver driver{*engine, runner};
  std::ostringstream out;
  SceneObject* canvas = nullptr;

  DriverCommands() {
    Engine::BuildScope scope(*engine);
    canvas = NewCanvas();
    AddButton(canvas, "Play", {300, 300});
  }
  std::string Error(const std::string& line) {
    out.str("");
    EXPECT_FALSE(driver.RunLine(line, out)) << line;
    const nlohmann::json printed = nlohmann::json::parse(out.str());
    const std::string message = printed.value("error", "");
    return message.substr(message.find(": ") + 2);  // past "line N: "
  }
};

TEST_F(DriverCommands, AClickGoesThroughThePointerRoutingOfTheWindow) {
  ASSERT_TRUE(driver.RunLine("click Canvas/Play", out)) << out.str();
  EXPECT_EQ(events, (Events{"Play.Press", "Play.Release", "Play.Click"}));

  // A panel over the button takes the pointer: no event reaches the button.
  events.clear();
  SceneObject* cover = Blocker(canvas, "Cover");
  EXPECT_EQ(Error("click Canvas/Play"), "click: \"Canvas/Play\" is covered by \"Canvas/Cover\"");
  EXPECT_EQ(Error("press Canvas/Play"), "press: \"Canvas/Play\" is covered by \"Canvas/Cover\"");
  EXPECT_TRUE(events.empty());

  // Uncovered again, a press and a release are a click, as a held mouse button would give.
  cover->SetActive(false);
  ASSERT_TRUE(driver.RunLine("press Canvas/Play", out)) << out.str();
  EXPECT_EQ(events, (Events{"Play.Press"}));
  ASSERT_TRUE(driver.RunLine("release Canvas/Play", out)) << out.str();
  EXPECT_EQ(events, (Events{"Play.Press", "Play.Release", "Play.Click"}));
}

TEST_F(DriverCommands, AWidgetOffTheCanvasOrWithoutSizeCannotBeClicked) {
  {
    Engine::BuildScope scope(*engine);
    Button* loose = engine->CreateObject("Loose")->AddComponent<Button>();
    (void)loose;
    AddButton(canvas, "Flat", {600, 300}, {0, 60});
  }
  EXPECT_EQ(Error("click Loose"), "click: \"Loose\" is not on a canvas");
  EXPECT_EQ(Error("click Canvas/Flat"), "click: \"Canvas/Flat\" has no size on screen");
  EXPECT_TRUE(events.empty());
}

// Usage errors come from what each command declares, for the driver's own commands and for
// commands a host or package adds.
TEST_F(DriverCommands, WordsAreCheckedAgainstTheDeclaredArguments) {
  Events seen;
  driver.RegisterCommand("pick", "pick on|off [COUNT] NAME...   a command with every kind of argument",
                         [&seen](const AutomationDriver::Arguments& args, std::ostream&) {
                           std::string joined;
                           for (const auto& a : args) joined += "<" + a + ">";
                           seen.push_back(joined);
                           return CommandResult::Success();
                         });
  for (const char* good : {"pick on a", "pick off 3 a", "pick on 3 a b c"}) EXPECT_TRUE(driver.RunLine(good, out)) << good;
  EXPECT_EQ(seen, (Events{"<on><a>", "<off><3><a>", "<on><3><a><b><c>"}));

  const struct {
    const char* line;
    const char* usage;
  } cases[] = {
      {"pick", "pick: usage: pick on|off [COUNT] NAME..."},
      {"pick on", "pick: usage: pick on|off [COUNT] NAME..."},
      {"pick maybe a", "pick: usage: pick on|off [COUNT] NAME..."},
      {"frames", "frames: usage: frames N"},
      {"frames 1 2", "frames: usage: frames N"},
      {"help me", "help: usage: help"},
      {"click", "click: usage: click PATH"},
      {"expect-interactable Canvas/Play maybe", "expect-interactable: usage: expect-interactable PATH true|false"},
      {"expect-json save /TotalCash", "expect-json: usage: expect-json QUERY [ARGS...] POINTER VALUE"},
      {"wait-scene Welcome", "wait-scene: usage: wait-scene NAME TIMEOUT"},
      {"wait-text-contains Canvas/Play 1", "wait-text-contains: usage: wait-text-contains PATH TEXT TIMEOUT"},
      {"print", "print: usage: print WHAT [ARGS...]"},
  };
  for (const auto& c : cases) EXPECT_EQ(Error(c.line), c.usage) << c.line;
  EXPECT_EQ(seen.size(), 3u) << "a refused line never reaches its handler";
  EXPECT_TRUE(driver.RunLine("echo", out));
}

}  // namespace
}  // namespace dm::test
