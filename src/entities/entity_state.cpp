// Process-wide values of the entity layer.
#include <initializer_list>

#include "entities/entities.h"
#include "entities/entity_services.h"
#include "entities/hits.h"
#include "entities/player.h"

// Holds the values shared across the entity layer, with one reset that also restores zoomCap and
// clears the status notice tables. The reset does not return to the starting values: sizeUnit
// begins at 3 and motionDivisor at 1, but both become 0. playMode keeps its value.
double sizeUnit = 3.0;
double motionDivisor = 1.0;
int roomResetTime = 0;
int pmap = 0;
int rankDecayHold = 0;
int skipRamp = 0;
int playMode = 0;
int itemRingOpen = 0;
double magicRingAngle = 0.0;
double magicRingAlpha = 0.0;
double hpGaugeAlpha = 0.0;
double spGaugeAlpha = 0.0;
int screenModeInForce = 0;
int resolutionInForce = 0;
double brTime = 0.0;
int objectCount = 0;
int rankDecaySlowTimer = 0;
int moneyPickupCount = 0;
double enShowTime = 0.0;
int comboHitFlash = 0;

void ResetEntityState() {
  // While sizeUnit is 0, body sizes computed from it are 0 too, so it must be set before
  // SetBodyExtents or InitPlayerEntity runs.
  sizeUnit = motionDivisor = 0.0;
  roomResetTime = pmap = 0;
  skipRamp = 0;
  itemRingOpen = 0;
  magicRingAngle = magicRingAlpha = 0.0;
  hpGaugeAlpha = spGaugeAlpha = 0.0;
  brTime = 0.0;
  objectCount = 0;
  rankDecaySlowTimer = 0;
  moneyPickupCount = comboHitFlash = 0;
  enShowTime = 0.0;
  rankDecayHold = 0;
  screenModeInForce = resolutionInForce = 0;
  zoomCap = ZoomCap{};
  for (auto* table : {statusNoticeValues, statusNoticeTimers, statusNoticeX, statusNoticeY}) {
    for (int side = 0; side < NOTICE_SIDES; ++side) {
      for (int& value : table[side]) value = 0;
    }
  }
}
