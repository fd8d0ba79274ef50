// Defeat handling on real tables: money drops, the arena waves and their
// spawns, the boss-rush stage end, the fly-off arc, the scripted explosion's
// timeline, the boss defeat flash and the grade record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/music.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "test_support.h"
#include "tile_world.h"
#include "world/world.h"

namespace {

// PlaceEnemy fills this slot, and the fallen enemy still holds it while DefeatEntity spawns its
// successors. New arrivals searched from slot 4 therefore land in 4 and then 6, the slots the wave
// tests read.
constexpr int kEnemy = 5;

// The pattern argument counts for nothing while anyPattern is true, which is the default. A caller
// who wants one pattern has to pass false as well, as in CountEffects(EFFECT_PATTERN, 99997,
// false).
int CountEffects(int type, int pattern = 0, bool anyPattern = true) {
  int count = 0;
  for (int slot = 0; slot < EFFECT_SLOTS; ++slot) {
    const EffectRecord& e = effectTable[slot];
    if (e.type == type && (anyPattern || e.pattern == pattern)) ++count;
  }
  return count;
}

// A world in play outside the demo area, where money drops fall, with an
// enemy of the type in slot 5 (a boss of its arena when boss is set).
void StartDefeatWorld(int type, int boss = 0) {
  // The reset comes first because the fields set below must survive it. Tests call this helper
  // again for each sub-case, so the globals that DefeatEntity writes, such as eventId and
  // tCount[0], start from 0 and a later check can't pass on a leftover value.
  ResetTileWorld();
  gameMode = GAME_MODE_PLAY;
  currentArea = 3;
  saveRecord.chapter = 4;
  saveRecord.items[8] = 1;  // the purse: money drops
  camX = camY = 0;
  eventId = 0;
  bossRushActive = missionActive = 0;
  menuPage = 0;
  tCount[0] = 0;
  // She stands between the two x positions of the fly-off test, 300 and 900, so the direction away
  // from her differs between them.
  entityTable[HEROINE_SLOT].x = 640;
  PlaceEnemy(300, 300);
  entityTable[kEnemy].typeCode = type;
  entityTable[kEnemy].boss = boss;
}

struct DropCase {
  const char* name;
  int type;
  int maxHp;
  bool twoMagicTypes;
  int drops;
};

// The drop count is 8 percent of max HP, kept between 1 and 25: 1000 gives 80 and is cut to 25,
// 100 gives 8, and 5 gives less than one and is raised to 1. The bonus is added after the cap, so
// grade 6 yields 25 + 3 = 28.
TEST(EntityDefeat, MoneyDrops) {
  const DropCase cases[] = {
      {"1000 max HP: 80 held at 25", 1099, 1000, false, 25},
      {"100 max HP: 8", 1099, 100, false, 8},
      {"5 max HP: at least 1", 1099, 5, false, 1},
      {"type 1138: exactly 1", 1138, 1000, false, 1},
      {"two magic types add half the grade (6)", 1099, 1000, true, 28},
  };
  for (const DropCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartDefeatWorld(c.type);
    EntityRecord& heroine = entityTable[HEROINE_SLOT];
    heroine.rankMax = 900;
    heroine.rankGauge = 600;  // grade 6
    saveRecord.items[22] = saveRecord.items[14] = c.twoMagicTypes ? 1 : 0;
    // The single-magic cases hold only if no bonus can come in, so this precondition is asserted
    // rather than assumed.
    if (!c.twoMagicTypes) {
      ASSERT_LE(CountMagicTypes(-1), 1);
    }
    entityTable[kEnemy].maxHp = c.maxHp;
    DefeatEntity(kEnemy);
    EXPECT_EQ(CountEffects(66), c.drops);
    EXPECT_EQ(CountEffects(EFFECT_PATTERN, 99997, false), 3) << "the burst";
    // The defeat counter at 1 is where the fly-off starts. The hit points jump far above 0, so the
    // fallen enemy no longer looks like one that has just run out of them.
    EXPECT_EQ(entityTable[kEnemy].defeat, 1);
    EXPECT_EQ(entityTable[kEnemy].hp, 99999);
  }
}

// The burst's draws: size, speed, angle per particle, in that order.
TEST(EntityDefeat, BurstParticlesTakeTheirDrawsInOrder) {
  StartDefeatWorld(1099);
  currentArea = 8;  // no drops: only the burst draws
  entityTable[kEnemy].spriteSize = 192;
  // Three draws per particle. A size draw r gives 2 + r / 10, times 1.25 here, so 10 gives 3 and 5
  // gives 2.5. A speed draw gives 5 + r / 10, so 70 gives 12. The angle draw gets 120 more per
  // particle: the second draws 0 and points at 120, the third draws 60 and points at 300.
  for (int result : {10, 0, 120, 0, 70, 0, 5, 35, 60}) QueueRandomIntResult(result);
  DefeatEntity(kEnemy);
  std::vector<const EffectRecord*> burst;
  for (int slot = 0; slot < EFFECT_SLOTS; ++slot) {
    if (effectTable[slot].type == EFFECT_PATTERN) burst.push_back(&effectTable[slot]);
  }
  ASSERT_EQ(burst.size(), 3u);
  EXPECT_DOUBLE_EQ(burst[0]->size, 3 * 1.25);
  EXPECT_DOUBLE_EQ(burst[0]->speed, 5);
  EXPECT_DOUBLE_EQ(burst[0]->angle, 120);
  EXPECT_DOUBLE_EQ(burst[1]->size, 2 * 1.25);
  EXPECT_DOUBLE_EQ(burst[1]->speed, 12);
  EXPECT_DOUBLE_EQ(burst[1]->angle, 120);
  EXPECT_DOUBLE_EQ(burst[2]->size, 2.5 * 1.25);
  EXPECT_DOUBLE_EQ(burst[2]->speed, 5 + 3.5);
  EXPECT_DOUBLE_EQ(burst[2]->angle, 60 + 240);
  EXPECT_EQ(burst[0]->paramC, 1);
  EXPECT_EQ(burst[0]->owner, -1);
}

struct PairCase {
  int countBefore;
  int leftId, rightId;
};

// Pairs come when the new count is even, from 2 to 12, and the ids depend on that count. The
// camera at -1000 puts the screen's left edge at world x 1000, so the pair stands 64 inside each
// side, at 1000 + 64 and 1000 + 1280 - 64, and 64 above the top edge. Both face inward.
TEST(EntityDefeat, RainbowWavePairs) {
  const PairCase cases[] = {{1, 1, 1}, {3, 2, 2}, {5, 0, 1}, {7, 2, 0}, {9, 1, 2}, {11, 3, 3}};
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.countBefore + 1);
    StartDefeatWorld(1136, 1);
    camX = -1000;
    camY = -2000;
    tCount[0] = c.countBefore;
    DefeatEntity(kEnemy);
    EXPECT_EQ(tCount[0], c.countBefore + 1);
    // Slot 4 is the first free one, then 6 (5 is the fallen).
    const EntityRecord& left = entityTable[4];
    const EntityRecord& right = entityTable[6];
    ASSERT_EQ(left.typeCode, 1136);
    ASSERT_EQ(right.typeCode, 1136);
    EXPECT_EQ(left.id, c.leftId);
    EXPECT_EQ(right.id, c.rightId);
    EXPECT_DOUBLE_EQ(left.x, 1064);
    EXPECT_DOUBLE_EQ(right.x, 2216);
    EXPECT_DOUBLE_EQ(left.y, 2000 - 64);
    EXPECT_EQ(left.facing, 1);
    EXPECT_EQ(right.facing, 0);
    for (const EntityRecord* e : {&left, &right}) {
      // The newcomers carry the boss mark themselves; without it their own defeats would not
      // advance the arena's count, as the boss 0 case of the next test shows.
      EXPECT_EQ(e->boss, 1);
      EXPECT_EQ(e->active, 1);
      EXPECT_EQ(e->time, 60);
      EXPECT_EQ(e->statusTimers[21], 99999);
    }
  }
}

