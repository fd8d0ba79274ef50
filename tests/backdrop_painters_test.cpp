// The grid, row-wave, glitch, spotlight and swaying backdrop painters: kit
// traces of their draws at chosen cameras and frames, the state they change
// while drawing (the glitch cycle, the sway, the rush waves, the music hold),
// and reference pictures of a few of their backgrounds on the demo pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/music.h"
#include "core/sprite_drawing.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "kit/kit.h"
#include "kit/kit_core.h"
#include "play_state.h"
#include "resources/resources.h"
#include "resources/save_files.h"
#include "resources/settings_file.h"
#include "test_support.h"
#include "world/background_painters.h"
#include "world/world.h"

namespace {

// One draw of the trace with the cell selected before it.
struct Draw {
  std::string cell;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool rotated = false;
  int blend = 0, alpha = 0;
  int r = 0, g = 0, b = 0;
};

std::vector<Draw> Draws(const std::function<void()>& pass) {
  std::vector<Draw> draws;
  std::string cell;
  for (const std::string& line : TraceSpriteCalls(pass)) {
    if (line.rfind("SelectSpriteSource ", 0) == 0) {
      cell = line.substr(std::strlen("SelectSpriteSource "));
      continue;
    }
    Draw d;
    d.cell = cell;
    const char* blend = std::strstr(line.c_str(), "blend=");
    if (!blend) continue;
    std::sscanf(blend, "blend=%d,%d colour=%d,%d,%d", &d.blend, &d.alpha, &d.r, &d.g, &d.b);
    if (std::sscanf(line.c_str(), "DrawImageStretched %d %d %d %d", &d.x1, &d.y1, &d.x2, &d.y2) == 4) {
      draws.push_back(d);
    } else if (std::sscanf(line.c_str(), "DrawImageRotated %d %d", &d.x1, &d.y1) == 2) {
      d.rotated = true;
      draws.push_back(d);
    }
  }
  return draws;
}

std::vector<Draw> Of(const std::vector<Draw>& draws, const std::string& cell) {
  std::vector<Draw> out;
  for (const Draw& d : draws)
    if (d.cell == cell) out.push_back(d);
  return out;
}

void StartPainterRoom(int id) {
  StartCleanPlayState();
  saveRecord.backgroundId = id;
  frame = sFrame = 0;
  roomTime = 0;
  camX = camY = 0;
  roomEntryScrollX = 0;
  roomTint = RoomTint{10, 20, 30, 0, 0};
  configRecord.options[OPTION_MINIMIZE_EFFECT] = 0;
  ResetWorldState();
  camX = camY = 0;
  roomTint = RoomTint{10, 20, 30, 0, 0};
  stgTime = 0;
  bossBattle = 0;
  bossRushActive = 0;
  eventId = 0;
  std::memset(saveRecord.eventFlags, 0, sizeof saveRecord.eventFlags);
  ClearRandomIntQueue();
}

class BackdropPainters : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kit_.ok());
    ASSERT_TRUE(EnterDemoPictures(folder_));
    StartPainterRoom(5);
    SetKitTrace(true);
  }
  void TearDown() override {
    SetKitTrace(false);
    ClearRandomIntQueue();
  }
  ScratchFolder folder_;
  HeadlessKit kit_;
};

// ---- grids ----

