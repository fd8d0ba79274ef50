// The heroine's attack objects traced step by step: the hammer's boxes, the
// bomb's fuse, blast and block breaking, the slow bomb, the shock wave's
// two ends and the charge column.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>

#include "effect_test_support.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "resources/save_files.h"
#include "tile_world.h"
#include "world/world.h"

namespace {

// Side 2 gets half the box, cut to whole pixels: kind 1 goes from 90 by 85 to 45 by 42. At owner
// scale 1.5 the halved width is 67.5 and becomes 67. The unlisted kind 99 gets the same box as
// kind 0.
TEST(HammerBox, SizesByKindSideAndOwnerScaleAndItsLifetime) {
  struct Case {
    int kind, side, owner;
    double scale;
    int width, height;
  };
  const Case cases[] = {
      {0, 1, 0, 1.0, 40, 50},  {1, 1, 0, 1.0, 90, 85},  {1, 2, 5, 1.0, 45, 42},  {5, 1, 0, 1.0, 30, 10},
      {13, 1, 0, 1.0, 80, 105}, {11, 1, 0, 1.5, 130, 99}, {1, 2, 5, 1.5, 67, 63}, {99, 1, 0, 1.0, 40, 50},
      {7, 1, -1, 9.0, 66, 50},  // no owner: no scaling
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " side " << c.side << " scale " << c.scale);
    StartEffectWorld();
    // An owner of -1 would index before the table, so the 9.0 of that row is never stored; its box
    // must come out unscaled.
    if (c.owner >= 0) entityTable[c.owner].scale = c.scale;
    const int slot = SpawnOwned(10, c.owner, c.side, 500, 500);
    effectTable[slot].pattern = c.kind;
    effectTable[slot].paramA = 5;
    StepEffectOnce(slot);
    EXPECT_EQ(effectTable[slot].hitWidth, c.width);
    EXPECT_EQ(effectTable[slot].hitHeight, c.height);
  }
  StartEffectWorld();
  const int slot = SpawnOwned(10, 0, 1, 500, 500);
  // paramA is the number of steps the box lasts. The size cases above set it too, so that their
  // box outlives the one step they take.
  effectTable[slot].paramA = 5;
  for (int age = 1; age <= 5; ++age) StepEffectOnce(slot);
  EXPECT_EQ(effectTable[slot].type, 10) << "alive through age 5";
  StepEffectOnce(slot);
  EXPECT_EQ(effectTable[slot].type, 0) << "ends in its sixth step";
}

// A bomb about to step at the given age, rising slowly.
int BombAt(int owner, int paramA, double x, double y, int ageBefore) {
  const int slot = SpawnOwned(3, owner, 0, x, y);
  EffectRecord& b = effectTable[slot];
  b.paramA = paramA;
  // Strength 10 lies between two special cases: 9 adds flames to the blast, and 11 turns it into
  // the big one.
  b.strength = 10;
  b.size = 1.0;
  // The step raises the age before the fuse is compared, so a bomb set to 104 reaches 105 in its
  // next step.
  b.age = ageBefore;
  b.fvals[1] = -100;
  return slot;
}

TEST(Bomb, FuseByVariantAndOwnerDetonatingOnlyWhileRising) {
  struct Case {
    const char* name;
    int owner, paramA, fuse;
  };
  const Case cases[] = {{"plain", 0, 0, 105}, {"slow", 0, 2, 40}, {"enemy slow bomb", 5, 2, 105}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartEffectWorld();
    entityTable[5].typeCode = 1120;
    // Three steps straddle the fuse. For 105 the bomb starts at 103: at 104 it is too early, at
    // 105 it is falling and waits, and at 106 it rises and goes off. The fuse is thus the earliest
    // age, not the only one.
    const int slot = BombAt(c.owner, c.paramA, 500, 500, c.fuse - 2);
    StepEffectOnce(slot);
    EXPECT_EQ(effectTable[slot].fvals[4], 0) << "before the fuse";
    effectTable[slot].fvals[1] = 300;  // falling
    StepEffectOnce(slot);
    EXPECT_EQ(effectTable[slot].fvals[4], 0) << "falling at its fuse: it waits";
    effectTable[slot].fvals[1] = -1;
    StepEffectOnce(slot);
    if (c.paramA == 0) {
      EXPECT_EQ(effectTable[slot].fvals[4], 2) << "went off and took its first blast step";
    } else {
      EXPECT_EQ(effectTable[slot].type, 0) << "a slow bomb ends at once";
      EXPECT_EQ(CountLive(34), 1);
    }
  }
}

