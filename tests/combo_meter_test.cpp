// The combo and rank meter called directly over frames: the grade from the
// gauge, the pop and its sounds, the meter's fade, a dead heroine's gauge,
// the best-combo card's slide, the combo's padding, what shows without the
// companion, and the enemy panel's fade over a freed slot.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "core/sprite_drawing.h"
#include "core/startup.h"
#include "entities/entities.h"
#include "entities/hits.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "kit/kit.h"
#include "play_state.h"
#include "resources/resources.h"
#include "resources/save_files.h"
#include "resources/settings_file.h"
#include "test_support.h"
#include "trace_lines.h"

namespace {

constexpr double kRankMax = 22500;

class ComboMeter : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kit_.ok());
    ASSERT_TRUE(folder_.WritePlainSheets({{7, 512, 512}, {8, 1800, 160}, {38, 512, 512}}));
    ForgetGraphicSlots();
    LoadBootPictures();
    StartCleanPlayState();
    ResetHudState();
    frame = sFrame = 1;
    saveRecord.chapter = 5;
    saveRecord.items[8] = 1;   // the companion
    saveRecord.items[22] = 1;  // and two magic types
    saveRecord.items[14] = 1;
    options_ = configRecord.options[33];
    configRecord.options[33] = 0;
    for (int slot = FIRST_SPAWN_SLOT; slot < ENTITY_SLOTS; ++slot) entityTable[slot] = EntityRecord{};
    EntityRecord& h = entityTable[HEROINE_SLOT];
    h.hp = h.maxHp = 100;
    h.rankMax = kRankMax;
    h.rankGauge = 0;
    h.noticeLevel = 0;
    conversationId = 0;
    comboHitFlash = 0;
    hudBarStackY = 0;
    for (int& cooldown : soundCooldowns) cooldown = 0;
  }
  void TearDown() override {
    SetKitTrace(false);
    configRecord.options[33] = options_;
    eventId = 0;
    bossRushActive = 0;
    for (int& cooldown : soundCooldowns) cooldown = 0;
  }

  // One displayed frame of the meter (mode 1); the sounds it asked for.
  static std::vector<int> MeterFrame() {
    for (int& cooldown : soundCooldowns) cooldown = 0;
    DrawComboMeter(HEROINE_SLOT, 1);
    std::vector<int> played;
    for (int id : {69, 70}) {
      if (soundCooldowns[id] > 0) played.push_back(id);
    }
    sFrame += 1;
    return played;
  }
  static EntityRecord& Heroine() { return entityTable[HEROINE_SLOT]; }
  static void SetGrade(int grade) { Heroine().rankGauge = kRankMax / 9 * grade + 1; }

  ScratchFolder folder_;
  HeadlessKit kit_;
  int options_ = 0;
};

TEST_F(ComboMeter, GradeOfTheGauge) {
  struct Case {
    const char* name;
    double gauge, max;
    int grade;
  } cases[] = {
      {"empty", 0, kRankMax, 0},
      {"just below a ninth", kRankMax / 9 - 0.001, kRankMax, 0},
      {"eight ninths", kRankMax * 8 / 9, kRankMax, 8},
      {"full: nine by the formula, held at MAX", kRankMax, kRankMax, 8},
      {"no maximum yet", 5000, 0, 0},
      {"a negative gauge", -100, kRankMax, 0},
  };
  for (const Case& c : cases) {
    Heroine().rankGauge = c.gauge;
    Heroine().rankMax = c.max;
    EXPECT_EQ(GetRankGrade(), c.grade) << c.name;
  }
}

