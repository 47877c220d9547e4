/*
 * Runs the tutorial drive from its loading screen to the return to the game. Creation connects the
 * truck to this controller and starts the "StartingCo" sequence, which fills the bar, sets up
 * camera and steering, and then reveals the play panel and the first page. Each frame passes the
 * truck to the inherited cockpit code. Button names arrive at OnBtnClick, which handles the end of
 * the tutorial itself and forwards the rest to the cockpit.
 */
#include "tutorial/truck_tutorial.h"

#include <any>
#include <cmath>

#include "core/audio_controller.h"
#include "drive/controls/drive_controls_layout.h"
#include "drive/mini_map_follower.h"
#include "drive/truck_player.h"
#include "platform/engine/engine.h"
#include "platform/engine/platform_services.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/slider.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/render_components.h"
#include "platform/vehicle/mobile_controller_mode.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"
#include "tutorial/truck_tutorial_walk_through.h"

namespace dm {
namespace {

constexpr std::int32_t LimiterSteps = 5;
constexpr float LimiterStepKmh = 10.0f;

}  // namespace

// The sequence is defined under its name here because OnCreate starts it by that name.
TruckTutorial::TruckTutorial() {
  Rules.LimiterSteps = LimiterSteps;
  Rules.LimiterStepKmh = LimiterStepKmh;
  Rules.NearClipOnViews = true;
  Rules.SwitchesTruckLamps = false;
  DefineSequence("StartingCo", [this](const std::any&) { return StartingCo(); });
}

// The truck is looked up through its handle on each call instead of being cached. The result is
// null if the object is gone or has no controller, so callers check it before use.
VehicleController* TruckTutorial::TruckController() const {
  SceneObject* truck = Truck.Get();
  return truck ? truck->GetComponent<VehicleController>() : nullptr;
}

void TruckTutorial::OnCreate() {
  // `dragvalue` is a scene field, so it is copied here and not in the constructor, where it would
  // still hold its default. Changing it later doesn't reach the rules.
  Rules.HandBrakeDragStep = dragvalue;
  Platform::ReclaimMemory();
  // The truck stands in the scene before this controller: it reports here whatever it found
  // when it was made.
  if (VehicleController* truck = TruckController()) truck->SetGameHooks(this);
  StartSequence("StartingCo");
}

void TruckTutorial::OnFirstFrame() {
  StartCockpit();
  if (MiniMapFollower* follower = miniMapFollower.Get()) follower->SetPlayer(Truck);
}

void TruckTutorial::OnFrame() {
  if (VehicleController* truck = TruckController()) CockpitFrame(*truck);
}

void TruckTutorial::SetFixedCameraPos(int number) {
  dm::SetFixedCameraPos({OldWheelcamPos, WheelCameraPosition, TopCameraPosition, LeftSideCameraPosition,
                         RightSideCameraPoition, FrontCameraPosition},
                        number);
}

void TruckTutorial::SetLoadingBar(float value) {
  if (Slider* slider = LoadingSlider.Get()) slider->SetValue(value);
}

Sequence TruckTutorial::StartingCo() {
  ShowObject(LoadingPanel, true);
  SetLoadingBar(10.0f);
  co_await WaitRealSeconds(0.1);
  // The bar follows a fixed script and measures no real loading. All the waits together, from 10
  // to the end of the pause at 100, come to 1.8 seconds of real time.
  for (const float value : {40.0f, 50.0f, 60.0f, 65.0f, 70.0f}) {
    SetLoadingBar(value);
    co_await WaitRealSeconds(0.1);
  }
  if (VehicleCamera* camera = VehicleSceneManager::ActiveCamera(GetEngine())) {
    camera->SetTarget(Truck.Get());
    if (Camera* view = camera->CameraComponent()) view->NearClip = ViewNearClip;
  }
  // The practice drive always steers with the on-screen wheel, whatever scheme the player
  // stored: the pages teach the wheel. The side and (by the controls' own Transparency) the
  // transparency are the player's, as in the drive.
  SetMobileControllerMode(MobileControllerMode::SteeringWheel);
  if (auto* controls = GetEngine().FindObjectOfType<DriveControlsLayout>(true)) controls->Layout();
  SetLoadingBar(75.0f);
  co_await WaitRealSeconds(0.1);
  SetLoadingBar(90.0f);
  co_await WaitRealSeconds(0.1);
  SetLoadingBar(100.0f);
  co_await WaitRealSeconds(1.0);
  // The speed is rounded, not cut off, so 89.6 is shown as 90.
  if (const VehicleController* truck = TruckController())
    WriteText(TruckMaxSpeedText, std::to_string(int(std::lround(truck->TopSpeed()))) + "\nKm/h");
  ShowObject(LoadingPanel, false);
  ShowObject(PlayPanel, true);
  ShowObject(TempInstructionsHolder, true);
  // The page comes on last, once its holder and the play panel are visible. Without the
  // walk-through component on this object the drive still starts, only with no page.
  if (auto* pages = Object().GetComponent<TruckTutorialWalkThrough>()) pages->ShowCurrentInstruction();
}

void TruckTutorial::OnBtnClick(const std::string& btnname) {
  // Besides any button of this name, the walk-through sends it after its last page. It only opens
  // the closing panel; leaving the scene takes a further "LetsGo".
  if (btnname == "LoadingHome") {
    ShowObject(TempInstructionsHolder, false);
    PreferenceStore::Current().SetString("IsTruckTutorial", "No");
    ShowObject(LetsGo, true);
  } else if (btnname == "LetsGo") {
    AudioController::Instance()->PlaySFX("BtnClick");
    ShowObject(PlayPanel, false);
    // The loading panel goes up before the scene change is requested, so it covers the wait.
    ShowObject(LoadingPanel, true);
    GetEngine().LoadScene("GamePlay");
  } else {
    // The cab's own rows; the drive's others (pause, fuel, jobs, links) mean nothing here.
    CockpitCommand(btnname);
  }
}

}  // namespace dm
