#pragma once
// How each kind of field value is written in a scene file: numbers, booleans, strings, lists
// of strings, vectors as arrays, and colours as "#RRGGBB", "#RRGGBBAA", "#RRGGBB@ALPHA" (an
// exact alpha) or [r, g, b, a]. Each codec says whether a file value fits, reads it, writes a
// live value back, and names what it expects for error messages.
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace dm {

using SceneJsonValue = nlohmann::ordered_json;

int IndexOf(const std::vector<std::string>& names, const std::string& name);
std::string JoinNames(const std::vector<std::string>& names);

bool ParseColour(const SceneJsonValue& j, glm::vec4* out);
SceneJsonValue WriteColour(glm::vec4 colour);
bool IsNumberArray(const SceneJsonValue& j, std::size_t size);
// The double that prints as the float's shortest text (0.8f as 0.8, not 0.800000011920929).
double FloatForText(float value);

template <class V>
struct SceneValue;

template <>
struct SceneValue<bool> {
  static const char* Expected() { return "true or false"; }
  static bool Fits(const SceneJsonValue& j) { return j.is_boolean(); }
  static bool Read(const SceneJsonValue& j) { return j.get<bool>(); }
  static SceneJsonValue Write(bool v) { return v; }
};
template <>
struct SceneValue<int> {
  static const char* Expected() { return "a whole number"; }
  static bool Fits(const SceneJsonValue& j) { return j.is_number_integer(); }
  static int Read(const SceneJsonValue& j) { return j.get<int>(); }
  static SceneJsonValue Write(int v) { return v; }
};
template <>
struct SceneValue<float> {
  static const char* Expected() { return "a number"; }
  static bool Fits(const SceneJsonValue& j) { return j.is_number(); }
  static float Read(const SceneJsonValue& j) { return j.get<float>(); }
  static SceneJsonValue Write(float v) { return FloatForText(v); }
};
template <>
struct SceneValue<double> {
  static const char* Expected() { return "a number"; }
  static bool Fits(const SceneJsonValue& j) { return j.is_number(); }
  static double Read(const SceneJsonValue& j) { return j.get<double>(); }
  static SceneJsonValue Write(double v) { return v; }
};
template <>
struct SceneValue<std::string> {
  static const char* Expected() { return "a string"; }
  static bool Fits(const SceneJsonValue& j) { return j.is_string(); }
  static std::string Read(const SceneJsonValue& j) { return j.get<std::string>(); }
  static SceneJsonValue Write(const std::string& v) { return v; }
};
template <>
struct SceneValue<std::vector<std::string>> {
  static const char* Expected() { return "a list of strings"; }
  static bool Fits(const SceneJsonValue& j) {
    if (!j.is_array()) return false;
    for (const auto& e : j)
      if (!e.is_string()) return false;
    return true;
  }
  static std::vector<std::string> Read(const SceneJsonValue& j) { return j.get<std::vector<std::string>>(); }
  static SceneJsonValue Write(const std::vector<std::string>& v) { return v; }
};
template <>
struct SceneValue<glm::vec2> {
  static const char* Expected() { return "[x, y]"; }
  static bool Fits(const SceneJsonValue& j) { return IsNumberArray(j, 2); }
  static glm::vec2 Read(const SceneJsonValue& j) { return {j[0].get<float>(), j[1].get<float>()}; }
  static SceneJsonValue Write(glm::vec2 v) { return {FloatForText(v.x), FloatForText(v.y)}; }
};
template <>
struct SceneValue<glm::vec3> {
  static const char* Expected() { return "[x, y, z]"; }
  static bool Fits(const SceneJsonValue& j) { return IsNumberArray(j, 3); }
  static glm::vec3 Read(const SceneJsonValue& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }
  static SceneJsonValue Write(glm::vec3 v) { return {FloatForText(v.x), FloatForText(v.y), FloatForText(v.z)}; }
};
// Every four-part value in the engine's components is a colour.
template <>
struct SceneValue<glm::vec4> {
  static const char* Expected() { return "a colour (\"#RRGGBB\", \"#RRGGBBAA\", \"#RRGGBB@ALPHA\" or [r, g, b, a])"; }
  static bool Fits(const SceneJsonValue& j) { return ParseColour(j, nullptr); }
  static glm::vec4 Read(const SceneJsonValue& j) {
    glm::vec4 c{1.0f};
    ParseColour(j, &c);
    return c;
  }
  static SceneJsonValue Write(glm::vec4 v) { return WriteColour(v); }
};

// A list of any other kind of value (whole numbers, true/false, points).
template <class E>
struct SceneValue<std::vector<E>> {
  static std::string Expected() { return std::string("a list of ") + SceneValue<E>::Expected(); }
  static bool Fits(const SceneJsonValue& j) {
    if (!j.is_array()) return false;
    for (const auto& e : j)
      if (!SceneValue<E>::Fits(e)) return false;
    return true;
  }
  static std::vector<E> Read(const SceneJsonValue& j) {
    std::vector<E> out;
    for (const auto& e : j) out.push_back(SceneValue<E>::Read(e));
    return out;
  }
  static SceneJsonValue Write(const std::vector<E>& v) {
    SceneJsonValue out = SceneJsonValue::array();
    for (const E& e : v) out.push_back(SceneValue<E>::Write(e));
    return out;
  }
};

}  // namespace dm
