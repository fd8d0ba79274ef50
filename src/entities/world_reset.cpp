// The world reset: what a new mode, a new game or a reload starts from.
#include <cstring>

#include "core/diagnostics.h"
#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/music.h"
#include "core/sound_effects.h"
#include "core/sprite_drawing.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entity_render/entity_render.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "resources/area_map.h"
#include "resources/collision_masks.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {
void ClearTables() {
  std::memset(entityTable, 0, sizeof(EntityRecord) * ENTITY_SLOTS);
  std::memset(standTable, 0, sizeof(StandRecord) * STAND_SLOTS);
  std::memset(effectTable, 0, sizeof(EffectRecord) * EFFECT_SLOTS);
  InvalidateEffectSlotIndex();
}
}  // namespace

void ClearRecordTables() {
  ClearTables();
  std::memset(&saveRecord, 0, sizeof saveRecord);
  std::memset(&areaMap, 0, sizeof areaMap);
  // The running values of play, one reset per owner.
  ResetDispatcherState();
  ResetMusicState();
  ResetWorldState();
  ResetEventState();
  ResetHudState();
  ResetEntityState();
  ResetFrontendState();
  ResetEntityRenderState();
  ResetEffectState();
}

void ClearAreaPlanes() {
  std::memset(areaMap.collisionPlane, 0, sizeof areaMap.collisionPlane);
  std::memset(areaMap.eventPlane, 0, sizeof areaMap.eventPlane);
  std::memset(areaMap.itemPlane, 0, sizeof areaMap.itemPlane);
  std::memset(areaMap.tilePlanes, 0, sizeof areaMap.tilePlanes);
  std::memset(brokenBlocks, 0, sizeof brokenBlocks);
  std::memset(areaMap.roomTypes, 0, sizeof areaMap.roomTypes);
  std::memset(areaMap.roomMusic, 0, sizeof areaMap.roomMusic);
  std::memset(areaMap.roomBackgrounds, 0, sizeof areaMap.roomBackgrounds);
  std::memset(collisionMasks, 0, sizeof collisionMasks);
}

void ResetCameraZoom() {
  zoom = zoomTarget = 1.0;
  zoomCentreX = zoomCentreY = zoomCentreTargetX = zoomCentreTargetY = 0.0;
  zoomViewLeft = zoomViewTop = zoomViewLeftTarget = zoomViewTopTarget = 0.0;
  applyZoom = 0;
}

// The clearing comes first, so the values set after it hold: cleared at a
// later point it would wipe the zoom, the area and the open room exits again.
// The motion divisor, the view scale and the size unit divide and size
// everything that moves and is drawn: they never stay at 0.
void ResetWorld(int allocate) {
  const std::uint8_t padKept = padInUse;
  if (allocate) {
    ClearTables();
  } else {
    ClearRecordTables();
  }
  ResetCameraZoom();
  passCounter = 0;
  currentArea = 8;
  StopAllSoundEffects(-1);
  ClearAreaPlanes();
  ReadCollisionMasks();
  roomChangeEnabled = 1;
  gotItemId = 0;
  modeTimer = 0;
  ClearDebugMessages();
  worldHeld = 0;
  frame = 0;
  motionDivisor = 1.0;
  viewScale = 1.0;
  sizeUnit = 3.0;
  entityTint[0] = entityTint[1] = entityTint[2] = 255;
  outlineAlpha = -1;
  InitPlayerEntity(HEROINE_SLOT);
  LoadArea(currentArea);
  if (!allocate) padInUse = padKept;
}
