/*
 * Makes the drive scene loadable: it gives the drive's components, their fields and their
 * operations the names a scene file can use, and fits each truck with what it needs for driving
 * and for carrying a load. RegisterPlayModeScene is the way in; it registers the types, then the
 * trucks with DecorateDriveTruck as their callback, then the scene file. The two generators,
 * DriveWorld and DriveLargeMap, both take their country from DriveWorldCountry, so the world's
 * resources and the map on the panel come from the same loaded description.
 */
#include "drive/drive_scene.h"

#include <mutex>

#include <glm/gtc/quaternion.hpp>

#include "drive/cargo_models.h"
#include "drive/cockpit_panel.h"
#include "drive/cockpit_scene_types.h"
#include "drive/controls/drive_commands.h"
#include "drive/controls/drive_controls_layout.h"
#include "drive/controls/on_pressed.h"
#include "drive/controls/transparency.h"
#include "drive/drive_guide.h"
#include "drive/game_play_vehicles_handler.h"
#include "drive/large_map.h"
#include "drive/mini_map_follower.h"
#include "drive/play_controller.h"
#include "drive/save_drive_button.h"
#include "drive/truck_player.h"
#include "drive/vehicle_cargo_setup.h"
#include "drive/vehicle_exhaust.h"
#include "drive/world/world_builder.h"
#include "environment/weather_report.h"
#include "menu/job_detail.h"
#include "platform/engine/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/graphic.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/slider.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh.h"
#include "platform/render/render_components.h"
#include "platform/scene/scene_files.h"
#include "platform/scene/scene_types.h"
#include "platform/vehicle/look_rotation.h"
#include "platform/vehicle/truck_builder.h"
#include "platform/vehicle/truck_catalog.h"
#include "platform/vehicle/vehicle_mobile_controls.h"

