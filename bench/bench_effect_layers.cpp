// The effect renderer's share of a frame: the fifteen layer passes over a
// table of 2,998 live effects spread over the layer keys and the visuals of
// the shared sheet, per drawn effect and as a share of 16.7 ms; and the same
// passes over an empty table (the scan alone). The sprites lie off the back
// buffer, so the figure is the CPU side of the renderer.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_run.h"
#include "core/frame_dispatcher.h"
#include "effects/effect_visuals.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "hud/hud.h"
#include "kit/kit.h"
#include "png_writer.h"
#include "world/world.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60;
constexpr int kKeys[15] = {-1, 0, 8, 1, 12, 2, 3, 5, 4, 10, 7, 6, 11, 9, 13};
// Plain and conditional visuals of the shared sheet.
constexpr int kVisuals[8] = {66, 21, 22, 89, 97, 137, 163, 169};

bool started = false;

bool StartKit() {
  if (started) return true;
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_RENDER_DRIVER", "opengles2", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("velmora-bench-" + std::to_string(getpid()));
  fs::create_directories(dir / "pack/gfx/obj/eff");
  const std::vector<std::uint8_t> sheet(1116 * 640 * 4, 200);
  if (!WritePngFile((dir / "pack/gfx/obj/eff/effect_a.png").string(), 1116, 640, sheet)) return false;
  fs::current_path(dir);
  SetWindowTitle(("Velmora Bench " + std::to_string(getpid())).c_str());
  SetFramePacing(false);
  if (InitialiseKit() != 0) return false;
  ResetWorld(1);
  BuildRainbowTable();
  gameMode = GAME_MODE_PLAY;
  started = true;
  return true;
}

void FillTable(bool live) {
  std::memset(effectTable, 0, sizeof(EffectRecord) * EFFECT_SLOTS);
  InvalidateEffectSlotIndex();
  frame = 10;
  if (!live) return;
  for (int k = 0; k < NO_EFFECT - 1; ++k) {
    EffectRecord& e = effectTable[k];
    e.type = 21;
    e.visual = kVisuals[k % 8];
    e.layer = kKeys[k % 15];
    e.spawnFrame = 1;
    e.x = -4000;  // off the back buffer
    e.y = -4000;
    e.size = 1.0;
    e.sizeY = -10000;
    e.life = 200;
    e.owner = -1;
    e.age = k % 30;
  }
}

void DrawLayers(benchmark::State& state, bool live) {
  if (!StartKit()) {
    state.SkipWithError("the kit did not start");
    return;
  }
  FillTable(live);
  int liveEffects = 0;
  for (int k = 0; k < EFFECT_SLOTS; ++k) liveEffects += effectTable[k].type > 0 ? 1 : 0;
  if (live && liveEffects != NO_EFFECT - 1) {
    state.SkipWithError("the effect table is not full");
    return;
  }
  for (auto _ : state) {
    for (int key : kKeys) DrawEffectLayer(key);
    // Keep the one-shot visuals from ending the table's effects.
    state.PauseTiming();
    for (int k = 0; live && k < NO_EFFECT - 1; ++k) effectTable[k].life = 200;
    state.ResumeTiming();
  }
  if (live) {
    state.counters["nsPerEffect"] = benchmark::Counter(
        (NO_EFFECT - 1) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  }
  state.counters["shareOfFrame"] =
      benchmark::Counter(kFrameSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_EffectLayersFullTable(benchmark::State& state) { DrawLayers(state, true); }
void BM_EffectLayersEmptyTable(benchmark::State& state) { DrawLayers(state, false); }

BENCHMARK(BM_EffectLayersFullTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EffectLayersEmptyTable)->Unit(benchmark::kMicrosecond);

}  // namespace

GAME_BENCHMARK_MAIN()
