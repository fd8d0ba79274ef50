// Room entry: clearing the entities and effects of the rooms left behind, and
// spawning afresh every entity whose code lies in the event plane near the
// new view, with the modifier codes around it, the story rules that hold some
// back and the town's scattering of townsfolk over its props.
#include <initializer_list>

#include "core/math_random.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "resources/area_map.h"
#include "resources/npc_looks.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

constexpr int kPlayerType = 1;
constexpr int kNpcType = 1028;   // the townsfolk
constexpr int kAllyType = 1046;  // the escort ally, kept through room changes of an event

bool IsDone(int event) { return GetEventFlag(event) > 0; }

bool IsOneOf(int value, std::initializer_list<int> values) {
  for (int v : values) {
    if (v == value) return true;
  }
  return false;
}

struct SpawnCell {
  int column;
  int row;
  int code;
  int dx;  // horizontal distance from the heroine, whole pixels
};

// Too close to the heroine to appear out of nowhere: the cell's box against
// a box around her, both on screen, or less than 70.4 pixels across.
bool IsNearHeroine(const SpawnCell& cell) {
  const EntityRecord& heroine = EntityView(0);
  if (IsOneOf(cell.code, {1019, kNpcType, 1151, 1152})) return false;
  if (heroine.teleportTimer > 0 || saveRecord.town > 0) return false;
  const int halfW = TruncToInt(heroine.spriteSize / 2 + 96);
  const int halfH = TruncToInt(heroine.spriteSize / 2 + 24);
  const int heroineX = TruncToInt(heroine.x + camX - 48);
  const int heroineY = TruncToInt(heroine.y + camY - 12);
  const bool overlap = BoxesOverlap(TruncToInt(cell.column * 64.0 + camX), TruncToInt(cell.row * 64.0 + camY), 64, 64,
                                    heroineX, heroineY, halfW, halfH);
  return overlap || cell.dx < 70.4;
}

struct SpawnRules {
  bool blocked = false;
  bool near = false;
  bool friendly = false;
};

// The story and area rules, in their order: later rules may clear what
// earlier ones set.
SpawnRules JudgeSpawn(const SpawnCell& cell, bool farOnly) {
  SpawnRules rules;
  const int c = cell.code;
  rules.near = IsNearHeroine(cell);
  const int roomX = GetPlayerRoomCoord(1);
  const int roomY = GetPlayerRoomCoord(0);
  if (currentArea == 0) {
    if (c == 1099 && !IsDone(298) && roomY >= 7) rules.blocked = true;
    if (IsOneOf(c, {1097, 1098, 1102}) && !IsDone(298) && roomX <= 7) rules.blocked = true;
    if (c == 1117 && !IsDone(307)) rules.blocked = true;
    if (c == 1145 && !IsDone(257)) rules.blocked = true;
  }
  if (currentArea == 1) {
    if (c == 1118 && !IsDone(323)) rules.blocked = true;
    if (IsOneOf(c, {1105, 1106, 1107}) && !IsDone(260) && roomX <= 8) rules.blocked = true;
  }
  if (currentArea == 8 && !(IsDone(257) && IsDone(313))) rules.blocked = true;
  if (c == 1108 && cell.dx < 192) rules.blocked = true;
  if (IsOneOf(c, {1124, 1151, 1152})) rules.blocked = false;
  if (farOnly && cell.dx < 1408) rules.blocked = true;
  if ((c == 1023 || c == 1024) && bossRushActive <= 0) {
    if (!IsDone(272)) rules.blocked = true;
    rules.friendly = true;
  }
  if (c == PROP_TYPE || c == 1132 || arenaState > 0) {
    rules.blocked = false;
    rules.near = false;
  }
  const bool inRoom2114 = currentArea == 0 && roomX == 21 && roomY == 14 && !IsDone(388);
  const bool inRoom1614 = currentArea == 2 && roomX == 16 && roomY == 14 && !IsDone(324);
  if (inRoom2114 || inRoom1614) rules.blocked = true;
  return rules;
}

// One modifier row: a code at an offset from the entity's cell changes it.
// Rows apply in this order, so a specific row overrides the general facing.
struct ModifierRow {
  int types[4];  // the codes it applies to, 0 ending the list; none listed: every code
  int dColumn;
  int dRow;
  int firstValue;  // the cell's value lies in firstValue..lastValue
  int lastValue;
  void (*apply)(EntityRecord& e, int value);
};

void FaceRight(EntityRecord& e, int) { e.facing = 1; }
void FaceLeft(EntityRecord& e, int) { e.facing = 0; }

