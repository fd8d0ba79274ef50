// The party warp's heaviest moments on the demo area: the step of the flash
// (350 sparks, 2100 draws) with the burst's lights of the steps before still
// alive, and one displayed frame of a skip inside the densest stretch of the
// burst (100 whole sub-steps from step 890). Reported per spark and per
// frame against the 16.67 ms of a frame; it never fails on a figure, but it
// fails when the scene it measures is not the one it names.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "events/timelines.h"
#include "kit/kit.h"
#include "replay_session.h"
#include "resources/save_files.h"

namespace {

ReplaySession* session = nullptr;

struct Tables {
  std::vector<EntityRecord> entities;
  std::vector<EffectRecord> effects;
  int eventTime = 0;
  int liveEffects = 0;
};
Tables atFlash;  // before step 1560
Tables inBurst;  // before step 890

int CountLiveEffects() {
  int live = 0;
  for (int slot = 0; slot < EFFECT_SLOTS; ++slot) live += effectTable[slot].type > 0 ? 1 : 0;
  return live;
}

Tables Keep() {
  Tables t;
  t.entities.assign(entityTable, entityTable + ENTITY_SLOTS);
  t.effects.assign(effectTable, effectTable + EFFECT_SLOTS);
  t.eventTime = eventTime;
  t.liveEffects = CountLiveEffects();
  return t;
}

void LayBack(const Tables& t) {
  std::memcpy(entityTable, t.entities.data(), sizeof(EntityRecord) * ENTITY_SLOTS);
  std::memcpy(effectTable, t.effects.data(), sizeof(EffectRecord) * EFFECT_SLOTS);
  InvalidateEffectSlotIndex();
  (void)FindFreeEffectSlot();  // rebuilt outside the timed part
  eventId = 347;
  eventTime = t.eventTime;
  std::vector<std::uint8_t> pixel;
  ReadBackBufferPixels(0, 0, 1, 1, pixel);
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

bool StartScene() {
  if (session) return true;
  session = new ReplaySession;
  std::string error;
  ReplaySetup setup;
  setup.dataFolder = GAME_DEMO_DIR;
  setup.saveFile = std::string(GAME_DEMO_DIR) + "/replays/party_warp.sav";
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

void BM_PartyWarpFlashStep(benchmark::State& state) {
  if (!Ready(state)) return;
  int spawned = 0;
  for (auto _ : state) {
    state.PauseTiming();
    LayBack(atFlash);
    state.ResumeTiming();
    RunPartyWarpScene(347, 550);
    state.PauseTiming();
    spawned = CountLiveEffects() - atFlash.liveEffects;
    state.ResumeTiming();
  }
  if (spawned < 350) {
    state.SkipWithError("the flash did not spawn its 350 sparks");
    return;
  }
  state.counters["live_before"] = atFlash.liveEffects;
  state.counters["per_spark"] = benchmark::Counter(350, benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}
BENCHMARK(BM_PartyWarpFlashStep)->Unit(benchmark::kMicrosecond);

// RunFrame with the skip ramp past 260 runs 100 whole sub-steps.
void BM_PartyWarpSkipFrameInBurst(benchmark::State& state) {
  if (!Ready(state)) return;
  std::int64_t passes = 0, frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    LayBack(inBurst);
    skipRamp = 300;
    state.ResumeTiming();
    const int before = passCounter;
    RunFrame();
    passes += passCounter - before;
    frames += 1;
  }
  if (passes != 100 * frames || eventTime < 980) {
    state.SkipWithError("not 100 passes of the burst a frame");
    return;
  }
  state.counters["live_before"] = inBurst.liveEffects;
  state.counters["share_of_16.67ms"] =
      benchmark::Counter(0.01667, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PartyWarpSkipFrameInBurst)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  delete session;
  benchmark::Shutdown();
  return 0;
}
