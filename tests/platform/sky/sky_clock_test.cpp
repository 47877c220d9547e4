// The calendar: what a time can be set to, how midnight is written, how running time crosses
// days and years, and which season a day belongs to.
#include <limits>

#include <gtest/gtest.h>

#include "platform/sky/season.h"
#include "platform/sky/sky_clock.h"

namespace dm {
namespace {

struct SetCase {
  int Year, Day, Hour, Minute, Second;
  bool Accepted;
};

TEST(SkyClock, AcceptsTheCalendarAndRefusesTheRest) {
  // Many rows sit on an edge. Day 366 passes in 2020 and fails in 2021; 24:00:00 passes while
  // 24:30:00 and 24:00:01 fail; minute 59 and second 59 pass while 60 fails.
  const SetCase cases[] = {
      {2021, 1, 12, 0, 0, true},    {2021, 1, 24, 0, 0, true},   {2021, 1, 0, 0, 0, true},
      {2021, 365, 23, 59, 59, true}, {2020, 366, 8, 0, 0, true},  {2021, 366, 8, 0, 0, false},
      {2021, 0, 8, 0, 0, false},    {2021, 1, 25, 0, 0, false},  {2021, 1, -1, 0, 0, false},
      {2021, 1, 24, 30, 0, false},  {2021, 1, 24, 0, 1, false},  {2021, 1, 12, 60, 0, false},
      {2021, 1, 12, 0, 60, false},  {0, 1, 12, 0, 0, false},     {10000, 1, 12, 0, 0, false},
  };
  for (const SetCase& c : cases) {
    SkyClock clock;
    // A known start that matches no row, so a refused Set that still changed something would show.
    // The error pointer may be null.
    ASSERT_TRUE(clock.Set(2000, 50, 6, 30, 15, nullptr));
    std::string error;
    const bool accepted = clock.Set(c.Year, c.Day, c.Hour, c.Minute, c.Second, &error);
    SCOPED_TRACE(std::to_string(c.Year) + "/" + std::to_string(c.Day) + " " + std::to_string(c.Hour) + ":" +
                 std::to_string(c.Minute) + ":" + std::to_string(c.Second));
    EXPECT_EQ(accepted, c.Accepted);
    if (accepted) {
      EXPECT_EQ(clock.Year(), c.Year);
      EXPECT_EQ(clock.DayOfYear(), c.Day);
      // Hours carries minutes and seconds as a fraction: 23:59:59 gives 23 + 59/60 + 59/3600,
      // about 23.9997.
      EXPECT_DOUBLE_EQ(clock.Hours(), c.Hour + c.Minute / 60.0 + c.Second / 3600.0);
    } else {
      EXPECT_FALSE(error.empty());
      // A refused time leaves the clock exactly where it was.
      EXPECT_EQ(clock.Year(), 2000);
      EXPECT_EQ(clock.DayOfYear(), 50);
      EXPECT_DOUBLE_EQ(clock.SecondsOfDay(), 6 * 3600 + 30 * 60 + 15);
    }
  }
}

TEST(SkyClock, MidnightAsHour24StaysOnItsDayUntilTimeRuns) {
  SkyClock clock;
  ASSERT_TRUE(clock.Set(2021, 1, 24, 0, 0, nullptr));
  EXPECT_DOUBLE_EQ(clock.Hours(), 24.0);
  EXPECT_EQ(clock.DayOfYear(), 1);
  // A step of zero must not roll the date over, or a clock that stands still would jump from day 1
  // to day 2.
  clock.Advance(0.0);
  EXPECT_DOUBLE_EQ(clock.Hours(), 24.0);
  // 24:00:00 plus 90 s is 00:01:30 on day 2, which is 0.025 hours.
  clock.Advance(90.0);
  EXPECT_EQ(clock.DayOfYear(), 2);
  EXPECT_NEAR(clock.Hours(), 90.0 / 3600.0, 1e-9);

  // Hour 0 of the next day and hour 24 of this one are the same moment for the moon.
  SkyClock zero;
  ASSERT_TRUE(zero.Set(2021, 2, 0, 0, 0, nullptr));
  ASSERT_TRUE(clock.Set(2021, 1, 24, 0, 0, nullptr));
  EXPECT_DOUBLE_EQ(zero.DaysSince2000(), clock.DaysSince2000());
}

TEST(SkyClock, RunningTimeCrossesDaysAndYears) {
  SkyClock clock;
  ASSERT_TRUE(clock.Set(2021, 365, 23, 0, 0, nullptr));
  // 23:00 plus two hours is 25:00, and day 365 is the last of 2021, so this becomes 1:00 on day 1
  // of 2022.
  clock.Advance(2 * 3600.0);
  EXPECT_EQ(clock.Year(), 2022);
  EXPECT_EQ(clock.DayOfYear(), 1);
  EXPECT_NEAR(clock.Hours(), 1.0, 1e-9);

  ASSERT_TRUE(clock.Set(2020, 365, 12, 0, 0, nullptr));
  clock.Advance(86400.0);
  EXPECT_EQ(clock.Year(), 2020) << "2020 is a leap year: day 366 comes first";
  EXPECT_EQ(clock.DayOfYear(), 366);

  // Many days at once (a fast clock on a long frame) land on the right date.
  ASSERT_TRUE(clock.Set(2021, 1, 0, 0, 0, nullptr));
  // From day 1 of 2021, 365 days reach 2022 and another 365 reach 2023. That leaves 70 days, so
  // the date is day 71, at 1:00.
  clock.Advance(800 * 86400.0 + 3600.0);
  EXPECT_EQ(clock.Year(), 2023);
  EXPECT_EQ(clock.DayOfYear(), 800 - 365 - 365 + 1);
  EXPECT_NEAR(clock.Hours(), 1.0, 1e-6);

  // Backwards and broken steps are ignored.
  clock.Advance(-50.0);
  clock.Advance(std::numeric_limits<double>::quiet_NaN());
  // A step of -50 s would have moved Hours by about 0.014, far beyond the tolerance, and a NaN
  // taken into the clock would fail this comparison.
  EXPECT_NEAR(clock.Hours(), 1.0, 1e-6);
}

TEST(SkyClock, DaysSince2000CountsLeapYears) {
  EXPECT_EQ(DaysBeforeYear(2000), 0);
  EXPECT_EQ(DaysBeforeYear(2001), 366);
  // 21 years of 365 days are 7665, plus 6 leap days (2000, 2004, 2008, 2012, 2016 and 2020).
  EXPECT_EQ(DaysBeforeYear(2021), 7671);  // 1 January 2021
  EXPECT_EQ(DaysBeforeYear(1999), -365);
  // Years before 2000 count down. 1996 is a leap year, so 366 + 3 * 365 days lie between its start
  // and that of 2000.
  EXPECT_EQ(DaysBeforeYear(1996), -1461);
}

TEST(Seasons, FollowTheMonthsIncludingLeapYears) {
  struct Case {
    int Year, Day;
    Season Expected;
  };
  // Rows sit on both sides of the month ends. Day 59 of 2021 is 28 February and day 60 is 1 March,
  // but in 2020 day 60 is 29 February, so spring starts on day 61. December counts as winter, so a
  // year both begins and ends in it.
  const Case cases[] = {
      {2021, 1, Season::Winter},   {2021, 59, Season::Winter},  {2021, 60, Season::Spring},
      {2020, 60, Season::Winter},  {2020, 61, Season::Spring},  {2021, 151, Season::Spring},
      {2021, 152, Season::Summer}, {2021, 243, Season::Summer}, {2021, 244, Season::Autumn},
      {2021, 334, Season::Autumn}, {2021, 335, Season::Winter}, {2021, 365, Season::Winter},
      {2020, 366, Season::Winter},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SeasonOfDay(c.Year, c.Day), c.Expected) << c.Year << " day " << c.Day;
  EXPECT_EQ(SeasonName(Season::Spring), "Spring");
  EXPECT_EQ(SeasonName(Season::Summer), "Summer");
  EXPECT_EQ(SeasonName(Season::Autumn), "Autumn");
  EXPECT_EQ(SeasonName(Season::Winter), "Winter");
}

}  // namespace
}  // namespace dm
