#pragma once
// The `clock` automation commands: set the local date and time, move it, change the locale.
namespace dm {
class AutomationDriver;
void RegisterClockAutomation(AutomationDriver& driver);
}  // namespace dm
