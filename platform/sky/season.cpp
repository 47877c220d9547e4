/*
 * Maps a day of the year to its season by comparing it with the first day of each season, one day
 * later in leap years.
 */
#include "platform/sky/season.h"

#include <algorithm>

#include "platform/sky/sky_clock.h"

namespace dm {

std::string_view SeasonName(Season season) {
  switch (season) {
    case Season::Spring: return "Spring";
    case Season::Summer: return "Summer";
    case Season::Autumn: return "Autumn";
    case Season::Winter: return "Winter";
  }
  return "Spring";
}

Season SeasonOfDay(int year, int dayOfYear) {
  const int leap = IsLeapYear(year) ? 1 : 0;
  const int day = std::clamp(dayOfYear, 1, DaysInYear(year));
  // First days of March, June, September and December.
  if (day < 60 + leap) return Season::Winter;
  // Day 60 is 1 March in a common year but 29 February, still winter, in a leap year.
  if (day < 152 + leap) return Season::Spring;
  if (day < 244 + leap) return Season::Summer;
  if (day < 335 + leap) return Season::Autumn;
  return Season::Winter;
}

}  // namespace dm
