// The room reset, the warp arrival placement and the world queries, on the
// real tables.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "core/frame_dispatcher.h"
#include "core/music.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

// Every value the reset and the queries read, at its quiet start.
void QuietWorld() {
  std::memset(entityTable, 0, sizeof(EntityRecord) * ENTITY_SLOTS);
  std::memset(effectTable, 0, sizeof(EffectRecord) * EFFECT_SLOTS);
  // Comes after the raw clear, because memset changes the effect slots without going through any
  // effect function.
  InvalidateEffectSlotIndex();
  std::memset(&areaMap, 0, sizeof areaMap);
  saveRecord = SaveRecord{};
  eventId = 0;
  roomChangeTimer = 0;
  worldHeld = 0;
  questionBox = QuestionBox{};
  gameOverTimer = 0;
  magicSelector = 0;
  savePromptState = 0;
  warpMenuOpen = 0;
  messageBox = MessageBox{};
  talkBoxOpen = 0;
  talkWithoutFreeze = 0;
  speedFrozen = 0;
  helpCardId = 0;
  itemRingOpen = 0;
  cutInTimer = 0;
  helpPopupTimer = 0;
  bossRushActive = 0;
  bossRushStage = 0;
  bossBattle = 0;
  // Set to -1 rather than 0, so that it equals no event id the cases ask about.
  battleEventId = -1;
  areaWarpTarget = 0;
  areaWarpFromX = areaWarpFromY = 0;
  startPointIndex = 0;
  conversationId = 0;
}

// A room in full swing: enemies, effects, tints, water, a white end fade.
void BusyRoom() {
  // QuietWorld does not touch hue1Tint, hueTint, whiteEndFade, autoSave, entityTint,
  // roomResetTime, pmap or bgmPitchScale. They have to be assigned again below, because the reset
  // of the previous case has already changed them.
  QuietWorld();
  for (int slot = 0; slot < ENTITY_SLOTS; ++slot) {
    entityTable[slot].typeCode = 1100;
    entityTable[slot].hp = 30;
    entityTable[slot].x = 500;
  }
  // Slot 0 was filled like the others by the loop and becomes the heroine here. The hit count
  // gives the reset something to clear in a slot whose type must survive.
  entityTable[0].typeCode = 1;
  entityTable[0].hitCount = 4;
  // Stops one short, so the last slot stays empty as QuietWorld left it. Owner 4 is an entity the
  // reset frees.
  for (int i = 0; i < EFFECT_SLOTS - 1; ++i) {
    effectTable[i].type = 21;
    effectTable[i].owner = 4;
  }
  // Two companions that differ only in slot and owner: the one owned by slot 0 must survive, the
  // one owned by slot 4 must go. Together they show that the type alone does not protect an
  // effect.
  effectTable[10].type = EFFECT_COMPANION;
  effectTable[10].owner = 0;
  effectTable[11].type = EFFECT_COMPANION;
  effectTable[11].owner = 4;
  // The tints start with non-zero values, so a target of 0 afterwards can only come from the
  // reset, while the 150 must come through unchanged.
  for (TintFade& layer : hue1Tint) layer = TintFade{1, 2, 3, 200, 150, 5, 2, 0, 0, 0};
  hueTint = TintFade{1, 2, 3, 200, 150, 9, 2, 0, 0, 0};
  whiteEndFade = 1;
  // Above the 3600 frame limit, so the white end fade ends by default; the case for the other side
  // lowers this to 3599.
  saveRecord.playTime = 4000;
  saveRecord.waterLevel = 900;
  autoSave = 1;
  entityTint[0] = entityTint[1] = entityTint[2] = 40;
  roomResetTime = 77;
  pmap = 3;
  bgmPitchScale = 0.5;
}

// One run of ResetRoomState. The setup may be null when the busy room needs no change, but check
// is called without a test and must be given.
struct ResetCase {
  const char* name;
  std::function<void()> setup;
  std::function<void()> check;
};

