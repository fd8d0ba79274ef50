// The ambient overlays, the glow of light tiles, the iris of an area exit and
// the townsfolk look colours: kit traces of the overlays' first rows and
// tail, the ground light's memory over frames, the lights' table, the iris
// read back from the back buffer, and reference pictures of three overlays
// on the demo strips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "core/startup.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "kit/kit.h"
#include "play_state.h"
#include "replay_session.h"
#include "resources/resources.h"
#include "resources/save_files.h"
#include "resources/settings_file.h"
#include "sprite_draw_trace.h"
#include "test_support.h"
#include "world/world.h"

namespace {

std::vector<std::string> Draws(const std::function<void()>& call) { return SpriteDraws(call); }

constexpr const char* kDarkLayer = "slot=1 src=(64,0 16x16) -2,-2,1282,722";
constexpr const char* kGradient = "slot=21 src=(665,0 10x39)";
constexpr const char* kLightColumn = "slot=21 src=(665,21 12x22)";

class AmbientOverlays : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kit_.ok());
    ASSERT_TRUE(EnterDemoPictures(folder_));
    StartCleanPlayState();
    configRecord.options[OPTION_MINIMIZE_EFFECT] = 0;
    saveRecord.backgroundId = 5;
    saveRecord.playTime = 1000;
    atArea = 0;
    frame = 100;
    sFrame = 7;
    frontEndClock = 0;
    battleGlow = 0;
    ambientShade = 0;
    for (int& a : ambientOverlayAlpha) a = 0;
    for (int& m : groundGlowMemory) m = 0;
    for (int& t : tCount) t = 0;
    entityTable[0].x = 640;
    entityTable[0].y = 576;
    SetKitTrace(true);
  }
  void TearDown() override {
    SetKitTrace(false);
    ClearRandomIntQueue();
    screenWidth = 1280;
    screenHeight = 720;
  }

  // The sky-water look ripples the captured background.
  static void CaptureTheBackground() {
    std::filesystem::create_directories("save");
    CaptureBackground();
  }

  // The draws of overlay `index` at alpha o.
  std::vector<std::string> OverlayDraws(int index, int o) {
    ambientOverlayAlpha[index] = o;
    std::vector<std::string> draws = Draws([index] { DrawAmbientOverlay(index); });
    ambientOverlayAlpha[index] = 0;
    return draws;
  }

  ScratchFolder folder_;
  HeadlessKit kit_;
};

// ---- the eight looks ----

