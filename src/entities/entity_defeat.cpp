// Defeat: an entity out of hit points is marked defeated and flies off the
// screen (or, when its defeat is scripted, explodes on a timeline); its fall
// may end a boss-rush stage, advance an arena wave and drop money. A boss
// falling in its fight gets the defeat flash and the grade record.
#include <algorithm>
#include <tuple>

#include "core/input.h"
#include "core/math_random.h"
#include "core/music.h"
#include "core/sound_effects.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entities/entity_services.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

bool IsDone415() { return GetEventFlag(415) == 1; }

int& WaveCount() { return tCount[0]; }

// A wave member, active and counted as the arena's boss; the slot or -1.
// Its fields are written only when a slot was filled.
int SpawnWaveMember(int type, int x, int y, int id) {
  const int slot = SpawnEntityVariant(type, x, y, FIRST_SPAWN_SLOT, id, 1);
  if (EntityRecord* e = EntityPtr(slot)) e->boss = 1;
  return slot;
}

// A boss-rush stage ends with its boss.
void EndBossRushStage(const EntityRecord& e) {
  if (e.typeCode == 1012 && e.id > 0) menuPage = 1;  // the last boss: the finale slow-down
  if (menuPage <= 0) {
    bossRushStageFrame = 0;
    cameraLockX = -1;
  }
  const int type = e.typeCode;
  bool fades = (type == 1012 && e.id == 0) || (type == 1036 && e.id == 2) || (type == 1009 && bossRushKind == 0);
  for (int t : {1013, 1021, 1015, 1025, 1032, 1031, 1043, 1037, 1039, 1011, 1038}) fades = fades || type == t;
  if (fades) {
    bgmFadeOut = 1;
    bgmFadeSpeed = 5;
  }
}

// The rainbow wave: pairs drop in from above the screen every second defeat.
void CountRainbowWave(const EntityRecord& e) {
  int& count = WaveCount();
  if (e.id == 4) {
    StartEvent(128);
    count = 0;
  } else {
    count += 1;
  }
  struct Pair {
    int left, right;
  };
  static constexpr Pair kPairs[] = {{1, 1}, {2, 2}, {0, 1}, {2, 0}, {1, 2}, {3, 3}};
  if (count >= 2 && count <= 12 && count % 2 == 0) {
    const Pair& pair = kPairs[count / 2 - 1];
    const int y = -camY - 64;
    for (const auto& [x, id, facing] : {std::tuple{64, pair.left, 1}, std::tuple{1216, pair.right, 0}}) {
      const int slot = SpawnWaveMember(1136, x - camX, y, id);
      EntityRecord* member = EntityPtr(slot);
      if (!member) continue;
      member->facing = facing;
      member->time = 60;
      SetStatusEffect(1, slot, 21, 99999);
    }
  }
  if (count >= 14) {
    StartEvent(115);
    count = 0;
  }
}

// Counts a defeat toward the wave's end: at the given count the event starts.
void CountTowardEvent(int needed, int event) {
  int& count = WaveCount();
  count += 1;
  if (count >= needed) {
    StartEvent(event);
    count = 0;
  }
}

// The arena of area 2: each defeat brings the next enemies in from the sides.
void CountArenaWave() {
  int& count = WaveCount();
  count += 1;
  struct Arrival {
    int count;
    int type;
    bool fromRight;
    int id;
  };
  static constexpr Arrival kArrivals[] = {
      {1, 1117, false, 0}, {2, 1118, true, 1}, {3, 1110, false, 0}, {4, 1117, false, 0},
      {5, 1118, true, 2},  {6, 1118, false, 0}, {6, 1118, true, 0},
  };
  for (const Arrival& arrival : kArrivals) {
    if (arrival.count != count) continue;
    const int x = arrival.fromRight ? 1280 - camX + 96 : -camX - 96;
    if (EntityRecord* member = EntityPtr(SpawnWaveMember(arrival.type, x, 192 - camY, arrival.id))) member->mode = 100;
  }
  if (count >= 9) {
    StartEvent(113);
    count = 0;
  }
}

