#pragma once
// The standard easing set. EaseValue maps a tween's progress t in [0, 1] to the eased share
// of the way from start to end: exactly 0 at t = 0 and exactly 1 at t = 1, so every tween
// lands on its end value; Back and Elastic overshoot in between.
#include <cstdint>
#include <optional>
#include <string_view>

namespace dm {

enum class Ease : std::uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};
inline constexpr int EaseCount = int(Ease::InOutBounce) + 1;

float EaseValue(Ease ease, float t);

// "OutBack" and back, for scene data and the automation driver's output.
std::string_view EaseName(Ease ease);
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace dm
