// The burst of a destroyed scripted bullet: which bullets burst, how many
// pieces, the burst effect, and the random draws in their order.
#include <gtest/gtest.h>

#include "core/math_random.h"
#include "effect_test_support.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "kit/kit.h"
#include "world/world.h"

namespace {

// A row names only what differs: the loop builds a bullet that would burst in full, adjust changes
// it, and the counts tell which rule cut the result.
struct BurstCase {
  const char* name;
  void (*adjust)(EffectRecord& b);
  // Matters beyond its place in the table: with paramC 5, slot 10 gives 4 pieces and slot 11 gives
  // 3.
  int slot;
  int pieces;
  int bursts;
  int burstVisual;
  double burstSize;
};

void Keep(EffectRecord&) {}

TEST(SpawnKillBurst, WhoBurstsAndHowMuch) {
  const BurstCase cases[] = {
      {"a destroyed bullet: 5 pieces and a burst", Keep, 10, 5, 1, 33, 1.0},
      {"another type with life -128", [](EffectRecord& b) { b.type = 13; }, 10, 0, 0, 0, 0},
      {"a bullet that ran out of life", [](EffectRecord& b) { b.life = 0; }, 10, 0, 0, 0, 0},
      {"a bullet at life -1", [](EffectRecord& b) { b.life = -1; }, 10, 0, 0, 0, 0},
      {"off screen", [](EffectRecord& b) { b.x = 5000; }, 10, 0, 0, 0, 0},
      {"far off screen at a saturated position", [](EffectRecord& b) { b.y = -1e300; }, 10, 0, 0, 0, 0},
      {"younger than 10 steps: half", [](EffectRecord& b) { b.age = 9; }, 10, 2, 1, 33, 1.0},
      {"paramC 5 in an even slot", [](EffectRecord& b) { b.paramC = 5; }, 10, 4, 1, 33, 1.0},
      {"paramC 5 in an odd slot", [](EffectRecord& b) { b.paramC = 5; }, 11, 3, 1, 33, 1.0},
      {"pattern 40", [](EffectRecord& b) { b.pattern = 40; }, 10, 2, 1, 33, 1.0},
      {"pattern -10", [](EffectRecord& b) { b.pattern = -10; }, 10, 1, 1, 33, 1.0},
      {"visual 27", [](EffectRecord& b) { b.visual = 27; }, 10, 2, 1, 27, 1.0},
      {"visual 27 younger than 10: no pieces",
       [](EffectRecord& b) {
         b.visual = 27;
         b.age = 3;
       },
       10, 0, 1, 27, 1.0},
      {"visual 49: a third, burst of visual 27 at 0.7", [](EffectRecord& b) { b.visual = 49; }, 10, 1, 1, 27, 0.7},
      {"visual 108: no burst effect", [](EffectRecord& b) { b.visual = 108; }, 10, 5, 0, 0, 0},
      {"visual 193 breaks into visual 118", [](EffectRecord& b) { b.visual = 193; }, 10, 5, 1, 118, 1.0},
      {"visual 28 at size 2.9: nothing at all",
       [](EffectRecord& b) {
         // Life is still -128 here, so it is the visual and the size that leave out pieces and
         // burst alike.
         b.visual = 28;
         b.size = 2.9;
       },
       10, 0, 0, 0, 0},
      {"pattern 543345: no pieces, burst of visual 109", [](EffectRecord& b) { b.pattern = 543345; }, 10, 0, 1, 109,
       1.0},
      {"visual 74", [](EffectRecord& b) { b.visual = 74; }, 10, 5, 1, 74, 0.2},
      {"owner -1 with visual 27 reads no entity",
       [](EffectRecord& b) {
         b.visual = 27;
         b.owner = -1;
       },
       10, 2, 1, 27, 1.0},
  };
  for (const BurstCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartEffectWorld();
    EffectRecord& b = effectTable[c.slot];
    b = EffectRecord{};
    b.type = EFFECT_PATTERN;
    // The destroyed state: the rows with life 0 and -1 show that those values do not burst.
    b.life = -128;
    b.x = 640;
    b.y = 360;
    b.size = 1.1;
    // Past the 10-step limit, so the piece count is not halved unless a row lowers the age: 9
    // gives 2 instead of 5.
    b.age = 30;
    b.visual = 33;
    b.owner = 150;
    b.paramA = 1;
    b.pattern = 7;
    b.paramE = 9;
    // Comes after the base values, which would otherwise overwrite the change.
    c.adjust(b);
    SpawnKillBurst(c.slot, false);
    EXPECT_EQ(CountEffectsOfType(14), c.pieces);
    EXPECT_EQ(CountEffectsOfType(72), c.bursts);
    EXPECT_EQ(CountEffectsOfType(22), 0) << "no flash unless asked";
    // The view is taken in rows without a burst too, so its fields are read only under the
    // condition below.
    const EffectRecord& burst = EffectView(FindEffectOfType(72));
    if (c.bursts > 0) {
      EXPECT_EQ(burst.visual, c.burstVisual);
      EXPECT_EQ(burst.size, c.burstSize);
      EXPECT_EQ(burst.fvals[9], c.burstSize);
      EXPECT_EQ(burst.pattern, b.pattern) << "the burst carries the bullet's parameters";
    }
    EXPECT_EQ(effectTable[c.slot].life, b.life) << "the bullet itself is left as it was";
  }
}

// Runs the burst once, seeds the generator alike again and repeats the draws by hand; since the
// expected values come from the same sequence, one draw more, fewer or in another order shifts
// those after it.
TEST(SpawnKillBurst, DrawsInTheStatedOrder) {
  StartEffectWorld();
  EffectRecord& b = effectTable[0];
  b.type = EFFECT_PATTERN;
  b.life = -128;
  b.x = 300;
  b.y = 200;
  b.size = 2.2;
  b.age = 30;
  b.visual = 48;
  b.owner = 6;
  b.paramA = 1;
  b.pattern = 2;
  b.paramC = 3;
  b.paramD = 4;
  b.paramE = 5;
  // The flash sound of a running game draws a pitch spread of its own;
  // during an event it does not, which leaves the burst's own draws.
  eventId = 1;
  SeedRandomGenerator(99);
  SpawnKillBurst(0, true);

  SeedRandomGenerator(99);
  RandomInt(0, 100);  // the flash sound's pitch
  // The bullet holds slot 0, so the parts fill the table from 1 in the order they are made:
  // flashes in 1 to 4, pieces in 5 to 9, the burst in 10.
  int slot = 1;
  for (int k = 0; k < 4; ++k, ++slot) {
    const int angle = RandomInt(0, 359);
    const int shrink = RandomInt(0, 100);
    const EffectRecord& flash = effectTable[slot];
    EXPECT_EQ(flash.type, 22);
    EXPECT_EQ(flash.visual, 29);
    EXPECT_EQ(flash.angle, angle);
    // Exact comparison of doubles: the expression has to keep the form of the code under test,
    // because another order of operations can round differently.
    EXPECT_EQ(flash.size, 3.56 - shrink * 0.01);
    EXPECT_EQ(flash.speed, 0.4 * k);
    EXPECT_EQ(flash.owner, -1);
  }
  for (int k = 0; k < 5; ++k, ++slot) {
    const int angle = RandomInt(0, 359);
    const int speed = RandomInt(0, 300);
    const int size = RandomInt(0, 500);
    const EffectRecord& piece = effectTable[slot];
    EXPECT_EQ(piece.type, 14);
    EXPECT_EQ(piece.visual, 48);
    EXPECT_EQ(piece.angle, angle);
    EXPECT_EQ(piece.speed, speed * 0.01 + 3.0);
    // With size 2.2 the sum runs from 0.2 to 0.7, so pieces measure 0.13 to 0.455.
    EXPECT_EQ(piece.size, (size * 0.001 + 2.2 / 11) * 0.65);
    EXPECT_EQ(piece.owner, 6);
    EXPECT_EQ(piece.paramA + piece.pattern + piece.paramC + piece.paramD + piece.paramE, 15);
  }
  const int angle = RandomInt(0, 359);
  const int speed = RandomInt(0, 300);
  EXPECT_EQ(effectTable[slot].type, 72);
  EXPECT_EQ(effectTable[slot].angle, angle);
  EXPECT_EQ(effectTable[slot].speed, speed * 0.01 + 3.0);
}

TEST(SpawnKillBurst, AFullTableLosesThePartsQuietly) {
  StartEffectWorld();
  FillEffectTable();
  // Takes over one filler entry, so NO_EFFECT - 1 fillers must remain if no part was written over
  // them.
  EffectRecord& b = effectTable[20];
  b.type = EFFECT_PATTERN;
  b.life = -128;
  b.x = 640;
  b.y = 360;
  b.owner = -1;
  SpawnKillBurst(20, true);
  EXPECT_EQ(CountEffectsOfType(102), NO_EFFECT - 1);
  // The entry behind the no-slot index must stay blank, or later lookups that find nothing would
  // see a part there.
  EXPECT_EQ(EffectView(NO_EFFECT).type, 0);
}

}  // namespace