// A rise plays 69, a fall 70, nothing during an event; a second change while
// the letter still pops is taken in without a sound.
TEST_F(ComboMeter, GradeChangesPopTheLetterWithASound) {
  struct Step {
    int grade;
    int event;
    std::vector<int> sounds;
    double pop;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"a rise", {{0, 0, {}, 1.0}, {2, 0, {69}, 2.33}, {2, 0, {}, 2.06}}},
      {"a fall", {{3, 0, {69}, 2.33}, {3, 0, {}, 2.06}, {3, 0, {}, 1.79}, {3, 0, {}, 1.52}, {3, 0, {}, 1.25},
                  {3, 0, {}, 1.0}, {1, 0, {70}, 2.33}}},
      {"during an event", {{4, 256, {}, 2.33}, {4, 256, {}, 2.06}}},
      {"two changes within four frames", {{2, 0, {69}, 2.33}, {2, 0, {}, 2.06}, {5, 0, {}, 1.79}, {5, 0, {}, 1.52}}},
  };
  for (const Case& c : cases) {
    ResetHudState();
    int k = 0;
    for (const Step& s : c.steps) {
      SetGrade(s.grade);
      eventId = s.event;
      EXPECT_EQ(MeterFrame(), s.sounds) << c.name << ", frame " << k;
      EXPECT_NEAR(rankLetterPop, s.pop, 1e-9) << c.name << ", frame " << k;
      EXPECT_EQ(comboRankShown, s.grade) << c.name << ": the grade is taken every frame";
      ++k;
    }
  }
  eventId = 0;
}

TEST_F(ComboMeter, FadeFollowsTheGaugeAndADeadHeroinesGaugeStaysBelowMax) {
  EntityRecord& h = Heroine();
  h.rankGauge = 100;
  MeterFrame();
  MeterFrame();
  EXPECT_NEAR(h.noticeLevel, 0.2, 1e-12) << "+0.1 per frame while the gauge is above 0";
  h.rankGauge = 0;
  MeterFrame();
  EXPECT_NEAR(h.noticeLevel, 0.05, 1e-12) << "-0.15 once it is empty";
  MeterFrame();
  EXPECT_EQ(h.noticeLevel, 0.0) << "held at 0";
  h.noticeLevel = 1.0;
  h.rankGauge = kRankMax;
  h.hp = 0;
  MeterFrame();
  EXPECT_NEAR(h.noticeLevel, 0.96, 1e-12) << "-0.04 per frame once she is dead";
  EXPECT_EQ(h.rankGauge, kRankMax - 1) << "a dead heroine's gauge stays below the maximum";
  h.rankGauge = -50;
  MeterFrame();
  EXPECT_EQ(h.rankGauge, 0.0) << "nor a negative gauge";
}

// The card eases 1/6 of the gap a frame toward 984 while its timer runs and
// back off screen to 2240 after.
TEST_F(ComboMeter, CardSlidesInForItsTimeAndOut) {
  EXPECT_EQ(comboCardX, 2240) << "off screen at rest";
  DrawComboMeter(HEROINE_SLOT, 0);
  EXPECT_EQ(comboCardX, 2240);
  comboHideTimer = 250;
  std::vector<int> xs;
  for (int i = 0; i < 3; ++i) {
    DrawComboMeter(HEROINE_SLOT, 0);
    xs.push_back(comboCardX);
  }
  EXPECT_EQ(xs, (std::vector<int>{2240 - 1256 / 6, 2031 - 1047 / 6, 1857 - 873 / 6}));
  for (int i = 0; i < 247; ++i) DrawComboMeter(HEROINE_SLOT, 0);
  EXPECT_EQ(comboHideTimer, 0);
  EXPECT_LE(comboCardX, 984 + 5) << "within the last steps of integer easing";
  const int in = comboCardX;
  DrawComboMeter(HEROINE_SLOT, 0);
  EXPECT_EQ(comboCardX, in + (2240 - in) / 6) << "out again once its time is up";
  for (int i = 0; i < 200; ++i) DrawComboMeter(HEROINE_SLOT, 0);
  EXPECT_GE(comboCardX, 2240 - 5);
}

// A combo of 7 reads as three spaces and the digit: the 7 stands in the
// fourth place of the count.
TEST_F(ComboMeter, ComboCountIsPaddedToFourPlaces) {
  EntityRecord& h = Heroine();
  h.combo = 7;
  h.noticeLevel = 1.0;
  SetGrade(2);
  sFrame = 1;  // no second drawing of the count (1 mod 8)
  SetKitTrace(true);
  const std::vector<std::string> lines = TraceSpriteCalls([] { DrawComboMeter(HEROINE_SLOT, 1); });
  // The count of font 38 at (990 + 70, y0 + 20 + bob), 23 apart; '7' is cell 23.
  const std::string seven = "slot=38 src=(448,128 64x64)";
  ASSERT_GE(CountTraceLines(lines, seven), 1);
  int x1 = 0;
  std::sscanf(DrawAfterSelection(lines, seven).c_str(), "DrawImageStretched %d", &x1);
  // Outlined: the first of nine draws sits one pixel off to the left or up.
  EXPECT_NEAR(x1, 990 + 70 + 3 * 23, 1) << DrawAfterSelection(lines, seven);
  EXPECT_EQ(bestCombo, 7) << "the best combo follows";
}

