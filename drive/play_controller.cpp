/*
 * Runs a drive from scene load to the moment the truck is let go, and the ways out of it. OnCreate
 * starts a sequence that builds the world, places the truck and takes down the loading panel.
 * Picking a job card and then a mode leads to FillJobDetails, which sets up the cargo, the
 * captions and the route. Job, locations and mode live in static GameController fields, so a
 * restart can reload the scene and go straight to FillJobDetails without asking again.
 */
#include "drive/play_controller.h"

#include <any>

#include "ads/ads_manager.h"
#include "core/audio_controller.h"
#include "core/game_controller.h"
#include "drive/drive_replay.h"
#include "drive/drive_seeds.h"
#include "drive/game_over.h"
#include "drive/game_play_vehicles_handler.h"
#include "drive/job_reward.h"
#include "drive/stored_sky.h"
#include "drive/vehicle_cargo_setup.h"
#include "menu/job_detail.h"
#include "platform/engine/engine.h"
#include "platform/engine/graphic.h"
#include "platform/engine/platform_services.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/slider.h"
#include "platform/engine/ui_effects.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/render_components.h"
#include "platform/sky/sky_system.h"
#include "platform/vehicle/vehicle_controller.h"

namespace dm {

// The image's enabled state is also read as a signal: OnGameOverCo ends at once while the gauge is
// on show, so hiding or showing it elsewhere affects game over.
void ShowParkingGauge(Image& gauge, bool shown) {
  gauge.SetEnabled(shown);
  // Its caption comes and goes with it.
  for (Text* caption : gauge.Object().GetComponentsInChildren<Text>(true)) caption->SetEnabled(shown);
}

void ShowObject(ObjectHandle handle, bool active) {
  if (SceneObject* object = handle.Get()) object->SetActive(active);
}

void WriteText(ComponentHandle<Text> text, const std::string& content) {
  if (Text* t = text.Get()) t->Content = content;
}

namespace {

void SetTexts(const std::vector<ComponentHandle<Text>>& texts, const std::string& content) {
  for (const auto& text : texts) WriteText(text, content);
}

void PlayClick() { AudioController::Instance()->PlaySFX("BtnClick"); }

void SetMainCameraEnabled(Engine& engine, bool enabled) {
  if (SceneObject* main = engine.FindWithTag("MainCamera"))
    if (Camera* camera = main->GetComponent<Camera>()) camera->SetEnabled(enabled);
}

}  // namespace

PlayController::PlayController() {
  // Sequences are started by these strings, so each must match its StartSequence call exactly. The
  // game-over one is registered as "OnGameOver", without the "Co" its method carries.
  DefineSequence("StartingCo", [this](const std::any&) { return StartingCo(); });
  DefineSequence("OnJobCompleteCo", [this](const std::any&) { return OnJobCompleteCo(); });
  DefineSequence("OnGameOver", [this](const std::any&) { return OnGameOverCo(); });
  DefineDriveCockpitSequences();
}

void PlayController::ResetJobCards() {
  // No card is picked yet: every card's outlines start off.
  for (const auto& handle : jobDetails)
    if (JobDetail* card = handle.Get())
      for (std::size_t i = 0; i < 2; ++i)
        if (SceneObject* child = card->Object().GetChild(i))
          if (Outline* outline = child->GetComponent<Outline>()) outline->SetEnabled(false);
}

void PlayController::OnCreate() {
  BeginDriveRecording(GetEngine());
  // Seeded before StartingCo is started, because that sequence draws OnTimeBonus from this
  // generator.
  random_.seed(DriveSeeds::Of(GetEngine()).Bonus);
  ResetJobCards();
  // Without a list from the scene file, the large map's own badges, one per location of the world.
  if (MiniMapBigLocations.empty())
    if (SceneObject* map = MiniMapBig.Get())
      if (SceneObject* badges = map->FindDescendant("Locations"))
        for (SceneObject* badge : badges->Children()) MiniMapBigLocations.push_back(badge->Handle());
  if (Image* parking = ParkingImage.Get()) ShowParkingGauge(*parking, false);
  GetEngine().SetTimeScale(1.0);
  Platform::ReclaimMemory();
  StartSequence("StartingCo");
}

void PlayController::OnFirstFrame() {
  GameController::Instance()->IsGameOver = false;
  WriteText(LoadingText, "LOADING JOB");
  StartDriveCockpit();
}

void PlayController::SetLoadingBar(float value) {
  if (Slider* slider = LoadingSlider.Get()) slider->SetValue(value);
}

// Each step sets the bar and then waits, which gives the engine frames in which to draw it. The
// waits count real seconds, so they don't depend on the time scale. Later steps rely on earlier
// ones: the truck is set up only after the world has been put in place.
Sequence PlayController::StartingCo() {
  Engine& engine = GetEngine();
  // C1: the world.
  ShowObject(LoadingPanel, true);
  SetLoadingBar(10.0f);
  if (SceneObject* world = engine.Instantiate("GamePlay/Environment")) {
    world->SetName("Environment");
    world->SetActive(true);
    // The handle is kept so that IsRestarting can destroy this world before the scene is loaded
    // again.
    Environment = world->Handle();
    MarkGameOverGround(*world);
    // Finish points assigned by the scene take precedence; the world is searched only when there
    // are none.
    if (!FinishPoints.Get())
      if (SceneObject* finishes = world->FindDescendant("FinishPoints")) FinishPoints = finishes->Handle();
  }
  SetLoadingBar(25.0f);
  co_await WaitRealSeconds(0.1);
  SetLoadingBar(40.0f);
  co_await WaitRealSeconds(0.1);
  SetLoadingBar(50.0f);
  co_await WaitRealSeconds(0.1);
  SetLoadingBar(65.0f);
  co_await WaitRealSeconds(0.1);
  // C5
  ShowObject(MiniMapBase, true);
  SetLoadingBar(70.0f);
  co_await WaitRealSeconds(0.1);
  // C6: the control scheme, then the truck.
  ApplyStoredControlScheme();
  // Truck() reads the spawner's Vehicle handle, so steps that need the truck, such as the lamps
  // further down, have to come after this call.
  if (GamePlayVehiclesHandler* spawner = _GamePlayVehiclesHandler.Get()) spawner->SetUpVehicle();
  SetLoadingBar(75.0f);
  co_await WaitRealSeconds(0.1);
  // C7
  WriteText(RefillAmountText, "REFILL WITH " + std::to_string(ReFillFuelTankAmount) + " GOLD");
  UpdateCash();
  OnTimeBonus = DrawOnTimeBonus(random_);
  SetLoadingBar(90.0f);
  co_await WaitRealSeconds(0.1);
  // C8
  SetLoadingBar(100.0f);
  // The sky has to be in place before the lamp test below, which reads the sun's elevation. A sun
  // up to 3 degrees above the horizon already counts as dark there.
  ApplyStoredSky();
  co_await WaitRealSeconds(2.0);
  // C9
  ShowObject(LoadingPanel, false);
  // After dark the truck starts with its dipped beams on: the drive has no lamp switch of its
  // own, and a road at night is black without them.
  if (VehicleController* truck = Truck(); truck && SkySystem::Instance().Celestial().SunElevationDegrees < 3.0f)
    if (SceneObject* lamps = truck->LowHeadLightHodler.Get()) lamps->SetActive(true);
  // A truck put down in the cargo trigger has opened the job list already; the driving
  // panel waits behind it until the mode is chosen.
  const auto open = [](ObjectHandle panel) { return panel.Get() && panel.Get()->ActiveSelf(); };
  if (!open(JobCargoSelectionPanel) && !open(ModeSelectionPanel)) ShowObject(PlayPanel, true);
  WriteText(LoadingText, "LOADING JOB");
  ShowCamera360Hint();
  // Badges are matched by object name against the two chosen locations, either of which may be
  // unset. If both name the same place, START wins because it is tested first. Badges that match
  // neither are left as they were.
  for (ObjectHandle handle : MiniMapBigLocations) {
    SceneObject* label = handle.Get();
    if (!label) continue;
    const char* caption = nullptr;
    if (GameController::StartingLocation && label->Name() == *GameController::StartingLocation) caption = "START";
    else if (GameController::DestinationLocation && label->Name() == *GameController::DestinationLocation)
      caption = "FINISH";
    if (!caption) continue;
    label->SetActive(true);
    if (SceneObject* text = label->FindChild("Text"))
      if (Text* t = text->GetComponent<Text>()) t->Content = caption;
  }
  if (GameController::IsRestarting) {
    // The flag was set by IsRestarting() before the reload. It is cleared here so that the next
    // load of the scene offers the job list again instead of repeating this job.
    GameController::IsRestarting = false;
    FillJobDetails();
    ShowObject(PlayPanel, true);
  }
}

void PlayController::UpdateCash() {
  for (const auto& text : TotalCashText) WriteText(text, std::to_string(GameController::Instance()->GetTotalCash()));
}

// Looked up afresh on each call, so callers don't hold on to a truck that has gone. The result is
// null if the spawner, its vehicle or the controller component is missing, and callers must test
// for it.
VehicleController* PlayController::Truck() const {
  const GamePlayVehiclesHandler* spawner = _GamePlayVehiclesHandler.Get();
  SceneObject* truck = spawner ? spawner->Vehicle.Get() : nullptr;
  return truck ? truck->GetComponent<VehicleController>() : nullptr;
}

// The search of the scene runs only while the cached handle is empty, so a set-up object that
// appears late is still found on a later call. The result can be null.
VehicleCargoSetup* PlayController::CargoSetup() {
  if (!vehicleCargoSetup_.Get())
    if (auto* found = GetEngine().FindObjectOfType<VehicleCargoSetup>())
      vehicleCargoSetup_ = found->HandleAs<VehicleCargoSetup>();
  return vehicleCargoSetup_.Get();
}

std::optional<VehicleStartFigures> PlayController::StartFigures() {
  VehicleStartFigures figures;
  figures.FuelTankCapacity = GameController::ThisTruckTotalFuel;
  const std::int32_t index = GameController::Instance()->GetTruckData("CurrentTruck");
  // For index 2 the key is "Truck2CurrentFuel", the same one OnJobCompleteCo writes, so the fuel
  // left after a delivery is what the next drive starts with. A level of zero is passed on as it
  // is; only the capacity and the top speed decide whether there are figures.
  figures.FuelLevel = PreferenceStore::Current().GetFloat("Truck" + std::to_string(index) + "CurrentFuel");
  figures.TopSpeed = GameController::TruckMaxSpeed;
  // A drive started without the menu (a developer's or a test's) has no figures: the truck
  // keeps its own rather than standing with an empty tank.
  if (figures.FuelTankCapacity <= 0.0f || figures.TopSpeed <= 0.0f) return std::nullopt;
  return figures;
}

void PlayController::ShowJobCargoSelectionPanel() {
  ShowObject(JobCargoSelectionPanel, true);
  ShowObject(PlayPanel, false);
  // The main camera is turned off only when there is a cargo set-up to supply the other view;
  // otherwise the screen would lose its picture. ChooseMode switches the two back.
  if (VehicleCargoSetup* cargo = CargoSetup()) {
    ShowObject(cargo->CargoSelectionCamera, true);
    SetMainCameraEnabled(GetEngine(), false);
  }
}

void PlayController::SelectJobCargo(int jobindex) {
  PlayClick();
  auto outlines = [this](std::int32_t index, bool on) {
    if (index < 0 || std::size_t(index) >= jobDetails.size()) return;
    JobDetail* card = jobDetails[std::size_t(index)].Get();
    if (!card) return;
    for (std::size_t i = 0; i < 2; ++i)
      if (SceneObject* child = card->Object().GetChild(i))
        if (Outline* outline = child->GetComponent<Outline>()) outline->SetEnabled(on);
  };
  // The old card is cleared before the new one is lit, so picking the same card twice leaves it
  // outlined. The helper ignores an index outside the list, which covers the case where no card
  // was picked before.
  outlines(GameController::CurrentJobIndex, false);
  GameController::CurrentJobIndex = jobindex;
  outlines(jobindex, true);
  if (jobindex < 0 || std::size_t(jobindex) >= jobDetails.size()) return;
  JobDetail* card = jobDetails[std::size_t(jobindex)].Get();
  if (!card) return;
  // Selecting a card only shows its cargo; SetupCargo follows in FillJobDetails once a mode is
  // chosen.
  if (VehicleCargoSetup* cargo = CargoSetup()) cargo->ShowCargo(std::string(CargoItemsName(card->cargoItems)));
  // The title is copied from the card's caption into a static field. FillJobDetails reads it from
  // there, also after a restart, when no card has been clicked in the reloaded scene.
  if (SceneObject* title = card->Object().FindChild("JobDetails/JobText"))
    if (Text* text = title->GetComponent<Text>()) GameController::JobTitle = text->Content;
  ShowObject(LetsPlayBtn, true);
}

// The mode is stored and the job filled in before the driving panel appears. The truck is released
// last: clearing the kinematic flag gives it back to the physics, and then its engine is started.
void PlayController::ChooseMode(const char* mode) {
  PlayClick();
  GameController::ToughOrEasyMode = mode;
  FillJobDetails();
  AdsManager::Instance()->ShowInterstitial();
  ShowObject(ModeSelectionPanel, false);
  ShowObject(PlayPanel, true);
  if (VehicleCargoSetup* cargo = CargoSetup()) {
    ShowObject(cargo->CargoSelectionCamera, false);
    SetMainCameraEnabled(GetEngine(), true);
  }
  if (VehicleController* truck = Truck()) {
    truck->SetKinematic(false);
    truck->StartEngine();
  }
}

void PlayController::OnBtnClick(const std::string& btnname) {
  // The pause menu's sections get the name first and end the dispatch if they take it. Names that
  // match no branch here go on to DriveCockpitCommand.
  if (OnControlBtnClick(btnname)) return;
  if (btnname == "JobCargoSelectionPanel") {
    ShowJobCargoSelectionPanel();
  } else if (btnname == "LetsPlay") {
    PlayClick();
    ShowObject(JobCargoSelectionPanel, false);
    ShowObject(ModeSelectionPanel, true);
  } else if (btnname == "EasyMode") {
    ChooseMode("Easy");
  } else if (btnname == "ToughMode") {
    ChooseMode("Tough");
  } else if (btnname == "ModeSelectionPanel") {
    PlayClick();
    ShowObject(GameOverHolder, false);
    ShowObject(GameOverModeSelection, true);
  } else if (btnname == "Easy") {
    GameOverMode("Easy");
  } else if (btnname == "Tough") {
    GameOverMode("Tough");
  } else {
    DriveCockpitCommand(btnname);
  }
}

void PlayController::FillJobDetails() {
  VehicleCargoSetup* cargo = CargoSetup();
  const std::int32_t index = GameController::CurrentJobIndex;
  JobDetail* card = index >= 0 && std::size_t(index) < jobDetails.size() ? jobDetails[std::size_t(index)].Get() : nullptr;
  // Without a cargo set-up or a valid card nothing is filled in and no route is made, but the
  // pause button still appears.
  if (cargo && card) {
    cargo->SetupCargo(std::string(CargoItemsName(card->cargoItems)));
    GameController::JobRewardAmount = card->JobReward;
    SetTexts(JobTitleTexts, GameController::JobTitle.value_or(""));
    SetTexts(FromCountryTexts, GameController::StartingLocation.value_or(""));
    SetTexts(ToCountryTexts, GameController::DestinationLocation.value_or(""));
    SetTexts(RewardAmountText, std::to_string(GameController::JobRewardAmount));
    SetDestination();
  }
  ShowObject(PauseBtn, true);
}

void PlayController::SetDestination() {
  const std::string from = GameController::StartingLocation.value_or("");
  const std::string to = GameController::DestinationLocation.value_or("");
  // The route's path is built from both names: from "A" to "B" it is "MiniMap/A/ToB". Renaming a
  // location therefore means renaming its route assets and its finish point as well.
  if (SceneObject* route = GetEngine().Instantiate("MiniMap/" + from + "/To" + to)) {
    route->SetActive(true);
    if (SceneObject* line = route->GetChild(0)) line->SetActive(true);
  }
  if (SceneObject* finishes = FinishPoints.Get()) {
    // The holder is switched on along with the one child named after the destination. The other
    // finish points are not touched.
    finishes->SetActive(true);
    if (SceneObject* destination = finishes->FindChild(to)) destination->SetActive(true);
  }
}

void PlayController::IsRestarting() {
  PlayClick();
  Engine& engine = GetEngine();
  if (SceneObject* world = Environment.Get()) engine.Destroy(world);
  if (SceneObject* base = MiniMapBase.Get()) engine.Destroy(base);
  WriteText(LoadingText, "RESTARTING");
  SetLoadingBar(10.0f);
  ShowObject(LoadingPanel, true);
  // Static, so it outlives the scene, and StartingCo finds it after the reload. It must be set
  // before GoToScene; the method and the flag merely share a name.
  GameController::IsRestarting = true;
  GoToScene(engine.ActiveSceneName());
}

void PlayController::GoToScene(const std::string& SceneName) {
  PlayClick();
  ShowObject(LoadingPanel, true);
  // Time is set back to normal speed so that a drive left while slowed or stopped doesn't carry
  // that into the next scene.
  GetEngine().SetTimeScale(1.0);
  if (SceneName == "GameLoading") GameController::IsFromPlay = true;
  Platform::ReclaimMemory();
  GetEngine().LoadScene(SceneName);
}

}  // namespace dm
