// Room backgrounds: the look values of the frame start, the anchors and
// wraps of the strips (kit traces), a sweep that every full strip covers the
// screen, the ambient spawns with their random draws, the town props, and
// reference pictures of a few backgrounds on the demo pictures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "hud/hud.h"
#include "kit/kit.h"
#include "play_state.h"
#include "resources/resources.h"
#include "resources/save_files.h"
#include "resources/settings_file.h"
#include "test_support.h"
#include "world/background_painters.h"
#include "world/strip_layers.h"
#include "world/world.h"

namespace {

void ClearEffects() {
  std::memset(effectTable, 0, sizeof(EffectRecord) * 3000);
  InvalidateEffectSlotIndex();
}
void ClearEntitiesFrom(int first) {
  for (int slot = first; slot < 99; ++slot) entityTable[slot] = EntityRecord{};
}

// A drawn play frame of a room with the given background, nothing running.
void StartBackgroundRoom(int id) {
  StartCleanPlayState();
  saveRecord.backgroundId = id;
  frame = sFrame = 0;
  roomTime = 0;
  screenTint = ScreenTint{};
  roomTint = RoomTint{};
  roomWash = RoomWash{};
  townPropsSpawned = 0;
  lightStreakLevel = 0;
  beachO = 0;
  configRecord.options[OPTION_MINIMIZE_EFFECT] = 0;
  ClearEffects();
  ClearEntitiesFrom(1);
}

class RoomBackground : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kit_.ok());
    ASSERT_TRUE(EnterDemoPictures(folder_));
    StartBackgroundRoom(5);
    SetKitTrace(true);
  }
  void TearDown() override { SetKitTrace(false); }

  // The selections and draws of one call.
  static std::vector<std::string> Trace(const std::function<void()>& pass) {
    TakeKitTrace();
    pass();
    std::vector<std::string> lines;
    for (const std::string& line : TakeKitTrace())
      if (line.rfind("SelectSpriteSource", 0) == 0 || line.rfind("DrawImage", 0) == 0) lines.push_back(line);
    return lines;
  }
  // The left edges of the draws that follow the first selection of a cell.
  static std::vector<int> DrawnXAfter(const std::vector<std::string>& lines, const std::string& selection,
                                      int occurrence = 0) {
    std::vector<int> xs;
    int seen = -1;
    bool inside = false;
    for (const std::string& line : lines) {
      if (line.rfind("SelectSpriteSource", 0) == 0) {
        inside = line == selection && ++seen == occurrence;
        continue;
      }
      int x = 0, y = 0;
      if (inside && std::sscanf(line.c_str(), "DrawImageStretched %d %d", &x, &y) == 2) xs.push_back(x);
    }
    return xs;
  }
  static std::vector<std::string> DrawsAfter(const std::vector<std::string>& lines, const std::string& selection) {
    std::vector<std::string> draws;
    bool inside = false;
    for (const std::string& line : lines) {
      if (line.rfind("SelectSpriteSource", 0) == 0) {
        inside = line == selection;
        continue;
      }
      if (inside) draws.push_back(line);
    }
    return draws;
  }

  ScratchFolder folder_;
  HeadlessKit kit_;
};

// ---- the frame start ----

TEST_F(RoomBackground, ANegativeTintSpeedEasesOnlyOnFramesDivisibleByIt) {
  screenTint.speed = -3;
  screenTint.targetAlpha = 10;
  screenTint.targetR = 100;
  screenTint.targetG = 50;
  screenTint.targetB = 0;
  screenTint.b = 4;
  struct Step {
    int frame;
    int alpha, r, g, b;
  };
  const Step steps[] = {{3, 1, 1, 1, 3}, {4, 0, 1, 1, 3}, {5, 0, 1, 1, 3}, {6, 1, 2, 2, 2}, {-3, 1, 3, 3, 1}};
  for (const Step& s : steps) {
    frame = s.frame;
    DrawRoomBackground();
    EXPECT_EQ(screenTint.alpha, s.alpha) << s.frame;
    EXPECT_EQ(screenTint.r, s.r) << s.frame;
    EXPECT_EQ(screenTint.g, s.g) << s.frame;
    EXPECT_EQ(screenTint.b, s.b) << s.frame;
  }
}

