#pragma once
// The test drive's text: the keys at the top left, and under them a status line with what a
// developer checks at a glance (sky, quality, speed, gear, revs, fuel, engine, lamps).
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace dm {

class SceneObject;
class TestDriveController;
class Text;

class TestDriveHud final : public Component {
 public:
  static constexpr const char* HelpText =
      "TEST DRIVE\n"
      "W S / arrows: drive, brake   A D: steer   Space: hand brake\n"
      "E: engine   L: headlights   C: camera   R: back to start\n"
      "F1: weather   F2: time of day   F3: quality   M: touch steering";

  ComponentHandle<Text> Status;
  ComponentHandle<TestDriveController> Controller;

  std::string StatusLine() const;
  void OnFrame() override;
};

// Builds "Help" and "Status" under the canvas and the HUD that fills the status in, for the
// world preview, which is still built in code (the test drive lays the same out in
// assets/scenes/test_drive.json).
TestDriveHud* BuildTestDriveHud(SceneObject* canvas, TestDriveController* controller);

}  // namespace dm
