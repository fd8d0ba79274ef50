// Entity drawing: the layer dispatcher, trails, the boss rage, the common
// sprite steps with the teleport beam and its move, the warp placement and
// the heroine's poses, through the kit's trace of selections and draws.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/music.h"
#include "core/sprite_drawing.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entity_render/entity_render.h"
#include "events/events.h"
#include "hud/hud.h"
#include "kit/kit.h"
#include "picture_files.h"
#include "play_state.h"
#include "resources/area_map.h"
#include "resources/graphic_slots.h"
#include "resources/save_files.h"
#include "test_support.h"
#include "world/world.h"

namespace {

// The game-over picture is a boot picture outside the slot table.
constexpr char kGameOverPicture[] = "pack/gfx/sys/gameover_a.png";

// A living entity of the layer, one cell in size, without outline copies.
EntityRecord& Place(int slot, int type, double x, double y, int layer = 0) {
  // The whole record is replaced, so a case never inherits timers or poses from the one before.
  // Any reference taken earlier to the same slot sees the new record too.
  EntityRecord& e = entityTable[slot];
  e = EntityRecord{};
  e.typeCode = type;
  e.hp = 10;
  e.active = 1;
  e.layer = layer;
  e.x = x;
  e.y = y;
  e.spriteSize = 64;
  e.facing = 1;
  return e;
}

// Tests set globals and table entries by hand, run one draw routine inside TraceSpriteCalls and
// check the text lines it gives back. A selection line names the sheet and source rectangle, and
// the draw lines after it give position, scale, angle, turn, blend and colour. Globals outlive a
// test, so SetUp puts back the ones these tests change.
class EntityDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kit_.ok());
    // The heroine's body sheet, as large as the cells she is cut from; each
    // test writes the other sheets it draws from (WriteSheets), as writing
    // them all costs every test.
    ASSERT_TRUE(folder_.WritePlainSheets({{0, 640, 1344}}));
    folder_.Write("data/area/.keep", "");  // the folder the beam tests write their areas into
    // The slots are forgotten so that sheets loaded by an earlier test, from a folder of its own,
    // are not taken for the ones written here.
    ForgetGraphicSlots();
    ResetEntityRenderState();
    StartCleanPlayState();
    frame = sFrame = 0;
    gameOverTimer = 0;
    bgCaptureRequest = 0;
    autoTalkMode = 0;
    stgTime = 0;
    warpTarget = warpTargetArea = warpDoorCode = 0;
    // 255 in each channel means no tint, which the colour checks in the traces rely on.
    for (int& channel : entityTint) channel = 255;
    for (int slot = 0; slot < ENTITY_SLOTS; ++slot) entityTable[slot] = EntityRecord{};
    SetKitTrace(true);
  }
  void TearDown() override { SetKitTrace(false); }

  // Plain sheets for the other graphic slots a test draws from, each as
  // large as the cells cut from it; 158 is the game-over picture, a boot
  // picture loaded at once.
  void WriteSheets(std::initializer_list<int> slots) {
    // A slot that is neither in this table nor 158 is passed over without an error. A test that
    // needs another sheet must add a row here, with a size that covers the cells cut from it.
    static constexpr ScratchFolder::Sheet kSheets[] = {
        {57, 640, 640},  // the body in scripted scenes
        {88, 640, 1088},  // the hammer
        {60, 640, 640},  // a sheet for the standard step
        {5, 320, 128},  // the shared effect sheet
    };
    for (int slot : slots) {
      // This picture has no row in the table above, so it is written, loaded and marked as loaded
      // by hand. Its 128 by 512 pixels cover the 102 by 493 that the game-over column cuts out.
      if (slot == 158) {
        folder_.Write(kGameOverPicture, EncodePngBytes(128, 512, std::vector<std::uint8_t>(128 * 512 * 4, 255)));
        LoadGraphicSlot(158, "%s", kGameOverPicture);
        graphicSlotState[158] = SLOT_LOADED;
      }
      for (const ScratchFolder::Sheet& sheet : kSheets) {
        if (sheet.slot == slot) {
          // A failed assertion in a helper leaves only the helper; the test that called it runs on
          // and fails later at its own checks.
          ASSERT_TRUE(folder_.WritePlainSheets({sheet}));
        }
      }
    }
  }

  // It counts lines that contain the text, not how often it occurs. "DrawImage" therefore also
  // matches the rotated and stretched draws, and a number needs the text that follows it in the
  // search, or 4 would match 45 too.
  static int Count(const std::vector<std::string>& lines, const std::string& part) {
    int n = 0;
    for (const std::string& line : lines) n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
  }

  // Members are destroyed in reverse order, so the kit goes before the folder its pictures were
  // read from.
  ScratchFolder folder_;
  HeadlessKit kit_;
};

// ---- the dispatcher ----

struct LayerCase {
  // Drawing and recording are separate answers: a burst entity is recorded but not drawn, while a
  // background capture does neither.
  const char* name;
  std::function<void()> setUp;  // the entity under test is slot 5 unless set up otherwise
  int slot;
  int key;
  bool drawn;
  bool recorded;
};

// The rows sit on the edges of the conditions: -100 against -99 for atkF, and hp 0 in a player
// slot against hp 0 in an enemy slot. A type with no routine falls back to the heroine's, apart
// from 1027, which draws nothing yet still moves its history.
TEST_F(EntityDrawing, TheDispatcherDrawsWhatItsTableAdmits) {
  const LayerCase cases[] = {
      {"a player slot at hp 0 is drawn", [] { Place(1, 1, 300, 300).hp = 0; }, 1, 0, true, true},
      {"an enemy at hp 0 is not", [] { Place(5, 1, 300, 300).hp = 0; }, 5, 0, false, false},
      {"atkF -100 is skipped", [] { Place(5, 1, 300, 300).atkF = -100; }, 5, 0, false, false},
      {"atkF -99 is drawn", [] { Place(5, 1, 300, 300).atkF = -99; }, 5, 0, true, true},
      {"another layer is not drawn", [] { Place(5, 1, 300, 300, 2); }, 5, 0, false, false},
      {"an inactive entity is not drawn", [] { Place(5, 1, 300, 300).active = 0; }, 5, 0, false, false},
      {"burst: no draw, the trail still moves", [] { Place(5, 1, 300, 300).burstDone = 1; }, 5, 0, false, true},
      {"a background capture draws and records nothing",
       [] {
         Place(5, 1, 300, 300);
         bgCaptureRequest = 2;
       },
       5, 0, false, false},
      {"a type without a routine of its own is drawn as the heroine", [] { Place(5, 1234, 300, 300); }, 5, 0, true,
       true},
      {"type 1027 has no routine but is recorded", [] { Place(5, 1027, 300, 300); }, 5, 0, false, true},
  };
  for (const LayerCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases use different slots, so the whole table is cleared; an entity left in slot 1 would
    // otherwise add draws to a case about slot 5.
    for (int slot = 0; slot < ENTITY_SLOTS; ++slot) entityTable[slot] = EntityRecord{};
    bgCaptureRequest = 0;
    c.setUp();
    EntityRecord& e = entityTable[c.slot];
    e.trailTarget = 10;
    e.trailLength = -1;  // no trail: only the routine draws
    // 777 is a marker for the newest history entry. If the dispatcher records, it is found one
    // place further back and the entity's x of 300 takes its place.
    e.trailX[0] = 777;
    const std::vector<std::string> lines = TraceSpriteCalls([&] { DrawEntityLayer(c.key); });
    EXPECT_EQ(Count(lines, "DrawImage") > 0, c.drawn);
    EXPECT_EQ(e.trailX[1] == 777, c.recorded) << "the history moved one place back";
    EXPECT_EQ(e.trailX[0] == 300, c.recorded) << "and took the current position";
    // The dispatcher announces the slot it is drawing through this global and must set it back to
    // -1, so that later draws are not taken for part of an entity.
    EXPECT_EQ(drawingEntity, -1);
  }
}