TEST_F(RoomBackground, LeavingTheBlueCaveTurnsTheTileTintOffAndKeepsTheEasedColour) {
  saveRecord.backgroundId = 95;
  roomTime = 100;
  screenTint.speed = 2;
  screenTint.targetR = 40;
  DrawRoomBackground();
  EXPECT_EQ(roomTint.on, 2);
  EXPECT_EQ(roomTint.level, 111);
  EXPECT_EQ(screenTint.alpha, 222);
  EXPECT_EQ(hue1Tint[1].alpha, 111);
  EXPECT_EQ(waterBlendMode, 2);
  EXPECT_EQ(screenTint.r, 2);
  saveRecord.backgroundId = 0;
  DrawRoomBackground();
  EXPECT_EQ(roomTint.on, 0);
  EXPECT_EQ(screenTint.alpha, 0);  // eased from 0 toward target 0
  EXPECT_EQ(screenTint.r, 4);      // the colour keeps easing where it was
  EXPECT_EQ(roomTint.b, 255);      // the tint colour stays; only its switch goes
  EXPECT_EQ(waterBlendMode, 11);
  EXPECT_EQ(waterAlpha, 200);
  EXPECT_EQ(hue1Tint[1].alpha, 111);  // the tint layers carry over
}

TEST_F(RoomBackground, SettingsAfterThePaintersAndTheRushOverlay) {
  saveRecord.backgroundId = 100;
  DrawRoomBackground();
  EXPECT_EQ(screenTint.alpha, 155);
  EXPECT_EQ(screenTint.g, 180);
  saveRecord.backgroundId = 110;
  ambientOverlay = 0;
  DrawRoomBackground();
  EXPECT_EQ(ambientOverlay, 2);
  saveRecord.backgroundId = 98;
  noLetterbox = 0;
  DrawRoomBackground();
  EXPECT_EQ(noLetterbox, 1);
  // The flickering wash of id 60 takes one draw.
  saveRecord.backgroundId = 60;
  QueueRandomIntResult(177);
  DrawRoomBackground();
  EXPECT_EQ(roomWash.alpha, 177);
  EXPECT_EQ(roomWash.blendMode, 11);
  EXPECT_EQ(QueuedRandomIntResults(), 0);
}

// ---- anchors and wraps ----

TEST_F(RoomBackground, AnchorsWrapsAndCopyPositions) {
  struct AnchorCase {
    const char* name;
    int id;
    int camX, frame;
    std::string selection;
    std::vector<int> xs;
  };
  const AnchorCase cases[] = {
      // Wrapped up by 1089 (to 1089 and 2177), stepped by 1210.
      {"barred sky at 0", 11, 0, 0, "SelectSpriteSource slot=43 src=(485,716 605x90)", {-121, 1089}},
      {"barred sky at -50", 11, -50, 0, "SelectSpriteSource slot=43 src=(485,716 605x90)", {-243, 967}},
      // trunc(-30000 / 1.08) brought up by 1745.55 with a truncation at each
      // step lands on 1903, not on 1897 as a modulo would.
      {"park near layer", 70, -30000, 0, "SelectSpriteSource slot=109 src=(0,1581 1293x197)", {-1588, 158}},
      // floor(-2568 / 16) = -161 (trunc would give -160), up by 1627.2 to
      // 1466 and 3093, down to 1465: copy -1 at -162 (-161 from trunc).
      {"crystal cave floor", 80, -8, 0, "SelectSpriteSource slot=144 src=(0,230 1440x555)", {-162}},
      // -41 / 42 is 0 as an integer division inside the sum: x0 0, not -1.
      {"integer division in a sum", 6, -41, 5, "SelectSpriteSource slot=23 src=(721,0 541x67)", {0, 811}},
  };
  for (const AnchorCase& c : cases) {
    saveRecord.backgroundId = c.id;
    camX = c.camX;
    frame = c.frame;
    EXPECT_EQ(DrawnXAfter(Trace(DrawRoomBackground), c.selection), c.xs) << c.name;
  }
}

