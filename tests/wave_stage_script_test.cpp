// The shooting stage's wave script, driven as the world rules drive it (the
// timeline advanced by one, then the script called with the new value) on
// the real tables.
#include <gtest/gtest.h>

#include <vector>

#include "behaviours/behaviours.h"
#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/music.h"
#include "effect_behaviours/effect_behaviours.h"
#include "effect_test_support.h"
#include "entities/entities.h"
#include "events/events.h"
#include "resources/area_map.h"
#include "test_support.h"
#include "tile_world.h"
#include "world/world.h"

namespace {

// What one step put into a slot, copied out before the slot is freed. t is the timeline as the
// script left it, and x and y are cut to whole pixels.
struct Spawned {
  int t;
  int type;
  int x, y;
  int id;
  int active, friendly, boss;
};

// A stage in play with the view at world (1000, 200), the heroine in its
// room (0, 0), no battle, no event.
void StartStage() {
  // The camera offsets are the negated view corner, so camX -1000 puts the view's left edge at
  // world x 1000. Callers that go on to AdvanceStage set stgTime themselves.
  StartEffectWorld();
  camX = -1000;
  camY = -200;
  atArea = 0;
  bossBattle = 0;
  conversationId = 0;
  bfade = 0;
  entityTable[HEROINE_SLOT].x = 1500;
  entityTable[HEROINE_SLOT].y = 400;
}

// One frame of the world rules for the stage: stgTime advances, then the
// script runs with the new value. Whatever it spawned is recorded and taken
// out again, so a long run never fills the table.
std::vector<Spawned> AdvanceStage(int frames) {
  // The timeline advances before the script runs, so a test that wants step t sets stgTime to t -
  // 1 first. Unlike the world rules, this loop counts on while a conversation is open.
  std::vector<Spawned> found;
  for (int n = 0; n < frames; ++n) {
    stgTime += 1;
    RunWaveStageScript(stgTime);
    for (int slot = FIRST_SPAWN_SLOT; slot <= LAST_SPAWN_SLOT; ++slot) {
      EntityRecord& e = entityTable[slot];
      // A type code of 0 or less marks a slot with nothing in it.
      if (e.typeCode <= 0) continue;
      found.push_back({stgTime, e.typeCode, static_cast<int>(e.x), static_cast<int>(e.y), e.id, e.active,
                       e.friendly, e.boss});
      // Clearing the type code frees the slot, so an entity is recorded on its spawning step only
      // and is never moved by its own behaviour here.
      e.typeCode = 0;
    }
  }
  return found;
}

// Keeps the recorded order, which within one step is the order of the slots.
std::vector<Spawned> At(const std::vector<Spawned>& all, int t) {
  std::vector<Spawned> found;
  for (const Spawned& s : all) {
    if (s.t == t) found.push_back(s);
  }
  return found;
}

TEST(WaveStageScript, WavesComeOnTheMultiplesOfTheirStepAtTheirViewPoints) {
  StartStage();
  stgTime = 0;
  // Runs the steps 1 to 7999 and so stops just short of 8000, where the stage boss would join the
  // list.
  const std::vector<Spawned> all = AdvanceStage(7999);
  EXPECT_EQ(all.size(), 121u) << "every wave enemy of the stage, once";
  for (const Spawned& s : all) {
    EXPECT_EQ(s.type, 1129);
    EXPECT_EQ(s.active, 1) << "active at once, on screen or not, t " << s.t;
  }

  struct Expected {
    int x, y, id;
  };
  // One step of the timeline and the exact spawns it must give; an empty list means that the step
  // must stay quiet.
  struct Case {
    const char* name;
    int t;
    std::vector<Expected> spawns;
  };
  // View (1000, 200): fx 1.3 -> x 2664, fy 0.2 -> y 344, fy 0.8 -> y 776.
  const Case cases[] = {
      {"450 is no multiple of 33", 450, {}},
      {"the first of the range", 462, {{2664, 344, 3}}},
      {"the last of the range", 627, {{2664, 344, 3}}},
      {"the lower range alone", 1610, {{2664, 776, 3}}},
      {"two ranges in one call, in table order", 1680, {{2664, 344, 2}, {2664, 776, 3}}},
      {"two ranges again", 1785, {{2664, 344, 2}, {2664, 776, 3}}},
      {"the upper range alone", 1820, {{2664, 344, 2}}},
      {"a pair", 1000, {{2664, 488, 2}, {2664, 632, 2}}},
      {"1232 is no multiple of 40", 1232, {}},
      {"a fraction of a pixel dropped", 2300, {{2664, 567, 8}}},
      {"left of the view", 2750, {{616, 344, 9}, {616, 776, 9}}},
      {"1.313 of the view", 4070, {{2680, 344, 1}, {2680, 776, 1}}},
      {"above and below the view", 6105, {{2024, 128, 0}, {1896, 992, 0}}},
      {"6100 is no multiple of 55", 6100, {}},
      {"the last wave", 7150, {{2536, 740, 8}, {2536, 380, 8}}},
  };
  // The points are fractions of the 1280 x 720 view added to its corner, then truncated. For
  // example 1.313 x 1280 = 1680.64, plus 1000, gives 2680. A fraction of -0.3 gives 616, left of
  // the view, and 1.1 of the height gives 992, below it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Spawned> got = At(all, c.t);
    // This has to stop the test on a mismatch, because the loop below indexes both lists by the
    // same k.
    ASSERT_EQ(got.size(), c.spawns.size());
    for (size_t k = 0; k < got.size(); ++k) {
      EXPECT_EQ(got[k].x, c.spawns[k].x);
      EXPECT_EQ(got[k].y, c.spawns[k].y);
      EXPECT_EQ(got[k].id, c.spawns[k].id);
    }
  }
}