TEST(Bomb, BlastLengthsBoxesAndFlames) {
  struct Case {
    const char* name;
    int owner, items5, paramC, exp;
    double strength;
    int steps;  // blast steps until it is gone, the detonation step included
    int width, height, side, flames;
  };
  // After blast step n the counter stands at n + 1, so 19 steps mean a length of 20 and 44 a
  // length of 45. The enemy row has item 5 set as well but keeps its own 24 steps: the item
  // lengthens only her blasts.
  const Case cases[] = {
      {"plain", 0, 0, 0, 0, 10, 19, 130, 85, 1, 0},
      {"item 5", 0, 1, 0, 0, 10, 44, 130, 85, 1, 0},
      {"bomb experience 100", 0, 0, 0, 100, 10, 19, 178, 116, 1, 0},
      {"enemy", 5, 1, 0, 0, 10, 24, 77, 70, 2, 0},
      {"quiet", 0, 1, 6665, 100, 10, 27, 178, 116, 1, 0},
      {"weak: a flame every step", 0, 0, 0, 0, 9, 19, 130, 85, 1, 19},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartEffectWorld();
    saveRecord.items[5] = c.items5;
    saveRecord.hexp[2] = c.exp;
    const int slot = BombAt(c.owner, 0, 500, 500, 104);
    effectTable[slot].paramC = c.paramC;
    effectTable[slot].strength = c.strength;
    int steps = 0;
    // The cap of 100 keeps a blast that never ends from hanging the test; the step count below
    // then fails.
    while (effectTable[slot].type == 3 && steps < 100) {
      StepEffectOnce(slot);
      ++steps;
      if (steps == 1) {
        EXPECT_EQ(effectTable[slot].hitWidth, c.width);
        EXPECT_EQ(effectTable[slot].hitHeight, c.height);
        EXPECT_EQ(effectTable[slot].side, c.side);
        EXPECT_EQ(CountLive(2), c.paramC == 6665 ? 0 : 16) << "smoke puffs";
      }
    }
    EXPECT_EQ(steps, c.steps) << "ends when the counter (1 at the detonation) reaches its length";
    EXPECT_EQ(CountLive(4), c.flames);
  }
}

// Flames belong to strengths below ten, so a stronger bomb must leave none. The first blast step
// already takes 12 off the life, leaving 243.
TEST(Bomb, StrengthAboveTenMakesTheBigBlastWithoutFlames) {
  StartEffectWorld();
  const int slot = BombAt(0, 0, 500, 500, 104);
  effectTable[slot].strength = 11;
  StepEffectOnce(slot);
  EXPECT_EQ(effectTable[slot].visual, 96);
  EXPECT_EQ(effectTable[slot].life, 255 - 9 - 3);
  EXPECT_EQ(CountLive(4), 0);
}

TEST(Bomb, TheBlastBreaksBlocksAtItsTwentySevenPoints) {
  StartEffectWorld();
  // The filled square is wider than the blast, so blocks that must stay whole are checked too.
  for (int column = 11; column <= 19; ++column) {
    for (int row = 11; row <= 19; ++row) {
      SetEventCell(column, row, 2);
      SetTileCell(1, column, row, 7);
    }
  }
  const int slot = BombAt(0, 0, 1000, 1000, 104);
  StepEffectOnce(slot);
  // Cells are 64 pixels wide, so the bomb at 1000, 1000 sits in cell 15, 15. Several of the 27
  // points share a cell, which leaves 11 different blocks, and the shape is not symmetric.
  const std::set<std::pair<int, int>> broken = {{15, 15}, {16, 15}, {17, 15}, {16, 16}, {15, 16}, {15, 17},
                                                {14, 16}, {14, 15}, {14, 14}, {15, 14}, {16, 14}};
  for (int column = 11; column <= 19; ++column) {
    for (int row = 11; row <= 19; ++row) {
      EXPECT_EQ(GetBrokenBlockCell(column, row) > 0, broken.count({column, row}) == 1) << column << ", " << row;
    }
  }
}

