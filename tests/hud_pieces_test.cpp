// The small HUD pieces as the kit draws them: the letterbox bars, the gauges
// beside the characters, the action prompt, the time lines, the difficulty
// label with the town progress cell; and the screen values a world reset
// clears.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/sprite_drawing.h"
#include "core/startup.h"
#include "core/text_drawing.h"
#include "entities/entities.h"
#include "events/events.h"
#include "hud/hud.h"
#include "kit/kit.h"
#include "picture_files.h"
#include "play_state.h"
#include "resources/resources.h"
#include "resources/save_files.h"
#include "resources/settings_file.h"
#include "test_support.h"
#include "world/world.h"

namespace {

// Runs one HUD drawing call at a time with the kit's trace on, then compares the recorded draw and
// selection lines, as text, with the expected ones. The fixture supplies plain sheets in a scratch
// folder, a headless kit and a clean play state; a test then sets the globals its case depends on
// and calls the drawing function through Draws, Selections or TraceSpriteCalls. Those globals
// outlive a test, so SetUp gives them known values and TearDown puts back the ones that would
// disturb a later test.
class HudPieces : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kit_.ok());
    ASSERT_TRUE(folder_.WritePlainSheets(
        {{7, 512, 768}, {8, 256, 32}, {12, 512, 160}, {170, 512, 768}, {176, 64, 720}, {202, 448, 96}}));
    // The palette picture of slot 1, with its fill cells, is a boot picture.
    folder_.Write("pack/gfx/sys/box.png", EncodePngBytes(256, 16, std::vector<std::uint8_t>(256 * 16 * 4, 255)));
    // Has to follow the writes above, because LoadBootPictures reads its pictures from the scratch
    // folder.
    ForgetGraphicSlots();
    LoadBootPictures();
    StartCleanPlayState();
    frame = sFrame = 1;
    interactPromptAlpha = 0;
    enterable = 0;
    talkPrompt = 0;
    shopOpen = 0;
    noLetterbox = 0;
    // Two tests overwrite this option, and configRecord is shared by the whole process, so
    // TearDown needs the old value.
    difficultyDisplay_ = configRecord.options[31];
    SetKitTrace(true);
  }
  void TearDown() override {
    SetKitTrace(false);
    configRecord.options[31] = difficultyDisplay_;
    eventDim = 0;
    talkBackdropZoom = 150.0;
  }

  // The draw lines of one call (selections left out).
  static std::vector<std::string> Draws(const std::function<void()>& call) {
    std::vector<std::string> draws;
    for (const std::string& line : TraceSpriteCalls(call)) {
      // rfind with position 0 is a prefix test: it looks at the start of the line and searches no
      // further.
      if (line.rfind("Draw", 0) == 0) draws.push_back(line);
    }
    return draws;
  }
  // The rectangle and blend of a stretched draw ("x1 y1 x2 y2 ... blend=m,p").
  static std::string Rect(const std::string& draw) {
    const std::string head = "DrawImageStretched ";
    // Any other kind of draw comes back as readable text, so the comparison fails and shows the
    // line that was really drawn.
    if (draw.rfind(head, 0) != 0) return "not stretched: " + draw;
    // The result is what lies between the call's name and " t=": "DrawImageStretched 0 600 1280
    // 720 t=0 blend=0" gives "0 600 1280 720".
    const std::size_t t = draw.find(" t=");
    return draw.substr(head.size(), t - head.size());
  }
  static std::vector<std::string> Selections(const std::function<void()>& call) {
    std::vector<std::string> selections;
    for (const std::string& line : TraceSpriteCalls(call)) {
      if (line.rfind("SelectSpriteSource", 0) == 0) selections.push_back(line);
    }
    return selections;
  }

  // Declared before kit_, so it is built first and destroyed last, and the folder exists for as
  // long as the kit does.
  ScratchFolder folder_;
  HeadlessKit kit_;
  int difficultyDisplay_ = 0;
};

