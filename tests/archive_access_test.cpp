// The archive-aware data-file layer over real files: "pack/..." from
// "pack.murlen" or from the plain folder, reads, seeks, limits, damaged
// archives, our packer tool, and the case-insensitive plain folders.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/archive_format.h"
#include "archive_writer.h"
#include "core/startup.h"
#include "kit/kit_file.h"
#include "kit/kit_font.h"
#include "resources/area_map.h"
#include "resources/collision_masks.h"
#include "resources/npc_looks.h"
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
  testing::internal::CaptureStderr();
  EXPECT_EQ(ReadAll("pack/stored.bin"), "plain");
  EXPECT_EQ(ReadAll("pack/stored.bin"), "plain");
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("/pack.murlen\" refused: not an archive this game reads"), std::string::npos) << said;
  EXPECT_EQ(said.find('\n'), said.size() - 1) << "said once, not at every open: " << said;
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
  testing::internal::CaptureStderr();
  EXPECT_EQ(OpenDataFile("pack/stored.bin"), 0);
  said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("/pack.murlen\" refused: its entry \"stored.bin\" is damaged\n"), std::string::npos) << said;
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

// After the data directory changes, "pack" names another folder: its own
// listing is read, even when both folders were last changed at the same time.
TEST(PathCase, ListingsFollowTheDataDirectory) {
  ScratchFolder scratch;
  scratch.Write("first/pack/Gfx/A.PNG", "first");
  scratch.Write("second/pack/GFX/B.PNG", "second");
  const timespec sameTime[2] = {{978307200, 0}, {978307200, 0}};
  for (const char* folder : {"first/pack", "second/pack"}) ASSERT_EQ(utimensat(AT_FDCWD, folder, sameTime, 0), 0);
  ASSERT_EQ(SetDataDirectory((scratch.path() + "/first").c_str()), 0);
  EXPECT_EQ(ReadAll("pack/gfx/a.png"), "first");
  ASSERT_EQ(SetDataDirectory((scratch.path() + "/second").c_str()), 0);
  EXPECT_EQ(ReadAll("pack/gfx/b.png"), "second");
  EXPECT_EQ(ReadAll("pack/gfx/a.png"), "<missing>");
  ASSERT_EQ(SetDataDirectory(scratch.path().c_str()), 0);
}

