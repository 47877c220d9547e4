/*
 * Turns the truck list in a JSON file into checked TruckSpec values, or into one message about the
 * first problem found. Control runs from loading the file, through the shape of the top level, to
 * each list entry, where a table pairs JSON keys with member pointers and a visitor picks the
 * reader by the member's type. Problems travel upwards as optional strings, each level adding its
 * part of the location. Reading is all or nothing: one bad entry discards the trucks read before
 * it. Callers tell failure by a non-empty Error.
 */
#include "platform/vehicle/truck_catalog.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <variant>

#include "platform/assets/asset_data.h"
#include "platform/engine/log.h"
#include "platform/engine/ui_factory.h"

namespace dm {
namespace {

constexpr const char* kCatalogFile = "data/trucks.json";

// Each field of a truck, once: the reader walks this table, so a field added to TruckSpec and
// here is read, checked and named in the messages alike.
using Member = std::variant<std::string TruckSpec::*, glm::vec4 TruckSpec::*, float TruckSpec::*, bool TruckSpec::*,
                            int TruckSpec::*>;
// Each type that Member can hold needs a matching call operator in FieldReader, or std::visit will
// not compile.
struct Field {
  const char* Key;
  Member Target;
};
// The order here is the order in which fields are checked and listed in messages, so with two bad
// fields the earlier row is the one reported.
const Field kFields[] = {
    {"Name", &TruckSpec::Name},
    {"BodyColour", &TruckSpec::BodyColour},
    {"TrimColour", &TruckSpec::TrimColour},
    {"Length", &TruckSpec::Length},
    {"Width", &TruckSpec::Width},
    {"RoofHeight", &TruckSpec::RoofHeight},
    {"RideHeight", &TruckSpec::RideHeight},
    {"BedLength", &TruckSpec::BedLength},
    {"Wheelbase", &TruckSpec::Wheelbase},
    {"TrackWidth", &TruckSpec::TrackWidth},
    {"WheelRadius", &TruckSpec::WheelRadius},
    {"WheelWidth", &TruckSpec::WheelWidth},
    {"Mass", &TruckSpec::Mass},
    {"PeakTorque", &TruckSpec::PeakTorque},
    {"Power", &TruckSpec::Power},
    {"MaxEngineRPM", &TruckSpec::MaxEngineRPM},
    {"TopSpeed", &TruckSpec::TopSpeed},
    {"FuelCapacity", &TruckSpec::FuelCapacity},
    {"Grip", &TruckSpec::Grip},
    {"FourWheelDrive", &TruckSpec::FourWheelDrive},
    {"Price", &TruckSpec::Price},
    {"UnlockedAtStart", &TruckSpec::UnlockedAtStart},
};

// Keys must match exactly, including case: "mass" does not find "Mass".
const Field* FindField(const std::string& key) {
  for (const Field& field : kFields)
    if (key == field.Key) return &field;
  return nullptr;
}

std::string FieldNames() {
  std::string names;
  for (const Field& field : kFields) names += std::string(names.empty() ? "" : ", ") + field.Key;
  return names;
}

// Keeps quoted values short in messages: text over 40 bytes becomes its first 37 bytes plus three
// dots, 40 in all.
std::string Shown(const nlohmann::json& value) {
  std::string text = value.dump();
  return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

std::optional<glm::vec4> ReadColour(const nlohmann::json& value) {
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    unsigned hex = 0;
    // Length and '#' are tested first, so the parse below always has exactly six characters to
    // read.
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    const auto [end, failure] = std::from_chars(text.data() + 1, text.data() + text.size(), hex, 16);
    // from_chars succeeds on a valid prefix, so the end pointer is compared too: "#12345G" stops
    // at the G and is refused.
    if (failure != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return Ui::Rgba(hex);
  }
  if (!value.is_array() || value.size() != 3) return std::nullopt;
  glm::vec4 colour{0.0f, 0.0f, 0.0f, 1.0f};
  for (int i = 0; i < 3; ++i) {
    if (!value[i].is_number()) return std::nullopt;
    const double channel = value[i].get<double>();
    // Written as a negated range test so that a NaN, which fails every comparison, is refused as
    // well.
    if (!(channel >= 0.0 && channel <= 1.0)) return std::nullopt;
    colour[i] = float(channel);
  }
  return colour;
}

// Stores the value in the truck's field, or returns what the field expects. Every field refuses
// a null value, which is how a missing field learns what it should have held.
struct FieldReader {
  const nlohmann::json& Value;
  TruckSpec& Truck;

  std::optional<std::string> operator()(std::string TruckSpec::*member) const {
    if (!Value.is_string() || Value.get_ref<const std::string&>().empty()) return "a name (a string, not empty)";
    Truck.*member = Value.get<std::string>();
    return std::nullopt;
  }
  std::optional<std::string> operator()(glm::vec4 TruckSpec::*member) const {
    const std::optional<glm::vec4> colour = ReadColour(Value);
    if (!colour) return "a colour: \"#RRGGBB\", or [r, g, b] from 0 to 1";
    Truck.*member = *colour;
    return std::nullopt;
  }
  std::optional<std::string> operator()(float TruckSpec::*member) const {
    // A value that is not a number becomes 0, which the test below refuses, so both cases share
    // one message. The upper bound keeps the narrowing to float within range.
    const double number = Value.is_number() ? Value.get<double>() : 0.0;
    if (!(number > 0.0 && number <= std::numeric_limits<float>::max())) return "a number above 0";
    Truck.*member = float(number);
    return std::nullopt;
  }
  std::optional<std::string> operator()(bool TruckSpec::*member) const {
    if (!Value.is_boolean()) return "true or false";
    Truck.*member = Value.get<bool>();
    return std::nullopt;
  }
  std::optional<std::string> operator()(int TruckSpec::*member) const {
    // Only JSON integers count, so 3.0 is refused. Unsigned values are compared as 64-bit unsigned
    // before the signed read, which keeps one too large for int64 from being converted.
    const bool whole = Value.is_number_integer() && !(Value.is_number_unsigned() &&
                                                      Value.get<std::uint64_t>() > std::uint64_t(INT32_MAX));
    // Anything not whole or too large becomes -1 and fails together with real negatives; 0 and
    // 2147483647 are the accepted extremes.
    const std::int64_t gold = whole ? Value.get<std::int64_t>() : -1;
    if (gold < 0 || gold > INT32_MAX) return "a whole number of gold, 0 or more";
    Truck.*member = int(gold);
    return std::nullopt;
  }
};

// One truck of the list; on a problem returns it, as "<pointer>: ...".
std::optional<std::string> ReadTruck(const nlohmann::json& entry, const std::string& pointer, TruckSpec& truck) {
  if (!entry.is_object()) return pointer + ": expected a truck (an object of fields), not " + Shown(entry);
  std::string which;  // " (Name)", once the name is known, so a message says which truck it is about
  if (auto name = entry.find("Name"); name != entry.end() && name->is_string()) {
    const std::string& text = name->get_ref<const std::string&>();
    if (!text.empty()) which = " (" + text + ")";
  }
  // Unknown keys are looked for before missing ones, so a misspelt "Widht" is reported as itself
  // and not as a missing "Width".
  for (const auto& [key, value] : entry.items())
    if (!FindField(key)) return pointer + "/" + key + which + ": unknown field; a truck has " + FieldNames();
  for (const Field& field : kFields) {
    // For a third truck named Hauler with a Mass of -5 the message reads "/Trucks/2/Mass (Hauler):
    // expected a number above 0, not -5".
    const std::string where = pointer + "/" + field.Key + which + ": ";
    auto value = entry.find(field.Key);
    if (value == entry.end()) {
      // The dereference relies on each reader refusing null; a new overload that accepted null
      // would leave the optional empty here.
      return where + "missing; expected " + *std::visit(FieldReader{nlohmann::json(), truck}, field.Target);
    }
    if (std::optional<std::string> expected = std::visit(FieldReader{*value, truck}, field.Target))
      return where + "expected " + *expected + ", not " + Shown(*value);
  }
  return std::nullopt;
}

TruckCatalog Failed(std::string error) {
  TruckCatalog catalog;
  catalog.Error = std::move(error);
  return catalog;
}

}  // namespace

TruckCatalog ReadTruckCatalog(const std::filesystem::path& file) {
  std::string error;
  const std::optional<nlohmann::json> data = Assets::ReadJson(file, &error);
  // The loader's message is passed on as it stands, without the file prefix that the later
  // messages get.
  if (!data) return Failed(error);
  const std::string where = file.string() + ": ";
  if (!data->is_object()) return Failed(where + "expected an object holding \"Trucks\", not " + Shown(*data));
  for (const auto& [key, value] : data->items())
    if (key != "Trucks") return Failed(where + "/" + key + ": unknown field; the file holds only \"Trucks\"");
  const auto list = data->find("Trucks");
  if (list == data->end() || !list->is_array() || list->empty())
    return Failed(where + "/Trucks: expected a list of at least one truck");

  TruckCatalog catalog;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const std::string pointer = "/Trucks/" + std::to_string(i);
    TruckSpec truck;
    if (std::optional<std::string> problem = ReadTruck((*list)[i], pointer, truck)) return Failed(where + *problem);
    // Compares with each truck already accepted, so the later of two equal names is the one
    // reported.
    for (const TruckSpec& earlier : catalog.Trucks)
      if (earlier.Name == truck.Name)
        return Failed(where + pointer + "/Name: \"" + truck.Name + "\" is an earlier truck's name too");
    catalog.Trucks.push_back(std::move(truck));
  }
  // front() needs a non-empty list: an empty one was refused above, and each entry has either been
  // added or ended the read.
  if (!catalog.Trucks.front().UnlockedAtStart)
    return Failed(where +
                  "/Trucks/0/UnlockedAtStart: the first truck must be unlocked at start (a new game drives it)");
  return catalog;
}

TruckCatalog LoadTruckCatalog() { return ReadTruckCatalog(Assets::Root() / kCatalogFile); }

std::vector<TruckSpec> DefaultTruckSpecs() {
  TruckCatalog catalog = LoadTruckCatalog();
  if (!catalog.Error.empty()) Log::Error("vehicle", "no garage trucks: " + catalog.Error);
  // The explicit move is needed because a member of a local is not moved implicitly on return.
  // After a failure this list is empty, and the log entry is the only sign of why.
  return std::move(catalog.Trucks);
}

}  // namespace dm
