/*
 * Converts text with strtod and rejects whatever it did not consume whole.
 */
#include "platform/engine/parse_number.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace dm {

std::optional<double> ParseFiniteNumber(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const std::string copy(text);  // strtod needs the terminating zero
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  // For "2x" end stops at the x; "1e999" overflows to infinity.
  if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace dm
