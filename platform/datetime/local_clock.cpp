/*
 * Converts between civil dates and a count of seconds, reads and writes them in the forms of a
 * small locale table, and keeps the process's current time and locale. Until a time is set,
 * readings come from the wall clock; afterwards they are the set base plus what the engine clock
 * has moved since. Parsing goes through one reader driven by the table, which checks ranges before
 * it converts. The shared state has no lock of its own.
 */
#include "platform/datetime/local_clock.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/engine/clock.h"

namespace dm {
namespace {

enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

struct LocaleForm {
  const char* Name;
  DateOrder Order;
  char Separator;
  bool PadDate;    // "05" rather than "5" for day and month
  bool TwelveHour; // "9:05:03 PM"
  bool PadHour;
};

// Short date and long time as each locale writes them.
constexpr std::array<LocaleForm, 6> kLocales{{
    {"en-US", DateOrder::MonthDayYear, '/', false, true, false},
    {"en-GB", DateOrder::DayMonthYear, '/', true, false, true},
    {"de-DE", DateOrder::DayMonthYear, '.', true, false, true},
    {"fr-FR", DateOrder::DayMonthYear, '/', true, false, true},
    {"ja-JP", DateOrder::YearMonthDay, '/', true, false, false},
    {"invariant", DateOrder::MonthDayYear, '/', true, false, true},
}};

// Matches the exact spelling, case included. The pointer leads into the constant table, so it
// stays valid for the whole run.
const LocaleForm* FindLocale(std::string_view name) {
  for (const LocaleForm& form : kLocales)
    if (name == form.Name) return &form;
  return nullptr;
}

// base and engineAtSet are taken at the same moment; the time now is base plus the engine clock's
// distance from engineAtSet, so the engine clock's own start does not matter.
struct State {
  bool set = false;
  LocalSeconds base = 0;
  const Clock* engineClock = nullptr;
  double engineAtSet = 0.0;
  std::string locale = "en-US";
};
State& Current() {
  static State state;  // the device's clock and locale: one per process, like the device's
  return state;
}

LocalSeconds WallNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return ToLocalSeconds({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                         local.tm_sec});
}

// Days from 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // The year is counted from March, which puts the leap day last; January and February belong to
  // the year before. For 1970-01-01: y 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 +
  // 135080 - 719468 = 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + std::int64_t(doe) - 719468;
}

