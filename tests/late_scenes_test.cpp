// The short late scenes (talk-scene rows) traced through the real director:
// every row to its end read through and skipped, with its conversations and
// done flag; the white fade, the to-do, the help cards, the shop; the gifts
// of the shop character with the item owned or not; the two items one after
// the other; the backing-off scenes with the clock jump and the held facing.
// Then, on the demo area, a rest on the save point of area 0 starts the
// first visit, whose visitors arrive in the tail of a beam and stay.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/music.h"
#include "demo_play.h"
#include "entities/entities.h"
#include "event_trace.h"
#include "story_test_support.h"
#include "events/events.h"
#include "hud/hud.h"
#include "kit/kit_draw_skip.h"
#include "replay_session.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

using LateScenes = EventTraceTest;

// What a scene leaves open for the next test: the shop, a help card, the
// white fade, a held world.
void ClearWhatScenesLeave() {
  shopOpen = 0;
  helpCardId = 0;
  whiteEndFade = 0;
  worldHeld = 0;
}

// Plays the running event to its end, one displayed frame at a time.
void PlayToEnd(EventTrace& trace) {
  for (int frame = 0; frame < 3000 && eventId > 0; ++frame) trace.Frame();
}

struct Played {
  int id;
  std::vector<int> flags;
  std::vector<int> chats;
  int end;
};

const Played kPlayed[] = {
    {368, {}, {90}, 165},          {369, {}, {91}, 192},          {375, {}, {17}, 100},
    {381, {}, {16}, 110},          {393, {}, {888}, 90},          {394, {}, {889}, 90},
    {400, {}, {19001}, 177},       {425, {}, {29999}, 85},        {380, {}, {15, 99999}, 100},
    {382, {}, {886, 887}, 426},    {383, {}, {19}, 120},          {389, {298}, {5202}, 129},
    {401, {}, {19000}, 103},       {424, {}, {30010}, 120},       {373, {}, {120}, 20},
    {374, {}, {121, 122}, 150},    {378, {}, {125, 126}, 150},    {384, {}, {100}, 70},
};

bool Repeatable(int id) { return id == 389 || id == 401 || id == 424; }

TEST_F(LateScenes, EveryScenePlaysToItsEndReadThroughAndSkipped) {
  for (const Played& row : kPlayed) {
    PlayReadThroughAndSkipped(row.id, row.flags, [&row](const EventTrace& trace, bool skipped) {
      EXPECT_EQ(trace.caseSteps().back(), row.end);
      EXPECT_EQ(FlagOf(row.id), Repeatable(row.id) ? 0 : 1);
      if (!skipped) {
        EXPECT_EQ(ChatsOpened(trace), row.chats);
      }
      // Every step ran once, but for 401's jump over 21..48.
      const std::size_t ran = static_cast<std::size_t>(row.end + 1 - (row.id == 401 ? 28 : 0));
      EXPECT_EQ(trace.caseSteps().size(), ran);
      ClearWhatScenesLeave();
    });
  }
}

