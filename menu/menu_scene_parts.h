#pragma once
// What the pieces of the menu scene's builder share while they lay the scene out: the canvas,
// the controllers being wired, and the data files' contents. Each piece lives in a file of its
// own (menu_yard.cpp, menu_main_panels.cpp, ...).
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
  nlohmann::json locations;           // assets/data/locations.json
  std::vector<MenuLocation> places;
  nlohmann::json texts;               // assets/data/menu.json
};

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
