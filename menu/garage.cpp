// The garage's duties of the menu controller: paging through the trucks, their statistics,
// choosing the current truck and unlocking one with gold.
#include <cstdio>

#include "core/audio_controller.h"
#include "core/game_controller.h"
#include "menu/game_play_ui_controller.h"
#include "menu/menu_numbers.h"
#include "platform/engine/scene_object.h"

namespace dm {
namespace {

// An index outside the array reads as 0, so a statistics array may be shorter than the truck list:
// with five values, index 5 gives 0.0.
float At(const std::vector<float>& values, std::int32_t index) {
  return index >= 0 && std::size_t(index) < values.size() ? values[std::size_t(index)] : 0.0f;
}

}  // namespace

// Each table pairs a statistics array with its widget, and both read through At(), so a number and
// its bar agree. The arrays are held by pointer to avoid copying them.
void GamePlayUIController::TruckProperties() {
  const std::pair<const std::vector<float>*, ComponentHandle<Text>> texts[] = {{&TruckWeight, TruckWeightText},
                                                                              {&TruckSpeed, TruckSpeedText},
                                                                              {&TruckTorque, TruckTorqueText},
                                                                              {&TruckRpm, TruckRpmText},
                                                                              {&TruckFuelCapacity, TruckFuelCapacityText}};
  for (const auto& [values, text] : texts)
    if (Text* t = text.Get()) t->Content = GeneralNumber(At(*values, TruckShowing));
  const std::pair<const std::vector<float>*, ComponentHandle<Slider>> bars[] = {
      {&TruckWeight, TruckWeightSlider},
      {&TruckSpeed, TruckSpeedSlider},
      {&TruckTorque, TruckTorqueSlider},
      {&TruckRpm, TruckRpmSlider},
      {&TruckFuelCapacity, TruckFuelCapacitySlider}};
  for (const auto& [values, slider] : bars)
    if (Slider* s = slider.Get()) s->SetValue(At(*values, TruckShowing));
}

// Pages with wrap-around: with five trucks, +1 from index 4 gives 5 and becomes 0, while -1 from 0
// gives -1 and becomes 4. The wrap tests are equalities, so LeftOrRight has to be 1 or -1; a
// larger step could jump past them.
void GamePlayUIController::TViewTrucks(int LeftOrRight) {
  AudioController::Instance()->PlaySFX("BtnClick");
  // Hiding comes before the index moves, because ShowTruck needs the old index to find the old
  // truck.
  ShowTruck(TruckShowing, false);
  TruckShowing += LeftOrRight;
  if (TruckShowing == -1) TruckShowing = std::int32_t(Trucks.size()) - 1;
  if (TruckShowing == std::int32_t(Trucks.size())) TruckShowing = 0;
  ShowTruck(TruckShowing, true);
  TitleTruck();
  TruckProperties();
  GameController* game = GameController::Instance();
  // An unlocked truck gets either the select button or the selected mark, depending on whether it
  // is the current one.
  if (game->GetThisTruckUnlockedOrNot(TruckShowing)) {
    const bool current = TruckShowing == game->GetTruckData("CurrentTruck");
    SetActive(SelectTruckObj, !current);
    SetActive(SelectedTruckObj, current);
    SetActive(BuyWithCashObj, false);
    return;
  }
  if (SceneObject* buy = BuyWithCashObj.Get()) {
    if (Text* price = buy->GetComponentInChildren<Text>(true))
      if (TruckShowing >= 0 && std::size_t(TruckShowing) < TruckUnlockedCashPrice.size())
        price->Content = std::to_string(TruckUnlockedCashPrice[std::size_t(TruckShowing)]);
    buy->SetActive(true);
  }
}

void GamePlayUIController::TSelectThisTruck() {
  // The two marks are flipped here because TViewTrucks sets them only when the page turns.
  GameController::Instance()->SetCurrentTruck(TruckShowing);
  SetActive(SelectTruckObj, false);
  SetActive(SelectedTruckObj, true);
}

void GamePlayUIController::TPurchaseThisTruckWithCash() {
  // Without a price entry there is nothing to charge, so the call ends before it indexes past the
  // array.
  if (TruckShowing < 0 || std::size_t(TruckShowing) >= TruckUnlockedCashPrice.size()) return;
  const std::int32_t price = TruckUnlockedCashPrice[std::size_t(TruckShowing)];
  GameController* game = GameController::Instance();
  // A balance equal to the price is enough: 5000 gold buys a truck priced 5000 and leaves 0. A
  // refusal returns before anything is unlocked or charged.
  if (game->GetTotalCash() < price) {
    AudioController::Instance()->PlaySFX("Error");
    NotEnoughCurrency("NOT ENOUGH GOLD");
    return;
  }
  AudioController::Instance()->PlaySFX("Achievement");
  game->SetUnlockThisTruck(TruckShowing);
  game->ChangeTotalCash(game->GetTotalCash() - price, "truck purchase");
  SetActive(BuyWithCashObj, false);
  // The new truck becomes the current one at once. UpdateCash follows the charge, so the texts
  // show the reduced balance.
  TSelectThisTruck();
  UpdateCash();
}

void GamePlayUIController::NotEnoughCurrency(const std::string& message) {
  if (Text* text = NotEnoughCurrencyText.Get()) text->Content = message;
  SetActive(NotEnoughCurrenyObj, true);
}

}  // namespace dm