TEST(WaveStageScript, FullTableSkipsTheSpawnAndABattleSilencesEveryStep) {
  StartStage();
  // One free slot: the first of a pair is spawned, the second is skipped.
  for (int slot = FIRST_SPAWN_SLOT; slot <= LAST_SPAWN_SLOT; ++slot) entityTable[slot].typeCode = 1099;
  // Slot 50 is now the only opening in the spawn range. Step 1680 asks for id 2 first and id 3
  // second, so id 2 takes the slot.
  entityTable[50].typeCode = 0;
  RunWaveStageScript(1680);
  EXPECT_EQ(entityTable[50].typeCode, 1129);
  EXPECT_EQ(entityTable[50].id, 2);
  // Slots 97 and 98 lie outside the range filled above. They stay empty, which shows that a full
  // range does not make the spawn spill into other slots.
  EXPECT_EQ(entityTable[97].typeCode, 0);
  EXPECT_EQ(entityTable[98].typeCode, 0);
  // The same spawn as the skipped one, called directly: with slot 50 taken again it reports -1.
  EXPECT_EQ(SpawnWaveEntity(1129, 1.3, 0.8, 3), -1);

  // Starts over, since the enemy left in slot 50 would otherwise be found by the search for type
  // 1129 below.
  StartStage();
  bossBattle = 1;
  const int opened = conversationsOpened;
  // One sample of each kind of step: waves at 462 and 1680, the talk at 7975, the boss at 8000,
  // the hold at 10000 and the talk with its jump at 100130.
  for (int t : {462, 1680, 7975, 8000, 10000, 100130}) {
    stgTime = t;
    RunWaveStageScript(t);
    EXPECT_EQ(stgTime, t) << "no hold and no jump while the battle runs";
  }
  EXPECT_EQ(FindEntityByType(1129), NO_ENTITY);
  EXPECT_EQ(FindEntityByType(1031), NO_ENTITY);
  EXPECT_EQ(conversationsOpened, opened);
  EXPECT_EQ(bfade, 0);
}

