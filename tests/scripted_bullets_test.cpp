// Scripted bullets: the order of the chains, morphs, the stand-alone
// scripts, the trail range, the age limit, the shooting-stage cull and the
// wall kill.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "effect_behaviours/bullet_scripts.h"
#include "effect_test_support.h"
#include "effects/effects.h"
#include "events/events.h"
#include "tile_world.h"
#include "world/world.h"

namespace {

// Test-only pattern ids, outside every id the game uses.
constexpr int kTwoChains = 919191;
constexpr int kMorphFrom = 919192;
constexpr int kMorphTo = 919193;
constexpr int kWallKiller = 919194;

// The scripts are captureless lambdas, so they report through this global log. Clear it before
// each step, because it otherwise keeps the notes of earlier steps and cases.
std::vector<std::string> ran;

void Note(const char* what) { ran.push_back(what); }

// Steps one bullet through the frame of its type without the game's own
// scripts registered (this process registers only the test scripts).
void StepBullet(int slot) {
  // UpdateScriptedBullet is called directly here, not through UpdateEffects, so the step must
  // raise the age itself before the scripts run.
  EffectStep step;
  effectTable[slot].age += 1;
  UpdateScriptedBullet(slot, step);
}

// Returns the table slot, which the tests use as an index into effectTable. Visual 27 and side 2
// are fixed here, so a case that needs another visual overwrites it after the spawn.
int SpawnBullet(int pattern, double x, double y) {
  EffectArgs a;
  a.x = x;
  a.y = y;
  a.type = EFFECT_PATTERN;
  a.pattern = pattern;
  a.visual = 27;
  a.side = 2;
  return Spawn(a);
}

TEST(BulletChains, OrderMorphsAndStandAloneScripts) {
  ASSERT_TRUE(RegisterPattern(1, kTwoChains, [](BulletStep&) { Note("two chains: 1"); }));
  ASSERT_TRUE(RegisterPattern(3, kTwoChains, [](BulletStep&) { Note("two chains: 3"); }));
  // Registration answers false for an id already in that chain, and the first script stays in
  // place: the expected steps below show "two chains: 3" and not "again".
  EXPECT_FALSE(RegisterPattern(3, kTwoChains, [](BulletStep&) { Note("again"); })) << "an id twice in a chain";
  // Chains 0 and 7 lie just outside the accepted numbers, so both registrations must be refused.
  EXPECT_FALSE(RegisterPattern(0, 5, [](BulletStep&) {}));
  EXPECT_FALSE(RegisterPattern(7, 5, [](BulletStep&) {}));
  // The pattern changes while chain 1 is running. Later chains look up the new id, so "to: 6" runs
  // in the same step, but chain 1 is already past and "to: 1" first runs in the next one.
  ASSERT_TRUE(RegisterPattern(1, kMorphFrom, [](BulletStep& s) {
    Note("from: 1");
    s.b.pattern = kMorphTo;
  }));
  ASSERT_TRUE(RegisterPattern(1, kMorphTo, [](BulletStep&) { Note("to: 1"); }));
  ASSERT_TRUE(RegisterPattern(6, kMorphTo, [](BulletStep&) { Note("to: 6"); }));
  ASSERT_TRUE(RegisterStandAlonePattern(22243422, [](BulletStep&) { Note("alone: 22243422"); }));
  // Changing 22223422 into 22243422 makes the second script run in the same step, so the first
  // step notes both and the second step only the latter.
  ASSERT_TRUE(RegisterStandAlonePattern(22223422, [](BulletStep& s) {
    Note("alone: 22223422");
    s.b.pattern = 22243422;
  }));
  // Stand-alone scripts take only certain ids: 12345 is refused although nothing uses it, and
  // 22223422 is refused the second time.
  EXPECT_FALSE(RegisterStandAlonePattern(12345, [](BulletStep&) {}));
  EXPECT_FALSE(RegisterStandAlonePattern(22223422, [](BulletStep&) {}));
  // Chain 4 accepts this id, yet its note is missing from both expected steps. Only the script in
  // chain 5 runs for it.
  ASSERT_TRUE(RegisterPattern(4, 737374, [](BulletStep&) { Note("range id: 4"); }));
  ASSERT_TRUE(RegisterPattern(5, 737374, [](BulletStep&) { Note("range id: 5"); }));

  struct Case {
    int pattern;
    std::vector<std::string> steps[2];  // what runs in the first and the second step
  };
  const Case cases[] = {
      {kTwoChains, {{"two chains: 1", "two chains: 3"}, {"two chains: 1", "two chains: 3"}}},
      {kMorphFrom, {{"from: 1", "to: 6"}, {"to: 1", "to: 6"}}},
      {22223422, {{"alone: 22223422", "alone: 22243422"}, {"alone: 22243422"}}},
      {737374, {{"range id: 5"}, {"range id: 5"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    // A fresh world for each case keeps a bullet that has already morphed out of the next one.
    StartEffectWorld();
    const int slot = SpawnBullet(c.pattern, 640, 360);
    for (const std::vector<std::string>& want : c.steps) {
      ran.clear();
      StepBullet(slot);
      EXPECT_EQ(ran, want);
    }
  }
}

// Each case sets up one bullet and runs a single whole frame through UpdateEffects. A nonzero
// stgTime means the shooting stage is on, and x = 5000 is far off screen.
TEST(BulletFrame, AgeLimitAndShootingStageEndBulletsSilently) {
  RegisterEffectBehaviours();
  struct Case {
    const char* name;
    int pattern;
    int age;
    int visual;
    double x;
    int stgTime;
    bool lives;
  };
  const Case cases[] = {
      {"the 450th step lives", 0, 449, 27, 640, 0, true},
      {"the 451st step ends", 0, 450, 27, 640, 0, false},
      {"pattern -15550 has no age limit", -15550, 450, 27, 640, 0, true},
      {"off screen outside the stage lives on", 0, 5, 27, 5000, 0, true},
      {"off screen in the stage ends", 0, 5, 27, 5000, 3, false},
      {"visual 179 is kept off screen", 0, 5, 179, 5000, 3, true},
      {"visual 169 is kept off screen", 0, 5, 169, 5000, 3, true},
      {"on screen in the stage lives", 0, 5, 27, 640, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartEffectWorld();
    stgTime = c.stgTime;
    const int slot = SpawnBullet(c.pattern, c.x, 360);
    // The frame raises the age before the limit is checked, so 449 becomes 450 and lives while 450
    // becomes 451 and ends.
    effectTable[slot].age = c.age;
    // Set after the spawn because SpawnBullet gives every bullet visual 27.
    effectTable[slot].visual = c.visual;
    frame += 1;
    UpdateEffects();
    EXPECT_EQ(effectTable[slot].type == EFFECT_PATTERN, c.lives);
    EXPECT_EQ(CountEffectsOfType(14) + CountEffectsOfType(72), 0) << "no burst";
  }
}

// The probes go diagonally from the bullet, with y growing downwards. From (712, 630) a probe
// down-left must go at least 10 px along each axis to reach the block. From (632, 712) a little
// over 8 px up-right would be enough, so that bullet's survival shows that 315 degrees is not
// probed.
TEST(BulletFrame, WallKillProbesThreeDiagonals) {
  RegisterEffectBehaviours();
  // The script asks for the wall kill through its step, so the radius is set again each time it
  // runs.
  ASSERT_TRUE(RegisterPattern(2, kWallKiller, [](BulletStep& s) { s.wallKillRadius = 1.0; }));
  struct Case {
    const char* name;
    double x, y;
    int stgTime;
    bool destroyed;
  };
  // The block is tile (10, 10): 640..703 on both axes.
  const Case cases[] = {
      {"solid down-left (135 degrees) destroys", 712, 630, 0, true},
      {"solid only up-right (315 degrees) does not", 632, 712, 0, false},
      {"solid down-right (45 degrees) destroys", 630, 630, 0, true},
      {"solid up-left (225 degrees) destroys", 712, 712, 0, true},
      {"no walls in the shooting stage", 712, 630, 5, false},
      {"free air", 300, 300, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartEffectWorld();
    SetShape(10, 10, SHAPE_SOLID);
    stgTime = c.stgTime;
    const int slot = SpawnBullet(kWallKiller, c.x, c.y);
    effectTable[slot].age = 20;
    frame += 1;
    UpdateEffects();
    // Both signs must agree: the slot no longer holds a scripted bullet, and the type 14 burst is
    // there only for a destroyed one.
    EXPECT_EQ(effectTable[slot].type == EFFECT_PATTERN, !c.destroyed);
    EXPECT_EQ(CountEffectsOfType(14) > 0, c.destroyed) << "a destroyed bullet bursts";
  }
}

TEST(BulletFrame, TrailRangeLeavesShrinkingImages) {
  RegisterEffectBehaviours();
  StartEffectWorld();
  EffectArgs a;
  a.x = 640;
  a.y = 700;
  a.type = EFFECT_PATTERN;
  a.pattern = 737372;
  a.speed = 35;
  a.angle = 270;
  a.size = 1.5;
  a.visual = 123;
  a.side = 2;
  a.owner = 7;
  const int bullet = Spawn(a);
  frame += 1;
  UpdateEffects();
  // Heading 270 is straight up, so 35 px from y = 700 gives 665.
  EXPECT_NEAR(effectTable[bullet].y, 665, 1e-9) << "it flies by its own speed and heading";
  EXPECT_EQ(effectTable[bullet].speed, 35);
  ASSERT_EQ(CountLive(EFFECT_PATTERN, 737370), 1);
  // The image takes the next free slot after the bullet. The reference points at the table entry
  // itself, so it shows the later frames too.
  const EffectRecord& trail = effectTable[bullet + 1];
  EXPECT_EQ(trail.pattern, 737370);
  EXPECT_EQ(trail.y, 700) << "left where the bullet was before it moved";
  EXPECT_EQ(trail.strength, 0);
  EXPECT_EQ(trail.side, 0);
  EXPECT_EQ(trail.layer, 5);
  EXPECT_EQ(trail.paramC, 10);
  EXPECT_EQ(trail.size, 1.5);
  EXPECT_EQ(trail.visual, 123);
  EXPECT_EQ(trail.age, 0) << "a trail image first runs in the next frame";

  frame += 1;
  UpdateEffects();
  EXPECT_EQ(CountLive(EFFECT_PATTERN, 737370), 2);
  // After its first step the image has gone from 1.5 to 1.4 in size and from 255 to 235 in life.
  EXPECT_NEAR(trail.size, 1.4, 1e-9);
  EXPECT_EQ(trail.life, 235);

  // Images shrink away by 0.1 a step and go when 0.2 or smaller.
  int frames = 0;
  // Freed by hand so that no new images appear while the old ones shrink. The table is told about
  // the free slot as well.
  effectTable[bullet].type = 0;
  NoteEffectFreed(bullet);
  // The cap makes an image that never ends fail the test instead of hanging it.
  while (CountLive(EFFECT_PATTERN, 737370) > 0 && frames < 40) {
    frame += 1;
    UpdateEffects();
    ++frames;
  }
  // The younger image is still 1.5 when the bullet goes, and 13 steps of 0.1 bring it to 0.2. The
  // older one, already at 1.4, goes a frame earlier.
  EXPECT_EQ(frames, 13);
  EXPECT_EQ(CountEffectsOfType(14), 0) << "images end silently";
}

TEST(BulletFrame, TrailRangeOnlyEveryThirdFrameWhileStrikeColumnsStand) {
  RegisterEffectBehaviours();
  StartEffectWorld();
  // The type 74 effect is the strike column that thins the trail out.
  SpawnPlain(74, 100, 100);
  SpawnBullet(737377, 640, 360);
  std::vector<int> images;
  // Frames 11 to 16 contain two multiples of 3, namely 12 and 15, and only those two leave an
  // image.
  for (int f = 11; f <= 16; ++f) {
    frame = f;
    const int before = CountLive(EFFECT_PATTERN, 737370);
    UpdateEffects();
    images.push_back(CountLive(EFFECT_PATTERN, 737370) - before);
    // Clears the images after each frame so that old ones that shrink away cannot disturb the next
    // difference.
    for (int i = 0; i < NO_EFFECT; ++i) {
      if (effectTable[i].pattern != 737370) continue;
      effectTable[i].type = 0;
      NoteEffectFreed(i);
    }
  }
  EXPECT_EQ(images, (std::vector<int>{0, 1, 0, 0, 1, 0}));
}

TEST(BulletWords, RingsChildrenAndTerrainAhead) {
  StartEffectWorld();
  SetShape(10, 10, SHAPE_SOLID);
  // The bullet is 40 px left of the block's edge at 640, and y = 672 is level with the middle of
  // the block.
  const int parent = SpawnBullet(5, 600, 672);
  effectTable[parent].owner = 9;
  EffectArgs child = BulletFrom(effectTable[parent]);
  EXPECT_EQ(child.type, EFFECT_PATTERN);
  EXPECT_EQ(child.owner, 9);
  EXPECT_EQ(child.x, 600);
  child.pattern = -10;
  EXPECT_EQ(SpawnRing(child, 24, 0, 15), 24);
  EXPECT_EQ(CountLive(EFFECT_PATTERN, -10), 24);
  // The ring fills the slots right after the parent, so the 24th child is at parent + 24 with
  // angle 23 * 15 = 345.
  EXPECT_EQ(effectTable[parent + 24].angle, 345);

  EXPECT_TRUE(IsTerrainAlong(parent, effectTable[parent], 0, 25.6)) << "the second point, 50 pixels on, is solid";
  // With the shorter spacing the points stop before 640, and at 180 degrees they lead away from
  // the block.
  EXPECT_FALSE(IsTerrainAlong(parent, effectTable[parent], 0, 6.4));
  EXPECT_FALSE(IsTerrainAlong(parent, effectTable[parent], 180, 25.6));

  // x = 2000 is beyond one screen but within two, so only the call with factor 1 ends the bullet.
  // It does so by setting life to 0 and does not free the slot itself.
  effectTable[parent].x = 2000;
  RemoveWhenOffScreen(effectTable[parent], 2);
  EXPECT_EQ(effectTable[parent].life, 255) << "inside twice the screen";
  RemoveWhenOffScreen(effectTable[parent], 1);
  EXPECT_EQ(effectTable[parent].life, 0);

  FillEffectTable();
  // SpawnRing returns how many bullets it really made, which is none when the table is full.
  EXPECT_EQ(SpawnRing(child, 3, 0, 120), 0);
}

}  // namespace
