// Feeds arbitrary bytes to the save reader. A sanitizer report or a trap is a finding. Every
// input the reader accepts must survive a round trip: written out again, the bytes read back to
// the same record, and writing that record gives the same bytes (the writer has one form).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "core/truck_game_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto record = dm::DecodeTruckGameData(std::span<const std::uint8_t>(data, size), &error);
  if (!record) {
    if (error.empty()) {
      std::fprintf(stderr, "a refused save gave no reason\n");
      std::abort();
    }
    return 0;
  }
  const std::vector<std::uint8_t> written = dm::EncodeTruckGameData(*record);
  std::string againError;
  const auto again = dm::DecodeTruckGameData(written, &againError);
  if (!again) {
    std::fprintf(stderr, "an accepted save, written again, does not read back: %s\n", againError.c_str());
    std::abort();
  }
  if (!(*again == *record)) {
    std::fprintf(stderr, "an accepted save, written again, reads back as another record\n");
    std::abort();
  }
  if (dm::EncodeTruckGameData(*again) != written) {
    std::fprintf(stderr, "the same record is written as two different byte strings\n");
    std::abort();
  }
  return 0;
}
