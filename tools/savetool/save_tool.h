#pragma once
// dunmarrow-save: shows a save file as JSON and changes its members, reading strictly and
// writing atomically.
#include <ostream>
#include <span>
#include <string>

namespace dm {

// `args` are the command-line words after the program name. Returns the exit status:
// 0 done, 1 the file could not be read or written, 2 bad arguments (nothing was written).
int RunSaveTool(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace dm
