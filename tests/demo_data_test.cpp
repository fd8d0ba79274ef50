// The demo data generator: complete, byte-exact records, and the same files
// on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "entities/entities.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "replay_script.h"
#include "replay_session.h"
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

std::string ReadBytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

int32_t Int32At(const std::string& bytes, size_t offset) {
  uint32_t value = 0;
  for (int b = 3; b >= 0; --b) value = (value << 8) | static_cast<uint8_t>(bytes[offset + b]);
  return static_cast<int32_t>(value);
}

// The build ran the generator once already: a second run must match it.
TEST(DemoData, TwoRunsWriteIdenticalFiles) {
  ScratchFolder scratch;
  ASSERT_TRUE(CopyDemoData(scratch.path() + "/first"));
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
  ASSERT_TRUE(CopyDemoData(scratch.path() + "/demo"));
  const auto files = ReadTree(scratch, "demo");
  int pictures = 0, sounds = 0, masks = 0;
  for (const auto& [path, bytes] : files) {
    if (path.rfind("pack/gfx/", 0) == 0 || path.rfind("pack/media/", 0) == 0) ++pictures;
    if (path.rfind("pack/wav/", 0) == 0) ++sounds;
    if (path.rfind("pack/stat/mask/", 0) == 0) ++masks;
  }
  // 206 slot files; the seven boot pictures loaded by name (palette, logos,
  // loading figure, loading letters, two loading backdrops, game over); the
  // portrait mask; the start menu's guide (portrait set 6: a pose and ten
  // each of eyes, brows and mouths); the eighteen event pictures the scenes
  // load; the twenty help cards; six portrait sets (the cut-ins of the
  // four demo bosses and two the talk scenes show) of two poses, six each of
  // eyes, brows and mouths, a held item, blush, sweat and tear.
  EXPECT_EQ(pictures, 206 + 7 + 1 + 31 + 18 + 20 + 6 * 24);
  for (int set : {0, 1, 8, 10, 11, 25}) {
    EXPECT_EQ(files.count("pack/media/stand/c" + std::to_string(set) + "/base0.png"), 1u) << set;
  }
  for (int n : {1, 3, 10, 102, 103, 104}) EXPECT_EQ(files.count("pack/media/cg/" + std::to_string(n) + ".png"), 1u) << n;
  EXPECT_EQ(sounds, 225);
  EXPECT_EQ(masks, 20);

  const std::string& map = files.at("data/area/area8.map");
  ASSERT_EQ(map.size(), 3202704u);
  EXPECT_EQ(Int32At(map, 1202700), 8) << "the area number";
  // The warp screen's arrival area: a map of its own.
  const std::string& arrival = files.at("data/area/area7.map");
  ASSERT_EQ(arrival.size(), 3202704u);
  EXPECT_EQ(Int32At(arrival, 1202700), 7) << "the arrival area's number";
  // The opening's area 0: a map of its own.
  const std::string& opening = files.at("data/area/area0.map");
  ASSERT_EQ(opening.size(), 3202704u);
  EXPECT_EQ(Int32At(opening, 1202700), 0) << "the opening area's number";
  // Area 1, where the flight from the pack sets the heroine down.
  const std::string& firstJourney = files.at("data/area/area1.map");
  ASSERT_EQ(firstJourney.size(), 3202704u);
  EXPECT_EQ(Int32At(firstJourney, 1202700), 1) << "area 1's number";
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

  // The portrait viewer's test conversation in every language, opening a
  // portrait of the guide's set.
  for (const char* folder : {"en", "tc", "jp"}) {
    const std::string path = std::string("pack/stat/event/") + folder + "/ev100000.txt";
    ASSERT_EQ(files.count(path), 1u) << path;
    EXPECT_EQ(files.at(path).rfind("[!C1G>5.]", 0), 0u) << path;
  }
}

// ---- the demo area, read by the game's own readers ----

bool Solid(int column, int row) {
  if (column < 0 || column >= AREA_COLUMNS || row < 0 || row >= AREA_ROWS) return false;
  return areaMap.collisionPlane[column][row] != 0;
}

