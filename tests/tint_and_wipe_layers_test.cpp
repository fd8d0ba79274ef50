// The tint layers, the light streaks, the overlay pieces and the late
// full-screen pass: kit traces of their draws from direct calls, the passage
// wipe and the game-over screen over their frames, and reference pictures
// of the streaks and the wipe half-way.
#include <gtest/gtest.h>

#include <cstdio>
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
#include "play_state.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "sprite_draw_trace.h"
#include "test_support.h"
#include "world/world.h"

namespace {

constexpr const char* kLight = "slot=1 src=(80,0 16x16) -2,-2,1282,722";
constexpr const char* kDark = "slot=1 src=(64,0 16x16) -2,-2,1282,722";
constexpr const char* kStreak = "slot=173 src=(1280,0 87x724)";

std::string Cover(const char* cell, int blend, int alpha, int r = 255, int g = 255, int b = 255) {
  char text[160];
  std::snprintf(text, sizeof text, "%s b%d,%d c%d,%d,%d", cell, blend, alpha, r, g, b);
  return text;
}

void SetTint(TintFade& t, int r, int g, int b, int blend, int alpha) {
  t = TintFade{};
  t.r = r;
  t.g = g;
  t.b = b;
  t.blendMode = blend;
  t.alpha = alpha;
}

class TintAndWipeLayers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kit_.ok());
    ASSERT_TRUE(EnterDemoPictures(folder_));
    BuildRainbowTable();  // the game builds it once at start
    ResetState();
    SetKitTrace(true);
  }
  // Play well under way with nothing running: no first frames, no fade-in,
  // no effects.
  static void ResetState() {
    StartCleanPlayState();
    for (int slot = 0; slot < EFFECT_SLOTS; ++slot) effectTable[slot] = EffectRecord{};
    InvalidateEffectSlotIndex();
    saveRecord.chapter = 5;
    saveRecord.backgroundId = 5;
    modeTimer = 200;
    menuTimer = 100;
    frame = 100;
    sFrame = 7;
    roomTime = 400;
    hueTint = fhueTint = TintFade{};
    for (TintFade& t : hue1Tint) t = TintFade{};
    lightStreakLevel = 0;
    brTime = 0;
    bfade = whiteF = fadeAlpha = skipRamp = 0;
    floorWipeState = 0;
    floorWipeProgress = 0;
    continuePromptTimer = gameOverTimer = 0;
    areaWarpFade = areaWarpActive = 0;
    entityTable[0].x = 640;
    entityTable[0].y = 500;
  }
  void TearDown() override {
    SetKitTrace(false);
    for (int slot = 0; slot < EFFECT_SLOTS; ++slot) effectTable[slot] = EffectRecord{};
    InvalidateEffectSlotIndex();
    ClearRandomIntQueue();
  }

  // The heroine's companion effect in a slot of its own.
  void AddCompanion(int slot, double x, double y) {
    effectTable[slot] = EffectRecord{};
    effectTable[slot].type = 11;
    effectTable[slot].owner = 0;
    effectTable[slot].x = x;
    effectTable[slot].y = y;
    InvalidateEffectSlotIndex();
  }

  static std::vector<std::string> LateDraws() { return SpriteDraws([] { DrawWipesAndFlashes(); }); }

  ScratchFolder folder_;
  HeadlessKit kit_;
};

// ---- tint layers ----

TEST_F(TintAndWipeLayers, LayersDrawTheirFillOnlyWithBlendAndAlphaOn) {
  struct Case {
    int blend, alpha;
    std::vector<std::string> draws;
  };
  const Case cases[] = {
      {0, 200, {}},
      {3, 0, {}},
      {3, 200, {Cover(kLight, 3, 200, 10, 20, 30)}},
      {2, 400, {Cover(kLight, 2, 255, 10, 20, 30)}},  // the alpha held within 0..255
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.blend) + "," + std::to_string(c.alpha));
    SetTint(hue1Tint[1], 10, 20, 30, c.blend, c.alpha);
    EXPECT_EQ(SpriteDraws([] { DrawHue1Layer(1); }), c.draws);
    EXPECT_TRUE(SpriteDraws([] { DrawHue1Layer(0); }).empty()) << "the other layer stays off";
    SetTint(fhueTint, 10, 20, 30, c.blend, c.alpha);
    EXPECT_EQ(SpriteDraws([] { DrawFhueLayer(); }), c.draws);
    SetTint(hueTint, 10, 20, 30, c.blend, c.alpha);
    EXPECT_EQ(SpriteDraws([] { DrawHueOverlay(); }), c.draws);
  }
  EXPECT_TRUE(SpriteDraws([] { DrawHue1Layer(3); }).empty());
  EXPECT_TRUE(SpriteDraws([] { DrawHue1Layer(-1); }).empty());
}

