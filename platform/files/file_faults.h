#pragma once
// A seam for tests: makes chosen file operations of this library fail with a chosen errno, so
// errors that only a busy, damaged or foreign-owned disk produces (EMFILE, EIO, EINTR, ...) can
// be shown to be handled without root or a broken disk. Nothing is injected unless a test
// installs a fault; the check then costs one relaxed atomic load.
#include <string>
#include <utility>

namespace dm {

enum class FileOperation { Open, Read, CreateTemporary, Write, Sync, Rename, SyncFolder };

struct FileFault {
  FileFault() = default;
  FileFault(FileOperation operation, int errorNumber, int times = -1, std::string pathContains = {})
      : operation(operation), errorNumber(errorNumber), times(times), pathContains(std::move(pathContains)) {}

  FileOperation operation = FileOperation::Open;
  int errorNumber = 0;
  int times = -1;  // how many calls fail before the operation works again; -1: every call
  std::string pathContains;  // only calls on paths containing this text (empty: any path)
};

// Installs a fault for the scope's life. One at a time; a later scope replaces an earlier one.
class ScopedFileFault {
 public:
  explicit ScopedFileFault(FileFault fault);
  ~ScopedFileFault();
  ScopedFileFault(const ScopedFileFault&) = delete;
  ScopedFileFault& operator=(const ScopedFileFault&) = delete;
  // How many calls the fault has failed so far.
  int Injected() const;
};

// The errno the installed fault gives this call (and counts it), or 0 to run the call for real.
int InjectedFileError(FileOperation operation, const char* path);

}  // namespace dm