TEST_F(RoomBackground, TheWaterHorizonFollowsTheWaterLine) {
  saveRecord.backgroundId = 2;
  const std::string band = "SelectSpriteSource slot=21 src=(0,170 222x27)";
  saveRecord.waterLevel = 0;
  std::vector<std::string> draws = DrawsAfter(Trace(DrawRoomBackground), band);
  ASSERT_FALSE(draws.empty());
  for (const std::string& d : draws) EXPECT_NE(d.find(" 450 "), std::string::npos) << d;
  saveRecord.waterLevel = 100;
  camY = 0;
  draws = DrawsAfter(Trace(DrawRoomBackground), band);
  ASSERT_FALSE(draws.empty());
  int x = 0, y = -1;
  ASSERT_EQ(std::sscanf(draws[0].c_str(), "DrawImageStretched %d %d", &x, &y), 2);
  EXPECT_EQ(y, 0);
}

// ---- every full strip covers the screen ----

struct WatchedLayer {
  StripLayer layer;
  int x0;
};
// A strip whose copies stand edge to edge: they must leave no gap.
bool IsFullStrip(const StripLayer& layer) {
  const double step = layer.step != 0 ? layer.step : layer.width;
  return std::abs(step) == std::abs(layer.width) && layer.first != layer.last;
}
std::vector<WatchedLayer>* watched = nullptr;
void Watch(const StripLayer& layer, int x0) { watched->push_back({layer, x0}); }

// The x ranges of a layer's copies leave no gap over 0..1280. Copies at a
// fractional step are placed at truncated positions, so neighbours may miss
// each other by less than a pixel (a seam); a pixel or more is a gap.
bool CoversScreen(const WatchedLayer& w) {
  static std::vector<std::pair<double, double>> spans;  // kept: the sweep checks about a million layers
  spans.clear();
  for (int i = w.layer.first; i <= w.layer.last; ++i) {
    const double x = StripCopyX(w.layer, w.x0, i);
    spans.push_back(w.layer.width > 0 ? std::make_pair(x, x + w.layer.width) : std::make_pair(x + w.layer.width, x));
  }
  std::sort(spans.begin(), spans.end());
  double reached = 0;
  for (const auto& s : spans) {
    if (s.first >= reached + 1) break;
    reached = std::max(reached, s.second);
  }
  return reached > 1279;
}

TEST(RoomBackgroundCoverage, EveryFullStripCoversTheScreenAtEveryCameraAndTime) {
  ScratchFolder folder;  // no pictures: nothing is drawn anyway
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  ForgetGraphicSlots();
  StartBackgroundRoom(0);
  // A cutscene skip: the painters place their strips, the kit draws nothing;
  // a frozen world: no spawns fill the effect table.
  eventId = 1;
  skipRamp = 261;
  worldHeld = 1;
  std::vector<WatchedLayer> layers;
  watched = &layers;
  stripWatch = Watch;
  int checked = 0;
  for (int id = 0; id <= 110; ++id) {
    saveRecord.backgroundId = id;
    layers.clear();
    DrawRoomBackground();
    DrawRoomForeground();
    // Which strips a background draws does not depend on the camera or the
    // time: a background without a full strip has nothing to sweep.
    if (std::none_of(layers.begin(), layers.end(), [](const WatchedLayer& w) { return IsFullStrip(w.layer); }))
      continue;
    for (int f : {0, 10000, 60000}) {
      for (int x = 0; x >= -30720; x -= 97) {
        frame = f;
        camX = x;
        layers.clear();
        DrawRoomBackground();
        DrawRoomForeground();
        for (const WatchedLayer& w : layers) {
          if (!IsFullStrip(w.layer)) continue;
          ++checked;
          ASSERT_TRUE(CoversScreen(w)) << "background " << w.layer.slot << " cell (" << w.layer.srcX << ", "
                                       << w.layer.srcY << ") of id " << id << " at camX " << x << " frame " << f
                                       << " x0 " << w.x0;
        }
      }
    }
  }
  stripWatch = nullptr;
  skipRamp = 0;
  eventId = 0;
  worldHeld = 0;
  EXPECT_GT(checked, 10000);
}