TEST_F(BackdropPainters, GridTilePositionsColoursAndAlphas) {
  struct GridCase {
    const char* name;
    int camX, camY, frame;
    std::function<void()> paint;
    std::string cell;
    int x, y;     // the first traced tile (column -2, row -2 unless culled)
    int r, g, b;  // its colour
    int blend, alpha;
  };
  const GridCase cases[] = {
      // trunc(camX / 17) wrapped up by 128: one tile per 2176 pixels.
      {"divisor 17 at 0", 0, 0, 0, [] { DrawTintedTileGrid(255, 17, 64); }, "slot=44 src=(67,64 64x64)", -128,
       -128, 10, 20, 30, 1, 255},
      {"divisor 17 at -2176", -2176, 0, 0, [] { DrawTintedTileGrid(255, 17, 64); }, "slot=44 src=(67,64 64x64)",
       -128, -128, 10, 20, 30, 1, 255},
      // (Tiles wholly left of or above the screen are culled: the first
      // traced one may be a column or row later.)
      {"divisor 17 at -2175", -2175, -17, 0, [] { DrawTintedTileGrid(255, 17, 64); }, "slot=44 src=(67,64 64x64)",
       -127, -1, 10, 20, 30, 1, 255},
      {"divisor 17 at -17", -17, 0, 0, [] { DrawTileGrid(90, 17, 64); }, "slot=44 src=(67,64 64x64)", -1, -128,
       255, 255, 255, 1, 90},
      {"coloured grid", 0, 0, 0, [] { DrawColouredTileGrid(255, 17, 64, 74, 64, 108); }, "slot=44 src=(67,64 64x64)",
       -128, -128, 74, 64, 108, 1, 255},
      {"small grid", -77, 0, 0, [] { DrawTintedSmallTileGrid(155, 77); }, "slot=44 src=(67,0 64x64)", -1, -64, 10,
       20, 30, 1, 155},
      // The time grids drift one pixel left and down per divisor frames.
      {"bonus grid frame 0", 0, 0, 0, [] { DrawBonusGrid(255, 2); }, "slot=149 src=(0,0 420x280)", -420, -280, 255,
       255, 255, 1, 255},
      {"bonus grid frame 2", 0, 0, 2, [] { DrawBonusGrid(255, 2); }, "slot=149 src=(0,0 420x280)", -1, -279, 255,
       255, 255, 1, 255},
      {"bonus grid frame 3", 0, 0, 3, [] { DrawBonusGrid(255, 2); }, "slot=149 src=(0,0 420x280)", -1, -279, 255,
       255, 255, 1, 255},
      {"pattern grid frame 10", 0, 0, 10, [] { DrawTintedPatternGrid(200, 5, 128); },
       "slot=44 src=(67,128 64x64)", -2, -254, 10, 20, 30, 1, 200},
      // Cloud grids: drift and camera over k, wrapped into (0, 1008] x (0, 680].
      {"drifting clouds 66", -100, -50, 10, [] { DrawDriftingCloudGrid(66); }, "slot=44 src=(635,106 504x340)",
       -15, -5, 255, 255, 255, 1, 64},
      {"drifting clouds 65", -100, -50, 10, [] { DrawDriftingCloudGrid(65); }, "slot=44 src=(131,106 504x340)",
       -14, -4, 255, 255, 255, 1, 64},
      {"large clouds 66", -100, -50, 10, [] { DrawLargeCloudGrid(66); }, "slot=44 src=(635,446 504x340)", -43,
       -26, 255, 255, 255, 1, 112},
      {"large clouds 65", -100, -50, 10, [] { DrawLargeCloudGrid(65); }, "slot=44 src=(131,446 504x340)", -13,
       -11, 58, 145, 177, 1, 112},
      // The wallpaper grid dims from 31.
      {"wallpaper plain", -10, 0, 0, [] { DrawRainbowWallpaper(100, 1); }, "slot=142 src=(0,0 120x166)", -10, -332,
       255, 255, 255, 1, 100},
      {"wallpaper dimmed", -10, 0, 0, [] { DrawRainbowWallpaper(200, 32); }, "slot=142 src=(0,0 120x166)", -10,
       -332, 127, 127, 127, 1, 200},
  };
  for (const GridCase& c : cases) {
    camX = c.camX;
    camY = c.camY;
    frame = sFrame = c.frame;
    saveRecord.backgroundId = c.name[std::strlen(c.name) - 1] == '5' ? 65 : 66;
    const std::vector<Draw> draws = Of(Draws(c.paint), c.cell);
    ASSERT_FALSE(draws.empty()) << c.name;
    const Draw& d = draws.front();
    EXPECT_EQ(d.x1, c.x) << c.name;
    EXPECT_EQ(d.y1, c.y) << c.name;
    EXPECT_EQ(d.r, c.r) << c.name;
    EXPECT_EQ(d.g, c.g) << c.name;
    EXPECT_EQ(d.b, c.b) << c.name;
    EXPECT_EQ(d.blend, c.blend) << c.name;
    EXPECT_EQ(d.alpha, c.alpha) << c.name;
    for (const Draw& other : draws) {
      if (other.blend != d.blend) continue;
      EXPECT_EQ(other.r, c.r) << c.name << " every tile in the grid's colour";
    }
  }
}

// ---- the star field ----

