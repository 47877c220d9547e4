#pragma once
// The menu's automation: `print menu` (the controllers' state, the engine settings they drive,
// the cross-scene state) and `menu-op OPERATION [ARG]`, which runs one of the menu's
// operations with its argument as a bound control would.
namespace dm {
class AutomationDriver;
void RegisterMenuAutomation(AutomationDriver& driver);
}  // namespace dm