// The wave ends at count 14 with event 115, and the counter goes back to 0. An enemy of id 4 ends
// it at once with event 128: its count of 5 would otherwise become 6, which is a pair count, so
// the empty slot 4 proves that the pair was held back.
TEST(EntityDefeat, RainbowWaveOddCountsAndTheEnd) {
  StartDefeatWorld(1136, 1);
  tCount[0] = 2;
  DefeatEntity(kEnemy);
  EXPECT_EQ(entityTable[4].typeCode, 0) << "no pair at count 3";
  StartDefeatWorld(1136, 1);
  tCount[0] = 13;
  DefeatEntity(kEnemy);
  EXPECT_EQ(eventId, 115);
  EXPECT_EQ(tCount[0], 0);
  StartDefeatWorld(1136, 1);
  entityTable[kEnemy].id = 4;
  tCount[0] = 5;
  DefeatEntity(kEnemy);
  EXPECT_EQ(eventId, 128);
  EXPECT_EQ(tCount[0], 0);
  EXPECT_EQ(entityTable[4].typeCode, 0) << "the id-4 defeat spawns no pair";
  StartDefeatWorld(1136, 0);
  tCount[0] = 1;
  DefeatEntity(kEnemy);
  EXPECT_EQ(tCount[0], 1) << "only the arena's own count";
}

