// The menu's main screen (title, gold, the big buttons), the loading screen, the feedback panel
// and the two message boxes.
#include "ads/feedback_more_games_generic_share_manager.h"
#include "menu/game_play_ui_controller.h"
#include "menu/menu_scene_parts.h"
#include "menu/menu_widgets.h"
#include "platform/engine/engine.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui_effects.h"
#include "platform/engine/ui_factory.h"
#include "platform/ui_draw/icons.h"
#include "startup/title_backdrop.h"

namespace dm {
namespace {

using namespace MenuUi;
using Ui::Rgba;

// The gold on show with the hidden tap target on its coin and the free-gold button beside it.
void GoldDisplay(MenuSceneParts& parts, SceneObject* parent, glm::vec2 anchor, glm::vec2 position, bool withFreeGold) {
  // Used by both the main screen and the garage. Each call adds its cash text to TotalCashText, so
  // the controller has one entry per display and must update them all; the "0" is there until it
  // does.
  GamePlayUIController* menu = parts.menu;
  const auto target = menu->HandleAs<GamePlayUIController>();
  // The wide bar fits the extra button: the cash text spans 105 to 235, and the 140-wide button,
  // inset 8 from the right, spans 252 to 392. Without the button 260 is enough.
  const float width = withFreeGold ? 400.0f : 260.0f;
  SceneObject* bar = CreateCard(parent, "Gold", anchor, position, {width, 96});
  Button* coin = CreateIconButton(bar, "Coin", Icons::Gold, {0.0f, 0.5f}, {48 + 8, 0}, Rgba(0x8A6A1E));
  // Once the pivot is central, the x of 56 is the coin's middle rather than its left edge.
  coin->Object().GetComponent<RectTransform>()->Pivot = {0.5f, 0.5f};
  // Relies on CreateIconButton giving the button a child called "Text" that carries a Text
  // component. Neither lookup is checked, so renaming that child there breaks this line.
  coin->Object().FindChild("Text")->GetComponent<Text>()->Color = Gold();
  OnClick(coin, [target] {
    if (auto* m = target.Get()) m->HiddenGold();
  });
  Text* cash = CreateLabel(bar, "TotalCash", "0", {0.0f, 0.5f}, {170, 0}, {130, 60}, 40, Gold(),
                           TextAnchor::MiddleLeft, FontFace::Bold);
  cash->Object().GetComponent<RectTransform>()->Pivot = {0.5f, 0.5f};
  menu->TotalCashText.push_back(cash->HandleAs<Text>());
  if (!withFreeGold) return;
  Button* free = CreateBigButton(bar, "FreeGold", "+25", std::string(Icons::Video), {1.0f, 0.5f}, {-8, 0},
                                 {140, kTarget}, Go(), 28);
  OnClick(free, [target] {
    if (auto* m = target.Get()) m->FreeCash();
  });
}

// Both button groups are built from tables that pair a look with a controller method, so adding an
// entry needs no new handler code. The panel is registered with the controller and left hidden.
void MainScreen(MenuSceneParts& parts) {
  GamePlayUIController* menu = parts.menu;
  const auto target = menu->HandleAs<GamePlayUIController>();
  SceneObject* panel = Ui::CreateStretched(parts.canvas, "MainScreenPanel");
  menu->MainScreenPanel = panel->Handle();

  Text* title = CreateLabel(panel, "Title", "DUNMARROW", {0.0f, 1.0f}, {28, -24}, {480, 88}, 62, Rgba(0xFFF4E0),
                            TextAnchor::MiddleLeft, FontFace::Bold);
  title->Wrap = false;
  auto* outline = title->Object().AddComponent<Outline>();
  outline->EffectColor = Rgba(0x2A1A2E, 0.9f);
  outline->EffectDistance = {3, 3};
  GoldDisplay(parts, panel, {1.0f, 1.0f}, {-24, -20}, true);

  // The four rows take 116 + 3 * 88 = 380 of the 440 height, leaving 60 for the three gaps. A
  // fifth row needs a taller column.
  SceneObject* column = Ui::CreateRect(panel, "Buttons", {0.0f, 0.5f}, {28, 20}, {400, 440});
  struct Row {
    const char* Name;
    const char* Caption;
    Icons::Icon Glyph;
    float Height;
    glm::vec4 Color;
    // A pointer to a member function taking no arguments, called on whatever controller the handle
    // still reaches at click time.
    void (GamePlayUIController::*Action)();
  };
  const Row rows[] = {{"Drive", "DRIVE", Icons::Play, 116, Go(), &GamePlayUIController::OnNextClick},
                      {"Garage", "GARAGE", Icons::Truck, 88, Neutral(), &GamePlayUIController::OnGarageClick},
                      {"DailyReward", "DAILY REWARD", Icons::Gift, 88, Neutral(), &GamePlayUIController::OpenDailyRewards},
                      {"Settings", "SETTINGS", Icons::Settings, 88, Neutral(), &GamePlayUIController::OnSettingsClick}};
  float top = 0.0f;
  for (const Row& row : rows) {
    // Rows hang from the column's top, so y is the negative running height: Drive is at 0 and
    // Garage at -(116 + kGap). The 100 threshold gives Drive size 44 lettering and the 88-high
    // rows 30.
    Button* button = CreateBigButton(column, row.Name, row.Caption, std::string(row.Glyph), {0.0f, 1.0f}, {0, -top},
                                     {400, row.Height}, row.Color, row.Height > 100 ? 44.0f : 30.0f);
    // Copied out because the table and the loop reference are gone by the time the button is
    // pressed.
    const auto action = row.Action;
    OnClick(button, [target, action] {
      if (auto* m = target.Get()) (m->*action)();
    });
    top += row.Height + kGap;
  }

  // Links and leaving, a row of icons along the bottom edge.
  SceneObject* links = Ui::CreateRect(panel, "Links", {0.0f, 0.0f}, {28, 24}, {5 * kTarget + 4 * kGap, kTarget});
  struct Link {
    const char* Name;
    Icons::Icon Glyph;
    glm::vec4 Color;
    void (GamePlayUIController::*Action)();
  };
  const Link linkRows[] = {{"Sky", Icons::Sun, Rgba(0x2F7FA8), nullptr},
                           {"Feedback", Icons::ThumbsUp, Neutral(), &GamePlayUIController::OnFeedbackClick},
                           {"MoreGames", Icons::Gamepad, Neutral(), &GamePlayUIController::OnMoreGamesClick},
                           {"Share", Icons::Share, Neutral(), &GamePlayUIController::OpenGenericShare},
                           {"Quit", Icons::Power, Danger(), &GamePlayUIController::QuitGame}};
  float x = 0.0f;
  for (const Link& link : linkRows) {
    Button* button = CreateIconButton(links, link.Name, std::string(link.Glyph), {0.0f, 0.0f}, {x, 0}, link.Color);
    // Advancing before the null check keeps the sky button's slot: it has no action here but still
    // takes up room, and the next icon must not land on it.
    x += kTarget + kGap;
    if (!link.Action) continue;  // the sky button is wired by the chooser's panel
    const auto action = link.Action;
    OnClick(button, [target, action] {
      if (auto* m = target.Get()) (m->*action)();
    });
  }
  panel->SetActive(false);
}

// Built on the overlay with an opaque background, so it covers the menu entirely. The backdrop
// goes in after that fill and before the title, label and bar, which keeps the text in front of
// the artwork.
void LoadingScreen(MenuSceneParts& parts) {
  SceneObject* panel = Ui::CreateStretched(parts.overlay, "LoadingPanel");
  Ui::AddImage(panel, Rgba(0x120C18));
  BuildTitleBackdrop(panel);
  Text* title = CreateLabel(panel, "Title", "DUNMARROW", {0.5f, 1.0f}, {0, -150}, {1100, 150}, 128, Rgba(0xFFF4E0),
                            TextAnchor::MiddleCenter, FontFace::Bold);
  title->Object().AddComponent<Outline>()->EffectColor = Rgba(0x2A1A2E, 0.9f);
  CreateLabel(panel, "Label", "Loading...", {0.5f, 0.5f}, {0, -20}, {600, 50}, 32, Rgba(0xFBE3C2));
  // The bar's range is 0 to 100, so whoever drives LoadingSlider must supply percentages: half
  // done is 50, not 0.5.
  Slider* bar = CreateSlider(panel, "LoadingSlider", {0.5f, 0.5f}, {0, -80}, 660, 0, 100, Gold());
  // It reports progress only, so the player must not be able to drag it.
  bar->Interactable = false;
  parts.menu->LoadingSlider = bar->HandleAs<Slider>();
  parts.menu->LoadingPanel = panel->Handle();
  panel->SetActive(false);
}

// The buttons are placed from the card's bottom: Mail covers 40 to 130 and Rate 150 to 240. The
// text above ends at 440 - 104 - 70 = 266, so there is little room for a third button without a
// taller card.
void FeedbackPanel(MenuSceneParts& parts) {
  const auto target = parts.menu->HandleAs<GamePlayUIController>();
  SceneObject* panel = Ui::CreateStretched(parts.canvas, "FeedbackPanel");
  Ui::AddImage(panel, Rgba(0x000000, 0.72f));
  SceneObject* card = CreateCard(panel, "Card", {0.5f, 0.5f}, {0, 0}, {680, 440});
  SlideIn(card, {0, -700});
  CreateLabel(card, "Heading", "ENJOYING DUNMARROW?", {0.5f, 1.0f}, {0, -34}, {520, 60}, 36, Gold(),
              TextAnchor::MiddleCenter, FontFace::Bold);
  CreateLabel(card, "Ask", "A rating or a few words help us make the next truck better.", {0.5f, 1.0f}, {0, -104},
              {600, 70}, 24, Ink());
  Button* rate = CreateBigButton(card, "RateUs", "RATE US", std::string(Icons::Star), {0.5f, 0.0f}, {0, 150},
                                 {440, 90}, Go(), 30);
  OnClick(rate, [target] {
    if (auto* m = target.Get()) m->GiveFeedback();
  });
  Button* mail = CreateBigButton(card, "MailUs", "MAIL US", std::string(Icons::Mail), {0.5f, 0.0f}, {0, 40},
                                 {440, 90}, Neutral(), 30);
  OnClick(mail, [target] {
    if (auto* m = target.Get()) m->OpenMail();
  });
  OnClick(CreateBackButton(card), [target] {
    if (auto* m = target.Get()) m->BackFrom("Feedback");
  });
  parts.menu->FeedbackPanel = panel->Handle();
  panel->SetActive(false);
}

// Creates two boxes with blank texts and gives the controller their handles, so one box can serve
// many messages. Whoever shows a box has to set its text first.
void MessageBoxes(MenuSceneParts& parts) {
  GamePlayUIController* menu = parts.menu;
  const auto target = menu->HandleAs<GamePlayUIController>();

  // This box has no dimming layer and no close button, so the player has no control here to
  // dismiss it; hiding it is up to the code that shows it. The slide offset is positive, opposite
  // to the other cards, so it arrives from the other side.
  SceneObject* reward = CreateCard(parts.overlay, "RewardedOrNotPanel", {0.5f, 0.5f}, {0, 40}, {680, 260});
  SlideIn(reward, {0, 600}, 0.3f);
  Text* title = CreateLabel(reward, "Title", "", {0.5f, 1.0f}, {0, -30}, {620, 60}, 40, Gold(), TextAnchor::MiddleCenter,
                            FontFace::Bold);
  Text* description = CreateLabel(reward, "Description", "", {0.5f, 1.0f}, {0, -100}, {620, 130}, 28, Ink());
  menu->RewardedOrNotPanel = reward->Handle();
  menu->RewardedOrNotPanelTitleText = title->HandleAs<Text>();
  menu->RewardedOrNotPanelDesText = description->HandleAs<Text>();
  reward->SetActive(false);

  SceneObject* broke = Ui::CreateStretched(parts.overlay, "NotEnoughCurrency");
  Ui::AddImage(broke, Rgba(0x000000, 0.4f));
  SceneObject* card = CreateCard(broke, "Card", {0.5f, 0.5f}, {0, 0}, {600, 300});
  SlideIn(card, {0, -600}, 0.3f);
  CreateLabel(card, "Icon", std::string(Icons::Lock), {0.5f, 1.0f}, {0, -28}, {80, 60}, 44, Gold(),
              TextAnchor::MiddleCenter, FontFace::Icons);
  Text* message = CreateLabel(card, "Message", "", {0.5f, 1.0f}, {0, -100}, {540, 70}, 36, Ink(),
                              TextAnchor::MiddleCenter, FontFace::Bold);
  Button* ok = CreateBigButton(card, "Close", "OK", "", {0.5f, 0.0f}, {0, 28}, {240, kTarget}, Neutral(), 32);
  OnClick(ok, [target] {
    if (auto* m = target.Get()) m->BackFrom("NotEnoughCurrency");
  });
  // The stored handle is the full-screen layer, not the card, so one switch shows or hides the
  // dimming and the message together.
  menu->NotEnoughCurrenyObj = broke->Handle();
  menu->NotEnoughCurrencyText = message->HandleAs<Text>();
  broke->SetActive(false);
}

}  // namespace

// Both panels go on the canvas and start hidden, so neither shows until the controller activates
// it.
void BuildMainPanels(MenuSceneParts& parts) {
  MainScreen(parts);
  FeedbackPanel(parts);
}

// The loading screen comes last so that it draws over the message boxes on the same overlay. This
// has to run before BuildDailyRewardPanel, which copies the reward box's handles out of the
// controller as it builds.
void BuildOverlayPanels(MenuSceneParts& parts) {
  MessageBoxes(parts);
  LoadingScreen(parts);
}

// Uses the main screen's corner and offset, so the gold keeps its right edge and height when the
// player moves between the two screens.
void BuildGaragePanelGold(MenuSceneParts& parts, SceneObject* panel) { GoldDisplay(parts, panel, {1.0f, 1.0f}, {-24, -20}, false); }

}  // namespace dm
