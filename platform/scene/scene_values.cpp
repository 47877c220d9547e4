/*
 * Turns JSON scene values into engine values and back, with small helpers for lists of names. A
 * colour is read from hex text or a four-number array, and written as hex when its red, green and
 * blue are exact bytes, otherwise as an array. Reading and writing share one rule, byte / 255.0f,
 * which keeps the hex form lossless.
 */
#include "platform/scene/scene_values.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace dm {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads s[at] and s[at + 1] unchecked, so the caller must test the length first.
bool HexByte(const std::string& s, std::size_t at, float* out) {
  const int hi = HexDigit(s[at]), lo = HexDigit(s[at + 1]);
  if (hi < 0 || lo < 0) return false;
  *out = float(hi * 16 + lo) / 255.0f;
  return true;
}

// The byte k with k / 255 == value exactly, or -1: such channels are written back as hex.
int ExactByte(float value) {
  // Rounds to the nearest byte, then repeats HexByte's division to prove the match: 0.5 rounds to
  // 128, but 128 / 255 is about 0.502, so the result is -1.
  const long k = std::lround(double(value) * 255.0);
  return (k >= 0 && k <= 255 && float(k) / 255.0f == value) ? int(k) : -1;
}

std::string ShortestFloat(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars adds no terminating zero, so the length comes from result.ptr.
  return std::string(buffer, result.ptr);
}

}  // namespace

double FloatForText(float value) {
  const std::string text = ShortestFloat(value);
  double out = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), out);
  return out;
}

int IndexOf(const std::vector<std::string>& names, const std::string& name) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return int(i);
  return -1;
}

std::string JoinNames(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

bool IsNumberArray(const SceneJsonValue& j, std::size_t size) {
  if (!j.is_array() || j.size() != size) return false;
  for (const auto& e : j)
    if (!e.is_number()) return false;
  return true;
}

bool ParseColour(const SceneJsonValue& j, glm::vec4* out) {
  glm::vec4 c{1.0f};
  if (IsNumberArray(j, 4)) {
    for (int i = 0; i < 4; ++i) c[i] = j[std::size_t(i)].get<float>();
  } else if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if (s.size() < 7 || s[0] != '#') return false;
    for (int i = 0; i < 3; ++i)
      if (!HexByte(s, 1 + std::size_t(i) * 2, &c[i])) return false;
    if (s.size() == 9) {
      if (!HexByte(s, 7, &c[3])) return false;
    } else if (s.size() > 8 && s[7] == '@') {
      float alpha = 0.0f;
      const auto result = std::from_chars(s.data() + 8, s.data() + s.size(), alpha);
      // The number must use up the rest of the text, so an alpha of "0.5x" is refused.
      if (result.ec != std::errc() || result.ptr != s.data() + s.size() || alpha < 0.0f || alpha > 1.0f) return false;
      c[3] = alpha;
    } else if (s.size() != 7) {
      return false;
    }
  } else {
    return false;
  }
  // Written only on success, so a refused value leaves the caller's colour alone; null just tests
  // the value.
  if (out) *out = c;
  return true;
}

SceneJsonValue WriteColour(glm::vec4 colour) {
  const int r = ExactByte(colour.r), g = ExactByte(colour.g), b = ExactByte(colour.b);
  if (r < 0 || g < 0 || b < 0)
    return {FloatForText(colour.r), FloatForText(colour.g), FloatForText(colour.b), FloatForText(colour.a)};
  char hex[32];
  std::snprintf(hex, sizeof hex, "#%02X%02X%02X", r, g, b);
  std::string text = hex;
  const int a = ExactByte(colour.a);
  // Full alpha is left off, as ParseColour starts from 1.
  if (a == 255) return text;
  if (a >= 0) {
    std::snprintf(hex, sizeof hex, "%02X", a);
    return text + hex;
  }
  return text + "@" + ShortestFloat(colour.a);
}

}  // namespace dm