// ---- painters with conditions ----

TEST_F(RoomBackground, TheSinkingRidgesFlashAndItsEnd) {
  const std::string palette = "SelectSpriteSource slot=1 src=(80,0 16x16)";
  roomTime = 1680;
  std::vector<std::string> draws = DrawsAfter(Trace([] { DrawSinkingRidges(0); }), palette);
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_NE(draws[0].find("blend=1,255"), std::string::npos) << draws[0];
  EXPECT_NE(draws[1].find("blend=2,255"), std::string::npos) << draws[1];
  roomTime = 1740;
  EXPECT_TRUE(DrawsAfter(Trace([] { DrawSinkingRidges(0); }), palette).empty());
  // The foreground's call and any skip draw nothing.
  EXPECT_TRUE(Trace([] { DrawSinkingRidges(1); }).empty());
}

TEST_F(RoomBackground, LightShaftsFadeWithTheWarmTintAndGoWithMinimizedEffects) {
  const std::string shafts = "SelectSpriteSource slot=74 src=(42,0 42x74)";
  frame = 0;  // triangle 0: level 150
  beachO = 0;
  std::vector<std::string> draws = DrawsAfter(Trace(DrawLightShafts), shafts);
  ASSERT_FALSE(draws.empty());
  EXPECT_NE(draws[0].find("blend=1,18 "), std::string::npos) << draws[0];  // 150 x 0.125
  EXPECT_NE(draws[1].find("blend=2,3 "), std::string::npos) << draws[1];   // 150 x 0.02
  beachO = 0.8;
  draws = DrawsAfter(Trace(DrawLightShafts), shafts);
  ASSERT_FALSE(draws.empty());
  EXPECT_NE(draws[0].find("blend=1,3 "), std::string::npos) << draws[0];  // a fifth
  EXPECT_NE(draws[1].find("blend=2,0 "), std::string::npos) << draws[1];
  configRecord.options[OPTION_MINIMIZE_EFFECT] = 1;
  EXPECT_TRUE(Trace(DrawLightShafts).empty());
  configRecord.options[OPTION_MINIMIZE_EFFECT] = 0;
}

TEST_F(RoomBackground, TheLabPanelsAndTheBeachTint) {
  const std::vector<std::string> lines = Trace([] { DrawLabPanels(1, 0); });
  int copies = 0;
  for (const std::string& l : lines) copies += l.rfind("DrawImageStretched", 0) == 0 ? 1 : 0;
  EXPECT_EQ(copies, 8);  // 35 copies of 192 pixels from x -192: the 8 up to 1152 are drawn
  camX = -900;
  DrawBeachLayers();
  EXPECT_DOUBLE_EQ(beachO, 0.8);
  camX = -2400;
  beachO = 0;
  DrawBeachLayers();
  EXPECT_NEAR(beachO, 600 / 2100.0, 1e-12);
  camX = -3000;
  beachO = 0;
  DrawBeachLayers();
  EXPECT_EQ(beachO, 0);
}

