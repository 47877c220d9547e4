#pragma once
// One advert request: the targeting a game attaches to a load. Requests are values, built
// afresh for every load, so a change of consent shows in the next request and never in one
// already sent.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dm {

struct AdDate {
  int Year = 0;
  int Month = 0;  // 1..12
  int Day = 0;    // 1..31, within the month
  bool operator==(const AdDate&) const = default;
  bool IsValid() const;
  std::string ToString() const;  // "1985-01-01"
};

class AdRequest {
 public:
  using Extra = std::pair<std::string, std::string>;

  class Builder;

  // In the order they were added.
  const std::vector<Extra>& Extras() const { return extras_; }
  // The value of one extra, or nullopt.
  std::optional<std::string> ExtraValue(std::string_view key) const;
  const std::optional<AdDate>& Birthday() const { return birthday_; }
  // Unset unless the builder was told either way.
  const std::optional<bool>& ChildDirectedTag() const { return childDirected_; }

 private:
  std::vector<Extra> extras_;
  std::optional<AdDate> birthday_;
  std::optional<bool> childDirected_;
};

class AdRequest::Builder {
 public:
  // A key given twice keeps its first place and takes the new value.
  Builder& AddExtra(std::string key, std::string value);
  // An impossible date is refused with a warning and leaves the birthday unset.
  Builder& SetBirthday(AdDate date);
  Builder& TagForChildDirectedTreatment(bool tag);
  AdRequest Build() const { return request_; }

 private:
  AdRequest request_;
};

}  // namespace dm
