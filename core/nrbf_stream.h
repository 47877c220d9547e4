#pragma once
// Byte-level pieces of the MS-NRBF binary format: a writer that appends little-endian fields,
// and a bounded reader whose first failure sticks, so a decoder reads straight through and asks
// once at the end whether everything matched.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dm::nrbf {

enum RecordType : std::uint8_t {
  kSerializationHeader = 0,
  kClassWithMembersAndTypes = 5,
  kMemberReference = 9,
  kObjectNull = 10,
  kMessageEnd = 11,
  kBinaryLibrary = 12,
  kArraySinglePrimitive = 15,
};

enum BinaryType : std::uint8_t { kPrimitive = 0, kPrimitiveArray = 7 };

enum PrimitiveType : std::uint8_t { kBoolean = 1, kInt32 = 8 };

class Writer {
 public:
  // A save is a few hundred bytes: one allocation holds it.
  Writer() { bytes_.reserve(512); }
  void Byte(std::uint8_t value) { bytes_.push_back(value); }
  void Int32(std::int32_t value);
  // UTF-8 bytes after their length in 7-bit groups, low group first.
  void String(std::string_view value);
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  // Each read names the field it reads, for the error message. After a failure every read
  // returns a zero value and changes nothing.
  std::uint8_t Byte(std::string_view what);
  std::int32_t Int32(std::string_view what);
  bool Bool(std::string_view what);
  std::string String(std::string_view what);
  void SkipString(std::string_view what) { StringView(what); }

  void ExpectByte(std::uint8_t expected, std::string_view what);
  void ExpectInt32(std::int32_t expected, std::string_view what);
  void ExpectString(std::string_view expected, std::string_view what);

  // Keeps the first failure only; `at` is the offset of the field at fault.
  void FailAt(std::size_t at, std::string_view what, std::string_view problem);
  void Fail(std::string_view what, std::string_view problem) { FailAt(offset_, what, problem); }
  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }
  std::size_t Offset() const { return offset_; }
  std::size_t Remaining() const { return bytes_.size() - offset_; }

 private:
  bool Take(std::size_t count, std::string_view what);
  std::string_view StringView(std::string_view what);  // valid while the bytes are

  std::span<const std::uint8_t> bytes_;
  std::size_t offset_ = 0;
  std::string error_;
};

}  // namespace dm::nrbf