TEST_F(AmbientOverlays, EachLookStartsWithItsDarkLayerAndFirstRowsAndEndsWithTheTail) {
  struct Case {
    int index;
    std::vector<std::string> firstRows;  // the draws after the dark layer
  };
  const Case cases[] = {
      {0,
       {"slot=145 src=(0,0 1280x1) -480,0,1440,1 b1,128 c255,255,255",
        "slot=145 src=(0,1 1280x1) -466,1,1454,2 b1,128 c255,255,255",
        "slot=145 src=(0,2 1280x1) -480,2,1440,3 b1,128 c255,255,255"}},
      // The highlight follows each row while its strength is above 0.
      {1,
       {"slot=145 src=(0,760 1280x1) -466,0,1454,1 b1,128 c255,255,255",
        "slot=145 src=(0,760 1280x1) -466,0,1454,1 b2,10 c255,255,255",
        "slot=145 src=(0,761 1280x1) -446,1,1474,2 b1,128 c255,255,255",
        "slot=145 src=(0,761 1280x1) -446,1,1474,2 b2,9 c255,255,255"}},
      {2,
       {"slot=146 src=(0,2160 1280x1) -427,0,1493,1 b1,128 c255,255,255",
        "slot=146 src=(0,2161 1280x1) -494,1,1426,2 b1,128 c255,255,255",
        "slot=146 src=(0,2162 1280x1) -426,2,1494,3 b1,128 c255,255,255"}},
      {3, {"slot=1 src=(80,0 16x16) 0,0,1280,720 b1,128 c32,51,64"}},
      // Two-pixel rows go at 2i + 1.
      {4,
       {"slot=145 src=(0,2160 1280x2) -451,1,1469,3 b1,128 c255,255,255",
        "slot=145 src=(0,2162 1280x2) -491,3,1429,5 b1,128 c255,255,255",
        "slot=145 src=(0,2164 1280x2) -452,5,1468,7 b1,128 c255,255,255"}},
      {5,
       {"slot=156 src=(0,0 1280x2) -451,1,1469,3 b1,128 c37,71,80",
        "slot=156 src=(0,0 1280x2) -451,1,1469,3 b2,57 c121,227,255",
        "slot=156 src=(0,2 1280x2) -463,3,1457,5 b1,128 c37,71,80",
        "slot=156 src=(0,2 1280x2) -463,3,1457,5 b2,57 c121,227,255"}},
      {6,
       {"slot=145 src=(0,760 1280x1) -469,0,1451,1 b1,128 c0,0,255",
        "slot=145 src=(0,760 1280x1) -469,0,1451,1 b2,10 c0,0,255",
        "slot=145 src=(0,761 1280x1) -484,1,1436,2 b1,128 c0,0,255",
        "slot=145 src=(0,761 1280x1) -484,1,1436,2 b2,9 c0,0,255"}},
      {7, {}},
  };
  CaptureTheBackground();
  for (const Case& c : cases) {
    SCOPED_TRACE("overlay " + std::to_string(c.index));
    for (int& m : groundGlowMemory) m = 0;
    const std::vector<std::string> draws = OverlayDraws(c.index, 128);
    ASSERT_GT(draws.size(), c.firstRows.size());
    EXPECT_EQ(draws[0], std::string(kDarkLayer) + " b1,128 c255,255,255");
    for (std::size_t i = 0; i < c.firstRows.size(); ++i) EXPECT_EQ(draws[i + 1], c.firstRows[i]);
    const std::vector<std::string> gradients = DrawsOf(draws, kGradient);
    const std::vector<std::string> light = DrawsOf(draws, kLightColumn);
    if (c.index == 5) {
      // The sky water has no tail: no ground light, only the battle sky's gradients.
      EXPECT_TRUE(light.empty());
      EXPECT_EQ(gradients.size(), 4u);
      continue;
    }
    ASSERT_EQ(gradients.size(), 2u);
    EXPECT_EQ(gradients[0], std::string(kGradient) + " -20,720,1300,304 b1,128 c0,0,0");
    EXPECT_EQ(gradients[1], std::string(kGradient) + " -20,-96,1300,320 b1,128 c0,0,0");
    // The heroine at screen (640, 576): columns 241..399 light up, three draws
    // each, the memory having risen by 4.
    ASSERT_EQ(light.size(), 3u * 159);
    EXPECT_EQ(light[0], std::string(kLightColumn) + " 482,576,484,606 b2,2 c255,255,255");  // target 2
    EXPECT_EQ(light[2], std::string(kLightColumn) + " 482,576,484,606 b2,1 c255,255,255");
    EXPECT_EQ(light[3 * 79], std::string(kLightColumn) + " 640,576,642,606 b2,4 c255,255,255");
    EXPECT_EQ(light[3 * 79 + 2], std::string(kLightColumn) + " 640,576,642,606 b2,2 c255,255,255");
    EXPECT_EQ(light.back(), std::string(kLightColumn) + " 798,576,800,606 b2,1 c255,255,255");
    EXPECT_EQ(draws.back(), light.back());
  }
}

TEST_F(AmbientOverlays, NothingAtAlphaZeroNorOutsideTheEightIndices) {
  for (int index = -1; index <= 8; ++index) {
    SCOPED_TRACE(index);
    EXPECT_TRUE(Draws([index] { DrawAmbientOverlay(index); }).empty());
  }
  // Indices beyond the eight draw nothing even where the alpha next to the
  // table is set.
  ambientOverlayAlpha[7] = 255;
  EXPECT_TRUE(Draws([] { DrawAmbientOverlay(8); }).empty());
  EXPECT_TRUE(Draws([] { DrawAmbientOverlay(1000); }).empty());
  EXPECT_TRUE(Draws([] { DrawAmbientOverlay(-5); }).empty());
  for (int m : groundGlowMemory) ASSERT_EQ(m, 0);
  // The shade: nothing at 0, the dark cell over the screen otherwise.
  EXPECT_TRUE(Draws([] { DrawAmbientShade(); }).empty());
  ambientShade = 90;
  EXPECT_EQ(Draws([] { DrawAmbientShade(); }),
            std::vector<std::string>{"slot=1 src=(64,0 16x16) 0,0,1280,720 b1,90 c255,255,255"});
}

