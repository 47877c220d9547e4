#pragma once
// The test drive's status line (under the keys' help, assets/scenes/test_drive.json) with what a
// developer checks at a glance (sky, quality, speed, gear, revs, fuel, engine, lamps).
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace dm {

class TestDriveController;
class Text;

class TestDriveHud final : public Component {
 public:
  ComponentHandle<Text> Status;
  ComponentHandle<TestDriveController> Controller;

  std::string StatusLine() const;
  void OnFrame() override;
};

}  // namespace dm