TEST(Bomb, ASlowBombReplacesTheFirstSlowField) {
  StartEffectWorld();
  const int first = SpawnOwned(34, 0, 0, 100, 100);
  const int second = SpawnOwned(34, 0, 0, 200, 100);
  // Age 39 puts the next step on 40, the fuse of her slow bomb.
  const int bomb = BombAt(0, 2, 700, 300, 39);
  StepEffectOnce(bomb);
  EXPECT_EQ(effectTable[first].life, 0);
  EXPECT_EQ(effectTable[second].life, 255);
  EXPECT_EQ(effectTable[bomb].type, 0);
  EXPECT_EQ(CountLive(2), 0) << "no smoke";
  int fresh = -1;
  // Both older fields may still hold their slots, so the new one is found by leaving out the two
  // known indexes.
  for (int i = 0; i < NO_EFFECT; ++i) {
    if (effectTable[i].type == 34 && i != first && i != second) fresh = i;
  }
  ASSERT_GE(fresh, 0);
  EXPECT_DOUBLE_EQ(effectTable[fresh].x, 700);
  EXPECT_EQ(effectTable[fresh].visual, 38);
  EXPECT_EQ(effectTable[fresh].paramA, 0) << "the full-size field";
  EXPECT_EQ(effectTable[fresh].owner, 0);
}

TEST(ShockWave, EndsWithDebrisAtAWallAndSilentlyOffScreen) {
  StartEffectWorld();
  FillShape(20, 20, 0, 20, 1);  // a wall at x 1280..1343
  const int wave = SpawnOwned(27, 0, 1, 1265, 400);
  // One step of 20.1 takes the wave from 1265 to 1285.1, past the wall's left edge at 1280.
  effectTable[wave].speed = 20.1;
  StepEffectOnce(wave);
  EXPECT_EQ(effectTable[wave].type, 0);
  EXPECT_EQ(CountLive(14), 12) << "the burst";

  StartEffectWorld();
  const int away = SpawnOwned(27, 0, 1, 2100, 400);
  StepEffectOnce(away);
  EXPECT_EQ(effectTable[away].type, 0);
  EXPECT_EQ(CountLive(14), 0);

  StartEffectWorld();
  // No speed is set here, so x stays at 400 and the narrow box of side 2 can be read from a wave
  // that is still alive.
  const int enemy = SpawnOwned(27, 5, 2, 400, 400);
  StepEffectOnce(enemy);
  EXPECT_EQ(effectTable[enemy].hitWidth, 3);
  EXPECT_DOUBLE_EQ(effectTable[enemy].x, 400);
}

TEST(ChargeColumn, RisesWidensAndEndsAtAge42) {
  StartEffectWorld();
  const int slot = SpawnOwned(103, 0, 0, 500, 600);
  // Each width is twice the last plus 2, up to 254, where it stops: 2, 6, 14 and so on. The first
  // entry belongs to age 6, hence the index age - 6, and the eight entries reach age 13.
  const int widths[] = {2, 6, 14, 30, 62, 126, 254, 254};
  for (int age = 1; age <= 41; ++age) {
    StepEffectOnce(slot);
    const EffectRecord& c = effectTable[slot];
    ASSERT_EQ(c.type, 103) << age;
    if (age <= 5) {
      EXPECT_EQ(c.side, 0) << "harmless while it rises";
    } else if (age <= 13) {
      EXPECT_EQ(c.hitWidth, widths[age - 6]) << age;
    }
  }
  // The column started at y 600, so 480 is its full rise, read at age 41, the last step it is
  // alive.
  EXPECT_DOUBLE_EQ(effectTable[slot].y, 480) << "120 px up";
  EXPECT_EQ(effectTable[slot].hitHeight, 720);
  StepEffectOnce(slot);
  EXPECT_EQ(effectTable[slot].type, 0);
}

}  // namespace
