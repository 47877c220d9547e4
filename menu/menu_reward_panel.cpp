// The daily reward panel: seven day cards in two rows, each with its day, its gold, a status
// line (claim, countdown, rewarded, completed), a highlight while it can be claimed and a coin
// that sinks while the day is still to come.
#include "menu/daily_reward_handler.h"
#include "menu/game_play_ui_controller.h"
#include "menu/menu_scene_parts.h"
#include "menu/menu_widgets.h"
#include "platform/assets/asset_data.h"
#include "platform/engine/engine.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui_factory.h"
#include "platform/ui_draw/icons.h"

namespace dm {
namespace {

using namespace MenuUi;
using Ui::Rgba;

constexpr glm::vec2 kDay{196, 250};

// Adds one centred, initially blank line to a day card, 196 - 16 = 180 wide. The name is how the
// line can be found again, since DayCard passes on only the card object.
Text* DayLine(SceneObject* day, const char* name, float y, float height, float size, glm::vec4 color, FontFace face) {
  SceneObject* line = Ui::CreateRect(day, name, {0.5f, 1.0f}, {0, y}, {kDay.x - 16, height});
  return Ui::AddText(line, "", size, color, TextAnchor::MiddleCenter, face);
}

// The whole card is the button. Every card calls the same CollectDailyReward with no index, so the
// handler itself decides which day is being claimed. The button starts non-interactable and does
// nothing until that is changed.
SceneObject* DayCard(SceneObject* parent, int index, glm::vec2 position, ComponentHandle<DailyRewardHandler> handler) {
  SceneObject* day = Ui::CreateRect(parent, "Day (" + std::to_string(index + 1) + ")", {0.0f, 1.0f}, position, kDay);
  Ui::AddImage(day, Rgba(0x2B2436), SpriteShape::RoundedRectangle, 20);
  auto* button = day->AddComponent<Button>();
  button->Interactable = false;
  OnClick(button, [handler] {
    if (auto* h = handler.Get()) h->CollectDailyReward();
  });
  // Measured down from the card's top, the parts stack without overlap: day 10 to 48, status 50 to
  // 86, cash 90 to 122, coin 126 to 182.
  DayLine(day, "StatusText", -50, 36, 22, Gold(), FontFace::Bold);
  DayLine(day, "DayText", -10, 38, 26, Ink(), FontFace::Bold);
  DayLine(day, "CashAmountText", -90, 32, 24, Ink(), FontFace::Regular);
  SceneObject* highlight = Ui::CreateStretched(day, "Highlight", -5);
  // It lies over the button and the text lines, so it is translucent and ignores touches;
  // otherwise it would block the claim it advertises.
  Ui::AddImage(highlight, Rgba(0xF6C453, 0.22f), SpriteShape::RoundedRectangle, 24)->RaycastTarget = false;
  highlight->SetActive(false);
  SceneObject* coin = Ui::CreateRect(day, "Coin", {0.5f, 1.0f}, {0, -126}, {60, 56});
  Ui::AddText(coin, std::string(Icons::Gold), 46, Gold(), TextAnchor::MiddleCenter, FontFace::Icons);
  return day;
}

}  // namespace

void BuildDailyRewardPanel(MenuSceneParts& parts) {
  GamePlayUIController& m = *parts.menu;
  const auto menu = m.HandleAs<GamePlayUIController>();
  SceneObject* panel = Ui::CreateStretched(parts.canvas, "DailyRewardPanel");
  Ui::AddImage(panel, Rgba(0x000000, 0.72f));
  SceneObject* card = CreateCard(panel, "Card", {0.5f, 0.5f}, {0, 0}, {880, 650});
  SlideIn(card, {0, -760});
  CreateLabel(card, "Heading", "DAILY REWARDS", {0.0f, 1.0f}, {28, -28}, {460, 60}, 38, Gold(), TextAnchor::MiddleLeft,
              FontFace::Bold);
  OnClick(CreateBackButton(card), [menu] {
    if (auto* mm = menu.Get()) mm->BackFrom("DailyReward");
  });

  // The handler lives on its own object rather than under the panel, so it can be active while the
  // panel is hidden.
  SceneObject* holder = parts.engine->CreateObject("DailyRewardObj");
  auto* handler = holder->AddComponent<DailyRewardHandler>();
  const auto handle = handler->HandleAs<DailyRewardHandler>();
  // A file that fails to load becomes an empty object, and the lookup below then falls back to its
  // built-in seven amounts.
  const auto data = Assets::LoadJson("data/daily_rewards.json").value_or(nlohmann::json::object());
  handler->CashRewardAmount = Assets::Get<std::vector<std::int32_t>>(
      data, "CashRewardAmount", {100, 150, 200, 300, 400, 500, 1000}, "data/daily_rewards.json");
  SceneObject* days = Ui::CreateRect(card, "Days", {0.5f, 1.0f}, {0, -110}, {4 * kDay.x + 3 * kGap, 2 * kDay.y + kGap});
  // The number of amounts decides the number of cards, but the layout is made for seven: four
  // above, and everything from index 4 on below.
  for (int i = 0; i < int(handler->CashRewardAmount.size()); ++i) {
    const int row = i < 4 ? 0 : 1;
    const int column = row == 0 ? i : i - 4;
    // Three cards leave one card and one gap spare, split evenly. Index 5 is row 1, column 1, so
    // its x is 1.5 * (196 + kGap).
    const float indent = row == 0 ? 0.0f : (kDay.x + kGap) / 2;  // the second row of three sits centred
    const glm::vec2 at{indent + float(column) * (kDay.x + kGap), -float(row) * (kDay.y + kGap)};
    handler->Days.push_back(DayCard(days, i, at, handle)->Handle());
  }
  handler->gamePlayUIController = menu;
  handler->DailyRewardPanel = panel->Handle();
  // These are copies of the handles as they stand now, so the message boxes must already have been
  // built.
  handler->RewardedOrNotPanel = m.RewardedOrNotPanel;
  handler->RewardedOrNotPanelTitleText = m.RewardedOrNotPanelTitleText;
  handler->RewardedOrNotPanelDesText = m.RewardedOrNotPanelDesText;
  holder->SetActive(false);  // the end of loading activates it
  m.DailyRewardObj = holder->Handle();
  m.DailyRewardPanel = panel->Handle();
  panel->SetActive(false);
}

}  // namespace dm
