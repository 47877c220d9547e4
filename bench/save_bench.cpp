// The save file's read (what GetTotalCash costs) and replace (what every change costs), each
// beside its bare twin from save_bench_support.h. In-memory codec figures show how much of the
// difference is the codec.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/save_bench_support.h"
#include "core/save_file.h"

namespace {

using dm::bench::Die;

// The folder's constructor writes the save before timing starts, so each iteration loads an
// existing file holding 5000 cash.
void BM_SaveLoadTotalCash(benchmark::State& state) {
  dm::bench::SaveBenchFolder folder;
  for (auto _ : state) {
    std::string error;
    const auto record = dm::SaveFile::Load(folder.File(), &error);
    if (!record) Die(error);
    benchmark::DoNotOptimize(record->TotalCash);
  }
}
BENCHMARK(BM_SaveLoadTotalCash);

void BM_BareOpenReadClose(benchmark::State& state) {
  dm::bench::SaveBenchFolder folder;
  for (auto _ : state) benchmark::DoNotOptimize(dm::bench::BareRead(folder.File()));
}
BENCHMARK(BM_BareOpenReadClose);

void BM_SaveStore(benchmark::State& state) {
  dm::bench::SaveBenchFolder folder;
  dm::TruckGameData record = dm::bench::BenchRecord();
  for (auto _ : state) {
    // Changes the record on every pass, so no store repeats the previous content: the first writes
    // 5001, the next 5002.
    ++record.TotalCash;
    std::string error;
    if (!dm::SaveFile::Store(folder.File(), record, &error)) Die(error);
  }
}
// Wall time is used because a thread blocked in fsync uses almost no CPU time, which would hide
// most of the cost.
BENCHMARK(BM_SaveStore)->UseRealTime();

void BM_BareWriteFsyncRenameFsync(benchmark::State& state) {
  dm::bench::SaveBenchFolder folder;
  dm::TruckGameData record = dm::bench::BenchRecord();
  // Encoded once outside the loop, so the twin's figure holds only the system calls.
  const auto bytes = dm::EncodeTruckGameData(record);
  for (auto _ : state) dm::bench::BareReplace(folder.File(), bytes);
}
BENCHMARK(BM_BareWriteFsyncRenameFsync)->UseRealTime();

void BM_EncodeTruckGameData(benchmark::State& state) {
  const dm::TruckGameData record = dm::bench::BenchRecord();
  for (auto _ : state) benchmark::DoNotOptimize(dm::EncodeTruckGameData(record));
}
BENCHMARK(BM_EncodeTruckGameData);

// The input is encoded up front and no file is touched, so only decoding and the error string are
// timed.
void BM_DecodeTruckGameData(benchmark::State& state) {
  const auto bytes = dm::EncodeTruckGameData(dm::bench::BenchRecord());
  for (auto _ : state) {
    std::string error;
    benchmark::DoNotOptimize(dm::DecodeTruckGameData(bytes, &error));
  }
}
BENCHMARK(BM_DecodeTruckGameData);

}  // namespace