void CountArenaDefeat(const EntityRecord& e) {
  if (e.boss <= 0) return;
  const int type = e.typeCode;
  if (type == 1136) CountRainbowWave(e);
  if (currentArea == 0 || currentArea == 1) {
    if (type == 1117 && missionActive <= 0) CountTowardEvent(2, 100);
    if (type == 1118) CountTowardEvent(GetDifficulty() >= 2 ? 3 : 2, 112);
  }
  if (currentArea == 2 && (type == 1110 || type == 1117 || type == 1118) && missionActive <= 0) CountArenaWave();
  if (type == 1126 || type == 1127) {
    if (GetEventFlag(347) > 0) {
      int& count = WaveCount();
      count += 1;
      if (count >= (type == 1126 ? 3 : 2)) {
        cameraLockX = -1;
        count = 0;
      }
    } else {
      CountTowardEvent(2, 101);
    }
  }
}

void SpawnDefeatParticles(const EntityRecord& e) {
  for (int k = 0; k < 3; ++k) {
    const int sizeDraw = RandomInt(0, 10);
    const int speedDraw = RandomInt(0, 70);
    const int angleDraw = RandomInt(0, 120);
    EffectArgs args;
    args.x = e.x;
    args.y = e.y;
    args.size = e.spriteSize / 192 * (2 + 0.1 * sizeDraw) * 1.25;
    args.speed = 5 + 0.1 * speedDraw;
    args.angle = angleDraw + 120 * k;
    args.type = EFFECT_PATTERN;
    args.visual = 97;
    args.pattern = 99997;
    args.paramC = 1;
    Spawn(args);
  }
}

int CountDefeatDrops(const EntityRecord& e) {
  int count = std::max(1, TruncToInt(e.maxHp * 0.08));
  if (e.typeCode == 1138) count = 1;
  count = std::min(count, 25);
  if (CountMagicTypes(-1) > 1) count += GetRankGrade() / 2;
  return count;
}

// The first fly-off step: launched upward, away from the heroine when no
// knock-back carries it.
void LaunchFlyOff(int slot, EntityRecord& e) {
  const int rise = RandomInt(0, 212);
  e.aiValues[2] = -(220 + rise);
  const int drag = RandomInt(0, 100);
  e.aiValues[1] = e.xKnock / (1 - 0.001 * drag);
  if (stgTime > 0) PlaySoundAtEntity(slot, 95, 1.0);
  if (e.aiValues[1] == 0) e.aiValues[1] = e.x < entityTable[HEROINE_SLOT].x ? -3.0 : 3.0;
  e.defeat = 2;
}

// A defeated entity has no box, no motion of its own and no terrain.
void HoldDefeatedEntity(EntityRecord& e) {
  e.time = -9999;
  e.atkF = 0;
  e.staggerTimer = 99;
  e.hitWidth = e.hitHeight = -3;
  e.xSpeed = e.ySpeed = 0;
  e.moveMode = 4;
  e.gravity = 0;
  e.moveSpeed = 0;
  e.godMode = 0;
  e.xKnock = e.yKnock = 0;
  if (e.defeat >= 2) e.defeat += 1;
  e.noTerrain = 1;
}

void FlyOff(EntityRecord& e) {
  e.layer = 8;
  e.x += e.aiValues[1] / motionDivisor;
  e.y += 0.05 * e.aiValues[2] / motionDivisor;
  e.aiValues[2] += 18;
  e.aiValues[1] = std::clamp(e.aiValues[1], -7.5, 7.5);
}

// The explosions come faster as the timeline runs; 999 marks the closing
// flashes (no multiple of it falls in their span) and 9999 the end.
int ExplosionPeriod(int defeat) {
  int p = 60;
  for (double k : {2.5, 3.0, 3.5, 4.0, 4.33, 4.66, 5.0}) {
    if (defeat > 65 * k) p = TruncToInt(p * 0.75);
  }
  p = std::max(p, 2);
  if (defeat > 425.75) p = 999;
  if (defeat > 445.25) p = 9999;
  return p;
}

void SpawnExplosion(const EntityRecord& e) {
  const int s = e.typeCode == 1133 ? 47 : 70;
  const int h = e.typeCode == 1133 ? 32 : 0;
  const int dx = RandomInt(-TruncToInt(1.3 * s), TruncToInt(1.3 * s));
  const int dy = RandomInt(-TruncToInt(3.5 * s), TruncToInt(0.5 * s));
  const int sizeDraw = RandomInt(0, 450);
  const int speedDraw = RandomInt(0, 20);
  const int angle = RandomInt(0, 359);
  EffectArgs args;
  args.x = e.x + dx;
  args.y = e.y + h + dy;
  args.size = 3.5 + 0.01 * sizeDraw;
  args.speed = 0.4 + 0.01 * speedDraw;
  args.angle = angle;
  args.type = 22;
  args.visual = 87;
  args.layer = 5;
  Spawn(args);
}

