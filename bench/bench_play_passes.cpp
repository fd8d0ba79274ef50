// The cost of play on the demo area. With the tables full (99 entities and
// as many effects as the spawner takes, made once play runs, not while the
// world is still held and every spawn refused): one logic pass (the logic of
// a sub-step and the effect update), one drawn frame's passes (the world and
// overlay passes) and a cutscene-skip frame (100 logic passes); and a
// cutscene-skip frame of the demo area as play makes it (the room's own
// entities, boss 1014's laser fan running). Each measurement starts from the
// same tables. Last, a displayed frame of a skipped cutscene (100 whole
// sub-steps with an event running past the skip ramp), and the undrawn draw
// passes of such a sub-step in an empty room. The goal is 100 logic passes
// within one 16.67 ms frame; this
// reports, it never fails on a figure, but it fails when the tables it
// measures are not the ones it names.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_run.h"
#include "boss_fire_phases.h"
#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "effect_behaviours/effect_behaviours.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entities/motion_operations.h"
#include "events/events.h"
#include "events/timelines.h"
#include "kit/kit.h"
#include "kit/kit_draw_skip.h"
#include "replay_session.h"
#include "resources/save_files.h"

namespace {

ReplaySession* session = nullptr;

// Ordinary enemies of several families, spread over the start room.
constexpr int kTypes[] = {1001, 1097, 1098, 1099, 1101, 1102, 1103, 1104, 1106, 1107, 1108};

int CountLiveEffects() {
  int live = 0;
  for (int slot = 0; slot < EFFECT_SLOTS; ++slot) live += effectTable[slot].type > 0 ? 1 : 0;
  return live;
}

// The tables a measurement starts from.
struct Tables {
  std::vector<EntityRecord> entities;
  std::vector<EffectRecord> effects;
  int liveEntities = 0;
  int liveEffects = 0;
};
Tables fight;  // the entities the room spawned, a boss's barrage running
Tables full;   // 99 entities, every effect slot the spawner gives

Tables Keep() {
  Tables t;
  t.entities.assign(entityTable, entityTable + ENTITY_SLOTS);
  t.effects.assign(effectTable, effectTable + EFFECT_SLOTS);
  for (const EntityRecord& e : t.entities) t.liveEntities += e.typeCode > 0 ? 1 : 0;
  t.liveEffects = CountLiveEffects();
  return t;
}

// Also sends out the draws the behaviours made since (the laser fan draws
// its beams from its step), as a frame's presentation would: they are not
// queued up measurement on measurement.
void LayBack(const Tables& t) {
  std::memcpy(entityTable, t.entities.data(), sizeof(EntityRecord) * ENTITY_SLOTS);
  std::memcpy(effectTable, t.effects.data(), sizeof(EffectRecord) * EFFECT_SLOTS);
  InvalidateEffectSlotIndex();
  (void)FindFreeEffectSlot();  // rebuilt outside the timed part
  std::vector<std::uint8_t> pixel;
  ReadBackBufferPixels(0, 0, 1, 1, pixel);
}

// Boss 1014 beside the heroine at the first fire step of its laser fan.
void StartTheFight() {
  saveRecord.difficulty = 5;
  const EntityRecord& heroine = entityTable[HEROINE_SLOT];
  const int slot = SpawnEntity(1014, TruncToInt(heroine.x + 300), TruncToInt(heroine.y - 200), FIRST_SPAWN_SLOT);
  if (EntityRecord* boss = EntityPtr(slot)) EnterLaserFanFireStep(*boss);
}

void FillTheTables() {
  const EntityRecord& heroine = entityTable[HEROINE_SLOT];
  for (int i = 0;; ++i) {
    const int slot = SpawnEntity(kTypes[i % 11], static_cast<int>(heroine.x) + 64 * (i % 16),
                                 static_cast<int>(heroine.y) - 64 * (i / 16), 4);
    if (slot < 0) break;
    if (EntityRecord* e = EntityPtr(slot)) e->active = 1;
  }
  // The slots the spawner never fills: the player side's and the two last.
  for (int slot : {1, 2, 3, 97, 98}) {
    if (EntityRecord* e = EntityPtr(slot)) {
      if (e->typeCode > 0) continue;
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
}

bool StartPlay() {
  if (session) return true;
  session = new ReplaySession;
  std::string error;
  ReplaySetup setup;
  setup.dataFolder = GAME_DEMO_DIR;
  // A new game's place past its opening (a new story game plays it first).
  setup.saveFile = std::string(GAME_DEMO_DIR) + "/replays/start.sav";
  if (!session->Start(setup, error)) {
    std::fprintf(stderr, "bench_play_passes: %s\n", error.c_str());
    return false;
  }
  // The room change that starts play holds the world and the mode frames for
  // its first frames (a spawn then is refused); the heroine is on her start
  // tile from mode frame 5, and by 12 the room has settled.
  for (int f = 0; f < 600 && (modeTimer < 12 || IsWorldFrozen()); ++f) session->Step(1);
  StartTheFight();
  for (int f = 0; f < 30; ++f) {
    entityTable[HEROINE_SLOT].hp = entityTable[HEROINE_SLOT].maxHp;
    session->Step(1);
  }
  fight = Keep();
  FillTheTables();
  full = Keep();
  return true;
}

// False (and the benchmark marked failed) when the game could not start or
// the tables are not what the benchmark names.
bool Ready(benchmark::State& state, const Tables& t, bool mustBeFull) {
  if (!StartPlay()) {
    state.SkipWithError("the game could not start");
    return false;
  }
  if (t.liveEffects == 0) {
    state.SkipWithError("no effects: the spawns were refused");
    return false;
  }
  if (mustBeFull && (t.liveEntities != ENTITY_SLOTS || t.liveEffects < NO_EFFECT - 1)) {
    state.SkipWithError("the tables are not full");
    return false;
  }
  return true;
}

// The tables each measurement starts from, and the effects left at its end.
void Report(benchmark::State& state, const Tables& t) {
  state.counters["entities"] = t.liveEntities;
  state.counters["effects"] = t.liveEffects;
  state.counters["effectsAtEnd"] = CountLiveEffects();
}

void BM_LogicPassFullTables(benchmark::State& state) {
  if (!Ready(state, full, true)) return;
  int passes = 0;
  for (auto _ : state) {
    // Laid back now and then, before the effects thin out.
    if (passes++ % 20 == 0) {
      state.PauseTiming();
      LayBack(full);
      state.ResumeTiming();
    }
    RunLogicPass();
    UpdateEffects();
  }
  Report(state, full);
}
BENCHMARK(BM_LogicPassFullTables)->Unit(benchmark::kMicrosecond);

void BM_DrawPassesFullTables(benchmark::State& state) {
  if (!Ready(state, full, true)) return;
  LayBack(full);
  for (auto _ : state) {
    drawSubStep = 1;
    RunWorldDrawPass();
    RunOverlayPass();
    PresentBackBuffer();  // the renderer's work is done here
  }
  Report(state, full);
}
BENCHMARK(BM_DrawPassesFullTables)->Unit(benchmark::kMillisecond);

// A frame while a cutscene is skipped: 100 logic passes. Within 16.67 ms
// is the goal. Alone in a function of its own, so an instruction count
// (callgrind) can name it.
[[gnu::noinline]] void MeasuredSkipFrame() {
  for (int pass = 0; pass < 100; ++pass) {
    RunLogicPass();
    UpdateEffects();
  }
}

void CutsceneSkipFrame(benchmark::State& state, const Tables& t, bool mustBeFull) {
  if (!Ready(state, t, mustBeFull)) return;
  for (auto _ : state) {
    state.PauseTiming();
    LayBack(t);
    state.ResumeTiming();
    MeasuredSkipFrame();
  }
  Report(state, t);
}

void BM_CutsceneSkipFrameFullTables(benchmark::State& state) { CutsceneSkipFrame(state, full, true); }
BENCHMARK(BM_CutsceneSkipFrameFullTables)->Unit(benchmark::kMillisecond);

// The demo area as play makes it: the room's own entities and a boss's
// laser fan running.
void BM_CutsceneSkipFrameDemoFight(benchmark::State& state) { CutsceneSkipFrame(state, fight, false); }
BENCHMARK(BM_CutsceneSkipFrameDemoFight)->Unit(benchmark::kMillisecond);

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
  if (!Ready(state, fight, false)) return;
  LayBack(fight);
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
  Report(state, fight);
}
BENCHMARK(BM_SkippedCutsceneFrame)->Unit(benchmark::kMillisecond);

// The draw passes of one sub-step of a skipped cutscene in the start room
// with no entity but the heroine's party and no effect: drawn nothing, so
// the figure is what an undrawn pass costs the game's thread. Alone in a
// function of its own, so an instruction count (callgrind) can name it.
[[gnu::noinline]] void MeasuredUndrawnDrawPasses() {
  drawSubStep = 1;
  RunWorldDrawPass();
  RunOverlayPass();
}

void BM_UndrawnDrawPassEmptyRoom(benchmark::State& state) {
  if (!Ready(state, fight, false)) return;
  LayBack(fight);
  for (int slot = FIRST_SPAWN_SLOT; slot < ENTITY_SLOTS; ++slot) entityTable[slot] = EntityRecord{};
  for (int slot = 0; slot < EFFECT_SLOTS; ++slot) effectTable[slot] = EffectRecord{};
  InvalidateEffectSlotIndex();
  const EventCase held = SetEventCase(256, LoopingScene);
  eventId = 256;
  eventTime = 100;
  skipRamp = 300;
  SetDrawingSkipped(true);
  const bool skipping = IsSkippingCutscene();
  for (auto _ : state) MeasuredUndrawnDrawPasses();
  SetDrawingSkipped(false);
  eventId = 0;
  skipRamp = 0;
  SetEventCase(256, held);
  if (!skipping || CountLiveEffects() != 0) {
    state.SkipWithError("not an empty room under a skip");
    return;
  }
}
BENCHMARK(BM_UndrawnDrawPassEmptyRoom)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  const int status = RunBenchmarks(argc, argv);
  delete session;
  return status;
}