// A bar is 8 pixels high at rest and grows by the dim: 8 + 112 = 120, so the bottom bar starts at
// 720 - 120 = 600 instead of 712. A zoom of 150 stands for no conversation and 0 for an open one,
// which holds the top bar at 8. The switch does the same to both bars.
TEST_F(HudPieces, LetterboxBarsFollowTheDimTheConversationAndTheSwitch) {
  struct Case {
    const char* name;
    int mode, dim;
    double zoom;
    int noBars;
    const char* firstBar;
  } const cases[] = {
      {"bottom bar at the full dim", 1, 112, 150, 0, "0 600 1280 720"},
      {"bottom bar at rest", 1, 0, 150, 0, "0 712 1280 720"},
      {"top bar outside a conversation", 0, 112, 150, 0, "0 0 1280 120"},
      {"top bar inside a conversation", 0, 112, 0, 0, "0 0 1280 8"},
      {"top bar with the bars switched off", 0, 112, 150, 1, "0 0 1280 8"},
      {"bottom bar with the bars switched off", 1, 112, 150, 1, "0 712 1280 720"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eventDim = c.dim;
    talkBackdropZoom = c.zoom;
    noLetterbox = c.noBars;
    const std::vector<std::string> draws = Draws([&] { DrawLetterbox(c.mode); });
    // Mode 0 draws the top bar and then the two side borders, mode 1 the bottom bar alone. A wrong
    // count must stop the test here, as the draws are indexed below.
    ASSERT_EQ(draws.size(), c.mode == 0 ? 3u : 1u);
    EXPECT_EQ(Rect(draws[0]), c.firstBar);
    EXPECT_NE(draws[0].find("t=0 blend=0"), std::string::npos) << draws[0];
    if (c.mode == 0) {
      EXPECT_EQ(Rect(draws[1]), "0 0 24 720");
      EXPECT_EQ(Rect(draws[2]), "1280 0 1256 720") << "the right border is the left one mirrored";
    }
  }
}

// The full HP fill is 80 pixels wide, 133 to 213, and 125 of 500 leaves a quarter of it, 20
// pixels, ending at 153. With a maximum of zero or less there is no ratio to form, so the two fill
// draws are missing and the count falls from 5 to 3.
TEST_F(HudPieces, MiniGaugesFillByValueAndShowEmptyWithoutAMaximum) {
  struct Case {
    const char* name;
    int kind;
    double value, max;
    int draws;         // back, fills, frames
    const char* fill;  // the first fill's rectangle, "" for none
  } const cases[] = {
      {"HP full", 0, 500, 500, 5, "133 206 213 211"},
      {"HP at a quarter", 0, 125, 500, 5, "133 206 153 211"},
      // (124.75, 204.5), 60 x 3.75, as the kit places it in whole pixels
      {"companion gauge full at three quarters size", 2, 4000, 4000, 5, "125 205 185 209"},
      {"no maximum: back and frame only", 0, 10, 0, 3, ""},
      {"a negative maximum: back and frame only", 2, 10, -5, 3, ""},
  };
  camX = camY = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> draws = Draws([&] { DrawMiniGauge(100.7, 200.2, c.kind, c.value, c.max, 1.0); });
    ASSERT_EQ(static_cast<int>(draws.size()), c.draws);
    if (*c.fill) {
      // Draw 0 is the back, which puts the first fill at index 1.
      EXPECT_EQ(Rect(draws[1]), c.fill);
    }
  }
  // Nothing during an event.
  eventId = 300;
  EXPECT_TRUE(Draws([] { DrawMiniGauge(0, 0, 0, 1, 1, 1.0); }).empty());
  // Cleared again, or the event would hide the cast gauge in the draws below too.
  eventId = 0;
  // The cast gauge with no maximum counts as empty: no glow over the fill.
  entityTable[0].castGauge = 50;
  entityTable[0].castGaugeMax = 0;
  // Kind 3 also looks at the cast gauge of entity 0. With 50 over a maximum of 0 it draws the same
  // five pieces as a plain gauge; with 50 over 100 two more join them.
  EXPECT_EQ(Draws([] { DrawMiniGauge(0, 0, 3, 1, 2, 1.0); }).size(), 5u);
  entityTable[0].castGaugeMax = 100;
  frame = 1;
  EXPECT_EQ(Draws([] { DrawMiniGauge(0, 0, 3, 1, 2, 1.0); }).size(), 7u) << "half full: glow and red flash";
}

