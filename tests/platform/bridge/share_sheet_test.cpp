// The desktop's answer to the Android share intent: the sheet, the clipboard hook, the mail
// link, and intents that no desktop app takes.
#include <memory>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/automation/automation_driver.h"
#include "platform/bridge/android_activity.h"
#include "platform/bridge/bridge_automation.h"
#include "platform/bridge/clipboard.h"
#include "platform/bridge/desktop_share_sheet.h"
#include "platform/bridge/url_opener.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/host/headless_runner.h"
#include "tests/support/script_lines.h"

namespace dm::test {
namespace {

using Android::Intent;

// Fixture for the share tests. The members stand in dependency order: the engine takes the clock,
// the runner takes both, and the driver takes engine and runner, so moving one breaks
// construction.
class ShareSheet : public ::testing::Test {
 protected:
  SimulatedClock clock;
  Engine engine{clock};
  HeadlessRunner runner{engine, clock, 1.0 / 32.0};
  AutomationDriver driver{engine, runner};

  // The opener, clipboard hook and activity are reached through statics and so outlive a single
  // test. They are reset here so that counts and indexes in a test start from nothing. With
  // launching off, a mail link is recorded without starting a program.
  ShareSheet() {
    RegisterBridgeAutomation(driver);
    UrlOpener::SetLaunchEnabled(false);
    UrlOpener::ClearHistory();
    ClearClipboardRecord();
    SetClipboardHandler({});
    Android::SetCurrentActivity(nullptr);
    Android::DesktopActivity::Get().ClearStartedIntents();
  }
  // A handler may hold references to a test's locals, so it is taken out before the next test can
  // reach it.
  ~ShareSheet() override {
    SetClipboardHandler({});
    UrlOpener::ClearHistory();
  }
  void Run(const std::string& line) { RunScriptLine(driver, line); }
  // The space and ampersand in the subject matter to the mail test, which expects both to be
  // percent-encoded.
  static Intent PlainTextShare(std::string text) {
    Intent intent;
    intent.setAction(Intent::ACTION_SEND);
    intent.setType("text/plain");
    intent.putExtra(Intent::EXTRA_SUBJECT, "Cargo & mud");
    intent.putExtra(Intent::EXTRA_TITLE, "Dunmarrow");
    intent.putExtra(Intent::EXTRA_TEXT, std::move(text));
    return intent;
  }
};

TEST_F(ShareSheet, APlainTextSendOpensTheSheetAndCopiesThroughTheClipboardHook) {
  std::vector<std::string> copied;
  // Captured by reference, so flipping it later changes what the installed handler reports without
  // installing another.
  bool clipboardWorks = true;
  SetClipboardHandler([&](std::string text) {
    copied.push_back(text);
    return clipboardWorks;
  });
  Android::CurrentActivity().startActivity(PlainTextShare("Try it: https://dunmarrow.example/"));
  runner.RunOneFrame();

  SceneObject* sheet = engine.Find("ShareSheet");
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->GetComponent<Canvas>()->SortOrder, kShareSheetSortOrder);
  Run("expect-text ShareSheet/Card/Title Dunmarrow");
  Run("expect-text ShareSheet/Card/Subject \"Cargo & mud\"");
  Run("expect-text ShareSheet/Card/Message/Text \"Try it: https://dunmarrow.example/\"");

  Run("click ShareSheet/Card/CopyMessage");
  // Comparing the whole vector also catches a click that copies twice.
  EXPECT_EQ(copied, std::vector<std::string>{"Try it: https://dunmarrow.example/"});
  Run("expect-text-contains ShareSheet/Card/Notice \"on your clipboard\"");
  Run("expect-json clipboard /text \"Try it: https://dunmarrow.example/\"");

  // The handler still receives the text but now returns false, and the sheet must replace its
  // success notice with the failure one.
  clipboardWorks = false;
  Run("click ShareSheet/Card/CopyMessage");
  Run("expect-text-contains ShareSheet/Card/Notice \"could not be reached\"");

