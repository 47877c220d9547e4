#pragma once
// The 29 kinds of cargo a job can load. The text form of a value is its exact name: the drive
// shows the cargo object of that name on the truck.
#include <cstdint>
#include <optional>
#include <string_view>

namespace dm {

enum class CargoItems : std::int32_t {
  Apple, Barriercylinder, Bricks, CableReel, CargoBox, Gabion, GasCylinder, Lemon, MilkBottle, MoneyPack,
  OilBarrel, Plywood, Pumpkin, Rice, RoundBale, SeedBag, SimpleBarrel, SquareBale, StrawBales, Tjabo,
  WaterMelon, Wheat, WoodBarrel, WoodBeam, WoodenCrate, WoodLogsOne, WoodLogsTwo, WoodLumber, WoodLumber2,
};
inline constexpr int CargoItemsCount = 29;

// The name of a value; empty for a value outside the enumeration.
std::string_view CargoItemsName(CargoItems item);
std::optional<CargoItems> ParseCargoItems(std::string_view name);

}  // namespace dm
