// Boss 1014's bullets traced step by step on the real tables: the shell's
// flight and trail, the speeds and turns by age, when walls start to destroy
// each kind, the laser segments' life and the spiral's turn by its slot.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "behaviours/behaviour_idioms.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "effect_test_support.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "resources/save_files.h"
#include "tile_world.h"

namespace {

constexpr int kBoss = 10;

// A fresh world with the boss in slot 10 at difficulty d.
void StartWorld(int d = 0) {
  StartEffectSteps();
  for (int& cooldown : soundCooldowns) cooldown = 1 << 30;
  saveRecord.difficulty = d;
  PlaceActor(kBoss, 1014, 0, 400);
}

// A bullet of the boss's at (x, y); the slot.
int Fire(int pattern, double x, double y, double speed, double angle, double size = 1.25, int paramD = 0,
         int paramE = 0) {
  // The two parameters are set on the arguments before the spawn, so the bullet has them from its
  // first step. The result is Spawn's own, so a caller has to check for a negative slot.
  EffectArgs a = EnemyBullet(kBoss, 10, x, y, size, speed, angle, 9, 4, pattern);
  a.paramD = paramD;
  a.paramE = paramE;
  return Spawn(a);
}

// Steps this slot alone: whatever the bullet leaves behind stays exactly as it was spawned and can
// be checked afterwards.
void StepTimes(int slot, int n) {
  for (int k = 0; k < n; ++k) StepEffectOnce(slot);
}

// A slot can be freed and taken by another effect, so type and pattern are checked along with the
// life.
bool Alive(int slot, int pattern) {
  const EffectRecord& b = effectTable[slot];
  return b.type == EFFECT_PATTERN && b.pattern == pattern && b.life > 0;
}

TEST(Boss1014Bullets, ShellRisesStallsFallsAndLeavesPuffs) {
  StartWorld();
  const int shell = Fire(73737, 600, 1000, 14.5, 270, 3.75, 0);
  ASSERT_GE(shell, 0);
  // Fire cannot pass this one, so it is written into the record before the first step. It is the
  // sideways drift: 20 steps of 3 px carry the shell from 600 to 660.
  effectTable[shell].paramC = 3;
  StepTimes(shell, 20);
  const EffectRecord& b = effectTable[shell];
  // The speed drops by 0.7 before each move, so 20 steps cover 20 x 14.5 - 0.7 x 210 = 143 px and
  // leave a speed of 0.5. After 40 steps the sum is still 6 px above the start, and the 41st, at
  // -14.2, takes it 8.2 px below.
  EXPECT_NEAR(b.y, 1000 - 143, 1e-9) << "rises 143 px in 20 steps";
  EXPECT_NEAR(b.speed, 0.5, 1e-9);
  EXPECT_DOUBLE_EQ(b.x, 660) << "drifts 3 px a step";
  const std::vector<int> puffs = SlotsOf(EFFECT_PATTERN, 128);
  ASSERT_EQ(puffs.size(), 20u) << "one puff a step";
  const EffectRecord& puff = effectTable[puffs.back()];
  EXPECT_DOUBLE_EQ(puff.size, 0.7 * 3.75);
  EXPECT_EQ(puff.owner, kBoss);
  EXPECT_EQ(puff.side, 0);
  EXPECT_EQ(puff.visual, 109);
  EXPECT_EQ(puff.layer, 5);
  EXPECT_EQ(puff.paramD, 10);
  EXPECT_EQ(puff.paramE, 1);
  StepTimes(shell, 20);
  EXPECT_LT(b.y, 1000) << "still above its start after 40 steps";
  StepTimes(shell, 1);
  EXPECT_GT(b.y, 1000) << "below it in the 41st";
}

TEST(Boss1014Bullets, TrailPuffFadesAndTurnsHarmless) {
  StartWorld();
  // The same puff the shell above leaves: 0.7 x 3.75 = 2.625 in size, with 10 and 1 as its
  // parameters.
  const int puff = Fire(128, 600, 300, 0, 0, 2.625, 10, 1);
  StepTimes(puff, 8);
  // The life falls by 12 a step: 159 after 8 steps, 147 after the ninth and so under 150, 3 after
  // 21, and used up in the 22nd.
  EXPECT_EQ(effectTable[puff].life, 255 - 8 * 12);
  EXPECT_EQ(effectTable[puff].side, 2);
  StepTimes(puff, 1);
  EXPECT_EQ(effectTable[puff].side, 0) << "below 150";
  StepTimes(puff, 12);
  EXPECT_TRUE(Alive(puff, 128)) << "21 steps";
  StepTimes(puff, 1);
  EXPECT_FALSE(Alive(puff, 128)) << "gone in its 22nd";
}

TEST(Boss1014Bullets, SpeedsAndTurnsByAge) {
  struct Case {
    const char* name;
    int pattern;
    double speed, angle;
    int paramE, d, steps;
    double speedAfter, angleAfter;
  };
  // The ring bullet loses 0.32 a step for 59 steps, 12 - 18.88 = -6.88, and so flies backwards. It
  // turns one degree a step in the direction of paramE for 89 steps: 30 becomes 119 and stays
  // there at step 100.
  const Case cases[] = {
      {"ring bullet braking", 9944999, 12.0, 30, -1, 0, 38, 12 - 0.32 * 38, 30 - 38},
      {"ring bullet at its last brake", 9944999, 12.0, 30, 1, 0, 59, -6.88, 89},
      {"ring bullet reversed, still turning", 9944999, 12.0, 30, 1, 0, 89, -6.88, 119},
      {"ring bullet done turning", 9944999, 12.0, 30, 1, 0, 100, -6.88, 119},
      {"spiral creeping back", 9945499, 6.0, 0, 1, 0, 40, -0.22, 0},
      {"volley bullet", 994499, 5.0, 45, 0, 0, 10, 5.1, 45},
      {"side shot hanging", 543344, 0, 90, 6, 3, 31, 0, 90},
      {"side shot flying off", 543344, 0, 90, 6, 3, 33, 2 * (0.04 + 0.025 * 3), 90},
      {"ring shot", -5571, 15.0, 30, 1, 0, 5, 15.0, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartWorld(c.d);
    const int slot = Fire(c.pattern, 2000, 2000, c.speed, c.angle, 1.25, 0, c.paramE);
    StepTimes(slot, c.steps);
    ASSERT_TRUE(Alive(slot, c.pattern));
    EXPECT_NEAR(effectTable[slot].speed, c.speedAfter, 1e-9);
    EXPECT_NEAR(effectTable[slot].angle, c.angleAfter, 1e-9);
  }
}

// In a solid world: the step at which walls first destroy each kind.
TEST(Boss1014Bullets, WallsDestroyFromTheirAge) {
  struct Case {
    const char* name;
    int pattern;
    double speed, angle;
    int killedAt;
  };
  // The shell passes through walls while it rises and for the start of its fall. By step 30 its
  // speed is 14.5 - 0.7 x 30 = -6.5.
  const Case cases[] = {
      {"shell, once it falls fast", 73737, 14.5, 270, 30},
      {"ring bullet, from 101", 9944999, 12.0, 0, 101},
      {"ring shot", -5571, 15.0, 0, 1},
      {"aimed shot", -5572, 3.3, 0, 1},
      {"spiral bullet", 9945499, 6.0, 0, 1},
      {"volley bullet", 994499, 5.0, 0, 1},
      {"laser segment", 543345, 0, 0, 1},
      {"side shot", 543344, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartWorld();
    FillShape(0, 60, 0, 60, SHAPE_SOLID);
    const int slot = Fire(c.pattern, 1900, 1900, c.speed, c.angle);
    int step = 0;
    // The count goes up before the bullet is stepped, so it ends on the step that destroyed it. A
    // bullet that walls never destroy ends at 200 and fails the comparison.
    while (step < 200 && Alive(slot, c.pattern)) {
      ++step;
      StepEffectOnce(slot);
    }
    EXPECT_EQ(step, c.killedAt);
  }
}

TEST(Boss1014Bullets, LaserSegmentsAndAimedShotBox) {
  // With 45 the segment fades by 33 a step after its first: 255 - 7 x 33 = 24 in the eighth, and
  // nothing is left in the ninth. With 0 it lasts a single step.
  for (int paramD : {0, 45}) {
    SCOPED_TRACE(paramD);
    StartWorld();
    const int segment = Fire(543345, 600, 300, 0, 60, 1.25, paramD, 6);
    std::vector<int> lives;
    for (int k = 0; k < 10 && Alive(segment, 543345); ++k) {
      StepEffectOnce(segment);
      lives.push_back(Alive(segment, 543345) ? effectTable[segment].life : 0);
    }
    const std::vector<int> expected =
        paramD == 45 ? std::vector<int>{255, 222, 189, 156, 123, 90, 57, 24, 0} : std::vector<int>{255, 0};
    EXPECT_EQ(lives, expected);
  }
  StartWorld();
  const int shot = Fire(-5572, 600, 300, 3.3, 0);
  StepEffectOnce(shot);
  EXPECT_EQ(effectTable[shot].hitWidth, 15);
  EXPECT_EQ(effectTable[shot].hitHeight, 15);
  EXPECT_NEAR(effectTable[shot].x, 603.3, 1e-9);
}

TEST(Boss1014Bullets, SpiralBurstsUpUnlessItsSlotIsAMultipleOf12) {
  StartWorld();
  struct Case {
    int slot;
    int spread;
    double angle;
  };
  // The slot picks the base heading, 90 for a multiple of 12 and 270 otherwise, and the spread is
  // added: slot 24 gives 90 - 53 = 37, slot 35 gives 270 + 53 = 323.
  const Case cases[] = {{12, 10, 100}, {13, 10, 280}, {24, -53, 37}, {35, 53, 323}};
  for (const Case& c : cases) {
    // Placed by hand because the turn depends on the slot number, which a normal spawn would not
    // let the test choose.
    EffectRecord& b = PutEffect(c.slot, EFFECT_PATTERN, 118, 2000, 2000);
    b.pattern = 9945499;
    b.speed = -0.22;  // stopped and creeping back, as it is by then
    b.age = 54;
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    QueueRandomIntResult(c.spread);
    StepEffectOnce(c.slot);
    EXPECT_DOUBLE_EQ(effectTable[c.slot].angle, c.angle);
    StepTimes(c.slot, 2);
    // Two steps of 0.113 make 0.226, so the step that turns the bullet must also have cleared its
    // backward speed of -0.22.
    EXPECT_NEAR(effectTable[c.slot].speed, 0.226, 1e-9) << "net +0.113 a step";
  }
}

}  // namespace
