// The cost of one frame of the room passes (tiles, outlines, lights,
// decorations, markers, block triggers, water) on a map whose every plane
// and code is filled around the view: (a) during a cutscene skip, when the
// kit draws nothing, so the figure is the CPU side of the passes; (b) drawn
// at 1280 x 720 on the headless renderer. Each reports microseconds per
// frame and the share of a 16.7 ms frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_run.h"
#include "core/frame_dispatcher.h"
#include "core/sprite_drawing.h"
#include "entities/entities.h"
#include "events/events.h"
#include "kit/kit.h"
#include "picture_files.h"
#include "resources/area_map.h"
#include "resources/graphic_slots.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

// The sheets the passes cut, as large as their cells need.
struct Sheet {
  int slot, width, height;
};
constexpr Sheet kSheets[] = {{2, 512, 32},   {3, 1024, 64},   {5, 192, 128},  {16, 2112, 64},  {18, 3840, 756},
                             {21, 704, 704}, {25, 300, 28},   {35, 192, 32},  {43, 1792, 1408}, {74, 1088, 2112},
                             {78, 1920, 64}, {79, 128, 72},   {148, 1280, 832}, {163, 3008, 320}, {190, 704, 576},
                             {198, 960, 320}, {221, 240, 600}};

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
  for (const Sheet& sheet : kSheets) {
    char path[256];
    if (!GetGraphicSlotPath(sheet.slot, path, sizeof path)) continue;
    fs::create_directories((dir / path).parent_path());
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(sheet.width) * sheet.height * 4, 200);
    std::ofstream(dir / path, std::ios::binary) << EncodeTgaBytes(sheet.width, sheet.height, pixels, 32, false, true);
  }
  fs::current_path(dir);
  SetWindowTitle(("Velmora Bench " + std::to_string(getpid())).c_str());
  SetFramePacing(false);
  if (InitialiseKit() != 0) return false;
  ResetWorld(1);
  started = true;
  return true;
}

// Every plane and code of the room passes over the view and around it.
void FillMap() {
  static const int codes[] = {3,   6,   7,   10,  32,  39,  40,  41,  43,  64,  65,   66,   67,   68,  71,
                              77,  108, 110, 111, 112, 160, 176, 224, 235, 236, 237,  238,  239,  5500, 5513,
                              5515, 5520, 5530, 5540, 5541, 5558, 5561, 5564, 5570};
  std::memset(&areaMap, 0, sizeof areaMap);
  std::memset(brokenBlocks, 0, sizeof brokenBlocks);
  int k = 0;
  for (int c = 0; c < 80; ++c) {
    for (int r = 0; r < 50; ++r, ++k) {
      for (auto& plane : areaMap.tilePlanes) plane[c][r] = static_cast<std::int16_t>(1 + k % 60);
      areaMap.eventPlane[c][r] = static_cast<std::int16_t>(codes[k % (sizeof codes / sizeof codes[0])]);
      areaMap.collisionPlane[c][r] = static_cast<std::int16_t>(k % 3);
      areaMap.itemPlane[c][r] = static_cast<std::int16_t>(k % 7 == 0 ? 1 + k % 500 : 0);
      if (k % 5 == 0) brokenBlocks[c][r] = 1;
    }
  }
  saveRecord.waterLevel = 900;
  for (int id = 256; id < 768; ++id) saveRecord.eventFlags[id - 256] = 1;
}

void RoomFrame() {
  frame += 1;
  sFrame += 1;
  DrawDecorations(4);
  DrawRoomTiles();
  DrawDecorations(2);
  DrawLightSources(2);
  DrawForegroundTiles();
  DrawWaterSurface();
  DrawLightSources(1);
  DrawDecorations(3);
}

void RunRoomFrames(benchmark::State& state, bool skipping) {
  if (!StartKit()) {
    state.SkipWithError("the kit did not start");
    return;
  }
  FillMap();
  gameMode = GAME_MODE_PLAY;
  camX = -20 * 64;
  camY = -15 * 64 + 8;
  entityTable[0].x = 40 * 64;
  entityTable[0].y = 24 * 64;
  // A skip that draws nothing: the frames are the passes' own work.
  skipRamp = skipping ? 300 : 0;
  eventId = skipping ? 1 : 0;
  std::int64_t frames = 0;
  const std::int64_t start = GetMonotonicNanoseconds();
  for (auto _ : state) {
    RoomFrame();
    if (!skipping) {
      std::vector<std::uint8_t> pixel;
      ReadBackBufferPixels(0, 0, 1, 1, pixel);  // waits for the renderer
    }
    ++frames;
  }
  const double us = static_cast<double>(GetMonotonicNanoseconds() - start) / 1000.0 / static_cast<double>(frames);
  state.counters["us_per_frame"] = us;
  state.counters["share_of_16.7ms"] = us / 16700.0;
  skipRamp = 0;
  eventId = 0;
}

void BM_RoomPassesCpuSide(benchmark::State& state) { RunRoomFrames(state, true); }
void BM_RoomPassesDrawn(benchmark::State& state) { RunRoomFrames(state, false); }

BENCHMARK(BM_RoomPassesCpuSide)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoomPassesDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  const int status = RunBenchmarks(argc, argv);
  if (started) ShutDownKit();
  std::error_code ignored;
  if (!scratch.empty()) std::filesystem::remove_all(scratch, ignored);
  return status;
}
