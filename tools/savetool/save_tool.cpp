/*
 * Carries out the save tool's two commands on one save record. RunSaveTool picks the command. Show
 * loads the record and prints it; Set turns the words after the file name into a list of changes,
 * loads the record, applies the changes, stores it and prints the result. Parsing is finished
 * before the file is opened, so a bad argument leaves the file untouched. Results go to `out` and
 * problems to `err`, and the returned status tells a file error from a usage error.
 */
#include "tools/savetool/save_tool.h"

#include <charconv>
#include <functional>
#include <map>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/save_file.h"
#include "core/truck_game_data_json.h"

namespace dm {
namespace {

constexpr int kOk = 0;
constexpr int kFileError = 1;
constexpr int kUsageError = 2;

constexpr std::string_view kUsage = R"(usage: dunmarrow-save show FILE
       dunmarrow-save set FILE MEMBER=VALUE...
       dunmarrow-save --help

show  prints the save record in FILE as JSON.
set   changes the named members, writes FILE back atomically and prints the
      result; on any bad argument or unreadable file nothing is written.

exit status: 0 done, 1 FILE could not be read or written, 2 bad arguments.

members and values:
  TotalCash=INT              32-bit signed integer, e.g. TotalCash=500
  IsTrucksDataPopulated=BOOL true or false
  TotalTrucks=INT            e.g. TotalTrucks=3
  CurrentTruck=INT           e.g. CurrentTruck=1
  TruckUnlockedOrNot=LIST    comma-separated 1/0 (or true/false), e.g. 1,0,0;
                             "absent" removes the list, an empty value stores
                             a list of no trucks
)";

// std::from_chars skips no spaces and takes no leading plus, and the end check refuses leftovers.
// So "-5" gives -5, while "", " 5", "5x" and "2147483648" (one past the 32-bit maximum) give
// nothing.
std::optional<std::int32_t> ParseInt(std::string_view text) {
  std::int32_t value = 0;
  const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (problem != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Digits are optional because the two callers differ: a list entry may be 1 or 0, but
// IsTrucksDataPopulated takes the words alone. The match is exact, so "True" is refused.
std::optional<bool> ParseBool(std::string_view text, bool allowDigits) {
  if (text == "true" || (allowDigits && text == "1")) return true;
  if (text == "false" || (allowDigits && text == "0")) return false;
  return std::nullopt;
}

using Change = std::function<void(TruckGameData&)>;

// Parses one MEMBER=VALUE into the change it makes, or says what is wrong with it.
std::optional<Change> ParseAssignment(std::string_view word, std::string* problem) {
  const std::size_t equals = word.find('=');
  if (equals == std::string_view::npos) {
    *problem = "\"" + std::string(word) + "\" is not MEMBER=VALUE";
    return std::nullopt;
  }
  // The split is at the first '=', so any later one belongs to the value: "TotalCash=1=2" has the
  // value "1=2", which ParseInt then refuses.
  const std::string_view member = word.substr(0, equals);
  const std::string_view value = word.substr(equals + 1);
  const auto bad = [&](std::string_view expected) {
    *problem = "bad value \"" + std::string(value) + "\" for " + std::string(member) + ": expected " +
               std::string(expected);
    return std::nullopt;
  };

  using IntField = std::int32_t TruckGameData::*;
  // Maps each integer member's name to a pointer to that member, so one parse and one lambda serve
  // all three. Another 32-bit member needs just a new row here and a line in the usage text.
  static const std::map<std::string_view, IntField> kIntFields{
      {"TotalCash", &TruckGameData::TotalCash},
      {"TotalTrucks", &TruckGameData::TotalTrucks},
      {"CurrentTruck", &TruckGameData::CurrentTruck}};
  if (const auto field = kIntFields.find(member); field != kIntFields.end()) {
    const auto number = ParseInt(value);
    if (!number) return bad("a 32-bit signed integer");
    return Change([field = field->second, number = *number](TruckGameData& r) { r.*field = number; });
  }
  if (member == "IsTrucksDataPopulated") {
    const auto flag = ParseBool(value, false);
    if (!flag) return bad("true or false");
    return Change([flag = *flag](TruckGameData& r) { r.IsTrucksDataPopulated = flag; });
  }
  if (member == "TruckUnlockedOrNot") {
    if (value == "absent") return Change([](TruckGameData& r) { r.TruckUnlockedOrNot.reset(); });
    std::vector<bool> entries;
    // An empty value skips the loop and stores an empty list, which differs from "absent". For
    // "1,0" (size 3) the entries start at 0 and 2; the missing comma becomes 3, start becomes 4
    // and the loop ends. The `<=` matters for "1,": start 2 equals the size, so the empty last
    // entry is still read and refused.
    for (std::size_t start = 0; !value.empty() && start <= value.size();) {
      const std::size_t comma = std::min(value.find(',', start), value.size());
      const auto entry = ParseBool(value.substr(start, comma - start), true);
      if (!entry) return bad("a comma-separated list of 1 and 0, or \"absent\"");
      entries.push_back(*entry);
      start = comma + 1;
    }
    return Change([entries](TruckGameData& r) { r.TruckUnlockedOrNot = entries; });
  }
  *problem = "unknown member \"" + std::string(member) + "\"";
  return std::nullopt;
}

nlohmann::ordered_json ToJson(const TruckGameData& record) {
  nlohmann::ordered_json json;
  PutTruckGameDataFields(record, json);
  return json;
}

int Show(const std::string& file, std::ostream& out, std::ostream& err) {
  std::string error;
  const auto record = SaveFile::Load(file, &error);
  if (!record) {
    err << "dunmarrow-save: " << error << "\n";
    return kFileError;
  }
  out << ToJson(*record).dump(2) << "\n";
  return kOk;
}

int Set(const std::string& file, std::span<const std::string> words, std::ostream& out,
        std::ostream& err) {
  if (words.empty()) {
    err << "dunmarrow-save: set needs at least one MEMBER=VALUE\n";
    return kUsageError;
  }
  std::vector<Change> changes;
  std::map<std::string_view, bool> seen;
  for (const std::string& word : words) {
    std::string problem;
    auto change = ParseAssignment(word, &problem);
    const std::string_view member = std::string_view(word).substr(0, word.find('='));
    // ParseAssignment fills `problem` on each path that returns nothing, so an empty `problem`
    // below means `change` holds a value and can be dereferenced.
    if (change && seen[member]) problem = std::string(member) + " is given twice";
    if (!problem.empty()) {
      err << "dunmarrow-save: " << problem << "; nothing written\n";
      return kUsageError;
    }
    seen[member] = true;
    changes.push_back(std::move(*change));
  }

  std::string error;
  auto record = SaveFile::Load(file, &error);
  if (!record) {
    err << "dunmarrow-save: " << error << "; nothing written\n";
    return kFileError;
  }
  for (const Change& change : changes) change(*record);
  if (!SaveFile::Store(file, *record, &error)) {
    err << "dunmarrow-save: " << error << "\n";
    return kFileError;
  }
  out << ToJson(*record).dump(2) << "\n";
  return kOk;
}

}  // namespace

int RunSaveTool(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  // Help is looked for among all the words before any command runs, so "set FILE --help" prints
  // the usage and changes nothing.
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      out << kUsage;
      return kOk;
    }
  }
  if (args.size() == 2 && args[0] == "show") return Show(args[1], out, err);
  // Two words are enough to get here, so "set FILE" without assignments reaches Set with an empty
  // span and gets its more exact message. "set" alone falls through to the usage text.
  if (args.size() >= 2 && args[0] == "set") return Set(args[1], args.subspan(2), out, err);
  err << kUsage;
  return kUsageError;
}

}  // namespace dm
