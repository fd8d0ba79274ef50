// Town offers and item talks traced through the real director: the trips the
// type-1011 townsperson offers (121..124) with their YES and NO branches and
// the trip recorded in the saved game, the paid services of event 133 for
// every member type, the offer thresholds against the prices, skips, and
// the words after an item (125, 131, 116).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/music.h"
#include "entities/entities.h"
#include "entities/entity_driver.h"
#include "event_trace.h"
#include "events/events.h"
#include "hud/hud.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

using TownOffers = EventTraceTest;

// The area number that both the talk-event helper and the service world write to currentArea
// before an offer is looked for.
constexpr int kTown = 5;
// The entity slot that TownspersonTalkEvent overwrites with its townsperson. A second call in the
// same world replaces the first person instead of adding another.
constexpr int kMemberSlot = 4;

// A friendly townsperson of the type (and variant) in the town, next to the
// heroine, with the town grown to `members` people; its talk event as the
// entity step gives it.
int TownspersonTalkEvent(int type, int variant, int members) {
  currentArea = kTown;
  // Writes just the first `members` roster entries and leaves the rest as they were, so 0 adds
  // nobody but does not empty a town filled earlier. With 7 the entries become 1012 to 1018.
  for (int i = 0; i < members; ++i) saveRecord.roster[i] = 1012 + i;
  EntityRecord& e = entityTable[kMemberSlot];
  e = EntityRecord{};
  e.typeCode = type;
  e.id = variant;
  e.friendly = 1;
  e.x = entityTable[HEROINE_SLOT].x + 100;
  e.y = entityTable[HEROINE_SLOT].y;
  e.hp = e.maxHp = 10;
  // Preset to a value that is no event, so an offer returned below can have come only from the
  // entity step.
  e.talkEventId = -1;
  StepEntityTimers(kMemberSlot, 0);
  return e.talkEventId;
}

// What talking to it does: its event starts and the partner's type is kept.
void TalkTo(int talkEvent, int type) {
  // The order matters to the tests: the partner's type is in place before the trace takes its
  // first step. Event 133 is one event shared by all sellers, and this type is what makes it
  // speak, charge and grant differently.
  StartEvent(talkEvent);
  talkPartnerType = type;
}

bool TodoListed(int id) { return std::count(std::begin(saveRecord.todo), std::end(saveRecord.todo), id) > 0; }

// True when the event's timeline was run at exactly t. This tells a step that was passed through
// from one that a jump left out.
bool CaseSaw(const EventTrace& trace, int t) {
  const std::vector<int>& steps = trace.caseSteps();
  return std::find(steps.begin(), steps.end(), t) != steps.end();
}

// The t the case saw next after t (-1: none).
int NextCaseStep(const EventTrace& trace, int t) {
  // Finds the first time t was seen and returns the entry after it, which exposes jumps in the
  // timeline: asking for 10120 and getting 10216 means that nothing in between ran. A t that was
  // seen last gives -1 as well.
  const std::vector<int>& steps = trace.caseSteps();
  auto at = std::find(steps.begin(), steps.end(), t);
  return at == steps.end() || at + 1 == steps.end() ? -1 : *(at + 1);
}

// One offer: the event that makes it, the townsperson variant that leads to that event, the
// conversation it opens with, and the story event that a YES chains to.
struct Trip {
  int event;
  int variant;
  int firstTalk;
  int tripEvent;
};
// The variant is the number of the trip's own event in each row, so variant 348 offers event 121,
// which leads on to 348.
const Trip kTrips[] = {{121, 348, 40000, 348}, {122, 312, 40001, 312}, {123, 347, 40002, 347}, {124, 349, 40003, 349}};

