// Boss 1016's final attack (action 150), chosen once below a quarter of its
// health: it hops across the screen, shows its portrait cut-in, darkens the
// screen, calls down slow bursting bullets, leaps up and hovers while firing
// dashing sparks, dropping strike columns and fanning homing lances, falls,
// and ends with a few homing shots. It takes 40 % of the damage throughout.
//
// The rules test h, the clock at the start of the step; "the clock" is the
// field as the rules before have left it.
#include "behaviours/behaviour_idioms.h"
#include "behaviours/boss_1016.h"
#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "effect_behaviours/bomb_and_strike_column.h"
#include "entities/entity_services.h"
#include "entities/motion_operations.h"
#include "entities/player.h"
#include "world/world.h"

namespace {

// What the boss keeps for this action only, per slot: the x its hover steers
// to and the volleys of lances left. Both start at 0 when the action starts.
struct FinalAttackMemory {
  double targetX;
  int volleys;
};
FinalAttackMemory memory[ENTITY_SLOTS];

// Hops backward across the screen until within 243.2 px of its far edge.
void HopAcross(int slot, EntityRecord& e) {
  if ((FacesRight(e) && e.x < -camX + 243.2) || (!FacesRight(e) && e.x > 1280 - camX - 243.2)) e.time = 1000;
  AddBackwardVelocity(slot, 1.75);
  if (e.air < 1) StartJump(slot, 8.0);
}

void MarkScreenCentre(EntityRecord& e) {
  e.mp = GetScreenCentreX() - 192;
  e.maxMp = GetScreenCentreY() - 156.8;
  e.maxSp = 0;
  e.sp = 0;
}

// A slow bullet that falls in above the screen and bursts into spinners.
void CallDownBurst(int slot, EntityRecord& e) {
  beamDamageScale = 0.5;
  PlaySoundEffect(234, 1.4);
  inputCooldown = 40;
  e.glowAlpha += 1;
  EffectArgs a = EnemyBullet(slot, 1, GetScreenCentreX() + RandomInt(-400, 400), 240 - camY - 41.6, 2.0, 0, 90, 26,
                             2, 22243420);
  a.side = 0;
  a.life = 2;
  Spawn(a);
}

// Sparks that rest and then dash, 2 to 5 by difficulty.
void FireSparks(int slot, const EntityRecord& e) {
  PlaySoundEffect(234, 1.4);
  const int last = GetDifficulty() * 2 / 3 + 1;
  for (int i = 0; i <= last; ++i) Spawn(EnemyBullet(slot, 24, e.x, e.y, 1.75, 6.0, RandomInt(0, 359), 118, 2, 1500000));
}

// Three columns on the half of the screen away from the heroine (on her
// half at difficulty 5), striking 90 updates later.
void DropColumns(int slot) {
  const int c = TruncToInt(GetScreenCentreX());
  int o = c > EntityView(HEROINE_SLOT).x ? 320 : -320;
  if (GetDifficulty() == 5) o = -o;
  for (int i = -1; i <= 1; ++i) {
    SpawnStrikeColumn(StrikeColumnArgs(slot, c + o + 128 * i, -camY - 5, 30, 2809, 5), 9951);
  }
}

// Five homing lances fanned upward.
void FanLances(int slot, const EntityRecord& e) {
  EffectArgs a = EnemyBullet(slot, 25, e.x, e.y, 3.0, 19.0, 0, -1, 5, -12357);
  a.paramC = 10;
  a.paramD = 270;
  for (int heading = 240; heading <= 300; heading += 15) {
    a.angle = heading;
    Spawn(a);
  }
}

void HoverPhase(int slot, EntityRecord& e, int h) {
  FinalAttackMemory& m = memory[slot];
  const int d = GetDifficulty();
  if (At(h, 2536)) e.time += 300;
  if (Every(h, 80) && h <= 3600) FireSparks(slot, e);
  if (h > 4099 && h <= 4700) {
    if (Every(h, 130)) m.volleys = 1 + (d > 2 ? 1 : 0) + (d > 3 ? 1 : 0);
    if (h % 130 == 110) DropColumns(slot);
    if (m.volleys > 0 && Every(h, 8)) {
      FanLances(slot, e);
      m.volleys -= 1;
    }
  }
  HoldRankDecay();
  e.super = -8;
  if (At(h, 3500)) {
    m.targetX = GetScreenCentreX();
    e.time += 800;
  }
  if (At(h, 2900)) {
    e.time += 155;
    m.targetX += GetScreenCentreX() >= m.targetX ? 640 : -640;
  }
  if (e.time > 4829) {
    e.gravity = 0.2;
  } else {
    e.gravity = 0;
    e.ySpeed = 0;
  }
  e.atkF = 701;
  if (Every(e.time, 30)) FacePlayer(slot);
  SteerHover(e, m.targetX, 1, 256 - camY, e.time, 4830);
  if (e.air < 1) {  // on the ground: the hover is over
    e.atkF = 0;
    e.time = 10000;
  }
}

// A homing lance from the muzzle.
void FireClosingShot(int slot, const EntityRecord& e) {
  PlaySoundAtEntity(slot, 219, 1.8);
  DrawMuzzleGlows(e, 0, 255, 255);
  Spawn(EnemyBullet(slot, 29, MuzzleX(e), MuzzleY(e), 2.5, 17.3, MuzzleHeading(e), 33, 4, 52));
}

bool IsClosingShot(int h, int d) {
  return At(h, 10150) || At(h, 10160) || (At(h, 10170) && d > 1) || (At(h, 10180) && d > 2) ||
         (At(h, 10190) && d > 4);
}

}  // namespace