TEST_F(AmbientOverlays, SkyWaterBattleLayersByBackgroundAndGlow) {
  struct Case {
    int background;
    double glow;
    const char* firstLayerRow;  // nullptr: no battle layer
    const char* halo;
    int sky, black;             // the battle sky's additive and black alphas
  };
  const Case cases[] = {
      {28, 0.0, "slot=145 src=(0,3484 1280x2) 4,0,2564,4 b2,0 c255,255,255",
       "slot=188 src=(0,0 640x360) rotated 640,360 1.7500 b2,0 c255,255,255", 0, 0},
      {28, 0.5, "slot=145 src=(0,3484 1280x2) 4,0,2564,4 b2,47 c255,255,255",
       "slot=188 src=(0,0 640x360) rotated 640,360 1.7500 b2,1 c255,255,255", 50, 100},
      {93, 0.5, "slot=146 src=(0,3822 1280x1) -235,0,2325,6 b2,29 c255,255,255",
       "slot=188 src=(0,0 640x360) rotated 640,360 1.7500 b2,1 c255,255,255", 50, 100},
      {9, 0.5, "slot=145 src=(0,4233 1280x1) -284,0,2276,2 b2,36 c255,255,255",
       "slot=188 src=(0,0 640x360) rotated 640,360 1.7500 b2,1 c255,255,255", 50, 100},
      {5, 0.5, nullptr, nullptr, 50, 100},
  };
  CaptureTheBackground();
  for (const Case& c : cases) {
    SCOPED_TRACE("background " + std::to_string(c.background) + " glow " + std::to_string(c.glow));
    saveRecord.backgroundId = c.background;
    battleGlow = c.glow;
    const std::vector<std::string> draws = OverlayDraws(5, 128);
    // 360 rows twice and the light wash, then the battle layer.
    ASSERT_GT(draws.size(), 722u);
    EXPECT_EQ(draws[721], "slot=1 src=(80,0 16x16) 0,0,1280,720 b1,27 c133,208,248");
    if (c.firstLayerRow) {
      EXPECT_EQ(draws[722], c.firstLayerRow);
    }
    const std::vector<std::string> halo = DrawsOf(draws, "slot=188");
    if (c.halo) {
      ASSERT_EQ(halo.size(), 1u);
      EXPECT_EQ(halo[0], c.halo);
      EXPECT_EQ(draws.back(), c.halo);
    } else {
      EXPECT_TRUE(halo.empty());
      EXPECT_EQ(draws.size(), 726u);
    }
    const std::vector<std::string> sky = DrawsOf(draws, kGradient);
    ASSERT_EQ(sky.size(), 4u);
    const std::string v = std::to_string(c.sky), b = std::to_string(c.black);
    EXPECT_EQ(sky[0], std::string(kGradient) + " -20,720,1300,432 b2," + v + " c39,201,228");
    EXPECT_EQ(sky[1], std::string(kGradient) + " -20,720,1300,560 b1," + b + " c0,0,0");
    EXPECT_EQ(sky[2], std::string(kGradient) + " -20,-96,1300,384 b2," + v + " c39,201,228");
    EXPECT_EQ(sky[3], std::string(kGradient) + " -20,-96,1300,256 b1," + b + " c0,0,0");
  }
}

