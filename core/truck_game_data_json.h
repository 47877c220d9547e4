#pragma once
// The save record as JSON members, for whatever prints or checks it. The JSON type is the
// caller's: the save tool keeps the record's own member order, the game's query sorts its keys.
// Header-only so the save library itself needs no JSON library.
#include "core/truck_game_data.h"

namespace dm {

// Adds the record's five members to `json`, in the record's order; a list that was never
// filled in is null.
template <class Json>
void PutTruckGameDataFields(const TruckGameData& record, Json& json) {
  json["TotalCash"] = record.TotalCash;
  json["IsTrucksDataPopulated"] = record.IsTrucksDataPopulated;
  json["TotalTrucks"] = record.TotalTrucks;
  json["CurrentTruck"] = record.CurrentTruck;
  if (record.TruckUnlockedOrNot)
    json["TruckUnlockedOrNot"] = *record.TruckUnlockedOrNot;
  else
    json["TruckUnlockedOrNot"] = nullptr;
}

}  // namespace dm
