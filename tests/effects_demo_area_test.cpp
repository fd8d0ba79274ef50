// Effects on the demo data's area 8: scripted bullets and debris fly, come
// to rest on the floor or burst on it, and free their slots.
#include <gtest/gtest.h>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "effect_behaviours/bullet_scripts.h"
#include "effect_test_support.h"
#include "effects/effects.h"
#include "resources/area_map.h"
#include "resources/collision_masks.h"
#include "test_support.h"
#include "world/world.h"

namespace {

constexpr int kFloorTop = 32 * 64;  // the lowest ground of the demo rooms is tile row 32
constexpr int kFloorKiller = 919291;
constexpr int kRestingDebris = 9;  // a type that is never made in play

TEST(DemoArea, BulletsAndDebrisFlyRestOrBurstAndFreeTheirSlots) {
  ScratchFolder scratch;
  ASSERT_TRUE(CopyDemoData(scratch.path()));
  StartEffectWorld();
  currentArea = 8;
  LoadArea(8);
  ReadCollisionMasks();
  ASSERT_TRUE(TestTileCollision(6600, kFloorTop + 10, 1, 0, 0)) << "the demo floor";
  camX = -6400;  // the flat field of the row
  camY = -1440;

  RegisterEffectBehaviours();
  ASSERT_TRUE(RegisterPattern(2, kFloorKiller, [](BulletStep& s) { s.wallKillRadius = 1.0; }));
  ASSERT_TRUE(RegisterEffectType(kRestingDebris, [](int slot, EffectStep& step) {
    step.motionMode = MOTION_BALLISTIC;
    if (effectTable[slot].age > 300) effectTable[slot].life = 0;
  }));

  for (int k = 0; k < 10; ++k) {
    EffectArgs bullet;
    bullet.type = EFFECT_PATTERN;
    bullet.side = 2;
    bullet.x = 6600 + 90 * k;
    bullet.y = 1700;
    bullet.speed = 6;
    bullet.angle = 80 + 2 * k;
    bullet.visual = 33;
    bullet.pattern = k % 2 == 0 ? kFloorKiller : 0;
    ASSERT_GE(Spawn(bullet), 0);
    EffectArgs piece;
    piece.type = kRestingDebris;
    piece.x = 6600 + 90 * k;
    piece.y = 1800;
    piece.visual = 12;
    AfterSpawn(Spawn(piece), [&](EffectRecord& e) {
      e.fvals[0] = 300.0 * (k - 5);
      e.fvals[1] = -6000;
    });
  }

  // Bursts and their debris fade within the run: count them as they come.
  int bursts = 0, debris = 0;
  for (int f = 0; f < 200; ++f) {
    frame += 1;
    UpdateEffects();
    for (int i = 0; i < NO_EFFECT; ++i) {
      if (effectTable[i].spawnFrame != frame) continue;
      bursts += effectTable[i].type == 72 ? 1 : 0;
      debris += effectTable[i].type == 14 ? 1 : 0;
    }
  }
  EXPECT_EQ(bursts, 5) << "each floor-killed bullet burst once";
  EXPECT_GT(debris, 0) << "with its debris";
  EXPECT_EQ(CountEffectsOfType(EFFECT_PATTERN), 5) << "the unscripted ones fly on through the floor";
  for (int i = 0; i < NO_EFFECT; ++i) {
    const EffectRecord& e = effectTable[i];
    if (e.type != kRestingDebris) continue;
    // The ground rises and falls across the rooms: each piece rests on
    // what is under it, its floor probe (5 pixels) just clear of it.
    const int x = TruncToInt(e.x);
    int ground = TruncToInt(e.y);
    while (ground <= kFloorTop && !TestTileCollision(x, ground, 1, 0, 0)) ++ground;
    EXPECT_GT(e.y, 1800) << "fell";
    EXPECT_GT(ground - e.y, 4) << "out of the ground at x " << x;
    EXPECT_LT(ground - e.y, 10) << "and rests on it at x " << x;
  }
  for (int f = 0; f < 260; ++f) {
    frame += 1;
    UpdateEffects();
  }
  EXPECT_EQ(CountEffectsOfType(EFFECT_PATTERN), 0) << "the age limit ended the rest";
  EXPECT_EQ(CountEffectsOfType(kRestingDebris), 0);
}

}  // namespace