TEST(RoomReset, FreesTheRoomAndKeepsTheHeroineAndHerCompanion) {
  const ResetCase cases[] = {
      {"outside an event the room-change countdown starts", nullptr,
       [] { EXPECT_EQ(roomChangeTimer, 10); }},
      {"during an event it does not", [] { eventId = 300; }, [] { EXPECT_EQ(roomChangeTimer, 0); }},
      {"slots 1..98 lose only their type", nullptr,
       [] {
         // A freed slot is recognised by type 0 alone. The hp of 30 stays behind, so code that
         // reuses a slot cannot count on blank fields.
         for (int slot = 1; slot < ENTITY_SLOTS; ++slot) {
           EXPECT_EQ(entityTable[slot].typeCode, 0) << slot;
           EXPECT_EQ(entityTable[slot].hp, 30) << slot;
         }
         EXPECT_EQ(entityTable[0].typeCode, 1);
         EXPECT_EQ(entityTable[0].hitCount, 0);
       }},
      {"the companion of slot 0 stays, every other effect goes", nullptr,
       [] {
         // Slot 10 holds the companion of slot 0. Slot 11 holds a companion too, but its owner is
         // 4, so it is expected to be freed with the rest.
         for (int i = 0; i < EFFECT_SLOTS; ++i) EXPECT_EQ(effectTable[i].type, i == 10 ? EFFECT_COMPANION : 0) << i;
         EXPECT_EQ(effectTable[11].owner, 4) << "a freed slot keeps its other fields";
       }},
      {"after a minute of play the white end fade ends", nullptr, [] { EXPECT_EQ(whiteEndFade, 0); }},
      {"before 3600 frames of play it runs on", [] { saveRecord.playTime = 3599; },
       [] { EXPECT_EQ(whiteEndFade, 1); }},
      {"tints, water and room counters", nullptr,
       [] {
         // The target goes to 0 while the current alpha stays at 150, so the layers fade out
         // instead of vanishing at once.
         for (const TintFade& layer : hue1Tint) {
           EXPECT_EQ(layer.targetAlpha, 0);
           EXPECT_EQ(layer.blendMode, 0);
           EXPECT_EQ(layer.steps, 5);
           EXPECT_EQ(layer.alpha, 150) << "the layers fade out from where they are";
         }
         // hueTint follows other rules than the hue1Tint layers: it gets 3 steps instead of 5 and
         // keeps its blend mode of 2 where theirs becomes 0.
         EXPECT_EQ(hueTint.targetAlpha, 0);
         EXPECT_EQ(hueTint.steps, 3);
         EXPECT_EQ(hueTint.blendMode, 2);
         EXPECT_EQ(saveRecord.waterLevel, 0);
         EXPECT_EQ(autoSave, 0);
         EXPECT_EQ(entityTint[0] + entityTint[1] + entityTint[2], 3 * 255);
         EXPECT_EQ(roomResetTime, 0);
         EXPECT_EQ(pmap, 0);
         EXPECT_EQ(bgmPitchScale, 1.0);
       }},
  };
  for (const ResetCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The room is rebuilt for each case, since the reset empties it. The setup has to run after
    // this, or BusyRoom would overwrite its changes, such as the play time of 3599.
    BusyRoom();
    if (c.setup) c.setup();
    ResetRoomState();
    c.check();
  }
  // The rates reset of an event's or a battle's end.
  ResetHueFadeRates();
  // The last room reset left these layers at 5 steps, so 13 shows that ResetHueFadeRates changed
  // them.
  for (const TintFade& layer : hue1Tint) EXPECT_EQ(layer.steps, 13);
  worldHeld = 1;
  conversationId = 44;
  ClearConversationHold();
  EXPECT_EQ(worldHeld, 0);
  EXPECT_EQ(conversationId, 0);
  // A non-zero value that only the valid call for slot 7 can clear. The calls with 99 and -1 name
  // no slot and must return without touching memory outside the table.
  entityTable[7].aiValues[19] = 2.5;
  ClearAiValues(7);
  ClearAiValues(99);
  ClearAiValues(-1);
  EXPECT_EQ(entityTable[7].aiValues[19], 0.0);
}

// A markerCode of 0 means that no matching marker is put on the map, which is the case where
// placement must fail.
struct WarpCase {
  int startPoint;
  int markerCode;
  bool placed;
};

