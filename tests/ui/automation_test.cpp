// The effects as a script sees them: the driver's object dump carries anchored positions,
// scales and activity, so a script can follow a notice, a pulse and a sliding panel.
#include <sstream>

#include <gtest/gtest.h>

#include "platform/automation/automation_driver.h"
#include "platform/host/headless_runner.h"
#include "tests/ui/ui_fixture.h"
#include "ui/pop_up_transition.h"
#include "ui/scale_up_down.h"
#include "ui/transition_comunicator.h"
#include "ui/ui_transition.h"

namespace dm::test {
namespace {

struct EffectsScript : UiFixture {
  HeadlessRunner runner{*engine, clock, 1.0 / 60.0};
  AutomationDriver driver{*engine, runner};
  std::ostringstream out;

  EffectsScript() {
    driver.RegisterQuery("sounds", [this](const AutomationDriver::Arguments&) {
      nlohmann::json list = nlohmann::json::array();
      for (const std::string& clip : Sounds()) list.push_back({{"clip", clip}});
      return nlohmann::json{{"sounds", list}};
    });
    Engine::BuildScope scope(*engine);
    SceneObject* notice = Element("Notice", {0, 100});
    notice->SetActive(false);
    notice->AddComponent<PopUpTransition>();
    Element("Pulse", {0, 0})->AddComponent<ScaleUpDown>();
    SceneObject* panel = Ui::CreateStretched(canvas, "Panel");
    panel->SetActive(false);
    auto* communicator = panel->AddComponent<TransitionComunicator>();
    auto* slide = Element("Title", {0, 250}, panel)->AddComponent<UITransition>();
    slide->OutPosition = {0, 900};
    communicator->ChildWithTransitions.push_back(slide->HandleAs<UITransition>());
  }
  void Run(const std::string& script) {
    std::istringstream in(script);
    EXPECT_EQ(driver.Run(in, out), 0) << out.str();
  }
};

TEST_F(EffectsScript, AScriptFollowsTheNoticeThePulseAndThePanel) {
  Frame();  // the first frame starts the pulse; the notice and the panel are shown after it
  engine->Find("Canvas/Notice")->SetActive(true);
  engine->Find("Canvas/Panel")->SetActive(true);
  Run(R"(expect-sounds Transition
frames 12
expect-json object Canvas/Notice /widgets/rect/anchoredPosition/1 -20
expect-json object Canvas/Panel/Title /widgets/rect/anchoredPosition/1 770
frames 48
expect-json object Canvas/Pulse /localScale/1 10
expect-json object Canvas/Panel/Title /widgets/rect/anchoredPosition/1 250
advance 1.3
expect-inactive Canvas/Notice
expect-json object Canvas/Notice /widgets/rect/anchoredPosition/1 100
)");
}

}  // namespace
}  // namespace dm::test
