// The entity frame driver: one frame of the whole entity table. Per slot the
// frame's bookkeeping, a falling boss's lead-in, the sub-step count with
// hit-stun, the player side's attacks, then the sub-steps themselves.
//
// Behaviours spawn into higher slots, which run later in this same frame, and
// the boss defeat sequence may reset the room or the world inside the loop:
// every value is read from the table afresh, nothing is carried across calls.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "behaviours/behaviours.h"
#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/music.h"
#include "core/sound_effects.h"
#include "devtools/devtools.h"
#include "entities/entities.h"
#include "entities/entity_driver.h"
#include "entities/entity_services.h"
#include "entities/motion_operations.h"
#include "entities/terrain_pass.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "kit/kit.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

constexpr int kLastDrivenSlot = 96;

// A boss in its intro sets the time the boss rush allows for the fight.
void SetBossRushTimeAllowance(int slot, const EntityRecord& e) {
  if (e.boss <= 0 || bossRushActive <= 0 || e.time <= 50 || e.time >= 100 || e.aliveFrames > 300) return;
  double t = TruncToInt((GetEntityLevel(slot) * 0.01 + 1) * e.maxHp / 175);
  switch (e.typeCode) {
    case 1009:
    case 1014:
      t *= 1.5;
      break;
    case 1038:
    case 1037:
      t *= 6.5;
      break;
    case 1043:
      t *= 5.5;
      break;
    case 1030:
      t *= 1.76;
      break;
    case 1011:
      t *= 22.76;
      break;
    case 1039:
      t *= 1.66;
      break;
    default:
      break;
  }
  t *= 1.45;
  if (GetDifficulty() <= 3) t *= 1.75;
  if (GetDifficulty() == 0) t *= 1.75;
  brTime = t;
}

// Slow-motion, the status slow-downs and the live count; false when the slot
// may not step this frame.
bool RunFrameBookkeeping(int slot, EntityRecord& e, int& liveCount) {
  bool mayStep = true;
  if (!IsPlayerSlot(slot) && FrameDivisibleBy(4)) e.popupOffset = 0;
  if (e.slowMo > 0) {
    // A request between 0 and 1 would divide by zero: it slows nothing.
    const int divisor = std::max(1, TruncToInt(e.slowMo));
    if (!FrameDivisibleBy(divisor)) mayStep = false;
    e.buildUp += 3;
  }
  if (e.super <= -5) {
    e.hitStun = 0;
    e.meleeK = e.xKnock = e.yKnock = 0;
    e.staggerTimer = 0;
    if (e.super == -5 || e.super == -6) SetStatusEffect(0, slot, 26, 3);
  }
  if (e.active > 0 && e.defeat <= 0) ++liveCount;
  if (HasStatusEffect(slot, 0) && !HasStatusEffect(slot, 25)) {
    e.buildUp += 1;
    if (FrameDivisibleBy(IsPlayerSlot(slot) ? 4 : 5)) mayStep = false;
  }
  if (HasStatusEffect(slot, 1) && ModInt(frame, 70) <= 13) mayStep = false;
  e.stepFactor = e.slowMo;
  e.slowMo = 0;  // a slow-motion request lasts one frame
  return mayStep;
}

// The heroine is walked into place before the boss defeat sequence; of two
// fallen bosses only the lower slot runs its sequence in a frame.
void RunBossDefeatLeadIn(int slot, bool& sequenceRan) {
  EntityRecord& boss = entityTable[slot];
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  if (boss.typeCode == 1033 && boss.id == 1) bossBattle = 1;
  boss.godMode = heroine.godMode = -5;
  boss.deathCounter += 1;
  boss.time = 100;
  boss.mode = 999;
  boss.noTerrain = 0;
  if (boss.deathCounter < 5) boss.atkF = 0;
  noContactDamage = 1;
  if (eventId <= 0) {
    StartEvent(5);
    comboHideTimer = 250;
  }
  if (boss.typeCode == 1009) noLetterbox = 1;
  if ((boss.typeCode == 1023 || boss.typeCode == 1024) && saveRecord.waterLevel > 0) {
    // A stored value: it wraps like the 32-bit number it is.
    saveRecord.waterLevel = static_cast<std::int32_t>(static_cast<std::uint32_t>(saveRecord.waterLevel) + 8u);
  }
  const std::int64_t dx = static_cast<std::int64_t>(TruncToInt(heroine.x - boss.x));
  if (boss.deathCounter >= 26) {
    FacePlayer(slot);
    heroine.facing = 1 - boss.facing;
  }
  if (boss.deathCounter >= 51 && boss.deathCounter <= 1000) {
    const std::int64_t distance = std::llabs(dx);
    if (distance > 384) {
      AddForwardVelocity(HEROINE_SLOT, 1.3);
      if (heroine.air <= 1) {
        const int draw = RandomInt(0, 30);
        if (draw == 0) StartJump(HEROINE_SLOT, 15.0);
      }
    } else if (distance < 192) {
      AddBackwardVelocity(HEROINE_SLOT, 0.8);
      if (heroine.air <= 1) {
        const int draw = RandomInt(0, 2);
        if (draw == 1) StartJump(HEROINE_SLOT, 17.0);
      }
    } else if (boss.xSpeed == 0 && boss.deathCounter >= 160 && boss.deathCounter <= 999 && heroine.air <= 1) {
      boss.deathCounter = 1000;
    }
  }
  if (boss.deathCounter > 1001 && !sequenceRan) {
    BossDefeatSequence(slot);
    sequenceRan = true;
  }
}

