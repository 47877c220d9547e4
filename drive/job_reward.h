#pragma once
// The gold of one delivery and the completion panel's lines. The sum is the job reward plus
// the bonuses minus the deductions; the scene may set any of its five terms, so it is worked
// out wide and held to what a 32-bit count of gold (the save record's) can carry, and so is
// the new balance. Within that range the figures are exactly the plain sum.
#include <cstdint>
#include <random>
#include <string>

namespace dm {

struct JobRewardTerms {
  std::int32_t StoppedAtCheckPointReward = 0;
  std::int32_t JobRewardAmount = 0;
  std::int32_t OnTimeBonus = 0;
  std::int32_t RecklessDeduction = 0;
  std::int32_t NotStoppedAtCheckPointReward = 0;
};

// The on-time bonus drawn at every drive's start: 10 to 49 gold, each equally likely.
std::int32_t DrawOnTimeBonus(std::mt19937& random);

std::int32_t TotalJobGold(const JobRewardTerms& terms);
// The saved gold after adding `total`, held within the 32-bit range.
std::int32_t GoldAfterDelivery(std::int32_t gold, std::int32_t total);

struct CompletionLines {
  std::string GoldRewarded, RecklessDeduction, OnTimeBonus, TotalJobGold;
};
CompletionLines MakeCompletionLines(const JobRewardTerms& terms, std::int32_t total);

}  // namespace dm
