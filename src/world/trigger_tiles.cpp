// Trigger tiles: codes of the event plane that act while the heroine stands
// on them (area exits, story events, music, doors, saving, healing, water,
// darkness), and the fades those codes start.
#include <algorithm>

#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/math_random.h"
#include "core/music.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

bool IsDone(int event) { return GetEventFlag(event) > 0; }

// Moves value one step of size toward target without passing it.
int StepToward(int value, int target, int step) {
  if (value < target) return std::min(value + step, target);
  if (value > target) return std::max(value - step, target);
  return value;
}

struct TileVisit {
  int slot;
  EntityRecord& entity;  // the entity standing on the tile
  EntityRecord& heroine;
  int column;
  int row;
  int code;
};

int TileCodeUnder(const EntityRecord& e) { return GetEventCell(TruncToInt(e.x) / 64, TruncToInt(e.y) / 64); }

bool IsStill(const EntityRecord& e) { return e.xSpeed == 0 && e.slideTimer <= 0 && e.atkF == 0; }

void AdvanceAreaExit() {
  if (areaWarpTarget > 0) {
    areaWarpFade += 6;
    if (areaWarpFade >= 420) {
      roomChangeTimer = 10;
      currentArea = areaWarpTarget - 1;
      LoadArea(currentArea);
      ResetRoomState();
      areaWarpTarget = 0;
      if (currentArea == 1) SetEventFlag(307);
      EndEvent();
      PlacePlayerAtWarpMarker();
      PlayRoomMusicAndMarkTodo();
    }
  } else if (areaWarpFade > 0 && roomResetTime > 40) {
    // Fading back in waits until the new room is a little settled.
    areaWarpFade -= 6;
    if (areaWarpFade <= 0) {
      areaWarpFade = 0;
      areaWarpActive = 0;
    }
  }
}

void AdvanceTriggerFades() {
  if (darkRoom == 0) darkRoomAlpha -= 24;
  darkRoomAlpha = std::clamp(darkRoomAlpha, 0, 255);
  AdvanceAreaExit();
  int target[3] = {saveRecord.tintTarget[0], saveRecord.tintTarget[1], saveRecord.tintTarget[2]};
  if (target[0] == 0 && target[1] == 0 && target[2] == 0) target[0] = target[1] = target[2] = 255;
  for (int c = 0; c < 3; ++c) entityTint[c] = StepToward(entityTint[c], target[c], 1);
  foregroundAlpha = std::clamp(StepToward(foregroundAlpha, foregroundHidden == 1 ? 0 : 255, 15), 0, 255);
}

// The water line from the first code-104 tile of the entity's column,
// scanning down (step 1) or up (step -1) from its row.
void SetWaterLineFrom104(const TileVisit& v, int step, int fallbackRow) {
  for (int row = v.row; row >= 0 && row < AREA_ROWS; row += step) {
    if (GetEventCell(v.column, row) == 104) {
      saveRecord.waterLevel = 64 * row;
      return;
    }
  }
  saveRecord.waterLevel = 64 * fallbackRow;
}

// Pushes the heroine a pixel at a time off a run of conveyor tiles. The run
// ends at the latest where the grid ends, since no code lies outside it.
void MoveOffRun(const TileVisit& v, int dx) {
  for (int steps = 0; steps <= AREA_COLUMNS * 64 + 64 && TileCodeUnder(v.entity) == v.code; ++steps) {
    v.heroine.x += dx;
  }
}

void StartAreaExit(const TileVisit& v) {
  if (areaWarpTarget > 0) return;  // one exit at a time
  areaWarpTarget = v.code - 160;
  areaWarpFade = 0;
  areaWarpActive = 1;
  areaWarpFromX = TruncToInt(v.heroine.x);
  areaWarpFromY = TruncToInt(v.heroine.y);
  StartEvent(1);
  bgmFadeOut = 1;
  bgmFadeSpeed = 4;
  if (v.code - 161 == 5) {
    RemoveTodo(1);
    RemoveTodo(2);
  }
  if (currentArea == 5 && v.heroine.facing == 0 && RemoveTodo(26)) AddTodo(4);
}