TEST_F(AmbientOverlays, RainbowZoneTintsItsRowsAndCutsTheItemIcon) {
  BuildRainbowTable();
  atArea = 30;
  tCount[2] = 33;  // cell (1, 1) of the item icons
  tCount[3] = 50;
  const std::vector<std::string> draws = OverlayDraws(0, 128);
  ASSERT_GT(draws.size(), 1u);
  const double* first = RainbowEntry(74);  // trunc(0.74 x 100)
  char row0[160];
  std::snprintf(row0, sizeof row0, "slot=153 src=(0,0 1280x1) -439,0,1481,1 b1,128 c%d,%d,%d",
                static_cast<int>(first[0]), static_cast<int>(first[1]), static_cast<int>(first[2]));
  EXPECT_EQ(draws[1], row0);
  const std::vector<std::string> icon = DrawsOf(draws, "slot=4");
  // Slice j at (offset + 128, j - 21): the first 21 lie above the screen.
  ASSERT_EQ(icon.size(), 699u);
  // Slice 21 at alpha trunc(128 x 0.497 x 50 x 0.01) = 31.
  EXPECT_EQ(icon[0], "slot=4 src=(32,32 32x2) 143,0,1128,1 b1,31 c255,255,255");
  EXPECT_EQ(icon[698].substr(0, std::strlen("slot=4 src=(32,63 32x2)")), "slot=4 src=(32,63 32x2)");
  const std::vector<std::string> borders = DrawsOf(draws, "slot=176");
  ASSERT_EQ(borders.size(), 54u);
  // p = trunc(1.75 x 7) = 12: the top strips at 95k - 12, alpha 89; the
  // bottom ones at 12 + 95k, alpha trunc(128 x 0.6).
  EXPECT_NE(borders[0].find("rotated -107,-21 1.0000 b1,89"), std::string::npos) << borders[0];
  EXPECT_NE(borders[27].find("rotated -83,740 1.0000 b1,76"), std::string::npos) << borders[27];
  // The bottom gradient at 0.9 of the alpha in this zone.
  EXPECT_EQ(DrawsOf(draws, kGradient)[0], std::string(kGradient) + " -20,720,1300,304 b1,115 c0,0,0");
}

// ---- the ground light ----

TEST_F(AmbientOverlays, GroundLightMemoryRisesHoldsAndDropsWithTheTarget) {
  ambientOverlayAlpha[7] = 40;
  auto draw = [] { DrawAmbientOverlay(7); };
  // Column 320 stands under the heroine: its target is 255, its memory rises
  // by 4 a frame up to the overlay's alpha.
  std::vector<int> memory;
  for (int f = 0; f < 12; ++f) {
    sFrame = 1 + f;
    draw();
    memory.push_back(groundGlowMemory[320]);
  }
  EXPECT_EQ(memory, (std::vector<int>{4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 40, 40}));
  // Every 20th displayed frame the light dims to 4/7 of the memory.
  sFrame = 20;
  const std::vector<std::string> light = DrawsOf(Draws(draw), kLightColumn);
  ASSERT_FALSE(light.empty());
  EXPECT_NE(std::find(light.begin(), light.end(), std::string(kLightColumn) + " 640,576,642,606 b2,22 c255,255,255"),
            light.end());
  // The heroine walks off: where the target drops to 10 the memory is held
  // there, where it is 0 the memory is gone at once.
  sFrame = 21;
  entityTable[0].x = 640 + 153.75;  // 255 - 153.75 x 1.6 = 9, trunc: 9
  draw();
  EXPECT_EQ(groundGlowMemory[320], 9);
  entityTable[0].x = 640 + 400;
  draw();
  EXPECT_EQ(groundGlowMemory[320], 0);
  EXPECT_EQ(groundGlowMemory[500], 4);  // column 500, now near her, starts rising
}

TEST_F(AmbientOverlays, GroundLightTargetEndsAt159PixelsAcrossAnd299Down) {
  ambientOverlayAlpha[7] = 255;
  struct Case {
    double heroineX, heroineY;
    int memory;  // of column 100 (screen x 200) after one frame
  };
  const Case cases[] = {
      {200 + 159, 576, 0}, {200 - 159, 576, 0}, {200 + 158, 576, 2},  // 255 - 252.8
      {200, 576 - 299, 0}, {200, 576 + 299, 0}, {200, 576 + 298, 1},  // 255 - 253.3
      {200, 576, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.heroineX) + ", " + std::to_string(c.heroineY));
    for (int& m : groundGlowMemory) m = 0;
    entityTable[0].x = c.heroineX;
    entityTable[0].y = c.heroineY;
    DrawAmbientOverlay(7);
    EXPECT_EQ(groundGlowMemory[100], c.memory);
  }
  // The camera counts: the heroine at world x 300 with the view 100 to the right.
  for (int& m : groundGlowMemory) m = 0;
  camX = -100;
  entityTable[0].x = 300;
  entityTable[0].y = 576;
  DrawAmbientOverlay(7);
  EXPECT_EQ(groundGlowMemory[100], 4);
}

