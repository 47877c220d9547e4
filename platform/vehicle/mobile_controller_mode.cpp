#include "platform/vehicle/mobile_controller_mode.h"

#include "platform/engine/engine.h"

namespace dm {
namespace {
// The run's mode, kept in its engine's services.
struct ModeSetting {
  MobileControllerMode Mode = MobileControllerMode::TouchScreenButtons;
};
}  // namespace

MobileControllerMode CurrentMobileControllerMode() {
  const Engine* engine = Engine::CurrentOrNull();
  const ModeSetting* setting = engine ? engine->Services().Find<ModeSetting>() : nullptr;
  return setting ? setting->Mode : MobileControllerMode::TouchScreenButtons;
}

void SetMobileControllerMode(MobileControllerMode mode) {
  // With no engine in use there is no run to set it for; the next one starts at the default.
  if (Engine* engine = Engine::CurrentOrNull()) engine->Services().FindOrEmplace<ModeSetting>().Mode = mode;
}

const char* MobileControllerModeName(MobileControllerMode mode) {
  switch (mode) {
    case MobileControllerMode::TouchScreenButtons: return "TouchScreenButtons";
    case MobileControllerMode::SteeringWheel: return "SteeringWheel";
    case MobileControllerMode::Tilt: return "Tilt";
  }
  return "";
}

}  // namespace dm
