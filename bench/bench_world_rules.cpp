// The per-step rules of play with full tables, as a share of a 16.7 ms
// frame: one step of the world rules and the town-member rules, and the 100
// steps of a frame while a cutscene skip races. Full tables: every entity
// slot in use, every effect slot live (so the weather's flakes find no room),
// every member who can join in the town roster, the item radar owned on a plane where every cell holds
// an item still to be found, every tint layer and ambient overlay easing.
// It reports, it never fails on a figure; it fails when the world it steps
// is not the one it names.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench_run.h"
#include "bench_support.h"
#include "bench_world.h"
#include "core/frame_dispatcher.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "hud/hud.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

constexpr int kRadarItem = 30;

void FillEntities() {
  for (int slot = 1; slot < ENTITY_SLOTS; ++slot) {
    EntityRecord& e = entityTable[slot];
    e.typeCode = 1099;
    e.active = 1;
    e.hp = 100;
    e.x = 640 + 8 * slot;
    e.y = 600;
  }
}

void FillEffects() {
  for (int slot = 0; slot < EFFECT_SLOTS; ++slot) {
    effectTable[slot].type = 95;
    effectTable[slot].visual = 166;
    effectTable[slot].life = 1000000;
  }
  InvalidateEffectSlotIndex();
}

void FillItemPlane() {
  for (int c = 0; c < AREA_COLUMNS; ++c) {
    for (int r = 0; r < AREA_ROWS; ++r) areaMap.itemPlane[c][r] = static_cast<std::int16_t>(40 + (c + r) % 400);
  }
  for (int id = 40; id < 440; ++id) saveRecord.items[id] = 0;
  saveRecord.items[kRadarItem] = 1;
}

// Story progress where no rule starts an event or opens a card: the help
// cards of progress already given, the opening long past.
void SetStoryPlay() {
  saveRecord.chapter = 3;
  saveRecord.runTime = 100000;
  saveRecord.playTime = 100000;
  // Every story event done (but the town flashback, which would stand the
  // town's rules still), so every member who can join has joined.
  for (int id = 256; id <= 767; ++id) SetEventFlag(id);
  ClearEventFlag(415);
  for (int& timer : saveRecord.statusTimers) timer = 1 << 30;
  currentArea = 1;
  saveRecord.area = 1;
  modeTimer = 1000;
  roomTime = 1000;
  upperGradientAlpha = 255;
  ambientOverlay = 6;
  for (TintFade* layer : {&hue1Tint[0], &hue1Tint[1], &hue1Tint[2], &hueTint, &fhueTint}) {
    layer->targetAlpha = 255;
    layer->steps = 1;
  }
  tileFadeTarget = 255;
  countdownTimer = 1 << 30;
  countdownStart = 1 << 30;
  entityTable[HEROINE_SLOT].x = 250 * 64 + 10;
  entityTable[HEROINE_SLOT].y = 100 * 64 + 50;
}

// The world as named, or the reason it is not.
const char* PrepareFullWorld() {
  StartBenchWorld();
  entityTable[HEROINE_SLOT].typeCode = 1;
  FillEntities();
  FillEffects();
  FillItemPlane();
  SetStoryPlay();
  UpdateStageRules();
  for (int k = 0; k < 40; ++k) UpdateTownMembers();  // one member joins a step
  for (int slot = 0; slot < ENTITY_SLOTS; ++slot) {
    if (entityTable[slot].typeCode <= 0) return "an entity slot is free";
  }
  for (int slot = 0; slot < EFFECT_SLOTS; ++slot) {
    if (effectTable[slot].type <= 0) return "an effect slot is free";
  }
  if (radarLevel != 5) return "the radar does not see the item plane";
  if (eventId != 0) return "a rule started an event";
  if (helpCardId != 0) return "a rule opened a help card";
  if (CountNpcsInTown() != 23) return "the town roster does not hold the 23 members who can join";
  return nullptr;
}

void RuleSteps(benchmark::State& state, int steps) {
  if (const char* wrong = PrepareFullWorld()) {
    state.SkipWithError(wrong);
    return;
  }
  const int roomTimeBefore = roomTime;
  std::int64_t stepped = 0;
  TimeFrames(state, false, [steps, &stepped] {
    for (int k = 0; k < steps; ++k) {
      UpdateStageRules();
      UpdateTownMembers();
    }
    stepped += steps;
    benchmark::DoNotOptimize(radarLevel);
  });
  if (roomTime - roomTimeBefore != stepped) state.SkipWithError("the rules did not run every step");
  if (eventId != 0 || helpCardId != 0) state.SkipWithError("a rule started an event or a card meanwhile");
}

void BM_WorldRulesStepFullTables(benchmark::State& state) { RuleSteps(state, 1); }
void BM_WorldRulesSkipFrameFullTables(benchmark::State& state) { RuleSteps(state, 100); }
BENCHMARK(BM_WorldRulesStepFullTables);
BENCHMARK(BM_WorldRulesSkipFrameFullTables);

}  // namespace

GAME_BENCHMARK_MAIN()
