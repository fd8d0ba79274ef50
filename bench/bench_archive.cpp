// Archive reading speed: a 50 MB tree of mixed files read from an archive
// with compressed entries against the same tree from the plain folder, and
// the decoder against memcpy over the same bytes. The "ratio" counters give
// archive time over plain time and decoder time over memcpy time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/archive_decoder.h"
#include "archive_writer.h"
#include "bench_run.h"
#include "kit/kit_file.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

// 50 MiB over 256 KiB files gives exactly 200 files, 25 in each of the eight folders that
// BenchTree fills.
constexpr std::size_t kTreeBytes = 50u << 20;
constexpr std::size_t kFileBytes = 256u << 10;

// Text-like, picture-like (runs) and noise files, in turn.
Bytes MakeFile(std::size_t index, std::mt19937& random) {
  // The kind follows the index alone, while the bytes come from the caller's generator, which
  // moves on with every call. The same seed and the same order of calls therefore give the same
  // files on every run.
  Bytes bytes(kFileBytes);
  switch (index % 3) {
    case 0: {
      static const char kWords[][8] = {"slime ", "bunny ", "carrot ", "forest ", "cave ", "boss "};
      std::size_t at = 0;
      while (at < bytes.size()) {
        const char* word = kWords[random() % 6];
        // Stops at the word's closing zero or at the end of the buffer, so the last word may be
        // cut short.
        for (std::size_t k = 0; word[k] && at < bytes.size(); ++k) bytes[at++] = static_cast<std::uint8_t>(word[k]);
      }
      break;
    }
    case 1:
      for (std::size_t at = 0; at < bytes.size();) {
        // Runs are 1 to 40 bytes long and take one of eight values, the multiples of 31 from 0 to
        // 217. The loop below also stops at the buffer's end, which cuts the last run.
        std::size_t run = 1 + random() % 40;
        auto value = static_cast<std::uint8_t>(random() % 8 * 31);
        for (; run > 0 && at < bytes.size(); --run) bytes[at++] = value;
      }
      break;
    default:
      for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
  }
  return bytes;
}

// Stays empty when no benchmark asked for the tree, for instance when a filter picks only the
// decoder; main then has nothing to delete.
std::string benchFolder;  // set once the tree is written

struct Tree {
  std::string folder;
  std::vector<std::string> names;  // below "pack/" and "plain/"
  std::size_t totalBytes = 0;
};

// Writes the tree once into a temporary folder, which becomes the working
// directory: "plain/..." as files, "pack.murlen" as the archive.
const Tree& BenchTree() {
  // A static filled by a lambda is built on the first call only. The benchmark library may enter a
  // benchmark function several times while it settles the iteration count, and later entries reuse
  // the same tree.
  static Tree tree = [] {
    namespace fs = std::filesystem;
    Tree made;
    // The process id keeps two runs at the same time apart; anything left under the same name is
    // removed first.
    made.folder = (fs::temp_directory_path() / ("velmora-bench-archive-" + std::to_string(::getpid()))).string();
    fs::remove_all(made.folder);
    fs::create_directories(made.folder);
    fs::current_path(made.folder);
    benchFolder = made.folder;
    std::mt19937 random(42);
    PackNode root;
    root.directory = true;
    for (std::size_t i = 0; i * kFileBytes < kTreeBytes; ++i) {
      std::string folder = "set" + std::to_string(i % 8);
      std::string name = "file" + std::to_string(i) + ".dat";
      Bytes data = MakeFile(i, random);
      fs::create_directories("plain/" + folder);
      WriteFileReplacing("plain/" + folder + "/" + name, data);
      // The first eight files each append their folder, so root.children[k] is "setk". File 8
      // finds set0 already there and joins file 0. This holds only because i rises from 0 without
      // gaps.
      if (root.children.size() <= i % 8) {
        root.children.push_back(PackFolder(folder, {}));
      }
      root.children[i % 8].children.push_back(PackFile(name, data));
      made.names.push_back(folder + "/" + name);
      made.totalBytes += kFileBytes;
    }
    PackOptions options;
    options.useKey = true;
    options.key = "bench key";
    WriteFileReplacing("pack.murlen", WriteArchiveImage(root, options));
    // The extension and key must match those the archive was written with, and are set here before
    // any caller reads below "pack/".
    SetArchiveExtension("murlen");
    SetArchiveKey("bench key");
    return made;
  }();
  return tree;
}

// Returns the wall seconds for reading every file once. The names are relative, so BenchTree must
// have made its folder the working directory first.
double ReadTree(const Tree& tree, const char* prefix) {
  Bytes bytes;
  auto start = Clock::now();
  for (const std::string& name : tree.names) {
    ReadWholeDataFile((std::string(prefix) + name).c_str(), bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_ArchiveTreeAgainstPlainFolder(benchmark::State& state) {
  // Taken before the timed loop, so writing and compressing the tree is not measured.
  const Tree& tree = BenchTree();
  double archiveTime = 0;
  double plainTime = 0;
  for (auto _ : state) {
    archiveTime += ReadTree(tree, "pack/");
    plainTime += ReadTree(tree, "plain/");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * tree.totalBytes));
  state.counters["ratio"] = plainTime > 0 ? archiveTime / plainTime : 0;
}
// Wall time rather than CPU time, so waiting for the disk counts too.
BENCHMARK(BM_ArchiveTreeAgainstPlainFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecoderAgainstMemcpy(benchmark::State& state) {
  std::mt19937 random(7);
  Bytes original;
  // Twelve files are four of each kind, 3 MiB together.
  for (std::size_t i = 0; i < 12; ++i) {
    Bytes part = MakeFile(i, random);
    original.insert(original.end(), part.begin(), part.end());
  }
  Bytes stream = CompressArchiveEntry(original.data(), original.size());
  Bytes out(original.size());
  double decodeTime = 0;
  double copyTime = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    // The decoder and memcpy fill the same buffer with the same number of bytes, so the two times
    // compare directly. The result is checked only after the last clock reading, outside both
    // spans.
    bool ok = DecompressArchiveEntry(stream.data(), stream.size(), out.data(), out.size());
    auto middle = Clock::now();
    std::memcpy(out.data(), original.data(), original.size());
    benchmark::DoNotOptimize(out.data());
    auto end = Clock::now();
    if (!ok) state.SkipWithError("the decoder refused its own stream");
    decodeTime += std::chrono::duration<double>(middle - start).count();
    copyTime += std::chrono::duration<double>(end - middle).count();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * original.size()));
  state.counters["ratio"] = copyTime > 0 ? decodeTime / copyTime : 0;
  // Stream size over original size: 0.5 would mean the entry shrank to half.
  state.counters["compressed_share"] = static_cast<double>(stream.size()) / static_cast<double>(original.size());
}
BENCHMARK(BM_DecoderAgainstMemcpy)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  const int status = RunBenchmarks(argc, argv);
  // Steps out of the folder before deleting it. The error code overloads keep a failed clean-up
  // from throwing, so the benchmarks' status is still returned.
  if (!benchFolder.empty()) {
    std::error_code ignored;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
    std::filesystem::remove_all(benchFolder, ignored);
  }
  return status;
}
