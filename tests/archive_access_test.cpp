// The archive-aware data-file layer over real files: "pack/..." from
// "pack.murlen" or from the plain folder, reads, seeks, limits, damaged
// archives, our packer tool, and the case-insensitive plain folders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/archive_format.h"
#include "archive_writer.h"
#include "core/startup.h"
#include "kit/kit_file.h"
#include "test_support.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

PackNode File(const std::string& name, const std::string& data) { return PackFile(name, ToBytes(data)); }

std::string BigText() {
  std::string text;
  for (int i = 0; i < 4000; ++i) text += "line " + std::to_string(i % 37) + " of the table\r\n";
  return text;
}

// The archive's copy of the data, which differs from the plain folder's.
PackNode PackTree() {
  return PackFolder("", {PackFolder("gfx", {PackFolder("sys", {File("box.png", "archive box")})}),
                     PackFolder("stat", {File("table.txt", BigText())}), File("stored.bin", "0123456789abcdef")});
}

void WriteArchive(const std::string& path, const PackOptions& options, const PackNode& tree = PackTree()) {
  ASSERT_TRUE(WriteFileReplacing(path, WriteArchiveImage(tree, options)));
}

PackOptions Options(const char* key, PackCompression compression = PackCompression::WHEN_SMALLER) {
  PackOptions options;
  options.useKey = key != nullptr;
  options.key = key ? key : "";
  options.compression = compression;
  return options;
}

std::string ReadAll(const char* path) {
  Bytes bytes;
  if (!ReadWholeDataFile(path, bytes)) return "<missing>";
  return std::string(bytes.begin(), bytes.end());
}

TEST(ArchiveAccess, PathUnderPackComesFromTheArchiveOrThePlainFolder) {
  ScratchFolder scratch;
  scratch.Write("pack/gfx/sys/box.png", "plain box");
  scratch.Write("pack/gfx/sys/only-plain.png", "plain only");
  SetArchiveExtension("murlen");
  SetArchiveKey("game key 123");
  EXPECT_EQ(ReadAll("pack/gfx/sys/box.png"), "plain box");  // no archive yet
  WriteArchive("pack.murlen", Options("game key 123"));
  EXPECT_EQ(ReadAll("pack/gfx/sys/box.png"), "archive box");
  EXPECT_EQ(ReadAll("./pack/gfx/../gfx/sys/BOX.PNG"), "archive box");
  EXPECT_EQ(ReadAll((scratch.path() + "/pack/stat/table.txt").c_str()), BigText());
  // Once the archive holds the folder there is no plain fallback.
  EXPECT_EQ(ReadAll("pack/gfx/sys/only-plain.png"), "<missing>");
  // Without the archive the plain files come back.
  CloseIdleArchives();
  std::filesystem::remove("pack.murlen");
  EXPECT_EQ(ReadAll("pack/gfx/sys/box.png"), "plain box");
  EXPECT_EQ(ReadAll("pack/gfx/sys/only-plain.png"), "plain only");
}

TEST(ArchiveAccess, TextLinesReadThroughTheArchive) {
  ScratchFolder scratch;
  SetArchiveExtension("murlen");
  SetArchiveKey(nullptr);
  WriteArchive("pack.murlen", Options(nullptr, PackCompression::ALWAYS));
  int handle = OpenReadFile("pack/stat/table.txt");
  ASSERT_NE(handle, 0);
  char line[256];
  int count = 0;
  while (ReadFileLine(handle, line, sizeof line) >= 0) {
    EXPECT_EQ(std::string(line), "line " + std::to_string(count % 37) + " of the table");
    ++count;
  }
  EXPECT_EQ(count, 4000);
  CloseReadFile(handle);
}