// The count is the value after the defeat. Entries of members beyond memberCount are zero-filled
// and must not be read as arrivals.
struct ArrivalCase {
  int count;
  struct Member {
    int slot, type, id;
    bool fromRight;
  } members[2];
  int memberCount;
};

// With the camera at -500 the visible columns run from 500 to 1780. An arrival starts 96 outside
// them, at 404 on the left or 1876 on the right, and at screen height 192.
TEST(EntityDefeat, AreaTwoArenaSpawnsByCount) {
  const ArrivalCase cases[] = {
      {1, {{4, 1117, 0, false}}, 1}, {2, {{4, 1118, 1, true}}, 1}, {3, {{4, 1110, 0, false}}, 1},
      {4, {{4, 1117, 0, false}}, 1}, {5, {{4, 1118, 2, true}}, 1}, {6, {{4, 1118, 0, false}, {6, 1118, 0, true}}, 2},
      {7, {}, 0},                    {8, {}, 0},
  };
  for (const ArrivalCase& c : cases) {
    SCOPED_TRACE(c.count);
    StartDefeatWorld(1110, 1);
    currentArea = 2;
    camX = -500;
    camY = -300;
    tCount[0] = c.count - 1;
    DefeatEntity(kEnemy);
    EXPECT_EQ(tCount[0], c.count);
    for (int m = 0; m < c.memberCount; ++m) {
      const auto& member = c.members[m];
      const EntityRecord& e = entityTable[member.slot];
      EXPECT_EQ(e.typeCode, member.type);
      EXPECT_EQ(e.id, member.id);
      EXPECT_DOUBLE_EQ(e.x, member.fromRight ? 1280 + 500 + 96 : 500 - 96);
      EXPECT_DOUBLE_EQ(e.y, 192 + 300);
      EXPECT_EQ(e.mode, 100);
      EXPECT_EQ(e.boss, 1);
      EXPECT_EQ(e.active, 1);
    }
    // The slot after the last expected arrival must still be free, which catches one spawn too
    // many. After one arrival that is 6, since 5 holds the fallen; after two it is 7.
    EXPECT_EQ(entityTable[c.memberCount == 2 ? 7 : 6].typeCode, 0);
    if (c.memberCount == 0) {
      EXPECT_EQ(entityTable[4].typeCode, 0);
    }
  }
  StartDefeatWorld(1117, 1);
  currentArea = 2;
  tCount[0] = 8;
  DefeatEntity(kEnemy);
  EXPECT_EQ(eventId, 113);
  EXPECT_EQ(tCount[0], 0);
  StartDefeatWorld(1117, 1);
  currentArea = 2;
  missionActive = 1;
  DefeatEntity(kEnemy);
  EXPECT_EQ(tCount[0], 0) << "not during a mission";
}

// Count 6 calls for two arrivals, but no spawn slot is free. The count must still advance, no
// filler may receive an arrival's mode of 100, and the records from 97 on must stay the same byte
// for byte.
TEST(EntityDefeat, AFullTableStillCounts) {
  StartDefeatWorld(1099);
  currentArea = 2;
  const EntityRecord filler = entityTable[kEnemy];
  for (int slot = FIRST_SPAWN_SLOT; slot <= LAST_SPAWN_SLOT; ++slot) entityTable[slot] = filler;
  entityTable[kEnemy].typeCode = 1110;
  entityTable[kEnemy].boss = 1;
  std::vector<EntityRecord> before(entityTable + 97, entityTable + ENTITY_SLOTS);
  tCount[0] = 5;
  DefeatEntity(kEnemy);
  EXPECT_EQ(tCount[0], 6);
  for (int slot = FIRST_SPAWN_SLOT; slot <= LAST_SPAWN_SLOT; ++slot) {
    if (slot != kEnemy) {
      EXPECT_EQ(entityTable[slot].mode, 0) << slot;
    }
  }
  EXPECT_EQ(std::memcmp(before.data(), entityTable + 97, 2 * sizeof(EntityRecord)), 0);
}

