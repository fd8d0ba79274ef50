// Boss 1016: the common frame run before every action (with the table and
// chair it sets out on its first step), the table of its actions, the intro,
// the walk that chooses the next attack, the jump and the self-buff.
#include "behaviours/boss_1016.h"

#include "behaviours/behaviour_idioms.h"
#include "behaviours/behaviours.h"
#include "core/diagnostics.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "effect_behaviours/bomb_and_strike_column.h"
#include "entities/entity_services.h"
#include "entities/motion_operations.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "resources/area_map.h"
#include "world/world.h"

namespace {

struct ActionRow {
  int mode;
  Boss1016Action fn;
};

// A mode without a row does nothing.
constexpr ActionRow kActions[] = {
    {100, Boss1016Intro},  {101, Boss1016WalkAndChoose}, {102, Boss1016Jump},     {103, Boss1016Shot},
    {104, Boss1016Shot},   {105, Boss1016Shot},          {106, Boss1016Shot},     {110, Boss1016Beam},
    {111, Boss1016RayGrid}, {112, Boss1016OrbRing},      {113, Boss1016SelfBuff}, {150, Boss1016FinalAttack},
};

void RunAction(int slot, EntityRecord& e) {
  for (const ActionRow& row : kActions) {
    if (row.mode == e.mode) {
      row.fn(slot, e);
      return;
    }
  }
}

int Counter(double v) { return TruncToInt(v); }

// The table (prop kind 0, layer 3) and the chair (kind 1, layer 2) beside
// the boss. A full table leaves a prop out; the set-up counts as done.
void SetOutFurniture(EntityRecord& e) {
  e.aiValues[0] = 1.0;
  if (EntityRecord* table = EntityPtr(SpawnEntity(1017, TruncToInt(e.x - 99), TruncToInt(e.y), FIRST_SPAWN_SLOT))) {
    table->layer = 3;
  }
  PostDebugMessage("CREATED TABLE");
  const int chairSlot = SpawnEntity(1017, TruncToInt(e.x - 23), TruncToInt(e.y), FIRST_SPAWN_SLOT);
  PostDebugMessage("CREATED CHAIR");
  if (EntityRecord* chair = EntityPtr(chairSlot)) {
    chair->aiValues[0] = 1.0;
    chair->layer = 2;
  }
}

// Later in the story the boss has left its room: the one met here is the
// look-alike 1018 (no behaviour of its own), or nobody at all; its furniture
// stays.
void ApplyStoryProgress(EntityRecord& e) {
  if (bossRushActive >= 1 || GetEventFlag(265) <= 0 || atArea == 6) return;
  e.x -= 64;
  e.typeCode = 1018;
  if (GetEventFlag(280) > 0) e.typeCode = 0;
}

// The choice at the end of the walk: each later rule overrides an earlier one.
void ChooseNextAction(int slot, EntityRecord& e) {
  const double ratio = GetHpRatio(slot);
  e.mode = 102;
  ResetActionClock(slot);
  e.aiValues[13] += 1;
  const int n = Counter(e.aiValues[13]);
  switch (n % 5) {
    case 1: e.mode = 103; break;
    case 2: e.mode = 102; break;
    case 3: e.mode = 106; break;
    case 4: e.mode = 102; break;
    default:
      e.mode = RandomInt(102, 104);
      if (ratio < 0.9) e.mode = 105;
      break;
  }
  if (ratio >= 0.8) return;
  e.aiValues[14] += 1;
  const int m = Counter(e.aiValues[14]);
  if (m % 5 == 1) e.mode = 110;
  if (m % 3 == 1) e.mode = 102;
  if (ratio < 0.35) {
    e.aiValues[12] += 1;
    if (Counter(e.aiValues[12]) == 1) e.mode = 110;
  }
  if (ratio < 0.6) {
    e.aiValues[19] += 1;
    if (Counter(e.aiValues[19]) % 8 == 1) e.mode = 113;
  }
  if (e.mode != 113 && e.mode != 110 && ratio < 0.7) {
    e.aiValues[11] += 1;
    const int k = Counter(e.aiValues[11]);
    if (k % 5 == 1) e.mode = 111;
    if (k % 5 == 3) e.mode = 112;
  }
  if (e.id2 == 2) e.mode = n % 2 != 0 ? 111 : 102;
  if (e.id2 == 1) e.mode = 103;
  // The final attack comes once, at the first choice below a quarter.
  if (ratio < 0.25) {
    e.aiValues[18] += 1;
    if (Counter(e.aiValues[18]) == 1) e.mode = 150;
  }
}

// The bomb thrown from the jump: s is +1 toward the facing side, -1 away.
void ThrowBomb(int slot, const EntityRecord& e, int s) {
  PlaySoundAtEntity(slot, 127, 1.0);
  EffectArgs a;
  a.strength = 13;
  a.owner = slot;
  a.side = 0;
  a.x = e.x + s * e.spriteSize / 22;
  a.y = e.y + e.spriteSize * 2 / 11;
  a.size = 2.0;
  a.type = EFFECT_BOMB;
  a.visual = 3;
  a.layer = 5;
  a.paramC = 1;
  a.paramD = 4;
  a.paramE = s * (2000 + RandomInt(0, 2000));
  Spawn(a);
}

}  // namespace

double MuzzleX(const EntityRecord& e) { return FacesRight(e) ? e.x + 59 : e.x - 59; }
double MuzzleY(const EntityRecord& e) { return TruncToInt(e.y - 6); }
double MuzzleHeading(const EntityRecord& e) { return FacesRight(e) ? 0 : 180; }

