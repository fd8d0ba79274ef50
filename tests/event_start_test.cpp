// Event start with its preconditions, the done flags, the two ends of an
// event, and the stage clearing and boss battle start, on the real tables.
#include <gtest/gtest.h>

#include <functional>

#include "core/frame_dispatcher.h"
#include "core/sprite_drawing.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

// A world in play with no event running, the heroine facing right in area 8.
void QuietPlay() {
  // The tables are cleared first, since that would wipe the facing set below. The rows of the
  // tests also count on it to drop done flags, items and damage left by the row before. Area 8 is
  // used because a start in area 5 treats the enemies differently.
  ClearRecordTables();
  currentArea = 8;
  gameMode = GAME_MODE_PLAY;
  bossRushActive = missionActive = 0;
  eventId = eventTime = 0;
  entityTable[HEROINE_SLOT].facing = 1;
}

// Index 0 is id 256 and index 511 is id 767; the id must lie in that range, as nothing checks it
// here. A value above 1 is a phase, as 261 uses.
void Flag(int id, int value = 1) { saveRecord.eventFlags[id - 256] = value; }

// An active, living, ordinary enemy in the slot.
EntityRecord& PlaceEnemy(int slot) {
  // The record is blanked first, so nothing from an earlier row remains, and the reference lets
  // the caller change single fields.
  EntityRecord& e = entityTable[slot];
  e = EntityRecord{};
  e.typeCode = 1104;
  e.active = 1;
  e.hp = 40;
  return e;
}

// StartEvent goes through three stages, and the rows stop it at each: early guards that touch
// nothing, resets that run even if the event is then refused, and the start proper, which clears
// the clock and the heroine's attack state.
TEST(EventStart, GuardsResetsAndTheStartItself) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    int id;
    int eventAfter;
    int noDamageRun;
    bool resetsRan;   // the resets that come before the flag and precondition tests
    int enemyDefeat;  // of the enemy in slot 4
    int facing;
  };
  // In noDamageRun 7 is the value planted below, so it means the resets never ran; 1 means no
  // damage was taken and 0 that some was. An enemyDefeat of 2 marks an enemy dismissed by the
  // start, and facing 1 is right.
  const Case cases[] = {
      {"an event running refuses, without the resets", [] { eventId = 300; }, 256, 300, 7, false, 0, 1},
      {"boss rush refuses 135 before the resets", [] { bossRushActive = 1; }, 135, 0, 7, false, 0, 1},
      {"boss rush takes 134", [] { bossRushActive = 1; }, 134, 134, 1, true, 2, 1},
      {"a mission refuses 256", [] { missionActive = 1; }, 256, 0, 7, false, 0, 1},
      {"a done story event is refused after the resets", [] { Flag(256); }, 256, 0, 1, true, 0, 1},
      {"a refused 300 still sets noDamageRun", [] { Flag(261); }, 300, 0, 1, true, 0, 1},
      {"damage taken: noDamageRun 0", [] { saveRecord.damageTaken = 3; }, 256, 256, 0, true, 2, 1},
      {"a start in area 5 keeps the enemies", [] { currentArea = 5; }, 256, 256, 1, true, 0, 1},
      {"event 102 keeps the enemies", [] {}, 102, 102, 1, true, 0, 1},
      {"a story start turns her the way she moves", [] { entityTable[0].xSpeed = -3; }, 256, 256, 1, true, 2, 0},
      {"her knock-back wins over her run",
       [] {
         // She runs left at -3 but is knocked right at 2, and the knock-back decides, so her
         // facing goes from 0 to 1.
         entityTable[0].facing = 0;
         entityTable[0].xSpeed = -3;
         entityTable[0].xKnock = 2;
       },
       256, 256, 1, true, 2, 1},
      {"standing still she keeps her facing", [] { entityTable[0].facing = 0; }, 256, 256, 1, true, 2, 0},
      {"a scene below 256 does not turn her", [] { entityTable[0].xSpeed = -3; }, 100, 100, 1, true, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QuietPlay();
    PlaceEnemy(4);
    // From here each variable gets a value that neither the resets nor the start would write, so
    // an untouched one can be told from a reset one.
    noDamageRun = 7;
    interactPromptAlpha = 90;
    eventDrawDuringSkip = 1;
    fightDamageTaken = 12;
    eventTime = 77;
    noLetterbox = 5;
    battleEventId = -1;
    EntityRecord& heroine = entityTable[HEROINE_SLOT];
    heroine.hammerCharge = 9999;
    heroine.cutInCount = 2;
    heroine.atkF = 101;
    // The row's own setup comes after the planted values, so it can replace them, as the first row
    // does with eventId.
    c.setUp();
    StartEvent(c.id);
    EXPECT_EQ(eventId, c.eventAfter);
    EXPECT_EQ(noDamageRun, c.noDamageRun);
    EXPECT_EQ(interactPromptAlpha, c.resetsRan ? 0 : 90);
    EXPECT_EQ(eventDrawDuringSkip, c.resetsRan ? 0 : 1);
    EXPECT_EQ(fightDamageTaken, c.resetsRan ? 0 : 12);
    EXPECT_EQ(entityTable[4].defeat, c.enemyDefeat);
    EXPECT_EQ(heroine.facing, c.facing);
    // With event 300 already running and 256 asked for, eventAfter is 300 and differs from the id,
    // so that row counts as not started.
    const bool started = c.eventAfter == c.id;
    EXPECT_EQ(eventTime, started ? 0 : 77);
    EXPECT_EQ(noLetterbox, started ? 0 : 5);
    EXPECT_EQ(battleEventId, started ? c.id : -1);
    EXPECT_EQ(heroine.hammerCharge, started ? 0 : 9999);
    EXPECT_EQ(heroine.cutInCount, started ? 0 : 2);
    EXPECT_EQ(heroine.atkF, started ? 0 : 101);
  }
}

