// The heroine's gauge and a boss's bar in play, from the demo's HUD saved
// game (chapter 5, the companion joined, three magic types): the gauge
// follows her HP, boost and the companion's MP, and a boss spawned into the
// fight gets its bar once its time reaches 60.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "demo_play.h"
#include "entities/entities.h"
#include "events/events.h"
#include "hud/hud.h"
#include "kit/kit.h"
#include "replay_session.h"
#include "resources/save_files.h"
#include "test_support.h"

namespace {

int Count(const std::vector<std::string>& lines, const std::string& part) {
  int n = 0;
  for (const std::string& line : lines) n += line.find(part) != std::string::npos ? 1 : 0;
  return n;
}

std::vector<std::string> StepTraced(ReplaySession& session) {
  return TraceSpriteCalls([&] { session.Step(1); });
}

TEST(GaugeInPlay, FollowsHerGaugesAndABossGetsItsBarAt60) {
  ReplaySession session;
  ASSERT_TRUE(StartDemoSession(session, std::string(GAME_DEMO_DIR) + "/replays/hud.sav", 12));
  ASSERT_EQ(gameMode, GAME_MODE_PLAY);
  ASSERT_EQ(saveRecord.chapter, 5);
  ASSERT_GT(saveRecord.items[8], 0) << "the companion has joined";
  ASSERT_GE(CountMagicTypes(-1), 3);
  SetKitTrace(true);
  EntityRecord& heroine = entityTable[HEROINE_SLOT];

  heroine.hitStun = 0;
  heroine.hp = heroine.maxHp / 2;
  heroine.boostGauge = 7200;
  saveRecord.items[33] = 3;
  heroine.mp = heroine.maxMp / 2;
  std::vector<std::string> lines = StepTraced(session);
  const int f = static_cast<int>(static_cast<double>(heroine.hp) * 198 / heroine.maxHp);
  EXPECT_GE(Count(lines, "slot=174 src=(3," + std::to_string(424 - f) + " 50x" + std::to_string(f) + ")"), 2)
      << "the HP layer and its pulse at half";
  EXPECT_EQ(Count(lines, "slot=174 src=(578,6 38x40)"), 7) << "two full cells and an empty one";
  const int w = static_cast<int>(277 * heroine.mp / heroine.maxMp);
  EXPECT_EQ(Count(lines, "slot=174 src=(3,174 " + std::to_string(w) + "x42)"), 3) << "the companion's MP";
  EXPECT_GE(Count(lines, "slot=174 src=(645,14 34x34)"), 3) << "the magic row";

  heroine.hp = heroine.maxHp;
  lines = StepTraced(session);
  EXPECT_GE(Count(lines, "slot=174 src=(3,226 50x198)"), 4) << "full: every layer whole";

  // A boss in a boss battle: no bar before its time reaches 60.
  bossBattle = 1;
  const int slot =
      SpawnEntity(1016, TruncToInt(heroine.x + 400), TruncToInt(heroine.y - 64), FIRST_SPAWN_SLOT);
  ASSERT_GE(slot, FIRST_SPAWN_SLOT);
  EntityRecord& boss = entityTable[slot];
  boss.active = 1;
  boss.boss = 2;
  session.Step(1);  // it sets itself up
  boss.barReady = 0;
  // Its introduction holds its time below 60 (no scene runs it on): no bar.
  auto barShown = [&] {
    const std::vector<std::string> drawn = StepTraced(session);
    // The boss bar, or the centred bar of a boss-class enemy.
    return Count(drawn, "slot=174 src=(3,59 557x61)") + Count(drawn, "slot=8 src=(0,26 500x29)") > 0;
  };
  for (int i = 0; i < 20; ++i) {
    heroine.hp = heroine.maxHp;
    ASSERT_LE(boss.time, 59);
    EXPECT_FALSE(barShown()) << "at time " << boss.time;
  }
  // Its scene over, the time reaches 60: the bar shows from the next frame.
  boss.time = 60;
  heroine.hp = heroine.maxHp;
  EXPECT_TRUE(barShown());
  SetKitTrace(false);
  bossBattle = 0;
}

}  // namespace
