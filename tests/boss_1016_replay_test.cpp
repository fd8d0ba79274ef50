// Boss 1016 in the real game loop on the demo area: spawned beside the
// heroine, it sets out its table and chair, runs its intro, opens its talk,
// walks and chooses its first attack; the modes it passes through are
// recorded.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "demo_play.h"
#include "replay_session.h"
#include "resources/save_files.h"
#include "world/world.h"

extern int conversationsOpened;

namespace {

std::string Describe(const std::set<int>& modes) {
  std::string s;
  for (int m : modes) s += std::to_string(m) + " ";
  return s;
}

int CountProps() {
  int n = 0;
  for (int slot = FIRST_SPAWN_SLOT; slot <= LAST_SPAWN_SLOT; ++slot) {
    if (entityTable[slot].typeCode == PROP_TYPE) ++n;
  }
  return n;
}

TEST(Boss1016Replay, SetsOutItsFurnitureTalksWalksAndAttacks) {
  ReplaySession session;
  ASSERT_TRUE(StartDemoPlay(session));

  saveRecord.difficulty = 3;
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  const int propsBefore = CountProps();
  const int talksBefore = conversationsOpened;
  const int slot = SpawnEntity(1016, TruncToInt(heroine.x + 400), TruncToInt(heroine.y - 64), FIRST_SPAWN_SLOT);
  ASSERT_GE(slot, FIRST_SPAWN_SLOT);
  EntityRecord& boss = entityTable[slot];
  boss.active = 1;
  boss.boss = 1;
  boss.time = 51;  // its scene is over: the bar fills
  std::set<int> modes;
  gameSpeed = 4;
  for (int f = 0; f < 600 && boss.typeCode == 1016 && boss.mode <= 101; ++f) {
    heroine.hp = heroine.maxHp;  // she stands and takes it
    // Its talk holds the world until she reads it through: JUMP on each
    // complete line, released in between.
    if (conversationId > 0) HoldKeys(session, endChat > 0 && f % 2 == 0 ? "JUMP" : "");
    session.Step(1);
    modes.insert(boss.mode);
  }
  HoldKeys(session, "");
  gameSpeed = 1;
  EXPECT_EQ(boss.typeCode, 1016) << "the story has not sent it away";
  EXPECT_EQ(CountProps() - propsBefore, 2) << "its table and chair";
  EXPECT_EQ(conversationsOpened - talksBefore, 1) << "its talk, once";
  EXPECT_TRUE(modes.count(100)) << Describe(modes);
  EXPECT_TRUE(modes.count(101)) << Describe(modes);
  EXPECT_GT(boss.mode, 101) << "an attack was chosen: " << Describe(modes);
  EXPECT_DOUBLE_EQ(boss.aiValues[13], 1) << "the first choice";
}

}  // namespace