TEST_F(TownOffers, NoToATripEndsOn80AndKeepsTheLastTrip) {
  for (const Trip& trip : kTrips) {
    SCOPED_TRACE(trip.event);
    PrepareEventWorld();
    const int talkEvent = TownspersonTalkEvent(1011, trip.variant, 0);
    ASSERT_EQ(talkEvent, trip.event) << "the variant's offer";
    // A trip is already on record before the offer, so a NO that cleared the field would show.
    saveRecord.chainedEvent = 312;
    AddTodo(5);
    EventTraceOptions options;
    // The trace answers YES unless told otherwise, as the YES tests below rely on.
    options.answer = EventTraceOptions::kNo;
    EventTrace trace(options);
    TalkTo(talkEvent, 1011);
    trace.StepUntilEnded(400);
    const std::string talk = "t=20 StartChat(" + std::to_string(trip.firstTalk) + ")";
    EXPECT_MARKS(trace, {talk, "t=20 conversationId=" + std::to_string(trip.firstTalk), "t=23 answered NO",
                         "t=80 EndEvent()", "t=80 eventId=0"});
    EXPECT_EQ(NextCaseStep(trace, 22), 23) << "the box opened on 22; NO goes on at 23";
    EXPECT_EQ(trace.caseSteps().back(), 80);
    EXPECT_EQ(saveRecord.chainedEvent, 312) << "only YES records a trip";
    // To-do 5 is the one that a YES strikes off, so it has to survive a NO.
    EXPECT_TRUE(TodoListed(5));
    EXPECT_EQ(trace.CountLines("bfade="), 0);
  }
}

TEST_F(TownOffers, YesToATripLeavesForItsStoryEventAndRecordsIt) {
  for (const Trip& trip : kTrips) {
    SCOPED_TRACE(trip.event);
    PrepareEventWorld();
    const int talkEvent = TownspersonTalkEvent(1011, trip.variant, 0);
    ASSERT_EQ(talkEvent, trip.event);
    AddTodo(9);
    AddTodo(5);
    EventTrace trace;
    TalkTo(talkEvent, 1011);
    // The offer hands over to another event instead of ending, so the loop watches for the id to
    // change rather than for 0. Stopping right there keeps eventTime at the value the chain left,
    // which is checked below. The 800 only bounds a run that never leaves.
    for (int i = 0; i < 800 && eventId == trip.event; ++i) trace.Step(1);
    ASSERT_EQ(eventId, trip.tripEvent);
    std::vector<std::string> marks = {"t=20 StartChat(" + std::to_string(trip.firstTalk) + ")", "t=23 answered YES"};
    // The trip of event 121 has a second conversation on its way out; the other three pass 10120
    // in silence.
    if (trip.event == 121) marks.push_back("t=10120 StartChat(40499)");
    // The fade to black grows by 7 a step from 10230: after 36 steps, at 10265, it is 36 * 7 =
    // 252, and the next step would make 259 but is held at 255.
    for (const char* mark : {"t=10230 MusicFade(3)", "t=10230 bgmFadeOut=1", "t=10230 bfade=7", "t=10265 bfade=252",
                             "t=10266 bfade=255", "t=10320 MusicFade(3)"}) {
      marks.push_back(mark);
    }
    marks.push_back("t=10320 ChainTo(" + std::to_string(trip.tripEvent) + ", 0)");
    marks.push_back("t=10320 eventId=" + std::to_string(trip.tripEvent));
    EXPECT_MARKS(trace, marks);
    EXPECT_TRUE(CaseSaw(trace, 10023)) << "YES adds 10000 to the 23 the box left";
    EXPECT_EQ(trace.CountLines("StartChat(40499)"), trip.event == 121 ? 1 : 0);
    // The timeline jumps from 10120 to 10216, with or without the extra conversation.
    EXPECT_EQ(NextCaseStep(trace, 10120), 10216);
    EXPECT_EQ(trace.CountLines(" MusicFade(3)"), 10320 - 10230 + 1) << "set again on every step";
    EXPECT_EQ(trace.caseSteps().back(), 10320);
    EXPECT_EQ(eventTime, 1) << "chained at 0: the trip's first step sees 1";
    EXPECT_EQ(saveRecord.chainedEvent, trip.tripEvent);
    // Of the two to-dos added above, YES removes 5 and must leave 9 alone.
    EXPECT_FALSE(TodoListed(5));
    EXPECT_TRUE(TodoListed(9));
    EXPECT_EQ(GetEventFlag(trip.tripEvent), 0) << "a chain marks nothing";
  }
}

