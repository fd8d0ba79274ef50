// Saved games and the system file: the 39,240-byte saved-game block, stored
// raw in "save/save%d.sav" and the auto save "save/auto.save", and the
// 1,316-byte system block stored raw in "save/sys.dat".
#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::int32_t SAVE_VERSION = 2018;
// The slot number of the auto save "save/auto.save".
constexpr int AUTO_SAVE_SLOT = 99;

// The game's progress, read and written directly by the game logic and
// stored as is. The gaps are bytes no part of the game uses; they are kept
// as read so a save loaded and saved again is the same file.
//
// What a file may hold: a saved game is played with its values as they
// stand, any int32 (and any double for mp) in any field. The check before
// play (CheckSavedGame) refuses only what cannot be played at all: another
// size or version, an area outside 0..15 and the heroine outside her area.
// Every other field is taken whole, so each place that computes with a
// saved value holds the whole int range: sums and products are taken in 64
// bits and saturate back (SaturateInt), counters that count up every frame
// wrap through uint32_t (the run and play times), a real turned into an int
// saturates (TruncToInt), and a value that indexes a table is checked where
// it does. A value a player reaches in honest play computes exactly as
// before. The system file below follows the same rule. The hostile-save
// sweep of the tests plays every field at its limits.
struct SaveRecord {
  std::int32_t version;                  // 2018 in every written file
  std::int32_t roomMarks[16][25][18];    // [area][room x][room y]: 0 unvisited, 1 visited, 3 rest, 7 save or warp, 8..14 item icons
  std::int32_t playerX;                  // the heroine's position, truncated world pixels
  std::int32_t playerY;
  std::int32_t items[512];               // count or state per item id
  std::int32_t bgm;                      // music track in force when saved
  std::int32_t tintTarget[3];            // target r, g, b of the entity tint
  std::int32_t tileSwitch;
  std::int32_t eventFlags[512];          // done flag of story event 256 + i
  std::int32_t hp;
  std::int32_t area;                     // currentArea; checked where it indexes a table
  std::int32_t foregroundHidden;
  std::int32_t shadeColour[3];
  std::int32_t playTime;                 // frames of play
  std::uint8_t gapAt32956[4];
  double mp;
  std::int32_t damageTaken;
  std::int32_t mapPercent[16];           // percent of visited rooms per area
  std::int32_t waterLevel;               // water surface y, 0 none
  std::int32_t backgroundId;             // 0..110, the current room's background
  std::int32_t playerType;               // the heroine's entity type
  std::int32_t difficulty;               // 0..5
  std::int32_t town;                     // 1 while in the town area
  std::uint8_t gapAt33056[4];
  std::int32_t badgeCapacityCut;
  std::int32_t warpsFound[36];
  std::int32_t castGauge;
  std::int32_t bossRanks[48];            // grade 0..8 per boss at its latest defeat
  std::int32_t chapter;                  // story progress (-99 special)
  std::int32_t runTime;                  // frames run since this save began
  std::int32_t returnPoint[4];           // x, y, area, background id for an event's return
  std::uint8_t gapAt33428[4096];
  std::int32_t hexp[3];                  // experience: melee, charge shot, bombs
  std::int32_t sandbagBest;
  std::uint8_t gapAt37540[4];
  std::int32_t boostGauge;
  std::int32_t en;                       // money, at most 99999
  std::int32_t statusSeen[43];
  std::uint8_t gapAt37724[84];
  std::int32_t todo[100];                // to-do ids, 0 free
  std::uint8_t gapAt38208[132];
  std::int32_t roster[32];               // town roster in joining order
  std::int32_t markerArea[32];
  std::int32_t markerRoomX[32];
  std::int32_t markerRoomY[32];
  std::int32_t chainedEvent;             // event id the event scripts chain to
  std::int32_t markerTodo[32];
  std::int32_t statusTimers[43];         // frames left of long-lasting statuses
  std::int32_t magicType;
  std::int32_t facing;
  std::int32_t totalPlayTime;            // play time including play lost to reloads
  std::int32_t totalRunTime;
  std::int32_t achievementCounters[8];
  std::int32_t achievementCounter8;      // counter 8 (the talks in area 1), just past counters 0..7
  std::uint8_t gapAt39208[32];
};