// The codes follow two rules: start points 0, 5 and 9 use 227 plus the index (5 gives 232), while
// 6 and 8 use 170 plus the index (6 gives 176).
TEST(RoomReset, WarpArrivalFindsTheFirstMarkerColumnByColumn) {
  const WarpCase cases[] = {{0, 227, true}, {5, 232, true}, {6, 176, true}, {8, 178, true}, {9, 236, true},
                            {5, 0, false}};
  for (const WarpCase& c : cases) {
    SCOPED_TRACE(c.startPoint);
    QuietWorld();
    entityTable[0].x = 100.5;
    entityTable[0].y = 200.5;
    startPointIndex = c.startPoint;
    if (c.markerCode) {
      // Both cells carry the wanted code. Going down column 7 before moving on finds row 150
      // first, whereas a row by row search would stop at column 9, row 3.
      areaMap.eventPlane[7][150] = static_cast<std::int16_t>(c.markerCode);
      areaMap.eventPlane[9][3] = static_cast<std::int16_t>(c.markerCode);  // later column, higher row
    }
    // This cell comes before both wanted ones in the search. It matters most for start point 6,
    // where 227 + 6 would give 233 and wrongly stop here instead of looking for 176.
    areaMap.eventPlane[2][2] = 233;  // a marker of another index
    EXPECT_EQ(PlacePlayerAtWarpMarker(), c.placed ? 1 : 0);
    // A cell is 64 units wide and high, so the marker at column 7, row 150 puts her at (448,
    // 9600). Without a marker the fractional position must stay exactly as it was.
    EXPECT_EQ(entityTable[0].x, c.placed ? 7 * 64 : 100.5);
    EXPECT_EQ(entityTable[0].y, c.placed ? 150 * 64 : 200.5);
  }
}

// Queries return double so that flags, counts, levels and fractions fit one table. A null setup
// means the quiet world is asked as it is.
struct QueryCase {
  const char* name;
  std::function<void()> setup;
  std::function<double()> query;
  double expected;
};

// Returns a closure instead of an answer, because the query must run after the setup of its case
// and not while the table is being built.
std::function<double()> Frozen() {
  return [] { return IsWorldFrozen() ? 1.0 : 0.0; };
}

