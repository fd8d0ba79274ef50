// The pause screen in play, from the demo's HUD saved game (chapter 5, so
// PAUSE opens): the refusals, the opening over a blurred capture made once,
// the tab list, entering and leaving pages, the refused closes, the map page's
// browsing, the system page's way back to the title, and the boss-rush card.
// The roster page is checked on its own draw calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "demo_play.h"
#include "pause_screen_play.h"
#include "entities/entities.h"
#include "events/events.h"
#include "hud/hud.h"
#include "kit/kit.h"
#include "kit/kit_draw_skip.h"
#include "replay_session.h"
#include "resources/area_map.h"
#include "resources/graphic_slots.h"
#include "resources/save_files.h"
#include "test_support.h"

namespace {

void Hold(ReplaySession& session, const std::string& keys) { HoldKeys(session, keys); }

bool IsOpen() { return pauseState < 0 && worldHeld > 0; }
bool IsClosed() { return pauseState == 0 && worldHeld == 0; }

// Opens the screen and lets it finish sliding in.
void OpenFully(ReplaySession& session) {
  Press(session, "PAUSE");
  ASSERT_TRUE(IsOpen());
  ASSERT_TRUE(StepUntil(session, 120, [] { return pauseSlide >= 92; }));
}

void CloseFully(ReplaySession& session) {
  Press(session, "PAUSE");
  ASSERT_EQ(pauseExit, 1);
  ASSERT_TRUE(StepUntil(session, 120, IsClosed));
  session.Step(15);  // pauseExit climbs back to 0
  ASSERT_EQ(pauseExit, 0);
}

class PauseMenu : public HudSaveSession {
 protected:
  void SetUp() override {
    HudSaveSession::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(saveRecord.chapter, 5);
  }
};

TEST_F(PauseMenu, RefusesThenOpensOverOneCaptureAndNeverLeaksIt) {
  ReplaySession& session = session_;
  // Too early in the room.
  ASSERT_LE(roomResetTime, 50);
  Press(session, "PAUSE");
  EXPECT_TRUE(IsClosed()) << "before 56 frames in the room";
  ASSERT_TRUE(StepUntil(session, 100, [] { return roomResetTime > 60; }));

  struct Refusal {
    const char* what;
    int chapter;
    int flag368;
    int flag415;
  };
  const Refusal refusals[] = {
      {"before chapter 3 without event 368", 2, 0, 0},
      {"at event 415's flag 1", 5, 1, 1},
  };
  const int chapter = saveRecord.chapter;
  for (const Refusal& r : refusals) {
    saveRecord.chapter = r.chapter;
    saveRecord.eventFlags[368 - 256] = r.flag368;
    saveRecord.eventFlags[415 - 256] = r.flag415;
    Press(session, "PAUSE");
    EXPECT_TRUE(IsClosed()) << r.what;
  }
  saveRecord.chapter = chapter;
  saveRecord.eventFlags[368 - 256] = 1;
  saveRecord.eventFlags[415 - 256] = 0;

  // The opening: the request becomes open in the same step, the state falls
  // by 16 a step to -255, the slide rises a step a frame, and the backdrop is
  // captured and blurred once, on the frame the slide lands on 16.
  SetKitTrace(true);
  TakeKitTrace();
  Hold(session, "PAUSE");
  session.Step(1);
  Hold(session, "");
  std::vector<int> states{pauseState};
  std::vector<double> slides{pauseSlide};
  int captureFrame = -1, captures = 0;
  for (int f = 1; f < 30; ++f) {
    const int blurs = Count(TakeKitTrace(), "ApplyImageFilter 1 2 275");
    if (blurs > 0 && captureFrame < 0) captureFrame = f - 1;
    captures += blurs;
    session.Step(1);
    states.push_back(pauseState);
    slides.push_back(pauseSlide);
  }
  captures += Count(TakeKitTrace(), "ApplyImageFilter 1 2 275");
  SetKitTrace(false);
  EXPECT_EQ(states[0], -17);
  EXPECT_EQ(states[1], -33);
  EXPECT_EQ(states[15], -255);
  EXPECT_EQ(states[16], -255);
  EXPECT_EQ(slides[0], 1);
  EXPECT_EQ(slides[15], 16);
  EXPECT_EQ(captures, 1);
  EXPECT_EQ(captureFrame, 15) << "captured on the frame the slide reached 16";
  EXPECT_GT(graphicHandles[SLOT_BLURRED_CAPTURE], 0);
  EXPECT_GT(worldHeld, 0);

  // The slide takes half steps between 60 and 65 and stops past 92.
  ASSERT_TRUE(StepUntil(session, 80, [] { return pauseSlide > 60; }));
  EXPECT_EQ(pauseSlide, 61.5);
  ASSERT_TRUE(StepUntil(session, 80, [] { return pauseSlide >= 92; }));
  session.Step(3);
  EXPECT_EQ(pauseSlide, 92.5);
  CloseFully(session);

  // Five openings in all leave as many pictures alive as the first did.
  const int live = CountLiveImages();
  const int firstStill = graphicHandles[SLOT_BLURRED_CAPTURE];
  for (int i = 0; i < 4; ++i) {
    OpenFully(session);
    CloseFully(session);
  }
  EXPECT_EQ(CountLiveImages(), live);
  int w = 0, h = 0;
  EXPECT_EQ(GetImageSize(firstStill, &w, &h), -1) << "the earlier still was released";
}

TEST_F(PauseMenu, TabsPagesAndTheRefusedCloses) {
  ReplaySession& session = session_;
  ASSERT_TRUE(StepUntil(session, 100, [] { return roomResetTime > 60; }));
  Press(session, "PAUSE");
  ASSERT_TRUE(IsOpen());
  // Refused before the slide reaches 62.
  ASSERT_TRUE(StepUntil(session, 80, [] { return pauseSlide >= 40; }));
  Press(session, "PAUSE");
  EXPECT_EQ(pauseExit, 0) << "at slide " << pauseSlide;
  ASSERT_TRUE(StepUntil(session, 80, [] { return pauseSlide >= 92; }));

  // No wrap at either end of the tab list.
  ASSERT_EQ(pauseSelected, 0);
  Press(session, "UP");
  EXPECT_EQ(pauseSelected, 0);
  for (int i = 0; i < 6; ++i) Press(session, "DOWN");
  EXPECT_EQ(pauseSelected, 6);
  Press(session, "DOWN");
  EXPECT_EQ(pauseSelected, 6);

  // The system page: SHOOT takes it back to the tab list and the screen stays.
  Press(session, "JUMP");
  session.Step(14);
  EXPECT_EQ(pauseS, 6);
  // The page lets go of SHOOT on the frame it sees it; the press, still
  // held on the next step, drops the tab's sub-choice there.
  Hold(session, "SHOOT");
  session.Step(3);
  Hold(session, "");
  session.Step(14);
  EXPECT_EQ(pauseS, -1);
  EXPECT_EQ(pauseTab, -1);
  EXPECT_EQ(pauseExit, 0) << "leaving the system page does not close the screen";
  session.Step(4);
  EXPECT_EQ(pauseS, -1) << "not entered again";

  // A page refuses the close; SHOOT leaves it and a second SHOOT closes.
  for (int i = 0; i < 5; ++i) Press(session, "UP");
  ASSERT_EQ(pauseSelected, 1);
  Press(session, "JUMP");
  session.Step(14);
  ASSERT_EQ(pauseS, 1);
  Press(session, "PAUSE");
  EXPECT_EQ(pauseExit, 0) << "refused inside a page";
  Press(session, "SHOOT");
  EXPECT_EQ(pauseS, -1);
  EXPECT_TRUE(IsOpen());
  session.Step(14);
  Press(session, "SHOOT");
  EXPECT_EQ(pauseExit, 1);
  ASSERT_TRUE(StepUntil(session, 120, IsClosed));

  // A PAUSE press that begins on the very step the screen finishes closing
  // is taken by the screen: held on, it does not open it again.
  session.Step(15);
  OpenFully(session);
  Press(session, "PAUSE");
  ASSERT_EQ(pauseExit, 1);
  ASSERT_TRUE(StepUntil(session, 120, [] { return pauseSlide <= 0 || IsClosed(); }));
  ASSERT_TRUE(IsOpen()) << "the slide runs out before the state climbs back";
  Hold(session, "PAUSE");
  session.Step(3);
  Hold(session, "");
  session.Step(2);
  EXPECT_TRUE(IsClosed());
}

TEST_F(PauseMenu, BrowsingTheMapLeavesTheLoadedAreaAsItWas) {
  ReplaySession& session = session_;
  ASSERT_TRUE(StepUntil(session, 100, [] { return roomResetTime > 60; }));
  static RoomTable types, music;
  std::memcpy(types, areaMap.roomTypes, sizeof types);
  std::memcpy(music, areaMap.roomMusic, sizeof music);
  ASSERT_EQ(currentArea, 8);

  OpenFully(session);
  Press(session, "DOWN");
  Press(session, "JUMP");
  session.Step(14);
  ASSERT_EQ(pauseS, 1);
  EXPECT_EQ(viewMap, 8);
  // Held RIGHT steps every 8 frames up to area 9 and no further.
  Hold(session, "RIGHT");
  session.Step(30);
  EXPECT_EQ(viewMap, 9);
  // Held LEFT back to area 3.
  Hold(session, "LEFT");
  session.Step(6 * 8 - 2);
  Hold(session, "");
  session.Step(10);  // the last move's cool-down
  EXPECT_EQ(viewMap, 3);
  EXPECT_EQ(mapShownArea, 3);
  EXPECT_NE(std::memcmp(types, areaMap.roomTypes, sizeof types), 0) << "area 3's rooms are shown";

  Press(session, "SHOOT");
  session.Step(14);
  Press(session, "SHOOT");
  ASSERT_TRUE(StepUntil(session, 120, IsClosed));
  EXPECT_EQ(std::memcmp(types, areaMap.roomTypes, sizeof types), 0);
  EXPECT_EQ(std::memcmp(music, areaMap.roomMusic, sizeof music), 0);
}

TEST_F(PauseMenu, NoKeepsTheSystemPageAndYesFadesToTheLogos) {
  ReplaySession& session = session_;
  ASSERT_TRUE(StepUntil(session, 100, [] { return roomResetTime > 60; }));

  // The maxima follow the badges on every step, paused or not.
  saveRecord.items[64] = 2;  // the first HP badge on
  session.Step(1);
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  const int withBadge = heroine.maxHp;
  heroine.hp = heroine.hpTrail = withBadge;
  saveRecord.items[64] = 1;  // taken off
  session.Step(1);
  EXPECT_LT(heroine.maxHp, withBadge);
  EXPECT_EQ(heroine.hp, heroine.maxHp);
  EXPECT_EQ(heroine.hpTrail, heroine.maxHp);
  EXPECT_TRUE(IsClosed());

  OpenFully(session);
  for (int i = 0; i < 6; ++i) Press(session, "DOWN");
  Press(session, "JUMP");
  session.Step(14);
  ASSERT_EQ(pauseS, 6);
  Press(session, "DOWN");
  EXPECT_EQ(pauseSelectedM[6], 1);
  Press(session, "JUMP");
  ASSERT_EQ(questionBox.id, 6);
  EXPECT_EQ(questionBox.choice, 1) << "NO comes preselected";

  // The box closes on NO (its last closing frame, then gone).
  questionBox.time = 1010;
  questionBox.scale = 0.0296;
  session.Step(1);
  questionBox = QuestionBox{};
  session.Step(5);
  EXPECT_EQ(pauseS, 6);
  EXPECT_EQ(pauseSelectedM[6], 1);
  EXPECT_EQ(returnToTitleFade, 0);

  // YES: the fade rises by 4 from 1 and play leaves for the logos at 361.
  Press(session, "JUMP");
  ASSERT_EQ(questionBox.id, 6);
  questionBox.choice = 0;
  questionBox.time = 1010;
  questionBox.scale = 0.0296;
  session.Step(1);
  questionBox = QuestionBox{};
  EXPECT_EQ(returnToTitleFade, 5) << "set to 1 by the page, then the first step of the fade";
  ASSERT_TRUE(StepUntil(session, 100, [] { return returnToTitleFade >= 357 || gameMode != GAME_MODE_PLAY; }));
  EXPECT_EQ(returnToTitleFade, 357);
  EXPECT_EQ(gameMode, GAME_MODE_PLAY);
  session.Step(1);
  EXPECT_EQ(gameMode, GAME_MODE_LOGOS);
}

TEST_F(PauseMenu, BossRushShowsTheCardAtTwelveStepsAFrame) {
  ReplaySession& session = session_;
  ASSERT_TRUE(StepUntil(session, 100, [] { return roomResetTime > 60; }));
  playMode = 2;
  SetKitTrace(true);
  TakeKitTrace();
  Press(session, "PAUSE");
  const std::vector<std::string> lines = TakeKitTrace();
  EXPECT_EQ(pauseSlide, 24) << "12 steps in each of the two frames";
  EXPECT_EQ(Count(lines, "slot=119"), 0) << "no tabs";
  EXPECT_EQ(Count(lines, "slot=116"), 0) << "no ring";
  EXPECT_GT(Count(lines, "slot=170"), 0) << "the card";
  SetKitTrace(false);
  // The tab keys do nothing here.
  Press(session, "DOWN");
  EXPECT_EQ(pauseSelected, 0);
  Hold(session, "MENU,BOOST");
  session.Step(2);
  EXPECT_EQ(gameMode, GAME_MODE_TITLE);
}

// The characters a trace drew with the sprite font of slot 7, sorted (each
// glyph is drawn nine times: eight outline copies and itself).
std::string Slot7Glyphs(const std::vector<std::string>& lines) {
  std::string glyphs;
  for (const std::string& line : lines) {
    int x = 0, y = 0;
    if (std::sscanf(line.c_str(), "SelectSpriteSource slot=7 src=(%d,%d 64x64)", &x, &y) == 2) {
      glyphs += static_cast<char>(32 + (y / 64) * 8 + x / 64);
    }
  }
  std::sort(glyphs.begin(), glyphs.end());
  return glyphs;
}

// The colours of the roster frames' draws (slot 1's frame cell), in order.
std::vector<std::string> FrameDrawColours(const std::vector<std::string>& lines) {
  std::vector<std::string> colours;
  bool inFrame = false;
  for (const std::string& line : lines) {
    if (line.rfind("SelectSpriteSource", 0) == 0) inFrame = line.find("slot=1 src=(80,0 16x16)") != std::string::npos;
    const std::size_t at = line.find("colour=");
    if (!inFrame || line.rfind("DrawImage", 0) != 0 || at == std::string::npos) continue;
    colours.push_back(line.substr(at + 7, line.find(' ', at) - at - 7));
  }
  return colours;
}

std::string NineOf(const std::string& text) {
  std::string all;
  for (int i = 0; i < 9; ++i) all += text;
  std::sort(all.begin(), all.end());
  return all;
}

TEST_F(PauseMenu, RosterShowsLockedEntriesBlackAndTheGradesOfTheUnlocked) {
  for (int& u : rosterUnlocked) u = 0;
  for (int& t : bossTypes) t = 0;
  SetKitTrace(true);
  std::vector<std::string> lines = TraceSpriteCalls([] { DrawRosterPage(748, 256); });
  EXPECT_EQ(Count(lines, "SelectSpriteSource slot=1 src=(80,0 16x16)"), 48) << "each frame drawn twice";
  // Its four outline copies black each time: the black frame, then the white.
  const std::vector<std::string> frameColours = FrameDrawColours(lines);
  ASSERT_EQ(frameColours.size(), 24u * 10);
  for (std::size_t i = 0; i < frameColours.size(); ++i) {
    EXPECT_EQ(frameColours[i], i % 10 == 9 ? "255,255,255" : "0,0,0") << "draw " << i % 10 << " of an entry";
  }
  EXPECT_EQ(Slot7Glyphs(lines), "") << "no name and no grade";
  // Every face of a locked entry is drawn black: the first entry's sheet.
  bool faceSeen = false;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i].rfind("SelectSpriteSource slot=14 ", 0) != 0) continue;
    faceSeen = true;
    EXPECT_NE(lines[i + 1].find("colour=0,0,0"), std::string::npos) << lines[i + 1];
  }
  EXPECT_TRUE(faceSeen);

  // One unlocked entry with an empty type, then one past the name table:
  // the grade alone, never a name read outside the table.
  struct Case {
    int d, rank, type;
    const char* grade;
  };
  const Case cases[] = {
      {0, 0, 0, "E"},     {0, 1, 0, "D"},     {0, 2, 0, "C"},    {0, 3, 0, "B"},     {0, 4, 0, "A"},
      {0, 5, 0, "S"},     {0, 6, 0, "SS"},    {0, 7, 0, "SSS"},  {0, 8, 0, "MAX"},   {0, 99, 1500, "MAX"},
      {0, -1, -7, "MAX"}, {25, 3, 0, "-"},    {30, 8, 0, "-"},
  };
  for (const Case& c : cases) {
    for (int& u : rosterUnlocked) u = 0;
    rosterUnlocked[c.d] = 1;
    bossTypes[c.d] = c.type;
    saveRecord.bossRanks[c.d] = c.rank;
    lines = TraceSpriteCalls([] { DrawRosterPage(748, 256); });
    EXPECT_EQ(Slot7Glyphs(lines), NineOf(c.grade)) << "entry " << c.d << " grade " << c.rank;
    EXPECT_EQ(Count(lines, "SelectSpriteSource slot=1 src=(80,0 16x16)"), 47) << "the unlocked frame once";
    bossTypes[c.d] = 0;
  }

  // The to-do page: a bar for every id above 0, in the save's order; an id
  // past the text table shows an empty line rather than reading beyond it.
  for (int& id : saveRecord.todo) id = 0;
  saveRecord.todo[3] = 5;
  saveRecord.todo[40] = 9999;
  saveRecord.todo[41] = -3;
  saveRecord.todo[99] = 62;
  lines = TraceSpriteCalls([] { DrawTodoPage(428, 64); });
  EXPECT_EQ(Count(lines, "SelectSpriteSource slot=12 src=(142,420 626x31)"), 3);
  SetKitTrace(false);
}