TEST_F(RoomBackground, TheForegroundRailFadesWithTheLightStreaks) {
  saveRecord.backgroundId = 11;
  saveRecord.chapter = 2;
  const std::string rail = "SelectSpriteSource slot=74 src=(85,0 42x7)";
  lightStreakLevel = 0.555;  // k = 0.5
  std::vector<std::string> draws = DrawsAfter(Trace(DrawRoomForeground), rail);
  ASSERT_FALSE(draws.empty());
  EXPECT_NE(draws[0].find("blend=1,127 "), std::string::npos) << draws[0];
  EXPECT_EQ(DrawsAfter(Trace(DrawRoomForeground), "SelectSpriteSource slot=1 src=(80,0 16x16)").size(), 1u);
  ambientOverlay = 1;
  EXPECT_TRUE(DrawsAfter(Trace(DrawRoomForeground), rail).empty());
  ambientOverlay = 0;
}

// ---- spawns ----

int CountEffects(int type, int layer) {
  int n = 0;
  for (int slot = 0; slot < 3000; ++slot)
    n += effectTable[slot].type == type && effectTable[slot].layer == layer ? 1 : 0;
  return n;
}

TEST_F(RoomBackground, BubblesFillANewRoomThenRiseOneByOne) {
  saveRecord.backgroundId = 79;
  frame = 1;
  roomTime = 0;
  DrawRoomBackground();
  EXPECT_EQ(CountEffects(68, 0), 30);
  EXPECT_EQ(CountEffects(68, 6), 30);
  ClearEffects();
  roomTime = 5;
  const int counts[][2] = {{1, 0}, {1, 0}, {1, 1}, {1, 0}};
  for (int f = 1; f <= 4; ++f) {
    frame = f;
    DrawRoomBackground();
    EXPECT_EQ(CountEffects(68, 0), counts[f - 1][0]) << f;
    EXPECT_EQ(CountEffects(68, 6), counts[f - 1][1]) << f;
    ClearEffects();
  }
  // One small bubble's draws in their order: size, angle, speed, y, x.
  frame = 1;
  camX = -100;
  camY = -50;
  for (int r : {10, -1, 1, 7, 300}) QueueRandomIntResult(r);
  DrawRoomBackground();
  const EffectRecord& bubble = effectTable[0];
  EXPECT_DOUBLE_EQ(bubble.size, 0.075 + 0.05);
  EXPECT_DOUBLE_EQ(bubble.angle, 269);
  EXPECT_DOUBLE_EQ(bubble.speed, 2.25);
  EXPECT_DOUBLE_EQ(bubble.y, 7 + 50 + 720);
  EXPECT_DOUBLE_EQ(bubble.x, 400);
  EXPECT_EQ(bubble.visual, 103);
}

TEST_F(RoomBackground, WindStreaksShareTheirSizeAndDrawLifeSpeedYEach) {
  saveRecord.backgroundId = 81;
  bossBattle = 1;
  frame = 10;
  for (int r : {4, 100, 10, 300, 70, 0, 720}) QueueRandomIntResult(r);
  DrawRoomBackground();
  EXPECT_EQ(QueuedRandomIntResults(), 0);
  const EffectRecord& left = effectTable[0];
  const EffectRecord& right = effectTable[1];
  EXPECT_DOUBLE_EQ(left.size, 0.2);
  EXPECT_DOUBLE_EQ(right.size, 0.2);
  EXPECT_EQ(left.life, 100);
  EXPECT_DOUBLE_EQ(left.speed, 3.5);
  EXPECT_DOUBLE_EQ(left.y, 300);
  EXPECT_DOUBLE_EQ(left.x, -64);
  EXPECT_EQ(right.life, 70);
  EXPECT_DOUBLE_EQ(right.speed, 2.5);
  EXPECT_DOUBLE_EQ(right.y, 720);
  EXPECT_DOUBLE_EQ(right.angle, 179);
  EXPECT_EQ(hue1Tint[1].blendMode, 2);
  EXPECT_EQ(hue1Tint[1].steps, 2);
  EXPECT_EQ(hue1Tint[1].targetB, 0);  // frame 10: the red of the cycle
  EXPECT_EQ(hue1Tint[1].targetR, 127);
  // No streaks off the fifth frames, nor without a fight or event 333.
  ClearEffects();
  frame = 11;
  DrawRoomBackground();
  bossBattle = 0;
  frame = 15;
  DrawRoomBackground();
  EXPECT_EQ(CountEffects(64, -1), 0);
}

