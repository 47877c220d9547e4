#pragma once
// What the pieces of the menu scene's builder share while they lay the scene out: the canvas,
// the controllers being wired, and the data files' contents. Each piece lives in a file of its
// own (menu_yard.cpp, menu_main_panels.cpp, ...).
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace dm {

class DailyRewardHandler;
class DaySeasonWeatherSystem;
class Engine;
class GamePlayUIController;
class SceneObject;

namespace World {
struct Description;
}

struct MenuLocation {
  std::string Name;
  glm::vec2 MapPoint{0.5f};  // 0..1 from the map's lower left
};

struct MenuSceneParts {
  Engine* engine = nullptr;
  SceneObject* canvas = nullptr;      // the panels
  SceneObject* overlay = nullptr;     // message boxes and the loading screen, above the panels
  GamePlayUIController* menu = nullptr;
  DaySeasonWeatherSystem* chooser = nullptr;
  nlohmann::json locations;           // assets/data/locations.json, when the drive's world is missing
  const World::Description* world = nullptr;  // the drive's country, when it reads
  std::vector<MenuLocation> places;
  nlohmann::json texts;               // assets/data/menu.json
};

// The job board's map rect is kMenuMap; the country's square fills its height, centred.
inline constexpr glm::vec2 kMenuMap{864, 520};
// Where a world point (x east, z north, metres) falls on the map, 0..1 from its lower left.
glm::vec2 MenuMapPoint(const World::Description& world, glm::vec2 xz);

void BuildYard(MenuSceneParts& parts);
void BuildMainPanels(MenuSceneParts& parts);
void BuildSettingsPanel(MenuSceneParts& parts);
void BuildGaragePanel(MenuSceneParts& parts);
void BuildJobPanels(MenuSceneParts& parts);
void BuildDailyRewardPanel(MenuSceneParts& parts);
void BuildSkyPanels(MenuSceneParts& parts);
// A top-down picture of the country with its roads, rivers and places, filling `parent`.
void BuildCountryMap(MenuSceneParts& parts, SceneObject* parent);

}  // namespace dm

namespace dm {
// The message boxes and the loading screen, drawn above every panel.
void BuildOverlayPanels(MenuSceneParts& parts);
// The gold display of the garage (no free-gold button there).
void BuildGaragePanelGold(MenuSceneParts& parts, SceneObject* panel);
}  // namespace dm
