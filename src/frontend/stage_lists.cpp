// Reading the challenge modes' stage lists: records of numbers out of text
// lines, checked before the game acts on them.
#include "frontend/stage_lists.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr std::int64_t kAreaWidth = 25 * 1280;  // 25 rooms of 1280 pixels

// Worked in 64 bits because the units come straight from the file: 32 times a large 32-bit number
// would overflow an int. Room 2 with 5 units gives 2560 + 160 + 320 = 3040.
std::int64_t LockXOf(std::int64_t roomX, std::int64_t units) { return 1280 * roomX + 32 * units + 320; }

// A field that must lie in a range, by its line in the stage record.
struct FieldRange {
  // Counted from 1 like ListProblem::line, so the value sits at index line - 1.
  int line;
  int low, high;
  const char* what;
};
const FieldRange kStageRanges[] = {
    {2, 0, 15, "area outside 0..15"},
    {3, 0, 24, "room x outside 0..24"},
    {4, 0, 17, "room y outside 0..17"},
    {6, 0, 19, "tile x outside 0..19"},
    {7, 0, 11, "tile y outside 0..11"},
    {8, 0, 19, "tile x outside 0..19"},
    {9, 0, 11, "tile y outside 0..11"},
};

const FieldRange kMissionRanges[] = {
    {2, 0, 15, "area outside 0..15"},
    {3, 0, 24, "room x outside 0..24"},
    {4, 0, 17, "room y outside 0..17"},
    {5, 0, 19, "tile x outside 0..19"},
    {6, 0, 11, "tile y outside 0..11"},
    {7, 0, 19, "lock tile outside 0..19"},
};

// The first field of the record outside its range, if any.
template <std::size_t N, std::size_t R>
ListProblem CheckRanges(const std::int32_t (&values)[N], const FieldRange (&ranges)[R]) {
  for (const FieldRange& range : ranges) {
    const std::int32_t v = values[range.line - 1];
    if (v < range.low || v > range.high) return {range.line, range.what};
  }
  // A default ListProblem has a null what, which callers test as success.
  return {};
}

// With the lock on, the locked camera must stay inside the area.
ListProblem CheckLock(std::int32_t lock, std::int32_t roomX, std::int32_t units, int line) {
  // With the lock off the units are not looked at, so they may hold any 32-bit number.
  if (lock <= 0) return {};
  const std::int64_t x = LockXOf(roomX, units);
  // In room 24 units up to 29 pass (30720 + 928 + 320 = 31968) and 30 reaches 32000 and fails; in
  // room 0 they may go down to -10, which gives exactly 0.
  if (x < 0 || x >= kAreaWidth) return {line, "lock outside the area"};
  return {};
}

const char* const kMissionFieldNames[MISSION_RECORD_LINES] = {
    "label", "area", "room x", "room y", "heroine tile x", "heroine tile y", "lock tile", "camera lock x",
};

// In the order of the record's lines; a change to the record layout must be made here, in the
// range table and in the reader's initialiser alike.
const char* const kStageFieldNames[STAGE_RECORD_LINES] = {
    "label",          "area",          "room x",        "room y",       "boss type",   "heroine tile x",
    "heroine tile y", "boss tile x",   "boss tile y",   "boss variant", "camera lock", "camera lock x",
};

}  // namespace

bool ReadListNumber(const char* line, std::int32_t& value) {
  value = 0;
  const char* p = line;
  while (*p == ' ' || *p == '\t') ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  // Counted as a negative number: its range reaches one further.
  std::int64_t n = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    // Tested after every digit, so n stays far inside 64 bits however long the run of digits is.
    n = n * 10 - (*p - '0');
    if (n < INT32_MIN) return false;
  }
  // Only the negative side has 2147483648: "-2147483648" is accepted, "2147483648" is refused
  // here.
  if (!negative && n == INT32_MIN) return false;
  value = static_cast<std::int32_t>(negative ? n : -n);
  return true;
}

