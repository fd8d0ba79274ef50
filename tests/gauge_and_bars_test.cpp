// The heroine's gauge, the boost cells and the health bars as the kit draws
// them: the hit shake and its draws, what each kind of play shows, the fills
// at their edges, the stacking of the bars, the boss bar's pulse, the
// boss-rush pair, the name plates and portraits.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "core/startup.h"
#include "core/text_drawing.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "kit/kit.h"
#include "picture_files.h"
#include "play_state.h"
#include "resources/resources.h"
#include "resources/save_files.h"
#include "resources/settings_file.h"
#include "resources/text_tables.h"
#include "test_support.h"
#include "world/world.h"

namespace {

class GaugeAndBars : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kit_.ok());
    ASSERT_TRUE(folder_.WritePlainSheets({{7, 512, 768},
                                          {8, 512, 300},
                                          {12, 512, 160},
                                          {169, 760, 190},
                                          {170, 512, 768},
                                          {171, 1024, 250},
                                          {174, 800, 430},
                                          {183, 512, 768},
                                          {184, 256, 128}}));
    folder_.Write("pack/gfx/sys/box.png", EncodePngBytes(256, 16, std::vector<std::uint8_t>(256 * 16 * 4, 255)));
    ForgetGraphicSlots();
    LoadBootPictures();
    StartCleanPlayState();
    frame = sFrame = 1;
    drawSubStep = 1;
    options_[0] = configRecord.options[31];
    options_[1] = configRecord.options[32];
    configRecord.options[31] = 1;  // the difficulty name shows
    configRecord.options[32] = 0;  // the bars are not switched off
    std::memcpy(names_, characterNames, sizeof names_);
    saveRecord.chapter = 5;
    for (int slot = FIRST_SPAWN_SLOT; slot < ENTITY_SLOTS; ++slot) entityTable[slot] = EntityRecord{};
    hudBarStackY = 0;
    EntityRecord& h = entityTable[HEROINE_SLOT];
    h.hp = h.maxHp = h.hpTrail = h.hpTrail2 = 100;
    hudShownHp = 100;
    SetKitTrace(true);
  }
  void TearDown() override {
    SetKitTrace(false);
    ClearRandomIntQueue();
    configRecord.options[31] = options_[0];
    configRecord.options[32] = options_[1];
    std::memcpy(characterNames, names_, sizeof names_);
    bossRushActive = bossRushKind = missionActive = 0;
    companionMode = 0;
    drawUnscaled = 0;
  }

  // The draw that follows the first selection of a source ("slot=S src=(x,y wxh)").
  static std::string DrawOf(const std::vector<std::string>& lines, const std::string& source) {
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
      if (lines[i].find(source) != std::string::npos && lines[i + 1].rfind("DrawImage", 0) == 0) return lines[i + 1];
    }
    return "none of " + source;
  }
  static int Count(const std::vector<std::string>& lines, const std::string& part) {
    int n = 0;
    for (const std::string& line : lines) n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
  }
  // The glyphs drawn from a sprite font in the order drawn, outlines left
  // out (each outlined glyph is drawn eight times in the outline first).
  static std::string TextOf(const std::vector<std::string>& lines, int fontSlot, int outline) {
    std::string text;
    const std::string head = "SelectSpriteSource slot=" + std::to_string(fontSlot) + " src=(";
    int seen = 0;
    for (const std::string& line : lines) {
      if (line.rfind(head, 0) != 0) continue;
      int x = 0, y = 0;
      std::sscanf(line.c_str() + head.size(), "%d,%d", &x, &y);
      if (outline > 0 && ++seen % 9 != 0) continue;
      text += static_cast<char>(32 + x / 64 + 8 * (y / 64));
    }
    return text;
  }
  // The rectangle of a stretched draw ("x1 y1 x2 y2").
  static std::string Rect(const std::string& draw) {
    const std::string head = "DrawImageStretched ";
    if (draw.rfind(head, 0) != 0) return "not stretched: " + draw;
    return draw.substr(head.size(), draw.find(" t=") - head.size());
  }

  // A boss-class entity in a slot, its bar ready to show.
  static EntityRecord& PlaceFoe(int slot, int type, int variant, int boss) {
    EntityRecord& e = entityTable[slot];
    e.active = 1;
    e.typeCode = type;
    e.id = variant;
    e.boss = boss;
    e.time = 60;
    e.hp = e.maxHp = e.hpTrail = e.hpTrail2 = 1000;
    e.barOffset = -128;
    return e;
  }

  ScratchFolder folder_;
  HeadlessKit kit_;
  int options_[2] = {};
  char names_[191][TEXT_ROW_BYTES] = {};
};

