#pragma once
// The Android intent as the game's bridge sees it: an action, a MIME type and string extras,
// named as on Android so that code written for the phone reads the same here. On the phone
// these calls go to the platform; on the desktop the current activity interprets them.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dm::Android {

class Intent {
 public:
  static inline const std::string ClassName = "android.content.Intent";
  static inline const std::string ACTION_SEND = "android.intent.action.SEND";
  static inline const std::string EXTRA_SUBJECT = "android.intent.extra.SUBJECT";
  static inline const std::string EXTRA_TITLE = "android.intent.extra.TITLE";
  static inline const std::string EXTRA_TEXT = "android.intent.extra.TEXT";

  using Extra = std::pair<std::string, std::string>;

  Intent() = default;

  Intent& setAction(std::string action);
  Intent& setType(std::string type);
  // A key given twice keeps its first place and takes the new value, as a bundle would.
  Intent& putExtra(std::string name, std::string value);

  const std::string& getAction() const { return action_; }
  const std::string& getType() const { return type_; }
  std::optional<std::string> getStringExtra(const std::string& name) const;
  // In the order they were put.
  const std::vector<Extra>& Extras() const { return extras_; }

 private:
  std::string action_;
  std::string type_;
  std::vector<Extra> extras_;
};

}  // namespace dm::Android
