/*
 * Puts the process-wide local clock under the control of the automation driver. A command handler
 * changes the clock and a query handler reads it back as JSON; both work through LocalClock, which
 * holds the state. Text arguments are checked before anything changes, so a refused command leaves
 * the clock as it was.
 */
#include "platform/datetime/clock_automation.h"

#include <ostream>

#include "platform/automation/automation_driver.h"
#include "platform/datetime/local_clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/parse_number.h"

namespace dm {

void RegisterClockAutomation(AutomationDriver& driver) {
  constexpr const char* usage =
      "clock set|advance|locale|system [VALUE]  set the local time (\"yyyy/MM/dd HH:mm:ss\"), move it by "
      "SECONDS, change the locale, or go back to the wall clock";
  driver.RegisterCommand("clock", usage, [&driver, usage](const AutomationDriver::Arguments& args, std::ostream&) {
    const Clock* engineClock = &driver.GetEngine().GetClock();
    // The date and time contain a space, so they must arrive as one argument. Split in two, the
    // count is 3 and the usage failure at the end answers instead.
    if (args.size() == 2 && args[0] == "set") {
      const auto at = ParseFixed(args[1]);
      if (!at) return CommandResult::Failure("clock set: \"" + args[1] + "\" is not yyyy/MM/dd HH:mm:ss");
      LocalClock::Set(*at, engineClock);
      return CommandResult::Success();
    }
    if (args.size() == 2 && args[0] == "advance") {
      const auto seconds = ParseFiniteNumber(args[1]);
      if (!seconds) return CommandResult::Failure("clock advance: \"" + args[1] + "\" is not a number of seconds");
      // LocalClock rounds to whole seconds: "clock advance 0.4" succeeds but adds nothing, 1.5
      // adds 2.
      LocalClock::Advance(*seconds, engineClock);
      return CommandResult::Success();
    }
    if (args.size() == 2 && args[0] == "locale") {
      if (!LocalClock::SetLocale(args[1]))
        return CommandResult::Failure("clock locale: no locale \"" + args[1] +
                                      "\" (en-US, en-GB, de-DE, fr-FR, ja-JP, invariant)");
      return CommandResult::Success();
    }
    if (args.size() == 1 && args[0] == "system") {
      LocalClock::UseSystemTime();
      return CommandResult::Success();
    }
    return CommandResult::Failure(std::string("usage: ") + usage);
  });
  driver.RegisterQuery("clock", [](const AutomationDriver::Arguments&) -> nlohmann::json {
    const LocalSeconds now = LocalClock::Now();
    return {{"set", LocalClock::IsSet()},
            {"locale", LocalClock::Locale()},
            {"fixed", FormatFixed(now)},
            {"general", FormatGeneral(now, LocalClock::Locale())}};
  });
}

}  // namespace dm