TEST_F(TownOffers, TheTripTakenIsSavedAtItsPlaceInTheSavedGame) {
  ScratchFolder scratch;
  PrepareEventWorld();
  const int talkEvent = TownspersonTalkEvent(1011, 347, 0);
  EventTrace trace;
  TalkTo(talkEvent, 1011);
  for (int i = 0; i < 800 && eventId == 123; ++i) trace.Step(1);
  ASSERT_EQ(saveRecord.chainedEvent, 347);
  eventId = 0;
  // The slot's file goes to save/save3.sav below the scratch folder, so the folder has to exist
  // before the write.
  std::filesystem::create_directories("save");
  ASSERT_EQ(WriteSaveSlot(3), 1);
  const std::string bytes = scratch.Read("save/save3.sav");
  ASSERT_EQ(bytes.size(), sizeof(SaveRecord));
  std::int32_t stored = 0;
  // The field is read at a fixed byte offset rather than through the struct, so a member added or
  // resized ahead of it in SaveRecord fails here instead of silently changing the file layout.
  std::memcpy(&stored, bytes.data() + 38852, sizeof stored);
  EXPECT_EQ(stored, 347);
  // Cleared in memory so that the 347 found after reading can only come from the file.
  saveRecord.chainedEvent = 0;
  ASSERT_EQ(ReadSaveSlot(0, 3), 1);
  EXPECT_EQ(saveRecord.chainedEvent, 347);
}

// The paid services by member type. status -1: no timed status.
struct Service {
  int type;
  // The offer's conversation. The next id is spoken after YES and the one after that following NO:
  // for type 1012 these are 50031, 50032 and 50033.
  int talk;
  int price;
  int notification;  // 0 none
  // Index into saveRecord.statusTimers.
  int status;
  // The timer itself counts 60 to the second, so 400 here is stored as 24000.
  int seconds;
};
// Two sellers give an item instead of a timed status: 1015 adds one of item 40, and 1021 gives
// item 30, which is announced by the item-get popup and so has no notification. The last row
// reuses the conversation of 1015.
const Service kServices[] = {
    {1012, 50031, 2250, 46, 15, 400},  {1013, 50111, 2500, 53, 12, 250}, {1015, 50001, 6000, 44, -1, 0},
    {1018, 50011, 3000, 45, 29, 300},  {1020, 50041, 2000, 47, 16, 400}, {1021, 50021, 15000, 0, -1, 0},
    {1023, 50121, 2750, 55, 36, 250},  {1024, 50131, 2750, 56, 35, 250}, {1025, 50081, 3000, 51, 33, 300},
    {1030, 50101, 3750, 54, 11, 250},  {1031, 50091, 3000, 52, 34, 300}, {1032, 50071, 3000, 50, 31, 300},
    {1033, 50061, 3000, 49, 30, 300},  {1036, 50051, 3000, 48, 32, 300},
    {1028, 50001, 0, 0, -1, 0},  // anyone else: the first seller's words, free, nothing given
};

bool NotificationQueued(int id) {
  for (int i = 0; i < POPUP_ENTRIES; ++i) {
    // The first entry with this id decides: its kind must be 0, and later entries with the same id
    // are not looked at.
    if (popupQueue.id[i] == id) return popupQueue.kind[i] == 0;
  }
  return false;
}

// Searches row 0, the heroine's, of the status notices. Notices are numbered one above the status
// index, so status 15 is looked up as 16.
bool HeroineNoticeShows(int value) {
  return std::count(std::begin(statusNoticeValues[0]), std::end(statusNoticeValues[0]), value) > 0;
}

// In town with 20000 en, two of item 40 and item 30 as given.
void PrepareServiceWorld(bool owns30) {
  // The reset has to come first, or it would wipe the money and items set after it.
  PrepareEventWorld();
  saveRecord.en = 20000;
  saveRecord.items[40] = 2;
  saveRecord.items[30] = owns30 ? 1 : 0;
  currentArea = kTown;
}