// ---- the glow of light tiles ----

TEST_F(AmbientOverlays, LightGlowByBackground) {
  camX = -100;
  camY = -50;
  hue1Tint[1] = TintFade{};
  hue1Tint[1].r = 10;
  hue1Tint[1].g = 100;
  hue1Tint[1].b = 200;
  hue1Tint[1].targetR = hue1Tint[1].targetG = hue1Tint[1].targetB = 0;
  roomTint = RoomTint{10, 20, 30, 1, 0};
  frame = 100;
  sFrame = 10;
  struct Case {
    const char* what;
    int background;
    int playTime;
    bool minimised;
    std::vector<int> draws;  // the RandomInt results queued, all of them used
    const char* glow;        // nullptr: nothing drawn
  };
  const Case cases[] = {
      {"the flicker scaled", 82, 1000, false, {10}, "rotated 600,350 3.3360 b2,192 c255,255,255"},
      {"no glow", 91, 1000, false, {10}, nullptr},
      {"the inverse of layer 1, a wave for size, no flicker", 65, 1000, false, {10},
       "rotated 600,350 5.9203 b2,127 c245,155,55"},
      {"the room tint", 17, 1000, false, {10, 5}, "rotated 600,350 4.0150 b2,204 c10,20,30"},
      {"a wave on the displayed frames", 49, 1000, false, {10, 20}, "rotated 600,350 4.6009 b2,92 c252,32,252"},
      {"a background without a row", 5, 1000, false, {10}, "rotated 600,350 2.5600 b2,255 c255,255,255"},
      {"the first frames of a game", 82, 100, false, {10}, "rotated 600,350 3.3360 b2,37 c255,255,255"},
      {"faded in to nothing", 52, 0, false, {10}, nullptr},
      {"minimised", 82, 1000, true, {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    saveRecord.backgroundId = c.background;
    saveRecord.playTime = c.playTime;
    configRecord.options[OPTION_MINIMIZE_EFFECT] = c.minimised ? 1 : 0;
    ClearRandomIntQueue();
    for (int v : c.draws) QueueRandomIntResult(v);
    QueueRandomIntResult(999);  // a sentinel: no draw beyond the case's
    const std::vector<std::string> draws = Draws([] { DrawLightGlow(700, 400); });
    EXPECT_EQ(QueuedRandomIntResults(), 1);
    if (!c.glow) {
      EXPECT_TRUE(draws.empty());
      continue;
    }
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0], std::string("slot=102 src=(0,0 256x256) ") + c.glow);
  }
}

// ---- the iris ----

