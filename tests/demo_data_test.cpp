// The demo data generator: complete, byte-exact records, and the same files
// on every run.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "test_support.h"

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::string> ReadTree(const ScratchFolder& scratch, const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(scratch.path()) / folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string relative = fs::relative(entry.path(), fs::path(scratch.path()) / folder).string();
    files[relative] = scratch.Read(folder + "/" + relative);
  }
  return files;
}

int32_t Int32At(const std::string& bytes, size_t offset) {
  uint32_t value = 0;
  for (int b = 3; b >= 0; --b) value = (value << 8) | static_cast<uint8_t>(bytes[offset + b]);
  return static_cast<int32_t>(value);
}

TEST(DemoData, TwoRunsWriteIdenticalFiles) {
  ScratchFolder scratch;
  ASSERT_TRUE(RunDemoDataGenerator(scratch.path() + "/first"));
  ASSERT_TRUE(RunDemoDataGenerator(scratch.path() + "/second"));
  const auto first = ReadTree(scratch, "first");
  const auto second = ReadTree(scratch, "second");
  ASSERT_EQ(first.size(), second.size());
  for (const auto& [path, bytes] : first) {
    auto other = second.find(path);
    ASSERT_NE(other, second.end()) << path;
    EXPECT_TRUE(other->second == bytes) << path << " differs between runs";
  }
}

TEST(DemoData, HoldsEverySlotFileAndExactRecords) {
  ScratchFolder scratch;
  ASSERT_TRUE(RunDemoDataGenerator(scratch.path() + "/demo"));
  const auto files = ReadTree(scratch, "demo");
  int pictures = 0, sounds = 0, masks = 0;
  for (const auto& [path, bytes] : files) {
    if (path.rfind("pack/gfx/", 0) == 0 || path.rfind("pack/media/", 0) == 0) ++pictures;
    if (path.rfind("pack/wav/", 0) == 0) ++sounds;
    if (path.rfind("pack/stat/mask/", 0) == 0) ++masks;
  }
  // 206 slot files; the seven boot pictures loaded by name (palette, logos,
  // loading figure, loading letters, two loading backdrops, game over); the
  // portrait mask.
  EXPECT_EQ(pictures, 206 + 7 + 1);
  EXPECT_EQ(sounds, 225);
  EXPECT_EQ(masks, 20);

  const std::string& map = files.at("data/area/area8.map");
  ASSERT_EQ(map.size(), 3202704u);
  EXPECT_EQ(Int32At(map, 1202700), 8) << "the area number";
  const std::string& loop = files.at("data/misc/loop.dat");
  ASSERT_EQ(loop.size(), 400u);
  EXPECT_EQ(Int32At(loop, 4 * 88), 2000) << "the demo track loops from two seconds in";
  EXPECT_EQ(files.at("pack/stream/bgm88.ogg").substr(0, 4), "OggS");
  const std::string& movie = files.at("data/movie/op.mpg");
  EXPECT_EQ(movie.substr(0, 4), std::string("\0\0\1\xBA", 4)) << "an MPEG program stream";
  EXPECT_GT(movie.size(), 50000u) << "a few seconds of pictures and sound";

  for (const char* font : {"data/font/NotoSansHant-Black.otf", "data/font/CP Font.ttf",
                           "data/font/mini-wakuwaku.otf", "data/font/RationalInteger.ttf"}) {
    EXPECT_GT(files.count(font) ? files.at(font).size() : 0u, 1000u) << font;
  }

  // Big5 and Shift-JIS rows: the first double-byte character of each.
  const std::string& chinese = files.at("pack/stat/name/tc/sys.txt");
  const std::string& japanese = files.at("pack/stat/name/jp/sys.txt");
  EXPECT_EQ(chinese.substr(4, 2), "\xA5\xDC") << "Big5 of the first character";
  EXPECT_EQ(japanese.substr(4, 2), "\x83\x66") << "Shift-JIS of the first character";

  const std::string& mask = files.at("pack/stat/mask/mask1.txt");
  EXPECT_EQ(mask.substr(0, 18), "1111111111111111\r\n");
}

}  // namespace
