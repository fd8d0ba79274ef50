// The companion in the demo area under scripted input: she follows the
// heroine, fires in each of the six magic types, releases a charged shot
// with her rings drawn around her, and collects a money drop.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/frame_dispatcher.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "replay_session.h"
#include "resources/save_files.h"

namespace {

class CompanionRun {
 public:
  bool Start() {
    SaveRecord record{};
    record.version = SAVE_VERSION;
    record.area = 8;
    record.playerX = 320;
    record.playerY = 1984;
    record.playerType = 1;
    record.hp = 50;
    record.facing = 1;
    record.difficulty = 2;
    record.items[8] = 1;  // the companion
    ReplaySetup setup;
    setup.dataFolder = GAME_DEMO_DIR;
    setup.saveRecord = &record;
    std::string error;
    if (!session_.Start(setup, error)) {
      ADD_FAILURE() << error;
      return false;
    }
    for (int f = 0; f < 300 && (modeTimer < 20 || entityTable[0].air > 1); ++f) session_.Step(1);
    return modeTimer >= 20;
  }
  // One frame holding the action ("" for none), with magic points and shot
  // ammunition to spare.
  void Frame(const std::string& action = "") {
    entityTable[0].mp = 4000;
    entityTable[0].shotAmmo = 1000;
    entityTable[0].shotReload = 0;
    std::string error;
    const std::string text = action.empty() ? "" : std::to_string(session_.frame()) + " " + action + "\n";
    EXPECT_TRUE(session_.SetScript(text, error)) << error;
    session_.Step(1);
  }

 private:
  ReplaySession session_;
};

// Whether an effect of the heroine's of that type and visual is alive.
bool HasShot(int type, int visual) {
  for (int i = 0; i < NO_EFFECT; ++i) {
    const EffectRecord& e = effectTable[i];
    if (e.type == type && e.visual == visual && e.owner == 0) return true;
  }
  return false;
}

TEST(CompanionReplay, FollowsFiresReleasesAndCollectsInTheDemoArea) {
  CompanionRun run;
  ASSERT_TRUE(run.Start());
  const EntityRecord& h = entityTable[0];
  run.Frame();
  const int slot = FindEffectOfTypeAndOwner(EFFECT_COMPANION, 0);
  ASSERT_NE(slot, NO_EFFECT) << "the heroine's step made her";
  const EffectRecord& c = effectTable[slot];
  // Each frame is dear under the sanitizers: wait only until she has
  // settled beside the heroine (she eases 1/10 of the way a step).
  auto settled = [&] { return std::fabs(c.x - (h.x - 70)) <= 3 && std::fabs(c.y - (h.y - 128.0 / 3)) <= 10; };
  for (int f = 1; f < 40 && !settled(); ++f) run.Frame();
  EXPECT_NEAR(c.x, h.x - 70, 3) << "behind the heroine";
  EXPECT_NEAR(c.y, h.y - 128.0 / 3, 10) << "above her";

  struct Shot {
    int magicType, type, visual;
  };
  for (const Shot& s : {Shot{0, 13, 10}, Shot{1, 37, 52}, Shot{2, 13, 65}, Shot{3, 13, 68}, Shot{4, 13, 71},
                        Shot{5, 13, 100}}) {
    SCOPED_TRACE(s.magicType);
    entityTable[0].magicType = s.magicType;
    run.Frame("SHOOT");
    bool seen = HasShot(s.type, s.visual);
    for (int f = 0; f < 35 && !seen; ++f) {
      run.Frame();
      seen = HasShot(s.type, s.visual);
    }
    EXPECT_TRUE(seen);
    run.Frame();
  }

  // A full charge: her rings are drawn, and the release fires.
  entityTable[0].magicType = 0;
  bool ringsDrawn = false;
  for (int f = 0; f < 30 && h.shoot < 300; ++f) run.Frame("SHOOT");
  ASSERT_GE(h.shoot, 300) << "the charge started";
  entityTable[0].shoot = 380;  // most of the way up
  for (int f = 0; f < 5; ++f) {
    run.Frame("SHOOT");
    ringsDrawn = ringsDrawn || c.fvals[2] > 0;
  }
  EXPECT_TRUE(ringsDrawn);
  EXPECT_GE(h.shoot, 370);
  run.Frame();
  EXPECT_TRUE(HasShot(16, 10)) << "the charged shot";
  EXPECT_EQ(h.shoot, -2015);

  // A money drop spirals in to her.
  const int money = saveRecord.en;
  EffectArgs drop;
  drop.x = c.x + 120;
  drop.y = c.y;
  drop.size = 2.0;
  drop.speed = 8;
  drop.angle = 180;
  drop.life = 128;
  drop.type = 66;
  drop.visual = 99;
  drop.layer = 4;
  ASSERT_GE(Spawn(drop), 0);
  for (int f = 0; f < 300 && saveRecord.en == money; ++f) run.Frame();
  EXPECT_GT(saveRecord.en, money);
}

}  // namespace