TEST_F(AmbientOverlays, IrisBlacksOutAllButTheCircle) {
  SetKitTrace(false);
  struct Size {
    int width, height;
  };
  for (const Size size : {Size{1280, 720}, Size{1920, 1080}}) {
    SetScreenMode(size.width, size.height, 32, 60);
    screenWidth = size.width;
    screenHeight = size.height;
    const int cx = size.width / 2, cy = size.height / 2;
    for (int radius : {0, 100, 1785}) {
      SCOPED_TRACE(std::to_string(size.width) + " radius " + std::to_string(radius));
      SetClearColour(200, 100, 50);
      ClearRenderTarget();
      DrawIrisWipe(cx, cy, radius, 0);
      std::vector<std::uint8_t> rgba;
      ASSERT_EQ(ReadBackBufferPixels(0, 0, size.width, size.height, rgba), 0);
      int wrong = 0;
      for (int y = 0; y < size.height && wrong < 5; ++y) {
        for (int x = 0; x < size.width && wrong < 5; ++x) {
          const double d = std::hypot(x - cx, y - cy);
          const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * size.width + x) * 4];
          if (d > radius + 1 && (p[0] != 0 || p[1] != 0 || p[2] != 0)) {
            ADD_FAILURE() << "not black at " << x << "," << y;
            ++wrong;
          }
          if (d < radius - 1 && (p[0] != 200 || p[1] != 100 || p[2] != 50)) {
            ADD_FAILURE() << "covered at " << x << "," << y;
            ++wrong;
          }
        }
      }
    }
  }
  // Another colour, and a centre off the back buffer with the circle's band
  // partly outside: no row outside is drawn, the rest is that colour.
  SetScreenMode(1280, 720, 32, 60);
  screenWidth = 1280;
  screenHeight = 720;
  SetClearColour(200, 100, 50);
  ClearRenderTarget();
  SetKitTrace(true);
  TakeKitDrawLines();
  DrawIrisWipe(-50, 700, 300, 0x3040ff);
  for (const std::string& line : TakeKitDrawLines()) {
    int x1, y1, x2, y2;
    ASSERT_EQ(std::sscanf(line.c_str(), "DrawImageStretched %d %d %d %d", &x1, &y1, &x2, &y2), 4) << line;
    EXPECT_TRUE(x1 >= 0 && x2 <= 1280 && y1 >= 0 && y2 <= 720 && x1 < x2 && y1 < y2) << line;
    EXPECT_NE(line.find("blend=0,255 colour=48,64,255"), std::string::npos) << line;
  }
  std::vector<std::uint8_t> corner;
  ASSERT_EQ(ReadBackBufferPixels(1279, 0, 1, 1, corner), 0);
  EXPECT_EQ(corner[0], 48);
  EXPECT_EQ(corner[1], 64);
  EXPECT_EQ(corner[2], 255);
}

// ---- the look colours ----

TEST(LookColours, TableByIndexAndChannel) {
  // Channels 0 and 1 are red and green; any other is blue. Outside 0..9: black.
  const int kRgb[12][3] = {{0, 0, 0},       {255, 118, 119}, {255, 174, 118}, {255, 225, 118},
                           {138, 189, 133}, {133, 189, 169}, {133, 175, 189}, {94, 116, 159},
                           {179, 118, 186}, {213, 116, 182}, {127, 127, 127}, {0, 0, 0}};
  for (int index = -1; index <= 10; ++index) {
    const int* rgb = kRgb[index + 1];
    SCOPED_TRACE(index);
    EXPECT_EQ(GetLookColour(index, 0), rgb[0]);
    EXPECT_EQ(GetLookColour(index, 1), rgb[1]);
    EXPECT_EQ(GetLookColour(index, 2), rgb[2]);
    EXPECT_EQ(GetLookColour(index, 7), rgb[2]);
  }
  EXPECT_EQ(GetLookColour(3, -1), 133);
}

// ---- in play ----

// Every eighth pixel of the back buffer farther than `radius` + 1 from its
// centre is black; with `open`, some pixel within radius - 1 is not. The
// heroine's gauge in the lower-left corner is drawn after the HUD pass, over
// the iris, and is left out.
void ExpectIrisOnScreen(int radius, bool open) {
  std::vector<std::uint8_t> rgba;
  ASSERT_EQ(ReadBackBufferPixels(0, 0, 1280, 720, rgba), 0);
  int covered = 0, lit = 0;
  for (int y = 0; y < 720; y += 8) {
    for (int x = 0; x < 1280; x += 8) {
      if (x < 640 && y >= 440) continue;
      const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * 1280 + x) * 4];
      const bool black = p[0] == 0 && p[1] == 0 && p[2] == 0;
      const double d = std::hypot(x - 640, y - 360);
      if (d > radius + 1 && !black) ++covered;
      if (d < radius - 1 && !black) ++lit;
    }
  }
  EXPECT_EQ(covered, 0) << "pixels left uncovered outside radius " << radius;
  if (open) {
    EXPECT_GT(lit, 0) << "nothing shows inside radius " << radius;
  }
}

