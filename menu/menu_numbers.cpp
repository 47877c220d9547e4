/*
 * Prints the value with %.7g, then swaps the point for a comma when the locale is exactly de-DE or
 * fr-FR.
 */
#include "menu/menu_numbers.h"

#include <cstdio>

#include "platform/datetime/local_clock.h"

namespace dm {

std::string GeneralNumber(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", double(value));
  std::string out = text;
  const std::string& locale = LocalClock::Locale();
  if (locale == "de-DE" || locale == "fr-FR")
    for (char& c : out)
      if (c == '.') c = ',';
  return out;
}

}  // namespace dm
