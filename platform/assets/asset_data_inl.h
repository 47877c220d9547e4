/*
 * Reads one JSON field with a fallback: a missing key or a non-object gives it silently, a type
 * mismatch logs first.
 */
#pragma once
#include "platform/engine/log.h"

namespace dm::Assets {

template <class T>
T Get(const nlohmann::json& object, std::string_view key, T fallback, std::string_view file) {
  if (!object.is_object()) return fallback;
  auto it = object.find(std::string(key));
  if (it == object.end()) return fallback;
  try {
    // Numbers convert without an error, so 2.7 read as an int gives 2.
    return it->template get<T>();
  } catch (const std::exception& e) {
    Log::Warning("assets", std::string(file) + ": field \"" + std::string(key) + "\" has the wrong type (" + e.what() +
                               "); using the built-in value");
    return fallback;
  }
}

}  // namespace dm::Assets