// Slots are drawn in rising order and drawCell is shared. Slot 5 runs no routine of its own
// because it has burst, so its history takes cell 10, which slot 1 left behind.
TEST_F(EntityDrawing, ABurstEntityRecordsTheCellOfThePreviousRoutine) {
  Place(1, 1, 200, 300).xSpeed = 2;  // running: cell 10
  Place(5, 1, 400, 300).burstDone = 1;
  entityTable[5].trailTarget = 5;
  DrawEntityLayer(0);
  EXPECT_EQ(entityTable[1].trailCell[0], 10);
  EXPECT_EQ(entityTable[5].trailCell[0], 10);
}

// The prop is placed on layer 0 and the dispatcher runs with key 7, so the move to layer 13 can't
// depend on a matching key. In area 5 it happens at once; in area 8 the layer stays as it was.
TEST_F(EntityDrawing, APropTakesLayer13OnAnyKey) {
  Place(6, PROP_TYPE, 300, 300, 0);
  currentArea = 5;
  DrawEntityLayer(7);
  EXPECT_EQ(entityTable[6].layer, 13);
  Place(6, PROP_TYPE, 300, 300, 0);
  currentArea = 8;
  DrawEntityLayer(7);
  EXPECT_EQ(entityTable[6].layer, 0) << "outside the town only after event 415";
}

// Effects of layer 3 come between the player side and slot 4 of layer 0,
// also when no slot from 4 on is in use, and while they are drawn the
// dispatcher already stands at slot 4 (they take its hit shake).
TEST_F(EntityDrawing, KeyZeroDrawsEffectLayer3JustBeforeSlot4) {
  WriteSheets({5});
  // An entity's x tells its slot: slot 4 stands at 500 and slot 5 at 600. The order of x values in
  // the trace is therefore the draw order, with 640 marking the effect. A hit stun of 4 in slot 4
  // shifts both its body and the effect by 4, giving 504 and 644.
  struct Case {
    const char* name;
    std::vector<int> slots;  // at x = 100 + 100 x slot, all of the key's layer
    int key;
    int slot4HitStun;
    std::vector<int> drawnX;  // the rotated draws in order; the effect at 640 (+ shake)
  };
  const Case cases[] = {
      {"the heroine and an enemy", {0, 5}, 0, 0, {100, 640, 600}},
      {"two player slots only", {0, 1}, 0, 0, {100, 200, 640}},
      {"slot 4 itself comes after the effects", {1, 4}, 0, 0, {200, 640, 500}},
      {"the effects take slot 4's hit shake", {0, 4}, 0, 4, {100, 644, 504}},
      {"another key draws no effect", {0, 5}, 1, 0, {100, 600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int slot = 0; slot < ENTITY_SLOTS; ++slot) entityTable[slot] = EntityRecord{};
    for (int slot = 0; slot < EFFECT_SLOTS; ++slot) effectTable[slot] = EffectRecord{};
    // The effect table is written directly here, past the routines that spawn effects, so the
    // index kept over it has to be marked stale or the spark in slot 7 could be missed.
    InvalidateEffectSlotIndex();
    for (int slot : c.slots) {
      EntityRecord& e = Place(slot, 1, 100 + 100 * slot, 300, c.key);
      e.trailLength = -1;  // only the bodies are drawn
      if (slot == 4) e.hitStun = c.slot4HitStun;
    }
    EffectRecord& spark = effectTable[7];  // a plain additive spark of the shared sheet
    spark.type = 21;
    spark.visual = 66;
    spark.layer = 3;
    spark.spawnFrame = frame - 1;
    spark.x = 640;
    spark.y = 360;
    spark.size = 1.0;
    spark.sizeY = SQUARE_REQUEST;
    spark.life = 200;
    spark.owner = -1;
    const std::vector<std::string> lines = TraceSpriteCalls([&] { DrawEntityLayer(c.key); });
    std::vector<int> drawnX;
    for (const std::string& line : lines) {
      int x = 0;
      // Lines of another kind don't match the format and leave the count at 0, so selections and
      // stretched draws are skipped.
      if (std::sscanf(line.c_str(), "DrawImageRotated %d", &x) == 1) drawnX.push_back(x);
    }
    EXPECT_EQ(drawnX, c.drawnX);
    EXPECT_EQ(Count(lines, "SelectSpriteSource slot=5 src=(279,93 30x30)"), c.key == 0 ? 1 : 0);
  }
}

// A trail of length 3 draws entries 3 and 0, hence two black copies. Class 1 alone suppresses
// them; class 2 keeps its trail like an ordinary entity.
TEST_F(EntityDrawing, ABossOfClassOneHasNoTrail) {
  for (int boss : {0, 1, 2}) {
    SCOPED_TRACE(boss);
    EntityRecord& e = Place(5, 1234, 300, 300);
    e.boss = boss;
    e.trailLength = 3;
    const std::vector<std::string> lines = TraceSpriteCalls([] { DrawEntityLayer(0); });
    // The trail's two entries are drawn from the trail colour (black here).
    EXPECT_EQ(Count(lines, "colour=0,0,0"), boss == 1 ? 0 : 2);
  }
}

// The column's selection and draw are the first two lines of the trace, which is what puts it
// behind the body. Its alpha is cut, not rounded: 35 x 2.47 is 86.45 and becomes 86.
TEST_F(EntityDrawing, TheGameOverColumnRisesBehindAFallenPlayerSlot) {
  WriteSheets({158});
  Place(0, 1, 300, 500).hp = 0;
  gameOverTimer = 300;
  const std::vector<std::string> lines = TraceSpriteCalls([] { DrawEntityLayer(0); });
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "SelectSpriteSource slot=158 src=(0,0 102x493)");
  EXPECT_NE(lines[1].find("DrawImageRotated 310 85 "), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find("blend=2,86 "), std::string::npos) << "trunc(35 x 2.47)";
}