TEST_F(RoomBackground, TheWavyRoomSpawnsItsMotes) {
  saveRecord.backgroundId = 104;
  const int expected[] = {3, 2, 2, 2, 2, 2, 3};
  for (int f = 0; f <= 6; ++f) {
    frame = f;
    DrawRoomBackground();
    EXPECT_EQ(CountEffects(21, 4), expected[f]) << f;
    ClearEffects();
  }
  // A falling mote's draws: x, angle, speed, size.
  frame = 1;
  for (int r : {5, 0, 0, 0, 10, 20, 0, 1530}) QueueRandomIntResult(r);
  DrawRoomBackground();
  const EffectRecord& falling = effectTable[1];
  EXPECT_DOUBLE_EQ(falling.x, 10);
  EXPECT_DOUBLE_EQ(falling.y, 0);
  EXPECT_DOUBLE_EQ(falling.angle, 110);
  EXPECT_DOUBLE_EQ(falling.speed, 0.8);
  EXPECT_DOUBLE_EQ(falling.size, (1530 * 0.0005 + 0.5) * 2.15);
  EXPECT_EQ(falling.pattern, 370022);
}

TEST_F(RoomBackground, AFrozenWorldSpawnsNothingYetAnEventRoomDrawsItsNumbers) {
  worldHeld = 1;
  for (int id : {77, 79, 81}) {
    saveRecord.backgroundId = id;
    bossBattle = 1;
    frame = 0;
    QueueRandomIntResult(1);
    DrawRoomBackground();
    EXPECT_EQ(QueuedRandomIntResults(), 1) << id;  // no draw made
    ClearRandomIntQueue();
  }
  // Ids 103 and 104 still spawn while an event runs: the draws are made, the
  // effect table refuses them.
  eventId = 300;
  saveRecord.backgroundId = 104;
  frame = 6;
  for (int n = 0; n < 12; ++n) QueueRandomIntResult(0);
  DrawRoomBackground();
  EXPECT_EQ(QueuedRandomIntResults(), 0);
  saveRecord.backgroundId = 103;
  frame = 2;
  for (int n = 0; n < 7; ++n) QueueRandomIntResult(0);
  DrawRoomBackground();
  EXPECT_EQ(QueuedRandomIntResults(), 1);  // two motes of three draws
  ClearRandomIntQueue();
  EXPECT_EQ(CountEffects(21, 4), 0);
  worldHeld = 0;
  eventId = 0;
}

int CountProps() {
  int n = 0;
  for (int slot = 0; slot < 99; ++slot) n += entityTable[slot].typeCode == 1046 ? 1 : 0;
  return n;
}