TEST_F(BackdropPainters, StarHashesWrapAt32Bits) {
  // m = o = 100: the polynomial is -10,000,970,150 in wide arithmetic,
  // -1,411,035,558 wrapped.
  EXPECT_EQ(StarHash(100, 100), -1411035558);
  // m 101, o 103: negative when wide, positive wrapped.
  EXPECT_EQ(StarHash(101, 103), 1953439337);
  EXPECT_EQ(StarTwinkleHash(0, 0, 0), 1411035558);
  EXPECT_EQ(StarTwinkleHash(0, 0, 1000), 1411034358);  // + 1.2 x sFrame in real
  EXPECT_EQ(StarTwinkleHash(1, 3, 0), 1953439337);
  // Glints take m from the row: column 3, row 1 is m 101, o 103, times p + 3
  // wrapped.
  EXPECT_EQ(StarGlintHash(2, 3, 1, 0), 1177262093);
  // |h| x 3 passes 2^31 and turns negative: such a tile never glints.
  EXPECT_EQ(StarGlintHash(0, 0, 0, 0), -61860622);
  // The extreme frames make no sanitizer report.
  for (int f : {INT_MAX, INT_MIN, -1}) {
    StarTwinkleHash(24, 14, f);
    StarGlintHash(5, 23, 13, f);
  }
}

TEST_F(BackdropPainters, StarGridFadeTintAndGlints) {
  const std::string tile = "slot=195 src=(0,0 64x64)";
  const std::string light = "slot=1 src=(80,0 16x16)";
  // Background 65: nothing before frame 100, full strength 0.625 from 725.
  saveRecord.backgroundId = 65;
  bossBattle = 1;
  struct Fade {
    int roomTime, alpha;
  };
  for (const Fade& f : {Fade{50, 0}, Fade{100, 0}, Fade{600, 127}, Fade{725, 159}, Fade{5000, 159}}) {
    roomTime = f.roomTime;
    const std::vector<Draw> draws = Of(Draws(DrawStarGrid), tile);
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.front().alpha, f.alpha) << f.roomTime;
    EXPECT_EQ(draws.front().r, 84);
    EXPECT_EQ(draws.front().g, 216);
    EXPECT_EQ(draws.front().b, 255);
  }
  // Background 101: the tint x 1.5; with red 0 the twinkles are white in
  // blend 13, with red above 0 the glints come in six brightnesses.
  saveRecord.backgroundId = 101;
  roomTime = 500;
  backgroundTint[0] = 0;
  backgroundTint[1] = 41;
  backgroundTint[2] = 141;
  std::set<int> twinkleBlends;
  for (int f = 0; f < 8; ++f) {
    sFrame = frame = 1000 + 37 * f;
    const std::vector<Draw> draws = Draws(DrawStarGrid);
    const std::vector<Draw> tiles = Of(draws, tile);
    ASSERT_FALSE(tiles.empty());
    EXPECT_EQ(tiles.front().g, 61);
    EXPECT_EQ(tiles.front().b, 211);
    for (const Draw& d : Of(draws, light)) {
      twinkleBlends.insert(d.blend);
      EXPECT_EQ(d.r, 255);
    }
  }
  EXPECT_EQ(twinkleBlends, std::set<int>{13});
  backgroundTint[0] = 100;
  backgroundTint[1] = 100;
  backgroundTint[2] = 100;
  std::set<int> glintReds;
  for (int f = 0; f < 60 && glintReds.size() < 6; ++f) {
    sFrame = frame = 2000 + 53 * f;
    for (const Draw& d : Of(Draws(DrawStarGrid), light)) {
      EXPECT_EQ(d.blend, 2);
      glintReds.insert(d.r);
    }
  }
  EXPECT_EQ(glintReds, (std::set<int>{80, 90, 100, 110, 120, 130}));
  // The shooting stage: no glints, an additive copy of every tile.
  stgTime = 5;
  const std::vector<Draw> shooting = Draws(DrawStarGrid);
  EXPECT_TRUE(Of(shooting, light).empty());
  int additive = 0;
  for (const Draw& d : Of(shooting, tile)) additive += d.blend == 2;
  EXPECT_GT(additive, 200);
  for (int f : {INT_MAX, INT_MIN}) {
    sFrame = frame = f;
    camX = camY = f;
    DrawStarGrid();
  }
}