// Hit-stun takes the frame's sub-steps; an enemy in an action without super
// armour keeps stepping while stunned.
int ApplyHitStun(int slot, EntityRecord& e, int n) {
  if (e.hp <= 0 || eventId > 0 || e.defeat > 0) e.hitStun = 0;
  if (e.hitStun < 0) {  // hit-stop
    e.hitStun += 1;
    return 0;
  }
  if (e.hitStun > 0) {
    e.hitStun -= 1;
    if (e.super >= 0 && (e.atkF <= 0 || IsPlayerSlot(slot))) return 0;
  }
  return n;
}

// An entity out of hit points: a scripted defeat, a boss fight's boss
// starting its defeat, or the ordinary defeat.
void HandleOutOfHitPoints(int slot) {
  EntityRecord& e = entityTable[slot];
  if (atArea == 6) {
    e.boss = 0;
    bossBattle = 0;
    arenaState = -99;
  }
  if (e.scriptedDefeat > 0) {
    if (e.defeat > 0) return;
    e.hp = 9999;
    e.defeat = 1;
    EndBossBattle();
    DismissEnemies(0);
    const int type = entityTable[slot].typeCode;
    if (type == 1047) StartEvent(110);
    if (type == 1133) StartEvent(114);
    if (type == 1143) StartEvent(117);
  } else if (e.boss == 2 && bossRushActive <= 0 && e.deathCounter == 0) {
    e.hp = 1;
    e.noTerrain = 0;
    e.gravity = 0.75;
    e.godMode = -999;
    e.atkF = 0;
    e.deathCounter = 1;
    PlaySoundEffect(71, 1.0);
    RecordBossGrade(slot);
    StartBossDefeatBurst(slot);
    autoTalkMode = conversationId = talkWithoutFreeze = talkAutoAdvance = 0;
    SpawnMoneyDrops(slot, std::min(600, bestCombo + 100));
    EndBossBattle();
    if (entityTable[slot].typeCode == 1013) bossBattle = 1;
    if (entityTable[slot].typeCode == 1020) OpenKeyBlocks(slot, 262);
  } else if (e.defeat == 0) {
    DefeatEntity(slot);
  }
}

bool RunsTownsfolkIdle(int slot, const EntityRecord& e) {
  if (IsPlayerSlot(slot) && e.idleFrames <= 600) return false;
  if (saveRecord.town != 1 && e.aiValues[3] != 1.0) return false;
  for (int scene : {347, 312, 349, 118, 399, 119, 348}) {
    if (eventId == scene) return false;
  }
  if (eventId == 5 && e.typeCode != 1028) return false;
  if (e.solid == 0 || e.typeCode == 1011) return false;
  if (bossBattle > 0 && e.typeCode != 1028 && e.friendly <= 0) return false;
  return autoTalkMode == 0;
}

// One sub-step of a slot that may step: the behaviour or a knock-back
// launch, the player control, the generic step, idling and the terrain.
void RunSteppingSubStep(int slot, int j) {
  EntityRecord& e = entityTable[slot];
  bool terrainDue = true;
  if (!IsPlayerSlot(slot)) SetEntityMaxHp(slot);
  const bool launched = e.hitStun <= 0 && StepMeleeKnockback(slot);
  if (!launched) RunBehaviourStep(slot);
  if (currentArea == 9 && !IsPlayerSlot(slot) && (e.time >= 100 || bossBattle <= 0)) {
    SetStatusEffect(1, slot, 21, 99999);
  }
  if (sideVolleyTimer > 0 || e.noTerrain == 1) terrainDue = false;
  if (!IsPlayerSlot(slot)) {
    if (missionActive > 0) e.boss = 1;
    if (arenaState > 0 && atArea != 6) {
      e.boss = 0;
      if (e.typeCode < 1096 && e.time < 100) e.time = 100;
      if (e.typeCode >= 1096 && e.time < 20) e.time += RandomInt(0, 1);
    }
  }
  DecayContactFlags(slot);
  if (IsPlayerSlot(slot)) {
    e.hitWidth = TruncToInt(2 * sizeUnit * e.scale);
    e.hitHeight = TruncToInt(3 * sizeUnit * e.scale);
    UpdatePlayerControl(slot);
  }
  StepEntity(slot, j);
  if (bossRushActive > 0) PlayBossRushTrack(slot);
  if (!IsPlayerSlot(slot) && e.boss > 0 && e.barReady == 0) e.super = -2;
  if (RunsTownsfolkIdle(slot, e)) UpdateTownsfolkIdle(slot);
  if (terrainDue) RunTerrainPass(slot);
}

