// The mixer's cost: 32 playing voices with their own frequency and pan plus
// one streamed music track, rendered as the device would ask for them. The
// share of real time is reported per second of audio (goal: under 1 % of one
// core).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "bench_run.h"
#include "kit/kit.h"
#include "sound_writer.h"

namespace {

struct MixerScene {
  std::filesystem::path folder;
  int music = -1;

  MixerScene() {
    folder = std::filesystem::temp_directory_path() / ("bench-mixer-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::vector<std::int16_t> tone(44100);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<std::int16_t>(8000 * std::sin(i * 0.06));
    std::ofstream((folder / "effect.wav").string(), std::ios::binary) << MakeWavBytes(tone, 1, 44100);
    std::vector<std::int16_t> stereo(48000 * 2 * 4);
    for (std::size_t i = 0; i < stereo.size(); ++i) stereo[i] = static_cast<std::int16_t>(6000 * std::sin(i * 0.013));
    WriteOggVorbis((folder / "music.ogg").string(), stereo, 2, 48000);

    SetSoundStorageMode(0);
    for (int v = 0; v < 32; ++v) {
      int handle = LoadSoundFile((folder / "effect.wav").c_str(), 1, -1);
      SetSoundHandleFrequency(22050 + 1500 * v, handle);
      SetSoundHandlePan(-8000 + 500 * v, handle);
      SetSoundHandleVolume(200, handle);
      PlaySoundHandle(handle, SOUND_PLAY_LOOP, 1);
    }
    SetSoundStorageMode(3);
    music = LoadSoundFile((folder / "music.ogg").c_str(), 3, -1);
    PlaySoundHandle(music, SOUND_PLAY_LOOP, 1);
    SetSoundHandleLoopStart(1000, music);
  }
  ~MixerScene() {
    DeleteAllSoundHandles();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
};

// One second of audio per iteration, in 1024-frame device blocks; the music
// is decoded on this thread too (there is no refill thread without a device),
// so the figure includes its decoding.
void BM_MixOneSecond(benchmark::State& state) {
  MixerScene scene;
  std::vector<float> block(1024 * 2);
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (int done = 0; done < KIT_AUDIO_RATE; done += 1024) {
      RenderKitAudio(block.data(), 1024);
      benchmark::DoNotOptimize(block.data());
    }
  }
  // Seconds spent per second of audio, as a percentage of one core.
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.counters["percent_of_real_time"] = 100.0 * seconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MixOneSecond)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

GAME_BENCHMARK_MAIN()
