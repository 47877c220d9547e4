/*
 * Stores an intent's action, type and extras, with setters that return the intent so calls can be
 * chained.
 */
#include "platform/bridge/android_intent.h"

namespace dm::Android {

Intent& Intent::setAction(std::string action) {
  action_ = std::move(action);
  return *this;
}

Intent& Intent::setType(std::string type) {
  type_ = std::move(type);
  return *this;
}

Intent& Intent::putExtra(std::string name, std::string value) {
  for (Extra& extra : extras_) {
    if (extra.first == name) {
      extra.second = std::move(value);
      return *this;
    }
  }
  extras_.emplace_back(std::move(name), std::move(value));
  return *this;
}

std::optional<std::string> Intent::getStringExtra(const std::string& name) const {
  for (const Extra& extra : extras_)
    if (extra.first == name) return extra.second;
  // A missing key gives nullopt, which a caller can tell apart from an extra holding an empty
  // string.
  return std::nullopt;
}

}  // namespace dm::Android