// A place the heroine (her middle in the tile at x, y) can stand: inside a
// room, on a tile with no collision shape, with ground at most two rows below.
testing::AssertionResult StandingPlace(double x, double y) {
  const int column = static_cast<int>(x) / 64, row = static_cast<int>(y) / 64;
  if (GetRoomType(static_cast<int>(x) / 1280, static_cast<int>(y) / 720) <= 0) {
    return testing::AssertionFailure() << "(" << x << ", " << y << ") is in no room";
  }
  if (Solid(column, row)) return testing::AssertionFailure() << "(" << x << ", " << y << ") is inside terrain";
  if (!Solid(column, row + 1) && !Solid(column, row + 2)) {
    return testing::AssertionFailure() << "(" << x << ", " << y << ") has no ground below";
  }
  return testing::AssertionSuccess();
}

void ExpectWellFormedArea() {
  ASSERT_EQ(ReadAreaMap(8), 1);
  EXPECT_EQ(areaMap.areaNumber, 8);

  int startTiles = 0;
  std::set<int> entityCodes;
  for (int column = 0; column < AREA_COLUMNS; ++column) {
    for (int row = 0; row < AREA_ROWS; ++row) {
      const int code = areaMap.eventPlane[column][row];
      if (code == 34) {
        ++startTiles;
        // Where the start tile puts her: its top-left corner.
        EXPECT_TRUE(StandingPlace(column * 64, row * 64)) << "the start tile";
      }
      if (code > 1000 && code < 5000) {
        entityCodes.insert(code);
        EXPECT_GT(GetRoomType(column * 64 / 1280, row * 64 / 720), 0) << "entity " << code << " outside the rooms";
        EXPECT_FALSE(Solid(column, row)) << "entity " << code << " inside terrain";
      }
    }
  }
  EXPECT_EQ(startTiles, 1);
  for (int row = 0; row < AREA_ROWS; ++row) ASSERT_EQ(areaMap.collisionPlane[0][row], 0) << "column 0, row " << row;
  // One of each ordinary family (hopping, walking, flying, shooter), the
  // townsfolk, the four bosses and the six types of family 1110.
  for (int code : {1096, 1104, 1106, 1097, 1028, 1009, 1012, 1014, 1016, 1110, 1117, 1118, 1119, 1120, 1147}) {
    EXPECT_EQ(entityCodes.count(code), 1u) << "no entity code " << code;
  }

  int rooms = 0;
  for (int x = 0; x < ROOM_COLUMNS; ++x) {
    for (int y = 0; y < ROOM_ROWS; ++y) {
      const int type = areaMap.roomTypes[x][y];
      EXPECT_TRUE(type >= -1 && type <= 5) << "room (" << x << ", " << y << ") type " << type;
      EXPECT_TRUE(areaMap.roomBackgrounds[x][y] >= 0 && areaMap.roomBackgrounds[x][y] <= 110);
      const int music = areaMap.roomMusic[x][y];
      EXPECT_TRUE(music >= 0 && music < 100) << "room (" << x << ", " << y << ") music " << music;
      if (type > 0) {
        ++rooms;
        EXPECT_TRUE(fs::exists("pack/stream/bgm" + std::to_string(music) + ".ogg")) << "track " << music;
      }
    }
  }
  EXPECT_GE(rooms, 10);
}

struct DemoSaveCase {
  const char* file;
  bool armed;  // the gear of a fight
  bool companionOnly = false;  // the HUD room's save: the companion and her magic, no hammer
};

void ExpectSavesLoad() {
  fs::create_directories("save");
  // Slot 0 is the demo's own (LOAD GAME on a fresh clone); read from a copy.
  fs::copy_file("save/save0.sav", "slot0.sav");
  const DemoSaveCase saves[] = {{"replays/new_game.sav", false},
                                {"replays/before_enemy.sav", true},
                                {"replays/arena_door.sav", true},
                                {"slot0.sav", true},
                                {"replays/hud.sav", false, true},
                                {"replays/warp.sav", false, true},
                                {"replays/shop.sav", false, true},
                                {"replays/village_talk.sav", false},
                                {"replays/start.sav", false},
                                {"replays/arrival_in_town.sav", false},
                                {"replays/trip_return.sav", false}};
  for (const DemoSaveCase& save : saves) {
    SCOPED_TRACE(save.file);
    ResetWorld(1);
    gameMode = GAME_MODE_PLAY;
    playMode = 0;
    autoSave = 0;
    currentArea = 8;
    fs::copy_file(save.file, "save/save0.sav", fs::copy_options::overwrite_existing);
    ASSERT_EQ(ReadSaveSlot(0, 0), 1);
    EXPECT_EQ(currentArea, 8);
    EXPECT_EQ(entityTable[0].typeCode, 1);
    EXPECT_GT(entityTable[0].hp, 0);
    EXPECT_EQ(saveRecord.difficulty, 2);
    EXPECT_TRUE(StandingPlace(entityTable[0].x, entityTable[0].y));
    // The hammer, the companion, two magic types and more, magic points
    // for a charged shot and a cast gauge half full at least.
    EXPECT_EQ(saveRecord.items[1] > 0, save.armed);
    EXPECT_EQ(saveRecord.items[8] > 0, save.armed || save.companionOnly);
    if (!save.armed) continue;
    EXPECT_EQ(saveRecord.chapter, 3);
    EXPECT_GE(CountMagicTypes(-1), 2);
    EXPECT_GE(entityTable[0].mp, 1250);
    EXPECT_GE(entityTable[0].castGauge, 3500);
  }
  EXPECT_EQ(Int32At(ReadBytesOf("slot0.sav"), 28804), 6592) << "slot 0 at the field's start";
}

