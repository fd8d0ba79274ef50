// Motion operations: the velocity family's scales and guards, the horizontal
// move's wall push-out, the jump gate, the action gate and the talk search.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/sound_effects.h"
#include "devtools/devtools.h"
#include "entities/entities.h"
#include "entities/motion_operations.h"
#include "events/events.h"
#include "resources/save_files.h"
#include "tile_world.h"
#include "world/world.h"

namespace {

// Runs entity motion calls on hand-set records and compares the fields or result they leave. The
// table-driven tests share one path: reset the tile world, write the row's values into an entity
// slot and the globals, make one call, then check. Because the calls read shared state such as
// entityTable, eventId and motionDivisor, the reset has to come first and the row's own values
// last before the call. A row's text is printed with a failed check, so it identifies the case.
struct VelocityCase {
  std::string what;
  std::function<void(EntityRecord&)> setUp;
  // Takes the entity's slot and the speed; a plain function pointer lets one loop drive the set
  // and add calls for both axes.
  void (*operation)(int, double);
  double v;
  double expectedX;
  double expectedY;
  // The rows expect 3 after every x operation, even one that stagger or knock refuses, and 0 after
  // the y operations.
  int expectedMoveTimer;
};

TEST(MotionOperations, VelocityFamilyScalesGuardsAndHeadings) {
  auto facingLeft = [](EntityRecord& e) { e.facing = 0; };
  // With a scale of -0.5 and speed 4, setting outside an event gives 4 * -0.5 = -2, while adding
  // uses the magnitude: 1 + 4 * 0.5 = 3. Event 16 makes the set ignore the scale and give 4.
  auto eventWithReversedTime = [](int id) {
    return [id](EntityRecord& e) {
      e.timeScale = -0.5;
      eventId = id;
    };
  };
  // Under stagger with armour 0, a set leaves x at 0 but an add leaves the old 1. Armour -1 lets
  // the call through, so adding 4 backward gives 1 - 4 = -3.
  auto staggered = [](int superArmour) {
    return [superArmour](EntityRecord& e) {
      e.staggerTimer = 5;
      e.super = superArmour;
    };
  };
  // The sign matters as well as the size: facing right, -1.2 blocks a forward set but not a
  // backward one, and 0.9 blocks neither.
  auto knocked = [](double knock) { return [knock](EntityRecord& e) { e.xKnock = knock; }; };
  // Every case starts from x and y velocity 1, facing right, moveTimer 0.
  const VelocityCase cases[] = {
      {"set forward facing left", facingLeft, SetForwardVelocity, 4, -4, 1, 3},
      {"add forward in a story event takes |scale|", eventWithReversedTime(16), AddForwardVelocity, 4, 3, 1, 3},
      {"set forward in a story event ignores the scale", eventWithReversedTime(16), SetForwardVelocity, 4, 4, 1, 3},
      {"set forward outside events reverses", eventWithReversedTime(0), SetForwardVelocity, 4, -2, 1, 3},
      {"add forward outside events takes |scale|", eventWithReversedTime(0), AddForwardVelocity, 4, 3, 1, 3},
      {"staggered: set forward", staggered(0), SetForwardVelocity, 4, 0, 1, 3},
      {"staggered: add forward", staggered(0), AddForwardVelocity, 4, 1, 1, 3},
      {"staggered: set backward", staggered(0), SetBackwardVelocity, 4, 0, 1, 3},
      {"staggered: add backward", staggered(0), AddBackwardVelocity, 4, 1, 1, 3},
      {"staggered: add x", staggered(0), AddVelocityX, 4, 1, 1, 3},
      {"staggered with super armour moves", staggered(-1), AddBackwardVelocity, 4, -3, 1, 3},
      {"staggered in the air moves", [](EntityRecord& e) { e.staggerTimer = 5, e.air = 2; }, SetForwardVelocity, 4, 4,
       1, 3},
      {"knock 0.9 does not stop set forward", knocked(0.9), SetForwardVelocity, 4, 4, 1, 3},
      {"knock -1.2 stops set forward", knocked(-1.2), SetForwardVelocity, 4, 0, 1, 3},
      {"knock -1.2 does not stop set backward", knocked(-1.2), SetBackwardVelocity, 4, -4, 1, 3},
      {"knock 0.9 does not stop set backward", knocked(0.9), SetBackwardVelocity, 4, -4, 1, 3},
      {"hit-stun speed scale", [](EntityRecord& e) { e.speedScale = 0.5; }, AddVelocityX, -4, -1, 1, 3},
      {"motion divisor 2 halves x", [](EntityRecord&) { motionDivisor = 2; }, SetForwardVelocity, 4, 2, 1, 3},
      {"set y at divisor 2 gives a third", [](EntityRecord&) { motionDivisor = 2; }, SetVelocityY, 6, 1, 2, 0},
      {"set y at divisor 1", [](EntityRecord&) {}, SetVelocityY, 6, 1, 6, 0},
      {"add y at divisor 2 halves, ignores stagger", [](EntityRecord& e) { motionDivisor = 2, e.staggerTimer = 5; },
       AddVelocityY, 6, 1, 4, 0},
  };
  for (const VelocityCase& c : cases) {
    // Rows change globals too, so this has to undo them: the "divisor 1" row sets nothing and
    // follows one that left motionDivisor at 2.
    ResetTileWorld();
    EntityRecord& e = entityTable[0];
    e.facing = 1;
    e.speedScale = 1;  // recovered from any hit-stun
    e.xSpeed = 1;
    e.ySpeed = 1;
    e.moveTimer = 0;
    // Runs after the defaults so that a row can override them, as the facing and speedScale rows
    // do.
    c.setUp(e);
    c.operation(0, c.v);
    // Compares with a tolerance of a few rounding steps. A failed EXPECT does not end the loop, so
    // the remaining rows still run.
    EXPECT_DOUBLE_EQ(e.xSpeed, c.expectedX) << c.what;
    EXPECT_DOUBLE_EQ(e.ySpeed, c.expectedY) << c.what;
    EXPECT_EQ(e.moveTimer, c.expectedMoveTimer) << c.what;
  }
}

struct MoveCase {
  std::string what;
  int knockDir;
  int noTerrain;
  double startX;
  int dx;
  double expectedX;
  // Named against the direction of travel: a body stopped while moving right gets wallLeft 2, and
  // one stopped while moving left gets wallRight 2.
  int expectedWallLeft;
  int expectedWallRight;
};

// Moving right from 1253 by 20 puts the body's edge at 1273 + 16 = 1289, ten pixels into the wall
// that starts at 1280, so x returns to 1263. The push-out stops at 192: 1263 + 300 - 192 = 1371,
// which is still inside the wall.
TEST(MotionOperations, MoveEntityXPushesBackOutOfWalls) {
  // Walls: columns 10..14 (x 640..959) and 20..29 (x 1280..1919), rows 15..25.
  // The enemy's body reaches 16 pixels to each side.
  const MoveCase cases[] = {
      {"knockDir 1 mirrors a move right into the left wall", 1, 0, 977, 3, 976, 0, 2},
      {"right, probe 10 pixels deep: back 10, wallLeft", 0, 0, 1253, 20, 1263, 2, 0},
      {"right, probe 300 pixels deep: back 192", 0, 0, 1263, 300, 1371, 2, 0},
      {"left into the left wall: wallRight", 0, 0, 977, -3, 976, 0, 2},
      {"no move probes nothing", 0, 0, 1300, 0, 1300, 0, 0},
      {"noTerrain moves without push-out", 0, 1, 1253, 20, 1273, 0, 0},
  };
  for (const MoveCase& c : cases) {
    ResetTileWorld();
    // The walls are laid again for each row, after the reset and before the move that probes them.
    FillShape(10, 14, 15, 25, SHAPE_SOLID);
    FillShape(20, 29, 15, 25, SHAPE_SOLID);
    int slot = PlaceEnemy(c.startX, 1200);
    EntityRecord& e = entityTable[slot];
    e.knockDir = c.knockDir;
    e.noTerrain = c.noTerrain;
    MoveEntityX(slot, c.dx);
    EXPECT_DOUBLE_EQ(e.x, c.expectedX) << c.what;
    EXPECT_EQ(e.wallLeft, c.expectedWallLeft) << c.what;
    EXPECT_EQ(e.wallRight, c.expectedWallRight) << c.what;
  }
}

struct JumpCase {
  std::string what;
  int slot;
  int aliveFrames;
  int event;
  int background;
  // Negative is upward: a height of 12 gives -12, and a third of it, -4, in background 56.
  double expectedYSpeed;
  int expectedAir;
  bool sound;
};

TEST(MotionOperations, StartJumpGateAndHeight) {
  const JumpCase cases[] = {
      {"an enemy at 89 steps stays put, silently", 5, 89, 0, 0, 0, 0, false},
      {"an enemy at 90 steps jumps", 5, 90, 0, 0, -12, 2, true},
      {"during an event an enemy at 89 steps jumps", 5, 89, 300, 0, -12, 2, true},
      {"a player slot jumps from its first step", 3, 0, 0, 0, -12, 2, true},
      {"a silhouette room gives a third", 5, 90, 0, 56, -4, 2, true},
  };
  for (const JumpCase& c : cases) {
    ResetTileWorld();
    // Cleared so that a positive cooldown at 131 after the call shows that this jump asked for the
    // sound.
    for (int& cooldown : soundCooldowns) cooldown = 0;
    EntityRecord& e = entityTable[c.slot];
    e.typeCode = 1012;  // a type with a jump sound of its own (131)
    e.x = 640;
    e.y = 360;
    e.aliveFrames = c.aliveFrames;
    eventId = c.event;
    saveRecord.backgroundId = c.background;
    StartJump(c.slot, 12);
    EXPECT_DOUBLE_EQ(e.ySpeed, c.expectedYSpeed) << c.what;
    EXPECT_EQ(e.air, c.expectedAir) << c.what;
    EXPECT_EQ(soundCooldowns[131] > 0, c.sound) << c.what;
  }
}

struct ActCase {
  std::string what;
  int slot;
  int type;
  int atkF;
  std::function<void(EntityRecord&)> setUp;
  bool expected;
};

// The last row pairs code 1350 with stagger, which each stop type 1, to show that neither holds
// back type 1099 in slot 5.
TEST(MotionOperations, CanEntityActByTypeAndActionCode) {
  auto none = [](EntityRecord&) {};
  const ActCase cases[] = {
      {"heroine at 1250 (1201..1300 is free)", 0, 1, 1250, none, true},
      {"heroine at 1350", 0, 1, 1350, none, false},
      {"heroine at 150 (tier 1)", 0, 1, 150, none, false},
      {"heroine at 50 (tier 0)", 0, 1, 50, none, false},
      {"heroine at 100 (no tier)", 0, 1, 100, none, true},
      {"heroine at 250 (tier 2)", 0, 1, 250, none, true},
      {"heroine in a combo finisher", 0, 1, 1200, none, false},
      {"heroine in the look designer", 0, 1, 0, [](EntityRecord&) { editMode = 6; }, false},
      {"heroine staggered", 0, 1, 0, [](EntityRecord& e) { e.staggerTimer = 1; }, false},
      {"heroine in the shooting stage", 0, 1, 0, [](EntityRecord&) { stgTime = 1; }, false},
      {"stand-in character at 501", 0, 1013, 501, none, false},
      {"stand-in character at 2000", 0, 1013, 2000, none, true},
      {"an enemy is not gated by stagger", 5, 1099, 1350, [](EntityRecord& e) { e.staggerTimer = 1; }, true},
  };
  for (const ActCase& c : cases) {
    ResetTileWorld();
    // Set before the row's setUp, which may replace it with 6 for the look designer.
    editMode = -2;
    EntityRecord& e = entityTable[c.slot];
    e.typeCode = c.type;
    e.atkF = c.atkF;
    c.setUp(e);
    EXPECT_EQ(CanEntityAct(c.slot), c.expected) << c.what;
  }
}

struct TalkCase {
  std::string what;
  int friendly;
  int facing;
  double x;
  // The slot of the character found, or -1 for none.
  int expected;
};

// At 1191 facing left, the talk point is 1111 and its box starts at 1001, inside her edge at 1002;
// at 1192 the two edges meet at 1002 and do not count. The character at 900 has a box from 870 to
// 1090 that covers her, so only its facing rules it out.
TEST(MotionOperations, FindTalkTargetNeedsAFriendFacingTheHeroineWithOverlappingBoxes) {
  // The heroine stands at (1000, 500) facing right; the character's talk box
  // reaches 110 pixels around the point 80 in front of it, her box 2.
  const TalkCase cases[] = {
      {"facing her, boxes overlap by a pixel", 1, 0, 1191, 6},
      {"facing her, boxes just touching", 1, 0, 1192, -1},
      {"friendly 2", 2, 0, 1191, -1},
      {"same facing as the heroine", 1, 1, 900, -1},
  };
  for (const TalkCase& c : cases) {
    ResetTileWorld();
    EntityRecord& heroine = entityTable[0];
    heroine.x = 1000;
    heroine.y = 500;
    heroine.facing = 1;
    EntityRecord& other = entityTable[6];
    other.typeCode = 1028;
    other.hp = 10;
    other.active = 1;
    other.friendly = c.friendly;
    other.facing = c.facing;
    other.x = c.x;
    // Level with the heroine, so the row's x alone decides whether the boxes overlap.
    other.y = 500;
    EXPECT_EQ(FindTalkTarget(0), c.expected) << c.what;
  }
}

// Both 255 and 300 come out as 225, while 100 is below the limit and stays as given.
TEST(MotionOperations, StartEntityTrailCutsEachColourAt225) {
  ResetTileWorld();
  StartEntityTrail(4, 10, 255, 100, 300);
  const EntityRecord& e = entityTable[4];
  EXPECT_EQ(e.trailTarget, 10);
  EXPECT_EQ(e.trailRed, 225);
  EXPECT_EQ(e.trailGreen, 100);
  EXPECT_EQ(e.trailBlue, 225);
}

}  // namespace
