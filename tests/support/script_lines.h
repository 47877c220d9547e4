#pragma once
// Script lines run from a test through the automation driver, as a .dms script would run them.
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/automation/automation_driver.h"

namespace dm::test {

// Runs one script line; a failure shows the line and the driver's output.
inline bool RunScriptLine(AutomationDriver& driver, const std::string& line) {
  std::ostringstream out;
  const bool ok = driver.RunLine(line, out);
  EXPECT_TRUE(ok) << line << "\n" << out.str();
  return ok;
}

// The JSON a `print` query answers.
inline nlohmann::json PrintQuery(AutomationDriver& driver, const std::string& what) {
  std::ostringstream out;
  EXPECT_TRUE(driver.RunLine("print " + what, out)) << out.str();
  return nlohmann::json::parse(out.str());
}

}  // namespace dm::test
