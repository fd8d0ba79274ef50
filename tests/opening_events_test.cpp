// The opening of a new story game: the prologue (99), the first walk and
// meeting (138), the hub (311) with the passages it lends the timeline to
// (126, 129), and the background refresh after a scripted area change.
//
// Each case is observed through the real director: a wrapper in the case's
// row runs it and then notes what the scene values are after it, keyed by
// the id and the t the step began with.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/music.h"
#include "demo_play.h"
#include "entities/entities.h"
#include "event_trace.h"
#include "events/events.h"
#include "events/timelines.h"
#include "hud/hud.h"
#include "resources/area_map.h"
#include "resources/graphic_slots.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

// ---- what a step left behind ----

struct Actor {
  int slot = -1;
  double x = 0, y = 0;
  int atkF = 0, layer = 0;
};

struct AfterStep {
  int id, t;           // the case that ran and the t it saw
  int nextId, nextT;   // what the next step runs: eventId and the t it will see
  double xBefore, yBefore;
  int backgroundBefore;
  double x, y, xSpeed;
  int facing, layer, atkF, air, burstDone;
  int bfade, chapter, en, tCount0;
  TintFade hue, fhue;
  int cgShown, cgAlpha, cgNumber;
  int helpPopup, menuItem, bgmFadeSpeed, conversation, area, backgroundId, autoSave;
  Actor a1124, a1043, a1038;
};

std::vector<AfterStep> observed;
double xBefore = 0, yBefore = 0;
int backgroundBefore = 0;
// The map drawer already shows the room's background once she stands in it:
// a background planted before the hub's step 602 shows that step sets its
// own from the room table.
constexpr int kPlantedBackground = 777;

Actor ActorOfType(int type) {
  Actor actor;
  for (int slot = 1; slot < ENTITY_SLOTS; ++slot) {
    const EntityRecord& e = entityTable[slot];
    if (e.typeCode != type) continue;
    actor = {slot, e.x, e.y, e.atkF, e.layer};
    break;
  }
  return actor;
}

void Note(int id, int t) {
  const EntityRecord& h = entityTable[HEROINE_SLOT];
  observed.push_back({id, t, eventId, eventTime + 1, xBefore, yBefore, backgroundBefore, h.x, h.y, h.xSpeed, h.facing, h.layer, h.atkF,
                      h.air, h.burstDone, bfade, saveRecord.chapter, saveRecord.en, tCount[0], hueTint, fhueTint,
                      eventCgShown, eventCgAlpha, shownEventCg, helpPopupTimer, menuItem, bgmFadeSpeed,
                      conversationId, currentArea, saveRecord.backgroundId, autoSave, ActorOfType(1124),
                      ActorOfType(1043), ActorOfType(1038)});
}

// The case of a row, observed.
template <EventCase real>
void Observed(int t) {
  const int id = eventId;
  xBefore = entityTable[HEROINE_SLOT].x;
  yBefore = entityTable[HEROINE_SLOT].y;
  if (id == 311 && t == 602) saveRecord.backgroundId = kPlantedBackground;
  // The actor stands on her right as he goes: she turns right toward him,
  // so a turn to the left after he has gone is the scene's own.
  if (id == 311 && t == 1392) {
    const Actor actor = ActorOfType(1038);
    if (actor.slot >= 0) entityTable[actor.slot].x = entityTable[HEROINE_SLOT].x + 300;
  }
  backgroundBefore = saveRecord.backgroundId;
  real(t);
  Note(id, t);
}

void ObserveOpening(EventTrace& trace) {
  observed.clear();
  trace.SetCase(99, Observed<PrologueCase>);
  trace.SetCase(138, Observed<FirstWalkAndMeeting>);
  trace.SetCase(126, Observed<WalkIntoTheMeeting>);
  trace.SetCase(129, Observed<SecondPicture>);
  trace.SetCase(311, Observed<OpeningHub>);
}

// The first step of the id that saw t (after `from`, an index into the
// steps), or null.
const AfterStep* Seen(int id, int t, std::size_t from = 0) {
  for (std::size_t i = from; i < observed.size(); ++i) {
    if (observed[i].id == id && observed[i].t == t) return &observed[i];
  }
  return nullptr;
}
std::size_t IndexOf(const AfterStep* step) { return static_cast<std::size_t>(step - observed.data()); }