TEST(WaveStageScript, ClosingTalksTheStageBossAndTheBattle) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  StartStage();
  // One below the step under test, because AdvanceStage counts first: the script sees 7775 and
  // starts the music's fade.
  stgTime = 7774;
  AdvanceStage(1);
  EXPECT_EQ(bgmFadeOut, 1);
  EXPECT_EQ(bgmFadeSpeed, 1);

  // Read before the first talk, so that both talks of the closing count towards the + 2 checked
  // further down.
  const int opened = conversationsOpened;
  stgTime = 7974;
  AdvanceStage(1);
  EXPECT_EQ(conversationId, 20500);
  EXPECT_EQ(talkWithoutFreeze, 1);
  EXPECT_EQ(eventId, 103);
  // Covers 7976 to 8000. The boss must be the only spawn in these 25 steps and must come on the
  // last of them.
  const std::vector<Spawned> boss = AdvanceStage(8000 - 7975);
  ASSERT_EQ(boss.size(), 1u);
  EXPECT_EQ(boss[0].t, 8000);
  EXPECT_EQ(boss[0].type, 1031);
  EXPECT_EQ(boss[0].x, 2792);
  // 1.12 of the view height is 806.4; added to 200 and truncated it gives 1006, below the lower
  // edge of the view at 920.
  EXPECT_EQ(boss[0].y, 1006);
  EXPECT_EQ(boss[0].friendly, 0);
  EXPECT_EQ(boss[0].boss, 2);
  EXPECT_EQ(boss[0].id, 0);
  EXPECT_EQ(boss[0].active, 1);

  // Cleared by hand so that the check after 8115 proves the second talk sets it again.
  talkWithoutFreeze = 0;
  AdvanceStage(8115 - 8000);
  EXPECT_EQ(conversationId, 20501);
  EXPECT_EQ(talkWithoutFreeze, 1);
  EXPECT_EQ(conversationsOpened, opened + 2);
  AdvanceStage(8200 - 8115);
  EXPECT_EQ(bgmFadeOut, 0);
  EXPECT_EQ(eventId, 0);
  EXPECT_EQ(conversationId, 0);
  EXPECT_EQ(bossBattle, 1);
  // Silent from here: the event start of 8201..8329 never comes.
  AdvanceStage(50);
  EXPECT_EQ(eventId, 0);
}

TEST(WaveStageScript, HoldsAt10000AndRunsTheClosingSequenceToArea0) {
  ScratchFolder folder;
  StartStage();
  // Area 0's map: the start tile at column 7, row 9.
  folder.Write("data/area/readme", "");
  // Type 34 marks the start tile. The map goes to disk and is then wiped from memory, so the
  // heroine can reach this tile later only if the script really loads area 0.
  areaMap.eventPlane[7][9] = 34;
  ASSERT_EQ(WriteAreaMap(0), 1);
  areaMap = AreaMap{};

  stgTime = 9999;
  // Each pass counts to 10000 and the script sets 9999 again, so the stage can wait here for any
  // number of steps.
  for (int n = 0; n < 5; ++n) {
    AdvanceStage(1);
    EXPECT_EQ(stgTime, 9999) << "the script takes back the rules' step";
  }

  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  // Any area but 0 will do; the change to 0 is checked after step 100500.
  currentArea = 4;
  stgTime = 100129;
  const int opened = conversationsOpened;
  AdvanceStage(1);
  EXPECT_EQ(conversationId, 20502);
  EXPECT_EQ(conversationsOpened, opened + 1);
  EXPECT_EQ(stgTime, 100185) << "the timeline skips ahead";
  EXPECT_EQ(bfade, 0) << "the fade starts above 100130";
  AdvanceStage(1);
  EXPECT_EQ(bfade, 5);

  // With the step at 100186 already made, these 14 bring the count to 15, and 15 x 5 = 75.
  AdvanceStage(100200 - 100186);
  EXPECT_EQ(bfade, 75) << "5 a step from 100186";
  // At 5 a step the fade would pass 255 after 51 steps, at 100236, so the value read at 100250
  // shows that it is capped.
  AdvanceStage(100250 - 100200);
  EXPECT_EQ(bfade, 255);
  EXPECT_EQ(roomChangeEnabled, 0);
  EXPECT_EQ(hueTint.targetAlpha, 255);
  EXPECT_EQ(hueTint.targetR + hueTint.targetG + hueTint.targetB, 0);
  EXPECT_EQ(hueTint.blendMode, 11);
  EXPECT_EQ(hueTint.steps, 3);
  EXPECT_EQ(heroine.noTerrain, 1);

  // Values the script must overwrite; without them the checks on facing and height could pass on
  // leftovers.
  heroine.facing = 1;
  heroine.y = 400;
  AdvanceStage(100460 - 100250);
  EXPECT_EQ(bfade, 255);
  EXPECT_EQ(heroine.aiValues[0], -100000);
  EXPECT_EQ(heroine.x, 1896);
  EXPECT_EQ(heroine.y, 1840);
  EXPECT_EQ(heroine.facing, 0);
  EXPECT_EQ(roomChangeEnabled, 1);
  EXPECT_EQ(heroine.noTerrain, 0);
  // Turned round once more to show that the next step sets the facing again, besides moving her
  // from 1840 to 740.
  heroine.facing = 1;
  AdvanceStage(1);
  EXPECT_EQ(heroine.y, 740);
  EXPECT_EQ(heroine.facing, 0);

  entityTable[20].typeCode = 1046;
  AdvanceStage(100500 - 100461);
  EXPECT_EQ(currentArea, 0);
  EXPECT_EQ(entityTable[20].typeCode, 0) << "the room reset frees the other slots";
  EXPECT_EQ(heroine.x, 7 * 64);
  EXPECT_EQ(heroine.y, 9 * 64);

  // The event, facing, atkF and fade all start out wrong on purpose, so each check below proves a
  // write by the script.
  eventId = 50;
  heroine.facing = 1;
  heroine.atkF = 301;
  bfade = 10;
  // The end must fall on the fifth of these steps, 100505. Had the timeline been reset earlier,
  // the steps left over would have counted it up from 0 again.
  AdvanceStage(5);
  EXPECT_EQ(stgTime, 0) << "the stage ends";
  EXPECT_EQ(eventId, 104);
  EXPECT_EQ(bfade, 255);
  EXPECT_EQ(hueTint.targetAlpha, 0);
  EXPECT_EQ(hueTint.blendMode, 11);
  EXPECT_EQ(hueTint.steps, 2);
  EXPECT_EQ(heroine.facing, 0);
  EXPECT_EQ(heroine.atkF, 0);
}