// A refused start leaves eventId at the 0 set by QuietPlay, so that one variable tells both
// outcomes apart.
TEST(EventStart, PreconditionsByKind) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    int id;
    bool starts;
  };
  // The rows come in groups that break one condition at a time. The rule of 326 needs 280 and 357
  // done and 330 not done, and 335, 336 and 337 use it too, 335 and 337 with a condition of their
  // own on top. For 267 the limit is exact: a roomTime of 10 still starts, 11 needs 348 done. For
  // 389 a flag of 1 on 261 is not enough, it has to be 2.
  const Case cases[] = {
      {"no row: starts", [] {}, 262, true},
      {"item owned refuses", [] { saveRecord.items[8] = 1; }, 257, false},
      {"item not owned starts", [] {}, 257, true},
      {"item needed but missing refuses", [] {}, 283, false},
      {"MP pots: 64 owned are not above 99", [] { for (int i = 224; i <= 287; ++i) saveRecord.items[i] = 1; }, 258,
       true},
      {"both halves of 259: refused", [] {}, 259, false},
      {"259 with 258 done starts", [] { Flag(258); }, 259, true},
      {"259 with an MP pot starts", [] { saveRecord.items[224] = 1; }, 259, true},
      {"267 after 10 frames in the room without 348: refused", [] { roomTime = 11; }, 267, false},
      {"267 in the room's first 10 frames starts", [] { roomTime = 10; }, 267, true},
      {"267 late with 348 done starts", [] { roomTime = 11; Flag(348); }, 267, true},
      {"315 shares the rule of 267", [] { roomTime = 11; }, 315, false},
      {"263: 262 done, 265 not: starts", [] { Flag(262); }, 263, true},
      {"263: 265 done refuses", [] { Flag(262); Flag(265); }, 263, false},
      {"facing left refuses 379", [] { entityTable[0].facing = 0; }, 379, false},
      {"facing right starts 379", [] {}, 379, true},
      {"facing right refuses 280", [] { Flag(265); }, 280, false},
      {"the rule of 326 refuses when 357 is not done", [] { Flag(280); }, 326, false},
      {"the rule of 326 holds", [] { Flag(280); Flag(357); }, 326, true},
      {"the rule of 326 refuses once 330 is done", [] { Flag(280); Flag(357); Flag(330); }, 336, false},
      {"335 refuses once 326 is done", [] { Flag(280); Flag(357); Flag(326); }, 335, false},
      {"335 refuses by the rule of 326", [] { Flag(280); }, 335, false},
      {"335 starts", [] { Flag(280); Flag(357); }, 335, true},
      {"337 needs 322", [] { Flag(280); Flag(357); }, 337, false},
      {"337 with 322 and the rule of 326 starts", [] { Flag(280); Flag(357); Flag(322); }, 337, true},
      {"337 refuses by the rule of 326", [] { Flag(322); Flag(280); }, 337, false},
      {"372 never starts", [] {}, 372, false},
      {"395 before 621 is done", [] {}, 395, false},
      {"395 after 621 is done", [] { Flag(621); }, 395, true},
      {"389 with 261 at 1 refuses", [] { Flag(298); Flag(261, 1); }, 389, false},
      {"389 with 261 at 2 starts", [] { Flag(298); Flag(261, 2); }, 389, true},
      {"389 without 298 refuses", [] { Flag(261, 2); }, 389, false},
      {"264 needs four done events and her facing left",
       [] {
         // QuietPlay leaves her facing right, so she has to be turned as well as the four flags
         // set.
         entityTable[0].facing = 0;
         for (int id : {364, 360, 261, 256}) Flag(id);
       },
       264, true},
      {"264 with one of them missing", [] { entityTable[0].facing = 0; for (int id : {364, 360, 261}) Flag(id); }, 264,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QuietPlay();
    c.setUp();
    StartEvent(c.id);
    EXPECT_EQ(eventId, c.starts ? c.id : 0);
  }
}