std::string Chat(int t, int id) { return "t=" + std::to_string(t) + " StartChat(" + std::to_string(id) + ")"; }

TEST_F(TownOffers, YesToAServicePaysAndGrantsIt) {
  for (const Service& s : kServices) {
    for (bool owns30 : {false, true}) {
      // Owning item 30 matters to type 1021 alone, so the other services run once and that one
      // twice.
      if (owns30 && s.type != 1021) continue;
      SCOPED_TRACE(std::to_string(s.type) + (owns30 ? " with item 30 owned" : ""));
      PrepareServiceWorld(owns30);
      EventTrace trace;
      TalkTo(133, s.type);
      trace.StepUntilEnded(400);
      // YES moves the clock from 23 to 10023. The thanks follow at 10050, the payment at 10060 and
      // the end at 10080.
      EXPECT_MARKS(trace, {Chat(20, s.talk), "t=23 answered YES", Chat(10050, s.talk + 1), "t=10080 EndEvent()",
                           "t=10080 eventId=0"});
      EXPECT_EQ(saveRecord.en, 20000 - s.price);
      // The money must change in a single step, and not at all for the free row.
      EXPECT_EQ(trace.CountLines("saveRecord.en="), s.price > 0 ? 1 : 0);
      if (s.price > 0) {
        EXPECT_MARKS(trace, {"t=10060 saveRecord.en=" + std::to_string(20000 - s.price)});
      }
      if (s.notification > 0) {
        EXPECT_TRUE(NotificationQueued(s.notification));
      }
      // Counts the filled popup entries, so a second, unexpected notification fails even when the
      // right one is queued.
      EXPECT_EQ(std::count_if(std::begin(popupQueue.id), std::end(popupQueue.id), [](int id) { return id > 0; }),
                s.notification > 0 ? 1 : 0);
      for (int status = 0; status < 43; ++status) {
        // Checks all 43 timers, so a service that also started a neighbouring status would be
        // caught.
        EXPECT_EQ(saveRecord.statusTimers[status], status == s.status ? s.seconds * 60 : 0) << status;
      }
      if (s.status >= 0) {
        EXPECT_TRUE(HeroineNoticeShows(s.status + 1));
      }
      EXPECT_EQ(saveRecord.items[40], s.type == 1015 ? 3 : 2);
      const bool itemGet = s.type == 1021 && !owns30;
      EXPECT_EQ(gotItemId, itemGet ? 30 : 0) << "the item-get popup";
      EXPECT_EQ(roomChangeTimer, itemGet ? -660 : 0) << "the jingle holds the world";
      // Cleared by hand so that the hold cannot carry over into the next run.
      roomChangeTimer = 0;
    }
  }
}

TEST_F(TownOffers, NoToAServiceTakesNothing) {
  for (const Service& s : kServices) {
    SCOPED_TRACE(s.type);
    PrepareServiceWorld(false);
    EventTraceOptions options;
    options.answer = EventTraceOptions::kNo;
    EventTrace trace(options);
    TalkTo(133, s.type);
    trace.StepUntilEnded(400);
    // Unlike a declined trip, which ends at 80, a declined service speaks at 80 and ends at 100.
    EXPECT_MARKS(trace, {Chat(20, s.talk), "t=23 answered NO", Chat(80, s.talk + 2), "t=100 EndEvent()",
                         "t=100 eventId=0"});
    EXPECT_EQ(trace.caseSteps().back(), 100);
    EXPECT_EQ(saveRecord.en, 20000);
    EXPECT_EQ(std::count(std::begin(saveRecord.statusTimers), std::end(saveRecord.statusTimers), 0), 43);
    EXPECT_EQ(saveRecord.items[40], 2);
    EXPECT_EQ(gotItemId, 0);
  }
}