TEST(ArchiveAccess, ReadsSeeksAndTheEndFlag) {
  ScratchFolder scratch;
  SetArchiveExtension("murlen");
  for (PackCompression compression : {PackCompression::STORE, PackCompression::ALWAYS}) {
    CloseIdleArchives();
    WriteArchive("pack.murlen", Options(nullptr, compression));
    int handle = OpenDataFile("pack/stored.bin");
    ASSERT_NE(handle, 0);
    EXPECT_EQ(GetDataFileSize(handle), 16);
    char buffer[32] = {};
    EXPECT_EQ(ReadDataFile(buffer, 3, 4, handle), 4u);  // whole items
    EXPECT_EQ(std::string(buffer, 12), "0123456789ab");
    EXPECT_EQ(ReadDataFile(buffer, 3, 4, handle), 1u);  // 4 bytes left: one whole item
    EXPECT_EQ(IsDataFileAtEnd(handle), 0);
    EXPECT_EQ(ReadDataFile(buffer, 1, 1, handle), 0u);  // after the end: 0 and the flag
    EXPECT_EQ(IsDataFileAtEnd(handle), -1);
    EXPECT_EQ(SeekDataFile(handle, -6, 2), 0);
    EXPECT_EQ(IsDataFileAtEnd(handle), 0);
    EXPECT_EQ(TellDataFile(handle), 10);
    EXPECT_EQ(ReadDataFile(buffer, 1, 32, handle), 6u);
    EXPECT_EQ(std::string(buffer, 6), "abcdef");
    EXPECT_EQ(SeekDataFile(handle, 1000, 0), 0);  // past the end stops at the size
    EXPECT_EQ(TellDataFile(handle), 16);
    EXPECT_EQ(SeekDataFile(handle, -1000, 1), 0);  // before the start stops at 0
    EXPECT_EQ(TellDataFile(handle), 0);
    EXPECT_EQ(SeekDataFile(handle, INT64_MAX, 1), 0);
    EXPECT_EQ(TellDataFile(handle), 16);
    EXPECT_EQ(ReadDataFile(buffer, 0, 5, handle), 0u);
    EXPECT_EQ(CloseDataFile(handle), 0);
    EXPECT_EQ(CloseDataFile(handle), -1);
    EXPECT_EQ(TellDataFile(handle), -1);
  }
}

TEST(ArchiveAccess, ThirtyTwoThousandSevenHundredSixtyEightFilesAtOnce) {
  ScratchFolder scratch;
  SetArchiveExtension("murlen");
  WriteArchive("pack.murlen", Options(nullptr, PackCompression::STORE));
  std::vector<int> handles;
  for (int i = 0; i < 32768; ++i) {
    int handle = OpenDataFile("pack/stored.bin");
    ASSERT_NE(handle, 0) << i;
    handles.push_back(handle);
  }
  EXPECT_EQ(OpenDataFile("pack/stored.bin"), 0);
  CloseDataFile(handles.back());
  int again = OpenDataFile("pack/stored.bin");
  EXPECT_NE(again, 0);
  char byte = 0;
  EXPECT_EQ(ReadDataFile(&byte, 1, 1, again), 1u);
  EXPECT_EQ(byte, '0');
}

TEST(ArchiveAccess, ArchivesTheKeyDoesNotOpenLeaveThePlainFolder) {
  ScratchFolder scratch;
  scratch.Write("pack/gfx/sys/box.png", "plain box");
  SetArchiveExtension("murlen");
  SetArchiveKey("the game key");
  struct Case {
    const char* name;
    PackOptions options;
    const char* expected;
  };
  PackOptions fallback = Options(nullptr);
  fallback.fallbackKey = true;
  const Case cases[] = {
      {"another key", Options("other key"), "plain box"},
      {"no key", Options(nullptr), "plain box"},
      {"the same key", Options("the game key"), "archive box"},
      {"the fallback key opens under any key", fallback, "archive box"},
  };
  for (const Case& c : cases) {
    CloseIdleArchives();
    WriteArchive("pack.murlen", c.options);
    EXPECT_EQ(ReadAll("pack/gfx/sys/box.png"), c.expected) << c.name;
  }
  // An empty key text is no key.
  CloseIdleArchives();
  SetArchiveKey("");
  WriteArchive("pack.murlen", Options(nullptr));
  EXPECT_EQ(ReadAll("pack/gfx/sys/box.png"), "archive box");
}

