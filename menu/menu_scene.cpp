#include "menu/menu_scene.h"

#include "drive/world/world_description.h"
#include "environment/day_season_weather_system.h"
#include "menu/game_play_ui_controller.h"
#include "menu/menu_scene_parts.h"
#include "menu/menu_scene_types.h"
#include "platform/assets/asset_data.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/sound_library.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/ui_factory.h"
#include "platform/vehicle/truck_builder.h"
#include "platform/vehicle/truck_catalog.h"

namespace dm {
namespace {

constexpr const char* kGarageData = "data/garage.json";
constexpr const char* kLocationsData = "data/locations.json";

// The drive's places, where they lie on the map: the country's square fills the map's height,
// centred across it, north at the top.
std::vector<MenuLocation> WorldPlaces(const World::Description& world) {
  std::vector<MenuLocation> places;
  for (const World::Location& location : world.Locations)
    places.push_back({location.Name, MenuMapPoint(world, location.Centre)});
  return places;
}

std::vector<MenuLocation> Places(const nlohmann::json& data) {
  std::vector<MenuLocation> places;
  for (const auto& entry : data.value("Locations", nlohmann::json::array())) {
    if (!entry.is_object() || !entry.contains("Name")) continue;
    places.push_back({entry.value("Name", std::string()), {entry.value("X", 0.5f), entry.value("Y", 0.5f)}});
  }
  return places;
}

// Prices and first unlocks, one per truck: a missing entry is a locked truck at the last price.
void GarageFigures(GamePlayUIController& menu) {
  const auto data = Assets::LoadJson(kGarageData).value_or(nlohmann::json::object());
  auto prices = Assets::Get<std::vector<std::int32_t>>(data, "TruckUnlockedCashPrice", {}, kGarageData);
  auto unlocked = Assets::Get<std::vector<bool>>(data, "TrucksUnlockedOrNot", {}, kGarageData);
  const std::size_t count = menu.Trucks.size();
  prices.resize(count, prices.empty() ? 0 : prices.back());
  unlocked.resize(count, false);
  if (count > 0) unlocked[0] = true;  // a new player always has a truck to drive
  menu.TruckUnlockedCashPrice = prices;
  menu.TrucksUnlockedOrNot = unlocked;
}

void MusicSource(Engine& engine) {
  auto* music = engine.CreateObject("Music")->AddComponent<AudioSource>();
  music->Clip = SoundLibrary::Get("MenuMusic");
  music->Loop = true;
  music->Volume = 0.8f;
  if (AudioSystem* audio = AudioSystem::Of(engine)) music->OutputGroup = audio->Mixer().FindGroup("Music");
  music->PlayOnEnable = true;
}

}  // namespace

void BuildGamePlayScene(Engine& engine) {
  MenuSceneParts parts;
  parts.engine = &engine;
  std::string worldError;
  const std::optional<World::Description> world = World::LoadDefault(&worldError);
  if (world) {
    parts.world = &*world;
    parts.places = WorldPlaces(*world);
  } else {
    // Without the drive's country the board still works, on the stand-in map.
    Log::Warning("menu", "the job board draws its stand-in map: " + worldError);
    parts.locations = Assets::LoadJson(kLocationsData).value_or(nlohmann::json::object());
    parts.places = Places(parts.locations);
  }
  parts.texts = Assets::LoadJson("data/menu.json").value_or(nlohmann::json::object());
  parts.menu = engine.CreateObject("GamePlayUIController")->AddComponent<GamePlayUIController>();
  parts.chooser = engine.CreateObject("DaySeasonWeatherSystem")->AddComponent<DaySeasonWeatherSystem>();

  BuildYard(parts);
  GarageFigures(*parts.menu);
  parts.canvas = Ui::CreateCanvas(engine, "Canvas");
  parts.overlay = Ui::CreateCanvas(engine, "Overlay", 10);
  BuildMainPanels(parts);
  BuildGaragePanel(parts);
  BuildJobPanels(parts);
  BuildSettingsPanel(parts);
  BuildOverlayPanels(parts);  // before the reward panel, whose handler shares the message box
  BuildDailyRewardPanel(parts);
  BuildSkyPanels(parts);
  // The loading screen covers everything, the chooser's notices too.
  if (SceneObject* loading = parts.menu->LoadingPanel.Get()) loading->SetAsLastSibling();
  MusicSource(engine);
}

void RegisterMenuScene(Engine& engine) {
  RegisterMenuSceneTypes();
  engine.RegisterScene(kMenuSceneName, BuildGamePlayScene);
  if (!engine.HasResource(TruckResourcePath(1))) RegisterTruckResources(engine, DefaultTruckSpecs());
}

}  // namespace dm