// ---- trails ----

TEST_F(EntityDrawing, TrailAlphasClimbFromTheOldestEntry) {
  // The history has 40 entries, so a length of 45 is held to 39 and must give the same fourteen
  // draws.
  for (int length : {39, 45}) {
    SCOPED_TRACE(length);
    EntityRecord& e = Place(5, 1234, 300, 300);
    e.trailLength = length;
    e.trailRed = 10;
    e.trailGreen = 20;
    e.trailBlue = 30;
    for (int k = 0; k < 40; ++k) {
      // The x values number the entries, 100 for the newest and 139 for the oldest, so a draw line
      // shows which entry it came from.
      e.trailX[k] = 100 + k;
      e.trailCell[k] = k;
    }
    const std::vector<std::string> lines = TraceSpriteCalls([] { DrawEntityTrail(5); });
    std::vector<std::string> draws;
    for (const std::string& line : lines)
      if (line.rfind("DrawImage", 0) == 0) draws.push_back(line);
    ASSERT_EQ(draws.size(), 14u) << "entries 39, 36, ... 0";
    for (int k = 1; k <= 14; ++k) {
      // The alpha climbs by 24 per copy and is held within 0 and 255. Copies 1 and 2 would be
      // negative and become 0, copy 3 has 15, copy 13 reaches exactly 255 and copy 14 is held
      // there. The oldest goes first, so newer copies lie over it.
      const int alpha = std::min(255, std::max(0, 24 * k - 57));
      const std::string& line = draws[static_cast<std::size_t>(k - 1)];
      EXPECT_NE(line.find("blend=2," + std::to_string(alpha) + " "), std::string::npos) << line;
      EXPECT_NE(line.find("colour=10,20,30"), std::string::npos) << line;
      EXPECT_EQ(line.rfind("DrawImageRotated " + std::to_string(100 + 39 - 3 * (k - 1)) + " ", 0), 0u) << line;
    }
    EXPECT_EQ(lines[0], "SelectSpriteSource slot=0 src=(576,192 64x64)") << "cell 39 of the current sheet";
  }
}

// A teleport timer of 30 still allows the trail and 31 stops it. Length 9 draws entries 9, 6, 3
// and 0, which makes the four draws expected in between.
TEST_F(EntityDrawing, NoTrailWhileBeamedOrForType1048) {
  EntityRecord& e = Place(5, 1234, 300, 300);
  e.trailLength = 9;
  e.teleportTimer = 31;
  EXPECT_EQ(Count(TraceSpriteCalls([] { DrawEntityTrail(5); }), "DrawImage"), 0);
  e.teleportTimer = 30;
  EXPECT_EQ(Count(TraceSpriteCalls([] { DrawEntityTrail(5); }), "DrawImage"), 4);
  e.teleportTimer = 0;
  e.typeCode = 1048;
  EXPECT_EQ(Count(TraceSpriteCalls([] { DrawEntityTrail(5); }), "DrawImage"), 0);
}

// ---- rage ----

EntityRecord& PlaceRagingBoss() {
  // This sets up everything the rage counter needs at once: a ready bar, a boss mark, a stagger
  // and a running boss battle. The tests take away one condition at a time. worldHeld is not reset
  // here, so a test that sets it has to clear it itself.
  EntityRecord& e = Place(7, 1053, 300, 300);
  e.barReady = 1;
  e.boss = 2;
  e.staggerTimer = 5;
  bossBattle = 1;
  saveRecord.difficulty = 0;
  return e;
}

// The counter goes up once per drawn frame, and the status starts on the frame that reaches 248,
// not on the one after. An attack, here atkF 101, clears both the counter and the status.
TEST_F(EntityDrawing, RageReachesItsThresholdAndEndsWithAnAttack) {
  EntityRecord& e = PlaceRagingBoss();
  EXPECT_EQ(GetEntityLevel(7), 1);
  for (int i = 0; i < 247; ++i) DrawEntityLayer(0);
  EXPECT_EQ(e.rageCounter, 247);
  EXPECT_FALSE(HasStatusEffect(7, 41));
  DrawEntityLayer(0);
  EXPECT_EQ(e.rageCounter, 248);
  EXPECT_EQ(e.statusTimers[41], 99999);
  e.atkF = 101;
  DrawEntityLayer(0);
  EXPECT_EQ(e.rageCounter, 0);
  EXPECT_EQ(e.statusTimers[41], 0);
}