TEST(WorldQueries, AnswerFromTheWorldState) {
  // The helpers below build setups and queries that run later, inside the loop. They capture their
  // arguments by value, since the parameters are gone by then.
  auto heroineAt = [](double x, double y) {
    return [=] {
      entityTable[0].x = x;
      entityTable[0].y = y;
    };
  };
  // Argument 1 asks for the column and 0 for the row. Rooms are 1280 by 720, so x 40000 gives 31.
  // During a pending exit the stored start counts instead: 3900 gives column 3 and y 1500 gives
  // row 2.
  auto roomX = [] { return static_cast<double>(GetPlayerRoomCoord(1)); };
  auto roomY = [] { return static_cast<double>(GetPlayerRoomCoord(0)); };
  // Rooms fill 25 columns before the next row starts, so 30 rooms take all of row 0 and five cells
  // of row 1. The marks go to area 3, the one the valid queries ask for.
  auto rooms = [](int count, int marked) {
    return [=] {
      for (int i = 0; i < count; ++i) areaMap.roomTypes[i % 25][i / 25] = 1;
      for (int i = 0; i < marked; ++i) saveRecord.roomMarks[3][i % 25][i / 25] = 1;
      areaMap.roomTypes[24][17] = -1;  // a fixed blank room above a room is no room
      // Neither this mark nor the next may count. With 10 rooms and 4 marks the answer must stay
      // 0.4; counting both would give 6 of 10.
      saveRecord.roomMarks[3][24][17] = 1;
      saveRecord.roomMarks[3][20][10] = 7;  // a mark where the map has no room
    };
  };
  auto explored = [](int area) { return [=] { return GetExploredFraction(area); }; };
  // The level is ten times the factor plus 1, cut to a whole number and held within 1 to 99: 1.95
  // gives 20. A factor of 1e300 fits no integer, so the limit must apply before the conversion.
  // The default stage of -1 leaves the boss rush off.
  auto level = [](double factor, int stage = -1, int difficulty = 0) {
    return [=] {
      entityTable[6].levelFactor = factor;
      if (stage >= 0) {
        bossRushActive = 1;
        bossRushStage = stage;
        saveRecord.difficulty = difficulty;
      }
    };
  };
  auto levelOf6 = [] { return static_cast<double>(GetEntityLevel(6)); };
  // y grows downwards and the comparison is strict: with the surface at 1000, 1001 is under water
  // and 1000 is not. Item 18 exempts the heroine unless ignoreGear is set, but does not exempt
  // type 1112. A water level of 0 means no water, however large y is.
  auto water = [](int slot, int type, double y, int gear) {
    return [=] {
      saveRecord.waterLevel = 1000;
      entityTable[slot].typeCode = type;
      entityTable[slot].y = y;
      saveRecord.items[18] = gear;
    };
  };
  auto underwater = [](int slot, int ignoreGear) {
    return [=] { return IsEntityUnderwater(slot, ignoreGear) ? 1.0 : 0.0; };
  };
  // Two items count, and MP counts without an item, which makes the expected total of 3.
  auto magic = [] {
    saveRecord.items[22] = 1;
    saveRecord.items[35] = 2;
    saveRecord.items[14] = -1;  // only counts above 0 own a type
  };
  // Flags are stored at their id minus 256, so event 300 sits at index 44. Both flags are set, but
  // 300 belongs to the running battle and must read 0 until bossBattle ends, even though
  // battleEventId still names it.
  auto battle = [] {
    saveRecord.eventFlags[300 - 256] = 1;
    saveRecord.eventFlags[301 - 256] = 1;
    bossBattle = 1;
    battleEventId = 300;
  };
  auto settled = [](int id) { return [=] { return static_cast<double>(GetSettledEventFlag(id)); }; };
  // The phase holds while 411 is set and both 296 and 412 are 0; a stored 2 in 412 ends it as
  // well.
  auto flags = [](int f411, int f296, int f412) {
    return [=] {
      saveRecord.eventFlags[411 - 256] = f411;
      saveRecord.eventFlags[296 - 256] = f296;
      saveRecord.eventFlags[412 - 256] = f412;
    };
  };
  // The sign matters in the frozen cases: worldHeld and cutInTimer freeze above 0 but not at -1,
  // magicSelector freezes below 0 but not at 1, and itemRingOpen freezes on either side of 0.
  const QueryCase cases[] = {
      {"room x at 1279.9 is 0", heroineAt(1279.9, 0), roomX, 0},
      {"room x at 1280 is 1", heroineAt(1280, 0), roomX, 1},
      {"room y at 720 is 1", heroineAt(0, 720), roomY, 1},
      {"room x left of the map is 0 by truncation", heroineAt(-1000, 0), roomX, 0},
      {"room x beyond the grid is reported as is", heroineAt(40000, 0), roomX, 31},
      {"a pending area exit reports the room it started in",
       [] { entityTable[0].x = 100; areaWarpTarget = 6; areaWarpFromX = 3900; areaWarpFromY = 1500; }, roomX, 3},
      {"and its row", [] { areaWarpTarget = 6; areaWarpFromY = 1500; }, roomY, 2},
      {"explored: no room gives 0", nullptr, explored(3), 0.0},
      {"explored: 4 of 10", rooms(10, 4), explored(3), 0.4},
      {"explored: all of 30 (two rows)", rooms(30, 30), explored(3), 1.0},
      {"explored: area 16 gives 0", rooms(10, 4), explored(16), 0.0},
      {"explored: area -1 gives 0", rooms(10, 4), explored(-1), 0.0},
      {"not frozen", nullptr, Frozen(), 0},
      {"frozen: world held", [] { worldHeld = 1; }, Frozen(), 1},
      {"frozen: question box", [] { questionBox.id = 2; }, Frozen(), 1},
      {"frozen: game over", [] { gameOverTimer = 1; }, Frozen(), 1},
      {"frozen: magic selector open (below 0)", [] { magicSelector = -1; }, Frozen(), 1},
      {"not frozen: magic selector above 0", [] { magicSelector = 1; }, Frozen(), 0},
      {"frozen: save prompt", [] { savePromptState = 1; }, Frozen(), 1},
      {"frozen: warp menu", [] { warpMenuOpen = 1; }, Frozen(), 1},
      {"frozen: message box", [] { messageBox.timer = 1; }, Frozen(), 1},
      {"frozen: dialogue box", [] { talkBoxOpen = 1; }, Frozen(), 1},
      {"not frozen: dialogue box that lets the world run", [] { talkBoxOpen = 40; talkWithoutFreeze = 1; },
       Frozen(), 0},
      {"frozen: speed rules", [] { speedFrozen = 1; }, Frozen(), 1},
      {"frozen: help card", [] { helpCardId = 3; }, Frozen(), 1},
      {"frozen: item ring opening", [] { itemRingOpen = 30; }, Frozen(), 1},
      {"frozen: item ring closing", [] { itemRingOpen = -28; }, Frozen(), 1},
      {"frozen: portrait cut-in", [] { cutInTimer = 1; }, Frozen(), 1},
      {"not frozen: cut-in over", [] { cutInTimer = -1; }, Frozen(), 0},
      {"frozen: help popup in boss rush", [] { helpPopupTimer = 5; bossRushActive = 1; }, Frozen(), 1},
      {"not frozen: help popup in the story", [] { helpPopupTimer = 5; }, Frozen(), 0},
      {"not frozen: negative world hold", [] { worldHeld = -1; }, Frozen(), 0},
      {"level at factor 0", level(0), levelOf6, 1},
      {"level at factor 9.85", level(9.85), levelOf6, 99},
      {"level at factor 12 is held at 99", level(12), levelOf6, 99},
      {"level at factor -3 is held at 1", level(-3), levelOf6, 1},
      {"level at a huge factor is held at 99", level(1e300), levelOf6, 99},
      {"boss rush: level 31 in stage 3 shows 3", level(3.0, 3), levelOf6, 3},
      {"boss rush: level 20 in stage 0 shows 1", level(1.95, 0), levelOf6, 1},
      {"boss rush at difficulty 5 divides by 1", level(3.0, 3, 5), levelOf6, 9},
      {"boss rush with a stored difficulty 9 divides as 5", level(3.0, 3, 9), levelOf6, 9},
      {"level of slot 99 reads a blank record", nullptr, [] { return double(GetEntityLevel(99)); }, 1},
      {"heroine below the surface", water(0, 1, 1001, 0), underwater(0, 0), 1},
      {"heroine at the surface", water(0, 1, 1000, 0), underwater(0, 0), 0},
      {"heroine with the gear, ignoreGear 0", water(0, 1, 1500, 1), underwater(0, 0), 0},
      {"heroine with the gear, ignoreGear 1", water(0, 1, 1500, 1), underwater(0, 1), 1},
      {"an ordinary enemy is never under water", water(5, 1100, 1500, 0), underwater(5, 1), 0},
      {"type 1112 swims", water(5, 1112, 1500, 1), underwater(5, 0), 1},
      {"no water in the area", [] { entityTable[0].y = 5000; }, underwater(0, 1), 0},
      {"type 1030 in a boss battle, without water",
       [] { entityTable[9].typeCode = 1030; bossBattle = 1; }, underwater(9, 0), 1},
      {"slot -1 is never under water", water(0, 1, 1500, 0), underwater(-1, 1), 0},
      {"melee exp 2050 of 2050", [] { saveRecord.hexp[0] = 2050; }, [] { return double(HasMeleeExp(2050)); }, 1},
      {"melee exp 2049 of 2050", [] { saveRecord.hexp[0] = 2049; }, [] { return double(HasMeleeExp(2050)); }, 0},
      {"magic exp reads counter 1", [] { saveRecord.hexp[1] = 10; }, [] { return double(HasMagicExp(10)); }, 1},
      {"bomb exp reads counter 2", [] { saveRecord.hexp[1] = 10; }, [] { return double(HasBombExp(10)); }, 0},
      {"magic types: MP and items 22 and 35", magic, [] { return double(CountMagicTypes(-1)); }, 3},
      {"magic type 5 owned", magic, [] { return double(CountMagicTypes(5)); }, 1},
      {"magic type 2 with a count below 1", magic, [] { return double(CountMagicTypes(2)); }, 0},
      {"magic type 6 does not exist", magic, [] { return double(CountMagicTypes(6)); }, 0},
      {"magic after event 415 (stored 1)", [=] { magic(); saveRecord.eventFlags[415 - 256] = 1; },
       [] { return double(CountMagicTypes(-1)); }, 0},
      {"magic with event 415 at a later phase (stored 2)", [=] { magic(); saveRecord.eventFlags[415 - 256] = 2; },
       [] { return double(CountMagicTypes(-1)); }, 3},
      {"the running battle's own event is not settled", battle, settled(300), 0},
      {"another event during the battle", battle, settled(301), 1},
      {"the event once the battle is over", [=] { battle(); bossBattle = 0; }, settled(300), 1},
      {"phase 411", flags(1, 0, 0), [] { return double(IsEventPhase411()); }, 1},
      {"phase 411 over with 296", flags(1, 1, 0), [] { return double(IsEventPhase411()); }, 0},
      {"phase 411 over with 412", flags(1, 0, 2), [] { return double(IsEventPhase411()); }, 0},
      {"before 411", flags(0, 0, 0), [] { return double(IsEventPhase411()); }, 0},
  };
  for (const QueryCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case set, such as a running boss rush or battle, so the order of
    // the cases does not matter.
    QuietWorld();
    if (c.setup) c.setup();
    EXPECT_DOUBLE_EQ(c.query(), c.expected);
  }
}

