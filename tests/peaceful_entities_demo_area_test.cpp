// The spring and the townsfolk in real play on the demo area: the heroine
// falls onto a spring and is launched; townsfolk turn to face her as she
// passes unless they are told to keep their back turned.
#include <gtest/gtest.h>

#include <string>

#include <algorithm>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "entities/entities.h"
#include "demo_play.h"
#include "replay_session.h"
#include "test_support.h"

TEST(PeacefulEntitiesOnTheDemoArea, ASpringLaunchesHerAndTownsfolkTurnToHer) {
  ReplaySession session;
  ASSERT_TRUE(StartDemoSession(session, DemoSaveBeforeEnemy(), 12));
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  const double floorY = heroine.y;

  // A spring where she stands, and two townsfolk east of her; one of them
  // keeps looking away. Both start facing east, away from her.
  const int spring = SpawnEntity(PROP_TYPE, TruncToInt(heroine.x), TruncToInt(floorY), 4);
  ASSERT_GE(spring, 4);
  entityTable[spring].aiValues[0] = 12;
  int folk[2];
  for (int i = 0; i < 2; ++i) {
    folk[i] = SpawnEntity(1028, TruncToInt(heroine.x + 300 + 100 * i), TruncToInt(floorY), 4);
    ASSERT_GE(folk[i], 4);
    entityTable[folk[i]].facing = 1;
    entityTable[folk[i]].friendly = 0;
  }
  entityTable[folk[1]].aiValues[3] = 1;

  // Drop her from above the spring.
  heroine.y = floorY - 120;
  heroine.ySpeed = 1;
  heroine.air = 2;
  double lowest = heroine.y, highestAfter = 1e9;
  bool pressed = false, launched = false;
  for (int f = 0; f < 90 && !launched; ++f) {
    session.Step(1);
    const double p = entityTable[spring].aiValues[6];
    if (p > 0) pressed = true;
    if (pressed) lowest = std::max(lowest, heroine.y);
    if (p < 0 && heroine.ySpeed < -20) launched = true;
  }
  EXPECT_TRUE(pressed) << "she fell onto the spring";
  ASSERT_TRUE(launched);
  EXPECT_GT(lowest, floorY - 64) << "pressed down into the spring";
  for (int g = 0; g < 5; ++g) {
    session.Step(1);
    highestAfter = std::min(highestAfter, heroine.y);
  }
  EXPECT_LT(highestAfter, floorY - 120) << "thrown high above the floor";

  EXPECT_EQ(entityTable[folk[0]].facing, 0) << "turned west, to her";
  EXPECT_EQ(entityTable[folk[1]].facing, 1) << "keeps its back turned";
  for (int slot : folk) EXPECT_EQ(entityTable[slot].friendly, 1) << slot;
}