#define SEEN(var, id, t, ...)                     \
  const AfterStep* var = Seen(id, t, ##__VA_ARGS__); \
  ASSERT_NE(var, nullptr) << "event " << (id) << " never saw t " << (t)

// Where the start tile of the loaded area puts her (a tile's top-left corner;
// when it lies in another room than hers, the room change lets her settle a
// few pixels within the tile before the scene's next step).
bool OnStartTile(double x, double y) {
  for (int column = 0; column < AREA_COLUMNS; ++column) {
    for (int row = 0; row < AREA_ROWS; ++row) {
      if (areaMap.eventPlane[column][row] == 34) return x == column * 64 && y >= row * 64 && y < row * 64 + 64;
    }
  }
  return false;
}

// The saved game a file holds; false when it is not one record long.
bool RecordInFile(const std::string& path, SaveRecord& record) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() != sizeof(SaveRecord)) return false;
  std::memcpy(&record, bytes.data(), sizeof record);
  return true;
}

int ChapterInFile(const std::string& path) {
  SaveRecord record;
  return RecordInFile(path, record) ? record.chapter : -999;
}


// A new story game on the demo data, stepped until the world rules have
// started its opening.
bool StartNewStoryGame(ReplaySession& session) {
  ReplaySetup setup;
  setup.dataFolder = GAME_DEMO_DIR;
  setup.drawFrames = false;  // the draw passes still run (the veil's reset is one)
  std::string error;
  if (!session.Start(setup, error)) {
    ADD_FAILURE() << error;
    return false;
  }
  for (int f = 0; f < 60 && eventId != 99; ++f) session.Step(1);
  EXPECT_EQ(eventId, 99) << "a new story game starts its opening";
  EXPECT_EQ(saveRecord.chapter, 0);
  return eventId == 99;
}

// Steps until the chain has left the hub (or `most` frames), reading every
// conversation through as a player would: JUMP on every other frame.
void PlayUntilEventEnds(ReplaySession& session, int most) {
  bool holding = false;
  for (int f = 0; f < most && eventId > 0; ++f) {
    const bool talk = conversationId > 0 || talkBoxOpen > 0;
    const bool press = talk && f % 2 == 0;
    if (press != holding) HoldKeys(session, press ? "JUMP" : "");
    holding = press;
    session.Step(1);
  }
  HoldKeys(session, "");
}

// ---- a new game plays the opening, from 99 to 301 ----

