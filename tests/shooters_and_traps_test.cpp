// The sentry, the spouting walker and the wall trap, traced step by step
// through the dispatch on the real tables; the trap also through the frame
// driver on a small tile world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "behaviour_test_support.h"
#include "behaviours/behaviours.h"
#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "effect_test_support.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "kit/kit.h"
#include "picture_files.h"
#include "resources/graphic_slots.h"
#include "resources/save_files.h"
#include "test_support.h"
#include "tile_world.h"
#include "world/world.h"

namespace {

// The slot in which the single-step tests expect their placed entity: shots are checked against it
// as their owner, and the frame-driver test puts its trap in the same slot.
constexpr int kSlot = kBehavingSlot;

// The box reaches 32 px times the scale squared above and below, plus 2 for the heroine, compared
// strictly. At scale 1 that is 34, so 33 is seen and 34 is not; at 2.25 it is 32 x 5.0625 + 2 =
// 164, so 163 is seen.
TEST(ShootersAndTraps, TheSentrysSightBoxGrowsWithTheSquareOfItsScale) {
  struct Case {
    const char* name;
    int id;
    double dx, dy;  // the heroine from the sentry
    bool seen;
  };
  const Case cases[] = {
      {"scale 1: 33 px below", 0, 208, 33, true},
      {"scale 1: 34 px below", 0, 208, 34, false},
      {"scale 2.25: 163 px above (162 + her 2, strictly)", 7, 208, -163, true},
      {"scale 2.25: 164 px above", 7, 208, -164, false},
      {"the far end, 424 px ahead", 0, 424, 0, true},
      {"425 px ahead", 0, 425, 0, false},
      {"behind it", 0, -208, 0, false},
      {"variant 3 sees too", 3, 100, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntityRecord& e = PlaceBehaving(1097, c.id, 50, 600 + c.dx, 300 + c.dy);
    StepBehaviour(1);
    // A sighting moves the clock to 1000 and the same step still counts one on, hence 1001;
    // unseen, 50 simply becomes 51.
    EXPECT_EQ(e.time, c.seen ? 1001 : 51);
    EXPECT_EQ(e.atkF, c.seen ? 101 : 0);
    EXPECT_DOUBLE_EQ(e.hitDamageScale, 3.8);
  }
}

TEST(ShootersAndTraps, TheSentrysShotsByVariant) {
  struct Case {
    const char* name;
    int id;
    int shots;
    double strength;
    double speed;
  };
  const Case cases[] = {
      {"variant 0: one shot at 1045", 0, 1, 10, 12},
      {"variant 1: six shots, 1020 to 1095", 1, 6, 36, 18},
      {"variant 4: the pose only", 4, 0, 0, 0},
      {"variant 6: one large shot", 6, 1, 70, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntityRecord& e = PlaceBehaving(1097, c.id, 1000);
    e.facing = 0;
    StepBehaviour(300);  // clocks 1000..1299
    // Only the behaviour is stepped, so the shots do not fly: each still stands where it was
    // fired, 600 - 21 = 579, whatever its speed and age.
    std::vector<EffectRecord> shots = BulletsOfPattern(-6625);
    // Variant 4 fires nothing, so the loop below has no shot to check and its strength and speed
    // in the table are not compared.
    ASSERT_EQ(shots.size(), static_cast<size_t>(c.shots));
    for (const EffectRecord& s : shots) {
      EXPECT_DOUBLE_EQ(s.strength, c.strength);
      EXPECT_DOUBLE_EQ(s.speed, c.speed);
      EXPECT_DOUBLE_EQ(s.angle, 180) << "facing left";
      EXPECT_DOUBLE_EQ(s.x, 579) << "21 px ahead";
      EXPECT_EQ(s.side, 2);
      EXPECT_EQ(s.owner, kSlot);
    }
    EXPECT_EQ(e.atkF, 0);
    StepBehaviour(1);
    EXPECT_EQ(e.time, 1) << "restarted at 1300";
  }
}

TEST(ShootersAndTraps, Variant2BlastsAlongItsLineOnlyOnScreenAndOnlyInOpenSpace) {
  // Variant 2 races from 11 to 44 and attacks at 50 without seeing her.
  EntityRecord& e = PlaceBehaving(1097, 2, 44);
  // One step from 44 already lands in the attack at 1001; 45 to 49 are not stepped through one by
  // one.
  StepBehaviour(1);
  EXPECT_EQ(e.time, 1001);
  EXPECT_EQ(e.atkF, 101);
  EXPECT_EQ(e.layer, 4);

  struct Case {
    const char* name;
    int camX;
    bool wallAt55;
    int blasts;
  };
  // Blast i stands at 600 + 40 + 15 x i for i from 1 to 170, so the row runs from x 655 to 3190.
  const Case cases[] = {
      {"open space: 170 blasts, 15 px apart from 55 px", 0, false, 170},
      {"a wall at 55 px: none", 0, true, 0},
      {"off screen: none", -5000, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntityRecord& f = PlaceBehaving(1097, 2, 1045);
    camX = c.camX;
    // Tiles are 64 px, so this is column 10, row 4, covering x 640 to 703. Only the first four
    // blast positions lie in it, yet none of the 170 may appear: the row ends at the first blocked
    // one.
    if (c.wallAt55) SetShape(655 / 64, 314 / 64, SHAPE_SOLID);
    StepBehaviour(1);
    EXPECT_EQ(f.time, 1046) << "the clock runs either way";
    std::vector<EffectRecord> row = BulletsOfPattern(6969414);
    ASSERT_EQ(row.size(), static_cast<size_t>(c.blasts));
    // front() and back() on an empty vector are undefined, so the cases without blasts must stop
    // here.
    if (c.blasts == 0) continue;
    EXPECT_DOUBLE_EQ(row.front().x, 655);
    EXPECT_DOUBLE_EQ(row.back().x, 600 + 40 + 170 * 15);
    EXPECT_DOUBLE_EQ(row.front().y, 314);
    EXPECT_DOUBLE_EQ(row.front().strength, 55);
    EXPECT_DOUBLE_EQ(row.front().size, 3.75);
  }
}

TEST(ShootersAndTraps, Variant2DrawsItsAimingLineInTheLogicPassOnlyOnScreen) {
  ScratchFolder folder;
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  std::vector<std::uint8_t> rgba(256 * 128 * 4, 255);
  folder.Write("pack/gfx/obj/eff/heffect_a.png", EncodePngBytes(256, 128, rgba));
  graphicSlotState[22] = 0;
  graphicHandles[22] = 0;
  for (int camera : {0, -5000}) {
    SCOPED_TRACE(camera);
    EntityRecord& e = PlaceBehaving(1097, 2, 1002);
    camX = camera;
    SetKitTrace(true);
    // Discards lines traced earlier, so that the count covers just the two steps that follow.
    TakeKitDrawLines();
    StepBehaviour(2);  // 1002 draws, 1003 does not
    int draws = 0;
    // rfind with position 0 matches only at the start of the line, and the comparison adds 0 or 1.
    for (const std::string& line : TakeKitDrawLines()) draws += line.rfind("DrawImageRotated", 0) == 0;
    SetKitTrace(false);
    // Each beam skips its first two pieces: 135 - 2 = 133, times 3 is 399 draws.
    EXPECT_EQ(draws, camera == 0 ? 3 * 133 : 0) << "three beams of 135 pieces from the third";
    EXPECT_EQ(CountLive(EFFECT_PATTERN), 0) << "a line of power 0 hits nothing";
    EXPECT_EQ(e.time, 1004);
  }
}

// The id doubles as the memory of the water. At y 300 the walker is below the surface at 250 and
// turns from id 0 to 1; moved up to 200, it must not turn back.
TEST(ShootersAndTraps, TheWalkerSpoutsForGoodOnceItHasBeenInWater) {
  EntityRecord& e = PlaceBehaving(1112, 0, 100);
  saveRecord.waterLevel = 250;
  StepBehaviour(1);
  EXPECT_EQ(e.id, 1) << "under water";
  e.y = 200;  // dry land
  StepBehaviour(1);
  EXPECT_EQ(e.id, 1) << "kept";

  // Armoured whenever it stands still, also in its active phase.
  struct Case {
    int time;
    double xSpeed;
    double scale;
    int super;
  };
  // The rows separate the two conditions: moving outside the active phase and standing still
  // within it both leave the armour on; only moving at 200 takes it off.
  const Case cases[] = {{100, 3, 0.1, -2}, {200, 0, 0.1, -2}, {200, 3, 1.0, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    EntityRecord& f = PlaceBehaving(1112, 0, c.time);
    f.atkF = 201;
    f.xSpeed = c.xSpeed;
    StepBehaviour(1);
    EXPECT_DOUBLE_EQ(f.hitDamageScale, c.scale);
    EXPECT_EQ(f.super, c.super);
  }

  // Spouting at the multiples of 9, the draws in the order a, b, c.
  EntityRecord& s = PlaceBehaving(1112, 1, 207);
  s.atkF = 201;
  // Queued results replace the random draws and are used up in this order, which makes the angle,
  // speed and size below exact.
  for (int draw : {-30, 600, 1000}) QueueRandomIntResult(draw);
  StepBehaviour(1);
  std::vector<EffectRecord> spout = BulletsOfPattern(6969134);
  ASSERT_EQ(spout.size(), 1u);
  EXPECT_DOUBLE_EQ(spout[0].angle, 240);
  EXPECT_NEAR(spout[0].speed, 7.17, 1e-9);
  EXPECT_NEAR(spout[0].size, 3.4, 1e-9);
  EXPECT_EQ(spout[0].paramA, 1);
  EXPECT_EQ(spout[0].paramC, 1);
  EXPECT_EQ(spout[0].paramD, 5);
  // Clocks 208 to 215 hold no multiple of 9; 207 was 9 x 23 and 216 is 9 x 24.
  StepBehaviour(8);
  EXPECT_EQ(BulletsOfPattern(6969134).size(), 1u) << "the next at 216";
}

TEST(ShootersAndTraps, TheWallTrapFiresOnlyWithTheHeroineInItsWatchBox) {
  struct Case {
    const char* name;
    int id;
    double dx, dy;  // the heroine from the trap
    bool fires;
  };
  const Case cases[] = {
      {"down: below it", 0, 0, 500, true},
      {"down: 95 px aside", 0, 95, 200, false},
      {"down: 94 px aside", 0, 94, 200, true},
      {"down: above it, outside the box", 0, 0, -197, false},
      {"left: 1000 px to its left", 1, -1000, 0, true},
      {"left: 95 px below", 1, -300, 95, false},
      {"up: above it", 2, 0, -500, true},
      {"right: to its right", 3, 1000, 0, true},
      {"right: to its left", 3, -500, 0, false},
      {"id 7 from the map: no watch box", 7, 0, 0, false},
      {"id -1 from the map: no watch box", -1, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntityRecord& e = PlaceBehaving(1116, c.id, 0, 600 + c.dx, 300 + c.dy);
    // The fourth step runs at clock 3, where the trap either strikes (1000, then 1001) or falls
    // back to waiting (50, then 51).
    StepBehaviour(4);  // armed at 3
    EXPECT_EQ(e.time, c.fires ? 1001 : 51);
    EXPECT_EQ(e.atkF, c.fires ? 101 : 0);
    EXPECT_EQ(e.godMode, -5);
    if (c.id >= 0 && c.id < 4) {
      // The angle is not reduced to a full turn: id 3 gives 360, not 0.
      EXPECT_EQ(e.ang, 90 * c.id + 90);
    }
    StepBehaviour(40);
    if (!c.fires) {
      EXPECT_DOUBLE_EQ(e.xSpeed, 0);
      EXPECT_DOUBLE_EQ(e.ySpeed, 0) << "it never moves";
    }
  }
  EntityRecord& e = PlaceBehaving(1116, 1 << 30, 0);
  StepBehaviour(1);
  // 90 x 2^30 is 22 x 2^32 + 2^31, so the unsigned sum wraps to 2147483738, which reads as
  // -2147483558 in an int.
  EXPECT_EQ(e.ang, static_cast<int>((1u << 30) * 90u + 90u)) << "wrapping, not undefined";
}

TEST(ShootersAndTraps, AStrikeThatMeetsNothingAcceleratesUntil2000ThenRetracts) {
  EntityRecord& e = PlaceBehaving(1116, 0, 1001);
  StepBehaviour(998);  // 1001..1998
  EXPECT_NEAR(e.ySpeed, 998 * 1.6, 1e-6) << "only ever added to";
  EXPECT_EQ(screenShake, 0);
  StepBehaviour(67);  // 1999..2065
  EXPECT_EQ(e.time, 2066);
  StepBehaviour(1);
  // Clocks 1001 to 1999 add 1.6 each, 999 times; from 2000 the speed is left alone until the step
  // at 2066 takes off the first 0.48.
  EXPECT_NEAR(e.ySpeed, 999 * 1.6 - 0.48, 1e-6) << "the retraction starts from the speed it still has";
  EXPECT_EQ(e.atkF, 201);
  // No collision pass runs under StepBehaviour, so the contact that ends the retraction is set by
  // hand.
  e.ceilingHit = 1;
  StepBehaviour(1);
  EXPECT_EQ(e.time, 3001);
  EXPECT_EQ(e.atkF, 0);
  EXPECT_DOUBLE_EQ(e.ySpeed, 0);
  StepBehaviour(67);
  // The reset goes back to the armed clock, not to 0, so the trap does not repeat its opening
  // steps.
  EXPECT_EQ(e.time, 4) << "armed again after 3066";
}

TEST(ShootersAndTraps, TheTrapStrikesDownToTheFloorThroughTheFrameDriver) {
  StartPlayOnFloor();
  frame = 10;
  camY = -720;  // the floor on screen: the crash plays only there
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  EntityRecord& trap = PlaceActor(kSlot, 1116, 0, 0);
  trap.x = heroine.x;
  trap.y = 1280 - 500;
  soundCooldowns[150] = 0;
  bool crashSounded = false;
  int struckAt = -1;
  // 200 frames are too few for the clock to count from 1001 to 2001, so only a met floor can give
  // the value expected below. Without a hit struckAt stays -1.
  for (int f = 0; f < 200 && struckAt < 0; ++f) {
    frame += 1;
    UpdateEntities();
    // Clock and sound cooldown are read in the very frame the shake appears, before later frames
    // can change them.
    if (screenShake == 10) {
      struckAt = trap.time;
      crashSounded = soundCooldowns[150] == 4;
    }
  }
  EXPECT_EQ(struckAt, 2001) << "the strike met the floor";
  EXPECT_TRUE(crashSounded) << "the crash in the step of the hit";
  EXPECT_GT(trap.y, 1280 - 100) << "down at the floor";
  EXPECT_DOUBLE_EQ(trap.ySpeed, 0);
}

}  // namespace