// Every input script: spans in order, described at its head, with
// expectations of columns the trace has.
void ExpectScriptFormat(const ScratchFolder& scratch) {
  const std::regex line(
      "(\\d+)(-(\\d+))? ((UP|DOWN|LEFT|RIGHT|JUMP|HAMMER|SHOOT|BOOST|MAGIC_LEFT|MAGIC_RIGHT|MENU|PAUSE)"
      "(,(UP|DOWN|LEFT|RIGHT|JUMP|HAMMER|SHOOT|BOOST|MAGIC_LEFT|MAGIC_RIGHT|MENU|PAUSE))*)");
  const std::string header = ReplayTraceHeader();
  std::set<std::string> files;
  for (const auto& entry : fs::directory_iterator(fs::path(scratch.path()) / "replays")) {
    if (entry.path().extension() == ".txt") files.insert(entry.path().filename().string());
  }
  for (const char* file : {"walk.txt", "attack.txt", "room.txt", "save.txt", "hud.txt", "shop.txt", "opening.txt"}) EXPECT_EQ(files.count(file), 1u) << file;
  for (const std::string& file : files) {
    const std::string text = scratch.Read("replays/" + file);
    std::istringstream rows(text);
    std::string row;
    int spans = 0, lastTo = -1;
    bool described = false;
    while (std::getline(rows, row)) {
      if (row.empty()) continue;
      if (row[0] == '#') {
        described = described || spans == 0;
        continue;
      }
      std::smatch match;
      ASSERT_TRUE(std::regex_match(row, match, line)) << file << ": " << row;
      const int from = std::stoi(match[1]), to = match[3].matched ? std::stoi(match[3]) : from;
      EXPECT_LE(from, to) << file << ": " << row;
      EXPECT_GT(from, lastTo) << file << ": spans in order, never overlapping: " << row;
      lastTo = to;
      ++spans;
    }
    EXPECT_TRUE(described) << file << " says at its head what it does";
    EXPECT_GT(spans, 0) << file;
    ReplayScript script;
    std::string error;
    ASSERT_TRUE(ParseReplayScript(text, file, script, error)) << error;
    EXPECT_GT(script.expectations.size(), 0u) << file << " states the outcome it shows";
    for (const ReplayExpectation& e : script.expectations) {
      EXPECT_NE(("," + header + ",").find("," + e.column + ","), std::string::npos) << file << ": " << e.text;
    }
  }
}

// The town (area 5): the arrival markers 6 and 7 where the scenes that
// reach the town set her down, each a place she can stand.
void ExpectTownMarkers() {
  ASSERT_EQ(ReadAreaMap(5), 1);
  EXPECT_EQ(areaMap.areaNumber, 5);
  struct Marker {
    int code;
    int x;  // the x a scene gives her there
  };
  for (const Marker& marker : {Marker{176, 14700}, Marker{177, 19426}}) {
    SCOPED_TRACE(marker.code);
    int found = 0;
    for (int column = 0; column < AREA_COLUMNS; ++column) {
      for (int row = 0; row < AREA_ROWS; ++row) {
        if (areaMap.eventPlane[column][row] != marker.code) continue;
        ++found;
        EXPECT_EQ(column * 64 / 1280, marker.x / 1280) << "in the room of x " << marker.x;
        EXPECT_TRUE(StandingPlace(column * 64, row * 64));
        EXPECT_TRUE(StandingPlace(marker.x, row * 64));
      }
    }
    EXPECT_EQ(found, 1);
  }
}