void UseDoor(const TileVisit& v) {
  if (IsBackgroundId(64) && !IsDone(376)) return;
  if (v.entity.air <= 1) {
    interactPromptAlpha += 76;
    enterable = 5;
  }
  if (eventId <= 0 && IsStill(v.entity) && IsActionDown(0, ACTION_DOWN, 1) && v.heroine.teleportTimer == 0 &&
      savePromptState == 0) {
    inputLatches[0][ACTION_UP] = 0;
    v.heroine.teleportTimer = 1;  // the teleport beam starts
    warpDoorCode = v.code;
  }
}

void Rest(const TileVisit& v) {
  const int roomX = GetPlayerRoomCoord(1);
  const int roomY = GetPlayerRoomCoord(0);
  if (currentArea >= 0 && currentArea < AREA_COUNT && roomX >= 0 && roomX < ROOM_COLUMNS && roomY >= 0 &&
      roomY < ROOM_ROWS) {
    saveRecord.roomMarks[currentArea][roomX][roomY] = 3;
  }
  EntityRecord& heroine = v.heroine;
  heroine.hitCount = 0;
  // The hit points and the boost gauge may still hold a saved game's values
  // at the top of the int range (the gauge is held to its cells only while
  // item 33 is owned): the sums stop there.
  heroine.hp = SaturateInt(static_cast<long long>(heroine.hp) + std::max(heroine.maxHp / 20, 1));
  heroine.mp += std::max(TruncToInt(heroine.maxMp * 0.05), 100);
  heroine.boostGauge = SaturateInt(heroine.boostGauge + 14LL);
  heroine.tempScale = 1.0;
  StartHintEvents();
}

// The tile's broken-block mark keeps the switch from firing again until the
// countdown has run out and the mark is cleared.
void StartCountdownOnce(const TileVisit& v) {
  if (GetBrokenBlockCell(v.column, v.row) != 0) return;
  countdownTimer = countdownStart = 1000;
  SetBrokenBlockCell(v.column, v.row, 1);
}

void EnterArena(const TileVisit& v) {
  if (bossRushActive > 0 || arenaState != 0) return;
  arenaState = 1;
  v.heroine.x = v.column * 64 + 32;
  v.heroine.y = v.row * 64 + 32;
  ClearRoomEntities();
  ClearRoomEffects();
  SpawnRoomEntities(1, 1, false);
  whiteF = 255;
  v.heroine.godMode = -90;
  if (atArea == 6) StartEvent(11);
}

void EndBossRushTint() {
  bossRushActive = 0;
  screenTint.targetAlpha = 0;
  const int r = RandomInt(50, 200);
  const int g = RandomInt(50, 200);
  const int b = RandomInt(50, 200);
  screenTint.targetR = r;
  screenTint.targetG = g;
  screenTint.targetB = b;
  screenTint.speed = 2;
}

void QueueRoomMusic(const TileVisit& v) {
  if (bossBattle > 0) return;
  if (eventId > 1 && v.heroine.teleportTimer <= 0) return;
  queuedBgm = v.code - 128;
  if (queuedBgm != lastBgm) bgmSwitchTimer = 320;
}

void OpenInteractionZone(int kind) {
  if (eventId > 0 || bossBattle > 0) return;
  interactPromptAlpha += 76;
  enterable = kind;
}

// One row per code or run of codes; the codes between act on nothing here.
struct TriggerRow {
  int first;
  int last;
  void (*act)(const TileVisit& v);
};