TEST_F(EntityDrawing, RageNeedsAFightAndAnUnfrozenWorld) {
  struct Case {
    const char* name;
    std::function<void(EntityRecord&)> change;
  };
  const Case cases[] = {
      {"frozen", [](EntityRecord&) { worldHeld = 1; }},
      {"no battle", [](EntityRecord&) { bossBattle = 0; }},
      {"bar not ready", [](EntityRecord& e) { e.barReady = 0; }},
      {"not a boss", [](EntityRecord& e) { e.boss = 0; }},
      {"neither staggered nor stunned", [](EntityRecord& e) { e.staggerTimer = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntityRecord& e = PlaceRagingBoss();
    c.change(e);
    DrawEntityLayer(0);
    EXPECT_EQ(e.rageCounter, 0);
    // The helper restores bossBattle and the record, but not this flag. Left set, it would keep
    // the counter at 0 in the cases that follow and hide what they test.
    worldHeld = 0;
  }
  EntityRecord& e = PlaceRagingBoss();
  e.staggerTimer = 0;
  // Even a negative hit stun counts as stunned, so the condition is "not zero" rather than "above
  // zero".
  e.hitStun = -1;
  DrawEntityLayer(0);
  EXPECT_EQ(e.rageCounter, 1) << "any hit stun counts";
}

TEST_F(EntityDrawing, RageThresholdsByType) {
  struct Case {
    int type;
    int difficulty;
    int threshold;
  };
  // Each difficulty step takes 10 off the base: type 1030 starts from 548 and needs 498 at
  // difficulty 5. The result has a floor: 248 less 500 would be negative, so type 1053 at
  // difficulty 50 needs 50.
  const Case cases[] = {{1053, 0, 248}, {1012, 0, 598}, {1030, 5, 548 - 50}, {1011, 0, 348}, {1053, 50, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EntityRecord& e = PlaceRagingBoss();
    e.typeCode = c.type;
    saveRecord.difficulty = c.difficulty;
    // Two below the threshold, so the first update stops one short and the second reaches it. That
    // pins the exact value without hundreds of calls.
    e.rageCounter = c.threshold - 2;
    UpdateBossRage(7);
    EXPECT_FALSE(HasStatusEffect(7, 41));
    UpdateBossRage(7);
    EXPECT_TRUE(HasStatusEffect(7, 41));
  }
}

// ---- the common sprite steps ----

TEST_F(EntityDrawing, TheStandardStepMirrorsAndCopies) {
  WriteSheets({60});
  EntityRecord& e = Place(5, 1099, 300, 200);
  // Cell 23 is column 3 of row 2 on a sheet ten cells wide, so its source starts at 3 x 64 = 192
  // and 2 x 64 = 128. The arguments 6 and 90 move the draw down from 200 to 206 and turn it by
  // 1.5708, a quarter turn.
  drawCell = 23;
  e.status = 4;
  std::vector<std::string> lines = TraceSpriteCalls([] { DrawStdSprite(5, 60, 6, 90); });
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "SelectSpriteSource slot=60 src=(192,128 64x64)");
  EXPECT_EQ(lines[1].rfind("DrawImageRotated 300 206 32 32 1.0000 1.0000 1.5708 t=1 turn=1 blend=0,255", 0), 0u)
      << lines[1];
  EXPECT_EQ(e.lastStatus, 4);
  EXPECT_EQ(e.sheet, 60);

  e.typeCode = 1130;  // mirrored the other way
  lines = TraceSpriteCalls([] { DrawStdSprite(5, 60, 0, 0); });
  EXPECT_NE(lines[1].find("turn=0"), std::string::npos);

  e.typeCode = 1146;  // a random flicker in the behaviour's colour
  // The colour is cut to whole numbers, so 10.9 appears as 10 in the trace. The queued random
  // result, 99, becomes the alpha of the flicker copy.
  e.aiValues[10] = 10.9;
  e.aiValues[11] = 20;
  e.aiValues[12] = 30;
  QueueRandomIntResult(99);
  lines = TraceSpriteCalls([] { DrawStdSprite(5, 60, 0, 0); });
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[2].find("blend=13,99 colour=10,20,30"), std::string::npos) << lines[2];

  e.typeCode = 1099;
  e.godMode = 5;
  // The yellow copy shows on even frames and is left out on frame 1, which makes the flicker.
  for (int f : {0, 1, 2}) {
    frame = f;
    lines = TraceSpriteCalls([] { DrawStdSprite(5, 60, 0, 0); });
    EXPECT_EQ(Count(lines, "blend=2,255 colour=255,255,0"), f == 1 ? 0 : 1) << "flicker on frame " << f;
  }
}

// The beam's windows, frame by frame, for a heroine at rest.
struct BeamCase {
  int timer;
  int bodies;    // rotated draws of the body (with its copies)
  int columns;   // stretched draws
  int cyan;      // the glow copy's alpha, -1 none
  int timerAfter;
};

// The body with its cyan copy shows through 64 and again from 172 to 175; the column shows from 65
// to 173, so the two overlap at 172 and 173. The copy's alpha is 4 per step, 8 at timer 2, and 256
// at 64 is held to 255. A timer of 176 ends the beam and is set to 0.
TEST_F(EntityDrawing, TheBeamWindows) {
  const BeamCase cases[] = {
      {0, 1, 0, -1, 0},      {1, 2, 0, 4, 1},       {2, 2, 0, 8, 2},       {64, 2, 0, 255, 64},
      {65, 0, 1, -1, 65},    {120, 0, 1, -1, 120},  {121, 0, 1, -1, 121},  {171, 0, 1, -1, 171},
      {172, 2, 1, 255, 172}, {173, 2, 1, 255, 173}, {174, 2, 0, 255, 174}, {175, 2, 0, 255, 175},
      {176, 0, 0, -1, 0},
  };
  for (const BeamCase& c : cases) {
    SCOPED_TRACE(c.timer);
    EntityRecord& e = Place(0, 1, 400, 300);
    e.teleportTimer = c.timer;
    // The renderer remembers beam progress between draws. Without this reset, the jump from one
    // case's timer to the next would be read as a single beam running on.
    ResetEntityRenderState();
    const std::vector<std::string> lines = TraceSpriteCalls([] { DrawHeroine(0); });
    EXPECT_EQ(Count(lines, "DrawImageRotated"), c.bodies);
    EXPECT_EQ(Count(lines, "DrawImageStretched"), c.columns);
    if (c.cyan >= 0) {
      EXPECT_EQ(Count(lines, "blend=2," + std::to_string(c.cyan) + " colour=0,255,255"), 1);
    } else {
      EXPECT_EQ(Count(lines, "colour=0,255,255"), 0);
    }
    EXPECT_EQ(e.teleportTimer, c.timerAfter);
    // The value is written in any draw that finds the timer running, even the one at 176 that ends
    // the beam.
    EXPECT_EQ(e.godMode, c.timer > 0 ? -30 : 0);
  }
}

TEST_F(EntityDrawing, TheColumnAt65IsSixteenWideForSizesUpTo182) {
  for (double size : {64.0, 182.0, 200.0}) {
    SCOPED_TRACE(size);
    EntityRecord& e = Place(0, 1, 400, 300);
    e.spriteSize = size;
    e.teleportTimer = 65;
    const std::vector<std::string> lines = TraceSpriteCalls([] { DrawHeroine(0); });
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    for (const std::string& line : lines)
      std::sscanf(line.c_str(), "DrawImageStretched %d %d %d %d", &x1, &y1, &x2, &y2);
    // The width is the size less 166, but at least 16: sizes 64 and 182 both give 16, while 200
    // gives 34. The column is centred on the entity, starts 166 above it and reaches down by its
    // full size, so for size 64 it is 230 high.
    const int width = size <= 182 ? 16 : static_cast<int>(size - 166);
    EXPECT_EQ(x2 - x1, width);
    EXPECT_EQ(x1, 400 - width / 2);
    EXPECT_EQ(y1, 300 - 166);
    EXPECT_EQ(y2 - y1, static_cast<int>(size + 166));
  }
}

// At the midpoint, timer 120, a non-player entity is freed by setting its type to 0, unless a boss
// battle is on. Its position is not touched in either case, and a timer of 176 still ends the
// beam.
TEST_F(EntityDrawing, ABeamedEnemyLeavesOutsideABossBattle) {
  for (int battle : {0, 1}) {
    SCOPED_TRACE(battle);
    bossBattle = battle;
    EntityRecord& e = Place(9, 1234, 400, 300);
    e.teleportTimer = 120;
    ResetEntityRenderState();
    EXPECT_TRUE(DrawTeleportBeam(9, false));
    EXPECT_EQ(e.typeCode, battle ? 1234 : 0);
    EXPECT_EQ(e.x, 400);
    e.teleportTimer = 176;
    DrawTeleportBeam(9, false);
    EXPECT_EQ(e.teleportTimer, 0);
  }
}

// Draws the slot's beam with the timer going from `from` by `step` a drawn
// frame (the steps of a skip run between two draws) until the beam ends.
void DrawBeamFrom(int slot, int from, int step) {
  EntityRecord& e = entityTable[slot];
  e.teleportTimer = from;
  for (int draws = 0; draws < 400 && e.teleportTimer > 0; ++draws) {
    DrawTeleportBeam(slot, false);
    // The draw sets the timer to 0 when the beam is over. Adding the step then would start a new
    // beam, so a finished timer is left alone.
    if (e.teleportTimer > 0) e.teleportTimer += step;
  }
}

// What counts is that the beam was seen before its midpoint and then passed it. Steps of 50 draw
// 1, 51, 101 and 151, missing 120 itself, and the actor still leaves; one first seen at 164 never
// crossed the midpoint and stays. At x -9000 nothing is in view, yet the same rule holds.
TEST_F(EntityDrawing, AnActorPutIntoABeamsTailStaysWhereItStands) {
  struct Case {
    const char* name;
    int from;
    int step;
    double x;
    bool stays;
  };
  const Case cases[] = {
      {"put in at 164, every step drawn", 164, 1, 400, true},
      {"put in at 164, a skip's steps between draws", 164, 7, 400, true},
      {"put in at 164, off the screen", 164, 1, -9000, true},
      {"a beam from 1 drawn at 120", 1, 1, 400, false},
      {"a beam from 1, a skip's steps past 120", 1, 50, 400, false},
      {"a beam from 1 off the screen", 1, 3, -9000, false},
  };
  bossBattle = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetEntityRenderState();
    EntityRecord& e = Place(9, 1234, c.x, 300);
    DrawBeamFrom(9, c.from, c.step);
    EXPECT_EQ(e.typeCode, c.stays ? 1234 : 0);
    EXPECT_EQ(e.x, c.x) << "not moved";
  }
}

