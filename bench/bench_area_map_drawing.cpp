// The area map on a full 25 x 18 area, every room visited, with 32 markers:
// microseconds per call of the pause page's whole map, and five calls (the
// corner map and the four pause panels) as a share of 16.7 ms.
#include <cstring>

#include "bench_support.h"
#include "core/frame_dispatcher.h"
#include "hud/hud.h"
#include "resources/area_map.h"
#include "resources/save_files.h"

namespace {

bool started = false;

void FillArea() {
  currentArea = 3;
  viewMap = 3;
  worldHeld = 1;  // the pause holds the world: markers shown
  for (int x = 0; x < ROOM_COLUMNS; ++x) {
    for (int y = 0; y < ROOM_ROWS; ++y) {
      const int type = 2 + (x + y) % 3;
      areaMap.roomTypes[x][y] = storedRoomTypes[3][x][y] = static_cast<std::int16_t>(type);
      areaMap.roomMusic[x][y] = storedRoomMusic[3][x][y] = static_cast<std::int16_t>(1 + (x * 7 + y) % 31);
      saveRecord.roomMarks[3][x][y] = 1 + (x + 2 * y) % 14;
    }
  }
  for (int k = 0; k < 32; ++k) {
    saveRecord.markerArea[k] = 3;
    saveRecord.markerRoomX[k] = 1 + k % 24;
    saveRecord.markerRoomY[k] = 1 + k % 17;
    saveRecord.markerTodo[k] = k;
  }
  mapReveal = 1.0;
  entityTable[0].x = 5 * 1280 + 100;
  entityTable[0].y = 4 * 720 + 100;
}

void BM_AreaMapWholeArea(benchmark::State& state) {
  if (!StartBenchKit(started)) {
    state.SkipWithError("the kit or the demo data is missing");
    return;
  }
  FillArea();
  int drawn = 0;
  TimeFrames(state, true, [&] {
    DrawAreaMap(300, 180, 0, 0, 17.0, 0, 0);
    ++drawn;
  });
  if (mapShownArea != 3 || drawn == 0) state.SkipWithError("the map did not show the filled area");
}

void BM_AreaMapFiveCallsAFrame(benchmark::State& state) {
  if (!StartBenchKit(started)) {
    state.SkipWithError("the kit or the demo data is missing");
    return;
  }
  FillArea();
  TimeFrames(state, true, [] {
    DrawAreaMap(1154, 638, 2, 1, 22.0, 0, 0);
    for (int panel = 0; panel < 4; ++panel) DrawAreaMap(300 + 1108 * (panel > 0), 180, 0, 0, 17.0, 0, 0);
  });
  if (mapShownArea != 3) state.SkipWithError("the map did not show the filled area");
}

BENCHMARK(BM_AreaMapWholeArea)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AreaMapFiveCallsAFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksThenShutDown(argc, argv, started); }
