/*
 * Converts cargo values to their names and back through one table indexed by the enum's number.
 */
#include "menu/cargo_items.h"

#include <array>

namespace dm {
namespace {
// The order must follow the enum: Bricks has the value 2, so entry 2 is "Bricks". Too few names
// would still compile and leave empty entries at the end.
constexpr std::array<std::string_view, CargoItemsCount> kNames{
    "Apple",      "Barriercylinder", "Bricks",      "CableReel",   "CargoBox",   "Gabion",      "GasCylinder",
    "Lemon",      "MilkBottle",      "MoneyPack",   "OilBarrel",   "Plywood",    "Pumpkin",     "Rice",
    "RoundBale",  "SeedBag",         "SimpleBarrel", "SquareBale", "StrawBales", "Tjabo",       "WaterMelon",
    "Wheat",      "WoodBarrel",      "WoodBeam",    "WoodenCrate", "WoodLogsOne", "WoodLogsTwo", "WoodLumber",
    "WoodLumber2"};
}  // namespace

std::string_view CargoItemsName(CargoItems item) {
  const auto i = static_cast<std::int32_t>(item);
  return i >= 0 && i < CargoItemsCount ? kNames[std::size_t(i)] : std::string_view{};
}

std::optional<CargoItems> ParseCargoItems(std::string_view name) {
  // The match is exact, including case: "apple" gives nullopt.
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<CargoItems>(i);
  return std::nullopt;
}

}  // namespace dm
