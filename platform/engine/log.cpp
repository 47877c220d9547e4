/*
 * Each line goes either to the installed sink or to standard error, under one mutex that also
 * guards replacing the sink.
 */
#include "platform/engine/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

namespace dm::Log {
namespace {
std::mutex gMutex;
Sink gSink;
std::atomic<bool> gVerbose{false};

const char* LevelName(Level level) {
  switch (level) {
    case Level::Info: return "";
    case Level::Warning: return "warning: ";
    case Level::Error: return "error: ";
  }
  return "";
}
}  // namespace

void Write(Level level, std::string_view category, std::string_view message) {
  // Lines may come from an SDK or audio thread, so the sink is guarded.
  std::lock_guard lock(gMutex);
  // A sink receives info lines even when verbose is off. It runs with gMutex held, so it must not
  // call Write or SetSink itself.
  if (gSink) {
    gSink(level, category, message);
    return;
  }
  if (level == Level::Info && !gVerbose) return;
  // A string_view need not end in a zero, hence the explicit lengths.
  std::fprintf(stderr, "[%.*s] %s%.*s\n", int(category.size()), category.data(), LevelName(level),
               int(message.size()), message.data());
}

void SetSink(Sink sink) {
  std::lock_guard lock(gMutex);
  gSink = std::move(sink);
}

void SetVerbose(bool verbose) { gVerbose.store(verbose, std::memory_order_relaxed); }

bool Verbose() { return gVerbose.load(std::memory_order_relaxed); }

}  // namespace dm::Log