TEST_F(TintAndWipeLayers, RoomLightingOfTheEarlyChapters) {
  struct Case {
    int chapter, background, frameNo, modeFrame, event;
    int tint[3];
    int fhue[4];  // targets r, g, b and alpha (0: untouched)
    bool flash;
    double pitch;
    int flag415 = 0;  // the stored done value of story event 415 (above 0: done)
  };
  const Case cases[] = {
      // The shore rooms: warm wash, lighter entities, no flicker.
      {2, 26, 8, 20, 0, {211, 211, 215}, {226, 226, 156, 50}, false, 0.8},
      {2, 53, 8, 20, 0, {211, 211, 215}, {226, 226, 156, 50}, false, 0.8},
      // Any other room flickers on every fourth logic frame.
      {2, 40, 8, 20, 0, {128, 128, 150}, {246, 246, 246, 40}, true, 0.8},
      {2, 40, 9, 20, 0, {128, 128, 150}, {246, 246, 246, 40}, false, 0.8},
      // Once story event 415 is done the music keeps its pitch; a stored value
      // below 1 is not done.
      {2, 40, 9, 20, 0, {128, 128, 150}, {246, 246, 246, 40}, false, 1.0, 1},
      {2, 40, 9, 20, 0, {128, 128, 150}, {246, 246, 246, 40}, false, 0.8, -1},
      // Before the mode's 11th frame and during event 311 only the entity tint.
      {2, 40, 8, 10, 0, {128, 128, 150}, {0, 0, 0, 0}, false, 1.0},
      {2, 40, 8, 20, 311, {128, 128, 150}, {0, 0, 0, 0}, false, 1.0},
      // From chapter 3 nothing changes, but background 64 lowers the music.
      {3, 40, 8, 20, 0, {255, 255, 255}, {0, 0, 0, 0}, false, 1.0},
      {5, 64, 8, 11, 0, {255, 255, 255}, {0, 0, 0, 0}, false, 0.8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("chapter " + std::to_string(c.chapter) + " background " + std::to_string(c.background) + " frame " +
                 std::to_string(c.frameNo));
    saveRecord.chapter = c.chapter;
    saveRecord.backgroundId = c.background;
    frame = c.frameNo;
    modeTimer = c.modeFrame;
    eventId = c.event;
    saveRecord.eventFlags[415 - 256] = c.flag415;
    entityTint[0] = entityTint[1] = entityTint[2] = 255;
    fhueTint = TintFade{};
    bgmPitchScale = 1.0;
    const std::vector<std::string> draws = SpriteDraws([] { DrawHueOverlay(); });
    EXPECT_EQ(entityTint[0], c.tint[0]);
    EXPECT_EQ(entityTint[1], c.tint[1]);
    EXPECT_EQ(entityTint[2], c.tint[2]);
    EXPECT_EQ(fhueTint.targetR, c.fhue[0]);
    EXPECT_EQ(fhueTint.targetG, c.fhue[1]);
    EXPECT_EQ(fhueTint.targetB, c.fhue[2]);
    EXPECT_EQ(fhueTint.targetAlpha, c.fhue[3]);
    if (c.fhue[3] > 0) {
      EXPECT_EQ(fhueTint.blendMode, 3);
      EXPECT_EQ(fhueTint.steps, 255);
    }
    EXPECT_EQ(fhueTint.alpha, 0) << "the draw never eases the layer";
    EXPECT_DOUBLE_EQ(bgmPitchScale, c.pitch);
    if (c.flash) {
      ASSERT_EQ(draws.size(), 1u);
      EXPECT_EQ(draws[0], Cover(kLight, 2, TriangleWave(c.frameNo, 0.8) / 12));
    } else {
      EXPECT_TRUE(draws.empty());
    }
  }
  eventId = 0;
  saveRecord.eventFlags[415 - 256] = 0;
}

TEST_F(TintAndWipeLayers, LightStreaksWashAndFortySixStreaks) {
  lightStreakLevel = 0;
  EXPECT_TRUE(SpriteDraws([] { DrawLightStreaks(); }).empty());
  for (double level : {1.0, 0.5}) {
    lightStreakLevel = level;
    const std::vector<std::string> draws = SpriteDraws([] { DrawLightStreaks(); });
    ASSERT_EQ(draws.size(), 47u);
    EXPECT_EQ(draws[0], Cover(kLight, 11, static_cast<int>(252 * level), 32, 32, 64));
    EXPECT_EQ(DrawsOf(draws, kStreak).size(), 46u);
  }
  // The first streak: row 1, column -5, k = 539, additive.
  lightStreakLevel = 1.0;
  const std::vector<std::string> draws = SpriteDraws([] { DrawLightStreaks(); });
  const double* c = RainbowEntry(static_cast<long long>(77.0 * 539 + 120));
  char first[200];
  std::snprintf(first, sizeof first, "%s rotated -320,-64 %.4f b2,%d c%d,%d,%d", kStreak, 3 + 0.16 * 3,
                static_cast<int>((225 - 539 % 19) * 0.4291845493562232), static_cast<int>(c[0]),
                static_cast<int>(c[1]), static_cast<int>(c[2]));
  EXPECT_EQ(draws[1], first);
  lightStreakLevel = 0;
}

TEST_F(TintAndWipeLayers, RushAllowanceUsedUpDarkensTheScreen) {
  struct Case {
    double brTime;
    std::vector<std::string> draws;
  };
  const Case cases[] = {
      {0, {}},
      {-1, {Cover(kDark, 1, 250), Cover(kDark, 1, 253)}},
      {-3, {Cover(kLight, 9, 128), Cover(kDark, 1, 240), Cover(kDark, 1, 249)}},
      // Far past the end: the first wash is gone, the second held at 64.
      {-200, {Cover(kLight, 9, 128), Cover(kDark, 1, 64)}},
  };
  for (const Case& c : cases) {
    brTime = c.brTime;
    EXPECT_EQ(SpriteDraws([] { DrawRushScreenEffects(); }), c.draws) << c.brTime;
  }
  brTime = 0;
}

TEST_F(TintAndWipeLayers, BoostedCastFlashesTheFhueLayerOnceAndItFades) {
  // No companion: nothing at all, and the cast is not counted.
  entityTable[0].castBoosted = 1;
  EXPECT_TRUE(SpriteDraws([] { DrawCompanionLight(); }).empty());
  EXPECT_EQ(entityTable[0].castBoosted, 1);

  AddCompanion(40, 700, 480);
  entityTable[0].magicType = 2;
  entityTable[0].glowAlpha = 200;
  entityTable[0].lightLevel = 30;
  const std::vector<std::string> draws = SpriteDraws([] { DrawCompanionLight(); });
  EXPECT_EQ(entityTable[0].castBoosted, 2);
  EXPECT_EQ(fhueTint.targetR, 200);
  EXPECT_EQ(fhueTint.targetG, 64);
  EXPECT_EQ(fhueTint.targetB, 200);
  EXPECT_EQ(fhueTint.targetAlpha, 255);
  EXPECT_EQ(fhueTint.blendMode, 2);
  EXPECT_EQ(fhueTint.steps, 16);
  // Four pillars, each with its two side glows, the mirrored one first.
  ASSERT_EQ(draws.size(), 12u);
  EXPECT_EQ(DrawsOf(draws, "slot=58 src=(180,60 48x120)").size(), 4u);
  EXPECT_EQ(draws[0].substr(0, draws[0].find(" b")), "slot=58 src=(180,60 48x120) 580,0,820,720");
  EXPECT_NE(draws[1].find("rotated 730,360"), std::string::npos) << draws[1];
  EXPECT_NE(draws[2].find("rotated 670,360"), std::string::npos) << draws[2];
  // The tinted pairs in the magic colour; frame 100 is a multiple of 5: the
  // untinted pairs dim by a fifth first.
  EXPECT_NE(draws[0].find("c200,64,200"), std::string::npos) << draws[0];
  EXPECT_NE(draws[6].find("c255,255,255"), std::string::npos) << draws[6];

  // While the flash climbs nothing else is asked; once full it fades out.
  fhueTint.alpha = 254;
  SpriteDraws([] { DrawCompanionLight(); });
  EXPECT_EQ(fhueTint.targetAlpha, 255);
  fhueTint.alpha = 255;
  SpriteDraws([] { DrawCompanionLight(); });
  EXPECT_EQ(fhueTint.targetAlpha, 0);
  EXPECT_EQ(fhueTint.blendMode, 2);
  EXPECT_EQ(entityTable[0].castBoosted, 4);
}

TEST_F(TintAndWipeLayers, FocusAuraDrawsItsRandomNumberEvenUnseen) {
  zoomAuraAlpha = 0;
  QueueRandomIntResult(100);
  EXPECT_TRUE(SpriteDraws([] { DrawFocusAura(); }).empty());
  EXPECT_EQ(QueuedRandomIntResults(), 0) << "the random number is drawn at alpha 0 too";
  zoomAuraAlpha = 0.5;
  zoom = 1.0;
  QueueRandomIntResult(100);
  const std::vector<std::string> draws = SpriteDraws([] { DrawFocusAura(); });
  ASSERT_EQ(draws.size(), 1u);
  // sFrame 7: cell 3, the alpha blend; scale 9.5 - 3 + 0.3.
  EXPECT_EQ(draws[0].substr(0, draws[0].find(" c")), "slot=91 src=(0,1440 640x480) rotated 640,500 6.8000 b1,127");
  zoomAuraAlpha = 0;
}

// ---- the freeze overlay of the game over ----

TEST_F(TintAndWipeLayers, FreezeOverlayDimsFromThirtyOneAndKeepsLayerElevenAbove) {
  struct Case {
    int t, dim;
  };
  const Case cases[] = {{0, 0}, {30, 0}, {31, 6}, {67, 222}, {68, 225}, {400, 225}};
  entityTable[0].active = 1;
  entityTable[0].hp = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    gameOverTimer = c.t;
    entityTable[0].layer = 0;
    const std::vector<std::string> alone = SpriteDraws([] { DrawFreezeOverlay(); });
    if (c.dim > 0) {
      ASSERT_EQ(alone.size(), 1u);
      EXPECT_EQ(alone[0], Cover(kDark, 1, c.dim));
    } else {
      EXPECT_TRUE(alone.empty());
    }
    // The heroine on layer 11 is drawn after the dimming, with the zoom on.
    entityTable[0].layer = 11;
    const std::vector<std::string> withHer = SpriteDraws([] { DrawFreezeOverlay(); });
    ASSERT_GT(withHer.size(), alone.size());
    if (c.dim > 0) {
      EXPECT_EQ(withHer[0], Cover(kDark, 1, c.dim));
    }
    EXPECT_EQ(applyZoom, 0);
  }
  missionActive = 1;
  EXPECT_TRUE(SpriteDraws([] { DrawFreezeOverlay(); }).empty()) << "nothing while a mission runs";
  missionActive = 0;
  gameOverTimer = 0;
  entityTable[0].layer = 0;
}

