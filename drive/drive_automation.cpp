// The drive's automation: `autodrive [TIMEOUT]` hands the current truck to the autopilot along
// the route to the finish and runs the game until the truck is delivered (frozen in the
// finish), the drive is lost, or TIMEOUT seconds (default 900) pass; `print drive` shows the
// job, the reward's terms, the truck's drag, the mini-map zoom, the smoke and the cargo.
#include <cmath>
#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "core/game_controller.h"
#include "drive/cargo_models.h"
#include "drive/drive_guide.h"
#include "drive/drive_replay.h"
#include "drive/drive_seeds.h"
#include "drive/drive_scene.h"
#include "drive/riding_load.h"
#include "drive/job_reward.h"
#include "drive/mini_map_follower.h"
#include "drive/play_controller.h"
#include "drive/truck_autopilot.h"
#include "drive/truck_player.h"
#include "drive/vehicle_cargo_setup.h"
#include "drive/vehicle_exhaust.h"
#include "drive/world/road_spots.h"
#include "drive/world/world_country.h"
#include "drive/world/world_toggles.h"
#include "platform/automation/automation_driver.h"
#include "platform/engine/engine.h"
#include "platform/input/input_state.h"
#include "platform/engine/parse_number.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/render_components.h"
#include "platform/prefs/preference_store.h"
#include "platform/vehicle/truck_catalog.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"

