// The gate glow, the light burst, the move onto an arrival marker and the
// clearing of the room (town_gate.h).
#include "events/town_gate.h"

#include "core/call_trace.h"
#include "core/math_random.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "events/timeline_words.h"
#include "resources/area_map.h"
#include "world/world.h"

namespace {

double D(int v) { return static_cast<double>(v); }

// The glow's marks below 1453; from 1453 to 1580 every value is one.
constexpr int kGlowMarks[] = {1120, 1160, 1200, 1240, 1270, 1300, 1330, 1350, 1370, 1390, 1400,
                              1410, 1420, 1425, 1430, 1435, 1440, 1445, 1450, 1451, 1452};

}  // namespace

bool IsGlowMark(int a) {
  // The table's last marks, 1450, 1451 and 1452, run straight into this range, so the glow has no
  // gap from 1450 to 1580.
  if (In(a, 1453, 1580)) return true;
  for (int mark : kGlowMarks) {
    if (a == mark) return true;
  }
  return false;
}

int SpawnGateGlow(int a, int layer) {
  // Leaves before the trace, so steps off a mark record nothing.
  if (!IsGlowMark(a)) return -1;
  const int slot = SpawnEffect(0, 0, 0, targetPoint.x, targetPoint.y, 18.1, 0, 0, 155, 77, 62, layer, 0, 0, 0, 58, 2);
  return TraceResult("SpawnGateGlow", {D(a), D(layer)}, slot);
}

void SpawnLightBurst(int layer) {
  TraceCall("SpawnLightBurst", {D(layer)});
  for (int slot = 0; slot < NO_EFFECT; ++slot) {
    // The layer is not compared, so glows on other draw layers go too.
    if (effectTable[slot].type != 77) continue;
    effectTable[slot].type = 0;
    NoteEffectFreed(slot);
  }
  for (int i = 0; i < 350; ++i) {
    // Each draw has its own statement because C++ leaves the evaluation order of call arguments
    // open; drawing inside the call could change the random sequence.
    const int life = RandomInt(200, 255);
    const int angle = RandomInt(0, 359);
    const int p = RandomInt(0, 93);
    const int q = RandomInt(0, 530);
    const int sy = RandomInt(0, 576);
    const int sx = RandomInt(0, 1280);
    const WorldPoint at = OnScreen(sx, sy);
    // With q = 530 the size is (0.265 + 0.5) * 3.25 = 2.48625; with p = 93 the speed is 0.465 +
    // 1.8 = 2.265.
    SpawnEffect(1, 0, 0, at.x, at.y, (q * 0.0005 + 0.5) * 3.25, p * 0.005 + 1.8, angle, life, 21, 118, layer, 0,
                370024, 0, 0, 0);
  }
}

void ClearAllButProps() {
  for (int slot = 4; slot <= 96; ++slot) {
    const int type = entityTable[slot].typeCode;
    // Type 0 marks an empty slot, which is passed over.
    if (type != 0 && type != PROP_TYPE) Remove(slot);
  }
}

void MoveToAreaMarker(int area, int marker) {
  TraceCall("MoveToAreaMarker", {D(area), D(marker)});
  currentArea = area;
  startPointIndex = marker;
  LoadArea(area);
  ResetRoomState();
  // Comes last, since the marker belongs to the area just loaded.
  PlacePlayerAtWarpMarker();
}

void CutToTownSquare() {
  ambientOverlay = 0;
  MoveToAreaMarker(5, 6);
  // Must follow the move, or the placement would overwrite the shift.
  entityTable[HEROINE_SLOT].x += 32;
  eventCameraX = 0;
  cameraLockX = 0;
  bfade = 255;
}
