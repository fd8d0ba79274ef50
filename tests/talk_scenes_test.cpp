// The talk scenes traced through the real director: every scene started by
// StartEvent plays to its end mark, read through and skipped; the marks
// that share a step land in their order (a conversation frees the balloons
// before it); the townsfolk's talk that closes the opening, entered from
// the start or at step 500, with and without a townsperson; the town's
// milestones; and on the demo area the townsfolk's talk in the village.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "demo_play.h"
#include "effect_test_support.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "event_trace.h"
#include "events/events.h"
#include "hud/hud.h"
#include "kit/kit_draw_skip.h"
#include "replay_session.h"
#include "resources/save_files.h"
#include "story_test_support.h"

namespace {

using TalkScenes = EventTraceTest;

// The emotion balloons alive (effects of the visual every balloon has).
std::vector<const EffectRecord*> Balloons() {
  std::vector<const EffectRecord*> found;
  for (int i = 0; i < EFFECT_SLOTS; ++i) {
    if (effectTable[i].type > 0 && effectTable[i].visual == 15) found.push_back(&effectTable[i]);
  }
  return found;
}

// Each scene started with what its start asks, its conversations as the
// scene tells them, and its end step.
struct Played {
  int id;
  void (*set)();
  std::vector<int> chats;
  int end;
};

void None() {}
void TheTownsLaterDays() { Flag({280, 357}); }

const Played kPlayed[] = {
    {298, [] { Flag({281, 257}); }, {5500}, 119},
    {299, [] { Flag({257}); }, {5100}, 59},
    {300, None, {5200}, 129},
    {301, None, {5000, 5001}, 185},
    {302, None, {7000}, 126},
    {308, None, {10010, 10011}, 323},
    {309, None, {10031}, 170},
    {310, None, {10020, 10021}, 163},
    {317, None, {}, 97},
    {319, None, {50000}, 91},
    {326, TheTownsLaterDays, {30000}, 120},
    {327, TheTownsLaterDays, {30001}, 120},
    {329, TheTownsLaterDays, {30003}, 120},
    {332, TheTownsLaterDays, {30005}, 120},
    {334, TheTownsLaterDays, {32000}, 100},
    {335, TheTownsLaterDays, {32001}, 100},
    {336, TheTownsLaterDays, {32002}, 80},
    {338, None, {34000, 34001}, 285},
    {341, [] { Flag({376}); }, {34002}, 70},
    {342, None, {300}, 43},
    {352, [] { Flag({256}); }, {8}, 203},
    {353, None, {10}, 156},
    {354, None, {11}, 156},
    {355, None, {12}, 156},
    {356, None, {13}, 156},
    {361, None, {136}, 101},
    {362, None, {137}, 181},
    {363, None, {139}, 103},
};

bool Repeatable(int id) { return id == 300 || id == 301 || id == 309 || id == 317 || id == 363; }

TEST_F(TalkScenes, EveryScenePlaysToItsEndReadThroughAndSkipped) {
  for (const Played& row : kPlayed) {
    for (bool skip : {false, true}) {
      SCOPED_TRACE(std::to_string(row.id) + (skip ? " skipped" : " read through"));
      PrepareEventWorld();
      row.set();
      EventTraceOptions options;
      options.holdPauseFrom = skip ? 6 : -1;
      EventTrace trace(options);
      const int opened = conversationsOpened;
      StartEvent(row.id);
      ASSERT_EQ(eventId, row.id) << "its start refused";
      for (int frame = 0; frame < 2000 && eventId > 0; ++frame) trace.Frame();
      ASSERT_EQ(eventId, 0) << "it never ended";
      EXPECT_EQ(trace.caseSteps().back(), row.end);
      // Every step from 0 to the end ran once: the conversations held the
      // clock, they did not move it.
      EXPECT_EQ(trace.caseSteps().size(), static_cast<std::size_t>(row.end + 1));
      EXPECT_EQ(FlagOf(row.id), Repeatable(row.id) ? 0 : 1);
      if (skip) {
        EXPECT_EQ(conversationsOpened, opened) << "a skipped scene opens no conversation";
      } else {
        EXPECT_EQ(ChatsOpened(trace), row.chats);
      }
    }
  }
}

// A step's marks after the case ran on step t (the facing is the heroine's
// as the step left it).
struct StepCheck {
  int t;
  std::function<void()> check;
};

// Plays the scene step by step and runs each check after its step.
void PlayChecking(int id, const std::vector<StepCheck>& checks, EventTraceOptions options = {}) {
  EventTrace trace(options);
  StartEvent(id);
  ASSERT_EQ(eventId, id);
  std::size_t next = 0;
  std::size_t ran = 0;
  for (int step = 0; step < 3000 && eventId > 0 && next < checks.size(); ++step) {
    trace.Step(1);
    if (trace.caseSteps().size() == ran) continue;
    ran = trace.caseSteps().size();
    if (trace.caseSteps().back() != checks[next].t) continue;
    SCOPED_TRACE("after step " + std::to_string(checks[next].t));
    checks[next].check();
    next += 1;
  }
  EXPECT_EQ(next, checks.size()) << "the scene ended before its last check";
}

int Facing() { return entityTable[HEROINE_SLOT].facing; }

TEST_F(TalkScenes, TheHeroineTurnsAsTheScenesTellIt) {
  // 308: four turns, each after a conversation-free stretch; 352 faces left
  // on 75; 361 turns on its end step; 362 ends facing left.
  PlayChecking(308, {{159, [] { EXPECT_EQ(Facing(), 1); }},
                     {160, [] { EXPECT_EQ(Facing(), 0); }},
                     {190, [] { EXPECT_EQ(Facing(), 1); }},
                     {220, [] { EXPECT_EQ(Facing(), 0); }},
                     {250, [] { EXPECT_EQ(Facing(), 1); }}});
  PrepareEventWorld();
  Flag({256});
  PlayChecking(352, {{74, [] { EXPECT_EQ(Facing(), 1); }}, {75, [] { EXPECT_EQ(Facing(), 0); }}});
  PrepareEventWorld();
  PlayChecking(361, {{100, [] { EXPECT_EQ(Facing(), 1); }}, {101, [] { EXPECT_EQ(Facing(), 0); }}});
  PrepareEventWorld();
  PlayChecking(362, {{181, [] {
                        EXPECT_EQ(Facing(), 0);
                        EXPECT_EQ(eventId, 0);
                      }}});
}

TEST_F(TalkScenes, TheBalloonsShowWhereAndWhenTheScenesSay) {
  // 308's balloon comes on 91, the third unfrozen step after 10010 closed.
  PlayChecking(308, {{91, [] {
                       ASSERT_EQ(Balloons().size(), 1u);
                       EXPECT_EQ(Balloons()[0]->pattern, HEROINE_SLOT);
                     }}});
  // 310 opens 10020 and its balloon on one step: the balloon, after the
  // conversation, is not freed by it and shows over the dialogue scene.
  PrepareEventWorld();
  EventTraceOptions open;
  open.closeChatAfter = 5;
  PlayChecking(310, {{90, [] {
                       EXPECT_EQ(conversationId, 10020);
                       const std::vector<const EffectRecord*> b = Balloons();
                       ASSERT_EQ(b.size(), 1u);
                       EXPECT_EQ(b[0]->paramE, 0) << "icon";
                       EXPECT_EQ(b[0]->paramA, 0) << "over an entity";
                       EXPECT_EQ(b[0]->pattern, HEROINE_SLOT);
                       EXPECT_EQ(b[0]->paramD, -90);
                     }}},
               open);
  // The companion's balloons of these scenes sit 90 above her, not 70.
  PrepareEventWorld();
  SpawnPlain(EFFECT_COMPANION, entityTable[HEROINE_SLOT].x, entityTable[HEROINE_SLOT].y - 90);
  PlayChecking(338, {{185, [] {
                       const std::vector<const EffectRecord*> b = Balloons();
                       ASSERT_EQ(b.size(), 1u) << "the heroine's of 100 went with 34000";
                       EXPECT_EQ(b[0]->paramA, 1) << "over the companion";
                       EXPECT_EQ(b[0]->paramE, 1);
                       EXPECT_EQ(b[0]->paramD, -90);
                     }}});
}

TEST_F(TalkScenes, TheFirstWarpSceneWalksThenOpensTheWarpCardAfterItsEnd) {
  Flag({281, 257});
  EventTrace trace;
  StartEvent(298);
  trace.StepUntilEnded(1000);
  const std::vector<std::string> walks = [&] {
    std::vector<std::string> w;
    for (const std::string& line : trace.lines()) {
      if (line.find(" Walk(0, 0.633)") != std::string::npos) w.push_back(line.substr(0, line.find(' ')));
    }
    return w;
  }();
  ASSERT_EQ(walks.size(), 70u) << "steps 0..69";
  EXPECT_EQ(walks.front(), "t=0");
  EXPECT_EQ(walks.back(), "t=69");
  EXPECT_MARKS(trace, {"t=116 StartChat(5500)", "t=119 EndEvent()", "t=119 eventId=0", "t=119 flag(298)=1",
                       "t=119 warpsFound[0]=1"});
  EXPECT_EQ(helpCardId, 8) << "opened once the event had ended";
  EXPECT_EQ(helpPopupTimer, 1);
}

TEST_F(TalkScenes, TheRepeatableTalkPicksItsConversationByTheCompanionAndStartsAgain) {
  for (int companion : {0, 1}) {
    SCOPED_TRACE(companion);
    PrepareEventWorld();
    saveRecord.items[8] = companion;
    EventTrace trace;
    StartEvent(300);
    trace.StepUntilEnded(1000);
    EXPECT_EQ(ChatsOpened(trace), std::vector<int>{companion == 0 ? 5200 : 5201});
    EXPECT_EQ(trace.caseSteps().back(), 129);
    EXPECT_EQ(trace.CountLines(" BackStep(0, 0.67)"), 29) << "101..129, the end step too";
    EXPECT_EQ(FlagOf(300), 0);
    StartEvent(300);
    EXPECT_EQ(eventId, 300) << "started again";
  }
}

TEST_F(TalkScenes, TheLaterDaysTalkSwapsTheToDoOnItsEnd) {
  Flag({280, 357});
  saveRecord.todo[0] = 7;
  PlayChecking(326, {{119, [] { EXPECT_TRUE(Listed(7)); }},
                     {120, [] {
                        EXPECT_FALSE(Listed(7));
                        EXPECT_TRUE(Listed(8));
                        EXPECT_EQ(FlagOf(326), 1);
                        EXPECT_EQ(eventId, 0);
                      }}});
}

// The townsfolk's talk that closes the opening.
void PutTownsperson(int slot) {
  EntityRecord& folk = entityTable[slot];
  folk.typeCode = 1028;
  folk.x = 1100;
  folk.y = entityTable[HEROINE_SLOT].y;
  folk.friendly = 1;
}

TEST_F(TalkScenes, TheTownsfolkTalkPlaysFromItsStartAndRaisesTheChapter) {
  struct Row {
    const char* what;
    int townsperson;  // its slot, -1 none
    int chapter;
    int chapterAfter;
    const char* balloon;  // the balloon's call on step 20
    std::vector<std::string> marks;
  };
  const Row rows[] = {
      {"a townsperson in slot 5",
       5,
       3,
       5,
       "t=20 Emote(0, 5, -90, 0) = ",
       {"t=66 StartChat(5000)", "t=67 FaceRight(0)", "t=68 Walk(0, 0.8)", "t=120 Walk(0, 0.8)",
        "t=164 StartChat(5001)", "t=185 EndEvent()", "t=185 eventId=0", "t=185 saveRecord.chapter=5",
        "t=185 flag(311)=1"}},
      {"no townsperson: no balloon", -1, 3, 5, "t=20 Emote(0, -1, -90, 0) = -1", {"t=185 flag(311)=1"}},
      {"a later chapter stays", 5, 7, 7, "t=20 Emote(0, 5, -90, 0) = ", {"t=185 EndEvent()", "t=185 flag(311)=1"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    PrepareEventWorld();
    if (row.townsperson >= 0) PutTownsperson(row.townsperson);
    saveRecord.chapter = row.chapter;
    const EntityRecord none = entityTable[98];
    EventTrace trace;
    StartEvent(301);
    trace.StepUntilEnded(1000);
    EXPECT_EQ(trace.CountLines(row.balloon), 1);
    EXPECT_EQ(trace.CountLines("Emote("), 1) << "one balloon call";
    EXPECT_MARKS(trace, row.marks);
    EXPECT_EQ(trace.CountLines(" Walk(0, 0.8)"), 53) << "68..120";
    EXPECT_EQ(saveRecord.chapter, row.chapterAfter);
    EXPECT_EQ(FlagOf(301), 0) << "repeatable";
    EXPECT_EQ(std::memcmp(&entityTable[98], &none, sizeof none), 0) << "the none slot untouched";
    if (row.townsperson < 0) {
      EXPECT_TRUE(Balloons().empty());
    }
  }
}

TEST_F(TalkScenes, TheTownsfolkTalkEnteredAtStep500EndsOnItsFirstStep) {
  PutTownsperson(5);
  saveRecord.chapter = 3;
  EventTrace trace;
  eventId = 301;
  eventTime = 500;
  trace.Step(1);
  EXPECT_EQ(trace.caseSteps(), std::vector<int>{500});
  EXPECT_EQ(eventId, 0);
  EXPECT_EQ(saveRecord.chapter, 5);
  EXPECT_EQ(FlagOf(311), 1);
  EXPECT_EQ(conversationId, 0);
  EXPECT_TRUE(ChatsOpened(trace).empty());
  EXPECT_TRUE(Balloons().empty()) << "none of its earlier marks";
  EXPECT_EQ(trace.CountLines("Walk("), 0);
}

TEST_F(TalkScenes, TheTownsMilestonesTalkThenSettleTheToDoList) {
  for (int id : {353, 354, 355, 356}) {
    SCOPED_TRACE(id);
    PrepareEventWorld();
    saveRecord.todo[0] = 5;
    saveRecord.todo[1] = 22;
    EventTrace trace;
    StartEvent(id);
    trace.StepUntilEnded(1000);
    EXPECT_EQ(trace.CountLines("t=60 EmoteCompanion(0, -90) = "), 1);
    EXPECT_MARKS(trace, {"t=136 StartChat(" + std::to_string(id - 343) + ")",
                         "t=156 EndEvent()", "t=156 flag(" + std::to_string(id) + ")=1"});
    for (int gone : {21, 22, 23, 24}) EXPECT_FALSE(Listed(gone)) << gone;
    EXPECT_EQ(std::count(saveRecord.todo, saveRecord.todo + 100, 5), 1) << "5 was listed already";
  }
}

// On the demo area: in the village, whose townsfolk are type 1028, the talk
// plays as the player reads it through (JUMP on each complete line) and
// closes the opening.
TEST(TalkScenesInPlay, TheTownsfolkTalkInTheVillageRaisesTheChapterAndFlags311) {
  ReplaySession session;
  ASSERT_TRUE(StartDemoSession(session, std::string(GAME_DEMO_DIR) + "/replays/village_talk.sav", 12));
  const int folk = FindEntityByType(1028);
  ASSERT_EQ(EntityView(folk).typeCode, 1028) << "a townsperson stands in the village";
  // The village's people appear once the opening's field events are done;
  // the talk itself belongs before that, so its flag is taken back here.
  ClearEventFlag(257);
  ASSERT_EQ(saveRecord.chapter, 3);
  EventTraceOptions options;
  options.feedInput = false;
  EventTrace trace(options);
  // Nothing here is looked at: the frames run their draw passes unrasterised.
  SetDrawingSkipped(true);
  StartEvent(301);
  ASSERT_EQ(eventId, 301);
  bool jump = false;
  for (int f = 0; f < 3000 && eventId == 301; ++f) {
    jump = conversationId > 0 && !jump;
    HoldKeys(session, jump ? "JUMP" : "");
    session.Step(1);
  }
  HoldKeys(session, "");
  SetDrawingSkipped(false);
  EXPECT_EQ(eventId, 0);
  EXPECT_EQ(saveRecord.chapter, 5);
  EXPECT_EQ(FlagOf(311), 1);
  EXPECT_EQ(trace.caseSteps().back(), 185);
  EXPECT_EQ(trace.CountLines("t=20 Emote(0, " + std::to_string(FindEntityByType(1028)) + ", -90, 0)"), 1)
      << "the balloon over the first townsperson";
  EXPECT_MARKS(trace, {"t=66 StartChat(5000)", "t=164 StartChat(5001)", "t=185 EndEvent()"});
}

}  // namespace
