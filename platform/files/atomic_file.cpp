// A reader of the target sees the old content or the new, never a mix: the new content goes to
// a temporary file beside the target, reaches the disk (fsync), and only then takes the target's
// name in one rename. Syncing the folder afterwards makes the rename itself survive a power cut.
// Every failure before the rename removes the temporary file and leaves the target alone.
#include "platform/files/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "platform/files/file_faults.h"

namespace dm {
namespace {

std::string Describe(int errorNumber) { return std::error_code(errorNumber, std::generic_category()).message(); }

bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  std::filesystem::path folder = path.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

// Closes on every path out, so early returns cannot leak descriptors.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  int Release() {
    int released = fd;
    fd = -1;
    return released;
  }
};

// The call's own result, unless a test made it fail: then -1 with the injected errno.
bool Injected(FileOperation operation, const char* path) {
  const int injected = InjectedFileError(operation, path);
  if (injected == 0) return false;
  errno = injected;
  return true;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes, const char* path) {
  while (!bytes.empty()) {
    ssize_t written = Injected(FileOperation::Write, path) ? -1 : ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes = bytes.subspan(std::size_t(written));
  }
  return true;
}

// A rename is only durable once the folder entry is on disk. File systems that cannot sync a
// folder say EINVAL; there is nothing more to do on them.
bool SyncFolder(const std::filesystem::path& folder, std::string* reason) {
  Descriptor dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (dir.fd < 0) {
    *reason = "cannot open folder " + folder.string() + ": " + Describe(errno);
    return false;
  }
  if ((Injected(FileOperation::SyncFolder, folder.c_str()) || ::fsync(dir.fd) != 0) && errno != EINVAL) {
    *reason = "cannot sync folder " + folder.string() + ": " + Describe(errno);
    return false;
  }
  return true;
}

// Where a save reached through a symbolic link really lives: the rename must land on the link's
// target, or it would replace the link with a plain file and leave the target stale. A chain of
// links is followed (a link to a file not made yet makes it); a loop is refused.
bool ResolveLinks(const std::filesystem::path& path, std::filesystem::path* resolved, std::string* reason) {
  std::filesystem::path current = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      *resolved = current;
      return true;
    }
    std::error_code ec;
    const std::filesystem::path target = std::filesystem::read_symlink(current, ec);
    if (ec) {
      *reason = "cannot read the symbolic link " + current.string() + ": " + ec.message();
      return false;
    }
    current = target.is_absolute() ? target : FolderOf(current) / target;
  }
  *reason = path.string() + " is a loop of symbolic links";
  return false;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& givenPath, std::span<const std::uint8_t> bytes,
                         std::string* error, bool* replaced, int* errorNumber) {
  if (replaced) *replaced = false;
  if (errorNumber) *errorNumber = 0;
  if (givenPath.filename().empty())
    return Fail(error, "cannot write \"" + givenPath.string() + "\": not a file name");
  std::filesystem::path path;
  std::string linkProblem;
  if (!ResolveLinks(givenPath, &path, &linkProblem))
    return Fail(error, "cannot write " + givenPath.string() + ": " + linkProblem);
  const std::string target = path.string();
  if (path.filename().empty()) return Fail(error, "cannot write \"" + target + "\": not a file name");
  const std::filesystem::path folder = FolderOf(path);
  // The new file takes the old one's permissions (and owner, where allowed): a save the player
  // keeps private stays private. A new file gets the usual 0666 less the umask.
  struct stat old {};
  const bool hadOld = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);

  // A dot name in the same folder: rename() is atomic only within one file system, and a
  // leftover from a crash is hidden and never mistaken for the save itself.
  static std::atomic<unsigned> serial{0};
  std::filesystem::path temp;
  Descriptor file;
  for (int attempt = 0; attempt < 100 && file.fd < 0; ++attempt) {
    temp = folder / ("." + path.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                     std::to_string(++serial));
    file.fd = Injected(FileOperation::CreateTemporary, temp.c_str())
                  ? -1
                  : ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, hadOld ? 0600 : 0666);
    if (file.fd < 0 && errno != EEXIST) break;
  }
  if (file.fd < 0) {
    if (errorNumber) *errorNumber = errno;
    return Fail(error, "cannot write " + target + ": cannot create a temporary file in " +
                           folder.string() + ": " + Describe(errno));
  }

  // Not being allowed to give the file away is normal for a save another user owns; the mode is
  // what keeps it private, and fchmod is not bound by the umask.
  const auto keepOwnerAndMode = [&] {
    if (!hadOld) return true;
    if (::fchown(file.fd, old.st_uid, old.st_gid) != 0 && errno != EPERM) return false;
    return ::fchmod(file.fd, old.st_mode & 07777) == 0;
  };
  std::string step;
  if (!keepOwnerAndMode())
    step = "cannot give the temporary file the save's owner and permissions";
  else if (!WriteAll(file.fd, bytes, temp.c_str()))
    step = "cannot write the temporary file";
  else if (Injected(FileOperation::Sync, temp.c_str()) || ::fsync(file.fd) != 0)
    step = "cannot sync the temporary file";
  else if (::close(file.Release()) != 0)
    step = "cannot close the temporary file";
  else if (Injected(FileOperation::Rename, path.c_str()) || ::rename(temp.c_str(), path.c_str()) != 0)
    step = "cannot rename the temporary file over it";
  if (!step.empty()) {
    const int cause = errno;
    ::unlink(temp.c_str());
    if (errorNumber) *errorNumber = cause;
    return Fail(error, "cannot write " + target + ": " + step + ": " + Describe(cause));
  }

  // The new content is in place; only its durability across a power cut is in doubt.
  if (replaced) *replaced = true;
  std::string reason;
  if (!SyncFolder(folder, &reason))
    return Fail(error, "the new " + target + " is in place, but a power cut soon might lose it: " + reason);
  return true;
}

