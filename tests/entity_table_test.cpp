// The entity table: spawning, despawning, the lookups, the heroine's
// defaults, the checked accessors and the world reset.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/music.h"
#include "core/sprite_drawing.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "test_support.h"
#include "world/world.h"

namespace {

// Copies the table as raw bytes, padding included, so that comparing two copies shows a write to
// any field of any slot.
std::vector<unsigned char> TableBytes() {
  const auto* bytes = reinterpret_cast<const unsigned char*>(entityTable);
  return std::vector<unsigned char>(bytes, bytes + sizeof(EntityRecord) * ENTITY_SLOTS);
}

// Zeroes the padding bytes along with the fields, which the memcmp checks below depend on.
void ClearEntities() { std::memset(entityTable, 0, sizeof(EntityRecord) * ENTITY_SLOTS); }

TEST(SpawnEntity, AFullTableGivesMinusOneAndChangesNoByte) {
  ClearEntities();
  for (int slot = 0; slot < ENTITY_SLOTS; ++slot) {
    // Slots from 97 up are left free on purpose. The spawns must still give -1, which shows that
    // the search stops before them.
    entityTable[slot].typeCode = slot < 97 ? 1100 + slot % 7 : 0;
    entityTable[slot].x = slot * 3.5;
    entityTable[slot].hp = slot;
  }
  const std::vector<unsigned char> before = TableBytes();
  EXPECT_EQ(SpawnEntity(1100, 10, 10, FIRST_SPAWN_SLOT), -1);
  EXPECT_EQ(SpawnEntityVariant(1100, 10, 10, FIRST_SPAWN_SLOT, 3, 1), -1);
  // Starting the search at a later slot must not reach the free slots at the end either.
  EXPECT_EQ(SpawnEntity(1100, 10, 10, EVENT_SPAWN_SLOT), -1);
  EXPECT_TRUE(TableBytes() == before);
}

// x and y are the requested position; y0 is the y the entity must end up with, which differs for
// types that are placed higher.
struct SpawnCase {
  const char* name;
  int type;
  int x, y;
  int facing;
  double y0;
};

TEST(SpawnEntity, FacingAndPlacementAgainstTheHeroine) {
  const SpawnCase cases[] = {
      {"at exactly the heroine's x faces left", 1100, 500, 300, 0, 300.0},
      {"one pixel to her left faces right", 1100, 499, 300, 1, 300.0},
      {"to her right faces left", 1100, 900, 300, 0, 300.0},
      {"type 1019 starts 32 higher facing left", 1019, 499, 300, 0, 268.0},
      {"type 1005 too", 1005, 10, 40, 0, 8.0},
      {"type 1007 too", 1007, 10, 40, 0, 8.0},
      {"type 1008 does not", 1008, 10, 40, 1, 40.0},
  };
  for (const SpawnCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClearEntities();
    entityTable[0].typeCode = 1;
    // The rows are set against this x. At 499 a plain type faces right, at 500 it already faces
    // left, so the comparison is strict. Type 1019 at 499 faces left all the same, and its y goes
    // from 300 to 268.
    entityTable[0].x = 500.0;
    const int slot = SpawnEntity(c.type, c.x, c.y, FIRST_SPAWN_SLOT);
    // Slots 1 to 3 are empty too, but the search begins at slot 4 and leaves the player side
    // alone.
    ASSERT_EQ(slot, 4);
    EXPECT_EQ(entityTable[slot].facing, c.facing);
    EXPECT_EQ(entityTable[slot].y, c.y0);
    EXPECT_EQ(entityTable[slot].x, c.x);
  }
}

TEST(SpawnEntity, ClearsTheFreedSlotAndSetsTheDefaults) {
  ClearEntities();
  // Fills the slots ahead of slot 10, so the spawn has to reuse the stale one.
  for (int slot = 4; slot < 10; ++slot) entityTable[slot].typeCode = 1100;
  // A slot freed by a room change: only its type is 0, the rest is stale.
  EntityRecord& stale = entityTable[10];
  // A nonzero pattern in every byte makes any field that the spawn forgets to clear show up in the
  // final comparison.
  std::memset(&stale, 0x5a, sizeof stale);
  stale.typeCode = 0;
  const int slot = SpawnEntityVariant(1120, 64, 128, FIRST_SPAWN_SLOT, 2, 1);
  ASSERT_EQ(slot, 10);
  EntityRecord expected;
  std::memset(&expected, 0, sizeof expected);  // padding included
  expected.typeCode = 1120;
  expected.x = 64;
  expected.y = 128;
  expected.scale = expected.speedScale = expected.hitDamageScale = 1.0;
  expected.moveSpeed = expected.timeScale = expected.damageScale = 1.0;
  expected.rankGainScale = 0.8;
  expected.barOffset = -128.0;
  expected.gravity = 0.75;
  expected.spriteSize = 128.0;
  expected.bodyTop = expected.bodyBottom = 36;
  expected.bodyLeft = expected.bodyRight = 16;
  expected.hitWidth = 6;
  expected.hitHeight = 12;
  expected.sizeCells = 3;
  expected.hp = expected.maxHp = 500;
  expected.attackPower = 5;
  expected.hurtInvincibility = 80;
  expected.solid = 1;
  expected.facing = 0;  // the heroine stands at x 0
  // The last two arguments of the variant spawn, 2 and 1, arrive here as the id and the active
  // flag.
  expected.id = 2;
  expected.active = 1;
  // Compares whole records, so a new field with a nonzero default must be added to the expected
  // record above or this fails.
  EXPECT_EQ(std::memcmp(&entityTable[slot], &expected, sizeof expected), 0);
  // A plain spawn from the event director's first slot stays inactive.
  const int late = SpawnEntity(1120, 0, 0, EVENT_SPAWN_SLOT);
  EXPECT_EQ(late, 66);
  EXPECT_EQ(entityTable[late].active, 0);
}

TEST(DespawnEntities, KeepsThePlayerSideTheLastTwoSlotsAndProps) {
  ClearEntities();
  for (int slot = 0; slot < ENTITY_SLOTS; ++slot) {
    // Slots 3, 13, 23 and so on up to 93 hold props; the rest hold an ordinary type.
    entityTable[slot].typeCode = slot % 10 == 3 ? PROP_TYPE : 1100;
    entityTable[slot].hp = 7;
  }
  DespawnEntitiesExceptProps();
  for (int slot = 0; slot < ENTITY_SLOTS; ++slot) {
    // Slots 0 to 3 and those above 96 survive whatever their type, and between them only props do.
    // Slot 50 is cleared, slot 53 stays.
    const bool kept = slot < 4 || slot > 96 || slot % 10 == 3;
    EXPECT_EQ(entityTable[slot].typeCode, kept ? (slot % 10 == 3 ? PROP_TYPE : 1100) : 0) << slot;
    // A despawned slot loses its other data as well as its type, hence the check on hp.
    EXPECT_EQ(entityTable[slot].hp, kept ? 7 : 0) << slot;
  }
}

TEST(FindEntity, LowestMatchOrTheBlankLastSlot) {
  ClearEntities();
  for (int slot = 0; slot < 20; ++slot) entityTable[slot].typeCode = 1100;
  entityTable[7].typeCode = -1;  // freed
  entityTable[12].typeCode = 1200;
  entityTable[12].id = 2;
  entityTable[15].typeCode = 1200;
  entityTable[15].id = 2;
  // Slots 12 and 15 share type and id and differ only in this flag, so the plain lookup must give
  // 12 and the active one 15.
  entityTable[15].active = 1;
  EXPECT_EQ(FindEntityByType(0), 20);  // a free slot of type -1 is not type 0
  EXPECT_EQ(FindEntityByType(1200), 12);
  EXPECT_EQ(FindEntityByType(1300), NO_ENTITY);
  EXPECT_EQ(FindEntityByTypeVariant(1200, 2), 12);
  EXPECT_EQ(FindEntityByTypeVariant(1200, 3), NO_ENTITY);
  EXPECT_EQ(FindActiveEntityByTypeVariant(1200, 2), 15);
  // A failed lookup still gives an index that can be read: NO_ENTITY names a slot of type 0, so
  // callers can use the result without a bounds check.
  EXPECT_EQ(entityTable[FindEntityByType(1300)].typeCode, 0);
}

TEST(InitPlayerEntity, WritesOverTheSlotWithTheSizeUnit) {
  ClearEntities();
  EntityRecord& heroine = entityTable[0];
  heroine.x = 640.0;
  heroine.mp = 33.0;
  heroine.attackPower = 9;
  // sizeUnit is a global that other tests read, so its value is put back right after the call.
  const double keptUnit = sizeUnit;
  // The sizes checked below scale with this unit: 64 x 1.5 = 96, 18 x 1.5 = 27, 8 x 1.5 = 12, 4 x
  // 1.5 = 6 and 5 x 1.5 = 7.5.
  sizeUnit = 1.5;
  InitPlayerEntity(0);
  sizeUnit = keptUnit;
  EXPECT_EQ(heroine.x, 640.0);  // not cleared first
  EXPECT_EQ(heroine.mp, 33.0);
  // Unlike x and mp, this field is among those the defaults overwrite, so the 9 set above is gone.
  EXPECT_EQ(heroine.attackPower, 0);
  EXPECT_EQ(heroine.spriteSize, 96.0);
  EXPECT_EQ(heroine.bodyTop, 27);
  EXPECT_EQ(heroine.bodyLeft, 12);
  EXPECT_EQ(heroine.hitWidth, 6);
  EXPECT_EQ(heroine.hitHeight, 7);  // 7.5 truncated
  InitPlayerEntity(-1);  // outside the table: nothing happens
  InitPlayerEntity(ENTITY_SLOTS);
}

TEST(TableAccessors, OutsideTheTableReadBlankAndGiveNull) {
  ClearEntities();
  std::memset(effectTable, 0, sizeof(EffectRecord) * EFFECT_SLOTS);
  // The memset wrote to the effect table directly, so the slot index is told that its contents no
  // longer hold.
  InvalidateEffectSlotIndex();
  entityTable[98].hp = 3;
  effectTable[2999].type = 4;
  static const EntityRecord blank{};  // static: zero to the last padding byte
  static const EffectRecord blankEffect{};
  // Tries the first index past each end, then values far outside, where computing an address
  // before the bounds check would go wrong.
  for (int slot : {-1, ENTITY_SLOTS, -100000, 1 << 30}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(std::memcmp(&EntityView(slot), &blank, sizeof blank), 0);
    EXPECT_EQ(EntityPtr(slot), nullptr);
  }
  for (int slot : {-1, EFFECT_SLOTS, 1 << 30}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(std::memcmp(&EffectView(slot), &blankEffect, sizeof blankEffect), 0);
    EXPECT_EQ(EffectPtr(slot), nullptr);
  }
  EXPECT_EQ(EntityView(98).hp, 3);
  EXPECT_EQ(EntityPtr(98), &entityTable[98]);
  EXPECT_EQ(EffectView(2999).type, 4);
  EXPECT_EQ(EffectPtr(0), &effectTable[0]);
  // The table outlives this test, so the one used slot is freed again.
  effectTable[2999].type = 0;
}

// Sets globals to values that differ from what a fresh game has, resets, and then checks three
// groups: values kept, values set by the reset and values cleared. A new global belongs in one of
// these groups.
TEST(ResetWorld, AfterADirtyGameClearsPlayAndKeepsTheCarriers) {
  ScratchFolder scratch;
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  // Starts from a known state, so that values left by an earlier test cannot decide the result.
  ResetWorld(1);
  // A game in full swing.
  padInUse = 1;
  gameSpeed = 3;
  saveSlot = 4;
  loadSaveOnStart = 1;
  pendingTotalPlayTime = 777;
  inputCooldown = 14;  // a menu choice that switched the mode holds its press
  entityTable[0].x = 900.0;
  entityTable[0].statusTimers[5] = 60;
  entityTable[40].typeCode = 1100;
  effectTable[12].type = 21;
  standTable[3].eyes = 4;
  saveRecord.chapter = 6;
  areaMap.areaNumber = 3;
  currentArea = 2;
  zoom = 2.5;
  motionDivisor = 0.5;
  viewScale = 2.0;
  // Made wrong on purpose: the heroine's sizes below come out right only if the reset restores the
  // unit before it sets her up.
  sizeUnit = 1.5;
  roomChangeEnabled = 0;
  entityTint[1] = 40;
  frame = 999;
  worldHeld = 1;
  roomChangeTimer = 5;
  noBgm = 300;
  camX = -1280;
  roomTint = RoomTint{255, 0, 0, 2, 84};
  eventId = 415;
  hue1Tint[1].alpha = 90;
  popupQueue.id[0] = 1007;
  magicSelector = 2;
  roomResetTime = 70;
  pmap = 12;

  ResetWorld(0);

  const EntityRecord& heroine = entityTable[0];
  EXPECT_EQ(heroine.typeCode, 1);
  // Follows from the restored unit 3: 64 x 3 = 192. Likewise the body is 18 x 3 = 54 and 8 x 3 =
  // 24, and the hit box 4 x 3 = 12 by 5 x 3 = 15.
  EXPECT_EQ(heroine.spriteSize, 192.0);
  EXPECT_EQ(heroine.bodyTop, 54);
  EXPECT_EQ(heroine.bodyBottom, 54);
  EXPECT_EQ(heroine.bodyLeft, 24);
  EXPECT_EQ(heroine.bodyRight, 24);
  EXPECT_EQ(heroine.hitWidth, 12);
  EXPECT_EQ(heroine.hitHeight, 15);
  EXPECT_EQ(heroine.hp, 50);
  EXPECT_EQ(heroine.active, 1);
  // InitPlayerEntity alone keeps x, so 0 here shows that her slot was cleared before the defaults
  // were written.
  EXPECT_EQ(heroine.x, 0.0);
  EXPECT_EQ(heroine.statusTimers[5], 0);
  EXPECT_EQ(currentArea, 8);
  // Kept: the pad, the speed, the slot and what a reload carries.
  EXPECT_EQ(padInUse, 1);
  EXPECT_EQ(gameSpeed, 3);
  EXPECT_EQ(saveSlot, 4);
  EXPECT_EQ(loadSaveOnStart, 1);
  EXPECT_EQ(pendingTotalPlayTime, 777);
  EXPECT_EQ(inputCooldown, 14);
  // What the reset sets holds after the clearing.
  EXPECT_EQ(zoom, 1.0);
  EXPECT_EQ(zoomTarget, 1.0);
  EXPECT_EQ(motionDivisor, 1.0);
  EXPECT_EQ(viewScale, 1.0);
  EXPECT_EQ(sizeUnit, 3.0);
  EXPECT_EQ(roomChangeEnabled, 1);
  EXPECT_EQ(entityTint[1], 255);
  EXPECT_EQ(outlineAlpha, -1);
  // Cleared: the tables, the saved game and one running value per owner.
  EXPECT_EQ(entityTable[40].typeCode, 0);
  EXPECT_EQ(effectTable[12].type, 0);
  EXPECT_EQ(standTable[3].eyes, 0);
  EXPECT_EQ(saveRecord.chapter, 0);
  EXPECT_EQ(frame, 0);
  EXPECT_EQ(worldHeld, 0);
  EXPECT_EQ(roomChangeTimer, 0);
  EXPECT_EQ(noBgm, 0);
  EXPECT_EQ(camX, 0);
  EXPECT_EQ(roomTint.on, 0);
  EXPECT_EQ(eventId, 0);
  EXPECT_EQ(hue1Tint[1].alpha, 0);
  EXPECT_EQ(popupQueue.id[0], 0);
  EXPECT_EQ(magicSelector, 0);
  EXPECT_EQ(roomResetTime, 0);
  EXPECT_EQ(pmap, 0);
  // A later ResetWorld(0) would keep these values, so they are put back by hand for the tests that
  // follow.
  gameSpeed = 1;
  padInUse = 0;
  loadSaveOnStart = 0;
  pendingTotalPlayTime = 0;
  inputCooldown = 0;
}

// A boss rush lost to a game over, then a story game: the rush must not run
// on, and the next rush must start from its first stage.
TEST(ResetWorld, EndsARunningChallengeAndKeepsTheMenuChoice) {
  ScratchFolder scratch;
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  ResetWorld(1);
  // playMode, bossRushKind and selectedMission are menu choices and must survive; the other values
  // describe a running challenge and must not.
  playMode = 2;
  bossRushKind = 2;
  bossRushActive = 1;
  bossRushStage = 7;
  missionActive = 1;
  missionNoSpawn = 1;
  selectedMission = 5;

  ResetWorld(0);

  EXPECT_EQ(bossRushActive, 0);
  EXPECT_EQ(bossRushStage, 0);
  EXPECT_EQ(missionActive, 0);
  EXPECT_EQ(missionNoSpawn, 0);
  // Chosen in the menu before play begins: the reset inside the mode switch keeps them.
  EXPECT_EQ(playMode, 2);
  EXPECT_EQ(bossRushKind, 2);
  EXPECT_EQ(selectedMission, 5);
  // The reset keeps these three, so the test clears them itself.
  playMode = bossRushKind = selectedMission = 0;
}

TEST(ResetWorld, PlayOnTheDemoDataStartsTheHeroineInArea8) {
  ScratchFolder scratch;
  // The data must be in the scratch folder before play begins, because entering play reads the
  // area's map.
  ASSERT_TRUE(CopyDemoData(scratch.path()));
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  ResetWorld(1);
  // Entering play through the mode switch, rather than calling the reset directly, covers the
  // whole start: the heroine, the area number and the loaded map.
  SetGameMode(GAME_MODE_PLAY);
  EXPECT_EQ(entityTable[0].typeCode, 1);
  EXPECT_EQ(entityTable[0].hp, 50);
  EXPECT_EQ(currentArea, 8);
  EXPECT_EQ(areaMap.areaNumber, 8);  // the area's map was read
  EXPECT_EQ(FindEntityByType(1), 0);
}

}  // namespace