static_assert(sizeof(SaveRecord) == 39240, "the saved-game block is 39,240 bytes");
static_assert(offsetof(SaveRecord, version) == 0);
static_assert(offsetof(SaveRecord, roomMarks) == 4);
static_assert(offsetof(SaveRecord, playerX) == 28804);
static_assert(offsetof(SaveRecord, playerY) == 28808);
static_assert(offsetof(SaveRecord, items) == 28812);
static_assert(offsetof(SaveRecord, bgm) == 30860);
static_assert(offsetof(SaveRecord, tintTarget) == 30864);
static_assert(offsetof(SaveRecord, tileSwitch) == 30876);
static_assert(offsetof(SaveRecord, eventFlags) == 30880);
static_assert(offsetof(SaveRecord, hp) == 32928);
static_assert(offsetof(SaveRecord, area) == 32932);
static_assert(offsetof(SaveRecord, foregroundHidden) == 32936);
static_assert(offsetof(SaveRecord, shadeColour) == 32940);
static_assert(offsetof(SaveRecord, playTime) == 32952);
static_assert(offsetof(SaveRecord, gapAt32956) == 32956);
static_assert(offsetof(SaveRecord, mp) == 32960);
static_assert(offsetof(SaveRecord, damageTaken) == 32968);
static_assert(offsetof(SaveRecord, mapPercent) == 32972);
static_assert(offsetof(SaveRecord, waterLevel) == 33036);
static_assert(offsetof(SaveRecord, backgroundId) == 33040);
static_assert(offsetof(SaveRecord, playerType) == 33044);
static_assert(offsetof(SaveRecord, difficulty) == 33048);
static_assert(offsetof(SaveRecord, town) == 33052);
static_assert(offsetof(SaveRecord, gapAt33056) == 33056);
static_assert(offsetof(SaveRecord, badgeCapacityCut) == 33060);
static_assert(offsetof(SaveRecord, warpsFound) == 33064);
static_assert(offsetof(SaveRecord, castGauge) == 33208);
static_assert(offsetof(SaveRecord, bossRanks) == 33212);
static_assert(offsetof(SaveRecord, chapter) == 33404);
static_assert(offsetof(SaveRecord, runTime) == 33408);
static_assert(offsetof(SaveRecord, returnPoint) == 33412);
static_assert(offsetof(SaveRecord, gapAt33428) == 33428);
static_assert(offsetof(SaveRecord, hexp) == 37524);
static_assert(offsetof(SaveRecord, sandbagBest) == 37536);
static_assert(offsetof(SaveRecord, gapAt37540) == 37540);
static_assert(offsetof(SaveRecord, boostGauge) == 37544);
static_assert(offsetof(SaveRecord, en) == 37548);
static_assert(offsetof(SaveRecord, statusSeen) == 37552);
static_assert(offsetof(SaveRecord, gapAt37724) == 37724);
static_assert(offsetof(SaveRecord, todo) == 37808);
static_assert(offsetof(SaveRecord, gapAt38208) == 38208);
static_assert(offsetof(SaveRecord, roster) == 38340);
static_assert(offsetof(SaveRecord, markerArea) == 38468);
static_assert(offsetof(SaveRecord, markerRoomX) == 38596);
static_assert(offsetof(SaveRecord, markerRoomY) == 38724);
static_assert(offsetof(SaveRecord, chainedEvent) == 38852);
static_assert(offsetof(SaveRecord, markerTodo) == 38856);
static_assert(offsetof(SaveRecord, statusTimers) == 38984);
static_assert(offsetof(SaveRecord, magicType) == 39156);
static_assert(offsetof(SaveRecord, facing) == 39160);
static_assert(offsetof(SaveRecord, totalPlayTime) == 39164);
static_assert(offsetof(SaveRecord, totalRunTime) == 39168);
static_assert(offsetof(SaveRecord, achievementCounters) == 39172);
static_assert(offsetof(SaveRecord, achievementCounter8) == 39204);
static_assert(offsetof(SaveRecord, gapAt39208) == 39208);

// What all slots share, stored as is in "save/sys.dat".
struct SystemRecord {
  std::int32_t lastSlot;           // last slot saved at a save point; -1 when the file was missing
  std::int32_t bestTimes[40];      // best clear time in frames per mission, 0 none
  std::int32_t cgSeen[32];         // 1 once that event picture was shown
  std::int32_t achievements[256];
};

static_assert(sizeof(SystemRecord) == 1316, "the system block is 1,316 bytes");
static_assert(offsetof(SystemRecord, lastSlot) == 0);
static_assert(offsetof(SystemRecord, bestTimes) == 4);
static_assert(offsetof(SystemRecord, cgSeen) == 164);
static_assert(offsetof(SystemRecord, achievements) == 292);

extern SaveRecord saveRecord;
// The blank record: all zero, never written.
extern const SaveRecord saveTemplate;
extern SystemRecord systemRecord;
// The slot of the running game (0..5, or 99 when it came from the auto save).
extern int saveSlot;
// The difficulty picked in the front end; a new game copies it into
// SaveRecord.difficulty.
extern int chosenDifficulty;
// Set while the heroine stands in an auto-save zone: saves go to the auto save.
extern std::uint8_t autoSave;

// Saves the running game into the slot's file (the auto save while autoSave is
// set). A save at a save point also records the slot in the system file and
// removes the auto save and the screen captures, but only once the slot is
// safely written. 1 when every file was written, 0 when a write failed (the
// files already on disk are then unchanged).
int WriteSaveSlot(int slot);
// Loads the slot's file into saveRecord and onto the heroine and the world;
// restore also reloads the area, preloads pictures and starts the music.
// 1 when a valid file was loaded, else 0.
int ReadSaveSlot(int restore, int slot);
// 1 written, 0 failed (the old file stays).
int WriteSysFile();
// 1 read, 0 missing or of the wrong size (lastSlot then becomes -1).
int ReadSysFile();

// ---- the readers' pure cores (bytes in, record out) ----
constexpr int SAVE_READ_MISSING = 0;        // no file, or not one record long
constexpr int SAVE_READ_OK = 1;
constexpr int SAVE_READ_WRONG_VERSION = 2;  // the bytes were copied; the caller blanks the record
// Copies a slot file's bytes over record when they are one record long.
int ParseSaveRecord(const std::uint8_t* bytes, std::size_t size, SaveRecord& record);
bool ParseSystemRecord(const std::uint8_t* bytes, std::size_t size, SystemRecord& record);
// The check of a saved game before play (LOAD GAME, the replay tool):
// nullptr when the bytes are a playable saved game, else a short reason
// ("not one saved game long", "wrong version", "area outside 0..15",
// "heroine outside the area's 32000 x 12800 pixels").
const char* CheckSavedGame(const std::uint8_t* bytes, std::size_t size);
// "save/save%d.sav" with the slot, or "save/auto.save" for slot 99.
void FormatSaveSlotPath(int slot, char* path, std::size_t size);
