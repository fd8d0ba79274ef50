#include "boss_fire_phases.h"

#include "entities/entities.h"

void EnterLaserFanFireStep(EntityRecord& boss) {
  boss.active = 1;
  boss.boss = 2;
  boss.cutInCount = 1;  // its cut-in was shown: no cut-in holds the world
  boss.mode = 5;
  boss.time = 450;
  boss.atkF = 501;
  boss.aFrame = 1;
  boss.aiValues[5] = 1.0;
  boss.aiValues[7] = 17;
  boss.aiValues[15] = 60;
}
