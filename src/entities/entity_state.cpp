// Process-wide values of the entity layer.
#include "entities/entities.h"

double sizeUnit = 3.0;
double motionDivisor = 1.0;
int roomResetTime = 0;
int pmap = 0;
int skipRamp = 0;
int playMode = 0;
int itemRingOpen = 0;
int screenModeInForce = 0;
int resolutionInForce = 0;

void ResetEntityState() {
  sizeUnit = motionDivisor = 0.0;
  roomResetTime = pmap = 0;
  skipRamp = 0;
  itemRingOpen = 0;
  brTime = 0;
  screenModeInForce = resolutionInForce = 0;
}