TEST(OpeningInPlay, ANewStoryGamePlaysTheOpeningFromThePrologueToTheHandOver) {
  ReplaySession session;
  EventTraceOptions options;
  options.feedInput = false;  // the session feeds its own keys
  EventTrace trace(options);
  ObserveOpening(trace);
  ASSERT_TRUE(StartNewStoryGame(session));
  const int chatsBefore = conversationsOpened;
  PlayUntilEventEnds(session, 4000);
  ASSERT_EQ(eventId, 0) << "the chain ran to its end";

  // The veil, step by step: the ramps overlap (138's s 3 is set black and
  // lowered, s 1150 lowered and raised), 129 wears it off in two passes of
  // 2 each only while above 0, and its drawing takes a -1 back to 0.
  struct Veil {
    int id, t, bfade;
  } const veils[] = {
      {99, 920, 180},  {99, 1500, 0},   {99, 1579, 255},  {138, 3, 246},   {138, 31, 0},
      {138, 178, 255}, {138, 1032, 0},  {138, 1150, 9},   {138, 1178, 255}, {129, 451, 251},
      {129, 577, -1},  {129, 623, 9},   {129, 651, 255},  {311, 702, 250}, {311, 752, 0},
  };
  for (const Veil& v : veils) {
    const AfterStep* step = Seen(v.id, v.t);
    ASSERT_NE(step, nullptr) << "event " << v.id << " never saw t " << v.t;
    EXPECT_EQ(step->bfade, v.bfade) << "event " << v.id << " at t " << v.t;
  }
  // Where each jump and chain leads: the next step's event and the t it sees.
  struct Next {
    int id, t, nextId, nextT;
  } const nexts[] = {
      {99, 90, 99, 781},       {99, 920, 99, 1481},   {99, 1578, 99, 1579},   {99, 1579, 138, 1},
      {138, 178, 138, 1001},   {138, 1178, 311, 566}, {311, 566, 311, 567},   {311, 570, 129, 1},     {129, 3, 129, 426},
      {129, 451, 129, 453},    {129, 720, 311, 589},  {311, 602, 311, 698},   {311, 1124, 311, 1213},
      {311, 1446, 301, 501},
  };
  for (const Next& n : nexts) {
    const AfterStep* step = Seen(n.id, n.t);
    ASSERT_NE(step, nullptr) << "event " << n.id << " never saw t " << n.t;
    EXPECT_EQ(step->nextId, n.nextId) << "event " << n.id << " at t " << n.t;
    EXPECT_EQ(step->nextT, n.nextT) << "event " << n.id << " at t " << n.t;
  }
  // Steps a jump passes over never run.
  for (const Veil& skipped : {Veil{99, 91, 0}, Veil{99, 921, 0}, Veil{138, 179, 0}, Veil{129, 452, 0},
                              Veil{311, 603, 0}, Veil{311, 1125, 0}}) {
    EXPECT_EQ(Seen(skipped.id, skipped.t), nullptr) << "event " << skipped.id << " ran t " << skipped.t;
  }

  // 99: the scene in black, the first actor, the first picture.
  {
    SEEN(s0, 99, 0);
    EXPECT_EQ(s0->en, -1);
    EXPECT_EQ(s0->hue.targetR + s0->hue.targetG + s0->hue.targetB, 0);
    EXPECT_EQ(s0->hue.targetAlpha, 255);
    EXPECT_EQ(s0->hue.steps, 255);
    EXPECT_EQ(s0->hue.blendMode, 1);
    EXPECT_EQ(s0->layer, 3);
    EXPECT_EQ(s0->atkF, -99999);
    SEEN(s5, 99, 5);
    EXPECT_EQ(s5->helpPopup, 1) << "the start-of-game overlay, without a card";
    SEEN(s90, 99, 90);
    EXPECT_EQ(s90->hue.targetAlpha, 255) << "the jump to 780 lifts the black only from the next step";
    EXPECT_EQ(s90->x, s90->xBefore + 32);
    ASSERT_GE(s90->a1124.slot, FIRST_SPAWN_SLOT);
    EXPECT_EQ(s90->a1124.x, TruncToInt(s90->x));
    EXPECT_EQ(s90->a1124.y, TruncToInt(s90->y));
    EXPECT_EQ(s90->tCount0, TruncToInt(s90->x));
    SEEN(s781, 99, 781);
    EXPECT_EQ(s781->hue.targetAlpha, 0);
    EXPECT_EQ(s781->hue.steps, 42);
    SEEN(s845, 99, 845);
    EXPECT_EQ(s845->a1124.atkF, 201);
    SEEN(s920, 99, 920);
    EXPECT_EQ(s920->cgNumber, 1);
    EXPECT_EQ(s920->cgShown, 1);
    EXPECT_EQ(s920->cgAlpha, 255);
    SEEN(s1579, 99, 1579);
    EXPECT_EQ(s1579->cgShown, 0);
    EXPECT_EQ(s1579->cgAlpha, 0);
    for (const AfterStep& step : observed) {
      if (step.id == 99) {
        EXPECT_EQ(step.en, -1) << "t " << step.t;
      }
    }
  }
  // 138: the first walk and the meeting.
  {
    SEEN(s2, 138, 2);
    EXPECT_EQ(s2->chapter, 1);
    EXPECT_EQ(s2->x, s2->xBefore - 1152);
    EXPECT_EQ(s2->y, s2->yBefore - 720);
    EXPECT_EQ(s2->burstDone, 0) << "shown";
    SEEN(s178, 138, 178);
    EXPECT_EQ(s178->y, s178->yBefore - 1296);
    EXPECT_EQ(s178->x, s178->xBefore + 640);
    SEEN(s1002, 138, 1002);
    EXPECT_EQ(s1002->xSpeed, 0);
    EXPECT_EQ(s1002->facing, 1);
    ASSERT_GE(s1002->a1043.slot, FIRST_SPAWN_SLOT);
    EXPECT_EQ(s1002->a1043.x, TruncToInt(s1002->x + 416));
    EXPECT_EQ(s1002->a1043.y, TruncToInt(s1002->y + 64));
    SEEN(s1178, 138, 1178);
    EXPECT_EQ(s1178->chapter, 5);
  }
  // 129: the second picture.
  {
    SEEN(s3, 129, 3);
    EXPECT_EQ(s3->cgNumber, 7);
    SEEN(s720, 129, 720);
    EXPECT_EQ(s720->cgShown, 0);
    EXPECT_EQ(s720->cgAlpha, 0);
  }
  // 311 in area 0: the second actor, the talk, the auto save, the hand-over.
  {
    SEEN(s601, 311, 601);
    EXPECT_EQ(s601->area, 0);
    EXPECT_TRUE(OnStartTile(s601->x, s601->y)) << s601->x << ", " << s601->y;
    EXPECT_EQ(s601->chapter, 3);
    EXPECT_EQ(s601->atkF, 1801);
    EXPECT_EQ(s601->facing, 0);
    SEEN(s602, 311, 602);
    ASSERT_GE(s602->a1038.slot, FIRST_SPAWN_SLOT);
    EXPECT_EQ(s602->a1038.x, TruncToInt(s602->x + 75));
    EXPECT_EQ(s602->a1038.layer, 3);
    EXPECT_EQ(s602->a1038.atkF, 401);
    EXPECT_EQ(s602->backgroundId, 4) << "area 0's room (0, 0) in the demo";
    EXPECT_EQ(s602->backgroundBefore, kPlantedBackground);
    SEEN(s702, 311, 702);
    EXPECT_EQ(s702->hue.steps, 1);
    EXPECT_EQ(s702->hue.targetAlpha, 0);
    EXPECT_EQ(s702->fhue.steps, 1);
    EXPECT_EQ(s702->fhue.targetAlpha, 0);
    EXPECT_EQ(trace.CountLines("t=934 EmoteAt(6, " + std::to_string(s602->a1038.slot) + ", 20, -52, 20)"), 1);
    SEEN(s1040, 311, 1040);
    EXPECT_EQ(s1040->air, 2);
    EXPECT_EQ(s1040->facing, 1);
    SEEN(s1123, 311, 1123);
    EXPECT_EQ(s1123->menuItem, 4);
    EXPECT_EQ(s1123->bgmFadeSpeed, 5);
    EXPECT_EQ(s1123->conversation, 12008);
    SEEN(s1393, 311, 1393);
    EXPECT_EQ(s1393->conversation, 12010);
    EXPECT_EQ(s1393->a1038.slot, -1) << "the actor is gone";
    SEEN(s1392, 311, 1392);
    EXPECT_EQ(s1392->facing, 1) << "turned toward the actor on her right";
    // With the actor gone the lookup finds the empty last slot at x 0: she
    // faces left on every step to the hand-over.
    for (int t = 1394; t <= 1446; ++t) {
      SEEN(step, 311, t);
      EXPECT_EQ(step->facing, 0) << "t " << t;
    }
    SEEN(s1446, 311, 1446);
    EXPECT_EQ(s1446->chapter, 5);
    EXPECT_EQ(s1446->autoSave, 1);
    EXPECT_EQ(observed.back().id, 311) << "301 took over after the hub's last step";
  }
  SaveRecord autoSaved;
  ASSERT_TRUE(RecordInFile(session.folder() + "/save/auto.save", autoSaved));
  EXPECT_EQ(autoSaved.chapter, 5) << "the auto save holds chapter 5";
  EXPECT_EQ(autoSaved.eventFlags[311 - 256], 0) << "written before 301 marks the hub done";
  EXPECT_EQ(conversationsOpened - chatsBefore, 2) << "12008 and 12010";
  EXPECT_EQ(GetEventFlag(311), 1) << "301's end marks the hub done";
}