// The offer is made only above a threshold; the price is then taken without
// a look at the money, so no threshold may lie below its price.
TEST_F(TownOffers, NoServiceIsOfferedBelowItsPrice) {
  for (const Service& s : kServices) {
    // The free row has no price to compare with a threshold.
    if (s.price == 0) continue;
    SCOPED_TRACE(s.type);
    PrepareEventWorld();
    // With plenty of money the offer must appear, which proves that the refusal below is due to
    // the money and not to the town or the type.
    saveRecord.en = 99999;
    ASSERT_EQ(TownspersonTalkEvent(s.type, 0, 7), 133) << "a service of a grown town";
    // One short of the price, so 2249 for type 1012. Seeing event 133 here would mean a purchase
    // that leaves the money negative.
    saveRecord.en = s.price - 1;
    EXPECT_NE(TownspersonTalkEvent(s.type, 0, 7), 133);
  }
}

TEST_F(TownOffers, ASkipRunsIntoTheNoBranchWithoutBoxOrPayment) {
  struct Row {
    const char* what;
    int event;
    int type;
    int end;
  };
  const Row rows[] = {{"a trip offer", 121, 1011, 80}, {"a service", 133, 1012, 100}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    PrepareEventWorld();
    saveRecord.en = 20000;
    saveRecord.chainedEvent = 0;
    currentArea = kTown;
    EventTraceOptions options;
    // Pause is held from well before step 20, where the conversation would open.
    options.holdPauseFrom = 6;
    EventTrace trace(options);
    TalkTo(row.event, row.type);
    while (eventId > 0 && trace.steps() < 2000) trace.Frame();
    // The last step is the one on which the NO branch ends: 80 for the trip, 100 for the service.
    EXPECT_EQ(trace.caseSteps().back(), row.end);
    EXPECT_EQ(trace.CountLines("conversationId="), 0) << "no conversation opened";
    EXPECT_EQ(trace.CountLines("answered"), 0) << "no box opened";
    EXPECT_EQ(saveRecord.en, 20000);
    EXPECT_EQ(saveRecord.chainedEvent, 0);
    // Status 15 is what type 1012 would have granted.
    EXPECT_EQ(saveRecord.statusTimers[15], 0);
  }
}

TEST_F(TownOffers, TheWordsAfterAnItem) {
  struct Row {
    const char* what;
    int event;
    int doneFlag;  // marked done before the start; 0 none
    int talk;      // 0: none opens
    int end;
    std::vector<int> todoAfter;    // listed at the end
    std::vector<int> todoRemoved;  // gone at the end
  };
  // Event 125 strikes off to-do 34 whether or not 265 is done, but speaks and adds to-do 6 only
  // before it. Event 131 falls silent once 358 is done. The silent rows end on the very first
  // step, at t = 0.
  const Row rows[] = {
      {"125 before 265", 125, 0, 7003, 126, {6}, {34}},
      {"125 after 265", 125, 265, 0, 0, {}, {34}},
      {"131 before 358", 131, 0, 7004, 126, {34}, {}},
      {"131 after 358", 131, 358, 0, 0, {34}, {}},
      {"116", 116, 0, 7002, 126, {34}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    PrepareEventWorld();
    // The flag goes in after the reset, which would clear it, and before the event starts, so that
    // its first step already sees it.
    if (row.doneFlag > 0) SetEventFlag(row.doneFlag);
    AddTodo(34);
    EventTrace trace;
    StartEvent(row.event);
    trace.StepUntilEnded(400);
    EXPECT_EQ(eventId, 0);
    EXPECT_EQ(trace.caseSteps().back(), row.end);
    EXPECT_EQ(trace.CountLines("StartChat"), row.talk > 0 ? 1 : 0);
    if (row.talk > 0) {
      EXPECT_MARKS(trace, {Chat(60, row.talk), "t=" + std::to_string(row.end) + " EndEvent()"});
    }
    for (int id : row.todoAfter) EXPECT_TRUE(TodoListed(id)) << id;
    for (int id : row.todoRemoved) EXPECT_FALSE(TodoListed(id)) << id;
    // Asked of each row, so to-do 6 turning up after an event that should not add it also fails.
    EXPECT_EQ(TodoListed(6), row.event == 125 && row.doneFlag == 0);
  }
}

}  // namespace