const ModifierRow kModifierRows[] = {
    {{}, 0, -1, 195, 195, FaceRight},
    {{}, 0, -1, 196, 196, FaceLeft},
    {{}, 0, -5, 195, 195, FaceRight},
    {{}, 0, -5, 196, 196, FaceLeft},
    {{}, 0, 1, 35, 35, [](EntityRecord& e, int) { e.x -= 32; }},
    {{}, 0, 1, 36, 36, [](EntityRecord& e, int) { e.x += 32; }},
    {{}, 0, -1, 5000, 32767, [](EntityRecord& e, int value) { e.id = value - 5000; }},
    {{1132}, 0, -1, 5001, 5001, [](EntityRecord& e, int) { e.y -= 32, e.x -= 32; }},
    {{1132}, 0, -1, 5002, 5002, [](EntityRecord& e, int) { e.y -= 32, e.x += 32; }},
    // One of four sides for the wall-mounted kinds.
    {{1005, 1006, 1007, 1019}, 0, -1, 195, 199,
     [](EntityRecord& e, int value) {
       static const int kSides[5] = {0, 2, -1, 3, 1};  // 195, 196, (197), 198, 199
       if (kSides[value - 195] >= 0) e.facing = kSides[value - 195];
     }},
    {{1019}, 1, 0, 197, 197, [](EntityRecord& e, int) { e.facing = 2; }},
    {{1019}, 0, 1, 198, 205,
     [](EntityRecord& e, int value) {
       static const int kTimes[8] = {200, 175, 25, 50, 75, 100, 125, 150};
       e.time = kTimes[value - 198];
     }},
    {{PROP_TYPE}, 0, -1, 5000, 32767, [](EntityRecord& e, int value) { e.aiValues[0] = value - 5000; }},
    {{kNpcType}, 0, -2, 195, 195, FaceRight},
    {{kNpcType}, 0, -2, 196, 196, FaceLeft},
};

bool AppliesTo(const ModifierRow& row, int code) {
  if (row.types[0] == 0) return true;
  for (int type : row.types) {
    if (type == code) return true;
  }
  return false;
}

void ApplyModifierRows(EntityRecord& e, const SpawnCell& cell) {
  for (const ModifierRow& row : kModifierRows) {
    if (!AppliesTo(row, cell.code)) continue;
    const int value = GetEventCell(cell.column + row.dColumn, cell.row + row.dRow);
    if (value >= row.firstValue && value <= row.lastValue) row.apply(e, value);
  }
}

// A townsperson's facing, fixed-facing marker, layer and look. In background
// 49 some of them are left to chance; each draw is made only when the cell
// test before it failed.
void SetUpTownsperson(EntityRecord& e, int slot, const SpawnCell& cell) {
  const int below = GetEventCell(cell.column, cell.row + 1);
  const int above = GetEventCell(cell.column, cell.row - 1);
  const int twoAbove = GetEventCell(cell.column, cell.row - 2);
  const bool background49 = IsBackgroundId(49);
  if (below == 195 || (background49 && RandomInt(0, 2) == 1)) e.facing = 1;
  if (below == 196 || (background49 && RandomInt(0, 2) == 1)) e.facing = 0;
  if (saveRecord.town <= 0) {
    if (below == 195 || below == 196 || (background49 && RandomInt(0, 1) == 0)) e.aiValues[3] = 1.0;
    if (IsOneOf(twoAbove, {195, 196, 198, 199})) e.aiValues[3] = 2.0;
  }
  if (GetEventCell(cell.column, cell.row + 2) == 5100) e.layer = 4;
  if (above >= 5000) {
    ReadNpcSet(above - 5000, slot);
    e.aiValues[1] = above - 5000;
  } else {
    const int look = RandomInt(10000, 10100);
    e.aiValues[1] = look;
    RandomizeNpcLook(slot);
  }
}

// Who may not be in the town yet: roster entries by entity type.
struct RosterRule {
  int type;
  int entry;
};
const RosterRule kRosterRules[] = {
    {1012, 11}, {1013, 1}, {1023, 2}, {1024, 3},  {1025, 4},  {1022, 5},  {1020, 7},  {1021, 9},
    {1030, 17}, {1036, 15}, {1037, 16}, {1031, 12}, {1032, 13}, {1033, 14}, {1015, 10}, {1043, 19},
};

