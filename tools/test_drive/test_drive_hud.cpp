/*
 * Shows the test drive's key help and a live status text on a canvas. BuildTestDriveHud creates
 * both labels and adds the component that holds handles to the status text and the controller. On
 * each frame OnFrame replaces the text with a new StatusLine, which reads the sky, quality, truck,
 * camera and touch steering afresh and leaves out the sky, truck or camera part when its source is
 * missing.
 */
#include "tools/test_drive/test_drive_hud.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/graphic.h"
#include "platform/engine/ui_effects.h"
#include "platform/engine/ui_factory.h"
#include "platform/render/quality_settings.h"
#include "platform/sky/sky_system.h"
#include "platform/vehicle/mobile_controller_mode.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "tools/test_drive/test_drive_controller.h"

namespace dm {
namespace {

const char* CameraName(VehicleCameraMode mode) {
  switch (mode) {
    case VehicleCameraMode::ThirdPerson: return "chase";
    case VehicleCameraMode::FirstPerson: return "cab";
    case VehicleCameraMode::Wheel: return "wheel";
  }
  return "?";
}

const char* SteeringName(MobileControllerMode mode) {
  switch (mode) {
    case MobileControllerMode::TouchScreenButtons: return "arrows";
    case MobileControllerMode::SteeringWheel: return "wheel";
    case MobileControllerMode::Tilt: return "tilt";
  }
  return "?";
}

SceneObject* Label(SceneObject* canvas, std::string name, float y, float height, std::string content, float size) {
  SceneObject* object = Ui::CreateRect(canvas, std::move(name), {0.0f, 1.0f}, {18.0f, y}, {900.0f, height});
  Text* text = Ui::AddText(object, std::move(content), size, Ui::Rgba(0xFFFFFF), TextAnchor::UpperLeft);
  // With wrapping off, lines break just where the content has a newline, such as the one
  // StatusLine puts before the truck's figures.
  text->Wrap = false;
  auto* shadow = object->AddComponent<Shadow>();
  shadow->EffectColor = Ui::Rgba(0x000000, 0.7f);
  shadow->EffectDistance = {1.5f, -1.5f};
  return object;
}

}  // namespace

std::string TestDriveHud::StatusLine() const {
  std::string line;
  if (SkySystem* sky = SkySystem::InstanceOrNull()) {
    const float hours = sky->TimeOfDay();
    // Rounds to whole minutes, then wraps at a day: 17.75 h gives 1065 minutes, shown as 17:45,
    // and 23.995 h rounds up to 1440, which the remainder turns into 00:00 instead of 24:00.
    const int minutes = int(std::lround(hours * 60.0f)) % (24 * 60);
    char clock[8];
    std::snprintf(clock, sizeof clock, "%02d:%02d", minutes / 60, minutes % 60);
    line += std::string(clock) + "  " + sky->CurrentWeatherName() + "  " + sky->CurrentTemperatureText();
  }
  line += "   quality " + QualitySettings::Current().Name;
  const TestDriveController* controller = Controller.Get();
  const VehicleController* vehicle = controller ? controller->TruckController() : nullptr;
  // A vehicle can only have come from a controller, so testing it also covers the use of
  // `controller` below. Speed is shown without its sign, so reversing at 5 km/h reads 5.
  if (vehicle) {
    char figures[128];
    std::snprintf(figures, sizeof figures, "\n%.0f km/h   gear %d   %.0f rpm   fuel %.1f / %.0f   engine %s   lights %s",
                  std::abs(vehicle->ForwardSpeed()), vehicle->CurrentGear(), vehicle->EngineRPM(), vehicle->FuelLevel(),
                  vehicle->FuelTankCapacity(), vehicle->IsEngineRunning() ? "on" : "off",
                  controller->HeadlightsOn() ? "on" : "off");
    line += figures;
  }
  if (const VehicleCamera* camera = controller ? controller->Camera.Get() : nullptr)
    line += std::string("   camera ") + CameraName(camera->Mode());
  line += std::string("   touch ") + SteeringName(CurrentMobileControllerMode());
  return line;
}

void TestDriveHud::OnFrame() {
  // The handle is checked on each frame, so the HUD does nothing once the label is gone.
  if (Text* text = Status.Get()) text->Content = StatusLine();
}

// The canvas must exist, but the controller may be null; the status then shows the sky, quality
// and touch steering alone.
TestDriveHud* BuildTestDriveHud(SceneObject* canvas, TestDriveController* controller) {
  Label(canvas, "Help", -14.0f, 110.0f, TestDriveHud::HelpText, 19.0f);
  // The help label starts at -14 and is 110 high, so the status begins at -14 - 110 = -124,
  // directly below it. A change to the help's height has to move this too.
  SceneObject* status = Label(canvas, "Status", -124.0f, 60.0f, "", 19.0f);
  auto* hud = canvas->AddComponent<TestDriveHud>();
  hud->Status = status->GetComponent<Text>()->HandleAs<Text>();
  if (controller) hud->Controller = controller->HandleAs<TestDriveController>();
  return hud;
}

}  // namespace dm
