// Boss 1012 in the real game loop on the demo area: spawned beside the
// heroine, it runs from its intro through its hops, walks, choices and
// attacks; the modes it passes through are recorded.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "demo_play.h"
#include "replay_session.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

// Spawns a boss beside the heroine and runs until it first enters the mode
// `until` (5: the cross volley or the fan sweep), or the frames run out; the
// boss is then taken off the field.
std::set<int> RunBoss(ReplaySession& session, int id, int difficulty, int frames, int until) {
  std::set<int> modes;
  saveRecord.difficulty = difficulty;
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  const int slot = SpawnEntity(1012, TruncToInt(heroine.x + 400), TruncToInt(heroine.y - 64), FIRST_SPAWN_SLOT);
  EXPECT_GE(slot, FIRST_SPAWN_SLOT);
  if (slot < FIRST_SPAWN_SLOT) return modes;
  EntityRecord& boss = entityTable[slot];
  boss.id = id;
  boss.boss = 2;
  boss.active = 1;
  boss.hp = boss.maxHp = 100000;
  boss.time = 51;  // its scene is over: the bar fills
  gameSpeed = 4;
  for (int f = 0; f < frames && boss.typeCode == 1012; ++f) {
    heroine.hp = heroine.maxHp;  // she stands and takes it
    session.Step(1);
    modes.insert(boss.mode);
    if (boss.mode == until || (until == 5 && boss.mode == 6)) break;
  }
  gameSpeed = 1;
  EXPECT_EQ(boss.typeCode, 1012);
  boss.typeCode = 0;  // gone: the slot is free for the next boss
  boss.active = 0;
  return modes;
}

std::string Describe(const std::set<int>& modes) {
  std::string s;
  for (int m : modes) s += std::to_string(m) + " ";
  return s;
}

// Both forms in one game: each run starts from a fresh boss in its intro.
// The second form runs first, from the game's start: the way it takes
// depends on the draws before it (the world rules draw one on most steps).
// Any way of the first form's ends in 5 or 6, and the cross volley (5) is
// among them.
TEST(Boss1012Replay, EachFormHopsThenAttacks) {
  ReplaySession session;
  if (!StartDemoPlay(session)) return;  // one start for both forms: most of the cost
  {
    // Its first attack after the hops: with these draws the fan sweep (6)
    // and its follow-up (7), after which the dash series (52) starts.
    SCOPED_TRACE("second form: from the fan sweep to the dash series");
    const std::set<int> modes = RunBoss(session, 1, 5, 400, 52);
    EXPECT_TRUE(modes.count(0)) << Describe(modes);
    EXPECT_TRUE(modes.count(6) && modes.count(7)) << Describe(modes);
    EXPECT_TRUE(modes.count(52)) << Describe(modes);
  }
  {
    // Which of the two it takes is a draw among the world's own: fresh
    // bosses, one after the other, each end in one of them, and within a few
    // the cross volley comes up too.
    SCOPED_TRACE("first form: hops, then the cross volley or the fan sweep");
    bool crossVolley = false;
    for (int run = 0; run < 8 && !crossVolley; ++run) {
      SCOPED_TRACE(run);
      const std::set<int> modes = RunBoss(session, 0, 2, 400, 5);
      EXPECT_TRUE(modes.count(0)) << Describe(modes);
      EXPECT_TRUE(modes.count(5) || modes.count(6)) << "the cross volley or the fan sweep: " << Describe(modes);
      crossVolley = modes.count(5) == 1;
    }
    EXPECT_TRUE(crossVolley) << "no first-form boss took the cross volley";
  }
}

}  // namespace
