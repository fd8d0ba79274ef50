// The typewriter's worst frame: INSTANT speed with JUMP held on the first
// frame of a 511-byte Big5 line, so the first call runs 51 drawing passes
// (its 20-pass burst inside the first of 32 repetitions) and four more
// calls advance. Each iteration opens the line afresh and times that one
// frame; the counters give the time per frame and per glyph drawn.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_support.h"
#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "events/events.h"
#include "kit/kit.h"
#include "kit/kit_input.h"
#include "resources/fonts.h"
#include "resources/save_files.h"
#include "resources/settings_file.h"
#include "resources/text_tables.h"

namespace {

bool kitStarted = false;

// 255 Big5 characters and a closing byte: 511 bytes, as long as a line gets.
std::string LongLine() {
  std::string line;
  for (int i = 0; i < 255; ++i) {
    line += static_cast<char>(0xA4 + (i % 8));
    line += static_cast<char>(0x40 + (i * 7) % 63);
  }
  return line + "!";
}

constexpr int kJumpKey = 2;

void BM_TypewriterWorstFrame(benchmark::State& state) {
  if (!StartBenchKit(kitStarted)) {
    state.SkipWithError("the headless kit did not start");
    return;
  }
  char folder[] = "/tmp/bench_typewriter_XXXXXX";
  if (!mkdtemp(folder) || chdir(folder) != 0) {
    state.SkipWithError("no scratch folder");
    return;
  }
  std::filesystem::create_directories("pack/stat/event/tc");
  std::ofstream("pack/stat/event/tc/ev1.txt", std::ios::binary) << LongLine() << "\r\n";
  language = LANGUAGE_CHINESE;
  fontHandles[0] = CreateFontToHandle("WenQuanYi Micro Hei", 26, 9, 35, LANGUAGE_CHINESE);
  configRecord.options[41] = 2;  // INSTANT
  configRecord.keyCodes[ACTION_JUMP] = kJumpKey;
  SetInputFeed(true);
  std::uint8_t keys[256] = {};
  keys[kJumpKey] = 1;
  FeedKeyStates(keys);
  saveRecord.chapter = 3;
  gameMode = GAME_MODE_PLAY;
  modeTimer = 100;

  const auto openLine = [] {
    StartChat(1);
    lineDelay = -1;  // the next frame is the line's first
    sFrame = 6;
    talkBoxY = 548;
    for (int& c : talkBoxColour) c = 200;
    UpdateInputLatches();
  };
  // The glyphs one worst frame draws, counted once from the kit's trace:
  // each glyph is its eight outline copies and itself.
  openLine();
  SetKitTrace(true);
  TakeKitTrace();
  UpdateTalk();
  std::int64_t glyphs = 0;
  for (const std::string& line : TakeKitTrace()) glyphs += line.rfind("DrawTextWithFont ", 0) == 0 ? 1 : 0;
  glyphs /= 9;
  SetKitTrace(false);
  PresentBackBuffer();
  if (dialogueCursor < 170 || glyphs < 600) {
    state.SkipWithError("the frame measured is not the worst one: most of the line typed in many passes");
    return;
  }
  std::int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    openLine();
    state.ResumeTiming();
    UpdateTalk();
    state.PauseTiming();
    frames += 1;
    PresentBackBuffer();
    state.ResumeTiming();
  }
  state.counters["glyphs_per_frame"] = static_cast<double>(glyphs);
  state.counters["seconds_per_glyph"] = benchmark::Counter(static_cast<double>(frames * glyphs),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  conversationId = 0;
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_TypewriterWorstFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksThenShutDown(argc, argv, kitStarted); }
