// The entity draw dispatcher: every entity of a draw layer, in slot order,
// with its trail, its per-type routine, the overlays and the boss rage; and
// the after-image trail and the rage counter themselves.
#include <algorithm>
#include <cstdint>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entity_render/draw_routines.h"
#include "entity_render/entity_render.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

int drawCell = 0;
int hue = 0;

namespace {

using DrawRoutine = void (*)(int slot);

// The types whose overlays run without any drawing of their own.
void NoDrawRoutine(int) {}

struct DrawRow {
  int type;
  DrawRoutine routine;
};

// Type code -> draw routine; every type not listed is drawn as the heroine.
const DrawRow kDrawRows[] = {
    {1027, NoDrawRoutine}, {1152, NoDrawRoutine}, {1155, NoDrawRoutine},
    {1028, [](int slot) { DrawNpc(slot, 0, 0, -1, 1.0); }},
    // Bosses.
    {1012, DrawType1012}, {1016, DrawType1016}, {1018, DrawType1016}, {1020, DrawType1020},
    {1021, DrawType1021}, {1022, DrawType1022}, {1023, DrawType1023}, {1024, DrawType1023},
    {1025, DrawType1025}, {1030, DrawType1030}, {1032, DrawType1032}, {1033, DrawType1032},
    {1036, DrawType1036}, {1038, DrawType1038}, {1043, DrawType1043}, {1126, DrawType1126},
    {1127, DrawType1126}, {1141, DrawType1038},
    // Bosses with jets and magic circles.
    {1011, DrawType1011}, {1031, DrawType1031}, {1037, DrawType1037}, {1053, DrawType1053},
    // Layered bodies, each in its costume sheet.
    {1110, [](int slot) { DrawLayeredEnemy(slot, 63); }}, {1117, [](int slot) { DrawLayeredEnemy(slot, 64); }},
    {1118, [](int slot) { DrawLayeredEnemy(slot, 66); }}, {1119, [](int slot) { DrawLayeredEnemy(slot, 67); }},
    {1120, [](int slot) { DrawLayeredEnemy(slot, 68); }}, {1121, [](int slot) { DrawLayeredEnemy(slot, 69); }},
    {1122, [](int slot) { DrawLayeredEnemy(slot, 70); }}, {1136, [](int slot) { DrawLayeredEnemy(slot, 106); }},
    {1147, [](int slot) { DrawLayeredEnemy(slot, 20); }}, {1153, [](int slot) { DrawLayeredEnemy(slot, 51); }},
    // The golem.
    {1047, DrawGolem}, {1048, DrawType1048},
    {PROP_TYPE, DrawProp},
    // Small special entities.
    {1003, DrawType1003}, {1004, DrawType1003}, {1005, DrawType1005}, {1006, DrawType1005},
    {1007, DrawType1007}, {1010, DrawLedPanel}, {1125, DrawBackdropPiece}, {1142, DrawType1142},
    {1143, DrawCrystal},
    // Characters.
    {1009, DrawType1009}, {1015, DrawType1009}, {1013, DrawType1013}, {1045, DrawType1013},
    {1039, DrawType1039},
    // Routines with their own drawing.
    {1014, DrawType1014}, {1128, DrawType1128}, {1140, DrawType1140}, {1149, DrawType1149},
    // Enemies.
    {1046, DrawType1046}, {1096, DrawType1096}, {1111, DrawType1096}, {1097, DrawType1097},
    {1098, DrawType1098}, {1099, DrawType1099}, {1100, DrawType1100}, {1101, DrawType1101},
    {1102, DrawType1102}, {1103, DrawType1103}, {1105, DrawType1103}, {1104, DrawType1104},
    {1106, DrawType1106}, {1107, DrawType1107}, {1108, DrawType1108}, {1109, DrawType1109},
    {1112, DrawType1112}, {1113, DrawType1113}, {1114, DrawType1114}, {1129, DrawType1114},
    {1150, DrawType1114}, {1115, DrawType1115}, {1116, DrawType1116}, {1124, DrawType1124},
    {1130, DrawType1130}, {1131, DrawType1131}, {1132, DrawType1132}, {1133, DrawType1133},
    {1134, DrawType1134}, {1135, DrawType1135}, {1137, DrawType1137}, {1138, DrawType1138},
    {1139, DrawType1139}, {1144, DrawType1144}, {1145, DrawType1145}, {1146, DrawType1146},
    {1148, DrawType1148}, {1154, DrawType1154},
};

DrawRoutine FindDrawRoutine(int type) {
  for (const DrawRow& row : kDrawRows) {
    if (row.type == type) return row.routine;
  }
  return DrawHeroine;
}

// The light column of the game over rises behind a fallen player slot.
void DrawGameOverColumn(const EntityRecord& e) {
  const int alpha = std::clamp(TruncToInt((gameOverTimer - 265) * 2.47), 0, 245);
  SelectSpriteSource(0, 0, 102, 493, 158);
  StageSprite(e.x + 10 + camX, e.y - 415 + camY, 2.0, 2.0, 0, 0, 2, alpha, 1, 1);
  DrawStagedSprite(1, 0);
}

bool IsDrawnOnLayer(const EntityRecord& e, int slot, int key) {
  return e.typeCode >= 1 && (e.hp > 0 || slot < PLAYER_SLOTS) && e.active > 0 && e.layer == key && e.atkF >= -99;
}

void DrawOneEntity(int slot, EntityRecord& e) {
  if (slot < PLAYER_SLOTS && missionActive <= 0 && gameOverTimer > 0 && e.deathZone <= 0) DrawGameOverColumn(e);
  if (e.boss != 1) DrawEntityTrail(slot);
  FindDrawRoutine(e.typeCode)(slot);
  DrawEntityFlashes(slot);
  DrawEntityAuras(slot);
  DrawEntityMarkers(slot);
  if (!IsWorldFrozen() && slot >= FIRST_SPAWN_SLOT && e.barReady && e.boss > 0 && bossBattle > 0)
    UpdateBossRage(slot);
}

}  // namespace

