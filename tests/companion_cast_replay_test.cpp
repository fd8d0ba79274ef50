// The companion's casts in the demo area under scripted input: with a full
// cast gauge the heroine casts each of the six magic types in turn; each
// cast lights up, makes its spell's effect, which the effect update runs,
// and ends once its glow has faded.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/frame_dispatcher.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "replay_session.h"
#include "resources/save_files.h"

namespace {

class CastRun {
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
  // One frame holding the action ("" for none), with magic points to spare.
  void Frame(const std::string& action = "") {
    entityTable[0].mp = 4000;
    std::string error;
    const std::string text = action.empty() ? "" : std::to_string(session_.frame()) + " " + action + "\n";
    EXPECT_TRUE(session_.SetScript(text, error)) << error;
    session_.Step(1);
  }

 private:
  ReplaySession session_;
};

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
  CastRun run;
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