TEST(ArchiveAccess, DamagedArchivesAndEntries) {
  ScratchFolder scratch;
  scratch.Write("pack/stored.bin", "plain");
  SetArchiveExtension("murlen");
  PackOptions options = Options(nullptr, PackCompression::ALWAYS);
  Bytes image = WriteArchiveImage(PackTree(), options);
  // A cut archive is refused: the plain folder serves.
  Bytes cut(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(image.size() / 2));
  ASSERT_TRUE(WriteFileReplacing("pack.murlen", cut));
  EXPECT_EQ(ReadAll("pack/stored.bin"), "plain");
  // An entry whose own size field disagrees with its file record is not opened.
  ArchiveContext context;
  ArchiveSource source{&image,
                       [](void* user, std::uint64_t offset, void* buffer, std::size_t length) {
                         auto& bytes = *static_cast<Bytes*>(user);
                         if (offset > bytes.size() || length > bytes.size() - offset) return false;
                         std::copy_n(bytes.data() + offset, length, static_cast<std::uint8_t*>(buffer));
                         return true;
                       },
                       image.size()};
  ASSERT_TRUE(OpenArchiveContext(source, nullptr, context));
  ArchiveFileRecord record;
  ASSERT_TRUE(FindArchiveFile(context, "stored.bin", record));
  ASSERT_TRUE(record.compressed);
  image[context.dataOffset + record.dataOffset] ^= 0x01;  // the decompressed size
  CloseIdleArchives();
  ASSERT_TRUE(WriteFileReplacing("pack.murlen", image));
  EXPECT_EQ(OpenDataFile("pack/stored.bin"), 0);
  EXPECT_EQ(ReadAll("pack/gfx/sys/box.png"), "archive box");  // the rest of the archive still reads
}

TEST(ArchiveAccess, OurPackerToolWritesWhatTheGameReads) {
  ScratchFolder scratch;
  scratch.Write("source/Gfx/Sys/Box.png", "packed box");
  scratch.Write("source/stat/name/list.txt", BigText());
  std::string tool = std::string(GAME_TOOLS_DIR) + "/pack_archive";
  ASSERT_EQ(std::system((tool + " --version 5 source pack.murlen").c_str()), 0);
  ASSERT_NE(std::system((tool + " --version 9 source other.murlen 2>/dev/null").c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists("other.murlen"));
  EXPECT_FALSE(std::filesystem::exists("pack.murlen.tmp"));
  // The game's own key, as start-up sets it.
  char key[13];
  FormArchiveKey(key);
  SetArchiveExtension("murlen");
  SetArchiveKey(key);
  EXPECT_EQ(ReadAll("pack/gfx/sys/box.png"), "packed box");
  EXPECT_EQ(ReadAll("pack/stat/name/list.txt"), BigText());
}

TEST(PathCase, PlainDataFoldersMatchIgnoringCase) {
  ScratchFolder scratch;
  scratch.Write("Pack/Gfx/Sys/Box.PNG", "mixed case");
  scratch.Write("data/Area/AREA1.map", "map");
  scratch.Write("other/File.txt", "outside");
  SetDataFileHandlers(nullptr);  // the plain file system alone
  EXPECT_EQ(ReadAll("pack/gfx/sys/box.png"), "mixed case");
  EXPECT_EQ(ReadAll("pack\\GFX\\sys\\BOX.png"), "mixed case");
  EXPECT_EQ(ReadAll("./data/area/area1.map"), "map");
  EXPECT_EQ(ReadAll("other/file.txt"), "<missing>");  // only under "pack" and "data"
  EXPECT_EQ(ReadAll("pack/gfx/../../other/File.txt"), "<missing>");
  EXPECT_EQ(ReadAll("pack/gfx/sys/missing.png"), "<missing>");
  // A file added after a folder was listed is found too.
  scratch.Write("Pack/Gfx/Sys/New.PNG", "new");
  EXPECT_EQ(ReadAll("pack/gfx/sys/new.png"), "new");
  // The same through the archive layer, with no archive present.
  SetArchiveExtension("murlen");
  EXPECT_EQ(ReadAll("pack/gfx/sys/box.png"), "mixed case");
}

}  // namespace
