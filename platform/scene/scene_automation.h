#pragma once
// The scene files' automation:
//   call PATH.Operation [ARG]   runs an operation a controller declares, on the object at PATH
//                               (or on the long-lived service of that type name), with its
//                               argument read as the operation's argument type
//   print object [PATH]         as the driver prints it, plus "components": every registered
//                               component's fields as a scene file writes them
//   print scene-file            the whole current scene as a scene file
//   reload-scene                what F5 does in the window
namespace dm {

class AutomationDriver;

void RegisterSceneAutomation(AutomationDriver& driver);

}  // namespace dm