TEST_F(RoomBackground, TheTownPropsComeOncePerEntryAtEverySpeed) {
  saveRecord.backgroundId = 97;
  struct Run {
    const char* name;
    std::vector<int> roomTimes;  // roomTime on each drawn frame
  };
  const Run runs[] = {{"normal", {0, 1, 2, 3, 4}}, {"fast", {0, 3, 6, 9}}, {"slow", {0, 1, 1, 2, 2, 2, 3}}};
  for (const Run& run : runs) {
    ClearEntitiesFrom(1);
    for (int t : run.roomTimes) {
      roomTime = t;
      DrawRoomBackground();
    }
    EXPECT_EQ(CountProps(), 2) << run.name;
  }
  // The fields of the pair, at the camera of the frame they come on.
  ClearEntitiesFrom(1);
  camX = -1280;
  camY = -720;
  roomTime = 0;
  DrawRoomBackground();
  roomTime = 2;
  DrawRoomBackground();
  const EntityRecord& left = entityTable[4];
  const EntityRecord& right = entityTable[5];
  EXPECT_EQ(left.typeCode, 1046);
  EXPECT_DOUBLE_EQ(left.x, 1761);
  EXPECT_DOUBLE_EQ(left.y, 1206);
  EXPECT_EQ(left.facing, 1);
  EXPECT_EQ(left.active, 1);
  EXPECT_EQ(left.layer, 5);
  EXPECT_DOUBLE_EQ(left.aiValues[18], 1.0);
  EXPECT_DOUBLE_EQ(left.aiValues[19], 1.0);
  EXPECT_EQ(left.id, 0);
  EXPECT_DOUBLE_EQ(right.x, 1827);
  EXPECT_EQ(right.facing, 0);
  EXPECT_EQ(right.id, 1);
  EXPECT_EQ(right.aFrame, 5);
  EXPECT_EQ(right.time, 5);
  EXPECT_EQ(right.aliveFrames, 5);
  EXPECT_EQ(right.layer, 5);
  // A full table takes none, and nothing is written anywhere.
  for (int slot = 1; slot < 97; ++slot) {
    entityTable[slot] = EntityRecord{};
    entityTable[slot].typeCode = 7;
  }
  roomTime = 0;
  DrawRoomBackground();
  roomTime = 2;
  DrawRoomBackground();
  EXPECT_EQ(CountProps(), 0);
  // Event 265 done: none either.
  ClearEntitiesFrom(1);
  saveRecord.eventFlags[265 - 256] = 1;
  roomTime = 0;
  DrawRoomBackground();
  roomTime = 2;
  DrawRoomBackground();
  EXPECT_EQ(CountProps(), 0);
}

// ---- every id ----

TEST_F(RoomBackground, EveryIdDrawsAFewFramesCleanly) {
  SetKitTrace(false);
  for (int id = -1; id <= 111; ++id) {
    saveRecord.backgroundId = id;
    for (int f = 0; f < 3; ++f) {
      frame = f;
      sFrame = f;
      roomTime = f;
      camX = -1000 * f;
      DrawRoomBackground();
      DrawRoomForeground();
    }
  }
  SUCCEED();
}

// A frame count that has wrapped negative still picks a glow colour inside
// the rainbow table (the sanitizers catch a read before it).
TEST_F(RoomBackground, TheCrystalCaveGlowReadsTheRainbowForANegativeFrame) {
  SetKitTrace(false);
  saveRecord.backgroundId = 80;
  for (int f : {-1, -7, INT_MIN}) {
    frame = sFrame = f;
    DrawRoomBackground();
  }
  SUCCEED();
}

// ---- reference pictures ----

TEST(RoomBackgroundReference, DemoBackgroundsMatchTheirReferences) {
  ScratchFolder folder;
  ASSERT_TRUE(CopyDemoData(folder.path() + "/demo"));
  ASSERT_EQ(chdir((folder.path() + "/demo").c_str()), 0);
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  ForgetGraphicSlots();
  LoadBootPictures();
  StartBackgroundRoom(0);
  struct Picture {
    const char* name;
    int id;
    bool foreground;
  };
  const Picture pictures[] = {{"background_2", 2, false},
                              {"background_93", 93, false},
                              {"background_100", 100, false},
                              {"foreground_36", 36, true}};
  for (const Picture& p : pictures) {
    saveRecord.backgroundId = p.id;
    camX = -700;
    frame = sFrame = 50;
    SetClearColour(40, 40, 60);
    ClearRenderTarget();
    if (p.foreground)
      DrawRoomForeground();
    else
      DrawRoomBackground();
    ExpectLikeReferencePicture(std::string("room_background/") + p.name, 1280 / 8, 720 / 8,
                               ShrinkBackBuffer(1280, 720, 8));
  }
}

}  // namespace
