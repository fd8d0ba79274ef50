// The battle in the town before the story's opening (397): the cut to the
// town square's marker 6 in black, the strength it lends her, the actors,
// the veil that clears and rises again, and the chain to the opening (99),
// traced through the real director read through and skipped; then once in
// real play on the demo data, on to the opening's own start over.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/math_random.h"
#include "core/music.h"
#include "demo_play.h"
#include "effect_test_support.h"
#include "entities/entities.h"
#include "event_trace.h"
#include "events/events.h"
#include "events/timelines.h"
#include "kit/kit_draw_skip.h"
#include "kit/kit_sound.h"
#include "replay_session.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "tile_world.h"
#include "world/world.h"

namespace {

using PrologueBattle = EventTraceTest;


// Area 5 of the scratch folder: a floor from row 20 down and the town
// square's arrival marker 6 (event code 176) at column 30, row 19.
void WriteTownWithMarker6(const ScratchFolder& scratch) {
  auto map = std::make_unique<AreaMap>();
  for (int column = 0; column < AREA_COLUMNS; ++column) {
    for (int row = 20; row < AREA_ROWS; ++row) map->collisionPlane[column][row] = SHAPE_SOLID;
  }
  map->eventPlane[30][19] = 176;
  scratch.Write("data/area/area5.map", std::string(reinterpret_cast<const char*>(map.get()), sizeof(AreaMap)));
}

// What the case left at its steps, before the world stepped on.
struct Seen {
  bool hpHeld = true;
  double x = 0, y = 0;  // hers after the cut
  int lockAt15 = 0, camXAt15 = 0;
  int townsfolkAt15 = -1;
  int raised = 0;  // the unrelated boss at 130: active, time, bar, hp all set
  int friendRaised = -1;
  int actors[3] = {-1, -1, -1};  // slots of 1045, 1011, 1012 at 16
  double hx16 = 0, hy16 = 0;
};

EventCase realCase = nullptr;
Seen* seen = nullptr;
int facingAt16 = 1;

int SlotOfType(int type) {
  for (int slot = 1; slot < ENTITY_SLOTS; ++slot) {
    if (entityTable[slot].typeCode == type) return slot;
  }
  return -1;
}

void LookedAtCase(int t) {
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  if (t == 16) heroine.facing = facingAt16;  // as she stood when the actors came
  realCase(t);
  if (seen == nullptr) return;
  if (heroine.hp != 50) seen->hpHeld = false;
  if (t == 10) {
    seen->x = heroine.x;
    seen->y = heroine.y;
    // The cut cleared the room: townsfolk and another boss come in after it.
    PlaceActor(40, 1028, 0, 0);
    PlaceActor(41, 1128, 0, 0);
    EntityRecord& other = PlaceActor(42, 1040, 0, 0);
    other.boss = 2;
    other.active = 0;
    other.hp = 10;
  }
  if (t == 15) {
    seen->lockAt15 = cameraLockX;
    seen->camXAt15 = camX;
    seen->townsfolkAt15 = entityTable[40].typeCode + entityTable[41].typeCode;
  }
  if (t == 16) {
    seen->actors[0] = SlotOfType(1045);
    seen->actors[1] = SlotOfType(1011);
    seen->actors[2] = SlotOfType(1012);
    seen->hx16 = heroine.x;
    seen->hy16 = heroine.y;
  }
  if (t == 130) {
    const EntityRecord& other = entityTable[42];
    seen->raised = other.typeCode == 1040 && other.active == 1 && other.time == 100 && other.barReady == 1 &&
                   other.hp == 99999;
    const int friendSlot = SlotOfType(1011);
    seen->friendRaised = friendSlot > 0 ? entityTable[friendSlot].hp == 99999 : -1;
  }
}

TEST_F(PrologueBattle, CutToTheTownActorsVeilAndTheChainToTheOpening) {
  for (const bool skip : {false, true}) {
    SCOPED_TRACE(skip ? "skipped, facing left at 16" : "read through, facing right at 16");
    PrepareEventWorld();
    ScratchFolder scratch;
    WriteTownWithMarker6(scratch);
    facingAt16 = skip ? 0 : 1;
    Seen look;
    seen = &look;
    EventTraceOptions options;
    options.holdPauseFrom = skip ? 6 : -1;
    realCase = FindEventCase(397);  // before the trace wraps its row
    EventTrace trace(options);
    trace.SetCase(397, LookedAtCase);
    const int opened = conversationsOpened;
    StartEvent(397);
    // Step by step either way (a racing frame would run on into the
    // opening): the skip shows in the refused conversations.
    for (int step = 0; step < 1000 && eventId == 397; ++step) trace.Step(1);
    seen = nullptr;

    ASSERT_EQ(eventId, 99) << "handed over to the opening";
    EXPECT_EQ(trace.caseSteps().back(), 409);
    EXPECT_EQ(eventTime, 1) << "the opening's case sees 1 first";
    EXPECT_TRUE(look.hpHeld) << "HP 50 on every step";
    EXPECT_EQ(GetEventFlag(397), 0) << "never ended, so never marked";
    // The cut: area 5, on marker 6 and 32 pixels on.
    EXPECT_EQ(currentArea, 5);
    EXPECT_EQ(look.x, 30 * 64 + 32);
    EXPECT_EQ(look.y, 19 * 64);
    EXPECT_EQ(saveRecord.chapter, -99);
    EXPECT_EQ(saveRecord.backgroundId, 11);
    for (int item = 0; item < 36; ++item) EXPECT_EQ(saveRecord.items[item], 3) << "item " << item;
    EXPECT_EQ(saveRecord.items[36], 0);
    for (int kind = 0; kind < 3; ++kind) EXPECT_EQ(saveRecord.hexp[kind], 999999);
    EXPECT_EQ(look.lockAt15, 640 - look.camXAt15);
    EXPECT_EQ(look.townsfolkAt15, 0) << "1028 and 1128 freed at 15";
    EXPECT_TRUE(look.raised) << "any boss of the room is raised at 130";
    EXPECT_EQ(look.friendRaised, 0) << "the friendly pose is no boss";

    // The three actors on her facing at 16: two ahead, one behind.
    const double side = facingAt16 == 1 ? 1 : -1;
    const std::string y = std::to_string(TruncToInt(look.hy16));
    EXPECT_MARKS(trace, {Mark(16, "Spawn(1045, " + std::to_string(TruncToInt(look.hx16 + side * 384)) + ", " + y + ", 4) = " +
                                      std::to_string(look.actors[0])),
                         Mark(16, "Spawn(1011, " + std::to_string(TruncToInt(look.hx16 + side * 288)) + ", " + y + ", 4) = " +
                                      std::to_string(look.actors[1])),
                         Mark(16, "Spawn(1012, " + std::to_string(TruncToInt(look.hx16 - side * 384)) + ", " + y + ", 4) = " +
                                      std::to_string(look.actors[2]))});
    ASSERT_GE(look.actors[1], 4);
    EXPECT_EQ(entityTable[look.actors[1]].friendly, 1);

    // The veil: black at the cut, clear by 143, then up a net 1 a step
    // until the raise reaches 256 on 409, where the chain leaves it at 253.
    EXPECT_MARKS(trace, {"t=10 MoveToAreaMarker(5, 6)", "t=10 bfade=255", "t=16 PlayMusic(6)", "t=16 bfade=253",
                         "t=16 autoTalkMode=1", "t=130 autoTalkMode=2", "t=142 bfade=1", "t=143 bfade=0",
                         "t=156 bfade=1", "t=157 bfade=2", "t=408 bfade=253", "t=409 eventId=99"});
    EXPECT_TRUE(trace.LinesStartingWith("t=15 bfade").empty()) << "the veil stands until 16";
    EXPECT_TRUE(trace.LinesStartingWith("t=409 bfade").empty()) << "255 and the step's lowering: 253 again";
    EXPECT_EQ(bfade, 253);
    if (skip) {
      EXPECT_EQ(conversationsOpened, opened) << "both conversations refused";
    } else {
      EXPECT_MARKS(trace, {"t=125 StartChat(45000)", "t=135 StartChat(45001)"});
    }
  }
}

// The step that hands over to the opening, and the battle's music around
// it: 1 while it plays, as the kit reports it, just before that step and
// just after it; -1 until seen.
int handOverStep = -1, musicBeforeHandOver = -1, musicAfterHandOver = -1;

void HandOverWatchedCase(int t) {
  const int playing = CheckSoundHandlePlaying(bgmHandle);
  realCase(t);
  if (eventId != 99 || musicAfterHandOver >= 0) return;
  handOverStep = t;
  musicBeforeHandOver = playing;
  musicAfterHandOver = CheckSoundHandlePlaying(bgmHandle);
}

// On the demo data: the battle started in play and skipped with PAUSE cuts
// to the town square's marker 6 and hands over to the opening, which takes
// back what the battle lent and starts her over in area 8; its music stops
// on the step that hands over, 409. The racing frame that chains runs on into
// the opening's first steps.
TEST(PrologueBattlePlay, SkippedItCutsToTheTownAndTheOpeningStartsHerOver) {
  ReplaySession session;
  ASSERT_TRUE(StartDemoSession(session, DemoSaveAtStart(), 12));
  SetDrawingSkipped(true);
  realCase = SetEventCase(397, HandOverWatchedCase);
  handOverStep = musicBeforeHandOver = musicAfterHandOver = -1;
  StartEvent(397);
  ASSERT_EQ(eventId, 397);
  std::string error;
  const int pressAt = session.frame() + 30;  // past the hold of the area change
  ASSERT_TRUE(session.SetScript(std::to_string(pressAt) + "-" + std::to_string(pressAt + 2) + " PAUSE", error))
      << error;
  bool inTown = false;
  double townX = 0;
  int itemsLent = 0;
  int frames = 0;
  while (eventId == 397 && frames < 200) {
    session.Step(1);
    frames += 1;
    if (!inTown && currentArea == 5) {
      inTown = true;
      townX = entityTable[HEROINE_SLOT].x;
      itemsLent = saveRecord.items[0];
    }
  }
  SetDrawingSkipped(false);
  SetEventCase(397, realCase);
  EXPECT_EQ(handOverStep, 409) << "the veil's raise reaches 256 on step 409, skipped or not";
  EXPECT_EQ(musicBeforeHandOver, 1) << "the battle's track plays up to the hand-over";
  EXPECT_EQ(musicAfterHandOver, 0) << "and stops on it";
  EXPECT_LT(frames, 100) << "the skip races the battle (about 70 frames)";
  EXPECT_TRUE(inTown);
  EXPECT_GE(townX, 14656 + 32) << "on marker 6 (x 14656..14719), 32 on";
  EXPECT_LE(townX, 14719 + 32);
  EXPECT_EQ(itemsLent, 3) << "lent for the battle";
  EXPECT_EQ(eventId, 99) << "handed over";
  EXPECT_EQ(GetEventFlag(397), 0);
  EXPECT_EQ(currentArea, 8) << "the opening starts her over";
  EXPECT_EQ(saveRecord.chapter, 0);
  EXPECT_EQ(saveRecord.items[0], 0);
  EXPECT_EQ(saveRecord.hexp[0], 0);
}

}  // namespace
