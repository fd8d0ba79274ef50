// The cost of one sprite through select, stage and draw on the real kit:
// (a) with the sprites off the back buffer, so the renderer does no pixel
// work and the figure is the CPU side; (b) on screen at 1280 x 720, so the
// headless renderer really rasterises them. Each reports nanoseconds per
// sprite and how many fit in one 16.7 ms frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_run.h"
#include "core/sprite_drawing.h"
#include "entities/entities.h"
#include "kit/kit.h"

namespace {

constexpr int kBatch = 1000;  // sprites between two waits for the renderer

// A 64 x 64 sprite sheet as an uncompressed TGA (the kit reads by content).
std::string SheetBytes() {
  std::string tga(18, '\0');
  tga[2] = 2;
  tga[12] = 64;
  tga[14] = 64;
  tga[16] = 32;
  tga[17] = 8;
  for (int i = 0; i < 64 * 64; ++i) tga += std::string{char(40), char(i % 200), char(220), char(200)};
  return tga;
}

bool started = false;
std::filesystem::path scratch;

bool StartKit() {
  if (started) return true;
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_RENDER_DRIVER", "opengles2", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("velmora-bench-" + std::to_string(getpid()));
  scratch = dir;
  fs::create_directories(dir / "pack/gfx/obj/main");
  std::ofstream(dir / "pack/gfx/obj/main/player_a.png", std::ios::binary) << SheetBytes();
  fs::current_path(dir);
  SetWindowTitle(("Velmora Bench " + std::to_string(getpid())).c_str());
  SetFramePacing(false);
  if (InitialiseKit() != 0) return false;
  ResetWorld(1);
  started = true;
  return true;
}

// Waits until the renderer has drawn everything queued.
void FinishDrawing() {
  std::vector<std::uint8_t> pixel;
  ReadBackBufferPixels(0, 0, 1, 1, pixel);
}

void DrawSprites(benchmark::State& state, double x0, double y0) {
  if (!StartKit()) {
    state.SkipWithError("the kit did not start");
    return;
  }
  std::int64_t sprites = 0;
  const std::int64_t start = GetMonotonicNanoseconds();
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) {
      SelectSpriteSource((i % 4) * 16, (i / 4 % 4) * 16, 16, 16, 0);
      StageSprite(x0 + (i * 37) % 1200, y0 + (i * 53) % 650, 2.0, -10000, (i % 360) * 0.0174533, i & 1, 1, 255, 1,
                  1);
      DrawStagedSprite(1, 0);
    }
    FinishDrawing();
    sprites += kBatch;
  }
  // Wall time: the headless renderer rasterises on threads of its own.
  const double nsPerSprite = static_cast<double>(GetMonotonicNanoseconds() - start) / static_cast<double>(sprites);
  state.counters["ns_per_sprite"] = nsPerSprite;
  state.counters["sprites_per_16.7ms"] = 16.7e6 / nsPerSprite;
}

void BM_SpriteCpuCost(benchmark::State& state) { DrawSprites(state, -5000, -5000); }
void BM_SpriteRasterised(benchmark::State& state) { DrawSprites(state, 20, 20); }

BENCHMARK(BM_SpriteCpuCost)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpriteRasterised)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const int status = RunBenchmarks(argc, argv);
  if (started) ShutDownKit();
  std::error_code ignored;
  if (!scratch.empty()) std::filesystem::remove_all(scratch, ignored);
  return status;
}