ListProblem ReadListRecord(ListLineSource source, void* context, int index, int lines, std::int32_t* values) {
  // The upper limit bounds the writes to values, which must have room for lines numbers.
  if (lines < 1 || lines > LIST_RECORD_LINES_MAX || index < 0) return {1, "no such record"};
  char line[LIST_LINE_CHARS];
  // The earlier records are skipped line by line.
  for (std::int64_t skipped = std::int64_t{index} * lines; skipped > 0; --skipped) {
    if (source(context, line, LIST_LINE_CHARS) < 0) return {1, "past the end of the list"};
  }
  values[0] = 0;
  for (int i = 0; i < lines; ++i) {
    // Ending on the first line means the list has no such record; ending later means the record is
    // cut short, and the line that is absent is named.
    if (source(context, line, LIST_LINE_CHARS) < 0) return {i + 1, i == 0 ? "past the end of the list" : "missing"};
    // Ends the text even if the source filled the whole buffer, since ReadListNumber stops only at
    // a character that is not a digit.
    line[LIST_LINE_CHARS - 1] = '\0';
    // The label is read to move past it but never parsed, so it may hold any text.
    if (i > 0 && !ReadListNumber(line, values[i])) return {i + 1, "does not fit 32 bits"};
  }
  return {};
}

const char* StageFieldName(int line) {
  return line >= 1 && line <= STAGE_RECORD_LINES ? kStageFieldNames[line - 1] : "record";
}

// The ranges come first, so a tile out of range is reported before an unknown boss type, and
// CheckLock is given a room already known to be 0 to 24.
ListProblem CheckStageRecord(const std::int32_t (&values)[STAGE_RECORD_LINES], bool (*isKnownType)(int type)) {
  const ListProblem problem = CheckRanges(values, kStageRanges);
  if (problem.what != nullptr) return problem;
  if (!isKnownType(values[4])) return {5, "no entity type the game knows"};
  return CheckLock(values[10], values[2], values[11], 12);
}

ListProblem ReadStageRecord(ListLineSource source, void* context, int index, bool (*isKnownType)(int type),
                            StageRecord& record) {
  std::int32_t v[STAGE_RECORD_LINES] = {};
  ListProblem problem = ReadListRecord(source, context, index, STAGE_RECORD_LINES, v);
  if (problem.what == nullptr) problem = CheckStageRecord(v, isKnownType);
  if (problem.what != nullptr) return problem;
  // Filled by position: v[1] onward must follow the member order of StageRecord. The label v[0] is
  // dropped.
  record = StageRecord{v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11]};
  return {};
}

std::int64_t StageCameraLockX(const StageRecord& record) { return LockXOf(record.roomX, record.cameraLockX); }

const char* MissionFieldName(int line) {
  return line >= 1 && line <= MISSION_RECORD_LINES ? kMissionFieldNames[line - 1] : "record";
}

ListProblem CheckMissionRecord(const std::int32_t (&values)[MISSION_RECORD_LINES]) {
  const ListProblem problem = CheckRanges(values, kMissionRanges);
  if (problem.what != nullptr) return problem;
  return CheckLock(values[6], values[2], values[7], 8);
}

// Works in a local array and assigns record last, so a failed read leaves the caller's record as
// it was.
ListProblem ReadMissionRecord(ListLineSource source, void* context, int index, MissionRecord& record) {
  std::int32_t v[MISSION_RECORD_LINES] = {};
  ListProblem problem = ReadListRecord(source, context, index, MISSION_RECORD_LINES, v);
  if (problem.what == nullptr) problem = CheckMissionRecord(v);
  if (problem.what != nullptr) return problem;
  record = MissionRecord{v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
  return {};
}

std::int64_t MissionCameraLockX(const MissionRecord& record) { return LockXOf(record.roomX, record.cameraLockX); }