// The steps share one world and build on each other, so each flag that gets set is cleared before
// a later loop expects an empty array.
TEST(EventStart, FlagsAndEnds) {
  QuietPlay();
  // A repeatable id is never marked, the first story id is flag 0, ids
  // outside 256..767 mark nothing.
  eventId = 276;
  EndEvent();
  EXPECT_EQ(saveRecord.eventFlags[276 - 256], 0);
  eventId = 256;
  EndEvent();
  EXPECT_EQ(saveRecord.eventFlags[0], 1);
  // Cleared by hand so that the loop below finds only marks made by 800, 255 or 768.
  saveRecord.eventFlags[0] = 0;
  eventId = 800;
  EndEvent();
  // 255 and 768 lie just outside the two ends of the range; without a range check they would index
  // -1 and 512.
  SetEventFlag(255);
  SetEventFlag(768);
  for (int i = 0; i < 512; ++i) ASSERT_EQ(saveRecord.eventFlags[i], 0) << 256 + i;
  SetEventFlag(767);
  EXPECT_EQ(saveRecord.eventFlags[511], 1);
  ClearEventFlag(767);
  EXPECT_EQ(saveRecord.eventFlags[511], 0);
  Flag(300, 2);  // a phase value set by hand goes too
  Flag(500);
  ClearAllEventFlags();
  EXPECT_EQ(saveRecord.eventFlags[300 - 256], 0);
  EXPECT_EQ(saveRecord.eventFlags[500 - 256], 0);

  // The closing steps of EndEvent, and the rank values only for event 5.
  auto sceneUp = [] {
    // Each field gets a value different from the one EndEvent leaves, so a step that is skipped
    // shows up. It must be called again before each ending, as the previous one has already put
    // the values back.
    zoomFocus.on = 1;
    cameraLockX = 900;
    noContactDamage = 1;
    conversationId = 4;
    worldHeld = 1;
    for (TintFade& layer : hue1Tint) layer.targetAlpha = 200, layer.steps = 2;
    roomChangeEnabled = 0;
    entityTable[HEROINE_SLOT].rankGauge = 3.5;
    bestCombo = 40;
    comboRankShown = 2;
  };
  // Both ids are below 256, so neither ending marks a flag, and event 5 differs from 100 only in
  // the three rank values.
  for (int id : {5, 100}) {
    SCOPED_TRACE(id);
    sceneUp();
    eventId = id;
    EndEvent();
    EXPECT_EQ(eventId, 0);
    EXPECT_EQ(zoomFocus.on, 0);
    EXPECT_EQ(cameraLockX, 0);
    EXPECT_EQ(noContactDamage, 0);
    EXPECT_EQ(conversationId, 0);
    EXPECT_EQ(worldHeld, 0);
    for (const TintFade& layer : hue1Tint) {
      EXPECT_EQ(layer.targetAlpha, 0);
      // EndEvent sends each tint layer to alpha 0 and replaces its 2 steps by 13.
      EXPECT_EQ(layer.steps, 13);
    }
    EXPECT_EQ(roomChangeEnabled, 1);
    EXPECT_EQ(entityTable[HEROINE_SLOT].rankGauge, id == 5 ? 0.0 : 3.5);
    EXPECT_EQ(bestCombo, id == 5 ? 0 : 40);
    EXPECT_EQ(comboRankShown, id == 5 ? 0 : 2);
  }

  // Keeping the camera: the locks, the focus, the tint rates and the room
  // hold stay, and no flag is set.
  sceneUp();
  eventId = 256;
  EndEventKeepCamera();
  EXPECT_EQ(eventId, 0);
  // EndEvent would set this flag for 256, as shown above; the camera-keeping end does not.
  EXPECT_EQ(saveRecord.eventFlags[0], 0);
  EXPECT_EQ(noContactDamage, 0);
  EXPECT_EQ(conversationId, 0);
  EXPECT_EQ(worldHeld, 0);
  EXPECT_EQ(zoomFocus.on, 1);
  EXPECT_EQ(cameraLockX, 900);
  EXPECT_EQ(hue1Tint[2].targetAlpha, 200);
  EXPECT_EQ(hue1Tint[2].steps, 2);
  EXPECT_EQ(roomChangeEnabled, 0);
}

