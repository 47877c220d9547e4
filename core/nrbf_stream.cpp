/*
 * Encodes integers and length-prefixed strings into a growing byte vector, and decodes them from a
 * span through one shared offset. Bounds are checked before bytes are taken, and the first error
 * text makes later reads return zero or empty. The expecting reads consume a field first and
 * compare afterwards, so they note its start beforehand to report the mismatch there.
 */
#include "core/nrbf_stream.h"

namespace dm::nrbf {
namespace {

// A found string may be anything a damaged file holds: show a short, printable form of it.
std::string Quote(std::string_view text) {
  // Counts input bytes, not output characters: an escaped byte takes four characters.
  constexpr std::size_t kShown = 60;
  std::string quoted = "\"";
  for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      quoted += char(c);
    } else {
      static constexpr char kHex[] = "0123456789abcdef";
      quoted += {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
    }
  }
  quoted += text.size() > kShown ? "\"..." : "\"";
  return quoted;
}

}  // namespace

void Writer::Int32(std::int32_t value) {
  // Unsigned, so the shifts bring in zeros: 258 goes out as 02 01 00 00.
  const auto bits = std::uint32_t(value);
  for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(std::uint8_t(bits >> shift));
}

void Writer::String(std::string_view value) {
  auto length = std::uint32_t(value.size());
  // The high bit says that another group follows: 300 goes out as AC 02. An empty string is the
  // single byte 0.
  while (length >= 0x80) {
    bytes_.push_back(std::uint8_t(length | 0x80));
    length >>= 7;
  }
  bytes_.push_back(std::uint8_t(length));
  bytes_.insert(bytes_.end(), value.begin(), value.end());
}

void Reader::FailAt(std::size_t at, std::string_view what, std::string_view problem) {
  if (Failed()) return;
  // Never empty, whatever the arguments, which is why Failed() can test the text alone.
  error_ = "at byte " + std::to_string(at) + ", " + std::string(what) + ": " + std::string(problem);
}

bool Reader::Take(std::size_t count, std::string_view what) {
  if (Failed()) return false;
  if (count > Remaining()) {
    Fail(what, "the data ends " + std::to_string(count - Remaining()) + " byte(s) short");
    return false;
  }
  return true;
}

std::uint8_t Reader::Byte(std::string_view what) {
  if (!Take(1, what)) return 0;
  return bytes_[offset_++];
}

std::int32_t Reader::Int32(std::string_view what) {
  if (!Take(4, what)) return 0;
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= std::uint32_t(bytes_[offset_++]) << (8 * i);
  return std::int32_t(bits);
}

bool Reader::Bool(std::string_view what) {
  const std::size_t at = offset_;
  const std::uint8_t value = Byte(what);
  // A failed Byte returns 0, so it passes this test and Bool gives false.
  if (value > 1) {
    FailAt(at, what, "a boolean must be 0 or 1, found " + std::to_string(value));
  }
  return value == 1;
}

std::string_view Reader::StringView(std::string_view what) {
  // The length takes at most five groups and must fit a non-negative 32-bit integer, so the
  // fifth group carries at most three bits.
  std::uint32_t length = 0;
  for (int group = 0;; ++group) {
    const std::size_t at = offset_;
    const std::uint8_t byte = Byte(what);
    if (Failed()) return {};
    // The fifth group starts at bit 28, so 0x07 still gives at most 0x7FFFFFFF. A continuation bit
    // exceeds 0x07 too, so this also ends the loop.
    if (group == 4 && byte > 0x07) {
      FailAt(at, what, "the string length does not fit a 32-bit signed integer");
      return {};
    }
    length |= std::uint32_t(byte & 0x7F) << (7 * group);
    if ((byte & 0x80) == 0) break;
  }
  // Checked before the view is made, since the length comes from the data. The offset already
  // stands past the length, and that is the place reported.
  if (length > Remaining()) {
    Fail(what, "a string of " + std::to_string(length) + " bytes is longer than the " +
                   std::to_string(Remaining()) + " byte(s) left");
    return {};
  }
  const std::string_view value(reinterpret_cast<const char*>(bytes_.data() + offset_), length);
  offset_ += length;
  return value;
}

std::string Reader::String(std::string_view what) { return std::string(StringView(what)); }

void Reader::ExpectByte(std::uint8_t expected, std::string_view what) {
  const std::size_t at = offset_;
  const std::uint8_t found = Byte(what);
  if (!Failed() && found != expected) {
    FailAt(at, what, "expected " + std::to_string(expected) + ", found " + std::to_string(found));
  }
}

void Reader::ExpectInt32(std::int32_t expected, std::string_view what) {
  const std::size_t at = offset_;
  const std::int32_t found = Int32(what);
  if (!Failed() && found != expected) {
    FailAt(at, what, "expected " + std::to_string(expected) + ", found " + std::to_string(found));
  }
}

void Reader::ExpectString(std::string_view expected, std::string_view what) {
  const std::size_t at = offset_;
  const std::string_view found = StringView(what);
  if (!Failed() && found != expected) {
    FailAt(at, what, "expected " + Quote(expected) + ", found " + Quote(found));
  }
}

}  // namespace dm::nrbf