void DrawMuzzleGlows(const EntityRecord& e, int r, int g, int b) {
  for (int k = 0; k < 4; ++k) {
    const int alpha = RandomInt(222, 255);
    DrawGlowSprite(TruncToInt(MuzzleX(e)), TruncToInt(MuzzleY(e)), 0.9, 65, r, g, b, alpha);
  }
}

void SetBossTint(int r, int g, int b, int alpha, int steps) {
  hueTint.targetR = r;
  hueTint.targetG = g;
  hueTint.targetB = b;
  hueTint.targetAlpha = alpha;
  hueTint.blendMode = 11;
  hueTint.steps = steps;
  hueTintUnderEntities = 1;
}

void UpdateBoss1016(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& e = *entity;
  if (IsPlayerSlot(slot) && e.atkF > 200) e.ySpeed = 0;
  SetBodyExtents(slot);
  e.boss = 1;
  e.timeScale = 0.9;
  e.super = -6;
  e.damageScale = 1.9 + 0.2 * GetDifficulty();
  if (e.mode > 99) {
    e.super = 0;
    e.attackPower = 22;
    e.boss = 2;
    e.damageScale = 1.0;
    e.solid = 0;
  }
  e.intangibleTimer = e.id == 0 && e.time < 60 ? 1000 : 0;
  e.cannotDie = e.mode <= 100 ? 1 : 0;
  if (e.aiValues[0] == 0 && e.id != 5 && currentArea != 5) {
    SetOutFurniture(e);
    e.facing = 0;
    ApplyStoryProgress(e);
  }
  if (e.mode < 100) e.mode = 100;
  if (At(e.time, 89)) e.atkF = 0;
  // A fifth of the damage below a quarter of its health until the final
  // attack has been chosen.
  if (GetHpRatio(slot) < 0.25 && e.aiValues[18] <= 0) e.damageScale = 0.2;
  RunAction(slot, e);
}

void Boss1016Intro(int slot, EntityRecord& e) {
  if (e.air > 1) AddForwardVelocity(slot, 0.8);
  if (e.time < 151) return;
  e.aiValues[11] = e.aiValues[7] = e.aiValues[8] = e.aiValues[6] = 0;
  if (bossRushActive < 1 && atArea != 6 && missionActive < 1 && arenaState < 1 && atArea != 30 && currentArea != 5) {
    StartChat(1299);
  }
  e.mode = 101;
  ResetActionClock(slot);
}

void Boss1016WalkAndChoose(int slot, EntityRecord& e) {
  if (At(e.time, 150)) FacePlayer(slot);
  if (e.time > 150) AddForwardVelocity(slot, 1.15);
  if (e.wallRight > 0 || e.wallLeft > 0) e.time = 221;
  if (e.time > (e.id2 == 1 ? 217 : 202)) ChooseNextAction(slot, e);
}

void Boss1016Jump(int slot, EntityRecord& e) {
  if (At(e.time, 101)) FacePlayer(slot);
  if (At(e.time, 102)) {
    e.aiValues[2] = RandomInt(0, 1);
    StartJump(slot, 21.2);
  }
  if (e.time > 102 && e.air > 1) {
    if (e.aiValues[2] == 1) {
      SetForwardVelocity(slot, 4.7);
    } else {
      SetBackwardVelocity(slot, 4.7);
    }
  }
  const int s = FacesRight(e) ? 1 : -1;
  if (At(e.time, 128) && GetHpRatio(slot) < 0.6) ThrowBomb(slot, e, s);
  if (At(e.time, 138) && GetHpRatio(slot) < 0.4) ThrowBomb(slot, e, -s);
  const int end = 102 + (GetHpRatio(slot) < 0.6 ? 160 : 0) + (GetHpRatio(slot) < 0.4 ? 10 : 0);
  if (e.time <= end || e.air > 1) return;
  ResetActionClock(slot);
  e.mode = 101;
  const int r = RandomInt(0, 1);
  if (r == 1 || e.aiValues[2] == 0) e.mode = GetHpRatio(slot) < 0.625 ? RandomInt(103, 105) : RandomInt(103, 104);
  if (e.id2 == 2) e.mode = 101;
}

void Boss1016SelfBuff(int slot, EntityRecord& e) {
  if (At(e.time, 101)) FacePlayer(slot);
  if (At(e.time, 132)) e.atkF = 801;
  if (At(e.time, 170)) {
    PlaySoundAtEntity(slot, 110, 1.0);
    PlaySoundAtEntity(slot, 42, 1.5);
    const int d = GetDifficulty();
    int a = 0;
    if (Counter(e.aiValues[19]) % 16 == 9) {
      SetStatusEffect(0, slot, 11, 960 + 60 * d);  // attack up
      a = 8;
    } else {
      SetStatusEffect(0, slot, 12, 1620 + 60 * d);  // defence up
    }
    // The spell blast only carries the status code: its strength is negative.
    EffectArgs blast;
    blast.strength = -17;
    blast.owner = slot;
    blast.side = 2;
    blast.x = e.x;
    blast.y = e.y;
    blast.size = 1.1;
    blast.life = 1;
    blast.type = 44;
    blast.visual = 62;
    blast.layer = 4;
    blast.paramA = a;
    blast.paramD = 57;
    blast.paramE = 350;
    Spawn(blast);
  }
  if (e.time > 232) {
    ResetActionClock(slot);
    e.mode = 101;
  }
}

void RegisterBoss1016() { RegisterBehaviour(1016, UpdateBoss1016); }
