#pragma once
// The saved progress: one record, stored whole in the MS-NRBF binary format.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dm {

struct TruckGameData {
  std::int32_t TotalCash = 0;
  bool IsTrucksDataPopulated = false;
  std::int32_t TotalTrucks = 0;
  std::int32_t CurrentTruck = 0;
  // One entry per garage truck, true = unlocked; absent until the garage list is filled in.
  std::optional<std::vector<bool>> TruckUnlockedOrNot;

  bool operator==(const TruckGameData&) const = default;
};

// The library the record's class is said to live in. Readers accept any name here, since other
// writers of the format put their own.
inline constexpr std::string_view kTruckGameDataLibrary =
    "Dunmarrow, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

std::vector<std::uint8_t> EncodeTruckGameData(const TruckGameData& record);

// The record, or nullopt with `error` (when given) saying which field at which byte is wrong.
// Reads nothing past `bytes` and refuses anything but exactly one well-formed record.
std::optional<TruckGameData> DecodeTruckGameData(std::span<const std::uint8_t> bytes,
                                                 std::string* error);

}  // namespace dm
