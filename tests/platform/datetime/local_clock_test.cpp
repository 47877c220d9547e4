// The local date-time forms: every locale writes what it reads back, a locale's own form wins
// where two could read a text, and malformed or impossible dates read as nothing.
#include "platform/datetime/local_clock.h"

#include <gtest/gtest.h>

#include "platform/engine/clock.h"

namespace dm {
namespace {

const LocalSeconds kEvening = ToLocalSeconds({2026, 3, 7, 21, 5, 9});

TEST(LocalClock, EachLocaleWritesItsFormAndReadsItBack) {
  struct Case {
    const char* locale;
    const char* text;
  };
  const Case cases[] = {{"en-US", "3/7/2026 9:05:09 PM"}, {"en-GB", "07/03/2026 21:05:09"},
                        {"de-DE", "07.03.2026 21:05:09"}, {"fr-FR", "07/03/2026 21:05:09"},
                        {"ja-JP", "2026/03/07 21:05:09"}, {"invariant", "03/07/2026 21:05:09"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(FormatGeneral(kEvening, c.locale), c.text);
    EXPECT_EQ(ParseGeneral(c.text, c.locale), kEvening);
    EXPECT_EQ(ParseAnyForm(c.text, c.locale), kEvening);
  }
  EXPECT_EQ(FormatFixed(kEvening), "2026/03/07 21:05:09");
  EXPECT_EQ(ParseFixed("2026/03/07 21:05:09"), kEvening);
}

TEST(LocalClock, TheOwnLocaleDecidesBetweenDayAndMonth) {
  // 3 July in Britain, 7 March in the States.
  EXPECT_EQ(ParseAnyForm("03/07/2026 21:05:09", "en-GB"), ToLocalSeconds({2026, 7, 3, 21, 5, 9}));
  EXPECT_EQ(ParseAnyForm("03/07/2026 21:05:09", "invariant"), kEvening);
  // A US text with a day past 12 reads on a British device all the same.
  EXPECT_EQ(ParseAnyForm("12/28/2026 6:00:00 PM", "en-GB"), ToLocalSeconds({2026, 12, 28, 18, 0, 0}));
  EXPECT_EQ(ParseAnyForm("12/28/2026 12:00:00 AM", "en-US"), ToLocalSeconds({2026, 12, 28, 0, 0, 0}));
  EXPECT_EQ(ParseAnyForm("12/28/2026 12:30:00 PM", "en-US"), ToLocalSeconds({2026, 12, 28, 12, 30, 0}));
}

TEST(LocalClock, BadTextsReadAsNothing) {
  for (const char* text : {"", "not a date", "2026/02/30 10:00:00", "2026/13/01 10:00:00", "2026/01/01 24:00:00",
                           "2026/01/01 10:00", "2026/01/01 10:00:00 junk", "13/13/2026 1:00:00 PM",
                           "2/29/2025 1:00:00 PM", "1/1/2026 13:00:00 PM"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseAnyForm(text, "en-US").has_value());
  }
  EXPECT_TRUE(ParseFixed("2024/02/29 23:59:59").has_value());
}

TEST(LocalClock, ElapsedSplitsIntoDaysAndClockParts) {
  const Elapsed e = SplitElapsed(3 * 86400 + 5 * 3600 + 7 * 60 + 9);
  EXPECT_EQ(e.Days, 3);
  EXPECT_EQ(e.Hours, 5);
  EXPECT_EQ(e.Minutes, 7);
  EXPECT_EQ(e.Seconds, 9);
  EXPECT_EQ(SplitElapsed(-5).Days, 0);
  EXPECT_EQ(ToCivil(ToLocalSeconds({1969, 12, 31, 23, 59, 59})).Year, 1969);
}

TEST(LocalClock, ASetTimeMovesWithTheEngineClockInWholeSeconds) {
  SimulatedClock engine;
  LocalClock::Set(kEvening, &engine);
  for (int i = 0; i < 60; ++i) engine.Advance(1.0 / 60.0);  // a second of frames, summed
  EXPECT_EQ(LocalClock::Now(), kEvening + 1);
  LocalClock::Advance(86400, &engine);
  EXPECT_EQ(LocalClock::Now(), kEvening + 86401);
  LocalClock::UseSystemTime();
  EXPECT_FALSE(LocalClock::IsSet());
  EXPECT_FALSE(LocalClock::SetLocale("xx-XX"));
  EXPECT_EQ(LocalClock::Locale(), "en-US");
}

}  // namespace
}  // namespace dm