// The area exits of the story's way: each leads to an arrival marker that
// lies in the area it names, on a place she can stand, and the marker tile
// on the way to the exit chooses that marker.
void ExpectStoryExits() {
  struct Exit {
    const char* name;
    int area;          // the area the exit lies in
    int chooser;       // the marker tile before it (200 + marker)
    int exitCode;      // 161 + the area it leads to
    int arrivalArea;
  };
  const Exit exits[] = {
      {"area 0 on to the first guardian", 0, 201, 169, 8},
      {"past the guardian's gate on to the village", 8, 202, 169, 8},
  };
  for (const Exit& exit : exits) {
    SCOPED_TRACE(exit.name);
    ASSERT_EQ(ReadAreaMap(exit.area), 1);
    int choosers = 0, exitTiles = 0, firstChooser = AREA_COLUMNS, firstExit = AREA_COLUMNS;
    for (int column = 0; column < AREA_COLUMNS; ++column) {
      for (int row = 0; row < AREA_ROWS; ++row) {
        const int code = areaMap.eventPlane[column][row];
        if (code == exit.chooser) ++choosers, firstChooser = std::min(firstChooser, column);
        if (code == exit.exitCode) ++exitTiles, firstExit = std::min(firstExit, column);
      }
    }
    EXPECT_GT(choosers, 0);
    EXPECT_GT(exitTiles, 0);
    EXPECT_LT(firstChooser, firstExit) << "she walks over the marker tile before the exit";
    ASSERT_EQ(ReadAreaMap(exit.arrivalArea), 1);
    int markers = 0;
    for (int column = 0; column < AREA_COLUMNS && markers == 0; ++column) {
      for (int row = 0; row < AREA_ROWS; ++row) {
        if (areaMap.eventPlane[column][row] != 227 + exit.chooser - 200) continue;
        ++markers;
        EXPECT_TRUE(StandingPlace(column * 64, row * 64));
        break;
      }
    }
    EXPECT_EQ(markers, 1) << "the arrival marker " << 227 + exit.chooser - 200;
  }
}

// Every conversation the demo's way can open has a script in each of the
// three languages: the opening (event 126's 12001, 12003 and 12004, the hub's
// 12008 and 12010), the first guardian's introduction (55, 56, 57) and what
// the bosses of the demo say as they fall (1009: 900, 901; 1012: 700, 701,
// and as the last boss 202, 203; 1014: 70, 71, 72; 1016: 1300 to 1304) or as
// 1016 comes (1299); the wave arena (20500 to 20502); the shopkeeper's talks
// (120, 121, 122) and the line his shop opens with (talk 1); the village's
// townsfolk (talk 10000 + look, the demo's looks 10000..10100).
void ExpectConversationsScripted() {
  std::vector<std::string> files;
  for (int id : {12001, 12003, 12004, 12008, 12010, 55, 56, 57, 900, 901, 700, 701, 202, 203, 70, 71, 72, 1299,
                 1300, 1301, 1302, 1303, 1304, 20500, 20501, 20502, 120, 121, 122}) {
    files.push_back("event/%s/ev" + std::to_string(id));
  }
  files.push_back("talk/%s/ta1");
  for (int look = 10000; look <= 10100; ++look) files.push_back("talk/%s/ta" + std::to_string(10000 + look));
  for (const std::string& file : files) {
    for (const char* language : {"en", "tc", "jp"}) {
      std::string path = "pack/stat/" + file + ".txt";
      path.replace(path.find("%s"), 2, language);
      const std::string text = ReadBytesOf(path);
      EXPECT_FALSE(text.empty()) << path << " has no script";
      // A script of the event folder brings a portrait in and names its speaker.
      if (file.rfind("event/", 0) == 0) {
        EXPECT_NE(text.find("[!C0A"), std::string::npos) << path;
        EXPECT_NE(text.find("[!T"), std::string::npos) << path;
      }
    }
  }
}

// The generated folder is the working directory, as for the game.
TEST(DemoData, AreaEightIsWellFormedItsSavesLoadAndItsScriptsParse) {
  ScratchFolder scratch;
  ASSERT_TRUE(CopyDemoData(scratch.path()));
  ExpectWellFormedArea();
  ExpectSavesLoad();
  ExpectScriptFormat(scratch);
  ExpectTownMarkers();
  ExpectStoryExits();
  ExpectConversationsScripted();
}

}  // namespace
