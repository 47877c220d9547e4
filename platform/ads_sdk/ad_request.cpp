/*
 * Checks and formats dates, and fills the request held inside a chained builder, whose Build hands
 * out a copy.
 */
#include "platform/ads_sdk/ad_request.h"

#include <cstdio>

#include "platform/engine/log.h"

namespace dm {

bool AdDate::IsValid() const {
  if (Year < 1900 || Year > 9999 || Month < 1 || Month > 12 || Day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Century years are leap only when divisible by 400: 2000 is, 1900 is not.
  const bool leap = (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
  // The month was checked above, so the index stays within 0..11.
  const int days = Month == 2 && leap ? 29 : kDays[Month - 1];
  return Day <= days;
}

std::string AdDate::ToString() const {
  // SetBirthday also formats refused dates; snprintf cuts oversized fields to fit the buffer.
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", Year, Month, Day);
  return text;
}

AdRequest::Builder& AdRequest::Builder::AddExtra(std::string key, std::string value) {
  // A linear search over a vector keeps the extras in insertion order, which a map would lose.
  for (Extra& extra : request_.extras_) {
    if (extra.first == key) {
      extra.second = std::move(value);
      return *this;
    }
  }
  request_.extras_.emplace_back(std::move(key), std::move(value));
  return *this;
}

AdRequest::Builder& AdRequest::Builder::SetBirthday(AdDate date) {
  if (!date.IsValid()) {
    Log::Warning("ads", "advert request: birthday " + date.ToString() + " is not a calendar date; left unset");
    return *this;
  }
  request_.birthday_ = date;
  return *this;
}

AdRequest::Builder& AdRequest::Builder::TagForChildDirectedTreatment(bool tag) {
  request_.childDirected_ = tag;
  return *this;
}

std::optional<std::string> AdRequest::ExtraValue(std::string_view key) const {
  for (const Extra& extra : extras_)
    if (extra.first == key) return extra.second;
  return std::nullopt;
}

}  // namespace dm