// From the HUD's saved game, moved into the lights' room of the demo area
// (room (9, 4), background 12): its light tile glows in the background's
// yellow, and walking into its area exit closes the iris over the screen.
TEST(LightsInPlay, LightTileGlowsByBackgroundAndTheAreaExitIrisCloses) {
  SaveRecord record{};
  std::ifstream in(std::string(GAME_DEMO_DIR) + "/replays/hud.sav", std::ios::binary);
  ASSERT_TRUE(in.read(reinterpret_cast<char*>(&record), sizeof record)) << "replays/hud.sav";
  record.playerX = (9 * 20 + 3) * 64;
  record.playerY = 54 * 64;
  record.backgroundId = 12;
  record.playTime = 1000;  // a game under way: the lights have faded in
  ReplaySetup setup;
  setup.dataFolder = GAME_DEMO_DIR;
  setup.saveRecord = &record;
  ReplaySession session;
  std::string error;
  ASSERT_TRUE(session.Start(setup, error)) << error;
  for (int f = 0; f < 60 && modeTimer < 12; ++f) session.Step(1);
  ASSERT_EQ(gameMode, GAME_MODE_PLAY);
  ASSERT_EQ(saveRecord.backgroundId, 12);
  ASSERT_EQ(camX, -9 * 1280);

  // The light tile (column 12 of the room, three rows above her, its middle
  // at world (12320, 3296)) in the room's yellow at 154, 1.75 plus the
  // starting flicker of up to 0.12.
  char at[128];
  std::snprintf(at, sizeof at, "slot=102 src=(0,0 256x256) rotated %d,%d %%lf %%63[^\n]", 12320 + camX, 3296 + camY);
  SetKitTrace(true);
  const std::vector<std::string> glows = DrawsOf(Draws([&] { session.Step(1); }), "slot=102");
  SetKitTrace(false);
  ASSERT_EQ(glows.size(), 1u);
  double scale = 0;
  char look[64] = {};
  ASSERT_EQ(std::sscanf(glows[0].c_str(), at, &scale, look), 2)
      << glows[0];
  EXPECT_EQ(std::string(look), "b2,154 c222,198,25");
  EXPECT_GE(scale, 1.75);
  EXPECT_LE(scale, 1.75 + 0.12 + 1e-9);

  // Right into the exit five tiles on: the fade climbs by 6 a frame; at 204
  // the hole is 1785 - 1428 = 357 wide, from 255 on it is shut.
  ReplayScript walk;
  ASSERT_TRUE(ParseReplayScript(std::to_string(session.frame()) + "-" + std::to_string(session.frame() + 400) +
                                    " RIGHT\n",
                                "walk", walk, error))
      << error;
  session.SetScript(walk);
  for (int f = 0; f < 300 && areaWarpFade < 204; ++f) session.Step(1);
  ASSERT_EQ(areaWarpFade, 204);
  ASSERT_EQ(areaWarpActive, 1);
  ExpectIrisOnScreen(357, true);
  for (int f = 0; f < 20 && areaWarpFade < 258; ++f) session.Step(1);
  ASSERT_EQ(areaWarpFade, 258);
  ExpectIrisOnScreen(0, false);
  // The new area loads at 420; meanwhile the screen stays black.
  session.Step(6);
  ASSERT_LT(areaWarpFade, 420);
  ExpectIrisOnScreen(0, false);
}

// ---- reference pictures ----

TEST_F(AmbientOverlays, DemoOverlaysMatchTheirReferences) {
  SetKitTrace(false);
  CaptureTheBackground();
  struct Case {
    const char* name;
    int index, background;
  };
  for (const Case& c : {Case{"overlay_1", 1, 5}, Case{"overlay_5_background_28", 5, 28}, Case{"overlay_6", 6, 5}}) {
    saveRecord.backgroundId = c.background;
    battleGlow = 0.5;
    for (int& m : groundGlowMemory) m = 0;
    ambientOverlayAlpha[c.index] = 200;
    SetClearColour(40, 40, 60);
    ClearRenderTarget();
    DrawAmbientOverlay(c.index);
    ambientOverlayAlpha[c.index] = 0;
    ExpectLikeReferencePicture(std::string("ambient_overlays/") + c.name, 1280 / 8, 720 / 8,
                               ShrinkBackBuffer(1280, 720, 8));
  }
}

}  // namespace