// ---- the glitch screens ----

TEST_F(BackdropPainters, VoidGlitchCycle) {
  const std::string yellow = "slot=1 src=(80,0 16x16)";
  auto run = [&] { return Draws(DrawVoidGlitchRows); };
  auto washAlpha = [&](const std::vector<Draw>& draws) {
    const std::vector<Draw> w = Of(draws, yellow);
    return w.empty() ? -1 : w.back().alpha;
  };
  auto rows = [&](const std::vector<Draw>& draws) {
    int n = 0;
    for (const Draw& d : draws) n += d.cell.rfind("slot=112", 0) == 0;
    return n;
  };
  // After a reset: amplitude 15, brightness 0.5, wobble speed 0; the ramp.
  roomTime = 0;
  frame = sFrame = 1;
  std::vector<Draw> first = run();
  EXPECT_EQ(glitchTimer, 1);
  EXPECT_EQ(glitchAmplitude, 15);
  EXPECT_DOUBLE_EQ(pulseScaleY, 0.5);
  EXPECT_DOUBLE_EQ(pulseScaleX, 0.0);
  EXPECT_EQ(washAlpha(first), 253);  // h = 2 x timer
  EXPECT_EQ(rows(first), 720);
  EXPECT_EQ(backgroundTint[1], 41);
  EXPECT_EQ(backgroundTint[2], 141);
  // Frozen: the timer holds, the middle's draws are still made.
  worldHeld = 1;
  glitchTimer = 200;
  QueueRandomIntResult(1);    // hold
  QueueRandomIntResult(0);    // the flash roll hits
  QueueRandomIntResult(4);    // four flashes
  QueueRandomIntResult(252);  // the first, on a frame divisible by 4
  frame = sFrame = 8;
  const std::vector<Draw> flash = run();
  EXPECT_EQ(glitchTimer, 199);
  EXPECT_EQ(glitchFlashes, 3);
  EXPECT_EQ(QueuedRandomIntResults(), 0);
  ASSERT_FALSE(Of(flash, "slot=1 src=(64,0 16x16)").empty());
  EXPECT_EQ(Of(flash, "slot=1 src=(64,0 16x16)").back().blend, 11);
  EXPECT_EQ(Of(flash, "slot=1 src=(64,0 16x16)").back().alpha, 252);
  worldHeld = 0;
  // The flicker between 575 and 594 on frames divisible by 3.
  glitchTimer = 579;
  frame = sFrame = 9;
  QueueRandomIntResult(77);
  EXPECT_EQ(washAlpha(run()), 255 - 77);
  // The fade, then the re-roll in its order.
  glitchTimer = 700;
  frame = sFrame = 10;
  EXPECT_EQ(washAlpha(run()), 255 - 53);
  glitchTimer = 727;
  for (int r : {20, 1, 9, 100, 995, 1}) QueueRandomIntResult(r);
  const std::vector<Draw> reroll = run();
  EXPECT_EQ(rows(reroll), 0);
  EXPECT_EQ(glitchTimer, -40);
  EXPECT_EQ(glitchBand, 1);
  EXPECT_EQ(glitchAmplitude, 9);
  EXPECT_DOUBLE_EQ(pulseScaleX, 1.0);
  EXPECT_DOUBLE_EQ(pulseScaleY, 0.995);
  EXPECT_DOUBLE_EQ(glitchMode, 1.0);
  // 40 frames hidden, then the band's rows.
  int hidden = 0;
  for (int n = 0; n < 41; ++n) {
    ++frame;
    ++sFrame;
    const std::vector<Draw> d = run();
    if (rows(d) == 0) ++hidden;
  }
  EXPECT_EQ(hidden, 40);
  EXPECT_EQ(glitchTimer, 1);

  // Seeded frames from a reset: the cycle runs at about half speed in
  // its middle and ends in a re-roll that hides the rows for 10 to 60 frames.
  // (The rows are left out as in a cutscene skip: only the cycle counts.)
  SetKitTrace(false);
  ResetWorldState();
  gameMode = GAME_MODE_PLAY;
  skipRamp = 300;
  eventId = 1;
  SeedRandomGenerator(12345);
  int at138 = -1, at500 = -1, rerollFrame = -1;
  for (int f = 1; f <= 1600 && rerollFrame < 0; ++f) {
    frame = sFrame = f;
    roomTime = f;
    DrawVoidGlitchRows();
    if (glitchTimer == 138 && at138 < 0) at138 = f;
    if (glitchTimer >= 500 && at500 < 0) at500 = f;
    if (glitchTimer < 0) rerollFrame = f;
  }
  ASSERT_GT(at138, 0);
  ASSERT_GT(at500, 0);
  EXPECT_GT(at500 - at138, 600);  // 362 timer steps at about half speed
  ASSERT_GT(rerollFrame, 0);
  EXPECT_GE(glitchTimer, -60);
  EXPECT_LE(glitchTimer, -10);
  EXPECT_GE(glitchBand, 0);
  EXPECT_LE(glitchBand, 26);
  EXPECT_GE(glitchAmplitude, 6);
  EXPECT_LE(glitchAmplitude, 17);
  skipRamp = 0;
  eventId = 0;
}