// Each prompt selects its cell twice, so talk over a passage gives four selections, the talk pair
// first. The talk prompt then sits 28 pixels higher (333.6 instead of 361.6), more than its own
// height of 26.
TEST_F(HudPieces, PromptCellsByActionSpotAndTheCapWhileMoving) {
  entityTable[0].x = 400;
  entityTable[0].y = 500;
  camX = 10;
  camY = -20;
  struct Case {
    const char* name;
    int talk, spot;
    std::vector<std::string> cells;  // "x,y" of each selection
    const char* rect;                // of the first prompt: top 361.6, or 333.6 raised
  } const cases[] = {
      {"talk", 1, 0, {"98,0", "98,0"}, "375 362 461 388"},
      {"talk raised over a passage", 1, 1, {"98,0", "98,0", "145,0", "145,0"}, "375 334 461 360"},
      {"passage", 0, 2, {"145,0", "145,0"}, "375 362 461 388"},
      {"warp point", 0, 3, {"98,13", "98,13"}, "375 362 461 388"},
      {"save point", 0, 4, {"145,13", "145,13"}, "375 362 461 388"},
      {"door", 0, 5, {"192,13", "192,13"}, "375 362 461 388"},
      {"nothing", 0, 0, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    talkPrompt = c.talk;
    enterable = c.spot;
    // Set again for each case, because DrawInteractPrompt writes the clamped alpha back to this
    // global.
    interactPromptAlpha = 150;
    std::vector<std::string> cells;
    for (const std::string& s : Selections(DrawInteractPrompt)) {
      // Steps over the five characters of "src=(" and reads up to the space, so "src=(98,13 ..."
      // becomes "98,13".
      const std::size_t open = s.find("src=(") + 5;
      cells.push_back(s.substr(open, s.find(' ', open) - open));
    }
    EXPECT_EQ(cells, c.cells);
    // A case without a prompt has no first draw to look at.
    if (c.cells.empty()) continue;
    const std::vector<std::string> draws = Draws(DrawInteractPrompt);
    EXPECT_EQ(Rect(draws[0]), c.rect);
    // This is the second call since the alpha was set, so 150 here also shows that standing still
    // within the limits leaves it unchanged.
    EXPECT_NE(draws[0].find("blend=1,150"), std::string::npos) << draws[0];
  }
  // The alpha is clamped to 188 and, while she moves, capped at 128 for good.
  talkPrompt = 1;
  interactPromptAlpha = 300;
  DrawInteractPrompt();
  EXPECT_EQ(interactPromptAlpha, 188);
  entityTable[0].xSpeed = 0.5;
  DrawInteractPrompt();
  EXPECT_EQ(interactPromptAlpha, 128);
  entityTable[0].xSpeed = 0;
  interactPromptAlpha = -4;
  shopOpen = 1;
  EXPECT_TRUE(Draws(DrawInteractPrompt).empty()) << "no prompt while the shop is open";
  EXPECT_EQ(interactPromptAlpha, 0) << "the clamp is written even then";
}

// The counters run at 60 frames a second, so 216000 is 3600 seconds. The run time is 223147
// frames, or 3719 seconds with 7 frames dropped: 1:01:59. A counter of 5 hides its line and leaves
// its row at y 400 empty, while 6 is enough to show 00:00:00.
TEST_F(HudPieces, TimeLinesShowHoursMinutesSecondsOfCountersAboveFiveFrames) {
  saveRecord.playTime = 216000;        // one hour
  saveRecord.totalPlayTime = 5;        // not shown
  saveRecord.runTime = 3600 * 61 + 59 * 60 + 7;  // 1:01:59 and a few frames
  saveRecord.totalRunTime = 6;
  const std::vector<std::string> drawn = TraceSpriteCalls([] { DrawPlayTimeLines(300, 400); });
  const std::vector<std::string> expected = TraceSpriteCalls([] {
    DrawSpriteText("  PLAYTIME 01:00:00", 300, 378, 17, 13, 170, 32, 255, 255, 255, 2, 1);
    DrawSpriteText("  RUNTIME  01:01:59", 300, 422, 17, 13, 170, 32, 255, 255, 255, 2, 1);
    DrawSpriteText("T.RUNTIME  00:00:00", 300, 444, 17, 13, 170, 32, 255, 255, 255, 2, 1);
  });
  // Two empty traces would compare equal, so this makes sure something was drawn at all.
  EXPECT_FALSE(drawn.empty());
  EXPECT_EQ(drawn, expected);
}

// The cell lies 17 pixels further up the sheet for each stage reached, from 46 + 68 = 114 with
// nothing down to 46 with seven members and event 349. Once event 370 or background 98 is added,
// that top cell blinks with sFrame.
TEST_F(HudPieces, ProgressCellCountsTheTownStagesAndBlinksWhenAllAreReached) {
  configRecord.options[31] = 0;  // DIFFICULTY DISPLAY off: the two cells only
  saveRecord.items[30] = 1;
  struct Case {
    const char* name;
    int members;
    bool event349, event370;
    int background;
    int sFrameValue;
    int cellY;  // -1: the cell is not drawn this frame
  } const cases[] = {
      {"nothing reached", 0, false, false, 0, 1, 46 + 17 * 4},
      {"two members", 2, false, false, 0, 1, 46 + 17 * 3},
      {"four members", 4, false, false, 0, 1, 46 + 17 * 2},
      {"seven members", 7, false, false, 0, 1, 46 + 17 * 1},
      {"seven members and event 349", 7, true, false, 0, 1, 46},
      {"all, off phase of the blink", 7, true, true, 0, 14, -1},
      {"all, on phase shows cell 0", 7, true, true, 0, 15, 46},
      {"background 98 counts as event 370", 7, true, false, 98, 29, 46},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Writes all 32 places, so members left from a longer case before this one are cleared.
    for (int i = 0; i < 32; ++i) saveRecord.roster[i] = i < c.members ? i + 1 : 0;
    // The flag array begins at event 256, so event 349 is index 93 and event 370 is index 114.
    saveRecord.eventFlags[349 - 256] = c.event349;
    saveRecord.eventFlags[370 - 256] = c.event370;
    saveRecord.backgroundId = c.background;
    sFrame = c.sFrameValue;
    const std::vector<std::string> selections = Selections([] { DrawDifficultyLabel(100, 50); });
    ASSERT_FALSE(selections.empty());
    // The first cell is fixed and does not blink; it is selected even in the frame where the
    // progress cell is left out.
    EXPECT_NE(selections[0].find("src=(425,44 14x22)"), std::string::npos) << selections[0];
    if (c.cellY < 0) {
      EXPECT_EQ(selections.size(), 1u);
    } else {
      ASSERT_EQ(selections.size(), 2u);
      EXPECT_NE(selections[1].find("src=(468," + std::to_string(c.cellY) + " 30x17)"), std::string::npos)
          << selections[1];
    }
  }
  saveRecord.chapter = 2;
  EXPECT_TRUE(Selections([] { DrawDifficultyLabel(100, 50); }).empty()) << "nothing before chapter 3";
}

// Difficulty 9 lies beyond the six names, so the last one, index 5, is shown. The limit must apply
// to the lookup alone and not be written back, or drawing the label would change the save.
TEST_F(HudPieces, DifficultyNameOfAnOutOfRangeSaveIsTheHardestAndTheSaveKeepsItsValue) {
  configRecord.options[31] = 1;  // DIFFICULTY DISPLAY
  // The names start-up fills in.
  const char* const names[6] = {"VERY EASY", "EASY", "NORMAL", "HARD", "VERY HARD", "BUNNY EXTINCTION"};
  for (int i = 0; i < 6; ++i) std::snprintf(difficultyNames[i], sizeof difficultyNames[i], "%s", names[i]);
  saveRecord.difficulty = 9;
  eventDim = 20;  // lifts the label by 30
  const std::vector<std::string> drawn = TraceSpriteCalls([] { DrawDifficultyLabel(100, 50); });
  const std::vector<std::string> expected = TraceSpriteCalls(
      [] { DrawSpriteText("BUNNY EXTINCTION", 94, 20, 22, 17, 7, 31, 255, 255, 255, 2, 0); });
  EXPECT_EQ(drawn, expected);
  EXPECT_EQ(saveRecord.difficulty, 9);
}

// Every value starts nonzero, so a zero afterwards can only come from the reset. The drawing
// fixture is not used, as nothing is drawn.
TEST(ScreenValues, AllTenReadZeroAfterAWorldReset) {
  int* const values[] = {&shopOpen, &shopClosing, &floorWipeState, &talkPrompt, &talkPromptMode,
                         &viewMap,  &pauseSlide,  &pauseExit,      &pauseTab,   &warpMenuTimer};
  for (int* value : values) *value = 7;
  itemPopupTime = itemPopupCloseTime = itemJingleClass = 3;
  itemPopupScaleX = itemPopupScaleY = popupCompanionScale = 0.5;
  popupCompanionFlip = 1;
  ResetWorld(0);
  for (int* value : values) EXPECT_EQ(*value, 0);
  // A sum is enough here: the values start positive, so one left uncleared keeps the total away
  // from zero.
  EXPECT_EQ(itemPopupTime + itemPopupCloseTime + itemJingleClass + popupCompanionFlip, 0);
  EXPECT_EQ(itemPopupScaleX + itemPopupScaleY + popupCompanionScale, 0.0);
}

}  // namespace
