#include "platform/tween/ease.h"

#include <cmath>

#include <gtest/gtest.h>

namespace dm {
namespace {

struct EaseCase {
  Ease Kind;
  float Half;  // value at t = 0.5
};

// Midpoints worked out by hand from each curve's formula.
const EaseCase kCases[] = {
    {Ease::Linear, 0.5f},
    {Ease::InSine, 1.0f - std::sqrt(0.5f)},     {Ease::OutSine, std::sqrt(0.5f)},       {Ease::InOutSine, 0.5f},
    {Ease::InQuad, 0.25f},                      {Ease::OutQuad, 0.75f},                 {Ease::InOutQuad, 0.5f},
    {Ease::InCubic, 0.125f},                    {Ease::OutCubic, 0.875f},               {Ease::InOutCubic, 0.5f},
    {Ease::InQuart, 0.0625f},                   {Ease::OutQuart, 0.9375f},              {Ease::InOutQuart, 0.5f},
    {Ease::InQuint, 0.03125f},                  {Ease::OutQuint, 0.96875f},             {Ease::InOutQuint, 0.5f},
    {Ease::InExpo, 0.03125f},                   {Ease::OutExpo, 0.96875f},              {Ease::InOutExpo, 0.5f},
    {Ease::InCirc, 1.0f - std::sqrt(0.75f)},    {Ease::OutCirc, std::sqrt(0.75f)},      {Ease::InOutCirc, 0.5f},
    {Ease::InBack, -0.0876975f},                {Ease::OutBack, 1.0876975f},            {Ease::InOutBack, 0.5f},
    {Ease::InElastic, -0.015625f},              {Ease::OutElastic, 1.015625f},          {Ease::InOutElastic, 0.5f},
    {Ease::InBounce, 0.234375f},                {Ease::OutBounce, 0.765625f},           {Ease::InOutBounce, 0.5f},
};

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndPassesItsMidpoint) {
  ASSERT_EQ(std::size(kCases), std::size_t(EaseCount));
  for (const EaseCase& c : kCases) {
    SCOPED_TRACE(std::string(EaseName(c.Kind)));
    EXPECT_EQ(EaseValue(c.Kind, 0.0f), 0.0f);
    EXPECT_EQ(EaseValue(c.Kind, 1.0f), 1.0f);
    EXPECT_NEAR(EaseValue(c.Kind, 0.5f), c.Half, 1e-5f);
    // Progress outside the tween clamps to its ends.
    EXPECT_EQ(EaseValue(c.Kind, -0.5f), 0.0f);
    EXPECT_EQ(EaseValue(c.Kind, 1.5f), 1.0f);
  }
}

// Catches a curve wired to the wrong family or direction: every Out curve mirrors its In
// curve, and (for the families whose InOut halves are plain copies) InOut runs In at double
// speed over its first half.
TEST(Ease, OutMirrorsInAndInOutJoinsTwoHalves) {
  const Ease families[][3] = {
      {Ease::InSine, Ease::OutSine, Ease::InOutSine},         {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
      {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},      {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
      {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},      {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
      {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},         {Ease::InBack, Ease::OutBack, Ease::InOutBack},
      {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic}, {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
  };
  for (const auto& f : families) {
    SCOPED_TRACE(std::string(EaseName(f[0])));
    const bool plainHalves = f[0] != Ease::InBack && f[0] != Ease::InElastic;  // these widen their InOut
    for (float t = 0.1f; t < 0.95f; t += 0.1f) {
      EXPECT_NEAR(EaseValue(f[1], t), 1.0f - EaseValue(f[0], 1.0f - t), 2e-4f) << "t=" << t;
      if (plainHalves && t <= 0.5f) {
        EXPECT_NEAR(EaseValue(f[2], t / 2), EaseValue(f[0], t) / 2, 2e-4f) << "t=" << t;
      }
    }
  }
}

TEST(Ease, NamesRoundTripAndUnknownNamesAreRefused) {
  for (int i = 0; i < EaseCount; ++i) EXPECT_EQ(ParseEase(EaseName(Ease(i))), Ease(i));
  EXPECT_EQ(ParseEase("OutBack"), Ease::OutBack);
  EXPECT_EQ(ParseEase("outback"), std::nullopt);
  EXPECT_EQ(ParseEase(""), std::nullopt);
}

}  // namespace
}  // namespace dm