// The trail history: the newest entry first, (-300, -300) once the wanted
// length is used up.
TEST(WorldQueries, TrailRecordsNewestFirstAndEmptiesAtItsEnd) {
  QuietWorld();
  EntityRecord& e = entityTable[2];
  // The wanted length counts down by one with each shift and record pair, so a start of 2 leaves
  // room for one real position before the empty ones begin.
  e.trailTarget = 2;
  e.facing = 1;
  // The fractions tell truncation from rounding down: -20.9 must become -20, not -21.
  e.x = 10.9;
  e.y = -20.9;
  // The shift has to come first: it moves the older entries up by one and frees index 0, which the
  // record then fills. Recording first would overwrite the newest entry.
  ShiftEntityTrail(2);
  RecordEntityTrail(2, 7);
  EXPECT_EQ(e.trailTarget, 1);
  EXPECT_EQ(e.trailX[0], 10);
  EXPECT_EQ(e.trailY[0], -20);
  EXPECT_EQ(e.trailCell[0], 7);
  EXPECT_EQ(e.trailFlip[0], 1);
  e.facing = 0;
  e.x = 50;
  ShiftEntityTrail(2);
  RecordEntityTrail(2, 8);
  EXPECT_EQ(e.trailTarget, 0);
  // The length reached 0 in this step, so the position of 50 is replaced by the empty mark. Cell
  // and flip are still recorded as usual.
  EXPECT_EQ(e.trailX[0], -300);
  EXPECT_EQ(e.trailY[0], -300);
  EXPECT_EQ(e.trailCell[0], 8);
  EXPECT_EQ(e.trailFlip[0], 0);
  // The first entry has moved to index 1 with its position, cell and flip together.
  EXPECT_EQ(e.trailX[1], 10);
  EXPECT_EQ(e.trailCell[1], 7);
  EXPECT_EQ(e.trailFlip[1], 1);
  // After 40 more rounds the one real position, last seen at index 1, has moved past index 39. The
  // length must stay at 0 rather than run below it.
  for (int i = 0; i < 40; ++i) {
    ShiftEntityTrail(2);
    RecordEntityTrail(2, 9);
  }
  EXPECT_EQ(e.trailTarget, 0);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(e.trailX[i], -300) << i;
  ShiftEntityTrail(99);  // no slot: nothing
  RecordEntityTrail(-1, 1);
}

}  // namespace