int RemoveStaleTemporaryFiles(const std::filesystem::path& givenPath) {
  // A linked save's temporary files lie beside its target.
  std::filesystem::path path;
  std::string linkProblem;
  if (!ResolveLinks(givenPath, &path, &linkProblem)) return 0;
  const std::string prefix = "." + path.filename().string() + ".tmp-";
  std::error_code ec;
  std::filesystem::directory_iterator entries(FolderOf(path), ec);
  if (ec) return 0;
  int removed = 0;
  for (const auto& entry : entries) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(prefix)) continue;
    // ".<name>.tmp-<pid>-<serial>": anything else with the prefix is not ours to remove.
    const std::string rest = name.substr(prefix.size());
    const std::size_t dash = rest.find('-');
    if (dash == std::string::npos || dash == 0 || dash + 1 == rest.size()) continue;
    const std::string pidText = rest.substr(0, dash), serialText = rest.substr(dash + 1);
    const auto allDigits = [](const std::string& text) {
      return text.size() <= 9 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!allDigits(pidText) || !allDigits(serialText)) continue;
    const pid_t writer = pid_t(std::stol(pidText));
    // Only a writer that is gone: a live one (this process included) may be mid-save.
    if (writer <= 0 || writer == ::getpid() || ::kill(writer, 0) == 0 || errno != ESRCH) continue;
    if (::unlink(entry.path().c_str()) == 0) ++removed;
  }
  return removed;
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path,
                                                       std::string* error, bool* missing,
                                                       std::size_t maxBytes, int* errorNumber) {
  if (missing) *missing = false;
  if (errorNumber) *errorNumber = 0;
  const auto callFailed = [errorNumber](int cause) {
    if (errorNumber) *errorNumber = cause;
  };
  // Named only when something goes wrong: the save is read on every gold lookup.
  const auto name = [&path] { return path.string(); };
  // O_NONBLOCK keeps a FIFO planted at the path from hanging the open; it is refused below.
  Descriptor file{Injected(FileOperation::Open, path.c_str()) ? -1
                                                              : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
  if (file.fd < 0) {
    const int cause = errno;
    if (missing) *missing = cause == ENOENT;
    callFailed(cause);
    Fail(error, "cannot open " + name() + ": " + Describe(cause));
    return std::nullopt;
  }
  const auto tooLarge = [&] {
    Fail(error, name() + " is larger than the limit of " + std::to_string(maxBytes) + " bytes");
    return std::nullopt;
  };
  // Only what is not a plain non-empty file needs a look at its kind: a folder fails its read,
  // a FIFO or an empty file reads nothing. The common case costs no stat call.
  const auto refuseIfNotRegular = [&]() -> bool {
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) {
      callFailed(errno);
      Fail(error, "cannot inspect " + name() + ": " + Describe(errno));
      return true;
    }
    if (!S_ISREG(info.st_mode)) {
      Fail(error, name() + (S_ISDIR(info.st_mode) ? " is a folder" : " is not a regular file"));
      return true;
    }
    return false;
  };

  // One byte past the limit is room enough to see that a file is too large. The largest size
  // means no limit: it has no byte past it, and adding one would wrap to an empty buffer.
  const std::size_t capacity = maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1;
  // A save is a few dozen bytes: read into the stack first, allocate once at the exact size.
  std::uint8_t first[4096];
  std::size_t filled = 0;
  std::vector<std::uint8_t> bytes;
  for (;;) {
    std::uint8_t* target = bytes.empty() ? first + filled : bytes.data() + filled;
    const std::size_t room = bytes.empty() ? sizeof first - filled : bytes.size() - filled;
    const ssize_t got = Injected(FileOperation::Read, path.c_str()) ? -1 : ::read(file.fd, target, room);
    if (got < 0) {
      const int readError = errno;
      if (refuseIfNotRegular()) return std::nullopt;
      callFailed(readError);
      Fail(error, "cannot read " + name() + ": " + Describe(readError));
      return std::nullopt;
    }
    if (got == 0) break;
    filled += std::size_t(got);
    if (filled > maxBytes) return tooLarge();
    if (bytes.empty() && filled == sizeof first) {
      bytes.assign(first, first + filled);
      bytes.resize(std::min(sizeof first * 2, capacity));
    } else if (!bytes.empty() && filled == bytes.size()) {
      bytes.resize(std::min(bytes.size() * 2, capacity));
    }
  }
  if (filled == 0 && refuseIfNotRegular()) return std::nullopt;
  if (bytes.empty()) return std::vector<std::uint8_t>(first, first + filled);
  bytes.resize(filled);
  return bytes;
}

