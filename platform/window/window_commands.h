#pragma once
// The window's automation commands. Input commands push real SDL events, which the next frame
// takes through the same path as a player's (hit test, press, release, click, focus):
//
//   screenshot FILE            PNG of the next presented frame
//   pointer-click PATH         mouse down and up at the centre of the widget's on-screen rect
//   pointer-press PATH         mouse down there;  pointer-release PATH: mouse up there
//   touch-tap PATH             a finger down and up there
//   key NAME                   a key pressed and let go ("Tab", "Shift+Tab", "Return", "Escape",
//                              "Left", "Space", "W"...); key-down NAME / key-up NAME hold it
//   pad BUTTON                 a controller button pressed and let go ("A", "B", "DPadLeft"...)
//   pad-axis AXIS VALUE        a controller axis ("LeftX", "TriggerRight"...) to VALUE (-1..1)
//   resize WIDTH HEIGHT        the window's size in points
//   print ui                   draw calls, quads, texts, images, focus, framebuffer size
#include "platform/automation/automation_driver.h"

namespace dm {

class SdlWindow;
class WindowInput;
class WindowRenderSystem;

struct WindowCommandParts {
  SdlWindow& Window;
  WindowInput& Input;
  WindowRenderSystem& Drawing;
};

void RegisterWindowCommands(AutomationDriver& driver, const WindowCommandParts& parts);

}  // namespace dm
