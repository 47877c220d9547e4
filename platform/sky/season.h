#pragma once
// Seasons of the northern hemisphere by the meteorological calendar: whole months, so the
// season changes on the first of March, June, September and December.
#include <string_view>

namespace dm {

enum class Season { Spring, Summer, Autumn, Winter };

// "Spring", "Summer", "Autumn" or "Winter": the names the weather report compares.
std::string_view SeasonName(Season season);
// The season of a day of the year (1-based; leap years have 366 days). A day outside the year
// is clamped into it.
Season SeasonOfDay(int year, int dayOfYear);

}  // namespace dm
