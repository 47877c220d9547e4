#pragma once
// The menu's automation: `print menu` (the controllers' state, the engine settings they drive,
// the cross-scene state) and `set-gold AMOUNT` to set up a test's purse. The menu's operations
// are run with `call GamePlayUIController.Operation ARG`.
namespace dm {
class AutomationDriver;
void RegisterMenuAutomation(AutomationDriver& driver);
}  // namespace dm