// The number of defeats needed is the difficulty plus one: at difficulty 1 the event comes on the
// second, at 2 on the third. The defeat mark is cleared before each round so that the same slot
// can fall again.
TEST(EntityDefeat, Type1118InAreaOneByDifficulty) {
  for (int difficulty : {1, 2}) {
    SCOPED_TRACE(difficulty);
    StartDefeatWorld(1118, 1);
    currentArea = 1;
    saveRecord.difficulty = difficulty;
    for (int defeat = 1; defeat <= 3 && eventId == 0; ++defeat) {
      entityTable[kEnemy].defeat = 0;
      DefeatEntity(kEnemy);
      EXPECT_EQ(eventId, defeat == difficulty + 1 ? 112 : 0) << "defeat " << defeat;
    }
    EXPECT_EQ(tCount[0], 0);
  }
}

// The values 500 and 7 are markers: in the last boss's case they must come through untouched,
// while an ordinary stage end clears the stage frame, frees the camera lock with -1 and starts the
// music fade.
TEST(EntityDefeat, BossRushStageEnds) {
  StartDefeatWorld(1013, 1);
  bossRushActive = 1;
  bossRushStageFrame = 500;
  bgmFadeOut = 0;
  DefeatEntity(kEnemy);
  EXPECT_EQ(bossRushStageFrame, 0);
  EXPECT_EQ(cameraLockX, -1);
  EXPECT_EQ(bgmFadeOut, 1);
  EXPECT_EQ(bgmFadeSpeed, 5);

  StartDefeatWorld(1012, 1);
  entityTable[kEnemy].id = 1;  // the last boss
  bossRushActive = 1;
  bossRushStageFrame = 500;
  bgmFadeOut = 0;
  cameraLockX = 7;
  DefeatEntity(kEnemy);
  EXPECT_EQ(menuPage, 1);
  EXPECT_EQ(bossRushStageFrame, 500) << "the finale runs on";
  EXPECT_EQ(cameraLockX, 7);
  EXPECT_EQ(bgmFadeOut, 0);

  StartDefeatWorld(1014, 1);
  bossRushActive = 1;
  bgmFadeOut = 0;
  DefeatEntity(kEnemy);
  EXPECT_EQ(bgmFadeOut, 0) << "never for 1014";
}

// ---- the fly-off ----

TEST(DefeatFlyOff, NoKnockBackMovesThreeAwayFromTheHeroine) {
  // Vertical speed is kept in aiValues[2] and applied at a twentieth per step, then grows by 18.
  // From -220 the first step rises 11 and leaves -202, so the second rises 10.1. Both random draws
  // belong to the first call; the second moves by the stored speeds.
  for (double x : {300.0, 900.0}) {
    SCOPED_TRACE(x);
    StartDefeatWorld(1099);
    EntityRecord& e = entityTable[kEnemy];
    e.x = x;
    e.defeat = 1;
    QueueRandomIntResult(0);  // rise
    QueueRandomIntResult(0);  // drag
    UpdateDefeatFlyOff(kEnemy);
    const double step = x < 640 ? -3 : 3;
    EXPECT_DOUBLE_EQ(e.x, x + step);
    EXPECT_DOUBLE_EQ(e.y, 300 - 11);
    EXPECT_DOUBLE_EQ(e.aiValues[2], -220 + 18);
    EXPECT_EQ(e.defeat, 3);
    EXPECT_EQ(e.hitWidth, -3);
    EXPECT_EQ(e.time, -9999);
    EXPECT_EQ(e.noTerrain, 1);
    EXPECT_EQ(e.layer, 8);
    UpdateDefeatFlyOff(kEnemy);
    EXPECT_DOUBLE_EQ(e.x, x + 2 * step);
    EXPECT_DOUBLE_EQ(e.y, 300 - 11 - 0.05 * 202);
    EXPECT_EQ(e.defeat, 4);
  }
}

