/*
 * Lets an automation script see what the game handed to the outside world, and hand over a link
 * itself. The three queries build their JSON afresh from the records kept by the opener, the
 * desktop activity and the clipboard, so each answer covers what has happened up to that moment.
 * The handlers capture nothing.
 */
#include "platform/bridge/bridge_automation.h"

#include <ostream>

#include "platform/automation/automation_driver.h"
#include "platform/bridge/android_activity.h"
#include "platform/bridge/clipboard.h"
#include "platform/bridge/url_opener.h"

namespace dm {
namespace {

// Links may hold any bytes; JSON output must not throw on one that is not UTF-8.
nlohmann::json Utf8Safe(const std::string& text) {
  // Dumping with the replace handler swaps bad bytes for U+FFFD; parsing that text back gives a
  // string that a later strict dump accepts.
  return nlohmann::json::parse(nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace

void RegisterBridgeAutomation(AutomationDriver& driver) {
  driver.RegisterQuery("urls", [](const AutomationDriver::Arguments&) {
    nlohmann::json list = nlohmann::json::array();
    for (const UrlOpenRecord& record : UrlOpener::History())
      list.push_back({{"url", Utf8Safe(record.Url)},
                      {"accepted", record.Accepted},
                      {"refusal", record.Refusal},
                      {"launched", record.Launched}});
    return nlohmann::json{{"count", list.size()}, {"urls", list}};
  });
  driver.RegisterQuery("intents", [](const AutomationDriver::Arguments&) {
    nlohmann::json list = nlohmann::json::array();
    for (const Android::Intent& intent : Android::DesktopActivity::Get().StartedIntents()) {
      nlohmann::json extras = nlohmann::json::array();
      // Each extra is a [name, value] array, since a JSON object here would sort its keys and lose
      // the order.
      for (const auto& [name, value] : intent.Extras()) extras.push_back({Utf8Safe(name), Utf8Safe(value)});
      list.push_back({{"action", intent.getAction()}, {"type", intent.getType()}, {"extras", extras}});
    }
    return nlohmann::json{{"count", list.size()}, {"intents", list}};
  });
  driver.RegisterQuery("clipboard", [](const AutomationDriver::Arguments&) {
    const std::optional<std::string> text = LastClipboardText();
    // A null text means nothing was copied; an empty string means empty text was.
    return nlohmann::json{{"present", text.has_value()}, {"text", text ? Utf8Safe(*text) : nlohmann::json()}};
  });
  driver.RegisterCommand("open-url", "open-url URL   hand a link to the URL opener",
                         [](const AutomationDriver::Arguments& args, std::ostream& out) {
                           // The usage declares exactly one word, so the driver has already
                           // refused a line without args[0].
                           const bool opened = UrlOpener::Open(args[0]);
                           out << nlohmann::json{{"url", Utf8Safe(args[0])}, {"opened", opened}}.dump() << std::endl;
                           // A refused link still counts as a successful command; the script reads
                           // "opened" to learn the outcome.
                           return CommandResult::Success();
                         });
}

}  // namespace dm
