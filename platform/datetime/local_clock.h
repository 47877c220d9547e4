#pragma once
// The device's local date and time, and its text forms. One process-wide source the game reads
// through LocalClock::Now(): the wall clock in a normal run, or a time a test (or the
// `clock` automation commands) set, which from then on moves with the engine's own clock so a
// headless run's simulated seconds pass on the calendar too.
//
// Times are local civil seconds: seconds since 1970-01-01 00:00:00 of the local calendar, with
// no time zone. Differences are plain subtractions.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dm {

class Clock;

struct CivilTime {
  int Year = 1970, Month = 1, Day = 1, Hour = 0, Minute = 0, Second = 0;
};

using LocalSeconds = std::int64_t;

LocalSeconds ToLocalSeconds(const CivilTime& civil);
CivilTime ToCivil(LocalSeconds seconds);

// The parts of a time difference: whole days, then hours 0-23, minutes 0-59, seconds 0-59.
struct Elapsed {
  std::int64_t Days = 0;
  int Hours = 0, Minutes = 0, Seconds = 0;
};
Elapsed SplitElapsed(LocalSeconds difference);  // difference >= 0

class LocalClock {
 public:
  static LocalSeconds Now();

  // From now on Now() reads `at`, moving on with `engineClock` (nullptr: standing still).
  static void Set(LocalSeconds at, const Clock* engineClock);
  // Moves a set time on (or back, with a negative count); on the wall clock it sets the
  // wall time plus the seconds.
  static void Advance(double seconds, const Clock* engineClock);
  // Back to the wall clock.
  static void UseSystemTime();
  static bool IsSet();

  // The locale whose general date-and-time form Format and Parse use: "en-US" (the default),
  // "en-GB", "de-DE", "fr-FR", "ja-JP" or "invariant". An unknown name is refused.
  static bool SetLocale(std::string_view name);
  static const std::string& Locale();
};

// "yyyy/MM/dd HH:mm:ss": the one form that reads the same in every locale.
std::string FormatFixed(LocalSeconds time);
std::optional<LocalSeconds> ParseFixed(std::string_view text);
// The locale's general form: short date, then long time ("12/24/2026 9:05:03 PM" in en-US).
std::string FormatGeneral(LocalSeconds time, std::string_view locale);
std::optional<LocalSeconds> ParseGeneral(std::string_view text, std::string_view locale);
// Every form this build knows: the fixed form, then the given locale's, then the others'. A
// text that two locales read as different dates takes the given locale's reading.
std::optional<LocalSeconds> ParseAnyForm(std::string_view text, std::string_view preferredLocale);

}  // namespace dm
