// The event light show in real play on the demo area: sparks thrown out
// from the scene's target point gather back on it, the core glow stays, and
// all of it but the closing flash goes out when the scene's clock reaches
// 1561. The scene's clock is set by the test and counted by the director:
// the scene runs as one of the events with the empty case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "demo_play.h"
#include "replay_session.h"
#include "test_support.h"

namespace {

int CountPattern(int pattern) {
  int n = 0;
  for (int i = 0; i < NO_EFFECT; ++i) n += effectTable[i].type == EFFECT_PATTERN && effectTable[i].pattern == pattern;
  return n;
}

TEST(EventLightShowInPlay, SparksGatherOnTheTargetPointAndTheShowEndsAt1561) {
  ReplaySession session;
  ASSERT_TRUE(StartDemoSession(session, DemoSaveAtStart(), 12));
  const EntityRecord& heroine = entityTable[HEROINE_SLOT];
  targetPoint = {heroine.x, heroine.y - 100};
  eventId = 291;
  eventTime = 999;  // the director's step makes it 1000 before the effects move

  EffectArgs spark;
  spark.owner = HEROINE_SLOT;
  spark.x = targetPoint.x;
  spark.y = targetPoint.y;
  spark.type = EFFECT_PATTERN;
  spark.visual = 118;
  spark.layer = 4;
  spark.pattern = 370020;
  for (int k = 0; k < 12; ++k) {
    spark.angle = 30 * k;
    spark.size = 0.7 + 0.1 * k;
    ASSERT_GE(Spawn(spark), 0);
  }
  EffectArgs glow = spark;
  glow.pattern = 370021;
  glow.life = 1;
  ASSERT_GE(Spawn(glow), 0);
  EffectArgs flash = spark;
  flash.pattern = 370024;
  flash.speed = 4;
  ASSERT_GE(Spawn(flash), 0);

  // One frame: the sparks leap 512..896 px away.
  session.Step(1);
  double nearest = 1e9;
  for (int i = 0; i < NO_EFFECT; ++i) {
    const EffectRecord& e = effectTable[i];
    if (e.type == EFFECT_PATTERN && e.pattern == 370020) {
      nearest = std::min(nearest, PointDistance(e.x, e.y, targetPoint.x, targetPoint.y));
    }
  }
  EXPECT_GE(nearest, 511);

  // Then they ease back onto the point and fade there.
  session.Step(200);
  for (int i = 0; i < NO_EFFECT; ++i) {
    const EffectRecord& e = effectTable[i];
    if (e.type == EFFECT_PATTERN && e.pattern == 370020) {
      EXPECT_LT(PointDistance(e.x, e.y, targetPoint.x, targetPoint.y), 128) << i;
      EXPECT_LT(e.life, 255) << "fading near the point";
    }
  }
  EXPECT_EQ(CountPattern(370021), 1) << "the core glow is held";
  EXPECT_EQ(CountPattern(370024), 0) << "the closing flash outlived its own fade";

  // The scene's clock reaches 1561: the show goes out in that frame.
  EffectArgs lateFlash = flash;
  ASSERT_GE(Spawn(lateFlash), 0);
  eventTime = 1559;
  session.Step(1);
  EXPECT_EQ(CountPattern(370021), 1);
  ASSERT_EQ(eventTime, 1560);
  session.Step(1);
  EXPECT_EQ(CountPattern(370021), 0);
  EXPECT_EQ(CountPattern(370020), 0);
  EXPECT_EQ(CountPattern(370024), 1) << "the closing flash ends by its own fade";
  eventId = 0;
}

}  // namespace
