// The cutscene skip over every event timeline: each id with a case is
// started through StartEvent (so no mark of an id before leaks into it) and
// run from the demo's saved game under a racing skip (up to 100 logic steps a
// displayed frame) until it ends or chains, and the longest such frame is
// kept per id, in CPU time of the game's thread. Reported: the worst frame
// of all, as a share of a 16.7 ms frame, and on stderr the five worst ids
// and every other id over 16.7 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_run.h"
#include "event_sweep.h"
#include "events/timelines.h"
#include "replay_session.h"

namespace {

constexpr int kStepBudget = 8000;
constexpr int kFrameBudget = 200;
constexpr double kFrameNs = 1e9 / 60.0;

void BM_WorstSkipFramePerEvent(benchmark::State& state) {
  ReplaySession session;
  std::string error;
  if (!StartEventSweep(session, GAME_DEMO_DIR, error)) {
    state.SkipWithError(("the game could not start: " + error).c_str());
    return;
  }
  std::vector<EventSweepRun> runs;
  for (auto _ : state) {
    runs.clear();
    for (int id = 0; id < EVENT_CASE_IDS; ++id) {
      if (!HasEventCase(id)) continue;
      runs.push_back(RunEventInSweep(session, id, kStepBudget, kFrameBudget, SweepStart::kStartEvent));
    }
  }
  StopEventSweep();
  const auto timed = std::count_if(runs.begin(), runs.end(), [](const EventSweepRun& r) { return r.worstSkipFrameNs > 0; });
  // A sweep that raced no skip measured nothing it names.
  if (runs.size() != 188 || timed < 150) {
    state.SkipWithError("the sweep did not run the timelines under a skip");
    return;
  }
  std::sort(runs.begin(), runs.end(),
            [](const EventSweepRun& a, const EventSweepRun& b) { return a.worstSkipFrameNs > b.worstSkipFrameNs; });
  // The five worst, and every other id over a 16.7 ms frame.
  for (std::size_t i = 0; i < runs.size() && (i < 5 || runs[i].worstSkipFrameNs > kFrameNs); ++i) {
    std::fprintf(stderr, "event %d: worst skip frame %.2f ms (%d steps)\n", runs[i].id, runs[i].worstSkipFrameNs / 1e6,
                 runs[i].caseSteps);
  }
  state.counters["worstFrameMs"] = runs[0].worstSkipFrameNs / 1e6;
  state.counters["shareOfFrame"] = runs[0].worstSkipFrameNs / 1e6 / (1000.0 / 60.0);
  state.counters["idsTimed"] = static_cast<double>(timed);
}
BENCHMARK(BM_WorstSkipFramePerEvent)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

GAME_BENCHMARK_MAIN()
