// The start-up read of every area's room tables, against reading the same
// 16 maps whole.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_run.h"
#include "resources/area_map.h"

namespace {

// Relies on the map files that main writes for each area before the benchmarks start.
void ReadSixteenMapsWhole() {
  for (int area = 0; area < AREA_COUNT; ++area) ReadAreaMap(area);
}

// Mean seconds per call of step. The clock is read only around the whole batch, which spreads its
// cost over the rounds; rounds must be above zero.
template <typename Step>
double SecondsPerRound(Step step, int rounds) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) step();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

void BM_CacheAreaRoomTables(benchmark::State& state) {
  for (auto _ : state) {
    CacheAreaRoomTables();
    benchmark::DoNotOptimize(storedRoomTypes);
  }
  // Both sides are timed again here, after the measured loop, so they do not change the reported
  // time. A ratio of 0.1 means the table read takes a tenth of the whole reads.
  const double cache = SecondsPerRound(CacheAreaRoomTables, 20);
  const double whole = SecondsPerRound(ReadSixteenMapsWhole, 5);
  state.counters["ratioToWholeReads"] = cache / whole;
}
BENCHMARK(BM_CacheAreaRoomTables)->Unit(benchmark::kMicrosecond);

void BM_ReadSixteenMapsWhole(benchmark::State& state) {
  for (auto _ : state) {
    ReadSixteenMapsWhole();
    benchmark::DoNotOptimize(areaMap);
  }
}
BENCHMARK(BM_ReadSixteenMapsWhole)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  // mkdtemp overwrites the six X's in place with a unique ending, so the string must be writable
  // and holds the real folder name afterwards.
  std::string folder = (fs::temp_directory_path() / "velmora-bench-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) return 1;
  const fs::path previous = fs::current_path();
  fs::current_path(folder);
  fs::create_directories("data/area");
  for (int area = 0; area < AREA_COUNT; ++area) {
    areaMap.areaNumber = area;
    // Marks one room on the diagonal. Nothing in this loop clears areaMap between areas, so
    // earlier marks are not reset here.
    areaMap.roomTypes[area][area] = 1;
    if (WriteAreaMap(area) != 1) return 1;
  }

  const int status = RunBenchmarks(argc, argv);

  // Returns to the starting folder before the temporary one is removed.
  fs::current_path(previous);
  fs::remove_all(folder);
  return status;
}
