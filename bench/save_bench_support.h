#pragma once
// Pieces shared by the save-file benchmarks: a folder holding a real save, and the bare twins
// that do the same system calls as the save file's read and replace with no codec and no
// checks. A benchmark of a save path runs beside its twin, so the figure that matters is the
// ratio, whatever the disk.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "core/truck_game_data.h"

namespace dm::bench {

// Reports a failure of the benchmark's own set-up and stops the program.
[[noreturn]] void Die(const std::string& what);

// The record the save benchmarks encode and store: a garage of twelve trucks, all unlocked.
TruckGameData BenchRecord();

// A fresh folder (under $DM_BENCH_DIR, else the working folder, so fsync meets a real disk)
// with a save file holding a populated garage of `trucks` trucks.
class SaveBenchFolder {
 public:
  explicit SaveBenchFolder(int trucks = 12);
  ~SaveBenchFolder();
  SaveBenchFolder(const SaveBenchFolder&) = delete;
  SaveBenchFolder& operator=(const SaveBenchFolder&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }
  const std::filesystem::path& File() const { return file_; }

 private:
  std::filesystem::path folder_;
  std::filesystem::path file_;
};

// open + read to the end + close; returns the bytes read.
std::size_t BareRead(const std::filesystem::path& file);

// write a temporary file + fsync + close + rename over `file` + fsync the folder.
void BareReplace(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

}  // namespace dm::bench