TEST_F(BackdropPainters, UnderwaterGlitchReadsAForeignBandAsItsFirst) {
  glitchBand = 20;  // left by the void screen
  frame = sFrame = 2;
  const std::vector<Draw> draws = Draws(DrawUnderwaterGlitchRows);
  EXPECT_EQ(glitchBand, 0);
  ASSERT_FALSE(Of(draws, "slot=129 src=(0,0 1280x1)").empty());
  EXPECT_EQ(glitchTimer, 1);  // + 1 on even frames
  EXPECT_EQ(glitchAmplitude, 15);
  // Its re-roll steps to the next of its three bands.
  glitchBand = 2;
  glitchTimer = 663;
  frame = sFrame = 3;  // + 2: 665, h = 255 - 260
  QueueRandomIntResult(44);
  QueueRandomIntResult(70);
  DrawUnderwaterGlitchRows();
  EXPECT_EQ(glitchTimer, 0);
  EXPECT_EQ(glitchBand, 0);
  EXPECT_EQ(glitchAmplitude, 44);
  EXPECT_DOUBLE_EQ(pulseScaleX, 0.7);
  EXPECT_DOUBLE_EQ(pulseScaleY, 1.0);
}

// ---- row painters ----

TEST_F(BackdropPainters, SkyRowsHoldTheirMusicUntilEvent346) {
  waveBackdropAlpha = 1.0;
  PlayMusic(20);
  ASSERT_GT(bgmHandle, 0);
  struct Hold {
    int flag, sFrame;
    int alpha;
    bool stopped;
  };
  for (const Hold& h : {Hold{0, 14, 0, false}, Hold{0, 15, 0, true}, Hold{1, 30, 255, false}}) {
    saveRecord.eventFlags[346 - 256] = h.flag;
    PlayMusic(-1);
    currentBgm = -1;
    PlayMusic(20);
    ASSERT_EQ(CheckSoundHandlePlaying(bgmHandle), 1);
    frame = sFrame = h.sFrame;
    for (const auto& paint : {std::function<void()>(DrawSkyWaveRows), std::function<void()>(DrawSkyBarrelColumns)}) {
      const std::vector<Draw> draws = Draws(paint);
      ASSERT_FALSE(draws.empty());
      for (const Draw& d : draws) EXPECT_EQ(d.alpha, h.alpha) << h.sFrame;
    }
    EXPECT_EQ(CheckSoundHandlePlaying(bgmHandle), h.stopped ? 0 : 1) << h.sFrame;
  }
  // Event 362 hides them even after 346.
  eventId = 362;
  for (const Draw& d : Draws(DrawSkyWaveRows)) EXPECT_EQ(d.alpha, 0);
}