const TriggerRow kTriggerRows[] = {
    {33, 33, [](const TileVisit&) { ClearAllEventFlags(); }},
    {37, 37,
     [](const TileVisit&) {
       if (!(IsDone(304) && IsDone(411))) roomEntryShiftY = -7168;
     }},
    {42, 42,
     [](const TileVisit&) {
       if (eventId > 0 || bossBattle > 0 || autoSave != 0) return;
       autoSave = 1;
       WriteSaveSlot(saveSlot);
     }},
    {44, 44, [](const TileVisit&) { autoSave = 0; }},
    {69, 69, [](const TileVisit&) { saveRecord.shadeColour[0] = saveRecord.shadeColour[1] = saveRecord.shadeColour[2] = 0; }},
    {70, 70,
     [](const TileVisit&) {
       saveRecord.shadeColour[0] = 0;
       saveRecord.shadeColour[1] = 255;
       saveRecord.shadeColour[2] = 255;
     }},
    {73, 73,
     [](const TileVisit& v) {  // drop through the floor
       if (!IsStill(v.entity) || !IsActionDown(0, ACTION_DOWN, 1)) return;
       inputLatches[v.slot][ACTION_DOWN] = 0;
       v.entity.y += 25.6;
     }},
    {74, 74, EnterArena},
    {75, 75,
     [](const TileVisit&) {
       if (bossRushActive <= 0) arenaState = -99;
     }},
    {76, 76, [](const TileVisit&) { EndBossRushTint(); }},
    {78, 78, [](const TileVisit&) { OpenInteractionZone(2); }},
    {80, 80, [](const TileVisit&) { OpenInteractionZone(6); }},
    {81, 81, [](const TileVisit&) { OpenInteractionZone(1); }},
    {100, 100, [](const TileVisit&) { darkRoom = 1; }},
    {101, 101, [](const TileVisit&) { darkRoom = 0; }},
    {102, 102, [](const TileVisit&) { saveRecord.waterLevel = 0; }},
    {103, 103, [](const TileVisit& v) { SetWaterLineFrom104(v, 1, 198); }},
    {105, 105, [](const TileVisit& v) { SetWaterLineFrom104(v, -1, 1); }},
    {106, 106,
     [](const TileVisit& v) {
       if (!IsDone(286)) MoveOffRun(v, 1);
     }},
    {107, 107, [](const TileVisit& v) { MoveOffRun(v, -1); }},
    {128, 159, QueueRoomMusic},
    {161, 170, StartAreaExit},
    {192, 192,
     [](const TileVisit&) {
       if (roomTime < 3) ClearBrokenBlocks();
     }},
    {193, 193, [](const TileVisit&) { foregroundHidden = 1; }},
    {194, 194, [](const TileVisit&) { foregroundHidden = 0; }},
    {200, 207, [](const TileVisit& v) { startPointIndex = v.code - 200; }},
    {208, 208, UseDoor},
    {209, 220, [](const TileVisit& v) { warpTarget = v.code - 209; }},
    {224, 224, Rest},
    {225, 225, [](const TileVisit&) { tileSwitch = 0; }},
    {226, 226, [](const TileVisit&) { tileSwitch = 1; }},
    {233, 233, [](const TileVisit&) { companionBackLayer = 1; }},
    {234, 234, [](const TileVisit&) { companionBackLayer = 0; }},
    {238, 238, StartCountdownOnce},
    {240, 240, UseDoor},
    {241, 255, [](const TileVisit& v) { warpTargetArea = v.code - 241; }},
    {256, 511,
     [](const TileVisit& v) {
       if (eventId <= 0 && bossRushActive <= 0) StartEvent(v.code);
     }},
};

}  // namespace

void CheckTriggerTile(int slot) {
  if (missionActive > 0) return;  // the fades stand still too
  AdvanceTriggerFades();
  EntityRecord* entity = EntityPtr(slot);
  if (entity == nullptr) return;
  const int column = TruncToInt(entity->x) / 64;
  const int row = TruncToInt(entity->y) / 64;
  const TileVisit visit{slot, *entity, entityTable[0], column, row, GetEventCell(column, row)};
  for (const TriggerRow& trigger : kTriggerRows) {
    if (visit.code >= trigger.first && visit.code <= trigger.last) {
      trigger.act(visit);
      return;
    }
  }
}

void StartHintEvents() {
  if (eventId > 0 || currentArea == 8 || currentArea == 9) return;
  const int area = currentArea;
  const bool evenArea = area % 2 == 0;
  if (!IsDone(376) && IsDone(312) && IsDone(330) && evenArea && area != 4) {
    StartEvent(376);
  } else if (!IsDone(390) && IsDone(271) && area != 5 && !IsBackgroundId(76)) {
    StartEvent(390);
  } else if (!IsDone(391) && IsDone(312) && (!evenArea || area == 4) && area != 5) {
    StartEvent(391);
  } else if (!IsDone(392) && IsDone(347) && area != 5) {
    StartEvent(392);
  } else if (!IsDone(396) && IsDone(278) && IsDone(358) && area != 5) {
    StartEvent(396);
  }
}