// Without the companion or with one magic type only the enemy panel draws.
TEST_F(ComboMeter, OnlyThePanelWithoutTheCompanionOrASecondMagicType) {
  struct Case {
    const char* name;
    int companion, iceMagic;
    bool meter;
  } cases[] = {
      {"both", 1, 1, true},
      {"no companion", 0, 1, false},
      {"one magic type", 1, 0, false},
  };
  SetKitTrace(true);
  for (const Case& c : cases) {
    saveRecord.items[8] = c.companion;
    saveRecord.items[22] = c.iceMagic;
    saveRecord.items[14] = 0;
    Heroine().combo = 5;
    bestCombo = 0;
    const std::vector<std::string> lines = TraceSpriteCalls([] { DrawComboMeter(HEROINE_SLOT, 1); });
    EXPECT_EQ(CountTraceLines(lines, "slot=8 src=(1147,57 79x24)"), 1) << c.name << ": the panel";
    EXPECT_EQ(CountTraceLines(lines, "slot=8 src=(1599,28 130x10)"), c.meter ? 1 : 0) << c.name << ": the bar frame";
    EXPECT_EQ(bestCombo, c.meter ? 5 : 0) << c.name;
  }
}

// The panel fades in 0.1 a frame while its timer runs and the enemy stands,
// out 0.15 after; an enemy slot freed meanwhile (maximum HP 0) fills nothing.
TEST_F(ComboMeter, EnemyPanelFadesInAndOutAndAFreedSlotFillsNothing) {
  EntityRecord& foe = entityTable[10];
  foe.typeCode = 1100;
  foe.hp = 40;
  foe.hpTrail = 60;
  foe.maxHp = 100;
  enemyPanelEntity = 10;
  enemyPanelTimer = 3;
  SetKitTrace(true);
  std::vector<double> fades;
  std::vector<std::string> lines;
  for (int i = 0; i < 5; ++i) {
    lines = TraceSpriteCalls([] { DrawComboMeter(HEROINE_SLOT, 1); });
    fades.push_back(enemyPanelAlpha);
    if (i == 1) {
      EXPECT_EQ(CountTraceLines(lines, "slot=8 src=(1128,83 43x9)"), 2) << "the trail part, 60 of 100";
      EXPECT_EQ(CountTraceLines(lines, "slot=8 src=(1128,83 29x9)"), 2) << "the HP part, 40 of 100";
    }
  }
  ASSERT_EQ(fades.size(), 5u);
  EXPECT_NEAR(fades[0], 0.1, 1e-12);
  EXPECT_NEAR(fades[2], 0.3, 1e-12);
  EXPECT_NEAR(fades[3], 0.15, 1e-12) << "the timer ran out";
  EXPECT_NEAR(fades[4], 0.0, 1e-12);
  EXPECT_EQ(enemyPanelTimer, 0);

  // The slot freed and cleared while the panel still shows.
  foe = EntityRecord{};
  enemyPanelTimer = 300;
  lines = TraceSpriteCalls([] { DrawComboMeter(HEROINE_SLOT, 1); });
  EXPECT_EQ(CountTraceLines(lines, "slot=8 src=(1147,57 79x24)"), 1);
  EXPECT_EQ(CountTraceLines(lines, "slot=8 src=(1128,83 73x9)"), 1) << "the bar's back only";
  // A slot number out of the table reads as a blank record.
  enemyPanelEntity = 5000;
  lines = TraceSpriteCalls([] { DrawComboMeter(HEROINE_SLOT, 1); });
  EXPECT_EQ(CountTraceLines(lines, "slot=8 src=(1128,83 73x9)"), 1);
}

}  // namespace
