#include "platform/bridge/clipboard.h"

#include <mutex>

namespace dm {
namespace {
std::mutex gMutex;
std::function<bool(std::string)> gHandler;
std::optional<std::string> gLast;
}  // namespace

void SetClipboardHandler(std::function<bool(std::string text)> handler) {
  std::lock_guard lock(gMutex);
  gHandler = std::move(handler);
}

bool CopyToClipboard(std::string text) {
  std::function<bool(std::string)> handler;
  {
    std::lock_guard lock(gMutex);
    gLast = text;
    handler = gHandler;
  }
  // Called unlocked: a windowing library may take its time or call back.
  return handler ? handler(std::move(text)) : true;
}

std::optional<std::string> LastClipboardText() {
  std::lock_guard lock(gMutex);
  return gLast;
}

void ClearClipboardRecord() {
  std::lock_guard lock(gMutex);
  gLast.reset();
}

}  // namespace dm
