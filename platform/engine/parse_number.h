#pragma once
// Numbers typed by people: script words, option values, setting values.
#include <optional>
#include <string_view>

namespace dm {

// The number when the whole text is one finite number in C notation ("2", "-0.5", "1e3",
// "0x1p3"); nullopt for empty text, trailing characters, infinities and NaN. A value too small
// to represent reads as zero (or the nearest subnormal) rather than failing. Range checks are
// the caller's.
std::optional<double> ParseFiniteNumber(std::string_view text);

}  // namespace dm
