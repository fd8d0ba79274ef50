// The bosses without an attack script, stepped through the dispatch on the
// real tables.
#include <gtest/gtest.h>

#include <vector>

#include "behaviours/behaviours.h"
#include "core/frame_dispatcher.h"
#include "effect_test_support.h"
#include "entities/entities.h"
#include "events/events.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

// Slot 10 is outside the player slots. Tests that need a player slot use 2.
constexpr int kSlot = 10;

// Resets the whole world first, so anything a case sets, such as atArea or companionMode, must
// come after this call or it is lost.
EntityRecord& PlaceBoss(int slot, int type, int time) {
  StartEffectWorld();
  companionMode = 0;
  atArea = 0;
  return PlaceActor(slot, type, 0, time);
}

// Health counts out of 100 here, and each limit belongs to the lower band: 75 already gives status
// 28. At a half, 27 replaces 28, while 40 and 39 join it further down.
TEST(ScriptlessBosses, Boss1043RageStatusesByHealthOrForcedRage) {
  struct Case {
    const char* name;
    int hp;
    double forced;
    int slot, time;
    std::vector<int> statuses;
  };
  const Case cases[] = {
      {"above three quarters: none", 76, 0, kSlot, 100, {}},
      {"three quarters", 75, 0, kSlot, 100, {28}},
      {"above a half", 51, 0, kSlot, 100, {28}},
      {"a half", 50, 0, kSlot, 100, {27}},
      {"above 0.3", 31, 0, kSlot, 100, {27}},
      {"0.3", 30, 0, kSlot, 100, {40, 27}},
      {"above 0.15", 16, 0, kSlot, 100, {40, 27}},
      {"0.15", 15, 0, kSlot, 100, {39, 40, 27}},
      {"forced rage at full health", 100, 1, kSlot, 100, {40, 27}},
      {"forced rage near the end", 10, 1, kSlot, 100, {39, 40, 27}},
      {"clock at 99: not yet", 10, 1, kSlot, 99, {}},
      {"a player slot: never", 10, 1, 2, 100, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntityRecord& e = PlaceBoss(c.slot, 1043, c.time);
    e.hp = c.hp;
    // A nonzero value forces the rage that otherwise starts at 0.3, so full health gives 40 and
    // 27. Status 39 still needs the health itself to be low.
    e.aiValues[9] = c.forced;
    RunBehaviourStep(c.slot);
    // Checks all four statuses, so one that should be absent must have its timer at 0.
    for (int status : {27, 28, 39, 40}) {
      bool expected = false;
      for (int s : c.statuses) expected = expected || s == status;
      EXPECT_EQ(e.statusTimers[status], expected ? 3 : 0) << "status " << status;
    }
  }
  // Its rank gain follows the companion's mode; the boss state every step.
  for (int mode : {0, 1}) {
    // Clock 10 is below the 100 that the rage needs, so only the values written every step are
    // seen.
    EntityRecord& e = PlaceBoss(kSlot, 1043, 10);
    e.super = -2;
    companionMode = mode;
    RunBehaviourStep(kSlot);
    // Mode 0 gives 0.5 and mode 1 gives 1.49.
    EXPECT_DOUBLE_EQ(e.rankGainScale, 0.99 * mode + 0.5);
    EXPECT_EQ(e.boss, 2);
    EXPECT_EQ(e.super, 0);
    EXPECT_EQ(e.timeScale, 0.9);
    EXPECT_EQ(e.attackPower, 18);
  }
}

TEST(ScriptlessBosses, Boss1043AuraPausesWhileTeleportingAndEndsWithEvent404) {
  struct Case {
    const char* name;
    int frame, teleport, event404;
    bool aura;
  };
  const Case cases[] = {
      {"a frame of the aura", 12, 0, 0, true},
      {"teleport timer 9", 12, 9, 0, true},
      {"teleporting", 12, 10, 0, false},
      {"after event 404", 12, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntityRecord& e = PlaceBoss(kSlot, 1043, 10);
    saveRecord.chapter = 3;
    // The flags of the save record start at event 256 here, so event 404 is at index 148.
    saveRecord.eventFlags[404 - 256] = c.event404;
    currentArea = 0;
    frame = c.frame;
    e.teleportTimer = c.teleport;
    RunBehaviourStep(kSlot);
    // Effects of type 92 or 93 both count as the aura, so the test does not depend on which one
    // the frame makes.
    EXPECT_EQ(CountLive(92) + CountLive(93) > 0, c.aura);
  }
}

TEST(ScriptlessBosses, Boss1013FadesTheWhiteFlashInZone6AfterClock100) {
  struct Case {
    const char* name;
    int area, time, white, after;
  };
  const Case cases[] = {
      {"zone 6 past clock 100", 6, 101, 100, 75},
      {"not below 0", 6, 101, 10, 0},
      {"clock 100: not yet", 6, 100, 100, 100},
      {"another zone", 5, 101, 100, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntityRecord& e = PlaceBoss(kSlot, 1013, c.time);
    e.id = 2;
    // PlaceBoss sets atArea to 0, so the zone has to be written afterwards.
    atArea = c.area;
    whiteF = c.white;
    RunBehaviourStep(kSlot);
    // One step takes off 25, so 100 becomes 75, while 10 stops at 0 and does not go negative.
    EXPECT_EQ(whiteF, c.after);
    EXPECT_EQ(e.damageScale, 1.0);
    EXPECT_EQ(e.attackPower, 7 * 2 + 18);
    EXPECT_EQ(e.boss, 2);
  }
}

TEST(ScriptlessBosses, PlayerSlotPosesHoldTheFallAndEachTypesOwnField) {
  struct Case {
    int type, atkF;
    bool held;
  };
  const Case cases[] = {
      {1013, 200, false}, {1013, 201, true}, {1013, 500, true}, {1013, 501, false},
      {1020, 501, true},  {1038, 9999, true}, {1043, 501, false}, {1038, 200, false},
  };
  for (const Case& c : cases) {
    // Joins type and pose into one number for the trace: 1013 in pose 201 shows as 10130201.
    SCOPED_TRACE(c.type * 10000 + c.atkF);
    EntityRecord& e = PlaceBoss(2, c.type, 10);
    e.atkF = c.atkF;
    // A falling speed that must become 0 in a held pose and stay at 4 otherwise. For 1013 the held
    // poses run from 201 to 500, both included.
    e.ySpeed = 4;
    RunBehaviourStep(2);
    EXPECT_EQ(e.ySpeed, c.held ? 0 : 4);
    EXPECT_EQ(e.spriteSize, 192.0) << "standard extents of unit 3";
    EXPECT_EQ(e.boss, 2);
  }
  EntityRecord& b1020 = PlaceBoss(kSlot, 1020, 10);
  // Starts at 0 so that the 0.75 below can only come from the boss's own step.
  b1020.gravity = 0;
  RunBehaviourStep(kSlot);
  EXPECT_EQ(b1020.gravity, 0.75);
  EXPECT_EQ(b1020.attackPower, 23);
  EntityRecord& b1038 = PlaceBoss(kSlot, 1038, 10);
  RunBehaviourStep(kSlot);
  EXPECT_EQ(b1038.rankGainScale, 0.5);
  EXPECT_EQ(b1038.attackPower, 123);
}

}  // namespace