// ---- PAUSE races the whole chain, its conversations left out ----

TEST(OpeningInPlay, PauseHeldOnTheProloguesSixthStepSkipsToTheSavedHandOver) {
  ReplaySession session;
  ASSERT_TRUE(StartNewStoryGame(session));
  for (int f = 0; f < 30 && eventTime < 6; ++f) session.Step(1);
  ASSERT_EQ(eventId, 99);
  ASSERT_EQ(eventTime, 6) << "PAUSE goes down for the step that sees t 6";
  const int chatsBefore = conversationsOpened;
  HoldKeys(session, "PAUSE");
  session.Step(1);
  HoldKeys(session, "");
  EXPECT_GT(skipRamp, 0);
  int frames = 1;
  for (; frames < 120 && eventId > 0; ++frames) session.Step(1);
  EXPECT_EQ(eventId, 0);
  EXPECT_LT(frames, 90) << "a few dozen frames (the chain is some 1700 steps)";
  EXPECT_EQ(saveRecord.chapter, 5);
  EXPECT_EQ(currentArea, 0);
  EXPECT_EQ(saveRecord.en, -1) << "nothing restores the money";
  EXPECT_EQ(conversationsOpened, chatsBefore) << "no conversation opens during a skip";
  EXPECT_EQ(ChapterInFile(session.folder() + "/save/auto.save"), 5);
  EXPECT_EQ(GetEventFlag(311), 1);
}