// The bars of one displayed frame: the frame prologue empties the stack first.
void DrawBarsOfAFrame() {
  hudBarStackY = 0;
  DrawHealthBars();
}

constexpr const char* kHpBacking = "slot=174 src=(3,226 50x198)";

TEST_F(GaugeAndBars, HitStunShakesTheGaugeByItsDraws) {
  struct Case {
    const char* name;
    int hitStun;
    std::vector<int> queued;  // sizes x and y, then the two signs
    const char* backing;      // the HP bar's rectangle
  } const cases[] = {
      {"stun 1: x left, y down", 1, {1, 1, 0, 0}, "18 472 58 631"},
      {"stun 1: x right, y up", 1, {1, 1, 1, 1}, "20 470 60 629"},
      {"stun 3: the full seven", 3, {7, 7, 1, 0}, "26 478 66 637"},
      {"no stun: still", 0, {}, "19 471 59 630"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    entityTable[HEROINE_SLOT].hitStun = c.hitStun;
    for (int r : c.queued) QueueRandomIntResult(r);
    QueueRandomIntResult(99);  // must stay unread: the gauge draws exactly four
    const std::vector<std::string> lines = TraceSpriteCalls([] { DrawPlayerGauge(); });
    EXPECT_EQ(QueuedRandomIntResults(), 1);
    ClearRandomIntQueue();
    EXPECT_EQ(Rect(DrawOf(lines, kHpBacking)), c.backing);
  }
  // At stun 1 the size draws give 1 whatever the generator holds; at stun 3
  // they stay within seven pixels.
  for (int stun : {1, 3}) {
    entityTable[HEROINE_SLOT].hitStun = stun;
    for (int i = 0; i < 40; ++i) {
      int x1 = 0, y1 = 0;
      std::sscanf(Rect(DrawOf(TraceSpriteCalls([] { DrawPlayerGauge(); }), kHpBacking)).c_str(), "%d %d", &x1, &y1);
      const int limit = stun == 1 ? 1 : 7;
      EXPECT_TRUE(x1 - 19 >= -limit && x1 - 19 <= limit && x1 != 19) << stun << ": " << x1;
      EXPECT_TRUE(y1 - 471 >= -limit && y1 - 471 <= limit && y1 != 471) << stun << ": " << y1;
    }
  }
}

TEST_F(GaugeAndBars, KindOfPlayDecidesWhatTheCornerShows) {
  // Chapter 4: the difficulty label and no gauge.
  saveRecord.chapter = 4;
  saveRecord.items[30] = 1;  // the label's town progress cells show
  std::vector<std::string> lines = TraceSpriteCalls([] { DrawPlayerGauge(); });
  EXPECT_EQ(Count(lines, "slot=174"), 0);
  EXPECT_GT(Count(lines, "slot=12 "), 0) << "the difficulty label";
  // Boss rush: the time wraps its hours, the title names the running difficulty.
  saveRecord.chapter = 5;
  bossRushActive = 1;
  bossRushKind = 1;
  saveRecord.playTime = 216000 + 5 * 3600;
  saveRecord.difficulty = 99;  // out of range in the save: read as the held difficulty
  lines = TraceSpriteCalls([] { DrawPlayerGauge(); });
  EXPECT_EQ(Count(lines, "slot=174"), 0);
  std::string expected = std::string("TIME05:00.00BOSSRUSHEXTEND-");
  for (const char* p = difficultyNames[GetDifficulty()]; *p; ++p) {
    if (*p != ' ') expected += *p;
  }
  const std::string text = TextOf(lines, 7, 2);
  EXPECT_EQ(text.substr(0, expected.size()), expected);
  saveRecord.playTime = 59;  // hundredths: trunc(59 x 1.666...)
  EXPECT_EQ(TextOf(TraceSpriteCalls([] { DrawPlayerGauge(); }), 7, 2).substr(0, 12), "TIME00:00.98");
  // A mission: nothing of the gauge.
  bossRushActive = 0;
  missionActive = 1;
  EXPECT_EQ(Count(TraceSpriteCalls([] { DrawPlayerGauge(); }), "slot=174"), 0);
  // The warp screen: nothing at all.
  missionActive = 0;
  warpMenuOpen = 1;
  EXPECT_TRUE(TraceSpriteCalls([] { DrawPlayerGauge(); }).empty());
  warpMenuOpen = 0;
}

TEST_F(GaugeAndBars, BoostCellsFillByThe3600AndStopOffScreen) {
  struct Case {
    const char* name;
    int cells, gauge;
    int wholeCellDraws;  // the empty cell, the full fill and the full cell's glow share one source
    int partialFills;
  } const cases[] = {
      {"exactly 7200 fills two cells, the third empty", 3, 7200, 7, 0},
      {"7290 starts the third", 3, 7290, 7, 1},
      {"nothing owned", 0, 99999, 0, 0},
      {"a saved count far beyond the screen", INT_MAX, 0, 19, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    saveRecord.items[33] = c.cells;
    entityTable[HEROINE_SLOT].boostGauge = c.gauge;
    const std::vector<std::string> lines = TraceSpriteCalls([] { DrawBoostCells(61, 563, 0.8, 0); });
    EXPECT_EQ(Count(lines, "slot=174 src=(578,6 38x40)"), c.wholeCellDraws);
    EXPECT_EQ(Count(lines, "slot=174 src=(578,") - Count(lines, "slot=174 src=(578,6 38x40)"), c.partialFills);
  }
  // The horizontal row of the boss-rush bars also ends at the screen edge.
  saveRecord.items[33] = INT_MAX;
  EXPECT_LE(Count(TraceSpriteCalls([] { DrawBoostCells(433, 98, 1.064, 1); }), "src=(578,6 38x40)"), 30);
}

TEST_F(GaugeAndBars, CompanionBlockAndMagicRowFollowTheCompanion) {
  saveRecord.items[8] = 1;
  saveRecord.items[22] = saveRecord.items[14] = saveRecord.items[25] = 1;
  EntityRecord& h = entityTable[HEROINE_SLOT];
  h.mp = 50;
  h.maxMp = 100;
  struct Case {
    const char* name;
    int mode;
    double maxMp;
    bool row, block;
    int mpFills;
  } const cases[] = {
      {"joined", 0, 100, true, true, 3},
      {"companion away", 1, 100, false, false, 0},
      {"no maximum yet: empty bar, no row", 0, 0, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    companionMode = c.mode;
    h.maxMp = c.maxMp;
    const std::vector<std::string> lines = TraceSpriteCalls([] { DrawPlayerGauge(); });
    EXPECT_EQ(Count(lines, "slot=174 src=(645,14 34x34)") >= CountMagicTypes(-1), c.row);
    EXPECT_EQ(Count(lines, "slot=184 src=(139,24 103x84)"), c.block ? 1 : 0);
    EXPECT_EQ(Count(lines, "slot=174 src=(3,174 138x42)"), c.mpFills);
    EXPECT_EQ(Count(lines, "slot=174 src=(3,174 277x42)"), c.block ? 1 : 0);
  }
}

TEST_F(GaugeAndBars, HpLayersFillFromTheBottomAndNeverMirror) {
  EntityRecord& h = entityTable[HEROINE_SLOT];
  struct Case {
    const char* name;
    int hp, maxHp;
    const char* hpSource;
  } const cases[] = {
      {"half", 50, 100, "slot=174 src=(3,325 50x99)"},
      {"full", 100, 100, "slot=174 src=(3,226 50x198)"},
      {"below zero at death", -40, 100, nullptr},
      {"above the maximum", 300, 100, "slot=174 src=(3,226 50x198)"},
      {"no maximum", 50, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    h.hp = hudShownHp = h.hpTrail = h.hpTrail2 = c.hp;
    h.maxHp = c.maxHp;
    const std::vector<std::string> lines = TraceSpriteCalls([] { DrawPlayerGauge(); });
    // The backing always; the trail, shown HP, HP and pulse layers as filled.
    EXPECT_EQ(Count(lines, "slot=174 src=(3,") - 1, c.hpSource ? 4 : 0);
    if (c.hpSource) {
      EXPECT_GE(Count(lines, c.hpSource), 4);
    }
  }
}

TEST_F(GaugeAndBars, CentredBarsStackAndOnlyTheDrawingSubStepGrowsTheStack) {
  PlaceFoe(4, 1020, 0, 1).barOffset = 15;
  PlaceFoe(5, 1020, 0, 1).barOffset = 46;
  hudBarStackY = 0;
  std::vector<std::string> lines = TraceSpriteCalls(DrawBarsOfAFrame);
  EXPECT_EQ(hudBarStackY, 62);
  EXPECT_EQ(entityTable[4].barOffset, 15);
  EXPECT_EQ(entityTable[5].barOffset, 46);
  std::vector<int> tops;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i].find("slot=8 src=(0,26 500x29)") == std::string::npos) continue;
    int x1 = 0, y1 = 0;
    std::sscanf(Rect(lines[i + 1]).c_str(), "%d %d", &x1, &y1);
    tops.push_back(y1);
  }
  EXPECT_EQ(tops, (std::vector<int>{15, 46}));
  EXPECT_EQ(drawUnscaled, 0) << "the flag is cleared after the bar";
  // Outside the drawing sub-step the bars still move but take no height.
  drawSubStep = 0;
  hudBarStackY = 0;
  entityTable[4].barOffset = -128;
  DrawHealthBars();
  EXPECT_EQ(hudBarStackY, 0);
  EXPECT_NEAR(entityTable[4].barOffset, -128 + 143.0 / 7, 1e-9) << "a seventh of the way to 15";
  // Type 1037 in background 9 only takes its room.
  drawSubStep = 1;
}

TEST_F(GaugeAndBars, BossBarShowsFromTime60AndPulsesByHp) {
  EntityRecord& boss = PlaceFoe(4, 1020, 0, 2);
  constexpr const char* kFrame = "slot=174 src=(3,59 557x61)";
  auto bossBarDraws = [] { return TraceSpriteCalls(DrawBarsOfAFrame); };
  boss.time = 59;
  EXPECT_EQ(Count(bossBarDraws(), kFrame), 0);
  boss.time = 60;
  EXPECT_EQ(Count(bossBarDraws(), kFrame), 2);
  boss.time = 0;
  boss.barReady = 1;
  hudBarStackY = 0;
  const std::vector<std::string> lines = bossBarDraws();
  EXPECT_EQ(Count(lines, kFrame), 2);
  EXPECT_EQ(hudBarStackY, 74);
  // The bar's right end at F + 45 (F = 1280 - 118.6 truncated), bottom-right.
  EXPECT_EQ(Rect(DrawOf(lines, "slot=174 src=(3,4 557x55)")), "649 660 1206 715");

  // The strong pulse (blend 13) of the HP layer.
  struct Case {
    const char* name;
    int hp, ready, stagger, sframe;
    int param;
  } const cases[] = {
      {"full HP: speed 3", 1000, 1, 0, 7, static_cast<int>(SineWave(60, 7, 3) + 70)},
      {"a quarter: speed 15", 250, 1, 0, 7, static_cast<int>(SineWave(60, 7, 15) + 70)},
      {"bar not ready", 1000, 0, 0, 7, 70},
      {"staggered", 1000, 1, 3, 7, 100},
      {"staggered on a fifth frame", 1000, 1, 3, 10, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boss.hp = c.hp;
    boss.barReady = static_cast<std::uint8_t>(c.ready);
    boss.time = 60;
    boss.staggerTimer = c.stagger;
    sFrame = c.sframe;
    const std::string needle = "blend=13," + std::to_string(c.param) + " ";
    const std::vector<std::string> draws = bossBarDraws();
    int found = 0;
    for (const std::string& line : draws) found += line.find("blend=13,") != std::string::npos ? 1 : 0;
    EXPECT_EQ(found, 1);
    EXPECT_EQ(Count(draws, needle), 1) << needle;
  }
  EXPECT_DOUBLE_EQ(GetHpRatio(4), 1.0);
}

TEST_F(GaugeAndBars, BossBarOrbsPortraitsAndNames) {
  GetEntityLevel(4);
  std::snprintf(characterNames[20], TEXT_ROW_BYTES, "Warden");
  std::snprintf(characterNames[35], TEXT_ROW_BYTES, "Twin");
  std::snprintf(characterNames[22], TEXT_ROW_BYTES, "Seer");
  std::snprintf(characterNames[40], TEXT_ROW_BYTES, "Golem");
  struct Case {
    const char* name;
    int type, variant, flag415;
    const char* plate;  // without spaces and the level
    bool portrait;
  } const cases[] = {
      {"plain", 1020, 0, 0, "Warden", true},
      {"after event 415", 1020, 0, 1, "Warden?", true},
      {"event 415 stored as 2", 1020, 0, 2, "Warden", true},
      {"numbered form", 1035, 2, 1, "TwinIII", true},
      {"companion's second form", 1014, 5, 0, "TwinII", true},
      {"fixed question", 1022, 5, 0, "Seer?", true},
      {"a type without a portrait cell", 1040, 0, 0, "Golem", false},
      {"a type beyond the name table", 1999, 0, 0, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlaceFoe(4, c.type, c.variant, 2);
    saveRecord.eventFlags[415 - 256] = c.flag415;
    const std::vector<std::string> lines = TraceSpriteCalls(DrawBarsOfAFrame);
    const std::string level = "Lv." + std::to_string(GetEntityLevel(4));
    EXPECT_EQ(TextOf(lines, 170, 2), std::string(c.plate) + level);
    EXPECT_EQ(Count(lines, "slot=171 "), c.portrait ? 1 : 0);
  }
  saveRecord.eventFlags[415 - 256] = 0;
  // Type 1011 shows an orb per phase left: three at aiValues[11] = 2.
  PlaceFoe(4, 1011, 0, 2).aiValues[11] = 2;
  EXPECT_EQ(Count(TraceSpriteCalls(DrawBarsOfAFrame), "slot=8 src=(0,81 69x66)"), 9);
  entityTable[4].aiValues[11] = -1e9;  // the row stops at the screen edge
  EXPECT_LT(Count(TraceSpriteCalls(DrawBarsOfAFrame), "slot=8 src=(0,81 69x66)"), 3 * 80);
}

TEST_F(GaugeAndBars, BossRushPairMirrorsTheHeroine) {
  bossRushActive = 1;
  bossRushKind = 0;
  entityTable[HEROINE_SLOT].typeCode = 1;
  PlaceFoe(4, 1020, 0, 2);
  saveRecord.items[33] = 2;
  hudBarStackY = 0;
  const std::vector<std::string> lines = TraceSpriteCalls(DrawBarsOfAFrame);
  EXPECT_EQ(hudBarStackY, 2 * 59);
  // The heroine's frame back reaches left from x 570, the boss's right from 710.
  EXPECT_EQ(Rect(DrawOf(lines, "slot=169 src=(7,6 745x60)")), "570 68 -26 116");
  const std::string heroinePortrait = DrawOf(lines, "slot=171 src=(0,0 250x250)");
  EXPECT_EQ(heroinePortrait.rfind("DrawImageRotated 46 43 ", 0), 0u) << heroinePortrait;
  EXPECT_NE(heroinePortrait.find("turn=1"), std::string::npos);
  EXPECT_EQ(Count(lines, "slot=174 src=(578,6 38x40)"), 2) << "her two boost cells in a row";
  // The third variant: her HP line instead of the bar.
  bossRushKind = 2;
  entityTable[HEROINE_SLOT].hpTrail2 = 77;
  const std::vector<std::string> girl = TraceSpriteCalls(DrawBarsOfAFrame);
  EXPECT_EQ(TextOf(girl, 170, 2).substr(0, 15), "REVEDUGIRLHP:77");
}

TEST_F(GaugeAndBars, DefeatedCentredBarSlidesOffAndStops) {
  EntityRecord& foe = PlaceFoe(5, 1020, 0, 1);
  foe.defeat = 1;
  arenaState = 0;
  std::vector<int> steps;
  for (int i = 0; i < 300; ++i) {
    DrawHealthBars();
    if (i < 5) steps.push_back(foe.idleFrames);
  }
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 5, 7}));
  const int settled = foe.idleFrames;
  EXPECT_GT(settled, screenWidth) << "off screen";
  DrawHealthBars();
  EXPECT_EQ(foe.idleFrames, settled) << "it stops growing once off screen";
  // A defeated entity shows no bar while an arena fight is over.
  arenaState = -1;
  EXPECT_TRUE(TraceSpriteCalls(DrawBarsOfAFrame).empty());
  arenaState = 0;
}