// The reference pictures are of the game exactly as a fresh start draws it:
// this suite starts its own.
class PauseMenuPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartDemoSession(session_, std::string(GAME_DEMO_DIR) + "/replays/hud.sav", 12));
    ASSERT_EQ(gameMode, GAME_MODE_PLAY);
    SetDrawingSkipped(true);
  }
  void TearDown() override { SetDrawingSkipped(false); }
  ReplaySession session_;
};

TEST_F(PauseMenuPictures, TheOpenScreenOnTheMapAndRosterPages) {
  ReplaySession& session = session_;
  // Drawn: the world behind the capture, and the two frames before each look.
  OpenOverDrawnWorld(session);
  if (HasFatalFailure()) return;
  Press(session, "DOWN");
  ASSERT_TRUE(StepUntil(session, 60, [] { return pausePageX[1][0] < 310; }));
  session.Step(6);
  SetDrawingSkipped(false);
  session.Step(2);
  ExpectLikeReferencePicture("pause_menu/map_page", 1280 / 8, 720 / 8, ShrinkBackBuffer(1280, 720, 8));
  for (int i = 0; i < 3; ++i) Press(session, "DOWN");
  ASSERT_EQ(pauseSelected, 4);
  SetDrawingSkipped(true);
  ASSERT_TRUE(StepUntil(session, 60, [] { return pausePageX[4][0] < 310; }));
  session.Step(6);
  SetDrawingSkipped(false);
  session.Step(2);
  ExpectLikeReferencePicture("pause_menu/roster_page", 1280 / 8, 720 / 8, ShrinkBackBuffer(1280, 720, 8));
}

}  // namespace