void StepScriptedExplosion(int slot, EntityRecord& e) {
  if (e.typeCode == 1133) {
    if (eventTime == 5) cameraLockX = TruncToInt((entityTable[HEROINE_SLOT].x + e.x) / 2);
    eventTime = std::min(eventTime, 100);
  }
  const int p = ExplosionPeriod(e.defeat);
  if (e.defeat > 65 && e.defeat % p == 0) {
    SpawnMoneyDrops(slot, std::min(TruncToInt(e.maxHp / 82.5), p));
    screenShake = e.defeat / 20;
    SpawnExplosion(e);
    PlaySoundEffect(101, 1.2);
  }
  if (p == 999) {
    PlaySoundEffect(102, 1.0);
    for (double angle : {90.0, 0.0}) {
      EffectArgs args;
      args.x = e.x;
      args.y = e.y - 96;
      args.size = 0;
      args.angle = angle;
      args.type = 62;
      args.visual = 88;
      args.layer = 7;
      Spawn(args);
    }
  }
  if (p == 9999) e.typeCode = 0;
}

struct Rgb {
  int r, g, b;
};

// A tint that starts clear and fades toward the colour.
void FadeTintInFromClear(TintFade& tint, Rgb colour, int targetAlpha, int blendMode, int steps) {
  tint.targetR = colour.r;
  tint.targetG = colour.g;
  tint.targetB = colour.b;
  tint.targetAlpha = targetAlpha;
  tint.alpha = 0;
  tint.blendMode = blendMode;
  tint.steps = steps;
}

}  // namespace

void DefeatEntity(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& e = *entity;
  e.defeat = 1;
  e.hp = 99999;  // the driver's defeat branch never runs twice
  if (IsDone415()) e.boss = 0;
  ClearMeleeKnockback(slot);
  if (bossRushActive > 0 && (e.boss > 0 || e.typeCode == 1035)) EndBossRushStage(e);
  if (e.typeCode == 1144 && e.boss > 0) cameraLockX = -1;
  if (e.typeCode == 1047 && e.boss > 0) {
    EndBossBattle();
    DismissEnemies(0);
  }
  CountArenaDefeat(e);
  SpawnDefeatParticles(e);
  SpawnMoneyDrops(slot, CountDefeatDrops(e));
}

void UpdateDefeatFlyOff(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& e = *entity;
  if (IsDone415()) e.boss = 0;
  if (e.defeat == 1) LaunchFlyOff(slot, e);
  HoldDefeatedEntity(e);
  if (e.scriptedDefeat <= 0) {
    FlyOff(e);
  } else if (e.scriptedDefeat == 1) {
    StepScriptedExplosion(slot, e);
  }
  if (e.y > 1080 - camY) e.typeCode = 0;  // below the screen
  if (atArea == 6) {
    arenaState = -99;
    bossBattle = 0;
    cameraLockX = -1;
  }
}

void StartBossDefeatBurst(int slot) {
  const EntityRecord& e = EntityView(slot);
  VibratePlayerPad(0, 1000, 800);
  const int type = e.typeCode;
  FadeTintInFromClear(fhueTint, {GetTypeColour(type, 0), GetTypeColour(type, 1), GetTypeColour(type, 2)}, 255, 2, 28);
  FadeTintInFromClear(hueTint, {255, 255, 255}, 192, 1, 22);
  for (int i = 0; i < 40; ++i) {
    const int sizeDraw = RandomInt(0, 1200);
    const int speedDraw = RandomInt(-2000, 400);
    const int angle = RandomInt(210, 330);
    const int fade = RandomInt(0, 100);
    EffectArgs args;
    args.owner = 0;
    args.x = e.x;
    args.y = e.y;
    args.size = 0.1 + 0.001 * sizeDraw;
    args.speed = 24 + 0.01 * speedDraw;
    args.angle = angle;
    args.life = 255 - fade;
    args.type = EFFECT_PATTERN;
    args.visual = 74;
    args.layer = 4;
    args.pattern = -540;
    Spawn(args);
  }
}

void RecordBossGrade(int slot) {
  const int type = EntityView(slot).typeCode;
  if (type <= 0) return;  // a free slot matches the empty roster entries
  for (int i = BOSS_ROSTER_SIZE - 1; i >= 0; --i) {
    if (bossTypes[i] == type) {
      saveRecord.bossRanks[i] = GetRankGrade();
      return;
    }
  }
}