TEST_F(EntityDrawing, ASlotGivenToANewEntityForgetsTheBeamOfTheOldOne) {
  bossBattle = 0;
  ResetEntityRenderState();
  for (int slot = 1; slot < ENTITY_SLOTS; ++slot) entityTable[slot] = EntityRecord{};
  // Filling slots 4 to 8 leaves 9 as the first free one, so the spawn below must reuse the slot of
  // the old beam.
  for (int slot = 4; slot < 9; ++slot) Place(slot, 1099, 400, 300);
  // An old entity in slot 9 is seen beaming before its midpoint, then
  // freed by a scene before the beam got there.
  EntityRecord& old = Place(9, 1234, 400, 300);
  old.teleportTimer = 60;
  // One draw at timer 60 is enough for the renderer to note that slot 9 is in the first half of a
  // beam. The render state is deliberately not reset afterwards; the new entity in the slot has to
  // clear that memory.
  DrawTeleportBeam(9, false);
  old.typeCode = 0;
  // A visitor takes the slot and is put into the tail of a beam.
  ASSERT_EQ(SpawnEntity(1018, 500, 300, 4), 9);
  EntityRecord& visitor = entityTable[9];
  visitor.active = 1;
  DrawBeamFrom(9, 164, 1);
  EXPECT_EQ(visitor.typeCode, 1018) << "the old beam's midpoint is not the new one's";
  EXPECT_EQ(visitor.teleportTimer, 0);
}

// The area she leaves, with its own door 109 at column 3, row 3.
void StandInLeftArea() {
  // The area she leaves holds the same door code as the target, but at another place. If the
  // placement searched the old map, she would land at column 3, x 224, instead of column 20, x
  // 1312.
  std::memset(&areaMap, 0, sizeof areaMap);
  SetEventCell(3, 3, 109);
}

// A target area whose event plane holds door 109 at column 20, row 10; then
// the area she leaves is in memory.
void WriteTargetArea(int area) {
  // The map in memory serves as the draft for the file: it is filled, written out, and then
  // replaced by the area she leaves. Without that last step the target would already be loaded,
  // and a move that failed to load it could go unnoticed.
  std::memset(&areaMap, 0, sizeof areaMap);
  SetEventCell(20, 10, 109);
  ASSERT_EQ(WriteAreaMap(area), 1);
  StandInLeftArea();
}

// Steps the heroine's timer by step between drawn frames (drawing each value
// `repeat` times) until the beam ends or 400 draws passed.
int RunBeam(int step, int repeat, int* moves) {
  // The pointer is only added to, so the caller has to start it at 0. The limit of 400 draws ends
  // the loop if the beam never does.
  EntityRecord& e = entityTable[0];
  e.teleportTimer = 1;
  int draws = 0;
  while (draws < 400) {
    for (int r = 0; r < repeat; ++r) {
      const int before = warpTargetArea;
      DrawHeroine(0);
      // A move replaces the target area with the way back, so a change in this value during one
      // draw marks one move. Watching her position instead would miss a second move to the same
      // door.
      if (warpTargetArea != before) *moves += 1;
      draws += 1;
    }
    if (e.teleportTimer == 0) break;
    e.teleportTimer += step;
  }
  return draws;
}

TEST_F(EntityDrawing, TheBeamMovesTheHeroineAcrossAreasOnce) {
  // The midpoint at 120 is hit exactly only in some cases. Steps of two draw 119 and then 121, and
  // steps of six draw 115 and 121, later 175 and 181, passing the end as well. The repeated case
  // draws 120 twice, which must not move her twice.
  struct Case {
    const char* name;
    int step;
    int repeat;
  };
  const Case cases[] = {
      {"every step drawn", 1, 1}, {"two steps a frame", 2, 1}, {"three steps a frame", 3, 1},
      {"six steps a frame (past 120 and 176)", 6, 1}, {"every value drawn twice", 1, 2},
  };
  WriteTargetArea(2);  // the same target for every case
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case left the target area in memory, so the old map is put back before the next
    // beam.
    StandInLeftArea();
    currentArea = 8;
    warpDoorCode = 109;
    // The stored target is the area number plus one: 3 leads to area 2, and after leaving area 8
    // the way back is stored as 9.
    warpTargetArea = 3;
    roomResetTime = 50;
    eventId = 0;
    Place(0, 1, 100, 100);
    // This enemy is there to show the room reset: its slot must be free after the move.
    Place(5, 1099, 500, 100);
    ResetEntityRenderState();
    int moves = 0;
    RunBeam(c.step, c.repeat, &moves);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(currentArea, 2);
    EXPECT_EQ(warpTargetArea, 9) << "the way back";
    EXPECT_EQ(entityTable[0].x, 20 * 64 + 32);
    EXPECT_EQ(entityTable[0].y, 10 * 64 + 64);
    EXPECT_EQ(entityTable[0].teleportTimer, 0) << "the beam ended";
    EXPECT_EQ(entityTable[5].typeCode, 0) << "the room was reset";
    EXPECT_EQ(roomResetTime, 0);
  }
}

