#include <iostream>
#include <string>
#include <vector>

#include "tools/savetool/save_tool.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return dm::RunSaveTool(args, std::cout, std::cerr);
}
