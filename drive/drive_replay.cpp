// What a drive recording holds of the game, and the hash a replay must reach. The start is a
// list of named values: "seed.*" the drive's random seeds, "game.*" the cross-scene state of
// GameController, "save" the save file's bytes, "pref.*" every preference.
#include "drive/drive_replay.h"

#include <bit>
#include <ctime>
#include <random>

#include <glm/gtc/quaternion.hpp>

#include "core/game_controller.h"
#include "drive/drive_scene.h"
#include "drive/drive_seeds.h"
#include "drive/play_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/platform_services.h"
#include "platform/engine/scene_object.h"
#include "platform/files/atomic_file.h"
#include "platform/prefs/preference_store.h"
#include "platform/replay/replay_file.h"
#include "platform/replay/replay_recorder.h"
#include "platform/vehicle/vehicle_controller.h"

namespace dm {
namespace {

// The cross-scene fields a drive reads, each with how to write it down and set it back.
struct OptionalText {
  const char* Name;
  // Points at the static field itself, so one table serves both capturing and restoring.
  std::optional<std::string>* Field;
};
const OptionalText kTexts[] = {{"game.JobTitle", &GameController::JobTitle},
                               {"game.StartingLocation", &GameController::StartingLocation},
                               {"game.DestinationLocation", &GameController::DestinationLocation},
                               {"game.RewardedAdFor", &GameController::RewardedAdFor}};

// The seeds must already be drawn when this runs. Each value's stored type has to match the reader
// used in BeginDriveReplay: Integer, Real and TextOf don't convert, so a number written as an
// integer but read with Real would come back as missing and fall to its default.
std::vector<ReplayStartEntry> CaptureStart(const DriveSeeds& seeds) {
  std::vector<ReplayStartEntry> start;
  start.push_back({"seed.StartPoint", std::int64_t(seeds.StartPoint)});
  start.push_back({"seed.FinishPoint", std::int64_t(seeds.FinishPoint)});
  start.push_back({"seed.Bonus", std::int64_t(seeds.Bonus)});
  // An unset field gets no entry at all, which is how a replay tells it from one set to an empty
  // text.
  for (const OptionalText& t : kTexts)
    if (*t.Field) start.push_back({t.Name, **t.Field});
  start.push_back({"game.ToughOrEasyMode", GameController::ToughOrEasyMode});
  start.push_back({"game.JobRewardAmount", std::int64_t(GameController::JobRewardAmount)});
  start.push_back({"game.CurrentJobIndex", std::int64_t(GameController::CurrentJobIndex)});
  start.push_back({"game.ThisTruckTotalFuel", double(GameController::ThisTruckTotalFuel)});
  start.push_back({"game.TruckMaxSpeed", double(GameController::TruckMaxSpeed)});
  start.push_back({"game.IsRestarting", std::int64_t(GameController::IsRestarting)});
  start.push_back({"game.IsFromPlay", std::int64_t(GameController::IsFromPlay)});
  std::string why;
  // If the save can't be read, the entry is left out and the recording still goes ahead; a replay
  // then writes no save file.
  if (const auto bytes = ReadWholeFile(GameController::SavePath(), &why))
    start.push_back({"save", std::string(bytes->begin(), bytes->end())});
  // Integers widen to 64 bits and floats to double, both without loss, so narrowing them again on
  // replay gives back the same value.
  for (const PreferenceEntry& entry : PreferenceStore::Current().All()) {
      ReplayValue value;
      if (const auto* s = std::get_if<std::string>(&entry.value)) value = *s;
      else if (const auto* i = std::get_if<std::int32_t>(&entry.value)) value = std::int64_t(*i);
      else value = double(std::get<float>(entry.value));
      start.push_back({"pref." + entry.key, std::move(value)});
    }
  return start;
}

// Gives nothing both when the name is absent and when its value is of another type, so callers
// handle the two cases alike.
std::optional<std::int64_t> Integer(const ReplayRecording& r, std::string_view name) {
  const ReplayStartEntry* e = r.FindStart(name);
  const auto* v = e ? std::get_if<std::int64_t>(&e->Value) : nullptr;
  return v ? std::optional<std::int64_t>(*v) : std::nullopt;
}

std::optional<double> Real(const ReplayRecording& r, std::string_view name) {
  const ReplayStartEntry* e = r.FindStart(name);
  const auto* v = e ? std::get_if<double>(&e->Value) : nullptr;
  return v ? std::optional<double>(*v) : std::nullopt;
}

std::optional<std::string> TextOf(const ReplayRecording& r, std::string_view name) {
  const ReplayStartEntry* e = r.FindStart(name);
  const auto* v = e ? std::get_if<std::string>(&e->Value) : nullptr;
  return v ? std::optional<std::string>(*v) : std::nullopt;
}

// FNV-1a over 64 bits: each byte is XORed in before the multiply, so the result depends on the
// order of the bytes as well as their values. Anything fed in a different order gives a different
// hash.
class Fnv64 {
 public:
  void Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ p[i]) * 0x100000001B3ull;
  }
  // Hashes the exact bit pattern with no tolerance, so a difference in the last bit of a float
  // changes the result.
  void Float(float v) {
    // -0 and +0 are one pose.
    const std::uint32_t bits = v == 0.0f ? 0u : std::bit_cast<std::uint32_t>(v);
    Bytes(&bits, sizeof bits);
  }
  void Pose(const SceneObject& object) {
    const glm::vec3 p = object.GetTransform().Position();
    const glm::quat q = object.GetTransform().Rotation();
    for (float v : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) Float(v);
  }
  // Takes four bits at a time from the top: the first digit uses shift 60, the last shift 0.
  // Leading zeros stay, so the text is always 16 digits long.
  std::string Hex() const {
    static const char digits[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 0; i < 16; ++i) out[std::size_t(i)] = digits[(hash_ >> (60 - 4 * i)) & 0xFu];
    return out;
  }

