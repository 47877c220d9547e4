#include "platform/vehicle/mobile_controller_mode.h"

namespace dm {
namespace {
// One game-logic thread reads and writes it (see the engine's threading rules).
MobileControllerMode gMode = MobileControllerMode::TouchScreenButtons;
}  // namespace

MobileControllerMode CurrentMobileControllerMode() { return gMode; }
void SetMobileControllerMode(MobileControllerMode mode) { gMode = mode; }

}  // namespace dm
