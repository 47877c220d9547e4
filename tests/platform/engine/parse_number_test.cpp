// Numbers typed into scripts, settings and flags: the whole word must be one finite number.
#include <optional>

#include <gtest/gtest.h>

#include "platform/engine/parse_number.h"

namespace dm {
namespace {

TEST(ParseFiniteNumber, TakesWholeFiniteNumbersAndNothingElse) {
  EXPECT_EQ(ParseFiniteNumber("2"), 2.0);
  EXPECT_EQ(ParseFiniteNumber("-0.25"), -0.25);
  EXPECT_EQ(ParseFiniteNumber("+.5"), 0.5);
  EXPECT_EQ(ParseFiniteNumber("3."), 3.0);
  EXPECT_EQ(ParseFiniteNumber("1e3"), 1000.0);
  EXPECT_EQ(ParseFiniteNumber("0x1p3"), 8.0);
  // Too small to hold is zero, not a refusal; too large is not finite.
  EXPECT_EQ(ParseFiniteNumber("1e-400"), 0.0);
  EXPECT_EQ(ParseFiniteNumber("1e400"), std::nullopt);
  for (const char* bad : {"", " ", "abc", "5s", "1,5", "1 ", "1e", "--1", "inf", "-inf", "nan", "infinity"})
    EXPECT_EQ(ParseFiniteNumber(bad), std::nullopt) << '"' << bad << '"';
  // A word holding a zero byte is not one number either.
  EXPECT_EQ(ParseFiniteNumber(std::string_view("1\0" "2", 3)), std::nullopt);
}

}  // namespace
}  // namespace dm