// The fixture of the stage clearing and the boss battle start: one entity
// of each kind, and free slots between and after them.
enum Kind { kBoss, kBossFighting, kFriendly, kInactive, kDefeated, kOld, kOldBoss, kOrdinary, kKinds };
// The order must match Kind, and the letters of the taken strings below are read by the same
// index.
const char* const kKindNames[kKinds] = {"boss", "boss fighting", "friendly", "inactive", "defeated", "old", "old boss",
                                        "ordinary"};
// The eight kinds fill the even slots 10 to 24, which leaves an untouched neighbour after each
// one.
constexpr int kFirstSlot = 10;  // kind k in slot 10 + 2k; the odd slots stay free

void PlaceKinds() {
  QuietPlay();
  for (int k = 0; k < kKinds; ++k) {
    // Each kind starts as the ordinary enemy with 40 hp and differs in one or two fields, so a
    // different outcome comes down to those fields.
    EntityRecord& e = PlaceEnemy(kFirstSlot + 2 * k);
    switch (k) {
      case kBoss: e.boss = 1; break;
      case kBossFighting: e.boss = 2; break;
      case kFriendly: e.friendly = 1; break;
      case kInactive: e.active = 0; break;
      case kDefeated: e.defeat = 1; break;
      // A time of 60 makes an entity old; the ones placed with time 0 are the fresh ones.
      case kOld: e.time = 60; break;
      case kOldBoss: e.boss = 1, e.time = 60; break;
      default: break;
    }
  }
}

// The free slots, slot 98 ("none") among them, keep their blank record.
void ExpectFreeSlotsBlank() {
  // These are a slot before the kinds, one between them (11), one after them (27), slot 97 and the
  // 98 of NO_ENTITY. A loop that runs too far or forgets to skip empty slots would write to one of
  // them.
  for (int slot : {4, kFirstSlot + 1, kFirstSlot + 2 * kKinds + 1, 97, NO_ENTITY}) {
    const EntityRecord& e = entityTable[slot];
    EXPECT_EQ(e.typeCode, 0) << slot;
    EXPECT_EQ(e.defeat, 0) << slot;
    EXPECT_EQ(e.active, 0) << slot;
    EXPECT_EQ(e.hp, 0) << slot;
    EXPECT_EQ(e.time, 0) << slot;
  }
}

