#pragma once
// Captures dm::Log lines for the life of the object, so a test can check what was reported.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/log.h"

namespace dm::test {

class LogCapture {
 public:
  struct Line {
    Log::Level level;
    std::string category;
    std::string message;
  };

  LogCapture() {
    Log::SetSink([this](Log::Level level, std::string_view category, std::string_view message) {
      lines_.push_back({level, std::string(category), std::string(message)});
    });
  }
  ~LogCapture() { Log::SetSink({}); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& lines() const { return lines_; }
  void Clear() { lines_.clear(); }

  // Lines of this level and category whose message contains the text.
  int Count(Log::Level level, std::string_view category, std::string_view text = {}) const {
    int count = 0;
    for (const Line& line : lines_) {
      if (line.level == level && line.category == category && line.message.find(text) != std::string::npos) ++count;
    }
    return count;
  }

 private:
  std::vector<Line> lines_;
};

}  // namespace dm::test