// ---- entered from the prologue battle, the prologue starts over ----

TEST(OpeningInPlay, EnteredFromThePrologueBattleThePrologueRestartsTheStoryInArea8) {
  ReplaySession session;
  ASSERT_TRUE(StartDemoSession(session, DemoSaveAtStart(), 12));
  // What the battle before it leaves: the talk mode, items, experience, its
  // flag, the heroine elsewhere facing right; the overlay not open.
  autoTalkMode = 2;
  for (int id = 0; id < 36; ++id) saveRecord.items[id] = 3;
  saveRecord.items[36] = 3;
  for (int& e : saveRecord.hexp) e = 40;
  SetEventFlag(257);
  helpPopupTimer = 0;
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  heroine.x += 600;
  heroine.facing = 1;
  eventId = 99;
  eventTime = 0;
  for (int f = 0; f < 30 && eventTime <= 5; ++f) session.Step(1);
  ASSERT_EQ(eventId, 99);
  ASSERT_GT(eventTime, 5);
  EXPECT_EQ(currentArea, 8);
  EXPECT_TRUE(OnStartTile(heroine.x, heroine.y)) << heroine.x << ", " << heroine.y;
  EXPECT_EQ(saveRecord.chapter, 0);
  for (int id = 0; id < 36; ++id) EXPECT_EQ(saveRecord.items[id], 0) << "item " << id;
  EXPECT_EQ(saveRecord.items[36], 3) << "only items 0 to 35";
  for (int e : saveRecord.hexp) EXPECT_EQ(e, 0);
  EXPECT_EQ(GetEventFlag(257), 0);
  EXPECT_EQ(heroine.facing, 0);
  EXPECT_EQ(autoTalkMode, 0);
  EXPECT_EQ(cameraLockX, -1);
  EXPECT_EQ(helpPopupTimer, 0) << "the overlay opens only on a new game";
  eventId = 0;
}

// ---- the hub started on its own: the walk into the meeting ----

using OpeningEvents = EventTraceTest;