TEST_F(GaugeAndBars, TypeEmblemDrawsTheStyleInItsRing) {
  const std::vector<std::string> lines = TraceSpriteCalls([] { DrawTypeEmblem(1020, 100, 50, 1.0); });
  const int style = GetTypeColour(1020, 3);
  EXPECT_EQ(Count(lines, "slot=8 src=(" + std::to_string(style * 94) + ",189 94x94)"), 1);
  EXPECT_EQ(Rect(DrawOf(lines, "slot=8 src=(0,82 106x106)")), "100 50 206 156");
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("blend=2,96"), std::string::npos) << lines.back();
}

// ---- reference pictures, on the demo's sheets ----

class GaugePictures : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kit_.ok());
    ASSERT_TRUE(EnterDemoPictures(folder_));
    StartCleanPlayState();
    frame = sFrame = 1;
    drawSubStep = 1;
    option32_ = configRecord.options[32];
    configRecord.options[32] = 0;  // the bars are not switched off
    std::memcpy(names_, characterNames, sizeof names_);
    std::snprintf(characterNames[12], TEXT_ROW_BYTES, "Warden");
    std::snprintf(characterNames[16], TEXT_ROW_BYTES, "Diver");
    std::snprintf(characterNames[49], TEXT_ROW_BYTES, "Heroine");
    saveRecord.chapter = 5;
    saveRecord.playTime = 216000 + 5 * 3600 + 7 * 60 + 30;
    for (int slot = FIRST_SPAWN_SLOT; slot < ENTITY_SLOTS; ++slot) entityTable[slot] = EntityRecord{};
    EntityRecord& h = entityTable[HEROINE_SLOT];
    h.typeCode = 1;
    h.maxHp = 100;
    h.hp = 45;
    h.hpTrail = 70;
    h.hpTrail2 = 85;
    hudShownHp = 60;
    saveRecord.items[33] = 2;
    h.boostGauge = 5400;  // one cell full, the second half full
    SetKitTrace(false);
  }
  void TearDown() override {
    configRecord.options[32] = option32_;
    std::memcpy(characterNames, names_, sizeof names_);
    bossRushActive = bossRushKind = 0;
    drawUnscaled = 0;
  }
  static void ClearScreen() {
    SetClearColour(40, 40, 60);
    ClearRenderTarget();
  }
  static EntityRecord& PlaceFoe(int slot, int type, int boss) {
    EntityRecord& e = entityTable[slot];
    e.active = 1;
    e.typeCode = type;
    e.boss = boss;
    e.time = 60;
    e.barReady = 1;
    e.maxHp = 1000;
    e.hp = 550;
    e.hpTrail = 700;
    e.hpTrail2 = 800;
    return e;
  }
  static void ExpectPicture(const char* name) {
    ExpectLikeReferencePicture(std::string("gauge_and_bars/") + name, 1280 / 8, 720 / 8,
                               ShrinkBackBuffer(1280, 720, 8));
  }

  HeadlessKit kit_;
  ScratchFolder folder_;
  int option32_ = 0;
  char names_[191][TEXT_ROW_BYTES] = {};
};