int DaysInMonth(int year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

// The month is checked before DaysInMonth is called, because that function uses it as an array
// index.
bool Valid(const CivilTime& c) {
  return c.Year >= 1 && c.Year <= 9999 && c.Month >= 1 && c.Month <= 12 && c.Day >= 1 &&
         c.Day <= DaysInMonth(c.Year, c.Month) && c.Hour >= 0 && c.Hour <= 23 && c.Minute >= 0 && c.Minute <= 59 &&
         c.Second >= 0 && c.Second <= 59;
}

// Reads digits at `pos`: at least one, at most `maxDigits`.
bool Number(std::string_view text, std::size_t& pos, int maxDigits, int& out) {
  int digits = 0;
  out = 0;
  // The digit limit also keeps out from overflowing. A digit beyond it stays in the text and makes
  // the next separator check fail.
  while (pos < text.size() && digits < maxDigits && std::isdigit(static_cast<unsigned char>(text[pos]))) {
    out = out * 10 + (text[pos] - '0');
    ++pos;
    ++digits;
  }
  return digits > 0;
}

bool Literal(std::string_view text, std::size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

// Padding is not enforced: "1/2/2026" and "01/02/2026" read alike. Text left over after the time
// makes the whole reading fail.
std::optional<LocalSeconds> ParseWith(std::string_view text, const LocaleForm& form) {
  std::size_t pos = 0;
  int a = 0, b = 0, c = 0;
  const int firstDigits = form.Order == DateOrder::YearMonthDay ? 4 : 2;
  const int lastDigits = form.Order == DateOrder::YearMonthDay ? 2 : 4;
  if (!Number(text, pos, firstDigits, a) || !Literal(text, pos, form.Separator) || !Number(text, pos, 2, b) ||
      !Literal(text, pos, form.Separator) || !Number(text, pos, lastDigits, c) || !Literal(text, pos, ' '))
    return std::nullopt;
  CivilTime civil;
  switch (form.Order) {
    case DateOrder::MonthDayYear: civil.Month = a, civil.Day = b, civil.Year = c; break;
    case DateOrder::DayMonthYear: civil.Day = a, civil.Month = b, civil.Year = c; break;
    case DateOrder::YearMonthDay: civil.Year = a, civil.Month = b, civil.Day = c; break;
  }
  if (!Number(text, pos, 2, civil.Hour) || !Literal(text, pos, ':') || !Number(text, pos, 2, civil.Minute) ||
      !Literal(text, pos, ':') || !Number(text, pos, 2, civil.Second))
    return std::nullopt;
  if (form.TwelveHour) {
    if (!Literal(text, pos, ' ') || pos + 2 != text.size()) return std::nullopt;
    const std::string_view half = text.substr(pos);
    if (civil.Hour < 1 || civil.Hour > 12 || (half != "AM" && half != "PM")) return std::nullopt;
    // 12 wraps to 0 before the half day is added: 12 AM gives 0, 12 PM gives 12, 9 PM gives 21.
    civil.Hour = civil.Hour % 12 + (half == "PM" ? 12 : 0);
  } else if (pos != text.size()) {
    return std::nullopt;
  }
  if (!Valid(civil)) return std::nullopt;
  return ToLocalSeconds(civil);
}

}  // namespace

// Checks no ranges, so a caller with outside input must do so first, as ParseWith does.
LocalSeconds ToLocalSeconds(const CivilTime& c) {
  return DaysFromCivil(c.Year, unsigned(c.Month), unsigned(c.Day)) * 86400 + c.Hour * 3600 + c.Minute * 60 + c.Second;
}

CivilTime ToCivil(LocalSeconds seconds) {
  // Division rounds toward zero, so negative values are shifted to round down: -1 gives day -1
  // with 86399 seconds left, which is 23:59:59 on 1969-12-31.
  std::int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  const std::int64_t rest = seconds - days * 86400;
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const unsigned doe = unsigned(days - era * 146097);
  // Takes the leap days out before dividing by 365. On the last day of an era, 146096, this gives
  // 145999 / 365 = 399; a plain division would give 400, one year too many.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  CivilTime c;
  c.Day = int(doy - (153 * mp + 2) / 5 + 1);
  c.Month = int(mp < 10 ? mp + 3 : mp - 9);
  c.Year = int(std::int64_t(yoe) + era * 400 + (c.Month <= 2));
  c.Hour = int(rest / 3600);
  c.Minute = int(rest / 60 % 60);
  c.Second = int(rest % 60);
  return c;
}

Elapsed SplitElapsed(LocalSeconds difference) {
  if (difference < 0) difference = 0;
  return {difference / 86400, int(difference / 3600 % 24), int(difference / 60 % 60), int(difference % 60)};
}

LocalSeconds LocalClock::Now() {
  const State& s = Current();
  if (!s.set) return WallNow();
  const double moved = s.engineClock ? s.engineClock->Now() - s.engineAtSet : 0.0;
  // A frame clock summed from 1/60 s steps lands a hair under whole seconds; that is not a
  // second short.
  return s.base + LocalSeconds(std::floor(moved + 1e-6));
}

// The clock is kept as a plain pointer and read by every later Now(), so it must outlive the set
// time or be dropped through UseSystemTime first.
void LocalClock::Set(LocalSeconds at, const Clock* engineClock) {
  State& s = Current();
  s.set = true;
  s.base = at;
  s.engineClock = engineClock;
  s.engineAtSet = engineClock ? engineClock->Now() : 0.0;
}

void LocalClock::Advance(double seconds, const Clock* engineClock) {
  const State& s = Current();
  // Now() is read before Set replaces the base. A clock already driving the time stays in charge;
  // the one passed in counts only when the time came from the wall or stood still.
  Set(Now() + LocalSeconds(std::llround(seconds)), s.set && s.engineClock ? s.engineClock : engineClock);
}

void LocalClock::UseSystemTime() {
  State& s = Current();
  s.set = false;
  s.engineClock = nullptr;
}

bool LocalClock::IsSet() { return Current().set; }

bool LocalClock::SetLocale(std::string_view name) {
  if (!FindLocale(name)) return false;
  Current().locale = std::string(name);
  return true;
}

const std::string& LocalClock::Locale() { return Current().locale; }

std::string FormatFixed(LocalSeconds time) {
  const CivilTime c = ToCivil(time);
  char text[32];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", c.Year, c.Month, c.Day, c.Hour, c.Minute, c.Second);
  return text;
}

std::optional<LocalSeconds> ParseFixed(std::string_view text) {
  static constexpr LocaleForm fixed{"fixed", DateOrder::YearMonthDay, '/', true, false, true};
  // The longest digit runs and the separators add up to exactly 19, so this length forces full
  // padding: "2026/1/5 9:05:03" is refused.
  if (text.size() != 19) return std::nullopt;
  return ParseWith(text, fixed);
}

std::string FormatGeneral(LocalSeconds time, std::string_view locale) {
  const LocaleForm* form = FindLocale(locale);
  // Formatting falls back to en-US for an unknown locale, while ParseGeneral returns nothing for
  // one.
  if (!form) form = &kLocales[0];
  const CivilTime c = ToCivil(time);
  const char* pad = form->PadDate ? "%02d" : "%d";
  auto part = [&](int value, const char* format) {
    char s[8];
    std::snprintf(s, sizeof s, format, value);
    return std::string(s);
  };
  std::string date;
  const std::string sep(1, form->Separator);
  switch (form->Order) {
    case DateOrder::MonthDayYear: date = part(c.Month, pad) + sep + part(c.Day, pad) + sep + part(c.Year, "%04d"); break;
    case DateOrder::DayMonthYear: date = part(c.Day, pad) + sep + part(c.Month, pad) + sep + part(c.Year, "%04d"); break;
    case DateOrder::YearMonthDay: date = part(c.Year, "%04d") + sep + part(c.Month, pad) + sep + part(c.Day, pad); break;
  }
  int hour = c.Hour;
  // Hours 0 and 12 both show as 12, and 13 shows as 1; AM or PM is taken from the 24-hour value
  // below.
  if (form->TwelveHour) hour = hour % 12 == 0 ? 12 : hour % 12;
  std::string clock = part(hour, form->PadHour ? "%02d" : "%d") + ":" + part(c.Minute, "%02d") + ":" + part(c.Second, "%02d");
  if (form->TwelveHour) clock += c.Hour < 12 ? " AM" : " PM";
  return date + " " + clock;
}

std::optional<LocalSeconds> ParseGeneral(std::string_view text, std::string_view locale) {
  const LocaleForm* form = FindLocale(locale);
  return form ? ParseWith(text, *form) : std::nullopt;
}

// Table order settles what the preferred locale cannot read. With en-US preferred, "03/04/2026
// 21:05:03" lacks AM or PM, so en-GB, which comes before invariant, reads it as 3 April.
std::optional<LocalSeconds> ParseAnyForm(std::string_view text, std::string_view preferredLocale) {
  if (auto fixed = ParseFixed(text)) return fixed;
  if (auto own = ParseGeneral(text, preferredLocale)) return own;
  for (const LocaleForm& form : kLocales)
    if (auto other = ParseWith(text, form)) return other;
  return std::nullopt;
}

}  // namespace dm
