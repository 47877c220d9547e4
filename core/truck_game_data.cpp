// The save file is what a .NET-style binary formatter writes for this one record, so any
// conforming reader of the format can open it. The layout, in order:
//
//   header        0 | root id 1 | header id -1 | major 1 | minor 0
//   library       12 | library id 2 | name
//   class         5 | object id 1 | "TruckGameData" | 5 | the five member names
//                 | member kinds 0 0 0 0 7 | primitive types 8 1 8 8 1 | library id 2
//   values        TotalCash | IsTrucksDataPopulated | TotalTrucks | CurrentTruck
//                 | 9 + referenced id 3 (array present) or 10 (absent)
//   array         15 | object id 3 | length N | primitive type 1 | N bytes of 0 or 1
//   message end   11
//
// Integers are 32-bit little-endian; strings carry a 7-bit-group length. The reader insists on
// every fixed value above and on nothing after the message end, except the library name, which
// it takes as it comes.
#include "core/truck_game_data.h"

#include <array>

#include "core/nrbf_stream.h"

namespace dm {
namespace {

constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kArrayId = 3;
constexpr std::string_view kClassName = "TruckGameData";

struct Member {
  std::string_view name;
  nrbf::BinaryType kind;
  nrbf::PrimitiveType type;
  std::string_view kindField;  // names of its fields in error messages
  std::string_view typeField;
};

constexpr std::array<Member, 5> kMembers{{
    {"TotalCash", nrbf::kPrimitive, nrbf::kInt32, "member kind of TotalCash",
     "primitive type of TotalCash"},
    {"IsTrucksDataPopulated", nrbf::kPrimitive, nrbf::kBoolean,
     "member kind of IsTrucksDataPopulated", "primitive type of IsTrucksDataPopulated"},
    {"TotalTrucks", nrbf::kPrimitive, nrbf::kInt32, "member kind of TotalTrucks",
     "primitive type of TotalTrucks"},
    {"CurrentTruck", nrbf::kPrimitive, nrbf::kInt32, "member kind of CurrentTruck",
     "primitive type of CurrentTruck"},
    {"TruckUnlockedOrNot", nrbf::kPrimitiveArray, nrbf::kBoolean,
     "member kind of TruckUnlockedOrNot", "primitive type of TruckUnlockedOrNot"},
}};

}  // namespace

std::vector<std::uint8_t> EncodeTruckGameData(const TruckGameData& record) {
  nrbf::Writer out;
  out.Byte(nrbf::kSerializationHeader);
  out.Int32(kRootId);
  out.Int32(-1);
  out.Int32(1);
  out.Int32(0);

  out.Byte(nrbf::kBinaryLibrary);
  out.Int32(kLibraryId);
  out.String(kTruckGameDataLibrary);

  out.Byte(nrbf::kClassWithMembersAndTypes);
  out.Int32(kRootId);
  out.String(kClassName);
  out.Int32(std::int32_t(kMembers.size()));
  for (const Member& member : kMembers) out.String(member.name);
  for (const Member& member : kMembers) out.Byte(member.kind);
  for (const Member& member : kMembers) out.Byte(member.type);
  out.Int32(kLibraryId);

  out.Int32(record.TotalCash);
  out.Byte(record.IsTrucksDataPopulated ? 1 : 0);
  out.Int32(record.TotalTrucks);
  out.Int32(record.CurrentTruck);
  if (record.TruckUnlockedOrNot) {
    out.Byte(nrbf::kMemberReference);
    out.Int32(kArrayId);
    out.Byte(nrbf::kArraySinglePrimitive);
    out.Int32(kArrayId);
    out.Int32(std::int32_t(record.TruckUnlockedOrNot->size()));
    out.Byte(nrbf::kBoolean);
    for (bool unlocked : *record.TruckUnlockedOrNot) out.Byte(unlocked ? 1 : 0);
  } else {
    out.Byte(nrbf::kObjectNull);
  }

  out.Byte(nrbf::kMessageEnd);
  return out.Take();
}

std::optional<TruckGameData> DecodeTruckGameData(std::span<const std::uint8_t> bytes,
                                                 std::string* error) {
  nrbf::Reader in(bytes);
  in.ExpectByte(nrbf::kSerializationHeader, "header record type");
  in.ExpectInt32(kRootId, "header root id");
  in.ExpectInt32(-1, "header id");
  in.ExpectInt32(1, "header major version");
  in.ExpectInt32(0, "header minor version");

  in.ExpectByte(nrbf::kBinaryLibrary, "library record type");
  in.ExpectInt32(kLibraryId, "library id");
  in.SkipString("library name");

  in.ExpectByte(nrbf::kClassWithMembersAndTypes, "class record type");
  in.ExpectInt32(kRootId, "class object id");
  in.ExpectString(kClassName, "class name");
  in.ExpectInt32(std::int32_t(kMembers.size()), "member count");
  for (const Member& member : kMembers) in.ExpectString(member.name, "member name");
  for (const Member& member : kMembers) in.ExpectByte(member.kind, member.kindField);
  for (const Member& member : kMembers) in.ExpectByte(member.type, member.typeField);
  in.ExpectInt32(kLibraryId, "class library id");

  TruckGameData record;
  record.TotalCash = in.Int32("TotalCash");
  record.IsTrucksDataPopulated = in.Bool("IsTrucksDataPopulated");
  record.TotalTrucks = in.Int32("TotalTrucks");
  record.CurrentTruck = in.Int32("CurrentTruck");

  const std::size_t arrayValueAt = in.Offset();
  const std::uint8_t arrayValue = in.Byte("TruckUnlockedOrNot value record type");
  if (arrayValue == nrbf::kMemberReference) {
    in.ExpectInt32(kArrayId, "TruckUnlockedOrNot referenced id");
    in.ExpectByte(nrbf::kArraySinglePrimitive, "array record type");
    in.ExpectInt32(kArrayId, "array object id");
    const std::size_t lengthAt = in.Offset();
    const std::int32_t length = in.Int32("array length");
    // Besides its elements, what is left holds the element type and the message end.
    if (!in.Failed() && (length < 0 || std::size_t(length) + 2 > in.Remaining()))
      in.FailAt(lengthAt, "array length",
                std::to_string(length) + " elements do not fit the " +
                    std::to_string(in.Remaining()) + " byte(s) left");
    in.ExpectByte(nrbf::kBoolean, "array element type");
    if (!in.Failed()) {
      record.TruckUnlockedOrNot.emplace();
      record.TruckUnlockedOrNot->reserve(std::size_t(length));
      for (std::int32_t i = 0; i < length && !in.Failed(); ++i)
        record.TruckUnlockedOrNot->push_back(in.Bool("array element"));
    }
  } else if (arrayValue != nrbf::kObjectNull && !in.Failed()) {
    in.FailAt(arrayValueAt, "TruckUnlockedOrNot value record type",
            "expected 9 (reference) or 10 (null), found " + std::to_string(arrayValue));
  }

  in.ExpectByte(nrbf::kMessageEnd, "message end record type");
  if (!in.Failed() && in.Remaining() != 0)
    in.Fail("end of data", std::to_string(in.Remaining()) + " byte(s) after the message end");

  if (in.Failed()) {
    if (error) *error = in.Error();
    return std::nullopt;
  }
  return record;
}

}  // namespace dm