TEST_F(GaugePictures, GaugeBarsAndBossRushPairMatchTheirReferences) {
  // The whole gauge: the companion has joined with three magic types.
  saveRecord.items[8] = 1;
  saveRecord.items[22] = saveRecord.items[14] = 1;
  EntityRecord& h = entityTable[HEROINE_SLOT];
  h.mp = 40;
  h.maxMp = 100;
  h.magicType = 1;
  ASSERT_EQ(CountMagicTypes(-1), 3);
  ClearScreen();
  DrawPlayerGauge();
  ExpectPicture("gauge");

  // A boss's bar at the bottom right under a centred bar settled at the top.
  PlaceFoe(4, 1012, 2);
  PlaceFoe(5, 1016, 1).barOffset = 74 + 15;
  ClearScreen();
  hudBarStackY = 0;
  DrawHealthBars();
  ExpectPicture("boss_and_centred_bars");

  // Boss rush: her bar mirrored on the left with her boost cells, the boss's
  // on the right, the run time and title below.
  entityTable[5] = EntityRecord{};
  bossRushActive = 1;
  bossRushKind = 0;
  ClearScreen();
  hudBarStackY = 0;
  DrawHealthBars();
  DrawPlayerGauge();
  ExpectPicture("boss_rush_pair");
}

}  // namespace
