// The walking, flying and shooting enemies and the wall trap in real play on
// the demo area: spawned round the heroine in the field, each runs its
// timeline through the frame driver, the shooters fire and she gets hurt.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "demo_play.h"
#include "replay_session.h"
#include "test_support.h"
#include "world/world.h"

namespace {

// Whether an effect of the pattern owned by the slot is in the table.
bool HasBulletOf(int slot, int pattern) {
  for (int i = 0; i < NO_EFFECT; ++i) {
    const EffectRecord& b = effectTable[i];
    if (b.type == EFFECT_PATTERN && b.pattern == pattern && b.owner == slot) return true;
  }
  return false;
}

struct Placed {
  const char* name;
  int type, id;
  int time;       // its clock set a few steps before the moment shown
  double dx, dy;  // from the heroine
  std::function<bool(int slot, const EntityRecord& e)> shows;
  int slot = -1;
  bool seen = false;
};

TEST(EnemiesOnTheDemoArea, EachRunsItsTimelineShootsAndHurts) {
  ReplaySession session;
  ASSERT_TRUE(StartDemoSession(session, DemoSaveBeforeEnemy(), 12));
  // She stands 192 px inside the field's west edge: the enemies go east of
  // her, on screen.
  const EntityRecord& heroine = entityTable[HEROINE_SLOT];
  const int hpBefore = heroine.hp;

  Placed placed[] = {
      {"1104 leaps at 150", 1104, 0, 148, 300, 0, [](int, const EntityRecord& e) { return e.ySpeed < 0; }},
      {"1107 creeps into her", 1107, 0, 0, 20, 0, [](int, const EntityRecord& e) { return e.xSpeed != 0; }},
      {"1130 sees her and takes its pose", 1130, 0, 41, 200, 0,
       [](int, const EntityRecord& e) { return e.atkF == 101; }},
      {"1138 jumps at 190", 1138, 0, 185, 250, 0, [](int, const EntityRecord& e) { return e.ySpeed < -5; }},
      {"1141 hops back at 135", 1141, 0, 130, 650, 0,
       [](int, const EntityRecord& e) { return e.aiValues[15] == 1; }},
      {"1099 takes its dive pose at 105", 1099, 0, 100, 400, -300,
       [](int, const EntityRecord& e) { return e.atkF == 101; }},
      {"1099 pours fire from 221", 1099, 1, 215, 150, -400,
       [](int s, const EntityRecord&) { return HasBulletOf(s, 3447710); }},
      {"1146 picks a diagonal at 2", 1146, 0, 0, 0, -300,
       [](int, const EntityRecord& e) { return e.ang == 45 || e.ang == 135 || e.ang == 225 || e.ang == 315; }},
      {"1108 swoops at her below", 1108, 0, 10, 250, -350, [](int, const EntityRecord& e) { return e.atkF == 101; }},
      {"1106 bobs up, pose at 70", 1106, 0, 65, 100, -250, [](int, const EntityRecord& e) { return e.atkF == 101; }},
      {"1101 drifts at her", 1101, 0, 0, 600, -200, [](int, const EntityRecord& e) { return e.moveMode == 4; }},
      {"1097 fires at 1045", 1097, 0, 1040, 300, 0, [](int s, const EntityRecord&) { return HasBulletOf(s, -6625); }},
      {"1112 starts walking at 180", 1112, 0, 175, 450, 0, [](int, const EntityRecord& e) { return e.atkF == 201; }},
      {"1116 strikes down to the floor", 1116, 0, 3, -60, -100,
       [](int, const EntityRecord& e) { return e.time >= 2000; }},
  };
  for (Placed& p : placed) {
    p.slot = SpawnEntity(p.type, TruncToInt(heroine.x + p.dx), TruncToInt(heroine.y + p.dy), 4);
    ASSERT_GE(p.slot, 4) << p.name;
    EntityRecord& e = entityTable[p.slot];
    e.id = p.id;
    e.time = p.time;
    e.aliveFrames = 500;  // old enough to jump
  }
  // Frame by frame until every enemy has shown its moment and she has been
  // hurt, within 45 frames.
  bool hurt = false;
  bool allSeen = false;
  for (int f = 0; f < 45 && !(hurt && allSeen); ++f) {
    session.Step(1);
    hurt = hurt || heroine.hp < hpBefore;
    allSeen = true;
    for (Placed& p : placed) {
      const EntityRecord& e = entityTable[p.slot];
      if (e.typeCode == p.type && p.shows(p.slot, e)) p.seen = true;
      if (!p.seen) allSeen = false;
    }
  }
  for (const Placed& p : placed) EXPECT_TRUE(p.seen) << p.name;
  EXPECT_TRUE(hurt) << "by contact";
}

}  // namespace