 private:
  std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

// Local time, ordered from year down to second, so names sort by time. The 15 characters fit well
// within the buffer.
std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

}  // namespace

void BeginDriveRecording(Engine& engine) {
  DriveSeeds& seeds = DriveSeeds::Of(engine);
  // A replay has already put its seeds in place; drawing here would overwrite them, and the replay
  // would itself be recorded.
  if (seeds.Replaying) return;
  // The only draw from the device: everything random in a drive follows from these three.
  std::random_device device;
  // A preset seed takes precedence over a drawn one. The presets are cleared just below, so each
  // one serves a single drive.
  seeds.StartPoint = seeds.NextStartPoint.value_or(device());
  seeds.FinishPoint = seeds.NextFinishPoint.value_or(device());
  seeds.NextStartPoint.reset();
  seeds.NextFinishPoint.reset();
  seeds.Bonus = device();
  // CaptureStart copies the seeds, so this must follow all three assignments.
  ReplayRecorder::Of(engine).Begin(engine.ActiveSceneName(), CaptureStart(seeds));
}

// Sets up everything the drive reads before loading its scene: save file, preferences, cross-scene
// state, then seeds. The scene and seed checks come before the first write, so a recording refused
// there changes nothing. A failure further on returns false without undoing the steps already
// done.
bool BeginDriveReplay(Engine& engine, const ReplayRecording& recording, std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (recording.Scene != kPlayModeSceneName)
    return fail("it is a recording of the scene \"" + recording.Scene + "\", and only drives (\"" +
                std::string(kPlayModeSceneName) + "\") play back");
  const auto startPoint = Integer(recording, "seed.StartPoint");
  const auto finishPoint = Integer(recording, "seed.FinishPoint");
  const auto bonus = Integer(recording, "seed.Bonus");
  if (!startPoint || !finishPoint || !bonus) return fail("it has no seeds for the drive's random draws");

  // The progress and settings the drive began with, in the replay's own data folder.
  if (const auto save = TextOf(recording, "save")) {
    std::string why;
    // The recording keeps the save as a string, which may hold arbitrary bytes including zeros;
    // the range copy preserves them.
    const std::vector<std::uint8_t> bytes(save->begin(), save->end());
    if (!WriteFileAtomically(GameController::SavePath(), bytes, &why)) return fail("cannot set its save file up: " + why);
  }
  PreferenceStore& prefs = PreferenceStore::Current();
  // Only preferences named in the recording are set; others in the store keep their values. The
  // prefix is five characters, so "pref.abc" becomes the key "abc".
  for (const ReplayStartEntry& e : recording.Start) {
    if (!e.Name.starts_with("pref.")) continue;
    const std::string key = e.Name.substr(5);
    if (const auto* s = std::get_if<std::string>(&e.Value)) prefs.SetString(key, *s);
    else if (const auto* i = std::get_if<std::int64_t>(&e.Value)) prefs.SetInt(key, std::int32_t(*i));
    else prefs.SetFloat(key, float(std::get<double>(e.Value)));
  }
  // Reset first, so nothing from an earlier drive lingers in the fields that aren't restored
  // below.
  GameController::ResetCrossSceneState();
  // A missing entry assigns an empty optional, matching how CaptureStart leaves unset fields out.
  for (const OptionalText& t : kTexts) *t.Field = TextOf(recording, t.Name);
  GameController::ToughOrEasyMode = TextOf(recording, "game.ToughOrEasyMode").value_or("Tough");
  GameController::JobRewardAmount = std::int32_t(Integer(recording, "game.JobRewardAmount").value_or(0));
  GameController::CurrentJobIndex = std::int32_t(Integer(recording, "game.CurrentJobIndex").value_or(0));
  GameController::ThisTruckTotalFuel = float(Real(recording, "game.ThisTruckTotalFuel").value_or(0.0));
  GameController::TruckMaxSpeed = float(Real(recording, "game.TruckMaxSpeed").value_or(0.0));
  GameController::IsRestarting = Integer(recording, "game.IsRestarting").value_or(0) != 0;
  GameController::IsFromPlay = Integer(recording, "game.IsFromPlay").value_or(0) != 0;
  // The long-lived controller reads the save as the menu left it before the drive is built.
  GameController::Instance();

  DriveSeeds& seeds = DriveSeeds::Of(engine);
  // Starting from a fresh value also drops any preset seeds that were waiting for the next drive.
  seeds = DriveSeeds{};
  seeds.StartPoint = std::uint32_t(*startPoint);
  seeds.FinishPoint = std::uint32_t(*finishPoint);
  seeds.Bonus = std::uint32_t(*bonus);
  // Must be set before the scene loads, so that BeginDriveRecording, if called from then on,
  // returns early and leaves these seeds alone.
  seeds.Replaying = true;
  if (!engine.LoadSceneNow(recording.Scene)) return fail("its scene could not be built");
  return true;
}