// The stored target of 3 would lead to area 2, but event 330 overrides it and takes her to area 5.
// The door is still looked up by its code in the area loaded, so she arrives at column 20 as
// before.
TEST_F(EntityDrawing, Event330BeamsIntoTheTown) {
  WriteTargetArea(5);
  eventId = 330;
  warpDoorCode = 109;
  warpTargetArea = 3;
  Place(0, 1, 100, 100).teleportTimer = 120;
  DrawHeroine(0);
  EXPECT_EQ(currentArea, 5);
  EXPECT_EQ(warpTargetArea, 9);
  EXPECT_EQ(entityTable[0].x, 20 * 64 + 32);
}

// ---- the warp placement ----

TEST_F(EntityDrawing, WarpPlacementRules) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    double x, y;
    int facing;
    int bgmTimer;
  };
  // A door cell puts her at its horizontal centre and lower edge, column x 64 + 32 and row x 64 +
  // 64, so column 3, row 5 gives 224 and 384. A bgmTimer of 0 means that no music change is
  // expected.
  const Case cases[] = {
      {"door 109", [] { warpDoorCode = 109; SetEventCell(3, 5, 109); }, 224, 384, 1, 0},
      {"door 208 arrives at 240 under its pair",
       [] {
         // Doors 208 and 240 lead to each other, and the cell above the arrival door tells pairs
         // apart: it holds 209 plus the warp target, so target 7 needs 216. The door with 217
         // above it belongs to target 8 and must be passed over.
         warpDoorCode = 208;
         warpTarget = 7;
         SetEventCell(4, 6, 240);
         SetEventCell(4, 5, 216);
         SetEventCell(6, 6, 240);  // another pair
         SetEventCell(6, 5, 217);
       },
       288, 448, 1, 0},
      {"the later column wins",
       [] {
         // Both columns hold a full match for target 0, so the result shows the search order:
         // column 9 overrides column 4. Within one column it is the other way round, as the next
         // case shows.
         warpDoorCode = 240;
         warpTarget = 0;
         for (int column : {4, 9}) {
           SetEventCell(column, 6, 208);
           SetEventCell(column, 5, 209);
         }
       },
       9 * 64 + 32, 448, 1, 0},
      {"the first row of a column wins",
       [] {
         warpDoorCode = 109;
         SetEventCell(4, 6, 109);
         SetEventCell(4, 9, 109);
       },
       288, 448, 1, 0},
      {"a marker, facing left",
       [] {
         // A negative target names a marker cell. She is put 128 to the side of its centre and
         // faces back towards it: cursor 0 places her on the right facing left, cursor 1 on the
         // left facing right. Her y is the cell's top less 128, 1280 - 128 = 1152.
         warpTarget = -230;
         warpMenuCursor = 0;
         SetEventCell(10, 20, 230);
       },
       672 + 128, 1152, 0, 0},
      {"a marker, facing right",
       [] {
         warpTarget = -230;
         warpMenuCursor = 1;
         SetEventCell(10, 20, 230);
       },
       672 - 128, 1152, 1, 0},
      {"marker 1016 lies further left",
       [] {
         warpTarget = -1016;
         warpMenuCursor = 1;
         SetEventCell(10, 20, 1016);
       },
       672 - 128 - 64, 1152, 1, 0},
      {"a warp point queues the room's music",
       [] {
         // A target from this range is looked for above a cell of 32, and she stands at that lower
         // cell. It is the one kind of arrival here that also starts the music switch timer, at
         // 320.
         warpTarget = 5003;
         SetEventCell(12, 8, 32);
         SetEventCell(12, 7, 5003);
       },
       12 * 64 + 32, 8 * 64 + 64, 1, 320},
      {"no match keeps the position", [] { warpDoorCode = 109; }, 100, 50, 1, 0},
      {"the lowest target cannot overflow", [] { warpTarget = INT_MIN; }, 100, 50, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The renderer is not involved here, so a case needs just an empty map, no target and a known
    // position. The cursor is set to 2, neither of the two values the marker cases use.
    std::memset(&areaMap, 0, sizeof areaMap);
    warpTarget = warpDoorCode = 0;
    warpMenuCursor = 2;
    bgmSwitchTimer = 0;
    queuedBgm = -7;
    Place(0, 1, 100, 50);
    c.setUp();
    PlaceAtWarpTarget(0);
    EXPECT_EQ(entityTable[0].x, c.x);
    EXPECT_EQ(entityTable[0].y, c.y);
    EXPECT_EQ(entityTable[0].facing, c.facing);
    EXPECT_EQ(bgmSwitchTimer, c.bgmTimer);
    if (c.bgmTimer) {
      EXPECT_EQ(queuedBgm, GetRoomMusicTrack());
    }
  }
}

// ---- the heroine ----

struct HeroineCase {
  // The starting lastStatus decides about the counter: if it equals the pose chosen, aFrame runs
  // on, otherwise it goes back to 0. An empty hammer text means that no selection from sheet 88
  // may appear.
  const char* name;
  std::function<void(EntityRecord&)> setUp;
  int status;
  int cell;
  int aFrameAfter;
  const char* hammer;  // the hammer's selection, "" none
  const char* hammerColour;
  int glowCopies;
};