struct BossRushTrack {
  int type;
  int id;  // -1: any variant
  int track;
};
constexpr BossRushTrack kBossRushTracks[] = {
    {1036, 1, 71}, {1036, 2, 94}, {1016, -1, 90}, {1033, -1, 91}, {1022, -1, 4},  {1012, 1, 71},  {1030, -1, 82},
    {1035, -1, 96}, {1043, -1, 92}, {1037, -1, 66}, {1039, -1, 87}, {1011, -1, 86}, {1038, -1, 66},
};

}  // namespace

void UpdateEntities() {
  bool sequenceRan = false;
  int liveCount = 0;
  int subStepsRun = 0;
  for (int slot = 0; slot <= kLastDrivenSlot; ++slot) {
    EntityRecord& e = entityTable[slot];
    SetBossRushTimeAllowance(slot, e);
    if (HasStatusEffect(slot, 25) || e.super <= -5) e.slowMo = 0;
    if (e.typeCode <= 0) continue;
    const bool mayStep = RunFrameBookkeeping(slot, e, liveCount);
    if (e.deathCounter > 0 && e.scriptedDefeat <= 0) RunBossDefeatLeadIn(slot, sequenceRan);

    const int n = ApplyHitStun(slot, e, CountEntitySubSteps(slot));
    if (e.active > 0 && !IsPlayerSlot(slot) && (eventId <= 0 || autoTalkMode > 0) && e.boss <= 5 &&
        e.friendly <= 0 && e.defeat == 0) {
      HitEntityWithAttacks(slot);
    }

    for (int j = 0; j < n; ++j) {
      if (e.typeCode > 0 && e.active > 0 && e.hp <= 0) {
        // A player slot's game over is the frame dispatcher's.
        if (!IsPlayerSlot(slot)) HandleOutOfHitPoints(slot);
      }
      if (e.typeCode <= 0 || e.hp <= 0) continue;
      if (e.active <= 0 && (e.boss > 0 || IsOnScreen(1, 1, TruncToInt(e.x + camX), TruncToInt(e.y + camY)))) {
        e.active = 1;
      }
      if (e.active <= 0) continue;
      if (IsPlayerSlot(slot)) {
        HitPlayerByContact(slot);
        HitPlayerWithBullets(slot);
      } else {
        PushEntitiesApart(slot);
      }
      if (mayStep) {
        ++subStepsRun;
        RunSteppingSubStep(slot, j);
      }
      if (e.defeat != 0) UpdateDefeatFlyOff(slot);
    }
  }
  objectCount = liveCount;
  // The driver's own zoom request is dropped: only the bosses' actions,
  // their defeat scripts and effects cap the zoom.
  DiscardZoomRequest(roomTime, 1.0, 90);
  if (debugDraw) {
    DrawFormattedText(5, 400, MakeColourValue(255, 255, 0), "OBJ COUNT %d (%d ACTIVE)", liveCount, subStepsRun);
  }
}

bool StepMeleeKnockback(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return false;
  EntityRecord& e = *entity;
  if (e.ySpeed >= 0) e.y += e.meleeK * 1.33;
  if (e.noTerrain <= 0 && e.meleeK < 0) {
    for (int step = 0; step < 192 && TestTileCollision(TruncToInt(e.x), TruncToInt(e.y - e.bodyTop), 0, slot,
                                                       TILE_SOLID);
         ++step) {
      e.y += 1;
      e.ceilingHit = 2;
    }
  }
  if (e.meleeK > -2 && e.meleeK < 1) {
    e.meleeK = 0;
  } else {
    if (e.staggerTimer == 0) e.staggerTimer = 10;
    MoveEntityX(slot, 8.25);
  }
  e.meleeK *= 0.925;
  if (e.meleeK >= 0) return false;
  if (e.godMode > 0) e.godMode += 2;
  e.xKnock = 0;
  return true;
}

void PlayBossRushTrack(int slot) {
  const EntityRecord& e = EntityView(slot);
  if (e.aliveFrames != 65) return;
  for (const BossRushTrack& row : kBossRushTracks) {
    if (row.type == e.typeCode && (row.id < 0 || row.id == e.id)) {
      PlayMusic(row.track);
      return;
    }
  }
}

void DecayContactFlags(int slot) {
  EntityRecord* e = EntityPtr(slot);
  if (!e) return;
  for (int* flag : {&e->ceilingHit, &e->grounded, &e->wallLeft, &e->wallRight}) {
    if (*flag > 0) *flag -= 1;
  }
}