TEST_F(OpeningEvents, TheHubStartedOnItsOwnLendsItsTimelineToTheWalkAndTakesItBack) {
  ASSERT_EQ(GetEventFlag(257), 0);
  ASSERT_EQ(saveRecord.items[8], 0);
  EventTrace trace;
  ObserveOpening(trace);
  StartEvent(311);
  ASSERT_EQ(eventId, 311);
  trace.Step(16);
  SEEN(h15, 311, 15);
  EXPECT_EQ(h15->nextId, 126);
  EXPECT_EQ(h15->nextT, 16);
  // Half-speed clock: t 51 comes on the walk's 69th or 70th step.
  for (int k = 0; k < 80 && Seen(126, 51) == nullptr; ++k) trace.Step(1);
  SEEN(w51, 126, 51);
  const std::size_t firstWalk = IndexOf(Seen(126, 16));
  const std::size_t walkStep = IndexOf(w51) - firstWalk + 1;
  EXPECT_TRUE(walkStep == 69 || walkStep == 70) << walkStep;
  for (int k = 0; k < 1500 && eventId != 129; ++k) trace.Step(1);
  ASSERT_EQ(eventId, 129);
  SEEN(w270, 126, 270);
  EXPECT_EQ(w270->bfade, 255);
  SEEN(w271, 126, 271);
  ASSERT_GE(w271->a1043.slot, FIRST_SPAWN_SLOT);
  EXPECT_EQ(w271->a1043.x, TruncToInt(w271->facing == 1 ? w271->x + 416 : w271->x - 416));
  EXPECT_EQ(w271->a1043.y, TruncToInt(w271->y + 64));
  SEEN(w334, 126, 334);
  EXPECT_EQ(w334->bfade, 0);
  SEEN(w525, 126, 525);
  EXPECT_EQ(w525->nextId, 311);
  EXPECT_EQ(w525->nextT, 276);
  SEEN(h276, 311, 276);
  EXPECT_EQ(h276->bfade, 4);
  EXPECT_EQ(trace.CountLines("t=276 Walk(" + std::to_string(h276->a1043.slot) + ", 0.5)"), 1) << "the 1043 walks";
  SEEN(h339, 311, 339);
  EXPECT_EQ(h339->bfade, 255);
  SEEN(h570, 311, 570);
  EXPECT_EQ(h570->nextId, 129);
  EXPECT_EQ(h570->nextT, 1);
  EXPECT_EQ(trace.CountLines("StartChat(1200"), 3) << "12001, 12003, 12004";
}

// ---- the background of the heroine's room ----

TEST_F(OpeningEvents, TheBackgroundComesFromTheRoomTableInsideTheGridOnly) {
  struct Case {
    const char* what;
    double x, y;
    int expected;  // -1: unchanged
  } const cases[] = {
      {"room (3, 2)", 3 * 1280 + 500, 2 * 720 + 300, 3 * 18 + 2},
      {"room (0, 0)", 10, 10, 0 * 18 + 0},
      {"x just left of 0 still counts as room 0", -1279, 10, 0 * 18 + 0},
      {"room (24, 17), the last", 24 * 1280 + 1, 17 * 720 + 1, 24 * 18 + 17},
      {"x at -1280: room -1", -1280, 10, -1},
      {"far left", -1e6, 10, -1},
      {"room row 18, past the grid", 1280, 18 * 720, -1},
      {"room column 25, past the grid", 25 * 1280, 720, -1},
  };
  for (int x = 0; x < ROOM_COLUMNS; ++x) {
    for (int y = 0; y < ROOM_ROWS; ++y) areaMap.roomBackgrounds[x][y] = static_cast<std::int16_t>(x * 18 + y);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    saveRecord.backgroundId = 777;
    entityTable[HEROINE_SLOT].x = c.x;
    entityTable[HEROINE_SLOT].y = c.y;
    RefreshBackgroundId();
    EXPECT_EQ(saveRecord.backgroundId, c.expected < 0 ? 777 : c.expected);
  }
}

// ---- actors that are not there ----

TEST_F(OpeningEvents, AMissingActorIsActedOnByNothing) {
  // The hub's second actor gone (as after 1393) while the hub still runs
  // its walk and balloon marks: nothing reaches the "none" slot.
  EntityRecord& none = entityTable[98];
  std::memset(&none, 0, sizeof none);
  EventTrace trace;
  eventId = 311;
  eventTime = 1223;
  entityTable[HEROINE_SLOT].facing = 1;
  trace.Step(3);
  eventId = 99;
  eventTime = 845;
  trace.Step(1);
  eventId = 311;
  eventTime = 934;
  trace.Step(1);
  eventId = 0;
  EXPECT_EQ(none.typeCode, 0);
  EXPECT_EQ(none.xSpeed, 0);
  EXPECT_EQ(none.atkF, 0);
  EXPECT_EQ(entityTable[HEROINE_SLOT].facing, 1) << "she is not turned toward a missing actor";
  EXPECT_EQ(trace.CountLines("EmoteAt(6, -1, 20, -52, 20) = -1"), 1) << "no balloon over nobody";
}

}  // namespace
