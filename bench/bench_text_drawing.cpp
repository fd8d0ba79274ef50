// A full dialogue line of 256 double-byte characters drawn with a kit font
// whose glyphs are already in its atlas: the time per iteration is the time
// per line, in microseconds.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "kit/kit.h"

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
  int font = CreateFontToHandle("WenQuanYi Micro Hei", 26, 9, 35, 3);
  const std::string line = DialogueLine();
  // The text drawing walks a line one character at a time, as here.
  auto drawLine = [&] {
    int x = 0;
    for (std::size_t i = 0; i + 1 < line.size(); i += 2) {
      char piece[3] = {line[i], line[i + 1], '\0'};
      DrawTextWithFont(x % 1200, 100 + (x / 1200) * 30, piece, MakeColourValue(255, 255, 255), font);
      x += 26;
    }
  };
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

BENCHMARK_MAIN();
