#pragma once
// The system clipboard, reached through a hook: the window host installs one that talks to
// the windowing library; without one (headless) the text is only recorded.
#include <functional>
#include <optional>
#include <string>

namespace dm {

// The handler returns whether the text reached the clipboard. An empty function removes it.
void SetClipboardHandler(std::function<bool(std::string text)> handler);
// Puts the text on the clipboard; true when it got there (always, when only recorded).
bool CopyToClipboard(std::string text);
// The last text copied in this run, whether or not a handler took it.
std::optional<std::string> LastClipboardText();
void ClearClipboardRecord();

}  // namespace dm
