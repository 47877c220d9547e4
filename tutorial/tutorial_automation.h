#pragma once
namespace dm {
class AutomationDriver;
// `print tutorial` (see docs/automation.md).
void RegisterTutorialAutomation(AutomationDriver& driver);
}  // namespace dm
