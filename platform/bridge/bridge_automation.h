#pragma once
// Automation for the outreach bridge: the links handed to the URL opener, the intents started,
// the clipboard.
//   print urls                 every link asked for: url, accepted, refusal, launched
//   print intents              every intent started: action, type, extras in order
//   print clipboard            the last text copied
//   open-url URL               hands URL to the opener, as a button would
namespace dm {

class AutomationDriver;

void RegisterBridgeAutomation(AutomationDriver& driver);

}  // namespace dm