namespace dm {
namespace {

// In seconds. The failure text of autodrive spells it out as 900, so the two have to change
// together.
constexpr double DefaultTimeout = 900.0;

// The finish in use is the first active child of the destination's object under FinishPoints, so
// one must have been switched on before this is asked. Null means no finish points, no such
// destination or no active spot.
SceneObject* FinishSpot(const PlayController& drive) {
  SceneObject* finishes = drive.FinishPoints.Get();
  SceneObject* destination = finishes ? finishes->FindChild(GameController::DestinationLocation.value_or("")) : nullptr;
  if (!destination) return nullptr;
  for (SceneObject* child : destination->Children())
    if (child->ActiveSelf()) return child;
  return nullptr;
}

// From the truck over the roads to the middle of the finish bay and a little on.
std::optional<std::vector<glm::vec2>> RouteToFinish(Engine& engine, const PlayController& drive, std::string* why) {
  World::CountryPtr country = DriveWorldCountry(engine);
  VehicleController* truck = drive.Truck();
  SceneObject* spot = FinishSpot(drive);
  // autodrive relies on this test: once a path comes back the truck was there, and it uses the
  // truck without a test of its own.
  if (!country || !truck || !spot) {
    *why = "no truck, world or finish spot: pick a job and a mode first";
    return std::nullopt;
  }
  const auto route = country->Roads().ShortestRoute(GameController::StartingLocation.value_or(""),
                                                    GameController::DestinationLocation.value_or(""));
  if (!route) {
    *why = "no road between the drive's locations";
    return std::nullopt;
  }
  std::vector<glm::vec2> path;
  const glm::vec3 at = truck->Object().GetTransform().Position();
  path.push_back({at.x, at.z});
  // Into the yard, out along the truck's heading first, so it does not turn on the spot.
  const glm::vec3 ahead = truck->Object().GetTransform().Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
  path.push_back(glm::vec2(at.x, at.z) + glm::normalize(glm::vec2(ahead.x, ahead.z)) * 8.0f);
  for (glm::vec2 p : route->Points) path.push_back(p);
  const Transform& bay = spot->GetTransform();
  const glm::vec3 bayAhead = bay.Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
  const glm::vec2 middle(bay.Position().x, bay.Position().z), dir = glm::normalize(glm::vec2(bayAhead.x, bayAhead.z));
  // Enter the bay along its length, from whichever end is nearer the road.
  const float side = glm::dot(path.back() - middle, dir) >= 0.0f ? 1.0f : -1.0f;
  // With the middle at (0, 0), the bay facing (0, 1) and the road ending at (3, 40), the dot
  // product is 40 and side is 1, so the points lie at z 14, 6 and -1: the truck lines up well
  // before the bay's middle and stops just past it. A road ending at z -40 mirrors them to -14, -6
  // and 1.
  path.push_back(middle + dir * side * 14.0f);
  path.push_back(middle + dir * side * 6.0f);
  path.push_back(middle - dir * side * 1.0f);
  return path;
}

// The figures the menu hands over for the truck on show, and the tank level it writes for a
// truck that has none stored yet.
void UseShownTrucksFigures() {
  const std::int32_t index = GameController::Instance()->GetTruckData("CurrentTruck");
  const std::vector<TruckSpec> models = DefaultTruckSpecs();
  if (index < 0 || std::size_t(index) >= models.size()) return;
  const TruckSpec& model = models[std::size_t(index)];
  // Only figures still at zero or below are filled in, so values the menu has already handed over
  // stand.
  if (GameController::ThisTruckTotalFuel <= 0.0f) GameController::ThisTruckTotalFuel = model.FuelCapacity;
  if (GameController::TruckMaxSpeed <= 0.0f) GameController::TruckMaxSpeed = model.TopSpeed;
  PreferenceStore& prefs = PreferenceStore::Current();
  const std::string key = PlayController::CurrentFuelKey();
  // Written only when no level is stored: a half-used tank stays half used, and a truck new to the
  // store starts with a full one.
  if (!prefs.HasKey(key)) prefs.SetFloat(key, GameController::ThisTruckTotalFuel);
}

// Takes a snapshot and changes nothing. Entries that hang on an object appear only when it exists:
// without a truck there is no truck, load, camera or mirrors entry, and without a PlayController
// there is just present as false. A script should test for a key before reading it.
nlohmann::json DriveJson(Engine& engine) {
  const PlayController* drive = engine.FindObjectOfType<PlayController>();
  if (!drive) return {{"present", false}};
  nlohmann::json j = {{"present", true},
                      {"mode", GameController::ToughOrEasyMode},
                      {"job", GameController::CurrentJobIndex},
                      {"title", GameController::JobTitle.value_or("")},
                      {"reward", GameController::JobRewardAmount},
                      {"onTimeBonus", drive->OnTimeBonus},
                      {"recklessDeduction", drive->RecklessDeduction},
                      {"totalJobGold", drive->TotalJobGold},
                      {"isGameOver", GameController::Instance()->IsGameOver}};
  if (const VehicleController* truck = drive->Truck()) {
    const glm::vec3 at = truck->Object().GetTransform().Position();
    j["truck"] = {{"x", at.x}, {"y", at.y}, {"z", at.z}, {"kmh", truck->Speed()}, {"kinematic", truck->IsKinematic()},
                  {"drag", truck->Body() ? truck->Body()->Drag() : 0.0f}, {"engine", truck->IsEngineRunning()},
                  {"steer", truck->SteerAngle()}};
    if (const auto* exhaust = truck->Object().GetComponent<VehicleExhaust>()) {
      nlohmann::json smoke = nlohmann::json::array();
      for (const auto& h : exhaust->SmokeParticle)
        if (const ParticleSystem* p = h.Get()) smoke.push_back({{"playing", p->IsPlaying()}, {"max", p->MaxParticles}});
      j["smoke"] = smoke;
    }
    // The loaded pieces where they are now, in the truck's frame, and whether each is loose (on
    // a body of its own, or riding with the truck while it rests: it goes loose again when
    // pushed) rather than fixed to the truck as in Easy mode.
    if (const SceneObject* holder = truck->Object().FindChild("CargoItems")) {
      nlohmann::json load = nlohmann::json::array();
      const Transform& frame = truck->Object().GetTransform();
      const auto* riding = truck->Object().GetComponent<RidingLoad>();
      for (const SceneObject* kind : holder->Children())
        if (kind->ActiveSelf())
          for (const SceneObject* piece : kind->Children()) {
            // The offset is turned back by the truck's rotation, so it stays the same while the
            // truck drives and the piece keeps its place. A truck at (10, 0, 5) turned to face +x,
            // with a piece at (8, 1, 5), gives the offset (-2, 1, 0) and the result (0, 1, -2):
            // one up and two behind. The truck's scale is not taken out.
            const glm::vec3 p = glm::inverse(frame.Rotation()) * (piece->GetTransform().Position() - frame.Position());
            // A riding piece counts as loose even without a Rigidbody of its own, hence the
            // separate question to RidingLoad.
            const bool rides = riding && riding->Carries(*piece);
            load.push_back({{"name", piece->Name()}, {"x", p.x}, {"y", p.y}, {"z", p.z},
                            {"loose", rides || piece->GetComponent<Rigidbody>() != nullptr}, {"riding", rides}});
          }
      j["load"] = load;
      if (riding) j["ridingLoad"] = {{"riding", riding->Riding()}, {"letGo", riding->Lets()}};
      j["truck"]["name"] = truck->Object().Name();
    }
    // The camera the player looks through, and where its mount stands in the truck's frame.
    if (const VehicleCamera* camera = VehicleSceneManager::ActiveCamera(engine)) {
      // Indexed by the camera mode's number, so the names must keep the order of the modes, and a
      // new mode needs a name here.
      const char* modes[] = {"ThirdPerson", "FirstPerson", "Wheel"};
      j["camera"] = {{"mode", modes[int(camera->Mode())]}};
      if (const SceneObject* mount = camera->WheelMount.Get()) {
        const glm::vec3 p = mount->GetTransform().LocalPosition();
        j["camera"]["wheelMount"] = {p.x, p.y, p.z};
      }
    }
    if (const auto* player = truck->Object().GetComponent<TruckPlayer>()) {
      const SceneObject* left = player->SideMirrorLeft.Get();
      const SceneObject* right = player->SideMirrorRight.Get();
      j["mirrors"] = {{"left", left && left->ActiveSelf()}, {"right", right && right->ActiveSelf()}};
    }
    if (const auto* pilot = truck->Object().GetComponent<TruckAutopilot>())
      j["autopilot"] = {{"progress", pilot->Progress()}, {"length", pilot->PathLength()}, {"arrived", pilot->Arrived()}};
  }
  if (const MiniMapFollower* map = drive->MiniMap.Get()) j["miniMap"] = map->MiniMapCameraPosition;
  if (const DriveGuide* guide = engine.FindObjectOfType<DriveGuide>()) {
    nlohmann::json states = nlohmann::json::array();
    for (CargoState s : guide->States())
      states.push_back(s == CargoState::Secured ? "secured" : s == CargoState::Loose ? "loose" : "lost");
    j["cargo"] = states;
  }
  return j;
}

}  // namespace

// Adds the drive's queries and commands to the driver. The functions registered here run after
// this one has returned and hold the engine by reference, so the engine has to live as long as the
// driver can call them. Those that need the truck look it up again on each call, because another
// scene may have been loaded in between.
void RegisterDriveAutomation(AutomationDriver& driver) {
  RegisterCockpitAutomation(driver);
  Engine& engine = driver.GetEngine();
  RegisterControlsAutomation(driver);
  driver.RegisterQuery("drive", [&engine](const AutomationDriver::Arguments&) { return DriveJson(engine); });
  // The same hash that save-drive prints, so a script can compare a running drive with the end of
  // a recording.
  driver.RegisterQuery("drive-hash", [&engine](const AutomationDriver::Arguments&) {
    return nlohmann::json{{"hash", DriveStateHash(engine)}};
  });
  // The keyboard of a headless run: the keys named are held from now on, every other is up.
  driver.RegisterCommand("hold-keys", "hold-keys [KEY...]  (hold these keys, Up Down Left Right W A S D Space, and no other)",
                         [&engine](const AutomationDriver::Arguments& args, std::ostream&) {
                           InputState& input = InputState::Of(engine);
                           // Cleared first, so each call replaces the whole set: after "W A", a
                           // call with "W" lets A go, and one with no names lets go of all. The
                           // names stay in the set after the command returns.
                           input.KeysHeld.clear();
                           for (const std::string& key : args) input.KeysHeld.insert(key);
                           return CommandResult::Success();
                         });
  driver.RegisterCommand("save-drive", "save-drive [FILE]  (save the drive so far as a recording; prints its path and end hash)",
                         [&engine](const AutomationDriver::Arguments& args, std::ostream& out) {
                           std::string error;
                           const std::optional<std::filesystem::path> to =
                               args.empty() ? std::nullopt : std::optional<std::filesystem::path>(args[0]);
                           const auto path = SaveLastDrive(engine, &error, to);
                           if (!path) return CommandResult::Failure("the drive was not saved: " + error);
                           out << nlohmann::json{{"saveDrive", {{"path", path->string()}, {"hash", DriveStateHash(engine)}}}}
                               << "\n";
                           return CommandResult::Success();
                         });
  // What the menu's job board does before it loads the drive: the route and the shown truck's
  // figures, without the search.
  driver.RegisterCommand("drive-route",
                         "drive-route FROM TO [START] [FINISH]  (start a drive from FROM to TO, as the job board does; "
                         "START and FINISH pin the start and finish spots, counted from 0)",
                         [&engine](const AutomationDriver::Arguments& args, std::ostream&) {
                           World::CountryPtr country = DriveWorldCountry(engine);
                           // The route is searched only to refuse two places with no road between
                           // them; the result is dropped, and RouteToFinish searches again when it
                           // needs the points.
                           if (!country || !country->Roads().ShortestRoute(args[0], args[1]))
                             return CommandResult::Failure("no route from \"" + args[0] + "\" to \"" + args[1] + "\"");
                           DriveSeeds& seeds = DriveSeeds::Of(engine);
                           // START is argument 2 and belongs to FROM; FINISH is argument 3 and
                           // belongs to TO. One that is left off does not touch its seed.
                           for (std::size_t i = 2; i < args.size() && i < 4; ++i) {
                             const World::Location* place = country->Layout().FindLocation(args[i == 2 ? 0 : 1]);
                             const std::size_t count = !place ? 0 : i == 2 ? place->Starts.size() : place->Finishes.size();
                             const auto index = ParseFiniteNumber(args[i]);
                             // With three spots, 0, 1 and 2 pass, while 3, -1 and 1.5 are refused.
                             // A number that passes is whole and in range, so the cast to an index
                             // is exact.
                             if (!index || *index < 0 || *index >= double(count) || *index != std::floor(*index))
                               return CommandResult::Failure(std::string(i == 2 ? "START" : "FINISH") + " must be a spot from 0 to " +
                                                             std::to_string(int(count) - 1) + ", not \"" + args[i] + "\"");
                             (i == 2 ? seeds.NextStartPoint : seeds.NextFinishPoint) = SeedPickingSpot(std::size_t(*index), count);
                           }
                           // The route, the restart flag and the truck's figures all live outside
                           // the scene, so they are put in place before LoadScene and are there
                           // when the new drive starts.
                           GameController::StartingLocation = args[0];
                           GameController::DestinationLocation = args[1];
                           GameController::IsRestarting = false;
                           UseShownTrucksFigures();
                           engine.LoadScene(kPlayModeSceneName);
                           return CommandResult::Success();
                         });
  // For benchmarks: more loose load than one job carries, piled on the truck's bed.
  driver.RegisterCommand(
      "drive-load", "drive-load KIND [KIND...]  (extra loose pieces of these cargo kinds on the truck)",
      [&engine](const AutomationDriver::Arguments& args, std::ostream& out) {
        if (args.empty()) return CommandResult::Failure("usage: drive-load KIND [KIND...]");
        PlayController* drive = engine.FindObjectOfType<PlayController>();
        VehicleController* truck = drive ? drive->Truck() : nullptr;
        SceneObject* holder = truck ? truck->Object().FindChild("CargoItems") : nullptr;
        if (!holder) return CommandResult::Failure("drive-load: the scene \"PlayMode\" with its truck is not loaded");
        // Found once and raised inside the loop: with three kinds the decks lie 0.7, 1.4 and 2.1
        // above the bed's own. Finding the bed anew for each kind would lose the height added for
        // the kinds before it.
        CargoBed bed = FindCargoBed(truck->Object());
        int pieces = 0;
        for (const std::string& kind : args) {
          bed.Deck += 0.7f;  // each kind a layer above the load already on
          SceneObject* cargo = BuildCargoKind(*holder, kind, bed);
          if (!cargo) return CommandResult::Failure("drive-load: \"" + kind + "\" is no cargo kind");
          cargo->SetActive(true);
          pieces += int(cargo->ChildCount());
        }
        out << nlohmann::json{{"driveLoad", {{"pieces", pieces}}}}.dump() << "\n";
        return CommandResult::Success();
      });
  // For a look at the country from the drive itself: the truck set down at rest on a road short
  // of a mud patch, a ford, a fuel station or a place. A load fixed in Easy mode goes with it, and
  // so does a Tough load riding at rest (it goes loose there); a loose one stays where it was.
  driver.RegisterCommand(
      "drive-go", "drive-go WHERE [N]  (mud, ford, station or a place: the drive's truck on the road to it, at rest)",
      [&engine](const AutomationDriver::Arguments& args, std::ostream&) {
        const char* usage = "usage: drive-go WHERE [N]  (mud, ford, station or a place)";
        if (args.empty() || args.size() > 2) return CommandResult::Failure(usage);
        const auto index = args.size() == 2 ? ParseFiniteNumber(args[1]) : std::optional<double>(0.0);
        // The ceiling keeps the number well inside what the cast to std::size_t can hold. The cast
        // drops a fraction, so 1.7 counts as 1.
        if (!index || *index < 0 || *index > 1e6) return CommandResult::Failure(usage);
        PlayController* drive = engine.FindObjectOfType<PlayController>();
        VehicleController* truck = drive ? drive->Truck() : nullptr;
        if (!truck) return CommandResult::Failure("drive-go: the scene \"PlayMode\" with its truck is not loaded");
        World::CountryPtr country = DriveWorldCountry(engine);
        const auto spot = World::RoadSpotBefore(*country, args[0], std::size_t(*index));
        if (!spot) return CommandResult::Failure("drive-go: no " + args[0] + " " + args.back() + " in this world");
        const glm::vec3 up(0.0f, 1.0f, 0.0f);
        // Where is a point on the ground plan, so its y is the world's z. The truck is set 0.3
        // above the ground there: a height of 12.0 puts it at 12.3.
        const glm::vec3 at(spot->Where.x, country->HeightAt(spot->Where) + 0.3f, spot->Where.y);
        // Read from right to left: the truck is first turned about the vertical to its heading,
        // then tilted so that its up follows the ground's normal. In the other order the tilt
        // would turn along with the heading and no longer match the slope. On level ground the
        // tilt does nothing.
        const glm::quat rotation =
            glm::quat(up, country->NormalAt(spot->Where)) * glm::angleAxis(glm::radians(spot->HeadingDegrees), up);
        auto* body = truck->Object().GetComponent<Rigidbody>();
        // A simulated body is moved through its own pose, and both velocities are zeroed, or the
        // speed from before the move would carry on at the new place. Without such a body the
        // transform is set directly.
        if (body && body->IsSimulated()) {
          body->SetPose(at, rotation);
          body->SetVelocity(glm::vec3(0.0f));
          body->SetAngularVelocity(glm::vec3(0.0f));
        } else {
          truck->Object().GetTransform().SetPositionAndRotation(at, rotation);
        }
        return CommandResult::Success();
      });
  // The truck's camera views, mirrors and head lamps, set directly (the cockpit's buttons step
  // through them): for pictures of a view at night with the mirrors on.
  auto truckPlayer = [&engine]() -> TruckPlayer* {
    // Looked up on every call and not kept, because the scene and its truck can change between two
    // commands.
    PlayController* drive = engine.FindObjectOfType<PlayController>();
    VehicleController* truck = drive ? drive->Truck() : nullptr;
    return truck ? truck->Object().GetComponent<TruckPlayer>() : nullptr;
  };
  driver.RegisterCommand("truck-view", "truck-view VIEW  (camera view 1 to 7 of the drive's truck)",
                         [truckPlayer](const AutomationDriver::Arguments& args, std::ostream&) {
                           const auto view = ParseFiniteNumber(args[0]);
                           if (!view || *view != std::floor(*view) || *view < 1 || *view > 7)
                             return CommandResult::Failure("VIEW must be a whole number from 1 to 7, not \"" + args[0] + "\"");
                           TruckPlayer* player = truckPlayer();
                           if (!player) return CommandResult::Failure("no truck: load \"PlayMode\" and pick a job first");
                           player->ShowCameraView(int(*view));
                           return CommandResult::Success();
                         });
  driver.RegisterCommand("truck-mirrors", "truck-mirrors off|left|right|both  (the truck's live mirrors)",
                         [truckPlayer](const AutomationDriver::Arguments& args, std::ostream&) {
                           TruckPlayer* player = truckPlayer();
                           if (!player) return CommandResult::Failure("no truck: load \"PlayMode\" and pick a job first");
                           // Both mirrors are set on each call: "left" sends on and off, so a
                           // right mirror that was on is switched off.
                           player->ShowSideMirrors(args[0] == "left" || args[0] == "both", args[0] == "right" || args[0] == "both");
                           return CommandResult::Success();
                         });
  driver.RegisterCommand("truck-lights", "truck-lights off|low|high  (the truck's head lamps)",
                         [&engine](const AutomationDriver::Arguments& args, std::ostream&) {
                           PlayController* drive = engine.FindObjectOfType<PlayController>();
                           VehicleController* truck = drive ? drive->Truck() : nullptr;
                           if (!truck) return CommandResult::Failure("no truck: load \"PlayMode\" and pick a job first");
                           // Each word sets both lamps: "low" hides the high ones, "high" hides
                           // the low ones, and "off" matches neither and hides both.
                           ShowObject(truck->LowHeadLightHodler, args[0] == "low");
                           ShowObject(truck->HighHeadLightHodler, args[0] == "high");
                           return CommandResult::Success();
                         });
  // The steps depend on their order: the path is planned from where the truck stands, Easy mode's
  // cargo is waited for, the pilot is added, and only then does the run start. The result line is
  // printed before the final checks, so a run that timed out still leaves its figures.
  driver.RegisterCommand(
      "autodrive", "autodrive [TIMEOUT]  (the autopilot drives the truck to the finish)",
      [&engine, &driver](const AutomationDriver::Arguments& args, std::ostream& out) {
        double timeout = DefaultTimeout;
        if (!args.empty()) {
          const auto value = ParseFiniteNumber(args[0]);
          if (!value || *value < 0.0 || *value > 86400.0)
            return CommandResult::Failure("TIMEOUT must be a number from 0 to 86400, not \"" + args[0] + "\"");
          timeout = *value;
        }
        PlayController* drive = engine.FindObjectOfType<PlayController>();
        if (!drive) return CommandResult::Failure("the scene \"PlayMode\" is not loaded");
        std::string why;
        const auto path = RouteToFinish(engine, *drive, &why);
        if (!path) return CommandResult::Failure(why);
        VehicleController* truck = drive->Truck();
        // Easy mode's cargo is loose for its first two real seconds: a player waits for it to be
        // fixed before pulling away, and so does the pilot, or a busy machine's first hard start
        // throws it off.
        if (GameController::ToughOrEasyMode == "Easy")
          if (auto* setup = truck->Object().GetComponentInChildren<VehicleCargoSetup>(true))
            if (!driver.RunUntil([setup] { return setup->IsCargoFixed(); }, 10.0))
              return CommandResult::Failure("the Easy mode's cargo was not fixed to the truck within 10 s");
        // The wait above lets the game run for up to 10 s, and the truck can go in that time, so
        // it is fetched and tested again.
        truck = drive->Truck();
        if (!truck) return CommandResult::Failure("the truck went while its cargo was being fixed");
        // A pilot from an earlier autodrive is taken off, so that two do not steer one truck and
        // GetComponent further down finds the new one.
        if (auto* old = truck->Object().GetComponent<TruckAutopilot>()) truck->Object().RemoveComponent(old);
        auto* pilot = truck->Object().AddComponent<TruckAutopilot>();
        pilot->Path = *path;
        World::CountryPtr country = DriveWorldCountry(engine);
        // The country is captured by value because the pilot can call this after the command's
        // locals are gone. Mud cover of 0.4 counts as slow and exactly 0.3 does not; a water level
        // of 5.2 over ground at 5.0 counts whatever the cover.
        pilot->IsSlowGround = [country](glm::vec2 xz) {
          return country->CoverAt(xz).Mud > 0.3f || country->WaterLevelAt(xz) > country->HeightAt(xz);
        };
        // The truck may be destroyed while the game runs below; the handle then gives null, where
        // a raw pointer would dangle.
        const ComponentHandle<VehicleController> handle = truck->HandleAs<VehicleController>();
        // Time and gold are taken after the wait for the cargo, so the differences reported at the
        // end span the drive alone.
        const double startGame = engine.Time().GameTime;
        const std::int32_t goldBefore = GameController::Instance()->GetTotalCash();
        // Holds the seconds the run took, or nothing when the timeout came first; the report then
        // gives the timeout itself as realSeconds.
        const auto took = driver.RunUntil(
            [&] {
              const VehicleController* t = handle.Get();
              return !t || t->IsKinematic() || GameController::Instance()->IsGameOver;
            },
            timeout);
        const VehicleController* t = handle.Get();
        const TruckAutopilot* flown = t ? t->Object().GetComponent<TruckAutopilot>() : nullptr;
        // A kinematic truck alone does not prove a delivery: the run also ends on game over, so
        // both are asked.
        const bool delivered = t && t->IsKinematic() && !GameController::Instance()->IsGameOver;
        const std::int32_t goldAfter = GameController::Instance()->GetTotalCash();
        // The metres are the planned path's whole length, not the distance covered, and 0 when the
        // truck or its pilot is gone.
        out << nlohmann::json{{"autodrive", {{"delivered", delivered},
                                             {"goldBefore", goldBefore},
                                             {"goldAfter", goldAfter},
                                             {"totalJobGold", drive->TotalJobGold},
                                             {"gameOver", GameController::Instance()->IsGameOver},
                                             {"gameSeconds", engine.Time().GameTime - startGame},
                                             {"realSeconds", took.value_or(timeout)},
                                             {"metres", flown ? flown->PathLength() : 0.0f}}}}
                   .dump()
            << "\n";
        if (!took) {
          std::string where;
          // The place is added only while truck and pilot still exist. The casts cut toward zero:
          // x 12.9 prints as 12 and -3.7 as -3.
          if (t && flown) {
            const glm::vec3 at = t->Object().GetTransform().Position();
            where = "; it stands at x " + std::to_string(int(at.x)) + ", z " + std::to_string(int(at.z)) + ", " +
                    std::to_string(int(flown->Progress())) + " of " + std::to_string(int(flown->PathLength())) + " m along";
          }
          return CommandResult::Failure("the truck did not reach the finish in " +
                                        (args.empty() ? std::string("900") : args[0]) + " s" + where);
        }
        // The save must hold exactly the gold before plus this delivery's.
        if (delivered && goldAfter != GoldAfterDelivery(goldBefore, drive->TotalJobGold))
          return CommandResult::Failure("the saved gold went from " + std::to_string(goldBefore) + " to " +
                                        std::to_string(goldAfter) + ", not by " + std::to_string(drive->TotalJobGold));
        // A lost drive, or a truck that vanished, ends here as well: the command then succeeds,
        // and a script has to read delivered in the printed line to learn the outcome.
        return CommandResult::Success();
      });
}

}  // namespace dm