TEST_F(BackdropPainters, BarrelTunnelAndRingGeometry) {
  saveRecord.eventFlags[346 - 256] = 1;
  waveBackdropAlpha = 1.0;
  // The barrel's columns add up to 1525.76 from -128: the last one starts
  // near 1396 and ends near 1398.
  frame = sFrame = 0;
  std::vector<Draw> barrel = Draws(DrawSkyBarrelColumns);
  ASSERT_FALSE(barrel.empty());
  // The last one, staged off the screen at 1396.38 (rounded up) and 1.38 wide.
  EXPECT_EQ(drawState.x, 1397);
  EXPECT_NEAR(drawState.width, 0.0006 * 639 + 1, 1e-9);
  EXPECT_EQ(barrel.back().x1, 1280);  // the kit culls the columns beyond the screen
  // The centre column is the short dim one.
  for (const Draw& d : barrel) {
    if (d.cell == "slot=147 src=(640,2160 1x720)") {
      EXPECT_EQ(d.r, 191);
      EXPECT_EQ(d.y1, -36);  // 792 high, centred
    }
  }
  // The upper tunnel ends at y 541.5, the lower starts at 900 drawn upward.
  frame = 10;  // q = 31
  const std::vector<Draw> tunnel = Draws([] { DrawSkyTunnel(720); });
  ASSERT_EQ(tunnel.size(), 720u);
  EXPECT_EQ(tunnel.front().cell, "slot=147 src=(0,782 1280x2)");
  EXPECT_EQ(tunnel[359].y1, 542);  // 541.49, rounded up by the staging
  EXPECT_EQ(tunnel[359].cell, "slot=147 src=(0,780 1280x2)");  // ((31 + 359) mod 360) x 2 + 720
  EXPECT_EQ(drawState.y, std::ceil(900 - (2.0 + 1.75 + 1.5 + 1.25) * 5 - 339));  // the last lower strip
  EXPECT_EQ(tunnel[0].x1, 640 - 2598);
  // The ring tunnel from a room left of and above the map: no sanitizer
  // report, the entry counted round the table.
  frame = sFrame = 30;
  struct Room {
    double x, y;
    int k;
  };
  for (const Room& r : {Room{-1300, -800, 28}, Room{-1300, 800, 672}, Room{2600, 1500, 112}}) {
    entityTable[0].x = r.x;
    entityTable[0].y = r.y;
    const std::vector<Draw> rings = Draws(DrawRingTunnel);
    ASSERT_EQ(rings.size(), 17u);  // n = -1 is still below size 0
    const Draw& odd = rings[1];  // n = 15
    EXPECT_TRUE(odd.rotated);
    EXPECT_EQ(odd.r, TruncToInt(TruncToInt(rainbowTable[r.k][0]) * 0.4)) << r.k;
    EXPECT_EQ(rings[0].r, 0);
  }
}

TEST_F(BackdropPainters, RushWavesFadeInDuringABattle) {
  tileDarkness = 1.0;
  bossBattle = 1;
  int lastRows = 0;
  for (int f = 1; f <= 256; ++f) {
    frame = sFrame = f;
    if (f == 2) {
      EXPECT_EQ(rushWaveAlpha, 1);
      rushWaveAlpha = 252;  // the frames between count on alike
      f = 253;
    }
    const std::vector<Draw> draws = Draws(DrawRushTownWaves);
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.front().alpha, 255);
    EXPECT_EQ(draws.back().alpha, std::min(f, 255)) << f;
    lastRows = static_cast<int>(draws.size()) - 1;
  }
  EXPECT_EQ(rushWaveAlpha, 256);
  EXPECT_EQ(lastRows, 360);  // rows below the screen are culled
  bossBattle = 0;
  EXPECT_EQ(Draws(DrawRushTownWaves).size(), 1u);
  EXPECT_EQ(rushWaveAlpha, 0);
  // The boss rush darkens the tiles fully.
  tileDarkness = 0;
  bossRushActive = 1;
  DrawRushTownWaves();
  EXPECT_EQ(tileDarkness, 255.0);
  // Without darkness nothing is drawn and the counter stays.
  bossRushActive = 0;
  tileDarkness = 0;
  rushWaveAlpha = 7;
  EXPECT_TRUE(Draws(DrawRushTownWaves).empty());
  EXPECT_EQ(rushWaveAlpha, 7);
}

