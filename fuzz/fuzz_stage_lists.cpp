// A stage or mission list of any bytes, cut into lines as the kit's line
// reader cuts them: every record asked for is read without overrunning a
// line, and a stage or mission record that passes the checks places
// everything inside the map.
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "frontend/stage_lists.h"
#include "kit/kit_text.h"

namespace {

struct Bytes {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t position;
};

// The kit's ReadFileLine over a byte buffer.
int NextLine(void* context, char* buffer, int size) {
  Bytes& bytes = *static_cast<Bytes*>(context);
  if (bytes.position >= bytes.size) return -1;
  LineCutter cutter;
  StartLine(cutter, buffer, size);
  bool ended = false;
  bytes.position += CutLine(cutter, bytes.data + bytes.position, bytes.size - bytes.position, ended);
  return FinishLine(cutter);
}

// The bosses of the demo lists stand for the types the game knows.
bool KnownType(int type) { return type == 1009 || type == 1012 || type == 1014 || type == 1016; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int index = data[0] % 8;
  for (int lines : {STAGE_RECORD_LINES, MISSION_RECORD_LINES}) {
    Bytes bytes{data + 1, size - 1, 0};
    std::int32_t values[LIST_RECORD_LINES_MAX];
    const ListProblem problem = ReadListRecord(NextLine, &bytes, index, lines, values);
    if (problem.what != nullptr && (problem.line < 1 || problem.line > lines)) std::abort();
  }
  // A mission record that passes the checks places her and the lock inside
  // the map.
  Bytes missionBytes{data + 1, size - 1, 0};
  MissionRecord mission{};
  const ListProblem missionProblem = ReadMissionRecord(NextLine, &missionBytes, index, mission);
  if (missionProblem.what != nullptr) {
    if (missionProblem.line < 1 || missionProblem.line > MISSION_RECORD_LINES) std::abort();
  } else {
    const long long x = 1280LL * mission.roomX + 64 * mission.heroineTileX + 32;
    const long long y = 720LL * mission.roomY + 64 * mission.heroineTileY;
    if (mission.area < 0 || mission.area > 15 || x < 0 || x >= 32000 || y < 0 || y >= 18 * 720) std::abort();
    if (mission.lockTile < 0 || mission.lockTile > 19) std::abort();
    if (mission.lockTile > 0 && (MissionCameraLockX(mission) < 0 || MissionCameraLockX(mission) >= 32000)) std::abort();
  }
  Bytes bytes{data + 1, size - 1, 0};
  StageRecord record{};
  const ListProblem problem = ReadStageRecord(NextLine, &bytes, index, KnownType, record);
  if (problem.what != nullptr) {
    if (problem.line < 1 || problem.line > STAGE_RECORD_LINES) std::abort();
    return 0;
  }
  if (record.area < 0 || record.area > 15 || !KnownType(record.bossType)) std::abort();
  const long long heroineX = 1280LL * record.roomX + 64 * record.heroineTileX + 32;
  const long long bossY = 720LL * record.roomY + 64 * record.bossTileY;
  if (heroineX < 0 || heroineX >= 32000 || bossY < 0 || bossY >= 18 * 720) std::abort();
  if (record.cameraLock > 0 && (StageCameraLockX(record) < 0 || StageCameraLockX(record) >= 32000)) std::abort();
  return 0;
}
