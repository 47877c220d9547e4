// Prints the handling table of every garage truck on the proving ground: acceleration,
// braking, the slope, the circle, the top-speed limit, mud, and loose cargo. Exits 1 when a
// truck misses a target. Arguments are ignored (the bench runner passes its own to everyone).
#include <cstdio>
#include <vector>

#include "platform/engine/log.h"
#include "platform/vehicle/truck_catalog.h"
#include "tools/vehicle_proving/handling_suite.h"

int main() {
  dm::Log::SetVerbose(false);
  std::vector<dm::HandlingFigures> rows;
  for (const dm::TruckSpec& model : dm::DefaultTruckSpecs()) rows.push_back(dm::RunHandlingSuite(model));
  const std::string table = dm::HandlingTable(rows);
  std::fputs(table.c_str(), stdout);
  for (const dm::HandlingFigures& row : rows)
    if (!dm::HandlingFailures(row).empty()) return 1;
  return 0;
}
