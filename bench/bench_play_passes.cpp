// The cost of play on the demo area with the tables full (99 entities and as
// many effects as the spawner takes): one logic pass (the logic of a sub-step
// and the effect update), one drawn frame's passes (the world and overlay
// passes), a cutscene-skip frame (100 logic passes), and a displayed frame
// of a skipped cutscene (100 whole sub-steps with an event running past the
// skip ramp). The goal is 100 logic passes within one 16.67 ms frame; this
// reports, it never fails on a figure.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/frame_dispatcher.h"
#include "effect_behaviours/effect_behaviours.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entities/motion_operations.h"
#include "events/events.h"
#include "events/timelines.h"
#include "kit/kit.h"
#include "replay_session.h"

namespace {

ReplaySession* session = nullptr;

// Ordinary enemies of several families, spread over the start room.
constexpr int kTypes[] = {1001, 1097, 1098, 1099, 1101, 1102, 1103, 1104, 1106, 1107, 1108};

int CountLiveEffects() {
  int live = 0;
  for (int slot = 0; slot < EFFECT_SLOTS; ++slot) live += effectTable[slot].type > 0 ? 1 : 0;
  return live;
}

bool StartPlay() {
  if (session) return true;
  session = new ReplaySession;
  std::string error;
  ReplaySetup setup;
  setup.dataFolder = GAME_DEMO_DIR;
  if (!session->Start(setup, error)) {
    std::fprintf(stderr, "bench_play_passes: %s\n", error.c_str());
    return false;
  }
  session->Step(10);  // the heroine is on her start tile from mode frame 5
  const EntityRecord& heroine = entityTable[0];
  int made = 0;
  for (int i = 0; made < 97; ++i) {
    const int slot = SpawnEntity(kTypes[i % 11], static_cast<int>(heroine.x) + 64 * (i % 16),
                                 static_cast<int>(heroine.y) - 64 * (i / 16), 4);
    if (slot < 0) break;
    if (EntityRecord* e = EntityPtr(slot)) e->active = 1;
    ++made;
  }
  // The slots the spawner never fills: the player side's and the two last.
  for (int slot : {1, 2, 3, 97, 98}) {
    if (EntityRecord* e = EntityPtr(slot)) {
      *e = EntityView(4);
      e->x += 32 * slot;
    }
  }
  for (int i = 0; i < EFFECT_SLOTS; ++i) {
    if (SpawnEffect(1.0, -1, 0, heroine.x + (i % 40) * 24, heroine.y - (i / 40) * 8, 1.0, 1.0, i % 360, 255, 2, 2,
                    0, 15, 0, 0, 0, 0) < 0) {
      break;
    }
  }
  return true;
}

// False (and the benchmark marked failed) when the game could not start.
bool Ready(benchmark::State& state) {
  if (StartPlay()) return true;
  state.SkipWithError("the game could not start");
  return false;
}

void Report(benchmark::State& state) {
  int live = 0;
  for (int slot = 0; slot < ENTITY_SLOTS; ++slot) live += entityTable[slot].typeCode > 0 ? 1 : 0;
  state.counters["entities"] = live;
  state.counters["effects"] = CountLiveEffects();
}

void BM_LogicPass(benchmark::State& state) {
  if (!Ready(state)) return;
  for (auto _ : state) {
    RunLogicPass();
    UpdateEffects();
  }
  Report(state);
}
BENCHMARK(BM_LogicPass)->Unit(benchmark::kMicrosecond);

void BM_DrawPasses(benchmark::State& state) {
  if (!Ready(state)) return;
  for (auto _ : state) {
    drawSubStep = 1;
    RunWorldDrawPass();
    RunOverlayPass();
    PresentBackBuffer();  // the renderer's work is done here
  }
  Report(state);
}
BENCHMARK(BM_DrawPasses)->Unit(benchmark::kMillisecond);

// A frame while a cutscene is skipped: 100 logic passes. Within 16.67 ms
// is the goal.
void BM_CutsceneSkipFrame(benchmark::State& state) {
  if (!Ready(state)) return;
  for (auto _ : state) {
    for (int pass = 0; pass < 100; ++pass) {
      RunLogicPass();
      UpdateEffects();
    }
  }
  Report(state);
}
BENCHMARK(BM_CutsceneSkipFrame)->Unit(benchmark::kMillisecond);

// A scene that never ends: it looks its actor up every step, as timelines
// do, and loops back from step 400 to 100.
void LoopingScene(int t) {
  const int actor = FindEntityByType(1043);
  if (actor != NO_ENTITY) FacePlayer(actor);
  if (t == 400) eventTime = 100;
}

// One displayed frame of a skipped cutscene: RunFrame with the event running
// and its skip ramp past 260 runs 100 whole sub-steps (the world and overlay
// passes drawing nothing, the trigger tiles, the director with the scene,
// the world rules, the entity driver, the effect update). The counter is
// the cost of one of them.
void BM_SkippedCutsceneFrame(benchmark::State& state) {
  if (!Ready(state)) return;
  const EventCase held = SetEventCase(256, LoopingScene);
  // The enemies of the benchmarks before may have worn her down; the event
  // keeps her safe from here on.
  entityTable[HEROINE_SLOT].hp = 100;
  eventId = 256;
  eventTime = 100;
  std::int64_t passes = 0, frames = 0;
  for (auto _ : state) {
    skipRamp = 300;
    const int before = passCounter;
    RunFrame();
    passes += passCounter - before;
    frames += 1;
  }
  const bool measured = eventId == 256 && passes == 100 * frames;
  eventId = 0;
  SetEventCase(256, held);
  if (!measured) {
    state.SkipWithError("not 100 passes a frame with the event running");
    return;
  }
  state.counters["per_pass"] =
      benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  Report(state);
}
BENCHMARK(BM_SkippedCutsceneFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  delete session;
  benchmark::Shutdown();
  return 0;
}
