// The time-of-day and weather chooser's pop-up, with the weather report at its top, and the
// two short "changing" notices.
#include "environment/day_season_weather_system.h"
#include "environment/weather_report.h"
#include "menu/game_play_ui_controller.h"
#include "menu/menu_scene_parts.h"
#include "menu/menu_widgets.h"
#include "platform/engine/engine.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui_factory.h"
#include "platform/ui_draw/icons.h"

namespace dm {
namespace {

using namespace MenuUi;
using Ui::Rgba;
using Chooser = ComponentHandle<DaySeasonWeatherSystem>;

// Four of these in a row with three gaps make 4 * 196 + 3 * 16 = 832, the width given to both
// option strips and to the weather report. Changing the width here means changing those as well.
constexpr glm::vec2 kOption{196, kTarget};

struct Option {
  // Used twice: as the button's object name and as the string handed to the chooser on a click.
  // The caption can be reworded freely, but this cannot.
  const char* Value;
  const char* Caption;
  Icons::Icon Glyph;
};

// Lays the options out in rows of four, wires each to the chooser and appends its handle to `out`
// in table order. `weather` decides which of the chooser's two change methods the clicks reach.
// `out` is not cleared first, so a second call on the same list would add to it.
void OptionButtons(SceneObject* parent, const Option* options, int count, Chooser chooser, bool weather,
                   std::vector<ComponentHandle<Button>>& out) {
  for (int i = 0; i < count; ++i) {
    // The remainder gives the column and the integer division the row. Option 5 lands in column 1,
    // row 1, at x = 212 and y = -96; y is negative because the rows run down from the top-left
    // anchor.
    const glm::vec2 at{float(i % 4) * (kOption.x + kGap), -float(i / 4) * (kOption.y + kGap)};
    Button* button = CreateBigButton(parent, options[i].Value, options[i].Caption, std::string(options[i].Glyph),
                                     {0.0f, 1.0f}, at, kOption, Rgba(0x2F5F86), 21);
    // The closure takes its own copy of the string, so it does not depend on the option table,
    // which is a local array of the caller.
    const std::string value = options[i].Value;
    OnClick(button, [chooser, value, weather] {
      // The handle is resolved at the moment of the click; if the chooser is gone by then, the
      // click does nothing.
      DaySeasonWeatherSystem* c = chooser.Get();
      if (!c) return;
      c->PlayBtnSfx();
      if (weather)
        c->ChangeWeather(value);
      else
        c->ChangeDayNight(value);
    });
    out.push_back(button->HandleAs<Button>());
  }
}

// Stretches the glyph over the whole slot, so icons made for the same slot lie on top of each
// other and can be read only when one of them shows at a time.
ObjectHandle Icon(SceneObject* slot, const char* name, Icons::Icon glyph, glm::vec4 color) {
  SceneObject* icon = Ui::CreateStretched(slot, name);
  Ui::AddText(icon, std::string(glyph), 40, color, TextAnchor::MiddleCenter, FontFace::Icons);
  return icon->Handle();
}

// Builds the report strip and hands the WeatherReport component a handle to each icon and to the
// temperature text. Which icon shows is not decided here.
void Report(SceneObject* card) {
  SceneObject* strip = Ui::CreateRect(card, "WeatherReport", {0.5f, 1.0f}, {0, -96}, {832, 76});
  Ui::AddImage(strip, Rgba(0x000000, 0.3f), SpriteShape::RoundedRectangle, 18);
  // The slots are 70 wide and placed 86 apart (24, 110, 196), which leaves 16 between neighbours.
  auto slot = [strip](const char* name, float x) { return Ui::CreateRect(strip, name, {0.0f, 0.5f}, {x, 0}, {70, 64}); };
  auto* report = strip->AddComponent<WeatherReport>();
  SceneObject* time = slot("Time", 24);
  report->TimeOfDay_Day = Icon(time, "Day", Icons::Sun, Gold());
  report->TimeOfDay_Night = Icon(time, "Night", Icons::Moon, Rgba(0xC8D2FF));
  SceneObject* sky = slot("Weather", 110);
  report->Weather_ClearSky = Icon(sky, "ClearSky", Icons::Sun, Gold());
  report->Weather_Clouds = Icon(sky, "Clouds", Icons::Cloud, Ink());
  // The same glyph as on the FOG option button, so the strip and the chooser agree.
  report->Weather_Fog = Icon(sky, "Fog", Icons::Menu, Ink());
  report->Weather_Snow = Icon(sky, "Snow", Icons::Snow, Ink());
  report->Weather_Rain = Icon(sky, "Rain", Icons::Rain, Rgba(0x8CC8FF));
  report->Weather_Storm = Icon(sky, "Storm", Icons::Bolt, Gold());
  SceneObject* season = slot("Season", 196);
  report->Season_Spring = Icon(season, "Spring", Icons::Heart, Rgba(0x9BE08A));
  report->Season_Summer = Icon(season, "Summer", Icons::Sun, Rgba(0xFFB347));
  report->Season_Autumn = Icon(season, "Autumn", Icons::Star, Rgba(0xE0884A));
  report->Season_Winter = Icon(season, "Winter", Icons::Snow, Rgba(0xDDEEFF));
  SceneObject* temperature = Ui::CreateRect(strip, "Temperature", {0.0f, 0.5f}, {290, 0}, {200, 60});
  // The dashes stand until a temperature is written through this handle.
  report->TemperatureText = Ui::AddText(temperature, "--", 34, Ink(), TextAnchor::MiddleLeft, FontFace::Bold)->HandleAs<Text>();
  CreateLabel(strip, "Caption", "THE SKY OVER THE YARD", {1.0f, 0.5f}, {-20, 0}, {320, 40}, 21, Ink(),
              TextAnchor::MiddleRight);
}

// Makes a hidden card at the top of the overlay. The 200 px slide offset exceeds the card's 90 px
// height plus its 24 px margin, so the card starts out wholly above the overlay's top edge.
SceneObject* Notice(SceneObject* overlay, const char* name, const char* message) {
  SceneObject* notice = CreateCard(overlay, name, {0.5f, 1.0f}, {0, -24}, {600, 90});
  SlideIn(notice, {0, 200}, 0.25f);
  CreateLabel(notice, "Text", message, {0.5f, 0.5f}, {0, 0}, {560, 60}, 28, Gold(), TextAnchor::MiddleCenter,
              FontFace::Bold);
  notice->SetActive(false);
  return notice;
}

}  // namespace

// Needs `parts.chooser`, `parts.menu`, the canvas and the overlay to be set. The main screen has
// to be built earlier, because its "Links/Sky" button is looked up at the end; if it is not found,
// that button is silently left unwired.
void BuildSkyPanels(MenuSceneParts& parts) {
  DaySeasonWeatherSystem& chooser = *parts.chooser;
  // The click closures outlive this call, so they hold this handle and not the reference above.
  const Chooser handle = chooser.HandleAs<DaySeasonWeatherSystem>();
  SceneObject* popUp = Ui::CreateStretched(parts.canvas, "TimeOfDayAndWeatherPopUp");
  Ui::AddImage(popUp, Rgba(0x000000, 0.72f));
  SceneObject* card = CreateCard(popUp, "Card", {0.5f, 0.5f}, {0, 0}, {880, 590});
  // The negative y makes the card rise from below its place.
  SlideIn(card, {0, -760});
  CreateLabel(card, "Heading", "TIME & WEATHER", {0.0f, 1.0f}, {28, -24}, {460, 60}, 36, Gold(), TextAnchor::MiddleLeft,
              FontFace::Bold);
  OnClick(CreateBackButton(card), [handle] {
    if (auto* c = handle.Get()) {
      c->PlayBtnSfx();
      // Closing goes through the same chooser method that the sky button calls with `true`, so
      // opening and closing share one path.
      c->OpenClosePopUp(false);
    }
  });
  Report(card);

  CreateLabel(card, "TimeLabel", "TIME OF DAY", {0.0f, 1.0f}, {24, -184}, {400, 36}, 24, Ink(), TextAnchor::MiddleLeft,
              FontFace::Bold);
  SceneObject* times = Ui::CreateRect(card, "TimeOfDay", {0.5f, 1.0f}, {0, -226}, {832, kTarget});
  const Option timeOptions[] = {{"Sunrise", "SUNRISE", Icons::Sun},
                                {"Noon", "NOON", Icons::Sun},
                                {"Sunset", "SUNSET", Icons::Sun},
                                {"Night", "NIGHT", Icons::Moon}};
  OptionButtons(times, timeOptions, 4, handle, false, chooser.TimeOfDayBtns);

  CreateLabel(card, "WeatherLabel", "WEATHER", {0.0f, 1.0f}, {24, -318}, {400, 36}, 24, Ink(), TextAnchor::MiddleLeft,
              FontFace::Bold);
  // Eight options make two rows, so the strip is 2 * 80 + 16 = 176 high.
  SceneObject* weathers = Ui::CreateRect(card, "Weather", {0.5f, 1.0f}, {0, -360}, {832, 2 * kTarget + kGap});
  const Option weatherOptions[] = {{"Clear", "CLEAR", Icons::Sun},
                                   {"LightClouds", "FEW CLOUDS", Icons::Cloud},
                                   {"MediumClouds", "CLOUDY", Icons::Cloud},
                                   {"HeavyClouds", "OVERCAST", Icons::Cloud},
                                   {"Foggy", "FOG", Icons::Menu},
                                   {"LightRain", "DRIZZLE", Icons::Rain},
                                   {"HeavyRain", "RAIN", Icons::Rain},
                                   {"RainStorm", "STORM", Icons::Bolt}};
  OptionButtons(weathers, weatherOptions, 8, handle, true, chooser.WeatherBtns);
  chooser.TimeOfDayAndWeatherPopUp = popUp->Handle();
  // Hidden only once it is complete; from here on the chooser reaches it through the handle stored
  // above.
  popUp->SetActive(false);

  // The notices hang from the overlay and not from the pop-up, so hiding the pop-up does not hide
  // them.
  chooser.ChangingTimeOfDayPanel = Notice(parts.overlay, "ChangingTimeOfDayPanel", "CHANGING THE TIME OF DAY...")->Handle();
  chooser.ChangingWeatherPanel = Notice(parts.overlay, "ChangingWeatherPanel", "CHANGING THE WEATHER...")->Handle();

  // The main screen's sky button opens the pop-up.
  if (SceneObject* main = parts.menu->MainScreenPanel.Get())
    if (SceneObject* sky = main->FindChild("Links/Sky"))
      OnClick(sky->GetComponent<Button>(), [handle] {
        if (auto* c = handle.Get()) {
          c->PlayBtnSfx();
          c->OpenClosePopUp(true);
        }
      });
}

}  // namespace dm
