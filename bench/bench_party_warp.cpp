// The party warp's heaviest moments on the demo area: the step of the flash
// (350 sparks, 2100 draws) with the burst's lights of the steps before still
// alive, and one displayed frame of a skip inside the densest stretch of the
// burst (100 whole sub-steps from step 890). Reported per spark and per
// frame against the 16.67 ms of a frame; it never fails on a figure, but it
// fails when the scene it measures is not the one it names.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_run.h"
#include "bench_world.h"
#include "core/frame_dispatcher.h"
#include "effect_behaviours/effect_behaviours.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "events/timelines.h"
#include "kit/kit.h"
#include "replay_session.h"
#include "resources/save_files.h"

namespace {

ReplaySession* session = nullptr;

// The scene as it stands before one of its steps.
struct SceneState {
  std::vector<EntityRecord> entities;
  std::vector<EffectRecord> effects;
  int eventTime = 0;
  int liveEffects = 0;
  // The scene values the draws read.
  int bfade = 0;
  int whiteF = 0;
  TintFade fhue{};
};
SceneState atFlash;  // before step 1560
SceneState inBurst;  // before step 890

SceneState Keep() {
  return {std::vector<EntityRecord>(entityTable, entityTable + ENTITY_SLOTS),
          SnapshotEffects(),
          eventTime,
          CountLiveEffects(),
          bfade,
          whiteF,
          fhueTint};
}

void LayBack(const SceneState& s) {
  std::memcpy(entityTable, s.entities.data(), sizeof(EntityRecord) * ENTITY_SLOTS);
  RestoreEffects(s.effects);
  eventId = 347;
  eventTime = s.eventTime;
  bfade = s.bfade;
  whiteF = s.whiteF;
  fhueTint = s.fhue;
  std::vector<std::uint8_t> pixel;
  ReadBackBufferPixels(0, 0, 1, 1, pixel);  // the draws of the frame before sent out
}

// The logic of the sub-steps (no drawing) until the scene's next step is t;
// the conversations are read at once.
void RunSceneTo(int t) {
  while (eventId == 347 && eventTime < t) {
    conversationId = 0;
    postTalkDelay = 0;
    RunLogicPass();
    UpdateEffects();
  }
}

// Play on the demo's party warp save, settled, then event 347 run up to the
// two moments measured.
bool StartScene() {
  if (session) return eventId == 347;
  ReplaySetup setup;
  setup.saveFile = std::string(GAME_DEMO_DIR) + "/replays/party_warp.sav";
  setup.dataFolder = GAME_DEMO_DIR;
  session = new ReplaySession;
  std::string error;
  if (!session->Start(setup, error)) {
    std::fprintf(stderr, "bench_party_warp: %s\n", error.c_str());
    return false;
  }
  for (int f = 0; f < 600 && (modeTimer < 12 || IsWorldFrozen()); ++f) session->Step(1);
  saveRecord.items[33] = 1;  // owned: no item get holds the world
  StartEvent(347);
  RunSceneTo(890);
  inBurst = Keep();
  RunSceneTo(1560);
  atFlash = Keep();
  return eventId == 347;
}

bool Ready(benchmark::State& state) {
  if (!StartScene()) {
    state.SkipWithError("the scene did not run on the demo area");
    return false;
  }
  return true;
}

// The wall-clock time of one run of body, in seconds, handed to the
// benchmark as the iteration's time (the laying back stays outside it).
template <typename Body>
double TimeOnce(benchmark::State& state, Body body) {
  const std::int64_t start = GetMonotonicNanoseconds();
  body();
  const double seconds = static_cast<double>(GetMonotonicNanoseconds() - start) * 1e-9;
  state.SetIterationTime(seconds);
  return seconds;
}

void BM_PartyWarpFlashStep(benchmark::State& state) {
  if (!Ready(state)) return;
  int spawned = 0;
  for (auto _ : state) {
    LayBack(atFlash);
    TimeOnce(state, [] { RunPartyWarpScene(347, 550); });
    spawned = CountLiveEffects() - atFlash.liveEffects;
  }
  if (spawned < 350) {
    state.SkipWithError("the flash did not spawn its 350 sparks");
    return;
  }
  state.counters["live_before"] = atFlash.liveEffects;
  state.counters["s_per_spark"] =
      benchmark::Counter(350, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PartyWarpFlashStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

// 100 passes from step 890, timed by frame: each run of pass100 must take the
// scene 100 steps on. Reported against the 16.67 ms of a frame (1 is the
// whole frame).
template <typename Passes>
void TimeBurstFrames(benchmark::State& state, Passes pass100) {
  if (!Ready(state)) return;
  bool hundred = true;
  double seconds = 0;
  for (auto _ : state) {
    LayBack(inBurst);
    skipRamp = 300;
    seconds += TimeOnce(state, pass100);
    hundred = hundred && eventTime == inBurst.eventTime + 100;
  }
  if (!hundred) {
    state.SkipWithError("not 100 steps of the burst a frame");
    return;
  }
  state.counters["live_before"] = inBurst.liveEffects;
  state.counters["share_of_16.67ms"] = seconds / static_cast<double>(state.iterations()) / 0.01667;
}

// RunFrame with the skip ramp past 260 runs 100 whole sub-steps.
void BM_PartyWarpSkipFrameInBurst(benchmark::State& state) { TimeBurstFrames(state, [] { RunFrame(); }); }
BENCHMARK(BM_PartyWarpSkipFrameInBurst)->UseManualTime()->Unit(benchmark::kMillisecond);

// The logic alone of the same 100 passes (the sub-step's logic, effect
// update and town rules; no draw passes).
void BM_PartyWarpSkipLogicInBurst(benchmark::State& state) {
  TimeBurstFrames(state, [] {
    for (int pass = 0; pass < 100; ++pass) {
      RunLogicPass();
      UpdateEffects();
      UpdateTownMembers();
    }
  });
}
BENCHMARK(BM_PartyWarpSkipLogicInBurst)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const int status = RunBenchmarks(argc, argv);
  delete session;
  return status;
}
