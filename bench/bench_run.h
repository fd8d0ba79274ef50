// How every benchmark executable runs its benchmarks. The library's own main
// prints "ERROR OCCURRED" for a benchmark that called SkipWithError (it did
// not measure what it names: a table not full, a scene that never ran) and
// still exits 0; here such a run fails the executable, and with it the test
// command that runs each benchmark.
#pragma once

#include <benchmark/benchmark.h>

#include <vector>

// The table the command line asks for (--benchmark_format), noting each run
// that reported an error.
class ErrorNotingReporter : public benchmark::BenchmarkReporter {
 public:
  ErrorNotingReporter() : shown_(benchmark::CreateDefaultDisplayReporter()) {}
  bool ReportContext(const Context& context) override { return shown_->ReportContext(context); }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) failed_ = failed_ || run.error_occurred;
    shown_->ReportRuns(runs);
  }
  void Finalize() override { shown_->Finalize(); }
  bool failed() const { return failed_; }

 private:
  benchmark::BenchmarkReporter* shown_;  // the library's, kept for the process
  bool failed_ = false;
};

// Runs the benchmarks the command line names: 0 when each measured, 1 when
// one reported an error or an argument was not understood.
inline int RunBenchmarks(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ErrorNotingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.failed() ? 1 : 0;
}

// The main of a benchmark executable with nothing to set up or clean away.
#define GAME_BENCHMARK_MAIN() \
  int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