  Run("click ShareSheet/Card/Close");
  // Queued destruction takes effect at the end of a frame, so one passes before the lookup.
  runner.RunOneFrame();
  EXPECT_EQ(engine.Find("ShareSheet"), nullptr);
}

TEST_F(ShareSheet, SendByMailOpensAnEncodedMailLink) {
  // The message mixes characters that would change a mail link if left raw: a bare & would start
  // another field, and a bare % would read as the start of an escape. Spaces must become %20, and
  // the line break %0A.
  Android::CurrentActivity().startActivity(PlainTextShare("Haul it & win? 100%\nhttps://dunmarrow.example/"));
  Run("click ShareSheet/Card/SendByMail");
  const auto history = UrlOpener::History();
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0].Url,
            "mailto:?subject=Cargo%20%26%20mud&body=Haul%20it%20%26%20win%3F%20100%25%0Ahttps%3A%2F%2Fdunmarrow.example%2F");
  EXPECT_TRUE(history[0].Accepted);  // the line break travels encoded, so the opener takes it
  Run("expect-text-contains ShareSheet/Card/Notice \"mail app should open\"");
}

TEST_F(ShareSheet, ASecondShareReusesTheOpenSheetAndOtherIntentsFindNoApp) {
  Android::CurrentActivity().startActivity(PlainTextShare("first"));
  Android::CurrentActivity().startActivity(PlainTextShare("second"));
  runner.RunOneFrame();
  int sheets = 0;
  // Each comparison adds 0 or 1. Counting the roots exposes a duplicate sheet, which a lookup by
  // name returning one object would hide.
  for (SceneObject* root : engine.RootObjects()) sheets += root->Name() == "ShareSheet";
  EXPECT_EQ(sheets, 1);
  Run("expect-text ShareSheet/Card/Message/Text second");

  Intent image;
  // The action is the same as in the text shares, so it is the type that leaves this intent
  // without an app.
  image.setAction(Intent::ACTION_SEND).setType("image/png");
  Android::CurrentActivity().startActivity(image);
  Run("expect-log \"no app here handles the intent\"");

  std::ostringstream out;
  // Run has no way to hand back output, so the driver is called directly with a stream to parse.
  ASSERT_TRUE(driver.RunLine("print intents", out));
  const nlohmann::json intents = nlohmann::json::parse(out.str());
  // Two text shares and the image make three: an intent that no app handles is still recorded.
  ASSERT_EQ(intents["count"], 3);
  EXPECT_EQ(intents["intents"][2]["type"], "image/png");
  // Extras are printed as an array of key and value pairs, which keeps the order they were put in.
  // A plain JSON object in this library would sort its keys.
  EXPECT_EQ(intents["intents"][0]["extras"],
            nlohmann::json::array({nlohmann::json::array({Intent::EXTRA_SUBJECT, "Cargo & mud"}),
                                   nlohmann::json::array({Intent::EXTRA_TITLE, "Dunmarrow"}),
                                   nlohmann::json::array({Intent::EXTRA_TEXT, "first"})}));
}

// The list grows as a=1, then a=1 b=2, and the second "a" overwrites in place to give a=3 b=2. The
// repeated key neither moves to the end nor adds an entry.
TEST(AndroidIntent, ExtrasKeepTheirOrderAndARepeatedKeyTakesTheNewValue) {
  Intent intent;
  intent.putExtra("a", "1").putExtra("b", "2").putExtra("a", "3");
  EXPECT_EQ(intent.Extras(), (std::vector<Intent::Extra>{{"a", "3"}, {"b", "2"}}));
  EXPECT_EQ(intent.getStringExtra("b"), "2");
  EXPECT_FALSE(intent.getStringExtra("c"));
}

}  // namespace
}  // namespace dm::test