TEST_F(BackdropPainters, SpotlightsOnlyWithTheirMusic) {
  currentBgm = 12;
  EXPECT_TRUE(Draws(DrawStageSpotlights).empty());
  currentBgm = 70;
  frame = sFrame = 100;
  const std::vector<Draw> beams = Draws(DrawStageSpotlights);
  // Rows 1..5, columns i, i + 3, ... below 24: 8 + 8 + 7 + 7 + 7.
  ASSERT_EQ(beams.size(), 37u);
  for (const Draw& d : beams) {
    EXPECT_TRUE(d.rotated);
    EXPECT_EQ(d.blend, 2);
  }
  EXPECT_EQ(beams.front().x1, 64);
  EXPECT_EQ(beams.front().y1, 70);
  EXPECT_EQ(beams.front().alpha, TruncToInt((225 - 110 % 19) * 100.0 / 183));
  camY = -5000;
  const std::vector<Draw> scrolling = Draws(DrawStageSpotlightsScrolling);
  const std::vector<Draw> backdrop = Of(scrolling, "slot=173 src=(0,0 1280x1440)");
  ASSERT_FALSE(backdrop.empty());
  EXPECT_EQ(backdrop.size() % 17, 0u);
}

// ---- swaying backdrops ----

TEST_F(BackdropPainters, SwayOpeningAndBandPlacement) {
  // The first 20 frames after a reset: 30 steps, the speed reaching -0.3.
  backdropAlpha = 100;
  for (int f = 0; f < 20; ++f) {
    frame = sFrame = f;
    DrawSkySwayLayers(0);
  }
  EXPECT_NEAR(backdropSway, -4.65, 1e-9);
  EXPECT_NEAR(backdropSwaySpeed, -0.3, 1e-12);
  EXPECT_EQ(backdropSwayDir, 0);
  EXPECT_EQ(backdropAlpha, 0);
  // With useSway the last step's starting position is drawn.
  backdropSway = -1221;
  backdropSwaySpeed = -0.3;
  frame = sFrame = 1;
  const std::vector<Draw> swayed = Of(Draws([] { DrawSkySwayLayers(1); }), "slot=90 src=(0,0 2560x720)");
  EXPECT_EQ(backdropSwayDir, 1);
  const int copy0 = static_cast<int>(std::ceil(-1221.3 * 0.06));
  EXPECT_EQ(std::count_if(swayed.begin(), swayed.end(), [copy0](const Draw& d) { return d.x1 == copy0; }), 1);
  // The title menu raises the cross-fade, clamped.
  titleMenuState = 1;
  for (int f = 0; f < 20; ++f) DrawTitleSwayLayers(0);
  EXPECT_EQ(backdropAlpha, 255);
  titleMenuState = 0;

  // At room entry copy 0 of band 7 is at (0 - 326) x 0.44 + 853.33 = 709.89,
  // with its quarter-alpha additive pass.
  frame = sFrame = 2;
  const std::vector<Draw> bands = Draws([] { DrawBg6SwayLayers(0, 7, 7, 0, 1); });
  const std::vector<Draw> band7 = Of(bands, "slot=89 src=(0,5042 2560x716)");
  ASSERT_GE(band7.size(), 2u);
  EXPECT_EQ(band7[0].x1, 710);  // 709.89 rounded up by the staging
  EXPECT_EQ(band7[0].alpha, 108);
  EXPECT_EQ(band7[0].r, 29);
  EXPECT_EQ(band7[1].blend, 2);
  EXPECT_EQ(band7[1].alpha, 27);

}

TEST_F(BackdropPainters, Bg6LayersWithAndWithoutMinimizeEffect) {
  // MINIMIZE EFFECT: one step on an odd frame, no second passes.
  configRecord.options[OPTION_MINIMIZE_EFFECT] = 1;
  ResetWorldState();
  frame = sFrame = 3;
  const std::vector<Draw> plain = Draws([] { DrawBg6Layers(0, 7, 0, 0, 0); });
  EXPECT_NEAR(backdropSwaySpeed, -0.01, 1e-12);
  EXPECT_TRUE(Of(plain, "slot=89 src=(0,5760 2560x720)").empty());  // band 8
  for (const Draw& d : Of(plain, "slot=89 src=(0,5040 2560x720)")) EXPECT_EQ(d.blend, 1);
  configRecord.options[OPTION_MINIMIZE_EFFECT] = 0;
  ResetWorldState();
  const std::vector<Draw> full = Draws([] { DrawBg6Layers(0, 7, 0, 0, 0); });
  EXPECT_NEAR(backdropSwaySpeed, -0.02, 1e-12);  // two steps on the odd frame
  EXPECT_FALSE(Of(full, "slot=89 src=(0,5760 2560x720)").empty());
}