TEST(WaveStageScript, ClearsTheRoomsBelowTheHeroinesRoomOnlyInsideTheGrid) {
  // The heroine's position, the zone and the step, with the rooms that must be cleared. A room is
  // 1280 x 720, so x 3 x 1280 + 10 and y 2 x 720 + 10 put her in column 3, row 2.
  struct Case {
    const char* name;
    double x, y;
    int area;
    int t;
    std::vector<std::pair<int, int>> cleared;
  };
  const Case cases[] = {
      {"mid-grid: below and below right", 3 * 1280 + 10, 2 * 720 + 10, 0, 1, {{3, 3}, {4, 3}}},
      {"until 100", 3 * 1280 + 10, 2 * 720 + 10, 0, 100, {{3, 3}, {4, 3}}},
      {"not after 100", 3 * 1280 + 10, 2 * 720 + 10, 0, 101, {}},
      {"not in zone 6", 3 * 1280 + 10, 2 * 720 + 10, 6, 1, {}},
      {"last column: only the room below", 24 * 1280 + 10, 5 * 720 + 10, 0, 1, {{24, 6}}},
      {"row 16: the last row", 8 * 1280 + 10, 16 * 720 + 10, 0, 1, {{8, 17}, {9, 17}}},
      {"last row: nothing below", 8 * 1280 + 10, 17 * 720 + 10, 0, 1, {}},
      {"past the grid", 30 * 1280.0, 30 * 720.0, 0, 1, {}},
      {"left of the world", -3000, 2 * 720 + 10, 0, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartStage();
    // All rooms start at 1 so that a cleared one shows as 0. The music plane and the last cell of
    // a spare plane hold marks of their own, which a write that misses the room types would
    // disturb.
    for (auto& column : areaMap.roomTypes) {
      for (auto& room : column) room = 1;
    }
    for (auto& column : areaMap.roomMusic) {
      for (auto& room : column) room = 7;
    }
    areaMap.sparePlanes[2][AREA_COLUMNS - 1][AREA_ROWS - 1] = 9;
    atArea = c.area;
    entityTable[HEROINE_SLOT].x = c.x;
    entityTable[HEROINE_SLOT].y = c.y;
    RunWaveStageScript(c.t);
    int zeros = 0;
    for (int x = 0; x < ROOM_COLUMNS; ++x) {
      for (int y = 0; y < ROOM_ROWS; ++y) {
        zeros += areaMap.roomTypes[x][y] == 0;
        EXPECT_EQ(areaMap.roomMusic[x][y], 7);
      }
    }
    // The number of zeros together with the check of each listed room means that exactly these
    // rooms were cleared and no others.
    EXPECT_EQ(zeros, static_cast<int>(c.cleared.size()));
    for (const auto& room : c.cleared) EXPECT_EQ(areaMap.roomTypes[room.first][room.second], 0);
    EXPECT_EQ(areaMap.sparePlanes[2][AREA_COLUMNS - 1][AREA_ROWS - 1], 9);
  }
}

}  // namespace

