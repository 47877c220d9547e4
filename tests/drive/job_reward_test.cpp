#include "drive/job_reward.h"

#include <array>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "drive/game_over.h"

namespace dm {
namespace {

constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();

TEST(JobReward, CompletionLinesOfAPlainDelivery) {
  const JobRewardTerms terms{0, 900, 30, 0, 0};
  const std::int32_t total = TotalJobGold(terms);
  EXPECT_EQ(total, 930);
  const CompletionLines lines = MakeCompletionLines(terms, total);
  EXPECT_EQ(lines.GoldRewarded, "900");
  EXPECT_EQ(lines.RecklessDeduction, "-0");
  EXPECT_EQ(lines.OnTimeBonus, "30");
  EXPECT_EQ(lines.TotalJobGold, "930");
  EXPECT_EQ(GoldAfterDelivery(500, total), 1430);
}

TEST(JobReward, TheOnTimeBonusIsEveryWholeNumberFromTenToFortyNineAndNothingElse) {
  // One draw per drive seed, as every start and restart draws with its own.
  std::array<int, 50> seen{};
  for (std::uint32_t seed = 0; seed < 4000; ++seed) {
    std::mt19937 random(seed);
    const std::int32_t bonus = DrawOnTimeBonus(random);
    ASSERT_GE(bonus, 10) << "seed " << seed;
    ASSERT_LE(bonus, 49) << "seed " << seed;
    ++seen[std::size_t(bonus)];
  }
  for (int value = 10; value <= 49; ++value) {
    // 100 expected of each; a value drawn far less (or never) is a skewed or narrowed draw.
    EXPECT_GT(seen[std::size_t(value)], 50) << value;
    EXPECT_LT(seen[std::size_t(value)], 150) << value;
  }
}

TEST(JobReward, DeductionsAndCheckPointsAndTheLimits) {
  struct Case {
    JobRewardTerms Terms;
    std::int32_t Total;
  };
  const Case cases[] = {
      {{0, 900, 30, 15, 0}, 915},
      {{100, 900, 10, 5, 50}, 955},
      {{0, 10, 10, 500, 0}, -480},  // a reckless drive costs gold
      {{Max, Max, 49, 0, 0}, Max},  // held at the top instead of wrapping negative
      {{0, Min, 0, Max, 0}, Min},
  };
  for (const Case& c : cases) EXPECT_EQ(TotalJobGold(c.Terms), c.Total);
  EXPECT_EQ(MakeCompletionLines({0, 900, 30, 15, 50}, 865).RecklessDeduction, "-65");
  EXPECT_EQ(MakeCompletionLines({0, 0, 0, Max, Max}, 0).RecklessDeduction, "-4294967294");
  EXPECT_EQ(GoldAfterDelivery(Max - 10, 930), Max);
  EXPECT_EQ(GoldAfterDelivery(Min + 10, -930), Min);
  EXPECT_EQ(GoldAfterDelivery(100, -480), -380);
}

}  // namespace
}  // namespace dm
