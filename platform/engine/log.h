#pragma once
// Category-tagged log lines ("[save] ..."). Tests install a sink to capture them.
#include <functional>
#include <string_view>

namespace dm::Log {

enum class Level { Info, Warning, Error };

using Sink = std::function<void(Level level, std::string_view category, std::string_view message)>;

void Write(Level level, std::string_view category, std::string_view message);
inline void Info(std::string_view category, std::string_view message) { Write(Level::Info, category, message); }
inline void Warning(std::string_view category, std::string_view message) { Write(Level::Warning, category, message); }
inline void Error(std::string_view category, std::string_view message) { Write(Level::Error, category, message); }

// Replaces the destination of every line; an empty sink restores standard error.
void SetSink(Sink sink);
// Info lines are dropped unless verbose; warnings and errors always go out.
void SetVerbose(bool verbose);
// Whether info lines are wanted; a sink may ask (it is called without taking the log's lock).
bool Verbose();

}  // namespace dm::Log
