// Boss 1014 in the real game loop on the demo area: spawned above the
// heroine below 0.575 of its health, it enters, hovers and runs the first
// repetition of its laser fan (the real frame driver, glide, effect update and
// terrain).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "effect_test_support.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "demo_play.h"
#include "replay_session.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

std::string Describe(const std::set<int>& modes) {
  std::string s;
  for (int m : modes) s += std::to_string(m) + " ";
  return s;
}

TEST(Boss1014Replay, EntersHoversAndFiresTheLaserFan) {
  ReplaySession session;
  ASSERT_TRUE(StartDemoPlay(session));
  saveRecord.difficulty = 0;
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  const int slot = SpawnEntity(1014, TruncToInt(heroine.x + 300), TruncToInt(heroine.y - 200), FIRST_SPAWN_SLOT);
  ASSERT_GE(slot, FIRST_SPAWN_SLOT);
  EntityRecord& boss = entityTable[slot];
  boss.boss = 2;
  boss.active = 1;
  boss.time = 51;        // its scene is over: the bar fills
  boss.cutInCount = 1;   // its cut-in was shown: the world does not wait for one
  std::set<int> modes;
  int mostSegments = 0;
  bool passedThroughWalls = false;
  gameSpeed = 4;
  for (int f = 0; f < 3000 && boss.typeCode == 1014; ++f) {
    heroine.hp = heroine.maxHp;  // she stands and takes it
    boss.hp = boss.maxHp / 2;    // below 0.575: the first choice is the laser fan
    session.Step(1);
    modes.insert(boss.mode);
    if (boss.mode == 5) {
      passedThroughWalls = passedThroughWalls || boss.noTerrain == 1;
      mostSegments = std::max(mostSegments, CountLive(EFFECT_PATTERN, 543345));
    }
    if (boss.mode == 5 && boss.aiValues[14] >= 1) break;
  }
  gameSpeed = 1;
  EXPECT_EQ(boss.typeCode, 1014);
  EXPECT_TRUE(modes.count(0) && modes.count(1) && modes.count(5)) << Describe(modes);
  EXPECT_DOUBLE_EQ(boss.aiValues[14], 1) << "one repetition done";
  EXPECT_TRUE(passedThroughWalls);
  EXPECT_GT(mostSegments, 12) << "its rays were alive in the effect table";
}

}  // namespace