void Boss1016FinalAttack(int slot, EntityRecord& e) {
  if (slot < 0 || slot >= ENTITY_SLOTS) return;
  FinalAttackMemory& m = memory[slot];
  if (At(e.time, 101)) m = {};
  const int h = e.time;
  e.super = -5;
  if (At(h, 120)) {
    FaceScreenCentre(slot);
    TurnAround(slot);
  }
  if (h > 130 && h < 1000) HopAcross(slot, e);
  if (At(h, 1008)) {
    e.castGauge = 0;
    FaceScreenCentre(slot);
    if (e.cutInCount < 1) StartPortraitCutIn(slot);  // once per boss
  }
  if (h > 1013 && h <= 1020) AddForwardVelocity(slot, 1.53);
  if (At(h, 1022)) e.atkF = 801;
  if (At(h, 1040)) SetBossTint(55, 55, 155, 255, 6);
  if (At(h, 1100) || At(h, 1999)) MarkScreenCentre(e);
  if (At(h, 1100)) e.time = 1945;
  if (h > 1799 && h <= 2400 && Every(h, 60)) CallDownBurst(slot, e);
  if (At(h, 2500)) {
    StartJump(slot, 16.0);
    e.atkF = 0;
    e.aiValues[7] = e.aiValues[8] = 0;
    m.targetX = FacesRight(e) ? e.x + 64 : e.x - 64;
  }
  if (h > 2535 && h < 10000) HoverPhase(slot, e, h);
  if (At(h, 10040)) {
    FacePlayer(slot);
    e.atkF = 101;
    e.time += 85;
  }
  if (IsClosingShot(h, GetDifficulty())) FireClosingShot(slot, e);
  if (At(h, 10200)) {
    e.atkF = 201;
    e.aFrame = 0;
  }
  if (At(h, 10220)) e.atkF = 0;
  if (At(h, 10300)) {
    SetBossTint(55, 55, 55, 0, 6);
    e.aiValues[15] = 5;  // the fight's final attack is over
  }
  if (At(h, 10340)) {
    ResetActionClock(slot);
    e.gravity = 0.75;
    e.mode = 101;
  }
  e.damageScale = 0.4;
}
