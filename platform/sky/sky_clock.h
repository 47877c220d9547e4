#pragma once
// The sky's calendar and clock: a year, a day of the year and the seconds of that day.
//
// Midnight can be written two ways. Setting hour 24 keeps the clock at the end of the given
// day (the time of day reads 24, the day and season stay); hour 0 is the start of it. Only
// running time carries the clock past 24:00 into the next day (and past the last day into
// the next year).
#include <string>

namespace dm {

bool IsLeapYear(int year);
int DaysInYear(int year);
// Whole days from 1 January 2000 to 1 January of `year` (negative before 2000).
long long DaysBeforeYear(int year);

class SkyClock {
 public:
  static constexpr int FirstYear = 1;
  static constexpr int LastYear = 9999;
  static constexpr double SecondsPerDay = 86400.0;

  // Out-of-range fields change nothing and describe the fault in `error`.
  bool Set(int year, int dayOfYear, int hour, int minute, int second, std::string* error);
  // Forward only; a negative or non-finite step is ignored.
  void Advance(double seconds);

  int Year() const { return year_; }
  int DayOfYear() const { return day_; }
  double SecondsOfDay() const { return seconds_; }
  double Hours() const { return seconds_ / 3600.0; }  // 0 to 24, both included
  // Days (with the fraction of the day) since 1 January 2000, 00:00.
  double DaysSince2000() const;

 private:
  int year_ = 2021;
  int day_ = 105;
  double seconds_ = 12.0 * 3600.0;
};

}  // namespace dm
