/*
 * Prepares a throwaway save folder for the benchmarks and supplies plain system-call versions of
 * reading and replacing a file. The constructor stores a valid save through SaveFile, the timed
 * code then works on that path, and the destructor removes the folder. Failures in set-up or in a
 * bare write end the process through Die.
 */
#include "bench/save_bench_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/save_file.h"

namespace dm::bench {

void Die(const std::string& what) {
  std::fprintf(stderr, "save bench: %s\n", what.c_str());
  std::exit(1);
}

TruckGameData BenchRecord() { return {5000, true, 12, 0, std::vector<bool>(12, true)}; }

SaveBenchFolder::SaveBenchFolder(int trucks) {
  const char* root = std::getenv("DM_BENCH_DIR");
  std::string pattern =
      (std::filesystem::absolute(root ? root : ".") / "dm-save-bench-XXXXXX").string();
  // mkdtemp overwrites the six X's in place, so `pattern` holds the real folder name afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) Die("cannot create a folder from " + pattern);
  folder_ = pattern;
  // Drops the name's first character; a leading slash would make the name absolute, and path's /
  // operator would then discard folder_.
  file_ = folder_ / std::string(kSaveFileName).substr(1);
  std::vector<bool> unlocked(std::size_t(trucks), false);
  if (!unlocked.empty()) unlocked[0] = true;
  std::string error;
  if (!SaveFile::Store(file_, TruckGameData{5000, true, trucks, 0, unlocked}, &error)) Die(error);
}

SaveBenchFolder::~SaveBenchFolder() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::size_t BareRead(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Die("cannot open " + file.string());
  std::uint8_t buffer[4096];
  std::size_t total = 0;
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) total += std::size_t(got);
  ::close(fd);
  return total;
}

void BareReplace(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
  // Sits beside the target because rename cannot cross file systems.
  const std::filesystem::path temp = file.parent_path() / ".bare.tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()) ||
      ::fsync(fd) != 0 || ::close(fd) != 0)
    Die("cannot write " + temp.string());
  if (::rename(temp.c_str(), file.c_str()) != 0) Die("cannot rename over " + file.string());
  // Syncing the file does not cover its directory entry, so the folder is synced to make the
  // rename durable.
  const int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0 || ::fsync(dir) != 0) Die("cannot sync " + file.parent_path().string());
  ::close(dir);
}

}  // namespace dm::bench
