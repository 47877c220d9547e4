#pragma once
// Save files written out by hand, byte for byte, from the record layout. The coded offsets below
// name the fields the damage tests alter.
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace dm::test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Text(std::string_view text) { return {text.begin(), text.end()}; }

inline Bytes Join(std::initializer_list<Bytes> pieces) {
  Bytes out;
  for (const Bytes& piece : pieces) out.insert(out.end(), piece.begin(), piece.end());
  return out;
}

// Header, library and class records: the same in every save we write.
inline std::vector<std::uint8_t> GoldenPrefix() {
  return Join({
      {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,  // header: type, root id 1, header id -1
       0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},       // version 1.0
      {0x0C, 0x02, 0x00, 0x00, 0x00, 0x40},                   // library: type, id 2, name of 64 bytes
      Text("Dunmarrow, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"),
      {0x05, 0x01, 0x00, 0x00, 0x00, 0x0D},                   // class: type, object id 1, name
      Text("TruckGameData"),
      {0x05, 0x00, 0x00, 0x00},                               // five members
      {0x09}, Text("TotalCash"),
      {0x15}, Text("IsTrucksDataPopulated"),
      {0x0B}, Text("TotalTrucks"),
      {0x0C}, Text("CurrentTruck"),
      {0x12}, Text("TruckUnlockedOrNot"),
      {0x00, 0x00, 0x00, 0x00, 0x07},                         // primitive x4, primitive array
      {0x08, 0x01, 0x08, 0x08, 0x01},                         // Int32, Boolean, Int32, Int32, Boolean
      {0x02, 0x00, 0x00, 0x00},                               // library id 2
  });
}

// TotalCash 500, populated, 3 trucks, current 1, unlocked {true, false, false}.
inline std::vector<std::uint8_t> GoldenWithArray() {
  std::vector<std::uint8_t> bytes = GoldenPrefix();
  const auto tail = Join({
      {0xF4, 0x01, 0x00, 0x00, 0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00},
      {0x09, 0x03, 0x00, 0x00, 0x00},                   // member reference to id 3
      {0x0F, 0x03, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01},  // array id 3, 3 Booleans
      {0x01, 0x00, 0x00},
      {0x0B},                                           // message end
  });
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  return bytes;
}

// TotalCash 250, nothing populated, array absent.
inline std::vector<std::uint8_t> GoldenWithoutArray() {
  std::vector<std::uint8_t> bytes = GoldenPrefix();
  const auto tail = Join({
      {0xFA, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
      {0x0A},                                           // object null
      {0x0B},
  });
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  return bytes;
}

// Offsets into GoldenWithArray().
namespace at {
inline constexpr std::size_t kRootId = 1;
inline constexpr std::size_t kHeaderId = 5;
inline constexpr std::size_t kMajor = 9;
inline constexpr std::size_t kMinor = 13;
inline constexpr std::size_t kLibraryRecord = 17;
inline constexpr std::size_t kLibraryId = 18;
inline constexpr std::size_t kLibraryNameLength = 22;
inline constexpr std::size_t kLibraryNameSize = 64;
inline constexpr std::size_t kClassRecord = 87;
inline constexpr std::size_t kClassObjectId = 88;
inline constexpr std::size_t kClassNameLength = 92;
inline constexpr std::size_t kMemberCount = 106;
inline constexpr std::size_t kFirstMemberName = 110;
inline constexpr std::size_t kMemberKinds = 186;
inline constexpr std::size_t kPrimitiveTypes = 191;
inline constexpr std::size_t kClassLibraryId = 196;
inline constexpr std::size_t kTotalCash = 200;
inline constexpr std::size_t kIsPopulated = 204;
inline constexpr std::size_t kArrayValue = 213;
inline constexpr std::size_t kReferencedId = 214;
inline constexpr std::size_t kArrayRecord = 218;
inline constexpr std::size_t kArrayObjectId = 219;
inline constexpr std::size_t kArrayLength = 223;
inline constexpr std::size_t kElementType = 227;
inline constexpr std::size_t kElements = 228;
inline constexpr std::size_t kMessageEnd = 231;
inline constexpr std::size_t kSize = 232;
}  // namespace at

}  // namespace dm::test