// DrawHeroine chooses a status from motion, action and injury, takes the cell from the counter as
// it stood, and then restarts the counter if the status is new. The rise starting at aFrame 37
// shows this: it draws cell 22 and leaves 0 behind. Death goes before hurt, hurt before actions,
// and tier 1 and 2 actions before motion.
TEST_F(EntityDrawing, HeroinePosesCellsAndHammer) {
  WriteSheets({57, 88});
  auto moving = [](double xs, int aF, int last) {
    return [=](EntityRecord& e) {
      e.xSpeed = xs;
      e.aFrame = aF;
      e.lastStatus = last;
    };
  };
  auto acting = [](int atkF, int aF, int last) {
    return [=](EntityRecord& e) {
      e.atkF = atkF;
      e.aFrame = aF;
      e.lastStatus = last;
    };
  };
  const HeroineCase cases[] = {
      {"standing", acting(0, 5, 0), 0, 1, 5, "", "", 0},
      {"running at aFrame 4 shows cell 10", moving(2, 4, 1), 1, 10, 4, "", "", 0},
      {"running at aFrame 5 shows cell 11", moving(-2, 5, 1), 1, 11, 5, "", "", 0},
      {"a slide", [](EntityRecord& e) { e.xSpeed = 1; e.slideTimer = 3; e.lastStatus = 5; e.aFrame = 5; }, 5, 53,
       5, "", "", 0},
      {"a rise starting at aFrame 37 shows cell 22 once",
       [](EntityRecord& e) { e.ySpeed = -3; e.aFrame = 37; e.lastStatus = 0; }, 2, 22, 0, "", "", 0},
      {"a second jump", [](EntityRecord& e) { e.ySpeed = -3; e.jump = 99; e.lastStatus = 3; }, 3, 31, 0, "", "",
       0},
      {"a fall", [](EntityRecord& e) { e.ySpeed = 3; e.fallFrames = 2; e.lastStatus = 4; e.aFrame = 4; }, 4, 42, 4,
       "", "", 0},
      {"tier 1 over running", [](EntityRecord& e) { e.xSpeed = 2; e.atkF = 150; e.lastStatus = 6; e.aFrame = 10; },
       6, 62, 10, "", "", 0},
      {"type 1035 swings faster outside events",
       [](EntityRecord& e) { e.typeCode = 1035; e.atkF = 150; e.lastStatus = 6; e.aFrame = 10; }, 6, 63, 10, "", "",
       0},
      {"tier 2", acting(250, 3, 9), 9, 90, 3, "", "", 0},
      {"action 100 is a ground swing", acting(100, 2, 10), 10, 70, 2, "SelectSpriteSource slot=88 src=(0,0 64x64)",
       "colour=255,255,0", 0},
      {"action 200 keeps the motion pose", acting(200, 2, 0), 0, 0, 2, "", "", 0},
      {"action 16001 keeps the motion pose", acting(16001, 2, 0), 0, 0, 2, "", "", 0},
      {"status 20 at aFrame 18", acting(750, 18, 20), 20, 105, 18, "SelectSpriteSource slot=88 src=(320,640 64x64)",
       "colour=255,255,0", 0},
      {"status 20 at aFrame 22", acting(750, 22, 20), 20, 100, 22, "SelectSpriteSource slot=88 src=(448,640 64x64)",
       "colour=255,255,0", 0},
      {"status 20 at aFrame 25", acting(950, 25, 20), 20, 0, 25, "SelectSpriteSource slot=88 src=(512,640 64x64)",
       "colour=255,255,0", 0},
      {"status 20 at aFrame 28", acting(750, 28, 20), 20, 0, 28, "SelectSpriteSource slot=88 src=(576,640 64x64)",
       "colour=255,255,0", 0},
      {"status 22 after aFrame 100 rests the hammer", acting(1100, 103, 22), 22, 120, 103,
       "SelectSpriteSource slot=88 src=(0,768 64x64)", "colour=255,255,0", 0},
      {"status 32 from aFrame 12", acting(12050, 12, 32), 32, 206, 12,
       "SelectSpriteSource slot=88 src=(320,1024 64x64)", "colour=255,255,0", 0},
      {"item use", acting(16100, 2, 33), 33, 63, 2, "", "", 0},
      {"experience 600 at aFrame 1: no glow, untinted",
       [](EntityRecord& e) { e.atkF = 750; e.aFrame = 1; e.lastStatus = 20; saveRecord.hexp[0] = 600; }, 20, 100, 1,
       "SelectSpriteSource slot=88 src=(0,640 64x64)", "colour=255,255,255", 0},
      {"experience 600 at aFrame 20: nineteen glow copies, untinted",
       [](EntityRecord& e) { e.atkF = 750; e.aFrame = 20; e.lastStatus = 20; saveRecord.hexp[0] = 600; }, 20, 106 - 5,
       20, "SelectSpriteSource slot=88 src=(384,640 64x64)", "colour=255,255,255", 19},
      {"hurt over an action",
       [](EntityRecord& e) { e.atkF = 750; e.staggerTimer = 5; e.lastStatus = 7; }, 7, 80, 0, "", "", 0},
      {"hurt at the end of the stagger", [](EntityRecord& e) { e.staggerTimer = 3; e.lastStatus = 7; }, 7, 81, 0, "",
       "", 0},
      {"a knocked-out heroine is hurt until the game over",
       [](EntityRecord& e) { e.hp = 0; e.lastStatus = 7; gameOverTimer = 45; }, 7, 81, 0, "", "", 0},
      {"death over hurt, facing left",
       [](EntityRecord& e) { e.hp = 0; e.staggerTimer = 9; e.aFrame = 61; e.lastStatus = 31; gameOverTimer = 46; },
       31, 185, 61, "", "", 0},
  };
  for (const HeroineCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Some cases change these two globals from their set-up, and Place resets the record alone.
    // Left at 600, the experience would turn the later hammers from yellow to untinted.
    saveRecord.hexp[0] = 0;
    gameOverTimer = 0;
    EntityRecord& e = Place(0, 1, 400, 300);
    c.setUp(e);
    const std::vector<std::string> lines = TraceSpriteCalls([] { DrawHeroine(0); });
    EXPECT_EQ(e.status, c.status);
    EXPECT_EQ(e.lastStatus, c.status);
    EXPECT_EQ(drawCell, c.cell);
    EXPECT_EQ(hue, c.cell);
    EXPECT_EQ(e.aFrame, c.aFrameAfter);
    ASSERT_FALSE(lines.empty());
    // The cell becomes a source rectangle on a sheet ten cells wide: cell 62 is column 2 of row 6,
    // at 128 and 384. Type 1035 is cut from sheet 57, the others from 0.
    EXPECT_EQ(lines[0], "SelectSpriteSource slot=" + std::string(e.typeCode == 1035 ? "57" : "0") + " src=(" +
                            std::to_string(c.cell % 10 * 64) + "," + std::to_string(c.cell / 10 * 64) + " 64x64)");
    // Place sets facing to 1, so a 0 here was written by the draw routine itself.
    if (c.status == 31) {
      EXPECT_EQ(e.facing, 0);
    }
    int hammerAt = -1;
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].rfind("SelectSpriteSource slot=88", 0) == 0) hammerAt = static_cast<int>(i);
    if (*c.hammer == 0) {
      EXPECT_EQ(hammerAt, -1);
      continue;
    }
    ASSERT_GE(hammerAt, 0);
    EXPECT_EQ(lines[static_cast<std::size_t>(hammerAt)], c.hammer);
    // The glow copies, then the hammer itself, last of all.
    EXPECT_EQ(static_cast<int>(lines.size()) - hammerAt - 2, c.glowCopies);
    EXPECT_NE(lines.back().find("blend=0,255 " + std::string(c.hammerColour)), std::string::npos) << lines.back();
  }
}

