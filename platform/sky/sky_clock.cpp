/*
 * Holds a calendar date with the seconds of its day, and turns it into one running day count. Set
 * replaces the whole time after checking it, while Advance adds seconds and carries the surplus
 * into days and years. Both leave the seconds within 0 to 86400, with 86400 itself still on the
 * old day.
 */
#include "platform/sky/sky_clock.h"

#include <cmath>

namespace dm {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInYear(int year) { return IsLeapYear(year) ? 366 : 365; }

long long DaysBeforeYear(int year) {
  // Leap days in the years before y, counted from year 0 of the proleptic calendar.
  const auto leapsBefore = [](long long y) { return (y - 1) / 4 - (y - 1) / 100 + (y - 1) / 400 + 1; };
  // For 2001 this gives 365 plus the one leap day of 2000, so 366.
  return 365LL * (year - 2000) + (leapsBefore(year) - leapsBefore(2000));
}

bool SkyClock::Set(int year, int dayOfYear, int hour, int minute, int second, std::string* error) {
  auto fail = [&](std::string message) {
    if (error) *error = std::move(message);
    return false;
  };
  if (year < FirstYear || year > LastYear)
    return fail("year " + std::to_string(year) + " is outside 1..9999");
  if (dayOfYear < 1 || dayOfYear > DaysInYear(year))
    return fail("day " + std::to_string(dayOfYear) + " is outside 1.." + std::to_string(DaysInYear(year)) +
                " of year " + std::to_string(year));
  if (hour < 0 || hour > 24) return fail("hour " + std::to_string(hour) + " is outside 0..24");
  if (minute < 0 || minute > 59) return fail("minute " + std::to_string(minute) + " is outside 0..59");
  if (second < 0 || second > 59) return fail("second " + std::to_string(second) + " is outside 0..59");
  if (hour == 24 && (minute != 0 || second != 0))
    return fail("hour 24 stands for midnight and takes minute 0 and second 0");
  // Nothing is written until every check has passed, so a refused time leaves the clock as it was.
  year_ = year;
  day_ = dayOfYear;
  seconds_ = hour * 3600.0 + minute * 60.0 + second;
  return true;
}

void SkyClock::Advance(double seconds) {
  // The negated comparison also turns away NaN.
  if (!(seconds > 0.0) || !std::isfinite(seconds)) return;
  seconds_ += seconds;
  if (seconds_ <= SecondsPerDay) return;  // exactly 24:00 stays on its day
  // Anything later belongs to a following day: carry whole days, then whole years.
  long long days = static_cast<long long>(std::ceil(seconds_ / SecondsPerDay)) - 1;
  // 90000 s carries one day and leaves 3600; 172800 s also carries one and leaves 86400, the end
  // of that day.
  seconds_ -= static_cast<double>(days) * SecondsPerDay;
  while (days > 0) {
    const int left = DaysInYear(year_) - day_;  // days still to come in this year
    if (days <= left) {
      day_ += static_cast<int>(days);
      break;
    }
    // One more than the days left reaches 1 January: day 364 of 365 plus 3 days ends on day 2.
    days -= left + 1;
    day_ = 1;
    if (year_ < LastYear) ++year_;
  }
}

double SkyClock::DaysSince2000() const {
  return static_cast<double>(DaysBeforeYear(year_) + (day_ - 1)) + seconds_ / SecondsPerDay;
}

}  // namespace dm
