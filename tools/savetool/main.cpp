#include <iostream>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "tools/savetool/save_tool.h"

int main(int argc, char** argv) {
  // The tool reports every failure itself; the library's log lines would only repeat them.
  dm::Log::SetSink([](dm::Log::Level, std::string_view, std::string_view) {});
  const std::vector<std::string> args(argv + 1, argv + argc);
  return dm::RunSaveTool(args, std::cout, std::cerr);
}
