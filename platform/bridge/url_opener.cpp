#include "platform/bridge/url_opener.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/engine/log.h"

extern char** environ;

namespace dm {
namespace {

std::mutex gMutex;
bool gLaunch = false;
std::vector<UrlOpenRecord> gHistory;
std::vector<pid_t> gChildren;

bool IsAlpha(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    std::uint32_t point = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      length = 2, point = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3, point = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4, point = c & 0x07;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      point = (point << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and points past the last plane.
    if ((length == 3 && point < 0x800) || (length == 4 && (point < 0x10000 || point > 0x10FFFF)) ||
        (point >= 0xD800 && point <= 0xDFFF))
      return false;
    i += length;
  }
  return true;
}

// For log lines: printable ASCII as it is, everything else as \xNN, so a refused link cannot
// break the log's lines.
std::string Printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (const char ch : text.substr(0, 300)) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += ch;
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  if (text.size() > 300) out += "...";
  return out;
}

void ReapFinished() {
  for (auto it = gChildren.begin(); it != gChildren.end();) {
    int status = 0;
    const pid_t done = waitpid(*it, &status, WNOHANG);
    if (done == *it || (done < 0 && errno == ECHILD))
      it = gChildren.erase(it);
    else
      ++it;
  }
}

// The program's path on $PATH, or "" when no folder there has it executable. Looked up here
// rather than left to posix_spawnp: where the spawn is a plain fork (user-mode emulators, some
// older C libraries) a program that is not there shows only as a child exiting 127, too late to
// tell the player.
std::string FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string_view folders = path ? path : "";
  while (true) {
    const std::size_t colon = folders.find(':');
    const std::string_view folder = folders.substr(0, colon);
    // An empty entry means the current folder, as the shell reads it.
    const std::string candidate = (folder.empty() ? std::string(".") : std::string(folder)) + "/" + program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    if (colon == std::string_view::npos) return {};
    folders.remove_prefix(colon + 1);
  }
}

// Starts xdg-open with the link as its one argument. Its standard input and output are
// /dev/null, so nothing it or a browser prints lands in the automation driver's output.
bool Launch(const std::string& url, std::string* error) {
  posix_spawn_file_actions_t files;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&files);
  posix_spawnattr_init(&attributes);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  // The child starts with no blocked signals and the default SIGPIPE, whatever the game set.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  const std::string found = FindOnPath(program);
  pid_t pid = 0;
  const int result = found.empty() ? ENOENT : posix_spawn(&pid, found.c_str(), &files, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attributes);
  if (result != 0) {
    *error = std::strerror(result);
    return false;
  }
  gChildren.push_back(pid);
  return true;
}

}  // namespace

std::string UrlOpener::Refusal(std::string_view url) {
  if (url.empty()) return "the link is empty";
  if (url.front() == '-') return "it starts with '-', which xdg-open would read as an option";
  for (const char ch : url) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) return "it contains a control character";
  }
  if (!IsValidUtf8(url)) return "it is not valid UTF-8";
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return "it has no scheme (only http, https and mailto open)";
  std::string scheme;
  for (std::size_t i = 0; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(url[i]);
    if (!IsAlpha(c) && !(i > 0 && (IsDigit(c) || c == '+' || c == '-' || c == '.')))
      return "it has no scheme (only http, https and mailto open)";
    scheme += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  if (scheme == "mailto") return {};
  if (scheme == "http" || scheme == "https") {
    const std::string_view rest = url.substr(colon + 1);
    if (!rest.starts_with("//") || rest.size() == 2 || rest[2] == '/')
      return "an " + scheme + " link needs a host after \"" + scheme + "://\"";
    return {};
  }
  return "the scheme \"" + Printable(scheme) + "\" is not allowed (only http, https and mailto open)";
}

bool UrlOpener::Open(std::string_view url) {
  UrlOpenRecord record;
  record.Url = std::string(url);
  record.Refusal = Refusal(url);
  record.Accepted = record.Refusal.empty();
  std::lock_guard lock(gMutex);
  ReapFinished();
  if (!record.Accepted) {
    Log::Warning("outreach", "refused to open \"" + Printable(url) + "\": " + record.Refusal);
  } else if (!gLaunch) {
    Log::Info("outreach", "would open \"" + Printable(url) + "\" (launching is off)");
  } else {
    std::string error;
    record.Launched = Launch(record.Url, &error);
    if (!record.Launched)
      Log::Warning("outreach", "could not start xdg-open for \"" + Printable(url) + "\": " + error);
  }
  const bool opened = record.Accepted && (record.Launched || !gLaunch);
  gHistory.push_back(std::move(record));
  return opened;
}

void UrlOpener::SetLaunchEnabled(bool launch) {
  std::lock_guard lock(gMutex);
  gLaunch = launch;
}

bool UrlOpener::LaunchEnabled() {
  std::lock_guard lock(gMutex);
  return gLaunch;
}

std::vector<UrlOpenRecord> UrlOpener::History() {
  std::lock_guard lock(gMutex);
  return gHistory;
}

void UrlOpener::ClearHistory() {
  std::lock_guard lock(gMutex);
  gHistory.clear();
}

void UrlOpener::WaitForLaunched() {
  std::lock_guard lock(gMutex);
  for (const pid_t pid : gChildren) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  gChildren.clear();
}

}  // namespace dm