namespace dm {
namespace {

// A list of object paths kept as written (the controls resolve them, relative ones included).
template <class T>
void PathList(SceneTypes::Describer<T>& d, std::string name, std::vector<std::string> T::*member) {
  // The member pointer is captured by value, so both lambdas stay usable after PathList has
  // returned. The setter takes the list by value and moves it in, replacing the old list instead
  // of adding to it.
  d.template Property<std::vector<std::string>>(
      std::move(name), [member](const T& t) { return t.*member; },
      [member](T& t, std::vector<std::string> v) { t.*member = std::move(v); });
}

// The strings are the names the fields are registered under and the member pointers say where the
// values go, so a member can be renamed in C++ as long as its string stays. Odd spellings such as
// "_GamePlayVehiclesHandler" are part of the name and must be kept.
void DefinePlayController(SceneTypes& types) {
  auto d = types.Define<PlayController>("PlayController");
  d.Ref("MiniMapBase", &PlayController::MiniMapBase)
      .Ref("_GamePlayVehiclesHandler", &PlayController::_GamePlayVehiclesHandler)
      .Ref("MiniMap", &PlayController::MiniMap)
      .Ref("JobCargoSelectionPanel", &PlayController::JobCargoSelectionPanel)
      .Ref("ModeSelectionPanel", &PlayController::ModeSelectionPanel)
      .Ref("PlayPanel", &PlayController::PlayPanel)
      .Ref("LoadingPanel", &PlayController::LoadingPanel)
      .Ref("LetsPlayBtn", &PlayController::LetsPlayBtn)
      .Ref("PauseBtn", &PlayController::PauseBtn)
      .Ref("LoadingText", &PlayController::LoadingText)
      .Ref("LoadingSlider", &PlayController::LoadingSlider)
      .Ref("RefillAmountText", &PlayController::RefillAmountText)
      .Field("ReFillFuelTankAmount", &PlayController::ReFillFuelTankAmount)
      .Ref("CompletePanel", &PlayController::CompletePanel)
      .Ref("GameOverPanel", &PlayController::GameOverPanel)
      .Ref("GameOverHolder", &PlayController::GameOverHolder)
      .Ref("GameOverModeSelection", &PlayController::GameOverModeSelection)
      .Ref("ParkingImage", &PlayController::ParkingImage)
      .Ref("GoldRewardedText", &PlayController::GoldRewardedText)
      .Ref("RecklessDeductionText", &PlayController::RecklessDeductionText)
      .Ref("OnTimeBonusText", &PlayController::OnTimeBonusText)
      .Ref("TotalJobGoldText", &PlayController::TotalJobGoldText)
      .Field("RecklessDeduction", &PlayController::RecklessDeduction)
      .Field("OnTimeBonus", &PlayController::OnTimeBonus)
      .Field("TotalJobGold", &PlayController::TotalJobGold)
      .Field("StoppedAtCheckPointReward", &PlayController::StoppedAtCheckPointReward)
      .Field("NotStoppedAtCheckPointReward", &PlayController::NotStoppedAtCheckPointReward)
      .Ref("ControlSideText", &PlayController::ControlSideText)
      .Ref("ControlSideBg", &PlayController::ControlSideBg)
      .Ref("ArrowsBtn", &PlayController::ArrowsBtn)
      .Ref("SteeringBtn", &PlayController::SteeringBtn)
      .Ref("TiltBtn", &PlayController::TiltBtn)
      .Ref("ArrowsSidesHolder", &PlayController::ArrowsSidesHolder)
      .Ref("SteeringSidesHolder", &PlayController::SteeringSidesHolder)
      .Ref("TiltSidesHolder", &PlayController::TiltSidesHolder)
      .Field("CurrentControlSide", &PlayController::CurrentControlSide);
  // Continues on the same describer instead of calling Define again, so these entries join the
  // ones above on one PlayController type.
  d.Ref("jobDetails", &PlayController::jobDetails)
      .Ref("JobTitleTexts", &PlayController::JobTitleTexts)
      .Ref("FromCountryTexts", &PlayController::FromCountryTexts)
      .Ref("ToCountryTexts", &PlayController::ToCountryTexts)
      .Ref("RewardAmountText", &PlayController::RewardAmountText)
      .Ref("MiniMapBigLocations", &PlayController::MiniMapBigLocations)
      .Ref("TotalCashText", &PlayController::TotalCashText)
      .Operation("SelectJobCargo", &PlayController::SelectJobCargo)
      .Operation("OnBtnClick", &PlayController::OnBtnClick)
      .Operation("FillJobDetails", &PlayController::FillJobDetails)
      .Operation("SetDestination", &PlayController::SetDestination)
      .Operation("IsRestarting", &PlayController::IsRestarting)
      .Operation("GoToScene", &PlayController::GoToScene)
      .Operation("UpdateCash", &PlayController::UpdateCash)
      .Operation("ChangeControlSide", &PlayController::ChangeControlSide)
      .Operation("SetControlSides", &PlayController::SetControlSides)
      .Operation("SetVehicleControl", &PlayController::SetVehicleControl)
      .Operation("SetControlBtnsPositions", &PlayController::SetControlBtnsPositions);
  // Both functions get the same describer and add their entries to PlayController too, so a name
  // added above must not clash with one of theirs.
  DefineCockpitFields(d);
  DefineDriveCockpitFields(d);
}

// OnPressed and Transparency keep their describer in a named variable because PathList takes it by
// reference after the chained calls. The other types need no path lists and are chained straight
// off Define.
void DefineControls(SceneTypes& types) {
  auto pressed = types.Define<OnPressed>("OnPressed");
  pressed.Field("ColorToApply", &OnPressed::ColorToApply)
      .Field("ColorApplyDuration", &OnPressed::ColorApplyDuration)
      .Ref("Outline", &OnPressed::Outline)
      .Field("OutlineScale", &OnPressed::OutlineScale)
      .Field("OutlineScaleDuration", &OnPressed::OutlineScaleDuration)
      .Operation("OnDown", &OnPressed::OnDown)
      .Operation("OnUp", &OnPressed::OnUp)
      .Operation("OutlineOff", &OnPressed::OutlineOff);
  // The registered name has no "Paths" at its end, but the value lands in the member that does:
  // what is stored here is text, not handles.
  PathList(pressed, "ImagesToEffect", &OnPressed::ImagesToEffectPaths);
  auto transparency = types.Define<Transparency>("Transparency");
  transparency.Ref("TransparencyButton", &Transparency::TransparencyButton)
      .Ref("TransparencySlider", &Transparency::TransparencySlider)
      .Operation("SetTransparency", &Transparency::SetTransparency)
      .Operation("ToggleTransparencySlider", &Transparency::ToggleTransparencySlider)
      .Operation("FirstTimeSlider", &Transparency::FirstTimeSlider);
  PathList(transparency, "PanelAllImagesComp", &Transparency::PanelAllImagesCompPaths);
  PathList(transparency, "PanelAllTextComp", &Transparency::PanelAllTextCompPaths);
  // ToggleHelp goes through a lambda that calls it without arguments and drops whatever it
  // returns; the other operations in this function are bound by member pointer.
  types.Define<DriveCommands>("DriveCommands")
      .Ref("Controller", &DriveCommands::Controller)
      .Ref("PlayPanel", &DriveCommands::PlayPanel)
      .Ref("HelpOverlay", &DriveCommands::HelpOverlay)
      .Ref("HelpRows", &DriveCommands::HelpRows)
      .Field("StandstillKmh", &DriveCommands::StandstillKmh)
      .Field("GearHoldSeconds", &DriveCommands::GearHoldSeconds)
      .OperationFn("ToggleHelp", [](DriveCommands& c) { c.ToggleHelp(); });
  types.Define<DriveControlsLayout>("DriveControlsLayout")
      .Ref("Gas", &DriveControlsLayout::Gas)
      .Ref("Brake", &DriveControlsLayout::Brake)
      .Ref("Handbrake", &DriveControlsLayout::Handbrake)
      .Ref("LeftArrow", &DriveControlsLayout::LeftArrow)
      .Ref("RightArrow", &DriveControlsLayout::RightArrow)
      .Ref("Steering", &DriveControlsLayout::Steering)
      .Ref("TransparencyToggle", &DriveControlsLayout::TransparencyToggle)
      .Field("ControlLayoutUnit", &DriveControlsLayout::ControlLayoutUnit)
      .Operation("Layout", &DriveControlsLayout::Layout)
      .Operation("ApplyStoredScheme", &DriveControlsLayout::ApplyStoredScheme);
  // The first six references have the same names as those of DriveControlsLayout, but they are
  // members of a different component. Setting Gas on one leaves Gas on the other as it was, so a
  // changed control has to be given to both.
  types.Define<VehicleMobileControls>("VehicleMobileControls")
      .Ref("Gas", &VehicleMobileControls::Gas)
      .Ref("Brake", &VehicleMobileControls::Brake)
      .Ref("Handbrake", &VehicleMobileControls::Handbrake)
      .Ref("LeftArrow", &VehicleMobileControls::LeftArrow)
      .Ref("RightArrow", &VehicleMobileControls::RightArrow)
      .Ref("Steering", &VehicleMobileControls::Steering)
      .Ref("SteeringWheelImage", &VehicleMobileControls::SteeringWheelImage)
      .Field("ShowBrakePedal", &VehicleMobileControls::ShowBrakePedal)
      .Field("WheelTurnDegrees", &VehicleMobileControls::WheelTurnDegrees)
      .Field("WheelReturnRate", &VehicleMobileControls::WheelReturnRate);
}

// Builds the list by counting from 0 to CargoItemsCount - 1, so position i holds the name of
// CargoItems(i). This needs the enum's values to run from 0 without gaps; a gap would put a wrong
// name in the list that JobDetail's cargoItems is registered with.
std::vector<std::string> CargoNames() {
  std::vector<std::string> names;
  for (int i = 0; i < CargoItemsCount; ++i) names.emplace_back(CargoItemsName(CargoItems(i)));
  return names;
}

// Does its work once per engine: when "GamePlay/Environment" is already a resource it returns
// before even asking for the country. When the country cannot be had, nothing is registered and no
// error is raised here, so the next call tries again.
void PrepareDriveResources(Engine& engine) {
  if (!engine.HasResource("GamePlay/Environment"))
    if (World::CountryPtr country = DriveWorldCountry(engine)) World::RegisterWorldResources(engine, country);
}

}  // namespace

// The engine's services hold the country, so each engine has its own and later calls return the
// same pointer. Only a successful load is kept: after a null result the holder stays empty, the
// caller gets null and the next call loads again. Callers therefore have to test the result.
World::CountryPtr DriveWorldCountry(Engine& engine) {
  DriveCountry& held = engine.Services().FindOrEmplace<DriveCountry>();
  if (!held.Country) held.Country = World::LoadCountry();
  return held.Country;
}

// Can be called repeatedly. The platform's types are asked for on each call and come first, while
// the drive's own types are defined a single time per process, because SceneTypes::Shared() is not
// tied to one engine.
void RegisterPlayModeSceneTypes() {
  RegisterPlatformSceneTypes();
  static std::once_flag once;
  // call_once also makes a second thread wait until the first has finished defining, so no caller
  // goes on with half the types. The lambda captures nothing; an engine reaches the generators
  // only as their argument, which keeps these definitions usable for more than one engine.
  std::call_once(once, [] {
    SceneTypes& types = SceneTypes::Shared();
    DefinePlayController(types);
    DefineControls(types);
    DefineWeatherReportType(types);
    types.Define<CockpitPanel>("CockpitPanel")
        .Operation("OnBtnClick", &CockpitPanel::OnBtnClick)
        .Operation("ChangeTruckSpeed", &CockpitPanel::ChangeTruckSpeed)
        .Operation("CloseWeatherPopUp", &CockpitPanel::CloseWeatherPopUp)
        .Operation("OnHandBrakeDown", &CockpitPanel::OnHandBrakeDown)
        .Operation("OnHandBrakeUp", &CockpitPanel::OnHandBrakeUp)
        .Operation("OnGasPressedCheckIsEngineStart", &CockpitPanel::OnGasPressedCheckIsEngineStart);
    // The names from CargoNames stand in enum order, which ties each text to the cargo value of
    // the same index.
    types.Define<JobDetail>("JobDetail")
        .Enum("cargoItems", &JobDetail::cargoItems, CargoNames())
        .Field("JobReward", &JobDetail::JobReward);
    types.Define<SaveDriveButton>("SaveDriveButton").Operation("SaveDrive", &SaveDriveButton::SaveDrive);
    types.Define<GamePlayVehiclesHandler>("GamePlayVehiclesHandler")
        .Ref("StartingPoint", &GamePlayVehiclesHandler::StartingPoint)
        .Ref("MiniMap", &GamePlayVehiclesHandler::MiniMap);
    types.Define<MiniMapFollower>("MiniMapFollower")
        .Field("FollowerHeight", &MiniMapFollower::FollowerHeight)
        .Field("Distance_Between_Player_And_Follower", &MiniMapFollower::Distance_Between_Player_And_Follower)
        .Ref("MiniMapCamera", &MiniMapFollower::MiniMapCamera)
        .Ref("MiniMapFar", &MiniMapFollower::MiniMapFar)
        .Ref("MiniMapNear", &MiniMapFollower::MiniMapNear)
        .Ref("MiniMapTop", &MiniMapFollower::MiniMapTop)
        .Field("MiniMapCameraPosition", &MiniMapFollower::MiniMapCameraPosition)
        .Operation("SetMiniMapPos", &MiniMapFollower::SetMiniMapPos);
    types.Define<DriveGuide>("DriveGuide")
        .Ref("Controller", &DriveGuide::Controller)
        .Ref("Pointer", &DriveGuide::Pointer)
        .Ref("PointerText", &DriveGuide::PointerText)
        .Ref("CargoPanel", &DriveGuide::CargoPanel)
        .Ref("CargoText", &DriveGuide::CargoText)
        .Ref("CargoPieces", &DriveGuide::CargoPieces);
    // Adds no scene objects of its own and ignores its parent and its JSON. Its effect is that the
    // world's resources exist once it has run, so whatever instantiates them has to come after it.
    types.AddGenerator({"DriveWorld", {}, {}, [](Engine& engine, SceneObject*, const SceneJson&) {
                          PrepareDriveResources(engine);
                        }});
    // The listed paths are those of objects BuildLargeMap creates below the parent: the "Country"
    // square, its "Layer", and in that "Locations" and "Truck". Renaming or moving one of them in
    // BuildLargeMap means changing its path here as well.
    types.AddGenerator({"DriveLargeMap", {}, {"Country", "Country/Layer/Locations", "Country/Layer/Truck"},
                        [](Engine& engine, SceneObject* parent, const SceneJson&) {
                          // Without a country or without a parent the generator builds nothing,
                          // and the listed objects then do not exist.
                          if (World::CountryPtr country = DriveWorldCountry(engine); country && parent)
                            BuildLargeMap(*parent, country->Layout());
                        }});
  });
}

// Finds the truck's parts by name, and a part that is missing is passed over: a mount becomes an
// empty handle, while a missing mirror, pipe or "Colliders" object skips its step. Nothing here
// looks for earlier additions, so it is to be called once per truck.
void DecorateDriveTruck(SceneObject& truck) {
  Engine& engine = truck.GetEngine();
  auto* player = truck.AddComponent<TruckPlayer>();
  // Looks only under "CameraMounts" and returns an empty handle when the mount is not there, so
  // users of these handles must be ready for null.
  auto mount = [&truck](const char* name) {
    SceneObject* o = truck.FindChild(std::string("CameraMounts/") + name);
    return o ? o->Handle() : ObjectHandle{};
  };
  player->OldWheelcamPos = mount("OldWheelcamPos");
  player->WheelCameraPosition = mount("WheelCameraPosition");
  player->TopCameraPosition = mount("TopCameraPosition");
  player->LeftSideCameraPosition = mount("LeftSideCameraPosition");
  // The mount's name is spelled "Poition" in the lookup as well as in the member. The string has
  // to equal the name of the truck's object, so correcting one side alone would leave the handle
  // empty.
  player->RightSideCameraPoition = mount("RightSideCameraPoition");
  player->FrontCameraPosition = mount("FrontCameraPosition");
  // "SideMirror" is ten characters long, so name[10] is the first letter after it: 'L' for the
  // left mirror and 'R' for the right. Another name in this list would have to keep that layout.
  for (const char* name : {"SideMirrorLeft", "SideMirrorRight"})
    if (SceneObject* mirror = truck.FindDescendant(name)) {
      (name[10] == 'L' ? player->SideMirrorLeft : player->SideMirrorRight) = mirror->Handle();
      // The mini-map's marks are for the mini-map's camera alone.
      if (SceneObject* eye = mirror->FindChild("MirrorCamera"))
        if (auto* camera = eye->GetComponent<Camera>()) camera->CullingMask &= ~(1u << World::MiniMapLayer);
    }

  // The component is added even when the truck has no "Exhaust" child or that child has no
  // particle system; this code then adds no smoke to its list.
  auto* exhaust = truck.AddComponent<VehicleExhaust>();
  if (SceneObject* pipe = truck.FindChild("Exhaust"))
    if (auto* smoke = pipe->GetComponent<ParticleSystem>()) exhaust->SmokeParticle.push_back(smoke->HandleAs<ParticleSystem>());

  auto* cargo = truck.AddComponent<VehicleCargoSetup>();
  SceneObject* holder = engine.CreateObject("CargoItems", &truck);
  // The boards, the cargo kinds and the selection camera are all placed from this one measurement,
  // in the truck's local space, so they stay in step when a truck has a longer or wider bed.
  const CargoBed bed = FindCargoBed(truck);
  // The bed's side boards, part of the truck's body: a load rides between them, and only a
  // hard tilt or jolt throws a loose piece over.
  if (SceneObject* colliders = truck.FindChild("Colliders"))
    for (float side : {-1.0f, 1.0f}) {
      SceneObject* board = engine.CreateObject(side < 0.0f ? "BedSideLeft" : "BedSideRight", colliders);
      // Takes the truck's own tag, so a check by tag on the board gives the same answer as one on
      // the truck.
      board->SetTag(truck.Tag());
      // The board is 0.06 thick and its centre lies 0.03 outside the bed's edge, so its inner face
      // meets the edge and takes no loading width. With a Width of 2.4 the right board's centre is
      // at x = 1.23 and it spans 1.20 to 1.26. In height, 0.4 centred at Deck + 0.2 makes it stand
      // exactly on the deck.
      board->GetTransform().SetLocalPosition({side * (bed.Width * 0.5f + 0.03f), bed.Deck + 0.2f, (bed.RearZ + bed.FrontZ) * 0.5f});
      auto* box = board->AddComponent<BoxCollider>();
      box->SetSize({0.06f, 0.4f, bed.Length()});
      box->SetFriction(0.6f);
      // The mesh has the same measures as the collider, so a load stops where the board is seen.
      // Change both sizes together, and the offsets above with them.
      auto* look = board->AddComponent<MeshRenderer>();
      look->MeshData = Meshes::Box({0.06f, 0.4f, bed.Length()});
      look->Surface.Color = {0.08f, 0.08f, 0.09f, 1.0f};
    }
  for (SceneObject* kind : BuildCargoKinds(*holder, bed)) cargo->MyCargoItems.push_back(kind->Handle());
  // Behind and above the truck's right rear corner, looking down at the bed, aimed a little to
  // the truck's left so that it stands on the right of the picture, beside the job list.
  SceneObject* view = engine.CreateObject("CargoSelectionCamera", &truck);
  const glm::vec3 at(3.4f, bed.Deck + 2.6f, bed.RearZ - 4.6f);
  const glm::vec3 middle(0.0f, bed.Deck, (bed.RearZ + bed.FrontZ) * 0.5f);
  // The cross product of up and the line of sight is horizontal and points to the picture's right.
  // With Deck 1, RearZ -6 and FrontZ 2 the camera is at (3.4, 3.6, -10.6) and the middle at (0, 1,
  // -2), which gives right as about (0.93, 0, 0.37). Taking 2.4 of it away moves the aim to about
  // (-2.2, 1, -2.9), left of the bed.
  const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), middle - at));
  const glm::vec3 look = glm::normalize(middle - right * 2.4f - at);
  view->GetTransform().SetLocalPosition(at);
  view->GetTransform().SetLocalRotation(LookRotation(look));
  auto* camera = view->AddComponent<Camera>();
  camera->FieldOfViewDegrees = 50.0f;
  camera->Depth = 2;
  camera->CullingMask &= ~(1u << World::MiniMapLayer);
  // The camera starts switched off, and the handle kept in VehicleCargoSetup is the way to reach
  // it when the cargo is to be chosen.
  view->SetActive(false);
  cargo->CargoSelectionCamera = view->Handle();
}

void RegisterPlayModeScene(Engine& engine) {
  RegisterPlayModeSceneTypes();
  // The callback ignores the spec and the index, so all the default trucks get the same additions,
  // sized by each one's own bed.
  RegisterTruckResources(engine, DefaultTruckSpecs(),
                         [](SceneObject& truck, const TruckSpec&, int) { DecorateDriveTruck(truck); });
  RegisterSceneFile(engine, kPlayModeSceneName, "play_mode.json");
}

}  // namespace dm