TEST_F(LateScenes, TheScenesLeaveWhatTheyTellOnTheirEnd) {
  struct Case {
    int id;
    void (*check)(const EventTrace&);
  };
  const Case cases[] = {
      {380, [](const EventTrace& t) {
         EXPECT_EQ(t.CountLines("t=100 whiteEndFade=1"), 1);
         EXPECT_EQ(t.CountLines("t=100 EndEvent()"), 1);
       }},
      {382,
       [](const EventTrace& t) {
         EXPECT_TRUE(Listed(34));
         EXPECT_EQ(t.CountLines("t=110 EmoteCompanion(0, -90)"), 1);
         EXPECT_EQ(t.CountLines(" Walk(0, 1)"), 100 + 99) << "steps 0..99 and 231..329";
       }},
      {383, [](const EventTrace&) { EXPECT_EQ(helpCardId, 7) << "opened after the end"; }},
      {373, [](const EventTrace& t) {
         EXPECT_EQ(t.CountLines("t=20 shopOpen=1"), 1);
         EXPECT_EQ(t.CountLines("t=20 EndEvent()"), 1);
         EXPECT_EQ(shopClosing, 0);
       }},
      {369, [](const EventTrace& t) {
         EXPECT_EQ(t.CountLines("t=39 Emote(1, 0, -90, 0) = "), 1);
         EXPECT_MARKS(t, {"t=102 StartChat(91)", "t=132 Turn(0)"});
       }},
      {400, [](const EventTrace& t) {
         EXPECT_EQ(t.CountLines(" Walk(0, 0.65)"), 12) << "81..92";
         EXPECT_EQ(t.CountLines("t=20 Emote(0, 0, -90, 0)"), 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    PrepareEventWorld();
    shopClosing = 1;
    EventTrace trace;
    StartEvent(c.id);
    ASSERT_EQ(eventId, c.id);
    PlayToEnd(trace);
    EXPECT_EQ(eventId, 0);
    c.check(trace);
    ClearWhatScenesLeave();
  }
}

TEST_F(LateScenes, TheShopCharactersGiftsComeOnlyWhenNotOwned) {
  struct Case {
    int id;
    int item;
    bool owned;
    int card;
  };
  for (const Case& c : {Case{374, 6, false, 0}, Case{374, 6, true, 0}, Case{378, 29, false, 10},
                        Case{378, 29, true, 10}}) {
    SCOPED_TRACE(std::to_string(c.id) + (c.owned ? " owned" : " not owned"));
    PrepareEventWorld();
    saveRecord.items[c.item] = c.owned ? 1 : 0;
    // The shop character, over whom the balloon shows.
    EntityRecord& keeper = entityTable[7];
    keeper.typeCode = 1039;
    keeper.x = 1000;
    keeper.y = entityTable[HEROINE_SLOT].y;
    gotItemId = -1;
    EventTrace trace;
    StartEvent(c.id);
    ASSERT_EQ(eventId, c.id);
    PlayToEnd(trace);
    EXPECT_EQ(eventId, 0);
    EXPECT_EQ(trace.CountLines("t=15 Emote(0, 7, -90, 0)"), 1);
    EXPECT_EQ(gotItemId, c.owned ? -1 : c.item) << "the fanfare";
    if (c.owned) {
      // Nothing holds the clock: the second conversation opens at 130.
      EXPECT_EQ(trace.caseSteps().size(), 151u);
    }
    EXPECT_EQ(trace.CountLines("t=130 StartChat(" + std::to_string(c.id == 374 ? 122 : 126) + ")"), 1);
    EXPECT_EQ(helpCardId, c.card);
    helpCardId = 0;
  }
  // Without the shop character the balloon shows over nobody.
  PrepareEventWorld();
  EventTrace trace;
  StartEvent(374);
  PlayToEnd(trace);
  EXPECT_EQ(trace.CountLines("t=15 Emote(0, -1, -90, 0) = -1"), 1);
}

// The gifts' fanfares hold the world only in play (the jingle runs by
// displayed frames); here the calls and what the scene leaves.
TEST_F(LateScenes, TwoItemsThenTheWorldReleasedAndCard16) {
  EventTrace trace;
  StartEvent(384);
  ASSERT_EQ(eventId, 384);
  for (int i = 0; i < 3000 && (trace.caseSteps().empty() || trace.caseSteps().back() < 55); ++i) trace.Step(1);
  EXPECT_EQ(gotItemId, 37);
  PlayToEnd(trace);
  EXPECT_EQ(eventId, 0);
  EXPECT_EQ(gotItemId, 38);
  EXPECT_EQ(worldHeld, 0);
  EXPECT_EQ(helpCardId, 16);
  EXPECT_EQ(FlagOf(384), 1);
  helpCardId = 0;
}

TEST_F(LateScenes, TheBackingOffScenesJumpTheClockAndHoldTheFacing) {
  // 401: from 20 straight to 49, the conversation 17 steps later.
  {
    EventTrace trace;
    StartEvent(401);
    PlayToEnd(trace);
    const std::vector<int>& steps = trace.caseSteps();
    const auto at20 = std::find(steps.begin(), steps.end(), 20);
    ASSERT_NE(at20, steps.end());
    EXPECT_EQ(*(at20 + 1), 49);
    EXPECT_EQ(trace.CountLines("t=66 StartChat(19000)"), 1);
    EXPECT_EQ(trace.CountLines(" BackStep(0, 0.6)"), 103 - 67);
  }
  // 424: she faces right on every step after 80 and backs off to the left.
  PrepareEventWorld();
  entityTable[HEROINE_SLOT].facing = 0;
  EventTrace trace;
  StartEvent(424);
  ASSERT_EQ(eventId, 424);
  for (int i = 0; i < 3000 && trace.caseSteps().size() < 82; ++i) trace.Step(1);
  EXPECT_EQ(entityTable[HEROINE_SLOT].facing, 1);
  const double x81 = entityTable[HEROINE_SLOT].x;
  for (int i = 0; i < 20; ++i) {
    entityTable[HEROINE_SLOT].facing = 0;  // whatever turned her, the scene turns her back
    trace.Step(1);
    EXPECT_EQ(entityTable[HEROINE_SLOT].facing, 1);
  }
  EXPECT_LT(entityTable[HEROINE_SLOT].x, x81) << "she backs off to the left";
  PlayToEnd(trace);
  EXPECT_EQ(trace.caseSteps().back(), 120);
  EXPECT_EQ(FlagOf(424), 0);
}

// ---- in play ----

// The demo's new-game save moved onto the save point of area 0 (column 16
// of its one room), with the flags of the first visit's start.
SaveRecord OnAreaZeroSavePoint() {
  SaveRecord record{};
  std::ifstream in(std::string(GAME_DEMO_DIR) + "/replays/start.sav", std::ios::binary);
  EXPECT_TRUE(in.read(reinterpret_cast<char*>(&record), sizeof record)) << "replays/start.sav";
  record.area = 0;
  record.playerX = 16 * 64 + 32;
  record.playerY = 9 * 64 + 32;
  record.backgroundId = 4;
  record.eventFlags[312 - 256] = 1;
  record.eventFlags[330 - 256] = 1;
  return record;
}

TEST(LateScenesInPlay, ARestOnTheSavePointStartsTheFirstVisitWhoseVisitorsStayUntilTheyBeamAway) {
  const SaveRecord record = OnAreaZeroSavePoint();
  ReplaySession session;
  ASSERT_TRUE(StartDemoSession(session, record, 1));
  EventTraceOptions options;
  options.feedInput = false;
  EventTrace trace(options);
  for (int f = 0; f < 120 && eventId != 376; ++f) session.Step(1);
  ASSERT_EQ(eventId, 376) << "the rest tile started no visit";
  ASSERT_EQ(currentArea, 0);
  // The frames run their draw passes (the beam is drawn there) unrasterised.
  SetDrawingSkipped(true);
  bool jump = false;
  bool bothSeen = false;
  int lastLeft = -1;
  for (int f = 0; f < 4000 && eventId == 376; ++f) {
    jump = conversationId > 0 && !jump;
    HoldKeys(session, jump ? "JUMP" : "");
    session.Step(1);
    // Between the second arrival and the first departure both stand there:
    // put into the tail of a beam, neither was taken by it.
    if (eventTime > 200 && eventTime < 340 && conversationId == 0) {
      bothSeen = bothSeen || (FindEntityByType(1018) < 98 && FindEntityByType(1020) < 98);
      if (FindEntityByType(1018) >= 98 || FindEntityByType(1020) >= 98) lastLeft = eventTime;
    }
  }
  HoldKeys(session, "");
  SetDrawingSkipped(false);
  EXPECT_TRUE(bothSeen);
  EXPECT_EQ(lastLeft, -1) << "a visitor left before its departure, at step " << lastLeft;
  EXPECT_EQ(eventId, 0);
  EXPECT_EQ(FlagOf(376), 1);
  EXPECT_TRUE(Listed(9));
  EXPECT_EQ(trace.caseSteps().back(), 670);
  EXPECT_MARKS(trace, {"t=305 StartChat(30100)", "t=520 StartChat(30101)", "t=670 EndEvent()"});
  EXPECT_EQ(FindEntityByType(1018), 98);
  EXPECT_EQ(FindEntityByType(1020), 98);

  // 384 in the same room: each fanfare holds the world, so the second item
  // comes only once the first one's jingle is over, five steps later.
  saveRecord.items[37] = saveRecord.items[38] = 0;
  StartEvent(384);
  ASSERT_EQ(eventId, 384);
  SetDrawingSkipped(true);
  int frameOf55 = -1;
  int frameOf56 = -1;
  int ownedAt60 = -1;
  int card = 0;
  jump = false;
  for (int f = 0; f < 4000 && eventId == 384; ++f) {
    jump = conversationId > 0 && !jump;
    HoldKeys(session, jump ? "JUMP" : "");
    session.Step(1);
    const int t = trace.caseSteps().back();
    if (t == 55 && frameOf55 < 0) frameOf55 = f;
    if (t == 56 && frameOf56 < 0) frameOf56 = f;
    if (t == 59) ownedAt60 = saveRecord.items[37];
  }
  for (int f = 0; f < 5 && card == 0; ++f) {
    card = helpCardId;
    session.Step(1);
  }
  HoldKeys(session, "");
  SetDrawingSkipped(false);
  EXPECT_EQ(eventId, 0);
  EXPECT_GT(frameOf56 - frameOf55, 600) << "the first fanfare held the timeline";
  EXPECT_EQ(ownedAt60, 1) << "item 37 was granted before the second fanfare";
  EXPECT_EQ(saveRecord.items[38], 1) << "and item 38 after it";
  EXPECT_EQ(worldHeld, 0);
  EXPECT_EQ(FlagOf(384), 1);
  EXPECT_EQ(card, 16);
}

}  // namespace