TEST_F(TintAndWipeLayers, EdgeBarsAndRoomChangeBlackout) {
  EXPECT_EQ(SpriteDraws([] { DrawViewEdgeBars(); }),
            (std::vector<std::string>{"slot=1 src=(64,0 16x16) -2,712,1282,840 b1,255 c255,255,255",
                                       "slot=1 src=(64,0 16x16) 1272,-2,1400,722 b1,255 c255,255,255"}));
  EXPECT_EQ(drawNoCull, 0);
  roomChangeTimer = 3;
  EXPECT_EQ(SpriteDraws([] { DrawRoomChangeBlackout(); }),
            (std::vector<std::string>{"slot=1 src=(64,0 16x16) -2,-2,1280,720 b0,255 c255,255,255"}));
  areaWarpActive = 1;  // the area exit's own fade shows instead
  EXPECT_TRUE(SpriteDraws([] { DrawRoomChangeBlackout(); }).empty());
  roomChangeTimer = 0;
  areaWarpActive = 0;
  EXPECT_TRUE(SpriteDraws([] { DrawRoomChangeBlackout(); }).empty());
}

// ---- the late full-screen pass ----

TEST_F(TintAndWipeLayers, FlashesAndFadesOfTheLatePass) {
  struct Case {
    const char* what;
    void (*set)();
    std::vector<std::string> draws;
  };
  const Case cases[] = {
      {"nothing running", [] {}, {}},
      {"teleport 62", [] { entityTable[0].teleportTimer = 62; }, {}},
      {"teleport 63", [] { entityTable[0].teleportTimer = 63; }, {Cover(kLight, 2, 40)}},
      {"teleport 67", [] { entityTable[0].teleportTimer = 67; }, {Cover(kLight, 2, 200)}},
      {"teleport 71", [] { entityTable[0].teleportTimer = 71; }, {Cover(kLight, 2, 40)}},
      {"teleport 72", [] { entityTable[0].teleportTimer = 72; }, {}},
      {"teleport 168", [] { entityTable[0].teleportTimer = 168; }, {Cover(kLight, 2, 40)}},
      {"teleport 170", [] { entityTable[0].teleportTimer = 170; }, {Cover(kLight, 2, 120)}},
      {"teleport 176", [] { entityTable[0].teleportTimer = 176; }, {Cover(kLight, 2, 40)}},
      {"teleport 177", [] { entityTable[0].teleportTimer = 177; }, {}},
      {"area exit fading", [] { areaWarpFade = 300; }, {Cover(kLight, 1, 255)}},
      {"area exit fading 90", [] { areaWarpFade = 90; }, {Cover(kLight, 1, 90)}},
      {"area exit running", [] { areaWarpFade = 300, areaWarpActive = 1; }, {}},
      {"mode frame 5", [] { modeTimer = 5; }, {Cover(kDark, 1, 255)}},
      {"mode frame 6", [] { modeTimer = 6; }, {}},
      {"mode frame 11, chapter 0", [] { modeTimer = 11, saveRecord.chapter = 0; }, {Cover(kDark, 1, 255)}},
      {"mode frame 12, chapter 0", [] { modeTimer = 12, saveRecord.chapter = 0; }, {}},
      {"mode frame 3 in an area exit", [] { modeTimer = 3, areaWarpActive = 1; }, {}},
      {"skip ramp 100", [] { skipRamp = 100; }, {Cover(kDark, 1, 100)}},
      {"skip ramp 300", [] { skipRamp = 300; }, {Cover(kDark, 1, 255)}},
      {"silhouette room at 20", [] { saveRecord.backgroundId = 56, roomTime = 20; }, {Cover(kDark, 1, 250)}},
      {"silhouette room at 30", [] { saveRecord.backgroundId = 56, roomTime = 30; }, {}},
      {"black fade", [] { bfade = 300; }, {Cover(kDark, 1, 255)}},
      {"black fade -5", [] { bfade = -5; }, {}},
      {"white flash", [] { whiteF = 120; }, {Cover(kLight, 1, 120)}},
      {"white flash in the shooting stage",
       [] { whiteF = 120, stgTime = 5, backgroundTint[0] = 10, backgroundTint[1] = 20, backgroundTint[2] = 30; },
       {Cover(kLight, 1, 120, 10, 20, 30)}},
      {"white flash -5", [] { whiteF = -5; }, {}},
      {"play fade-in at 0", [] { menuTimer = 0; }, {Cover(kDark, 1, 255)}},
      {"play fade-in at 10", [] { menuTimer = 10; }, {Cover(kDark, 1, 155)}},
      {"play fade-in at 26", [] { menuTimer = 26; }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.set();
    EXPECT_EQ(LateDraws(), c.draws);
    EXPECT_EQ(bfade < 0 || whiteF < 0, false) << "a negative fade reads 0 after";
    EXPECT_EQ(drawDuringSkip, 0);
    ResetState();
    stgTime = 0;
    for (int& channel : backgroundTint) channel = 0;
    entityTable[0].teleportTimer = 0;
  }
}

TEST_F(TintAndWipeLayers, BossRushStageBarsCloseHoldAndOpen) {
  // The two bars cover the screen when the upper one's lower edge (o - 2)
  // reaches the lower one's upper edge (722 - o).
  auto barsFor = [](int f) {
    bossRushStageFrame = f;
    std::vector<std::string> bars;
    for (const std::string& d : LateDraws())
      if (d.rfind("slot=1 src=(64,0 16x16)", 0) == 0) bars.push_back(d);
    return bars;
  };
  for (int f = 1; f <= 90; ++f) {
    SCOPED_TRACE(f);
    hueTint.blendMode = 2;
    const std::vector<std::string> bars = barsFor(f);
    if (f > 79) {
      EXPECT_TRUE(bars.empty());
      EXPECT_EQ(hueTint.blendMode, 2) << "the HUE layer is left alone";
      continue;
    }
    EXPECT_EQ(hueTint.blendMode, 0) << "the HUE layer is off";
    if (f >= 65) {
      EXPECT_TRUE(bars.empty()) << "gone: both bars lie beyond the screen's edges";
      continue;
    }
    ASSERT_EQ(bars.size(), 2u);
    int x1 = 0, y1 = 0, x2 = 0, upperBottom = 0, lowerTop = 0;
    ASSERT_EQ(std::sscanf(bars[0].c_str(), "slot=1 src=(64,0 16x16) %d,%d,%d,%d", &x1, &y1, &x2, &upperBottom), 4);
    ASSERT_EQ(std::sscanf(bars[1].c_str(), "slot=1 src=(64,0 16x16) %d,%d", &x1, &lowerTop), 2);
    const int o = upperBottom + 2;
    EXPECT_EQ(lowerTop, 722 - o);
    EXPECT_EQ(upperBottom >= lowerTop, f >= 11 && f <= 53) << "covering the screen";
    EXPECT_EQ(o == 704, f >= 21 && f <= 44) << "fully closed";
    EXPECT_GT(o, 0);
  }
  bossRushStageFrame = 0;
}

// ---- the passage wipe ----

TEST_F(TintAndWipeLayers, PassageWipeMovesHerOnceAndRunsItsCourse) {
  // The area is the one she is in; the zone is her room's music code.
  struct Case {
    int state, area, zone;
    bool companion;
    double movedY;
    bool music;
  };
  const Case cases[] = {
      {2, 5, 3, true, 1940, true},    // down in area 5, whatever the room's zone: music 12
      {2, 8, 5, true, 1940, false},   // down in another area with a zone 5 room: the music stays
      {2, 8, 8, true, 1940, false},   // down elsewhere: the music stays
      {1, 5, 3, true, -940, false},   // up
      {2, 8, 8, false, 1940, false},  // no companion: she goes alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.state) + " in area " + std::to_string(c.area) + ", zone " +
                 std::to_string(c.zone));
    ResetState();
    if (c.companion) AddCompanion(30, 600, 480);
    currentArea = c.area;
    atArea = c.zone;
    PlayMusic(3);
    floorWipeState = c.state;
    for (int n = 1; n <= 150; ++n) {
      SCOPED_TRACE(n);
      DrawWipesAndFlashes();
      if (n <= 142) {
      EXPECT_DOUBLE_EQ(floorWipeProgress, 3.25 * n);
    }
      const int expected = n < 68 ? c.state : n < 91 ? 3 : n < 143 ? 4 : 0;
      ASSERT_EQ(floorWipeState, expected);
      ASSERT_DOUBLE_EQ(entityTable[0].y, n < 68 ? 500 : c.movedY);
      if (c.companion) {
      ASSERT_DOUBLE_EQ(effectTable[30].y, n < 68 ? 480 : c.movedY);
    }
      if (n == 68) {
      EXPECT_EQ(lastBgm, c.music ? 12 : 3);
    }
    }
    EXPECT_DOUBLE_EQ(floorWipeProgress, 0);
    EXPECT_EQ(effectTable[NO_EFFECT].type, 0) << "nothing written into the none slot";
  }
}