bool IsBarredFromTown(int type) {
  for (const RosterRule& rule : kRosterRules) {
    if (rule.type == type) return rosterUnlocked[rule.entry] == 0;
  }
  if (type == 1016 || type == 1018) return rosterUnlocked[8] == 0 || (IsDone(396) && !IsDone(399));
  if (type == 1011) return IsEventPhase411();
  if (type == 1014 || type == 1029) return EntityView(0).typeCode == kPlayerType;
  return false;
}

void SpawnFromCell(const SpawnCell& cell, int marginX, int marginY, bool farOnly) {
  const SpawnRules rules = JudgeSpawn(cell, farOnly);
  const int x = cell.column * 64 + 32;
  const int y = (cell.row + 1) * 64;
  // The camera may lie near either end of the int range (a far position
  // from a saved game): the sum is taken in doubles and saturated.
  if (!IsOnScreen(marginX, marginY, TruncToInt(x + static_cast<double>(camX)), TruncToInt(y + static_cast<double>(camY))) ||
      rules.blocked || rules.near) {
    return;
  }
  const int slot = SpawnEntity(cell.code, x, y, 4);
  EntityRecord* spawned = slot >= 4 ? EntityPtr(slot) : nullptr;
  if (spawned == nullptr) return;  // a full table skips this code
  EntityRecord& e = *spawned;

  if (saveRecord.town > 0) e.facing = RandomInt(0, 1);
  if (rules.friendly) e.friendly = 1;
  ApplyModifierRows(e, cell);
  if (cell.code == 1124) {
    e.facing = 0;
    e.atkF = 601;
    e.layer = 3;
  }
  if (cell.code == 1116 && e.id == 0) e.y -= 25.6;
  if (cell.code == PROP_TYPE) e.active = 1;
  if (cell.code == kNpcType) SetUpTownsperson(e, slot, cell);

  if (atArea == 6) {
    e.active = 1;
    e.barReady = 0;
    e.hp = 1;
    e.boss = 2;
    e.friendly = 0;
    e.time = 0;
  }
  if (saveRecord.town == 1 && bossRushActive == 0) {
    e.friendly = 1;
    e.active = 1;
    if (IsBarredFromTown(e.typeCode)) e.typeCode = 0;
  }
}

}  // namespace

void ClearRoomEntities() {
  EntityRecord& heroine = entityTable[0];
  heroine.rankGauge = 0;
  heroine.noticeLevel = 0;
  heroine.combo = 0;
  comboRankShown = 0;
  for (int slot = 4; slot < ENTITY_SLOTS; ++slot) {
    EntityRecord& e = entityTable[slot];
    if (e.typeCode == kAllyType && eventId > 0) continue;
    e.typeCode = 0;
    e.active = 0;
  }
}

void FadeAttackEffects() {
  if (autoTalkMode != 0 || eventId == 405) return;
  FindLiveEffect([](int, EffectRecord& effect) {
    if (effect.side != 0) effect.life -= 10;
    return false;
  });
}

void ClearRoomEffects() {
  if (saveRecord.chapter < 3 || eventId == 405) return;
  for (int i = 0; i < EFFECT_SLOTS; ++i) {
    EffectRecord& effect = effectTable[i];
    const bool playerCompanion = effect.type == EFFECT_COMPANION && effect.owner >= 0 && effect.owner <= 3;
    if (!playerCompanion && effect.type != 64) effect.type = 0;
  }
  InvalidateEffectSlotIndex();
}

void SpawnRoomEntities(int marginX, int marginY, bool farOnly) {
  if (marginX > 1 && atArea == 30) return;
  if (saveRecord.town > 0) marginX *= 3;
  const int heroineX = TruncToInt(EntityView(0).x);
  // Column by column, rows inside each column: this order decides the slots.
  for (int column = 0; column < AREA_COLUMNS; ++column) {
    for (int row = 0; row < AREA_ROWS; ++row) {
      const int code = GetEventCell(column, row);
      if (code <= 1000 || code >= 5000) continue;
      const SpawnCell cell{column, row, code, AbsDiff(column * 64 + 32, heroineX)};
      SpawnFromCell(cell, marginX, marginY, farOnly);
    }
  }
}

void ScatterTownEntities() {
  for (int slot = 4; slot < ENTITY_SLOTS; ++slot) {
    EntityRecord& e = entityTable[slot];
    if (IsOneOf(e.typeCode, {1011, PROP_TYPE, 1039, 1128})) continue;
    for (int attempt = 0; attempt < 50; ++attempt) {
      const int pick = RandomInt(4, 98);
      const EntityRecord& other = EntityView(pick);
      if (pick != slot && other.typeCode == PROP_TYPE) {
        e.x = other.x;
        break;
      }
    }
  }
}