void DrawEntityLayer(int key) {
  if (bgCaptureRequest == 2) return;
  outlineAlpha = 255;
  for (int slot = 0; slot < ENTITY_SLOTS; ++slot) {
    drawingEntity = slot;
    EntityRecord& e = entityTable[slot];
    // Props move in front of the room once the town is reached; a layer
    // written here counts from the next call.
    if (e.typeCode == PROP_TYPE && (currentArea == 5 || GetEventFlag(415) == 1)) e.layer = 13;
    // Effects of layer 3 lie between the player side and the other entities.
    if (key == 0 && slot == FIRST_SPAWN_SLOT) DrawEffectLayer(3);
    if (!IsDrawnOnLayer(e, slot, key)) continue;
    if (e.burstDone == 0) DrawOneEntity(slot, e);
    ShiftEntityTrail(slot);
    RecordEntityTrail(slot, drawCell);
  }
  drawingEntity = -1;
}

void DrawEntityTrail(int slot) {
  const EntityRecord* e = EntityPtr(slot);
  if (!e || e->teleportTimer > 30 || e->typeCode == 1048) return;
  // The history holds 40 entries: a longer wanted trail stops at the oldest.
  int k = 0;
  for (int entry = std::min(e->trailLength, 39); entry >= 0; --entry) {
    if (entry % 3 != 0) continue;
    k += 1;
    const int alpha = std::clamp(24 * k - 57, 0, 255);
    SetDrawColour(e->trailRed, e->trailGreen, e->trailBlue, 1.0);
    SelectSheetCell(e->trailCell[entry], e->sheet);
    const double scale = e->spriteSize / 64;
    StageSprite(static_cast<double>(e->trailX[entry]) + camX, static_cast<double>(e->trailY[entry]) + camY, scale, scale, 0, e->trailFlip[entry] == 1 ? 1 : 0,
                2, alpha, 1, 1);
    DrawStagedSprite(1, 0);
  }
}

void UpdateBossRage(int slot) {
  EntityRecord* e = EntityPtr(slot);
  if (!e) return;
  // Wide enough that a stored difficulty far out of range cannot overflow.
  long long threshold = TruncToInt(600 - GetEntityLevel(slot) * 1.33 - saveRecord.difficulty * 10.0);
  switch (e->typeCode) {
    case 1030: case 1036: threshold -= 50; break;
    case 1013: case 1031: threshold -= 100; break;
    case 1043: threshold -= 150; break;
    case 1037: case 1038: threshold -= 200; break;
    case 1011: case 1039: threshold -= 250; break;
    case 1053: threshold -= 350; break;
    default: break;
  }
  threshold = std::max(threshold, 50LL);
  if (e->staggerTimer > 0 || e->hitStun != 0) {
    e->rageCounter = static_cast<int>(static_cast<std::uint32_t>(e->rageCounter) + 1u);
    if (e->rageCounter >= threshold) SetStatusEffect(0, slot, 41, 99999);
  }
  if (e->atkF > 100) {
    e->rageCounter = 0;
    e->statusTimers[41] = 0;
  }
}