// The knock is consumed on the first step, 300 to 320, and then kept in aiValues[1] cut to 7.5.
// Clearing xKnock keeps it from being applied a second time.
TEST(DefeatFlyOff, SpeedHeldWithinSevenAndAHalfAndFreedBelowTheScreen) {
  StartDefeatWorld(1099);
  EntityRecord& e = entityTable[kEnemy];
  e.defeat = 1;
  e.xKnock = 20;
  QueueRandomIntResult(0);
  QueueRandomIntResult(0);
  UpdateDefeatFlyOff(kEnemy);
  EXPECT_DOUBLE_EQ(e.x, 320) << "the first step carries the whole knock";
  EXPECT_DOUBLE_EQ(e.aiValues[1], 7.5);
  EXPECT_DOUBLE_EQ(e.xKnock, 0);
  UpdateDefeatFlyOff(kEnemy);
  EXPECT_DOUBLE_EQ(e.x, 327.5);
  int steps = 2;
  while (e.typeCode > 0 && steps < 1000) {
    const double y = e.y;
    UpdateDefeatFlyOff(kEnemy);
    ++steps;
    if (e.typeCode > 0) {
      EXPECT_LE(e.y, 1080);
    } else {
      // The speed has already grown by 18 when the call returns, so taking 18 off recovers the
      // speed this step moved by. The height it led to must be past 1080, or the slot was freed
      // too early.
      EXPECT_GT(y + 0.05 * (e.aiValues[2] - 18), 1080);
    }
  }
  EXPECT_EQ(e.typeCode, 0);
}

// Nothing here ages the effects, so a rise in the count marks a new explosion or flash. The gaps
// shrink to a steady 6 frames from 324 on. Flashes then come in pairs on the 20 steps from 426 to
// 445, and step 446 frees the slot. The shake is the counter over 20 in whole numbers, 6 at the
// first blast and 21 at the last.
TEST(DefeatFlyOff, ScriptedExplosionTimeline) {
  StartDefeatWorld(1099);
  currentArea = 8;  // no money: only the explosions
  EntityRecord& e = entityTable[kEnemy];
  e.scriptedDefeat = 1;
  e.defeat = 1;
  const std::vector<int> expected = {120, 180, 198, 240, 270, 286, 299, 306, 315, 324, 330, 336, 342,
                                     348, 354, 360, 366, 372, 378, 384, 390, 396, 402, 408, 414, 420};
  std::vector<int> explosions;
  int firstFlash = 0, flashSteps = 0;
  while (e.typeCode > 0 && e.defeat < 1000) {
    const int blasts = CountEffects(22);
    const int flashes = CountEffects(62);
    UpdateDefeatFlyOff(kEnemy);
    if (CountEffects(22) > blasts) {
      explosions.push_back(e.defeat);
      EXPECT_EQ(screenShake, e.defeat / 20);
    }
    if (CountEffects(62) > flashes) {
      EXPECT_EQ(CountEffects(62) - flashes, 2);
      if (firstFlash == 0) firstFlash = e.defeat;
      ++flashSteps;
    }
  }
  EXPECT_EQ(explosions, expected);
  EXPECT_EQ(firstFlash, 426);
  EXPECT_EQ(flashSteps, 20);
  EXPECT_EQ(e.defeat, 446) << "freed at 446";
  EXPECT_EQ(e.typeCode, 0);
  EXPECT_DOUBLE_EQ(e.x, 300) << "a scripted defeat does not fly";
}

TEST(DefeatFlyOff, ScriptedExplosionDrawsInOrder) {
  StartDefeatWorld(1133);
  currentArea = 8;
  EntityRecord& e = entityTable[kEnemy];
  e.scriptedDefeat = 1;
  e.defeat = 119;  // the next step is 120, the first explosion
  // The draws are x offset, y offset, size, speed and angle. Size and speed are in hundredths: 450
  // adds 4.5 to 3.5, and 20 adds 0.2 to 0.4.
  for (int result : {-61, -164, 450, 20, 359}) QueueRandomIntResult(result);
  UpdateDefeatFlyOff(kEnemy);
  ASSERT_EQ(CountEffects(22), 1);
  for (int slot = 0; slot < EFFECT_SLOTS; ++slot) {
    const EffectRecord& blast = effectTable[slot];
    if (blast.type != 22) continue;
    EXPECT_DOUBLE_EQ(blast.x, 300 - 61);
    EXPECT_DOUBLE_EQ(blast.y, 300 + 32 - 164);
    EXPECT_DOUBLE_EQ(blast.size, 3.5 + 4.5);
    EXPECT_DOUBLE_EQ(blast.speed, 0.4 + 0.2);
    EXPECT_DOUBLE_EQ(blast.angle, 359);
    EXPECT_EQ(blast.layer, 5);
  }
}

