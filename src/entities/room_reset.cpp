// The room reset of teleports, warp tiles, stage starts and event scripts,
// the tint resets, and placing the heroine on a warp arrival marker.
#include <cstring>

#include "core/frame_dispatcher.h"
#include "core/music.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

void ResetHueFades() {
  for (TintFade& layer : hue1Tint) {
    layer.targetAlpha = 0;
    layer.blendMode = 0;
  }
}

void ResetHueFadeRates() {
  for (TintFade& layer : hue1Tint) {
    layer.targetAlpha = 0;
    layer.steps = 13;
  }
}

void ClearAiValues(int slot) {
  if (EntityRecord* entity = EntityPtr(slot)) std::memset(entity->aiValues, 0, sizeof entity->aiValues);
}

void ClearConversationHold() {
  worldHeld = 0;
  conversationId = 0;
}

void ResetRoomState() {
  ResetHueFades();
  // The white end fade of the opening minute of play runs on over a reset.
  if (saveRecord.playTime >= 3600) whiteEndFade = 0;
  autoSave = 0;
  for (int& channel : entityTint) channel = 255;
  saveRecord.waterLevel = 0;
  entityTable[0].hitCount = 0;
  if (eventId <= 0) roomChangeTimer = 10;
  // Only the type goes: the rest of a freed slot stays until a spawn clears it.
  for (int slot = 1; slot < ENTITY_SLOTS; ++slot) entityTable[slot].typeCode = 0;
  roomResetTime = 0;
  pmap = 0;
  // The heroine's companion comes along; every other effect ends here.
  for (int i = 0; i < EFFECT_SLOTS; ++i) {
    EffectRecord& effect = effectTable[i];
    if (effect.type != EFFECT_COMPANION || effect.owner != 0) effect.type = 0;
  }
  InvalidateEffectSlotIndex();
  bgmPitchScale = 1.0;
  hueTint.steps = 3;
  hueTint.targetAlpha = 0;
}

int PlacePlayerAtWarpMarker() {
  int code = 227 + startPointIndex;
  if (startPointIndex >= 6 && startPointIndex <= 8) code = 176 + (startPointIndex - 6);
  return PlacePlayerOnEventCode(code) ? 1 : 0;
}
