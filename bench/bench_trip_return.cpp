// The cost of the gathering at the gate while a skip races it: one displayed
// frame (RunFrame, 100 whole sub-steps) inside the stretch where the scene
// runs four times as fast, with its three motes a step, the member loop over
// the party of the longest trip walking in, and the guide. Against the
// 16.67 ms of a frame; it reports, it never fails on a figure, but it fails
// when the frame it measures is not inside that stretch.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_support.h"
#include "bench_world.h"
#include "core/frame_dispatcher.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "kit/kit.h"
#include "replay_session.h"
#include "resources/save_files.h"

namespace {

ReplaySession* session = nullptr;

// The world at the first step of the fast stretch, laid back before each frame.
struct Start {
  std::vector<EntityRecord> entities;
  std::vector<EffectRecord> effects;
  int time = 0;
};
Start start;

// Play from the demo's gate room with the party of trip 347, the gathering
// chained into and played (unskipped) up to the fast stretch.
bool StartGathering() {
  if (session) return true;
  session = new ReplaySession;
  std::string error;
  ReplaySetup setup;
  setup.dataFolder = GAME_DEMO_DIR;
  setup.saveFile = std::string(GAME_DEMO_DIR) + "/replays/trip_return.sav";
  setup.drawFrames = false;
  if (!session->Start(setup, error)) {
    std::fprintf(stderr, "bench_trip_return: %s\n", error.c_str());
    return false;
  }
  for (int f = 0; f < 600 && (modeTimer < 12 || IsWorldFrozen()); ++f) session->Step(1);
  saveRecord.chainedEvent = 347;
  for (int k = 0; k < 7; ++k) saveRecord.roster[k] = k + 3;
  const EntityRecord& heroine = entityTable[HEROINE_SLOT];
  SpawnEntity(1011, static_cast<int>(heroine.x) + 384, static_cast<int>(heroine.y), 4);
  eventId = 119;
  eventTime = 1;
  for (int f = 0; f < 2000 && eventId == 119 && eventTime < 491; ++f) session->Step(1);
  if (eventId != 119 || eventTime < 491 || eventTime > 495) return false;
  start.entities.assign(entityTable, entityTable + ENTITY_SLOTS);
  start.effects.assign(effectTable, effectTable + EFFECT_SLOTS);
  start.time = eventTime;
  return true;
}

void LayBack() {
  std::memcpy(entityTable, start.entities.data(), sizeof(EntityRecord) * ENTITY_SLOTS);
  std::memcpy(effectTable, start.effects.data(), sizeof(EffectRecord) * EFFECT_SLOTS);
  InvalidateEffectSlotIndex();
  (void)FindFreeEffectSlot();  // rebuilt outside the timed part
  eventId = 119;
  eventTime = start.time;
  skipRamp = 300;
}

void BM_GatheringSkipFrame(benchmark::State& state) {
  if (!StartGathering()) {
    state.SkipWithError("the gathering could not be reached in play");
    return;
  }
  std::int64_t passes = 0, frames = 0;
  bool inside = true;
  int effectsAtEnd = 0;
  for (auto _ : state) {
    state.PauseTiming();
    LayBack();
    state.ResumeTiming();
    const int before = passCounter;
    RunFrame();
    passes += passCounter - before;
    frames += 1;
    state.PauseTiming();
    inside = inside && eventId == 119 && eventTime > 491 && eventTime < 1190;
    effectsAtEnd = CountLiveEffects();
    state.ResumeTiming();
  }
  if (!inside || passes != 100 * frames) {
    state.SkipWithError("the frame did not run 100 passes inside the fast stretch");
    return;
  }
  int members = 0;
  for (int slot = 5; slot <= 96; ++slot) members += entityTable[slot].typeCode > 0 ? 1 : 0;
  state.counters["members"] = members;
  state.counters["effectsAtEnd"] = effectsAtEnd;
  state.counters["share_of_16.67ms"] = benchmark::Counter(
      static_cast<double>(frames) * 16.67e-3, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GatheringSkipFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const bool kitStartedHere = false;  // the session starts the kit and shuts it down
  const int result = RunBenchmarksThenShutDown(argc, argv, kitStartedHere);
  delete session;
  return result;
}
