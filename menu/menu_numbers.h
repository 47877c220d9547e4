#pragma once
// Numbers as the menu writes them for the player.
#include <string>

namespace dm {

// General format: up to seven significant digits, no fixed decimals, no grouping, and the
// current locale's decimal separator (300 → "300", 12.5 → "12.5", "12,5" in de-DE).
std::string GeneralNumber(float value);

}  // namespace dm
