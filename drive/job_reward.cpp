/*
 * Works out a delivery's gold and the texts that show it, doing the sums in 64 bits and narrowing
 * them through Held.
 */
#include "drive/job_reward.h"

#include <algorithm>
#include <limits>

namespace dm {

std::int32_t DrawOnTimeBonus(std::mt19937& random) { return std::uniform_int_distribution<std::int32_t>(10, 49)(random); }

namespace {

// Stops at the limit instead of wrapping round: 2147483647 gold plus 10 stays 2147483647.
std::int32_t Held(std::int64_t value) {
  return std::int32_t(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                               std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

std::int32_t TotalJobGold(const JobRewardTerms& t) {
  return Held(std::int64_t(t.StoppedAtCheckPointReward) + t.JobRewardAmount + t.OnTimeBonus -
              t.RecklessDeduction - t.NotStoppedAtCheckPointReward);
}

std::int32_t GoldAfterDelivery(std::int32_t gold, std::int32_t total) { return Held(std::int64_t(gold) + total); }

CompletionLines MakeCompletionLines(const JobRewardTerms& t, std::int32_t total) {
  // Both deductions share one line: 5 and 20 are shown as "-25".
  return {std::to_string(t.JobRewardAmount),
          "-" + std::to_string(std::int64_t(t.RecklessDeduction) + t.NotStoppedAtCheckPointReward),
          std::to_string(t.OnTimeBonus), std::to_string(total)};
}

}  // namespace dm