MoveResult MoveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                                std::string* error) {
  const auto failed = [&](int cause) {
    Fail(error, "cannot move " + from.string() + " to " + to.string() + ": " + Describe(cause));
    return MoveResult::Failed;
  };
#if defined(RENAME_NOREPLACE)
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
    return MoveResult::Moved;
  if (errno == EEXIST) return MoveResult::TargetExists;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return failed(errno);
#endif
  // Where a rename cannot be told not to replace, a hard link refuses an existing name just as
  // well; the old name is dropped once the new one exists.
  if (::link(from.c_str(), to.c_str()) == 0) {
    if (::unlink(from.c_str()) != 0) return failed(errno);
    return MoveResult::Moved;
  }
  if (errno == EEXIST) return MoveResult::TargetExists;
  if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP) return failed(errno);
  // No hard links either (FAT-like storage): look, then rename. Only this process writes here.
  struct stat info {};
  if (::lstat(to.c_str(), &info) == 0) return MoveResult::TargetExists;
  if (::rename(from.c_str(), to.c_str()) != 0) return failed(errno);
  return MoveResult::Moved;
}

std::filesystem::path UnreadableAsideName(const std::filesystem::path& path,
                                          std::chrono::system_clock::time_point when, int attempt) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  std::string name = path.string() + ".unreadable-" + stamp;
  if (attempt > 1) name += "-" + std::to_string(attempt);
  return name;
}

}  // namespace dm
