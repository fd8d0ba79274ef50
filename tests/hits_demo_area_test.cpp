// Hits in real play on the demo area: the frame driver lets a bomb of the
// heroine's hit the first enemy of the room, with its number, stagger
// and knock-back.
#include <gtest/gtest.h>

#include <string>

#include "core/frame_dispatcher.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "demo_play.h"
#include "replay_session.h"
#include "test_support.h"

namespace {

TEST(HitsOnTheDemoArea, TheHeroinesBombHurtsAnEnemy) {
  ReplaySession session;
  ASSERT_TRUE(StartDemoSession(session, DemoSaveBeforeEnemy(), 12));
  const int slot = 4;
  EntityRecord& enemy = entityTable[slot];
  ASSERT_EQ(enemy.typeCode, 1096);
  ASSERT_GT(enemy.hp, 0);
  const int hpBefore = enemy.hp;
  EffectArgs bomb;
  bomb.strength = 10;
  bomb.owner = HEROINE_SLOT;
  bomb.side = 1;
  bomb.x = enemy.x - 10;
  bomb.y = enemy.y;
  bomb.type = 3;
  bomb.visual = 3;
  bomb.layer = 5;
  const int b = AfterSpawn(Spawn(bomb), [](EffectRecord& f) {
    f.hitRule = -1000;
    f.hitWidth = f.hitHeight = 40;
  });
  ASSERT_GE(b, 0);
  session.Step(1);
  EXPECT_LT(enemy.hp, hpBefore);
  EXPECT_EQ(enemy.hitCount, 1) << "a staggering hit";
  EXPECT_GT(enemy.xKnock, 0) << "knocked away from the bomb";
  EXPECT_GT(CountEffectsOfType(73), 0) << "its damage number";
  EXPECT_EQ(enemy.hitCountAll, 1);
}

}  // namespace