// Every reader of data files finds its file whatever the letter case of its
// name on disk, and a writer replaces that file instead of adding a second.
TEST(PathCase, DataReadersFindNamesInOtherLetterCase) {
  HeadlessKit kit;  // the font libraries run with the kit and end with it
  ASSERT_TRUE(kit.ok());
  struct Row {
    const char* name;
    const char* onDisk;
    std::string bytes;
    std::function<bool()> read;
  };
  std::string look(sizeof(NpcLook), '\0');
  look[0] = 7;  // hair
  std::ifstream fontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
  const std::string font((std::istreambuf_iterator<char>(fontFile)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(font.empty());
  std::string map(sizeof(AreaMap), '\0');
  map[offsetof(AreaMap, roomTypes)] = 3;  // room (0, 0) scrolls tall
  std::string mask;
  for (int row = 0; row < 17; ++row) mask += "70000000000000000\n";
  const Bytes archive = WriteArchiveImage(PackFolder("", {File("readme.txt", "from the archive")}), Options(nullptr));
  const Row rows[] = {
      {"area map", "data/Area/Area8.MAP", map,
       [] { return ReadAreaMap(8) == 1 && areaMap.roomTypes[0][0] == 3; }},
      {"NPC look", "data/NPC/Set3.NPC", look, [] { return ReadNpcSet(3, 9) == 1 && npcLooks[9].hair == 7; }},
      {"LED mask", "Data/Misc/LED/MASK102.TXT", mask,
       [] {
         ReadLedMask(2);
         return ledMask[0][16] == 7;
       }},
      {"font file", "data/FONT/cp font.TTF", font, [] { return InstallPrivateFont("data/font/CP Font.ttf") == 0; }},
      {"packed archive", "PACK.MURLEN", std::string(archive.begin(), archive.end()),
       [] { return ReadAll("pack/readme.txt") == "from the archive"; }},
  };
  SetArchiveExtension("murlen");
  SetArchiveKey(nullptr);
  for (const Row& row : rows) {
    ScratchFolder scratch;
    scratch.Write(row.onDisk, row.bytes);
    CloseIdleArchives();
    EXPECT_TRUE(row.read()) << row.name;
  }
  ScratchFolder scratch;
  scratch.Write("data/Area/Area8.MAP", map);
  ASSERT_EQ(ReadAreaMap(8), 1);
  areaMap.roomTypes[0][0] = 2;
  ASSERT_EQ(WriteAreaMap(8), 1);
  EXPECT_FALSE(std::filesystem::exists("data/Area/area8.map")) << "the file there is replaced, not doubled";
  EXPECT_EQ(static_cast<int>(scratch.Read("data/Area/Area8.MAP")[offsetof(AreaMap, roomTypes)]), 2);
}

// The names a search finds, sorted, with the folder flag and the size.
std::vector<std::string> FindAll(const char* pattern) {
  std::vector<std::string> finds;
  DataFileFindRecord record;
  int search = FindFirstDataFile(pattern, &record);
  if (search == -1) return finds;
  do {
    const bool folder = (record.attributes & DATA_FILE_DIRECTORY) != 0;
    finds.push_back(record.name + (folder ? "/" : " " + std::to_string(record.size)));
  } while (FindNextDataFile(search, &record) == 0);
  EXPECT_EQ(FindCloseDataFile(search), 0);
  EXPECT_EQ(FindCloseDataFile(search), -1) << "closed once";
  std::sort(finds.begin(), finds.end());
  return finds;
}

// Searching with wildcards gives the same finds from the archive as from the
// plain folder it was packed from.
TEST(DataFileSearch, ArchiveAndPlainFolderFindTheSame) {
  const PackNode tree = PackFolder(
      "", {PackFolder("Gfx", {PackFolder("sys", {File("box.png", "12345"), File("Bar.PNG", "1"), File("bx.png", "")}),
                              File("logo.png", "ab"), File("notes.txt", "abc")})});
  ScratchFolder scratch;
  scratch.Write("pack/Gfx/sys/box.png", "12345");
  scratch.Write("pack/Gfx/sys/Bar.PNG", "1");
  scratch.Write("pack/Gfx/sys/bx.png", "");
  scratch.Write("pack/Gfx/logo.png", "ab");
  scratch.Write("pack/Gfx/notes.txt", "abc");
  SetArchiveExtension("murlen");
  SetArchiveKey(nullptr);
  struct Row {
    const char* pattern;
    std::vector<std::string> finds;
  };
  const Row rows[] = {
      {"pack/gfx/*", {"../", "./", "logo.png 2", "notes.txt 3", "sys/"}},
      {"pack/GFX/*.PNG", {"../", "./", "logo.png 2"}},
      {"pack/gfx/sys/b?x.png", {"../", "./", "box.png 5"}},
      {"pack/gfx/sys/b*", {"../", "./", "Bar.PNG 1", "box.png 5", "bx.png 0"}},
      {"pack/gfx/sys/*X*", {"../", "./", "box.png 5", "bx.png 0"}},
      {"pack/gfx/sys/nothing.*", {"../", "./"}},
      {"pack/gfx/none/*", {}},
  };
  for (bool packed : {false, true}) {
    CloseIdleArchives();
    if (packed) {
      // Only the archive is left to answer.
      WriteArchive("pack.murlen", Options(nullptr), tree);
      std::filesystem::rename("pack", "unpacked");
    }
    for (const Row& row : rows) EXPECT_EQ(FindAll(row.pattern), row.finds) << row.pattern << (packed ? " packed" : "");
  }
}

TEST(DataFileSearch, WildcardsAndFileDates) {
  struct Match {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Match matches[] = {
      {"*", "", true},           {"*", "a.b", true},          {"?", "", false},       {"a?c", "ABC", true},
      {"a*c", "abbbc", true},    {"a*c", "abcd", false},      {"*.png", "x.PNG", true}, {"*a*a", "aaba", true},
      {"*a*a", "aab", false},    {"a**?", "a", false},        {"x", "xx", false},     {"", "", true},
  };
  for (const Match& m : matches) EXPECT_EQ(MatchWildcard(m.pattern, m.name), m.matches) << m.pattern << " " << m.name;
  struct Date {
    std::uint64_t fileTime;
    DataFileDate date;
  };
  const Date dates[] = {
      {0, {1601, 1, 1, 0, 0, 0, 0}},
      {116444736000000000ull, {1970, 1, 1, 0, 0, 0, 0}},
      {125962560000000000ull + 864000000000ull - 10000, {2000, 2, 29, 23, 59, 59, 999}},
      {133511328000000000ull + 45296789 * 10000ull, {2024, 1, 31, 12, 34, 56, 789}},
  };
  for (const Date& d : dates) {
    DataFileDate got = ConvertFileTimeToDate(d.fileTime);
    EXPECT_EQ(std::vector<int>({got.year, got.month, got.day, got.hour, got.minute, got.second, got.milliseconds}),
              std::vector<int>({d.date.year, d.date.month, d.date.day, d.date.hour, d.date.minute, d.date.second,
                                d.date.milliseconds}))
        << d.fileTime;
  }
}

// The data directory is the process's working folder; an open data file is
// idle, in the archive and out of it.
TEST(DataFileSearch, DirectoryAndIdleFiles) {
  ScratchFolder scratch;
  scratch.Write("pack/plain.txt", "x");
  scratch.Write("sub/pack/inner.txt", "y");
  SetArchiveExtension("murlen");
  SetArchiveKey(nullptr);
  InitialiseArchiveLayer();
  char folder[DATA_DIRECTORY_CHARS];
  ASSERT_EQ(GetDataDirectory(folder), 0);
  EXPECT_EQ(std::string(folder), std::filesystem::current_path().string());
  int plain = OpenDataFile("pack/plain.txt");
  EXPECT_EQ(IsDataFileIdle(plain), 1);
  EXPECT_EQ(CloseDataFile(plain), 0);
  EXPECT_EQ(IsDataFileIdle(plain), -1);
  ASSERT_EQ(SetDataDirectory("sub"), 0);
  EXPECT_EQ(ReadAll("pack/inner.txt"), "y");
  EXPECT_EQ(SetDataDirectory("no such folder"), -1);
  ASSERT_EQ(SetDataDirectory(folder), 0);
  WriteArchive("pack.murlen", Options(nullptr));
  int packed = OpenDataFile("pack/stored.bin");
  EXPECT_EQ(IsDataFileIdle(packed), 1);
  CloseDataFile(packed);
  ShutDownArchiveLayer();
  EXPECT_EQ(ReadAll("pack/stored.bin"), "0123456789abcdef") << "opening starts the layer again";
}

}  // namespace