namespace {

// The stage as play runs it: each frame the frame counter, the timeline and
// its script (the world rules' share), then the entities and the effects.
void RunStageFrames(int frames) {
  // Here spawned entities stay in the table and act, unlike in AdvanceStage. The script runs
  // before the entities, so a new enemy is already there for the entity update of its own frame.
  for (int f = 0; f < frames; ++f) {
    frame += 1;
    stgTime += 1;
    RunWaveStageScript(stgTime);
    UpdateEntities();
    UpdateEffects();
  }
}

TEST(WaveStageScript, TheEscortsFlyInFormationAndShootWhileTheWavesCome) {
  StartPlayOnFloor();
  const int escorts[2] = {SpawnEntity(1046, 600, 1000, 4), SpawnEntity(1046, 700, 1000, 4)};
  for (int id : {0, 1}) {
    EntityRecord* e = EntityPtr(escorts[id]);
    ASSERT_NE(e, nullptr);
    // The two escorts differ in their id, and the checks below expect ids 0 and 1 to take opposite
    // places on the circle.
    e->id = id;
    e->active = 1;
    e->aiValues[0] = 1.0;
  }
  stgTime = 420;
  RunStageFrames(100);  // to 520: waves at 462 and 495
  const EntityRecord& heroine = EntityView(HEROINE_SLOT);
  for (int id : {0, 1}) {
    SCOPED_TRACE(id);
    const EntityRecord& e = EntityView(escorts[id]);
    // Stops the test if an escort is gone, since its slot would then no longer hold the values
    // read below.
    ASSERT_EQ(e.typeCode, 1046);
    // Its point lies on the circle of 111 about her (her position truncated),
    // and it follows that point as her angle counter turns it.
    EXPECT_NEAR(PointDistance(e.aiValues[3], e.aiValues[4], heroine.x, heroine.y), 111, 2);
    EXPECT_LT(PointDistance(e.x, e.y, e.aiValues[3], e.aiValues[4]), 40) << "a step behind the turning point";
    EXPECT_EQ(e.facing, heroine.facing);
  }
  const EntityRecord& first = EntityView(escorts[0]);
  const EntityRecord& second = EntityView(escorts[1]);
  // Opposite points on a circle of radius 111 are one diameter, 222, apart.
  EXPECT_NEAR(PointDistance(first.aiValues[3], first.aiValues[4], second.aiValues[3], second.aiValues[4]), 222, 2)
      << "opposite each other";
  int shots = 0;
  // Adds 1 for each effect of type 13 that is owned by the heroine's slot; the escorts' shots are
  // counted under her, not under their own slots.
  for (int i = 0; i < NO_EFFECT; ++i) shots += effectTable[i].type == 13 && effectTable[i].owner == HEROINE_SLOT;
  EXPECT_GT(shots, 0);
  int waves = 0;
  for (int slot = FIRST_SPAWN_SLOT; slot <= LAST_SPAWN_SLOT; ++slot) waves += entityTable[slot].typeCode == 1129;
  // Both enemies must still be in the table at 520, so neither the shots nor their own movement
  // has removed them by then.
  EXPECT_EQ(waves, 2);
}

}  // namespace