TEST_F(BackdropPainters, SkytownBandsCoverTheScreenAfterLongStill) {
  // A room held still for 10,000 frames: every band still covers the screen.
  frame = sFrame = 10000;
  for (int slot : {97, 197}) {
    const std::vector<Draw> draws =
        Draws([slot] { slot == 97 ? DrawSkytownLayers(0, 0) : DrawSkytownBLayers(0, 0); });
    for (int r : {4, 3, 2, 1}) {
      const std::string cell =
          "slot=" + std::to_string(slot) + " src=(0," + std::to_string(720 * r) + " 2560x716)";
      std::vector<Draw> copies = Of(draws, cell);
      ASSERT_FALSE(copies.empty()) << cell;
      int covered = 0;
      std::sort(copies.begin(), copies.end(), [](const Draw& a, const Draw& b) { return a.x1 < b.x1; });
      for (const Draw& d : copies)
        if (d.x1 <= covered) covered = std::max(covered, d.x2);
      EXPECT_GE(covered, 1280) << cell;
    }
  }
  // The grey band 1 sits 64 lower.
  const std::vector<Draw> town = Draws([] { DrawSkytownLayers(0, 0); });
  const std::vector<Draw> grey = Of(town, "slot=97 src=(0,1440 2560x716)");
  ASSERT_GE(grey.size(), 2u);
  // Band 1 and band 2 share the cell row 2; the grey copies are the later ones.
  EXPECT_EQ(grey.back().y1, 64);
  EXPECT_EQ(grey.back().r, 100);

}

TEST_F(BackdropPainters, HillDriftAndTheDeepSkyBattleLook) {
  // The hill band 1 drifts left 0.185 pixels a frame and restarts after 2560.
  // Its copies sit at 2304m - drift; the right-most one starting at or left
  // of 0 shows the drift.
  auto band1X = [](int s) {
    sFrame = frame = s;
    int x = INT_MIN;
    for (const Draw& d : Of(Draws([] { DrawHillLayers(0, 1, 1.0); }), "slot=92 src=(0,720 2560x716)"))
      if (d.x1 <= 0) x = std::max(x, d.x1);
    return x;
  };
  EXPECT_EQ(band1X(0), 0);
  EXPECT_EQ(band1X(13838), 2304 - 2560);  // trunc(0.185 x 13838) = 2560
  EXPECT_EQ(band1X(13844), -1);           // 2561: back to 1

  // Once the battle of event 261 runs: the deep sky's look.
  bossBattle = 1;
  saveRecord.eventFlags[261 - 256] = 1;
  bfade = 20;
  DrawBg6Layers(0, 7, 0, 0, 0);
  EXPECT_EQ(bfade, 8);
  DrawBg6Layers(0, 7, 0, 0, 0);
  EXPECT_EQ(bfade, 0);
  EXPECT_EQ(waterBlendMode, 2);
  EXPECT_EQ(waterAlpha, 125);
  EXPECT_EQ(roomTint.r, 0);
  EXPECT_EQ(roomTint.g, 64);
  EXPECT_EQ(roomTint.b, 155);
  EXPECT_EQ(roomTint.on, 2);
  EXPECT_EQ(roomTint.level, 84);
  EXPECT_EQ(hue1Tint[1].g, 32);
  EXPECT_EQ(hue1Tint[1].b, 60);
  EXPECT_EQ(hue1Tint[1].blendMode, 2);
  EXPECT_EQ(hue1Tint[1].alpha, 90);
}

// ---- reference pictures ----

TEST_F(BackdropPainters, DemoBackgroundsMatchTheirReferences) {
  SetKitTrace(false);
  for (int id : {101, 89, 82, 31}) {
    StartPainterRoom(id);
    saveRecord.eventFlags[346 - 256] = 1;
    waveBackdropAlpha = 1.0;
    SeedRandomGenerator(777);
    glitchTimer = 300;  // the glitch rows fully in
    camX = -700;
    camY = -100;
    for (int f = 40; f <= 50; ++f) {
      frame = sFrame = f;
      roomTime = f - 40;  // the void takes its colour in the room's first frames
      SetClearColour(40, 40, 60);
      ClearRenderTarget();
      DrawRoomBackground();
    }
    ExpectLikeReferencePicture("backdrop_painters/background_" + std::to_string(id), 1280 / 8, 720 / 8,
                               ShrinkBackBuffer(1280, 720, 8));
  }
}

}  // namespace
