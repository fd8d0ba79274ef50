/*
 * Puts the global state that play code reads into one known starting point, so a test does not
 * depend on what an earlier one left behind. It is a plain run of assignments that loads nothing;
 * a test calls it first and then sets its own values, which a later call would overwrite.
 */
#include "play_state.h"

#include <cstring>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "core/startup.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

void StartCleanPlayState() {
  std::memset(&areaMap, 0, sizeof areaMap);
  std::memset(brokenBlocks, 0, sizeof brokenBlocks);
  saveRecord = SaveRecord{};
  saveRecord.chapter = 3;
  currentArea = 8;
  // Slot 0 alone is rebuilt; other entity slots keep their contents.
  entityTable[0] = EntityRecord{};
  entityTable[0].typeCode = 1;
  gameMode = GAME_MODE_PLAY;
  screenWidth = 1280;
  screenHeight = 720;
  camX = camY = 0;
  scrollTargetX = scrollTargetY = 0;
  roomType = 0;
  roomChangeEnabled = 1;
  worldHeld = 0;
  speedFrozen = 0;
  warpMenuOpen = 0;
  savePromptState = 0;
  questionBox = QuestionBox{};
  screenShake = 0;
  cameraLockX = cameraLockY = 0;
  eventCameraX = 0;
  roomChangeTimer = 0;
  roomEntryShiftY = 0;
  eventId = 0;
  bossBattle = 0;
  bossRushActive = missionActive = 0;
  bossRushStageFrame = 0;
  roomTime = 0;
  roomResetTime = 100;
  areaWarpTarget = 0;
  zoom = zoomTarget = 1.0;
  zoomCentreX = zoomCentreY = zoomCentreTargetX = zoomCentreTargetY = 0;
  zoomViewLeft = zoomViewTop = 0;
  zoomFocus = ZoomFocus{};
  zoomCap = ZoomCap{};
  zoomAuraAlpha = 0;
  ambientOverlay = 0;
  applyZoom = 0;
  viewScale = 1.0;
  motionDivisor = 1.0;
  drawingEntity = -1;
  // Results queued by an earlier test would otherwise feed this one's draws.
  ClearRandomIntQueue();
}