// Covers the truck's pose, its active cargo pieces in child order, the fuel and the cash total.
// The order of these steps is part of the result: changing it, or adding a value, makes hashes
// stored in existing recordings stop matching. Without a truck only the cash counts.
std::string DriveStateHash(Engine& engine) {
  Fnv64 hash;
  const PlayController* drive = engine.FindObjectOfType<PlayController>();
  const VehicleController* truck = drive ? drive->Truck() : nullptr;
  if (truck) {
    hash.Pose(truck->Object());
    if (const SceneObject* holder = truck->Object().FindChild("CargoItems"))
      for (const SceneObject* kind : holder->Children())
        if (kind->ActiveSelf())
          for (const SceneObject* piece : kind->Children())
            if (piece->ActiveSelf()) hash.Pose(*piece);
    hash.Float(truck->FuelLevel());
  }
  const std::int32_t gold = GameController::Instance()->GetTotalCash();
  hash.Bytes(&gold, sizeof gold);
  return hash.Hex();
}

// Returns the path written, or nothing on failure. The state hash is computed at the moment of
// saving, so the scene must still be as the recorded drive left it when this is called.
std::optional<std::filesystem::path> SaveLastDrive(Engine& engine, std::string* error,
                                                   const std::optional<std::filesystem::path>& to) {
  // Find can come back empty, so a missing recorder is reported the same way as one with no
  // recording.
  ReplayRecorder* recorder = engine.Services().Find<ReplayRecorder>();
  if (!recorder || !recorder->HasRecording()) {
    if (error) *error = "no drive has been recorded yet";
    return std::nullopt;
  }
  const std::filesystem::path path =
      to ? *to : Platform::PersistentDataPath() / "Drives" / ("drive-" + TimeStamp() + std::string(kReplayFileExtension));
  if (!WriteReplayFile(path, recorder->Recording(DriveStateHash(engine)), error)) return std::nullopt;
  Log::Info("replay", "the drive is saved as " + path.string());
  return path;
}

}  // namespace dm
