/*
 * Checks the encoder and decoder of the save record in memory, without files. Both are first held
 * against the hand-written golden bytes, so later tests can damage those bytes at known offsets
 * and expect an error that names the broken field. Splice makes the altered copies, and Set,
 * SetInt and WithLibraryName build on it for one byte, one integer and the library name. Further
 * tests cover round trips, every shorter prefix of a valid save, and variations that must still be
 * accepted.
 */
#include "core/truck_game_data.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "tests/core/save/golden_saves.h"

namespace dm {
namespace {

using Bytes = std::vector<std::uint8_t>;

TruckGameData GoldenRecord() { return {500, true, 3, 1, std::vector<bool>{true, false, false}}; }

TEST(TruckGameDataCodec, WritesTheDocumentedBytes) {
  EXPECT_EQ(EncodeTruckGameData(GoldenRecord()), test::GoldenWithArray());
  EXPECT_EQ(EncodeTruckGameData(TruckGameData{250, false, 0, 0, std::nullopt}), test::GoldenWithoutArray());
  // The offsets in test::at hold only for this exact layout, so a change in length has to show up
  // here.
  ASSERT_EQ(test::GoldenWithArray().size(), test::at::kSize);
}

TEST(TruckGameDataCodec, ReadsTheDocumentedBytes) {
  std::string error;
  EXPECT_EQ(DecodeTruckGameData(test::GoldenWithArray(), &error), GoldenRecord()) << error;
  const auto absent = DecodeTruckGameData(test::GoldenWithoutArray(), &error);
  ASSERT_TRUE(absent) << error;
  EXPECT_EQ(absent->TotalCash, 250);
  EXPECT_FALSE(absent->TruckUnlockedOrNot.has_value());
}

TEST(TruckGameDataCodec, RoundTripsEveryShapeOfRecord) {
  // 300 elements need a second byte of the array length: 300 is 0x2C 0x01 in the file.
  std::vector<bool> many(300);
  for (std::size_t i = 0; i < many.size(); i += 3) many[i] = true;
  const TruckGameData records[] = {
      {},
      {INT32_MIN, true, INT32_MAX, -1, std::vector<bool>{}},
      {INT32_MAX, false, 1, 0, std::vector<bool>{true}},
      {1234, true, 300, 299, many},
  };
  for (const TruckGameData& record : records) {
    std::string error;
    EXPECT_EQ(DecodeTruckGameData(EncodeTruckGameData(record), &error), record) << error;
  }
}

TEST(TruckGameDataCodec, RefusesEveryTruncation) {
  for (const Bytes& whole : {test::GoldenWithArray(), test::GoldenWithoutArray()}) {
    // Runs from the empty input to one byte short of the whole, so the cut falls once at each
    // place within and between fields.
    for (std::size_t size = 0; size < whole.size(); ++size) {
      const Bytes cut(whole.begin(), whole.begin() + std::ptrdiff_t(size));
      std::string error;
      EXPECT_FALSE(DecodeTruckGameData(cut, &error)) << "cut at " << size;
      EXPECT_NE(error.find("at byte"), std::string::npos) << "cut at " << size << ": " << error;
    }
  }
}

// Replaces `count` bytes at `offset` with `bytes`.
Bytes Splice(Bytes data, std::size_t offset, std::size_t count, const Bytes& bytes) {
  // A count of 0 removes nothing and makes this a pure insertion, as in the trailing byte cases.
  // The range must lie within the data.
  data.erase(data.begin() + std::ptrdiff_t(offset), data.begin() + std::ptrdiff_t(offset + count));
  data.insert(data.begin() + std::ptrdiff_t(offset), bytes.begin(), bytes.end());
  return data;
}

Bytes Set(std::size_t offset, std::uint8_t value) { return Splice(test::GoldenWithArray(), offset, 1, {value}); }

// Overwrites four bytes, lowest first: 2 becomes 02 00 00 00 and -1 becomes four times FF. The
// value goes through an unsigned type so that the shifts work on plain bits.
Bytes SetInt(std::size_t offset, std::int32_t value) {
  const auto bits = std::uint32_t(value);
  return Splice(test::GoldenWithArray(), offset, 4,
                {std::uint8_t(bits), std::uint8_t(bits >> 8), std::uint8_t(bits >> 16), std::uint8_t(bits >> 24)});
}

// Replaces the length byte and the 64 name bytes, and everything after them moves. The length is
// passed as raw bytes, apart from the name, so that a test can make the two disagree.
Bytes WithLibraryName(const Bytes& length, std::string_view name) {
  Bytes replacement = length;
  replacement.insert(replacement.end(), name.begin(), name.end());
  return Splice(test::GoldenWithArray(), test::at::kLibraryNameLength, 1 + test::at::kLibraryNameSize, replacement);
}

struct Damage {
  const char* name;
  Bytes bytes;
  const char* expected;  // part of the error
};

TEST(TruckGameDataCodec, RefusesDamagedFiles) {
  using namespace test::at;
  const Bytes golden = test::GoldenWithArray();
  Bytes wrongMember = golden;
  // Skips the length byte and letters of TotalCash (1 + 9) and IsTrucksDataPopulated (1 + 21),
  // then one more length byte, and lands on the last letter of TotalTrucks: 110 + 43 = 153.
  wrongMember[kFirstMemberName + 1 + 9 + 1 + 21 + 1 + 10] = 'z';  // TotalTruckz
  Bytes wrongClass = golden;
  // The name's 13 letters follow its length byte, so the last one is at 92 + 13 = 105.
  wrongClass[kClassNameLength + 13] = 'b';                           // TruckGameDatb
  // An array length of 4 must fail at the length itself: after the element type come three
  // elements and the message end, which may not be taken for a fourth. In the string lengths, four
  // bytes of 0xFF give 28 bits; 0x07 adds three for 2^31-1, and 0x0F adds a 32nd bit, which is too
  // many.
  const Damage cases[] = {
      {"header record type", Set(0, 1), "header record type: expected 0, found 1"},
      {"root id", SetInt(kRootId, 2), "header root id"},
      {"header id", SetInt(kHeaderId, 0), "header id"},
      {"major version", SetInt(kMajor, 2), "major version"},
      {"minor version", SetInt(kMinor, 1), "minor version"},
      {"library record type", Set(kLibraryRecord, 0x05), "library record type"},
      {"library id", SetInt(kLibraryId, 3), "library id"},
      {"class record type (members without types)", Set(kClassRecord, 0x03), "class record type"},
      {"class object id", SetInt(kClassObjectId, 2), "class object id"},
      {"class name", wrongClass, "class name: expected \"TruckGameData\", found \"TruckGameDatb\""},
      {"member count", SetInt(kMemberCount, 4), "member count"},
      {"member name", wrongMember, "expected \"TotalTrucks\", found \"TotalTruckz\""},
      {"member kind", Set(kMemberKinds + 4, 0x00), "member kind of TruckUnlockedOrNot"},
      {"primitive type", Set(kPrimitiveTypes, 0x07), "primitive type of TotalCash: expected 8, found 7"},
      {"boolean primitive type", Set(kPrimitiveTypes + 1, 0x08), "primitive type of IsTrucksDataPopulated"},
      {"class library id", SetInt(kClassLibraryId, 3), "class library id"},
      {"boolean member not 0 or 1", Set(kIsPopulated, 2), "IsTrucksDataPopulated: a boolean must be 0 or 1"},
      {"array value record type", Set(kArrayValue, 0x08), "expected 9 (reference) or 10 (null), found 8"},
      {"referenced id", SetInt(kReferencedId, 4), "referenced id"},
      {"array record type", Set(kArrayRecord, 0x10), "array record type"},
      {"array object id", SetInt(kArrayObjectId, 4), "array object id"},
      {"array longer than the rest", SetInt(kArrayLength, 4), "array length: 4 elements do not fit"},
      {"array length huge", SetInt(kArrayLength, INT32_MAX), "array length"},
      {"array length negative", SetInt(kArrayLength, -1), "array length"},
      {"array element type", Set(kElementType, 0x08), "array element type"},
      {"array element not 0 or 1", Set(kElements + 1, 0xFF), "at byte 229, array element"},
      {"string length of 2^31-1", WithLibraryName({0xFF, 0xFF, 0xFF, 0xFF, 0x07}, ""), "longer than"},
      {"string length over 31 bits", WithLibraryName({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, ""), "does not fit"},
      {"string length of six groups", WithLibraryName({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, ""), "does not fit"},
      {"class name length huge", Splice(golden, kClassNameLength, 1, {0xF0, 0xFF, 0xFF, 0xFF, 0x07}), "class name"},
      {"message end replaced", Set(kMessageEnd, 0x0A), "message end record type"},
      {"trailing byte", Splice(golden, kSize, 0, {0x00}), "1 byte(s) after the message end"},
      {"a second record after the end", Splice(golden, kSize, 0, golden), "after the message end"},
  };
  for (const Damage& damage : cases) {
    std::string error;
    EXPECT_FALSE(DecodeTruckGameData(damage.bytes, &error)) << damage.name;
    // Only part of the message is compared, but it names the field, so a case cannot pass because
    // some other check refused the bytes.
    EXPECT_NE(error.find(damage.expected), std::string::npos)
        << damage.name << ": got \"" << error << "\"";
  }
}

TEST(TruckGameDataCodec, AcceptsAnyLibraryNameAndAnEmptyArray) {
  const std::string longName(200, 'L');  // 200 = 0xC8: two length groups, 0xC8 0x01
  // The library name is read only to get past it, so each of these must decode to the same record.
  // The length 0x83 0x80 0x00 is 3 + 0 + 0 = 3: needless groups of zero bits are allowed.
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"another writer's library", WithLibraryName({0x38}, "t, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null")},
      {"empty library name", WithLibraryName({0x00}, "")},
      {"two-group length", WithLibraryName({0xC8, 0x01}, longName)},
      {"length in more groups than needed", WithLibraryName({0x83, 0x80, 0x00}, "abc")},
  };
  for (const auto& accepted : cases) {
    std::string error;
    EXPECT_EQ(DecodeTruckGameData(accepted.bytes, &error), GoldenRecord()) << accepted.name << ": " << error;
  }

  // An empty array: length 0, element type, no elements.
  Bytes empty = Splice(test::GoldenWithArray(), test::at::kArrayLength, 8, {0, 0, 0, 0, 0x01});
  // The splice took out eight bytes, namely the length, the element type and three elements, and
  // put back five, so the message end follows the element type directly.
  std::string error;
  const auto record = DecodeTruckGameData(empty, &error);
  ASSERT_TRUE(record) << error;
  // The member must hold an empty vector, not nullopt: an array of length 0 is present, while a
  // null reference is absent.
  EXPECT_EQ(record->TruckUnlockedOrNot, std::vector<bool>{});
}

}  // namespace
}  // namespace dm