// Mode 0 takes old and ordinary enemies but leaves their type in place; modes 1 to 4 free what
// they take. Mode 4 takes all eight kinds, friendly ones included, which the other modes spare.
TEST(EventStart, DismissEnemiesByMode) {
  // Per mode, the kinds it takes ('t') and frees ('f'), in kind order.
  const struct {
    int mode;
    const char* taken;
  } cases[] = {
      {0, "-----t-t"}, {1, "----ff-f"}, {2, "---f-f-f"}, {3, "ff---fff"}, {4, "ffffffff"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // Placed anew for each mode, since the mode before has already freed or marked some of the
    // entities.
    PlaceKinds();
    DismissEnemies(c.mode);
    for (int k = 0; k < kKinds; ++k) {
      SCOPED_TRACE(kKindNames[k]);
      const EntityRecord& e = entityTable[kFirstSlot + 2 * k];
      const char mark = c.taken[k];
      const bool taken = mark != '-';
      // Freeing only clears the type: a freed entity still has defeat 2 and active 1, as the next
      // two checks expect.
      EXPECT_EQ(e.typeCode, mark == 'f' ? 0 : 1104);
      // A defeated entity that is not taken keeps its own 1, and a taken one is raised to 2.
      EXPECT_EQ(e.defeat, taken ? 2 : k == kDefeated ? 1 : 0);
      // Being taken also switches an inactive entity on; left alone, it stays at 0.
      EXPECT_EQ(e.active, taken ? 1 : k == kInactive ? 0 : 1);
    }
    ExpectFreeSlotsBlank();
  }
}

// Taking an entity sets it active with time 60. Outside boss rush its hp also drops to 1, while in
// boss rush that happens only to the boss already fighting and the others keep their 40.
TEST(EventStart, StartBossBattleTakesTheFreshBossesOrEveryone) {
  const struct {
    const char* name;
    int force;
    bool bossRush;
    const char* taken;  // per kind: 'h' taken with hp 1, 'a' taken keeping its hp, '-' left
  } cases[] = {
      {"bosses only", 0, false, "hh------"},
      {"forced: every fresh non-friendly entity", 1, false, "hh-hh--h"},
      {"boss rush: old bosses too, only a fighting boss refills", 0, true, "ah----a-"},
      {"boss rush forced", 1, true, "ah-aaaaa"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlaceKinds();
    // Set after PlaceKinds, because QuietPlay inside it turns boss rush off.
    bossRushActive = c.bossRush ? 1 : 0;
    bossBattle = 0;
    StartBossBattle(c.force);
    EXPECT_EQ(bossBattle, 1);
    for (int k = 0; k < kKinds; ++k) {
      SCOPED_TRACE(kKindNames[k]);
      const EntityRecord& e = entityTable[kFirstSlot + 2 * k];
      const char mark = c.taken[k];
      const bool oldOne = k == kOld || k == kOldBoss;
      EXPECT_EQ(e.hp, mark == 'h' ? 1 : 40);
      // The condition as a whole picks the value: 0 is expected only for the inactive kind when it
      // is left alone.
      EXPECT_EQ(e.active, mark != '-' || k != kInactive ? 1 : 0);
      // Old entities have 60 from the start, so they show 60 whether taken or not; a fresh one
      // shows it only when taken.
      EXPECT_EQ(e.time, mark != '-' || oldOne ? 60 : 0);
      EXPECT_EQ(e.typeCode, 1104);
    }
    ExpectFreeSlotsBlank();
  }
  // With nobody to fight the battle still counts as started.
  QuietPlay();
  // The last row left this at 1, so it is cleared to prove that the call below sets it with no
  // enemy in the table.
  bossBattle = 0;
  StartBossBattle(0);
  EXPECT_EQ(bossBattle, 1);
}

}  // namespace
