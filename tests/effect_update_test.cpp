// The effect update loop: who runs, how many steps, in which order, and the
// companion after a room change.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "devtools/devtools.h"
#include "effect_behaviours/effect_behaviours.h"
#include "effect_test_support.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "kit/kit.h"
#include "resources/save_files.h"
#include "test_support.h"

namespace {

// The result is the total over all effects in the pass, so a test that wants one effect's steps
// has to keep the table otherwise empty.
int StepsOfOnePass() {
  UpdateEffects();
  return effectStepsRun;
}

// The setup gets the record already spawned and with its owner set; steps[i] belongs to frame 12 +
// i.
struct StepCountCase {
  const char* name;
  int type;
  int owner;
  void (*setup)(EffectRecord& e);
  std::vector<int> steps;  // frames 12..17
};

// Six frames from 12 cover both parities and each remainder of 3 twice. Rules add up: the enemy's
// money drop after time ran out takes its usual 2, 3, 2, 3, 2, 3 plus one more on frames 12 and
// 15, which makes 3, 3, 2, 4, 2, 3.
TEST(EffectStepCount, TracedOverFrames) {
  auto none = [](EffectRecord&) {};
  const StepCountCase cases[] = {
      {"plain", 102, -1, none, {1, 1, 1, 1, 1, 1}},
      {"money drop: 2 on even frames, 3 on odd", 66, -1, none, {2, 3, 2, 3, 2, 3}},
      {"type 89 like the money drop", 89, 5, none, {2, 3, 2, 3, 2, 3}},
      {"player shot 13: 2 but on frames 1 mod 3", 13, 0, none, {2, 1, 2, 2, 1, 2}},
      {"shot 16 of owner -1 counts as the player's", 16, -1, none, {2, 1, 2, 2, 1, 2}},
      {"enemy shot 13", 13, 5, none, {1, 1, 1, 1, 1, 1}},
      {"bomb, experience 7", 3, 0, [](EffectRecord&) { saveRecord.hexp[2] = 7; }, {2, 1, 1, 1, 2, 1}},
      {"bomb, experience 50", 3, 0, [](EffectRecord&) { saveRecord.hexp[2] = 50; }, {2, 2, 1, 2, 2, 2}},
      {"bomb, experience 275", 3, 0, [](EffectRecord&) { saveRecord.hexp[2] = 275; }, {3, 3, 2, 3, 3, 3}},
      {"bomb, experience 275, fvals[4] set", 3, 0,
       [](EffectRecord& e) {
         // The same experience gives 2 or 3 steps in the row above; a set fvals[4] holds the bomb
         // to one step a frame.
         saveRecord.hexp[2] = 275;
         e.fvals[4] = 1;
       },
       {1, 1, 1, 1, 1, 1}},
      {"bomb of boss 1009: odd frames", 3, 5, [](EffectRecord&) { entityTable[5].typeCode = 1009; }, {1, 2, 1, 2, 1, 2}},
      {"types 79 and 80", 79, 5, none, {2, 2, 2, 2, 2, 2}},
      {"type 104: even frames", 104, 5, none, {2, 1, 2, 1, 2, 1}},
      {"type 93 pattern 445", 93, -1, [](EffectRecord& e) { e.pattern = 445; }, {2, 2, 2, 2, 2, 2}},
      {"type 93 other patterns", 93, -1, none, {1, 1, 1, 1, 1, 1}},
      {"time ran out: enemy effects every third frame", 102, 5, [](EffectRecord&) { brTime = -1; },
       {2, 1, 1, 2, 1, 1}},
      {"time ran out: player effects as ever", 102, 0, [](EffectRecord&) { brTime = -1; }, {1, 1, 1, 1, 1, 1}},
      {"time ran out on an enemy's money drop", 66, 5, [](EffectRecord&) { brTime = -1; }, {3, 3, 2, 4, 2, 3}},
  };
  for (const StepCountCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartEffectWorld();
    // Some rows set brTime to -1, so it is put back here before each row.
    brTime = 0;
    const int slot = SpawnPlain(c.type, 640, 360);
    ASSERT_EQ(slot, 0);
    // Written after the spawn, so the owner affects only the step count and not what the spawn
    // itself does with owners.
    effectTable[slot].owner = c.owner;
    c.setup(effectTable[slot]);
    std::vector<int> counted;
    std::vector<int> run;
    for (int f = 12; f <= 17; ++f) {
      frame = f;
      // Counted before the pass, since the pass may change the record. Only type 102 is also run,
      // as it has no step of its own that could spawn or end anything.
      counted.push_back(CountEffectStepsThisFrame(effectTable[slot]));
      if (c.type == 102) run.push_back(StepsOfOnePass());
    }
    EXPECT_EQ(counted, c.steps);
    if (c.type == 102) {
      EXPECT_EQ(run, c.steps) << "the pass runs as many steps as counted";
    }
  }
}

// The two kinds of freeze differ: worldHeld stops everything, while gameOverTimer still lets type
// 5 through.
TEST(EffectUpdate, FrozenWorldRunsOnlyDamageNumbersInAGameOver) {
  StartEffectWorld();
  const int number = SpawnPlain(5, 640, 360);
  const int other = SpawnPlain(102, 640, 360);
  const int fresh = SpawnPlain(5, 640, 360);
  frame += 1;
  // In normal play an effect dated to the current frame waits for the next one; in a game over it
  // must run all the same.
  effectTable[fresh].spawnFrame = frame;  // made in the last frame before the sequence
  worldHeld = 1;
  EXPECT_EQ(StepsOfOnePass(), 0) << "a held world moves nothing";
  worldHeld = 0;
  gameOverTimer = 5;
  EXPECT_EQ(StepsOfOnePass(), 2) << "only the two damage numbers, the fresh one too";
  EXPECT_EQ(effectTable[other].age, 0);
  EXPECT_EQ(effectTable[number].type, 5);
}

// A delay of 2 costs two frames without a step, then the effect runs each frame. A negative delay
// holds nothing back: the effect steps while the value climbs from -2 to -1.
TEST(EffectUpdate, DelaySkipsFramesAndNegativeDelayCountsUp) {
  StartEffectWorld();
  const int waiting = SpawnPlain(102, 640, 360);
  effectTable[waiting].delay = 2;
  std::vector<int> steps;
  for (int f = 0; f < 4; ++f) {
    frame += 1;
    steps.push_back(StepsOfOnePass());
  }
  EXPECT_EQ(steps, (std::vector<int>{0, 0, 1, 1}));
  EXPECT_EQ(effectTable[waiting].delay, 0);
  effectTable[waiting].delay = -2;
  frame += 1;
  EXPECT_EQ(StepsOfOnePass(), 1);
  EXPECT_EQ(effectTable[waiting].delay, -1);
}

// Test-only steps on types that are never created.
int calls = 0;
// Leaves the freeing to the update loop, which retires the effect after this step because its life
// is 0.
void EndAtOnce(int slot, EffectStep&) {
  calls += 1;
  effectTable[slot].life = 0;
}
// Spawns two children that differ only in side. Both land in slots above the spawner, which the
// pass has yet to reach, so the side alone decides whether they run in this pass.
void SpawnTwoBehind(int slot, EffectStep&) {
  calls += 1;
  const EffectRecord& e = effectTable[slot];
  EffectArgs early;
  early.x = e.x;
  early.y = e.y;
  early.side = -1;
  early.type = 102;
  early.speed = 4;
  Spawn(early);
  EffectArgs late = early;
  late.side = 0;
  Spawn(late);
}

TEST(EffectUpdate, FreedEffectsSkipTheirStepsAndHigherSpawnsRunInThePass) {
  RegisterEffectBehaviours();
  ASSERT_TRUE(RegisterEffectType(6, EndAtOnce));
  ASSERT_TRUE(RegisterEffectType(7, SpawnTwoBehind));
  // Registration reports refusal by returning false: type 7 already has a step, and 106 and 0 are
  // not accepted as types.
  EXPECT_FALSE(RegisterEffectType(7, EndAtOnce)) << "a type's row is registered once";
  EXPECT_FALSE(RegisterEffectType(106, EndAtOnce));
  EXPECT_FALSE(RegisterEffectType(0, EndAtOnce));

  StartEffectWorld();
  brTime = -1;
  const int ending = SpawnPlain(6, 640, 360);
  effectTable[ending].owner = 5;  // two steps on this frame
  // With brTime at -1 an enemy's effect takes two steps on frames divisible by 3, so frame 12
  // plans a second step that the freed effect must not get.
  frame = 12;
  calls = 0;
  EXPECT_EQ(StepsOfOnePass(), 1);
  EXPECT_EQ(calls, 1) << "the second step of a freed effect is skipped";
  EXPECT_EQ(effectTable[ending].type, 0);

  brTime = 0;
  const int spawner = SpawnPlain(7, 640, 360);
  frame += 1;
  calls = 0;
  EXPECT_EQ(StepsOfOnePass(), 2) << "the spawner and its side -1 child";
  EXPECT_EQ(effectTable[spawner + 1].age, 1);
  // The child starts at the spawner's x of 640 and moves once at speed 4, giving 644.
  EXPECT_EQ(effectTable[spawner + 1].x, 644);
  EXPECT_EQ(effectTable[spawner + 2].age, 0) << "a side-0 child waits for the next frame";
}

// Types 106, 500 and the largest int have no registered step, so looking one up has to cope with
// any number and fall back to plain motion. Angle 90 points along growing y, so speed 3 takes y
// from 100 to 103.
TEST(EffectUpdate, TypesWithoutAStepMoveByTheDefaults) {
  StartEffectWorld();
  for (int type : {102, 106, 500, 2147483647}) {
    SCOPED_TRACE(type);
    const int slot = SpawnPlain(102, 100, 100);
    // Changed after the spawn, so that the spawn itself only ever deals with type 102.
    effectTable[slot].type = type;
    effectTable[slot].speed = 3;
    effectTable[slot].angle = 90;
    frame += 1;
    UpdateEffects();
    EXPECT_DOUBLE_EQ(effectTable[slot].y, 103);
    effectTable[slot].type = 0;
    NoteEffectFreed(slot);
  }
}

// The frame counter starts over with the new room. She was made around frame 3000, so her
// spawnFrame lies far ahead of the new count, and a plain comparison of the two would keep her
// waiting.
TEST(EffectUpdate, TheCompanionActsOnTheFirstFrameAfterARoomChange) {
  StartEffectWorld();
  entityTable[0].hp = 100;
  gameSpeed = 1;
  frame = 3000;
  const int companion = SpawnPlain(EFFECT_COMPANION, 640, 360);
  effectTable[companion].owner = 0;
  roomChangeTimer = 10;
  // Nine of the timer's ten frames bring the counter to 0; the tenth call is the first frame of
  // the new room.
  for (int i = 0; i < 9; ++i) RunFrame();
  EXPECT_EQ(frame, 0);
  RunFrame();
  EXPECT_EQ(frame, 1);
  EXPECT_EQ(effectStepsRun, 1) << "she is stepped in the first frame of the new room";
}

TEST(EffectUpdate, TheDeveloperLineShowsTheStepsOfThePass) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  StartEffectWorld();
  // A boss's last drop (paramC 1): no trail sparkles to count.
  AfterSpawn(SpawnPlain(66, 640, 360), [](EffectRecord& e) { e.paramC = 1; });
  SpawnPlain(102, 640, 360);
  // On an odd frame the money drop takes 3 steps and the plain effect 1, which is the 4 in the
  // traced line. On frame 14 below it is 2 + 1 = 3.
  frame = 13;
  debugDraw = 1;
  // Switched on only around the one pass, so the trace holds no calls from the set-up.
  SetKitTrace(true);
  UpdateEffects();
  const std::vector<std::string> trace = TakeKitTrace();
  SetKitTrace(false);
  debugDraw = 0;
  EXPECT_NE(std::find(trace.begin(), trace.end(), "DrawFormattedText 5 425 FFFF00 0 EFF COUNT 4"), trace.end());
  frame = 14;
  UpdateEffects();
  EXPECT_EQ(effectStepsRun, 3) << "on an even frame the drop takes two";
}

}  // namespace
