#pragma once
// Hands a link to the system (the browser, the mail app) through xdg-open.
//
// Only http, https and mailto links are passed on. The link goes to xdg-open as exactly one
// argument of an argument vector started with posix_spawnp: no shell ever sees it, so quotes,
// "$(...)", ";" or spaces in a link are just characters of the link. Refused: other schemes
// (file:, javascript:, ...), a leading '-' (xdg-open would read an option), control
// characters such as a line break, and bytes that are not UTF-8. Each refusal logs a line.
//
// Until the window host enables launching, links are only recorded: a headless run never
// starts a browser. Every call is recorded either way, for the automation driver.
#include <string>
#include <string_view>
#include <vector>

namespace dm {

struct UrlOpenRecord {
  std::string Url;
  bool Accepted = false;
  std::string Refusal;    // why it was refused; empty when accepted
  bool Launched = false;  // handed to xdg-open (false when only recorded, or the start failed)
};

class UrlOpener {
 public:
  // Whether the link was accepted and, when launching is on, xdg-open started.
  static bool Open(std::string_view url);
  // Why the link would be refused, or an empty string when it would be opened.
  static std::string Refusal(std::string_view url);

  static void SetLaunchEnabled(bool launch);
  static bool LaunchEnabled();

  // Every call since the start or the last clear, oldest first.
  static std::vector<UrlOpenRecord> History();
  static void ClearHistory();

  // Waits until every xdg-open started so far has ended (tests, shut-down). Finished ones are
  // also reaped at each Open, so none lingers for long.
  static void WaitForLaunched();
};

}  // namespace dm
