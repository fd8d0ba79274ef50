// The companion in the demo area under scripted input: she follows the
// heroine, fires in each of the six magic types, releases a charged shot
// with her rings drawn around her, and collects a money drop; with a full
// cast gauge the heroine casts each of the six magic types in turn, and
// each cast lights up, makes its spell's effect, which the effect update
// runs, and ends once its glow has faded.
#include <gtest/gtest.h>

#include <algorithm>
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
    // A story under way: no opening starts, no first help card comes.
    record.chapter = 3;
    record.playTime = 3600;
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

// The oldest of the heroine's effects of the type (and visual, when given).
int OldestOf(int type, int visual) {
  int oldest = -1;
  for (int i = 0; i < NO_EFFECT; ++i) {
    const EffectRecord& e = effectTable[i];
    if (e.type != type || e.owner != 0 || (visual > 0 && e.visual != visual)) continue;
    oldest = std::max(oldest, e.age);
  }
  return oldest;
}

TEST(CompanionCastReplay, EachMagicTypeCastsRunsAndEndsInTheDemoArea) {
  CompanionRun run;
  ASSERT_TRUE(run.Start());
  EntityRecord& h = entityTable[0];
  run.Frame();
  ASSERT_NE(FindEffectOfTypeAndOwner(EFFECT_COMPANION, 0), NO_EFFECT);

  // Each magic type's spell effect and its first beat.
  struct Spell {
    int magicType, type, visual, beat;
  };
  for (const Spell& s : {Spell{0, 39, 9, 90}, Spell{1, 43, 60, 70}, Spell{2, 45, 63, 88}, Spell{3, 44, 62, 78},
                         Spell{4, 13, 70, 57}, Spell{5, 3, 3, 150}}) {
    SCOPED_TRACE(s.magicType);
    h.magicType = s.magicType;
    h.castGauge = h.castGaugeMax;
    run.Frame("BOOST");
    ASSERT_GT(h.castTimer, 0) << "the cast began";
    h.castTimer = std::max(h.castTimer, s.beat - 10);  // each frame is dear under the sanitizers
    // Its spell appears and runs under the effect update.
    int age = -1;
    for (int f = 0; f < 200 && age < 2 && h.castTimer > 0; ++f) {
      run.Frame();
      age = std::max(age, OldestOf(s.type, s.visual));
    }
    EXPECT_GE(age, 2) << "the spell's effect ran";
    EXPECT_GT(h.lightLevel, 10);
    EXPECT_GT(h.glowAlpha, 100);
    // On to the end of the cast (the duration and the full fade are
    // counted call by call elsewhere): past its beats the glow fades away.
    h.castTimer = 2000;
    h.glowAlpha = 60;
    for (int f = 0; f < 100 && h.castTimer > 0; ++f) run.Frame();
    EXPECT_EQ(h.castTimer, 0) << "the cast ended";
    EXPECT_LE(h.glowAlpha, 5);
    run.Frame();
  }
}

}  // namespace
