// A full dialogue line of 256 double-byte characters drawn with a kit font
// whose glyphs are already in its atlas: the time per iteration is the time
// per line, in microseconds.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "bench_run.h"
#include "core/text_drawing.h"
#include "kit/kit.h"
#include "resources/fonts.h"
#include "resources/text_tables.h"

namespace {

struct HeadlessKitForBench {
  bool ok = false;
  HeadlessKitForBench() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "opengles2", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SetWindowTitle(("Velmora Bench " + std::to_string(getpid())).c_str());
    SetFramePacing(false);
    ok = InitialiseKit() == 0;
  }
  ~HeadlessKitForBench() {
    if (ok) ShutDownKit();
  }
};

// 256 Big5 characters cycling through 64 different ones, as a line of a
// dialogue script does.
std::string DialogueLine() {
  std::string line;
  for (int i = 0; i < 256; ++i) {
    line += static_cast<char>(0xA4 + (i % 8));
    line += static_cast<char>(0x40 + (i * 7) % 63);
  }
  return line;
}

void BM_DialogueLineWarmCache(benchmark::State& state) {
  HeadlessKitForBench kit;
  if (!kit.ok) {
    state.SkipWithError("the headless kit did not start");
    return;
  }
  // The dialogue font of the Chinese table: size 26, thickness 9, with an edge.
  language = LANGUAGE_CHINESE;
  fontHandles[0] = CreateFontToHandle("WenQuanYi Micro Hei", 26, 9, 35, LANGUAGE_CHINESE);
  const std::string line = DialogueLine();
  auto drawLine = [&] { DrawFontText(line.c_str(), 40, 500, 0, 0, 255, 255, 255, 0); };
  drawLine();  // warms the glyph atlas
  int lines = 0;
  for (auto _ : state) {
    drawLine();
    if (++lines % 32 == 0) {
      state.PauseTiming();
      PresentBackBuffer();  // hands the queued draws to the renderer
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_DialogueLineWarmCache)->Unit(benchmark::kMicrosecond);

}  // namespace

GAME_BENCHMARK_MAIN()
