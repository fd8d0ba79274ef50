// The stage lists of the challenge modes: text files of records of fixed
// length, one value a line, records one after another with nothing between
// them. A record's first line is its label; every other line is read as its
// leading decimal integer. Lines come from a source (the kit's line reader in
// play, plain bytes in the fuzz target), so this part holds no file and no
// global and is fuzzed alone.
#pragma once

#include <cstdint>

// A list line holds at most 255 characters; a longer one keeps its start.
constexpr int LIST_LINE_CHARS = 256;
constexpr int STAGE_RECORD_LINES = 12;    // a boss-rush stage
constexpr int MISSION_RECORD_LINES = 8;   // a mission
constexpr int LIST_RECORD_LINES_MAX = 12;

// The next line into buffer (size bytes with its 0); the bytes stored, or
// -1 at the end of the list. The kit's ReadFileLine keeps this contract.
using ListLineSource = int (*)(void* context, char* buffer, int size);

// What is wrong with a record: the line of the record (1 its label) and a
// short reason; what is nullptr for a record that can be used.
struct ListProblem {
  int line = 0;
  const char* what = nullptr;
};

// The leading decimal integer of a line: blanks skipped, an optional sign,
// the digits up to the first other character; 0 when there is none. False
// when the number does not fit 32 bits (value is then 0).
bool ReadListNumber(const char* line, std::int32_t& value);

// Reads the records 0..index of `lines` lines each from the source (the
// earlier ones are read and skipped) and the numbers of record index into
// values[0..lines) (values[0], the label, is 0). A record counts only when
// read whole and every number of it fits 32 bits.
ListProblem ReadListRecord(ListLineSource source, void* context, int index, int lines, std::int32_t* values);

// One stage of a boss rush, as its record gives it.
struct StageRecord {
  int area;
  int roomX, roomY;
  int bossType;
  int heroineTileX, heroineTileY;
  int bossTileX, bossTileY;
  int variant;      // the boss's id
  int cameraLock;   // above 0: the camera locks at cameraLockX
  int cameraLockX;  // in 32-pixel units from the room's left edge
};

// The name of a stage record's line (1..12) for the log.
const char* StageFieldName(int line);

// Checks a stage record's numbers before anything of it is loaded or placed:
// the area and room inside the map, both tiles inside the room, a boss type
// the game knows (isKnownType) and, with the lock on, a lock position inside
// the area. The problem names the first line that fails.
ListProblem CheckStageRecord(const std::int32_t (&values)[STAGE_RECORD_LINES], bool (*isKnownType)(int type));

// Record index of a boss-rush list read and checked; the record is filled
// only when there is no problem.
ListProblem ReadStageRecord(ListLineSource source, void* context, int index, bool (*isKnownType)(int type),
                            StageRecord& record);

// Camera lock x of a stage in world pixels: 1280 per room, 32 per unit, 320
// more.
std::int64_t StageCameraLockX(const StageRecord& record);

// One mission's place, as its record gives it.
struct MissionRecord {
  int area;
  int roomX, roomY;
  int heroineTileX, heroineTileY;
  int lockTile;     // above 0: the camera locks at cameraLockX; above 1: she is held at this tile for a while
  int cameraLockX;  // in 32-pixel units from the room's left edge
};

// The name of a mission record's line (1..8) for the log.
const char* MissionFieldName(int line);

// Checks a mission record's numbers before anything of it is loaded or
// placed: the area and room inside the map, her tile and the lock tile
// inside the room and, with the lock on, a lock position inside the area.
ListProblem CheckMissionRecord(const std::int32_t (&values)[MISSION_RECORD_LINES]);

// Record index of the mission list read and checked; the record is filled
// only when there is no problem.
ListProblem ReadMissionRecord(ListLineSource source, void* context, int index, MissionRecord& record);

// Camera lock x of a mission in world pixels, as for a stage.
std::int64_t MissionCameraLockX(const MissionRecord& record);