// Two screen tints start together with the particles: one runs from alpha 0 to the type's own
// colour, the other to white. The forty particles fan out over 120 degrees, from 210 to 330.
TEST(BossDefeatBurst, TintsAndFortyParticles) {
  HeadlessKit kit;
  StartDefeatWorld(1020, 2);
  StartBossDefeatBurst(kEnemy);
  EXPECT_EQ(fhueTint.targetR, GetTypeColour(1020, 0));
  EXPECT_EQ(fhueTint.targetG, GetTypeColour(1020, 1));
  EXPECT_EQ(fhueTint.targetB, GetTypeColour(1020, 2));
  EXPECT_EQ(fhueTint.targetAlpha, 255);
  EXPECT_EQ(fhueTint.alpha, 0);
  EXPECT_EQ(fhueTint.blendMode, 2);
  EXPECT_EQ(fhueTint.steps, 28);
  EXPECT_EQ(hueTint.targetR + hueTint.targetG + hueTint.targetB, 3 * 255);
  EXPECT_EQ(hueTint.targetAlpha, 192);
  EXPECT_EQ(hueTint.blendMode, 1);
  EXPECT_EQ(hueTint.steps, 22);
  EXPECT_EQ(CountEffects(EFFECT_PATTERN, -540, false), 40);
  for (int slot = 0; slot < EFFECT_SLOTS; ++slot) {
    const EffectRecord& p = effectTable[slot];
    if (p.type != EFFECT_PATTERN) continue;
    EXPECT_GE(p.angle, 210);
    EXPECT_LE(p.angle, 330);
    EXPECT_GE(p.life, 155);
    EXPECT_EQ(p.owner, 0);
    EXPECT_EQ(p.layer, 4);
  }
}

TEST(BossGrade, ATypeListedTwiceWritesTheLaterIndex) {
  StartDefeatWorld(1020, 2);
  for (int& type : bossTypes) type = 0;
  bossTypes[3] = bossTypes[10] = 1020;
  saveRecord.bossRanks[3] = 2;
  entityTable[HEROINE_SLOT].rankMax = 900;
  entityTable[HEROINE_SLOT].rankGauge = 700;  // grade 7
  RecordBossGrade(kEnemy);
  EXPECT_EQ(saveRecord.bossRanks[10], 7);
  EXPECT_EQ(saveRecord.bossRanks[3], 2);
  saveRecord.bossRanks[10] = 0;
  // The emptied entries of bossTypes hold 0, the same as a free slot's type. A plain comparison
  // would match them and write grade 7, which the bound of 2 below would catch.
  RecordBossGrade(40);  // a free slot matches nothing
  for (int rank : saveRecord.bossRanks) EXPECT_LE(rank, 2);
}

// Through the frame driver: an enemy out of hit points is defeated once,
// bursts, flies off and is freed below the screen.
TEST(DefeatFlyOff, TheDriverDefeatsOnceAndFreesTheSlot) {
  // Only hp is set to 0 here; the driver itself has to notice it and call the defeat. Heights grow
  // downward, so the smallest y shows the rise. A second defeat would leave six burst particles
  // instead of three.
  StartDefeatWorld(1099);
  currentArea = 8;
  EntityRecord& e = entityTable[kEnemy];
  e.hp = 0;
  int frames = 0;
  int highest = 1000;
  while (e.typeCode > 0 && frames < 600) {
    frame += 1;
    UpdateEntities();
    ++frames;
    if (e.typeCode > 0) {
      ASSERT_GT(e.hp, 0) << "the generic step holds it at maxHp, never at 0";
      highest = std::min(highest, static_cast<int>(e.y));
    }
  }
  EXPECT_EQ(e.typeCode, 0);
  EXPECT_LT(highest, 300) << "it rose before it fell";
  EXPECT_EQ(CountEffects(EFFECT_PATTERN, 99997, false), 3) << "one burst: defeated once";
}

}  // namespace