// The spin of a tier-2 move and the dip of the 401..500 throw come, like the
// cell, from the counter before a new pose restarts it.
TEST_F(EntityDrawing, TheSpinAndDipUseTheCounterBeforeARestart) {
  struct Case {
    const char* name;
    int atkF, aFrame, lastStatus, facing;
    const char* body;  // the start of the body's draw
  };
  // The angles are multiples of 45 degrees: 90 at counter 3, 180 at 5 and 315 at 9, negated when
  // she faces left. The dip is twice the counter up to 8, so 3 moves her from 300 to 306 and 9 to
  // 308. Two rows share counter 5 but differ in lastStatus; equal results show that the restart
  // comes after the angle is taken.
  const Case cases[] = {
      {"a spin going on", 250, 5, 9, 1, "DrawImageRotated 400 300 32 32 1.0000 1.0000 3.1416 t=1 turn=1 "},
      {"a spin's first frame", 250, 5, 0, 1, "DrawImageRotated 400 300 32 32 1.0000 1.0000 3.1416 t=1 turn=1 "},
      {"a spin's first frame facing left", 250, 3, 1, 0,
       "DrawImageRotated 400 300 32 32 1.0000 1.0000 -1.5708 t=1 turn=0 "},
      {"a dip's first frame", 450, 3, 0, 1, "DrawImageRotated 400 306 32 32 1.0000 1.0000 1.5708 t=1 turn=1 "},
      {"a dip of at most 8", 450, 9, 15, 1, "DrawImageRotated 400 308 32 32 1.0000 1.0000 5.4978 t=1 turn=1 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntityRecord& e = Place(0, 1, 400, 300);
    e.atkF = c.atkF;
    e.aFrame = c.aFrame;
    e.lastStatus = c.lastStatus;
    e.facing = c.facing;
    const std::vector<std::string> lines = TraceSpriteCalls([] { DrawHeroine(0); });
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].rfind(c.body, 0), 0u) << lines[1];
  }
}

// Mode 3 counts as a scripted scene and mode 10 does not. The record is not placed again in
// between, so the second check also shows that the sheet field is rewritten on a draw and does not
// stay at 57.
TEST_F(EntityDrawing, TheHeroineTakesSheet57OnlyInScriptedScenes) {
  WriteSheets({57});
  Place(0, 1, 400, 300);
  autoTalkMode = 3;
  EXPECT_EQ(TraceSpriteCalls([] { DrawHeroine(0); })[0], "SelectSpriteSource slot=57 src=(0,0 64x64)");
  EXPECT_EQ(entityTable[0].sheet, 57);
  autoTalkMode = 10;
  EXPECT_EQ(TraceSpriteCalls([] { DrawHeroine(0); })[0], "SelectSpriteSource slot=0 src=(0,0 64x64)");
  EXPECT_EQ(entityTable[0].sheet, 0);
}

TEST_F(EntityDrawing, TheStatus22HammerJittersBeforeItsGlow) {
  WriteSheets({88});
  EntityRecord& e = Place(0, 1, 400, 300);
  e.atkF = 1100;
  e.aFrame = 30;
  e.lastStatus = 22;
  e.facing = 0;
  // A single result is queued and it must reach the jitter. If the glow copies drew a random
  // number first, they would use it up and the hammer would not sit at 298.
  QueueRandomIntResult(-2);
  const std::vector<std::string> lines = TraceSpriteCalls([] { DrawHeroine(0); });
  // Offset trunc(30 x 0.13333) = 3, negated when facing left; 2 pixels up.
  EXPECT_EQ(lines.back().rfind("DrawImageRotated 397 298 ", 0), 0u) << lines.back();
  EXPECT_NE(lines.back().find("colour=255,255,0"), std::string::npos);
}

// ---- the reference picture ----

// The heroine running, mid-swing with her glow, and in the beam column, on
// the demo sheets.
TEST(EntityDrawingReference, TheHeroineMatchesTheReference) {
  // This test stands outside the fixture because it needs the real demo sheets, not the plain
  // ones. The working directory is moved into the copied data before anything is drawn, since
  // pictures are opened by relative path.
  ScratchFolder folder;
  ASSERT_TRUE(CopyDemoData(folder.path() + "/demo"));
  ASSERT_EQ(chdir((folder.path() + "/demo").c_str()), 0);
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  ForgetGraphicSlots();
  // Without the fixture's SetUp, the play state, the render memory, the tint and the frame
  // counters have to be put in order here, or an earlier test could change the picture.
  StartCleanPlayState();
  ResetEntityRenderState();
  for (int& channel : entityTint) channel = 255;
  frame = sFrame = 0;
  gameOverTimer = 0;
  // Experience of 900 lets the swing show its glow, which at aFrame 12 has already begun.
  saveRecord.hexp[0] = 900;
  // The three figures take player slots 0, 1 and 2, all on layer 0, so a single dispatcher call
  // draws them. They are 128 in size, twice a cell, so that their shapes survive the shrinking by
  // eight.
  EntityRecord& runner = Place(0, 1, 200, 360);
  runner.xSpeed = 3;
  runner.aFrame = 9;
  runner.lastStatus = 1;
  runner.spriteSize = 128;
  EntityRecord& swinger = Place(1, 1, 600, 360);
  swinger.atkF = 750;
  swinger.aFrame = 12;
  swinger.lastStatus = 20;
  swinger.spriteSize = 128;
  EntityRecord& beamed = Place(2, 1, 1000, 500);
  // A timer of 100 lies between 65 and 171, where the column stands alone without the body.
  beamed.teleportTimer = 100;
  beamed.spriteSize = 128;
  SetClearColour(40, 40, 60);
  ClearRenderTarget();
  DrawEntityLayer(0);
  // The picture is compared at an eighth of its size, 160 by 90, which evens out differences in
  // single pixels.
  ExpectLikeReferencePicture("entity_drawing/heroine", 1280 / 8, 720 / 8, ShrinkBackBuffer(1280, 720, 8));
}

}  // namespace