TEST_F(TintAndWipeLayers, PassageWipeSquaresGrowInAndShrinkAway) {
  auto squares = [](double progressBefore) {
    floorWipeState = 3;
    floorWipeProgress = progressBefore;
    return DrawsOf(LateDraws(), "slot=1 src=(64,0 16x16) rotated");
  };
  // At 3.25 only the first column has begun (scale 0.325 - 0.05j).
  std::vector<std::string> first = squares(0);
  ASSERT_EQ(first.size(), 7u);
  EXPECT_NE(first[0].find("rotated 32,32 0.3250"), std::string::npos) << first[0];
  // From 220 to 280 every square is at full size: the screen is covered.
  EXPECT_EQ(squares(230).size(), 280u);
  for (const std::string& s : squares(230)) EXPECT_NE(s.find(" 4.0000 b1,255"), std::string::npos) << s;
  // Past 280 they shrink away from the left: at 400.25 columns 0..16 are gone.
  EXPECT_EQ(squares(397).size(), 3u * 14);
  floorWipeState = 0;
  floorWipeProgress = 0;
}

// ---- the game-over screen ----

TEST_F(TintAndWipeLayers, GameOverScreenOverTheContinueClock) {
  constexpr const char* kBackdrop = "slot=204 src=(0,0 1280x720)";
  constexpr const char* kFigure = "slot=203 src=(0,0 1280x720)";
  constexpr const char* kLetter = "slot=82 src=(0,0 68x98)";
  std::vector<double> scaleY(121), figureY(121);
  std::vector<int> backdrop(121), letters(121);
  for (int h = 1; h <= 120; ++h) {
    continuePromptTimer = h;
    fadeAlpha = h >= 100 ? 50 : 0;
    const std::vector<std::string> draws = LateDraws();
    const std::vector<std::string> b = DrawsOf(draws, kBackdrop), f = DrawsOf(draws, kFigure),
                                   l = DrawsOf(draws, kLetter);
    ASSERT_EQ(b.size(), 1u);
    ASSERT_EQ(f.size(), 1u);
    ASSERT_EQ(l.size(), 1u) << "the first letter";
    ASSERT_EQ(std::sscanf(b[0].c_str(), "slot=204 src=(0,0 1280x720) 0,0,1280,720 b1,%d", &backdrop[h]), 1);
    int x = 0, y = 0;
    ASSERT_EQ(std::sscanf(f[0].c_str(), "slot=203 src=(0,0 1280x720) rotated %d,%d", &x, &y), 2);
    figureY[h] = y;
    scaleY[h] = itemPopupScaleY;
    const std::size_t at = l[0].find(" b1,");
    ASSERT_NE(at, std::string::npos);
    letters[h] = std::stoi(l[0].substr(at + 4));
  }
  EXPECT_EQ(backdrop[30], 0);
  EXPECT_EQ(backdrop[31], 18);
  EXPECT_EQ(backdrop[44], 252);
  EXPECT_EQ(backdrop[45], 255);
  // The figure falls in and lands at 360 on frame 29 (scales at 1).
  EXPECT_LT(figureY[28], 360);
  EXPECT_EQ(figureY[29], 360);
  EXPECT_DOUBLE_EQ(scaleY[29], 1.0);
  // It squashes at 30 and again at 110, and springs back 0.005 a step.
  EXPECT_NEAR(scaleY[30], 0.53, 1e-9);
  EXPECT_EQ(figureY[30], static_cast<int>((1 - scaleY[30]) * 423 + 360));
  EXPECT_NEAR(scaleY[31], 0.56, 1e-9);
  EXPECT_NEAR(scaleY[110], 0.93, 1e-9);
  EXPECT_DOUBLE_EQ(scaleY[120], 1.0);
  // The letters follow the backdrop and fade with the black fade.
  EXPECT_EQ(letters[31], 18);
  EXPECT_EQ(letters[99], 255);
  EXPECT_EQ(letters[100], 255 - 112);
  EXPECT_EQ(roomTime, 400 + 120 + 60) << "one more on every third";
  continuePromptTimer = 0;
  fadeAlpha = 0;
}

// ---- reference pictures ----

TEST_F(TintAndWipeLayers, StreaksAndWipeLookAsDrawn) {
  SetKitTrace(false);
  struct Case {
    const char* name;
    void (*draw)();
  };
  const Case cases[] = {
      {"light_streaks",
       [] {
         lightStreakLevel = 1.0;
         DrawLightStreaks();
         lightStreakLevel = 0;
       }},
      {"wipe_half_way",
       [] {
         floorWipeState = 2;
         floorWipeProgress = 130;
         DrawWipesAndFlashes();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A mid-grey ground so the wash, the streaks and the squares all show.
    SetClearColour(120, 120, 130);
    ClearRenderTarget();
    c.draw();
    ExpectLikeReferencePicture(std::string("tint_and_wipe_layers/") + c.name, 1280 / 8, 720 / 8,
                               ShrinkBackBuffer(1280, 720, 8));
  }
  floorWipeState = 0;
  floorWipeProgress = 0;
}

}  // namespace
