// The per-type draw routines of enemies, the routines with their own drawing,
// the characters, the layered bodies and townsfolk, the props and the small
// special entities: the poses and cells they choose, the state they change
// while drawing, and the kit's trace of what they select and draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "effect_behaviours/effect_behaviours.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entity_render/draw_routines.h"
#include "entity_render/entity_render.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "kit/kit.h"
#include "picture_files.h"
#include "play_state.h"
#include "resources/area_map.h"
#include "resources/graphic_slots.h"
#include "resources/npc_looks.h"
#include "resources/save_files.h"
#include "test_support.h"
#include "world/world.h"

namespace {

// The slot most tests put their subject in. It is a namespace-scope constant, so the captureless
// lambdas handed to TraceSpriteCalls can use it. Slot 0 is left to the heroine.
constexpr int kSlot = 5;

// Overwrites the whole record without going through SpawnEntity, so every field not set here is at
// its default. The returned reference points into entityTable: placing something in the same slot
// again also changes what an earlier reference sees.
EntityRecord& Place(int slot, int type, double x, double y) {
  EntityRecord& e = entityTable[slot];
  e = EntityRecord{};
  e.typeCode = type;
  e.hp = 10;
  e.active = 1;
  e.x = x;
  e.y = y;
  e.spriteSize = 64;
  e.trailLength = -1;  // only the routine draws
  return e;
}

// Builds the exact text the kit's trace writes for a source selection. Tests compare it for
// equality or search for it inside a line, so spacing and order must match the trace. The 34 fixed
// characters and five numbers of at most 11 characters fit the buffer with the terminator.
std::string Selection(int slot, int x, int y, int w, int h) {
  char text[96];
  std::snprintf(text, sizeof text, "SelectSpriteSource slot=%d src=(%d,%d %dx%d)", slot, x, y, w, h);
  return text;
}
// For sheets of 64-pixel cells, ten to a row. Cell 46 is column 6 of row 4, so its source starts
// at (384,256).
std::string CellOf(int slot, int cell) { return Selection(slot, cell % 10 * 64, cell / 10 * 64, 64, 64); }

// Counts lines that contain the text, not occurrences, so a line holding it twice still adds one.
int Count(const std::vector<std::string>& lines, const std::string& part) {
  int n = 0;
  for (const std::string& line : lines) n += line.find(part) != std::string::npos ? 1 : 0;
  return n;
}

// The graphic slot each draw of the trace took its picture from.
std::vector<int> DrawnSlots(const std::vector<std::string>& lines) {
  std::vector<int> slots;
  // A draw that comes before any selection is reported as slot -1.
  int selected = -1;
  for (const std::string& line : lines) {
    // On a line that is not a selection sscanf stores nothing, so selected keeps the last slot and
    // several draws in a row all report it.
    std::sscanf(line.c_str(), "SelectSpriteSource slot=%d", &selected);
    // Only the start of the line is compared, which takes in DrawImageRotated and
    // DrawImageStretched as well.
    if (line.rfind("DrawImage", 0) == 0) slots.push_back(selected);
  }
  return slots;
}

// The text a sprite font drew from its slot (each glyph drawn copies times).
std::string TextOf(const std::vector<std::string>& lines, int fontSlot, int copies) {
  std::string text;
  int seen = 0;
  for (const std::string& line : lines) {
    int slot = 0, x = 0, y = 0;
    // The line must yield all three numbers before slot is looked at. Lines of other kinds and
    // selections from other sheets do not advance the glyph count.
    if (std::sscanf(line.c_str(), "SelectSpriteSource slot=%d src=(%d,%d", &slot, &x, &y) != 3 || slot != fontSlot)
      continue;
    // The font sheet has eight 64-pixel glyphs to a row, starting at the space character. A source
    // at (192,384) is 32 + 3 + 8 x 6 = 83, the letter S. Keeping one selection in every group of
    // copies works only while the copies of a glyph directly follow one another.
    if (++seen % copies == 0) text += static_cast<char>(32 + x / 64 + 8 * (y / 64));
  }
  return text;
}

// Gives each test a headless kit, an empty scratch folder for sheets and cleared global tables.
// The entities, effects, counters and tint are globals that the draw routines read and change, so
// without this a result would depend on the test that ran before.
class EntityRoutines : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test draws without a
    // working kit.
    ASSERT_TRUE(kit_.ok());
    ForgetGraphicSlots();
    ResetEntityRenderState();
    StartCleanPlayState();
    frame = sFrame = 0;
    gameOverTimer = 0;
    bgCaptureRequest = 0;
    for (int& channel : entityTint) channel = 255;
    for (int slot = 0; slot < ENTITY_SLOTS; ++slot) entityTable[slot] = EntityRecord{};
    for (int slot = 0; slot < EFFECT_SLOTS; ++slot) effectTable[slot] = EffectRecord{};
    // The effect table was just overwritten directly, so the index kept over its slots has to be
    // dropped with it. The 1146 test repeats this pair of steps for each row.
    InvalidateEffectSlotIndex();
    SetKitTrace(true);
  }
  void TearDown() override {
    SetKitTrace(false);
    // Queued random results are global. One left over would be handed to the next test's first
    // random draw.
    ClearRandomIntQueue();
  }
  // Each entry is a graphic slot with the width and height of its picture. The assertion sits in a
  // helper, so a failure is reported but returns only from here, not from the calling test.
  void Sheets(std::initializer_list<ScratchFolder::Sheet> sheets) { ASSERT_TRUE(folder_.WritePlainSheets(sheets)); }

  // Declared before the kit, so the folder is created first and destroyed last.
  ScratchFolder folder_;
  HeadlessKit kit_;
};

// ---- enemies ----

struct EnemyCase {
  // setUp prepares a freshly placed record; cell and status are what one draw must leave behind.
  // The status is checked in lastStatus too, since the next draw compares its pose with that one.
  const char* name;
  int type;
  std::function<void(EntityRecord&)> setUp;
  int cell;
  int status;
  int aFrameAfter;  // INT_MIN: not checked
  int atkFAfter;    // INT_MIN: not checked
};

TEST_F(EntityRoutines, EnemiesChooseTheirPoseAndCell) {
  // Returns a setUp function that holds the three numbers by value, as they must outlive this
  // call. lastStatus matters: when it equals the pose that atkF selects, the counter goes on, and
  // when it differs most types restart it. That is why 1106 with lastStatus 0 drops from aF 30 to
  // 0, while 1116 keeps its 30.
  auto at = [](int atkF, int aF, int lastStatus) {
    return [=](EntityRecord& e) {
      e.atkF = atkF;
      e.aFrame = aF;
      e.lastStatus = lastStatus;
    };
  };
  constexpr int kAny = INT_MIN;
  // The 1112 rows fit a cell every 4 frames counted from 150: aF 24 is 150 + 6 = 156 and aF 48 is
  // 162, and the expected cell is what that one is then replaced by. In the 1124 rows the draw
  // itself adds the extra count, so aF 10 leaves as 11, and a restarted 50 leaves as 1.
  const EnemyCase cases[] = {
      {"1099 flickers between two cells (aF 0)", 1099, at(0, 0, 0), 66, 0, 0, kAny},
      {"1099 flickers between two cells (aF 1)", 1099, at(0, 1, 0), 67, 0, 1, kAny},
      {"1099 attack from aF 6", 1099, at(150, 6, 15), 86, 15, 6, kAny},
      {"1099 attack from aF 11", 1099, at(150, 11, 15), 79, 15, 11, kAny},
      {"1112 loop: 156 shows 155", 1112, at(250, 24, 16), 155, 16, 24, kAny},
      {"1112 loop: 159 shows 156", 1112, at(250, 36, 16), 156, 16, 36, kAny},
      {"1112 loop: 161 shows 158", 1112, at(250, 44, 16), 158, 16, 44, kAny},
      {"1112 loop: 162 shows 159 and restarts", 1112, at(250, 48, 16), 159, 16, 0, kAny},
      {"1144 at aF 20 still bows", 1144, at(250, 20, 16), 10, 16, 20, 250},
      {"1144 at aF 21 ends its action", 1144, at(250, 21, 16), 10, 16, 21, 0},
      {"1144 variant 1 is 30 cells on",
       1144,
       [&](EntityRecord& e) {
         // Runs the shared preparation at once and then sets the variant. The row above gives cell
         // 10 for variant 0, so variant 1 must give 10 + 30 = 40.
         at(250, 21, 16)(e);
         e.id = 1;
       },
       40, 16, 21, 0},
      {"1148 u 0 shows 58", 1148, at(0, 0, 0), 58, 0, 0, kAny},
      {"1148 u 10 shows 56", 1148, at(0, 11, 0), 56, 0, 11, kAny},
      {"1148 u 16 shows 57", 1148, at(0, 18, 0), 57, 0, 18, kAny},
      {"1148 u 65 shows 58", 1148, at(0, 70, 0), 58, 0, 70, kAny},
      {"no reset: 1116 keeps counting into its attack", 1116, at(150, 30, 0), 126, 15, 30, kAny},
      {"1106 restarts on its attack", 1106, at(150, 30, 0), 26, 15, 0, kAny},
      {"1124 wind-up runs at double speed", 1124, at(250, 10, 16), 22, 16, 11, kAny},
      {"1124 past the wind-up counts once", 1124, at(250, 20, 16), 25, 16, 20, kAny},
      {"1124 new charge starts at double speed", 1124, at(250, 50, 0), 20, 16, 1, kAny},
      {"1124 release folds 23 to 26", 1124, at(550, 40, 6), 26, 6, 40, kAny},
      {"1111 is drawn by the 1096 routine 110 on", 1111,
       [](EntityRecord& e) { e.staggerTimer = 3; }, 121, 7, 0, kAny},
      {"1105 attack cell lies outside the sheet", 1105, at(150, 0, 15), -17, 15, 0, kAny},
      {"1114 variant 1 adds 40", 1114,
       [&](EntityRecord& e) {
         at(150, 10, 15)(e);
         e.id = 1;
       },
       62, 15, 10, kAny},
      {"1114 negative variant adds nothing", 1114,
       [&](EntityRecord& e) {
         // Same frame as the row above, where variant 1 gave 22 + 40 = 62. A plain multiplication
         // would take variant -5 far below zero, so only positive variants may shift the cell.
         at(150, 10, 15)(e);
         e.id = -5;
       },
       22, 15, 10, kAny},
      {"1134 second layer is the last cell", 1134, at(0, 8, 0), 6, 0, 8, kAny},
      {"1154 variant far out of range stays outside the sheet", 1154,
       [](EntityRecord& e) { e.id = INT_MAX; }, -1, 0, 0, kAny},
  };
  for (const EnemyCase& c : cases) {
    SCOPED_TRACE(c.name);
    EntityRecord& e = Place(kSlot, c.type, 300, 300);
    c.setUp(e);
    // Goes through the dispatcher instead of a single routine, so a row also covers which routine
    // serves the type. No sheets are written in this test: the cell and the counters have to be
    // right even with no picture to draw.
    DrawEntityLayer(0);
    EXPECT_EQ(drawCell, c.cell);
    EXPECT_EQ(e.trailCell[0], c.cell) << "the dispatcher records the routine's cell";
    EXPECT_EQ(e.status, c.status);
    EXPECT_EQ(e.lastStatus, c.status);
    if (c.aFrameAfter != kAny) {
      EXPECT_EQ(e.aFrame, c.aFrameAfter);
    }
    if (c.atkFAfter != kAny) {
      EXPECT_EQ(e.atkF, c.atkFAfter);
    }
  }
}

TEST_F(EntityRoutines, Enemy1137HangsFromItsThreadOnceAlive) {
  Sheets({{105, 640, 640}});
  // The palette picture the thread is cut from is a boot picture outside the slot table.
  folder_.Write("pack/gfx/sys/box.png", EncodePngBytes(128, 64, std::vector<std::uint8_t>(128 * 64 * 4, 255)));
  // The thread's 16x16 source at (80,0) lies inside this 128x64 picture. The slot's state is then
  // set by hand so that drawing treats the picture as ready.
  LoadGraphicSlot(1, "%s", "pack/gfx/sys/box.png");
  graphicSlotState[1] = SLOT_LOADED;
  EntityRecord& e = Place(kSlot, 1137, 300, 400);
  e.time = 1;
  EXPECT_EQ(Count(TraceSpriteCalls([] { DrawType1137(kSlot); }), "DrawImage"), 0) << "not yet alive";
  e.time = 2;
  const std::vector<std::string> lines = TraceSpriteCalls([] { DrawType1137(kSlot); });
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], Selection(1, 80, 0, 16, 16));
  // The thread is a strip from x 299 to 302 that ends at the creature's own y of 400 and starts
  // 768 pixels higher, at -368. Only the start of the line is compared, which leaves its remaining
  // fields open.
  EXPECT_EQ(lines[1].rfind("DrawImageStretched 299 -368 302 400 t=0 blend=2,160", 0), 0u) << lines[1];
  // The body is selected after the thread and so covers its lower end.
  EXPECT_EQ(lines[2], CellOf(105, 90));
  e.defeat = 1;
  EXPECT_EQ(Count(TraceSpriteCalls([] { DrawType1137(kSlot); }), Selection(1, 80, 0, 16, 16)), 0)
      << "a defeated one has no thread";
}

// Type 1146 takes its colour by variant before the sparks take their angles,
// and the standard step's random flicker comes last.
TEST_F(EntityRoutines, Enemy1146FlickersInItsColourWithSparks) {
  Sheets({{192, 640, 640}});
  BuildRainbowTable();
  struct Case {
    int id;
    bool frozen;
    // Must be listed in the order in which the routine asks: the random colour channels, then two
    // spark angles unless the world is held, then the flicker's strength. Variant 1 draws two
    // channels, variant 3 all three and variant 0 none.
    std::vector<int> draws;  // queued RandomInt results
    int r, g, b;
    int sparks;
  };
  sFrame = 10;
  // The rainbow row moves on by nine a frame, so sFrame 10 reads row 90. The costume test below
  // reads row 27 at sFrame 3 for the same reason.
  const double* rainbow = rainbowTable[90];
  const Case cases[] = {
      {1, false, {200, 201, 10, 20, 99}, 0, 200, 201, 2},
      {1, true, {200, 201, 99}, 0, 200, 201, 0},
      {2, false, {170, 180, 30, 40, 99}, 170, 180, 0, 2},
      {3, false, {5, 170, 60, 30, 40, 99}, 5, 170, 60, 2},
      {0, true, {99}, TruncToInt(255 - rainbow[0]), TruncToInt(255 - rainbow[1]), TruncToInt(255 - rainbow[2]), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id * 10 + c.frozen);
    // Emptied for each row so that the two sparks land in effect slots 0 and 1, where the checks
    // below read them.
    for (int slot = 0; slot < EFFECT_SLOTS; ++slot) effectTable[slot] = EffectRecord{};
    InvalidateEffectSlotIndex();
    worldHeld = c.frozen ? 1 : 0;
    EntityRecord& e = Place(kSlot, 1146, 300, 300);
    e.id = c.id;
    ClearRandomIntQueue();
    for (int draw : c.draws) QueueRandomIntResult(draw);
    const std::vector<std::string> lines = TraceSpriteCalls([] { DrawEntityLayer(0); });
    // An empty queue shows that no expected random draw was skipped. One missing draw would shift
    // every later value into the wrong role.
    EXPECT_EQ(QueuedRandomIntResults(), 0);
    EXPECT_EQ(e.aiValues[10], c.r);
    EXPECT_EQ(e.aiValues[11], c.g);
    EXPECT_EQ(e.aiValues[12], c.b);
    EXPECT_EQ(CountEffectsOfType(21), c.sparks);
    if (c.sparks == 2) {
      // Counted from the end, because the number of colour draws varies by variant while the last
      // three entries are the two angles and the flicker. For {200, 201, 10, 20, 99} these are 10
      // and 20.
      EXPECT_EQ(effectTable[0].angle, c.draws[c.draws.size() - 3]);
      EXPECT_EQ(effectTable[1].angle, c.draws[c.draws.size() - 2]);
      EXPECT_EQ(effectTable[0].pattern, 333331);
      EXPECT_EQ(effectTable[0].paramE, c.b);
    }
    char flicker[64];
    std::snprintf(flicker, sizeof flicker, "blend=13,99 colour=%d,%d,%d", c.r, c.g, c.b);
    EXPECT_EQ(Count(lines, flicker), 1);
  }
  worldHeld = 0;
}

// ---- routines with their own drawing ----

TEST_F(EntityRoutines, TheCubeTakesItsCellBySlotVariantAndCounter) {
  Sheets({{110, 1280, 768}, {102, 256, 256}});
  // Slot 4 instead of the usual one, because the slot number takes part in choosing the cell and
  // the expected 20 holds for this slot.
  EntityRecord& e = Place(4, 1140, 300, 300);
  e.id = 1;
  e.aFrame = 10;
  e.spriteSize = 96;
  const std::vector<std::string> lines = TraceSpriteCalls([] { DrawEntityLayer(0); });
  EXPECT_EQ(drawCell, 20);
  ASSERT_FALSE(lines.empty());
  // The cube's sheet has 128-pixel cells, ten across its 1280 pixels, so cell 20 begins row 2 at
  // (0,256).
  EXPECT_EQ(lines[0], Selection(110, 0, 256, 128, 128));
  EXPECT_EQ(Count(lines, "colour=157,234,162"), 3) << "body, rim and glow in the colour of variant 1";
  EXPECT_EQ(e.sheet, 110);
}

TEST_F(EntityRoutines, TheTrainingTargetRunsItsChallengeAndShowsTheScore) {
  // The fonts just tall enough for the digits and the seconds' "S".
  Sheets({{96, 640, 640}, {8, 1024, 256}, {7, 512, 448}, {38, 512, 256}});
  EntityRecord& heroine = Place(0, 1, 100, 300);
  EntityRecord& e = Place(kSlot, 1128, 300, 300);
  e.aiValues[4] = 1;
  // One more than ten seconds' worth of frames. The draw itself counts down before it shows the
  // time, so 601 becomes 600, and 600 frames at 60 a second read 10.000.
  e.aiValues[5] = 601;
  e.damageTotal = 1234;
  saveRecord.sandbagBest = 999;
  sFrame = 20;
  std::vector<std::string> lines = TraceSpriteCalls([] { DrawType1128(kSlot); });
  EXPECT_EQ(e.aiValues[5], 600);
  EXPECT_EQ(hudBarStackY, 101);
  EXPECT_EQ(Count(lines, Selection(8, 859, 121, 101, 17)), 2) << "the bar, and its glow";
  // The 101-pixel source is stretched threefold: 3 x 101 = 303, and 1260 - 303 = 957.
  EXPECT_EQ(Count(lines, "DrawImageStretched 957 50 1260 101"), 2) << "303 pixels ending at 1260";
  // Each glyph of the time is selected nine times in a row, while the score font below selects it
  // once.
  EXPECT_EQ(TextOf(lines, 7, 9), "10.000S");
  // Two five-digit numbers with leading zeros: the best of 999 and then the current total of 1234.
  EXPECT_EQ(TextOf(lines, 38, 1), "0099901234");

  // Time runs out while she is still swinging: input stays locked, nothing recorded.
  e.aiValues[5] = 1;
  heroine.atkF = 5;
  // Zeroed before each draw so that the 10 found afterwards must have been written by that draw.
  inputLockFrames = 0;
  DrawType1128(kSlot);
  EXPECT_EQ(e.aiValues[5], 0);
  EXPECT_EQ(inputLockFrames, 10);
  EXPECT_EQ(e.aiValues[6], 0);
  inputLockFrames = 0;
  heroine.atkF = 0;
  DrawType1128(kSlot);
  EXPECT_EQ(inputLockFrames, 10) << "renewed every frame while the challenge stays on";
  EXPECT_EQ(e.aiValues[6], 10001) << "recorded on her first idle frame, a new best";
  // The total of 1234 beats the stored 999, and drawing alone writes it into the save record.
  EXPECT_EQ(saveRecord.sandbagBest, 1234);
  EXPECT_EQ(e.intangibleTimer, 999);
  // The new best blinks: hidden on the first 20 frames of every 40.
  sFrame = 40;
  lines = TraceSpriteCalls([] { DrawType1128(kSlot); });
  EXPECT_EQ(Count(lines, Selection(8, 758, 96, 202, 7)), 0);
  EXPECT_EQ(Count(lines, Selection(8, 884, 96, 76, 7)), 0);
  // 60 is 20 frames into the second cycle of 40, the first frame on which the two labels show
  // again.
  sFrame = 60;
  lines = TraceSpriteCalls([] { DrawType1128(kSlot); });
  EXPECT_EQ(Count(lines, Selection(8, 758, 96, 202, 7)), 1);
  EXPECT_EQ(Count(lines, Selection(8, 884, 96, 76, 7)), 1);
}

TEST_F(EntityRoutines, TheWingedCreaturesRingClosesIn) {
  Sheets({{5, 320, 128}, {157, 640, 640}});
  EntityRecord& e = Place(kSlot, 1014, 300, 300);
  // A value the routine would replace if it did its usual pose bookkeeping, so finding it
  // unchanged after the hidden draw proves that it returned early.
  e.status = 3;
  e.shoot = 301;
  EXPECT_TRUE(TraceSpriteCalls([] { DrawType1014(kSlot); }).empty()) << "hidden until it shows itself";
  EXPECT_EQ(e.status, 3) << "and no bookkeeping either";
  e.aiValues[5] = 1;
  std::vector<std::string> lines = TraceSpriteCalls([] { DrawType1014(kSlot); });
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], Selection(5, 124, 93, 31, 31));
  EXPECT_EQ(lines[1].rfind("DrawImageRotated 378 300 ", 0), 0u) << lines[1] << ": 78 pixels out";
  // One selection for each dot of the ring. The second draw, later in the attack, expects the same
  // 92, so the ring closes in without losing dots.
  EXPECT_EQ(Count(lines, Selection(5, 124, 93, 31, 31)), 92);
  e.shoot = 358;
  lines = TraceSpriteCalls([] { DrawType1014(kSlot); });
  EXPECT_EQ(Count(lines, Selection(5, 124, 93, 31, 31)), 92) << "every dot takes its random scale";
  EXPECT_EQ(Count(lines, "blend=2,255"), 2) << "two orbs left";
  EXPECT_EQ(hue, 1);
}

// ---- characters ----

TEST_F(EntityRoutines, CharactersPoseLikeTheHeroine) {
  // Each sheet just tall enough for the rows the cases draw from.
  Sheets({{19, 640, 384}, {88, 640, 384}, {40, 640, 448}, {113, 640, 256}});
  struct Case {
    const char* name;
    int type;
    int atkF;
    int aF;
    int lastStatus;
    double xSpeed;
    int cell;
    // The hammer's pictures lie in the row at y 320 of sheet 88, 64 pixels apart, so column 5 is
    // the source at (320,320).
    int hammerColumn;  // -1: no hammer
    int atkFAfter;
  };
  const Case cases[] = {
      {"1013 at 1230 keeps its running pose", 1013, 1230, 0, 1, 2, 10, -1, 1230},
      {"1013 swing at aF 10", 1013, 650, 10, 20, 0, 52, 2, 650},
      {"1013 swing at aF 16", 1013, 650, 16, 20, 0, 53, 5, 650},
      {"1013 swing at aF 17", 1013, 650, 17, 20, 0, 53, 5, 650},
      {"1013 swing at aF 18 puts the hammer away", 1013, 650, 18, 20, 0, 53, -1, 650},
      {"1013 combo string 1265 is pose 28", 1013, 1265, 0, 28, 0, 46, -1, 1265},
      {"1039 throw at aF 11", 1039, 250, 11, 6, 0, 31, -1, 250},
      {"1039 throw at aF 15", 1039, 250, 15, 6, 0, 30, -1, 250},
      {"1039 throw ends at aF 16", 1039, 250, 16, 6, 0, 30, -1, 0},
      {"1009 slash aF 2", 1009, 550, 2, 15, 0, 51, -1, 550},
      {"1009 slash aF 3", 1009, 550, 3, 15, 0, 50, -1, 550},
      {"1009 slash aF 6", 1009, 550, 6, 15, 0, 53, -1, 550},
      {"1015 uses the 1009 routine", 1015, 750, 2, 17, 0, 60, -1, 750},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntityRecord& e = Place(kSlot, c.type, 300, 300);
    e.atkF = c.atkF;
    e.aFrame = c.aF;
    // Set to the pose that atkF leads to. Otherwise the pose would count as new, and the counter
    // given in the row could start over before the cell is chosen.
    e.lastStatus = c.lastStatus;
    e.xSpeed = c.xSpeed;
    const std::vector<std::string> lines = TraceSpriteCalls([] { DrawEntityLayer(0); });
    EXPECT_EQ(drawCell, c.cell);
    // The routine leaves the cell number in hue as well, so the two globals must agree.
    EXPECT_EQ(hue, c.cell);
    EXPECT_EQ(e.atkF, c.atkFAfter);
    if (c.hammerColumn >= 0) {
      EXPECT_EQ(Count(lines, Selection(88, 64 * c.hammerColumn, 320, 64, 64)), 1);
      const std::vector<int> drawn = DrawnSlots(lines);
      // Searches from the end, so each iterator stands on the last draw from its sheet. The
      // smaller reverse iterator is the later draw. If the hammer were never drawn, its search
      // would end at rend and the comparison would fail.
      const auto body = std::find(drawn.rbegin(), drawn.rend(), 19);
      const auto hammer = std::find(drawn.rbegin(), drawn.rend(), 88);
      EXPECT_TRUE(hammer < body) << "the hammer comes after the body";
    } else {
      EXPECT_EQ(Count(lines, "slot=88"), 0);
    }
  }
}

// ---- layered bodies and townsfolk ----

TEST_F(EntityRoutines, LayeredBodiesWearTheirCostumeOverTheBody) {
  // Each sheet just tall enough for the rows the cases draw from.
  Sheets({{65, 640, 320}, {63, 640, 896}, {64, 640, 320}, {66, 640, 512}, {67, 640, 448}, {106, 640, 64}});
  BuildRainbowTable();
  struct Case {
    const char* name;
    int type;
    int id;
    std::function<void(EntityRecord&)> setUp;
    int bodySheet;  // -1 none
    int body;
    int costumeSheet;
    int costume;
  };
  // A speed gives the walking pose, and lastStatus 1 marks it as already running, so the counter
  // is not restarted.
  auto walking = [](EntityRecord& e) {
    e.xSpeed = 2;
    e.lastStatus = 1;
  };
  auto spinning = [](int aF) {
    return [aF](EntityRecord& e) {
      e.atkF = 150;
      e.aFrame = aF;
      e.lastStatus = 15;
    };
  };
  // The walking rows share body cell 10, and the variant shifts only the costume. The numbers for
  // 1110 fit 30 cells a variant: 10 + 60 = 70 for variant 2 and 10 + 120 = 130 for variant 4.
  const Case cases[] = {
      {"1110 variant 2 walking", 1110, 2, walking, 65, 10, 63, 70},
      {"1110 variant 4 walking", 1110, 4, walking, 65, 10, 63, 130},
      {"1119 variant 2 is 50 on", 1119, 2, walking, 65, 10, 67, 60},
      {"1118 variant 2 is 60 on", 1118, 2, walking, 65, 10, 66, 70},
      {"1117 tilts its spin over body cells 20 on", 1117, 0,
       [](EntityRecord& e) {
         e.atkF = 150;
         e.lastStatus = 15;
       },
       65, 20, 64, 40},
      {"1118 spin turns from 42 (aF 11)", 1118, 0, spinning(11), 65, 42, 66, 42},
      {"1118 spin turns from 42 (aF 32)", 1118, 0, spinning(32), 65, 42, 66, 42},
      {"1118 spin at aF 27 shows 45 as 43", 1118, 0, spinning(27), 65, 43, 66, 43},
      {"1136 variant 4 cycles its costumes", 1136, 4,
       [](EntityRecord& e) { e.aliveFrames = 32; }, -1, 0, 106, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntityRecord& e = Place(kSlot, c.type, 300, 300);
    e.id = c.id;
    c.setUp(e);
    const std::vector<std::string> lines = TraceSpriteCalls([&] { DrawLayeredEnemy(kSlot, c.costumeSheet); });
    EXPECT_EQ(drawCell, c.costume);
    std::vector<int> expected = {c.costumeSheet};
    // With a body the order is body, costume and the body sheet once more, which is why the body's
    // cell is looked for twice and the costume's once.
    if (c.bodySheet >= 0) expected = {c.bodySheet, c.costumeSheet, c.bodySheet};
    std::vector<int> drawn = DrawnSlots(lines);
    // Only neighbouring repeats are merged, so a later return to the body sheet survives in the
    // list.
    drawn.erase(std::unique(drawn.begin(), drawn.end()), drawn.end());  // an outline may take several draws
    EXPECT_EQ(drawn, expected);
    if (c.bodySheet >= 0) {
      EXPECT_EQ(Count(lines, CellOf(65, c.body)), 2);
    }
    EXPECT_EQ(Count(lines, CellOf(c.costumeSheet, c.costume)), 1);
  }

  // The rainbow of 1136 variant 4 fades in over 31 frames and out as [17] reaches 50.
  EntityRecord& e = Place(kSlot, 1136, 300, 300);
  e.id = 4;
  e.aliveFrames = 31;
  sFrame = 3;
  const double* rainbow = rainbowTable[27];
  char colour[64];
  std::snprintf(colour, sizeof colour, "colour=%d,%d,%d", TruncToInt(255 - rainbow[0]),
                TruncToInt(255 - rainbow[1]), TruncToInt(255 - rainbow[2]));
  EXPECT_GE(Count(TraceSpriteCalls([] { DrawEntityLayer(0); }), colour), 1);
  e.aiValues[17] = 50;
  EXPECT_GE(Count(TraceSpriteCalls([] { DrawEntityLayer(0); }), "colour=0,0,0"), 1);

  // 1121's costume sheet is never filled: only the body shows.
  Place(kSlot, 1121, 300, 300);
  const std::vector<std::string> lines = TraceSpriteCalls([] { DrawEntityLayer(0); });
  // The empty costume slot is still selected once, but no draw may follow from it, or DrawnSlots
  // would report 69.
  EXPECT_EQ(Count(lines, "slot=69"), 1);
  const std::vector<int> drawn = DrawnSlots(lines);
  // Keeps the loop below from passing on an empty list.
  EXPECT_FALSE(drawn.empty());
  for (int slot : drawn) EXPECT_EQ(slot, 65);
}

TEST_F(EntityRoutines, TownsfolkAreDrawnLayerByLayer) {
  // Each sheet just tall enough for the rows the looks draw from.
  Sheets({{45, 640, 384}, {46, 640, 384}, {47, 640, 384}, {48, 640, 384}, {49, 640, 384}, {50, 640, 128},
          {65, 640, 128}, {67, 640, 448}});
  // Looks are stored by entity slot, so this entry belongs to the entity placed in the same slot.
  NpcLook& look = npcLooks[kSlot];
  look = NpcLook{1, 2, 1, 3, 2, 4, -1, 0, 1, -1, -1};
  EntityRecord& e = Place(kSlot, 1028, 300, 300);
  e.godMode = 5;
  // Here the pose argument -1 lets the entity's own state choose the pose. The preview call
  // further down passes 1 to force it.
  std::vector<std::string> lines = TraceSpriteCalls([] { DrawNpc(kSlot, 0, 0, -1, 1.0); });
  std::vector<int> selected;
  for (const std::string& line : lines) {
    int slot = 0;
    if (std::sscanf(line.c_str(), "SelectSpriteSource slot=%d", &slot) == 1) selected.push_back(slot);
  }
  EXPECT_EQ(selected, (std::vector<int>{50, 45, 47, 46, 49, 50, 45, 47, 46, 49})) << "five layers per pass";
  EXPECT_EQ(Count(lines, CellOf(47, 20)), 2) << "hair style 1";
  EXPECT_EQ(DrawnSlots(lines).back(), 49) << "the flicker covers the clothing";
  EXPECT_NE(lines.back().find("colour=255,255,0"), std::string::npos);
  EXPECT_NE(lines.back().find("1.0000 1.0000"), std::string::npos);
  EXPECT_EQ(Count(lines, "colour=255,225,118"), 1) << "the hair's fill in palette colour 2";

  // The look designer's preview: twice the size at divisor 0.5, the flicker
  // undivided, and a forced pose leaves the counter alone.
  e.aFrame = 7;
  // The forced pose 1 differs from this lastStatus, which would normally count as a new pose and
  // restart the counter. Both values must come back unchanged.
  e.lastStatus = 0;
  lines = TraceSpriteCalls([] { DrawNpc(kSlot, 720, 150, 1, 0.5); });
  EXPECT_EQ(lines[1].rfind("DrawImageRotated 720 150 ", 0), 0u) << lines[1];
  // The scale is divided by the last argument: 1 / 0.5 = 2 for the layers, while the flicker stays
  // at 1.
  EXPECT_NE(lines[1].find("2.0000 2.0000"), std::string::npos) << lines[1];
  EXPECT_NE(lines.back().find("1.0000 1.0000"), std::string::npos) << lines.back();
  EXPECT_EQ(e.aFrame, 7);
  EXPECT_EQ(e.lastStatus, 0);
  EXPECT_EQ(hue, 11);

  // Look values from a file may be anything.
  look = NpcLook{INT_MAX, INT_MAX, INT_MAX, INT_MIN, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MIN, INT_MAX, INT_MAX};
  // There is nothing to compare here. The call has to return without reading outside its tables,
  // even with both ends of the int range as indices.
  TraceSpriteCalls([] { DrawNpc(kSlot, 0, 0, -1, 1.0); });

  // Hair -4 in colour 2: the enemy costume of sheet 67, variant 2.
  look = NpcLook{-4, 2, 0, 0, 0, 0, -1, 0, 0, -1, -1};
  e.godMode = 0;
  e.xSpeed = 2;
  e.lastStatus = 1;
  e.aFrame = 0;
  lines = TraceSpriteCalls([] { DrawNpc(kSlot, 0, 0, -1, 1.0); });
  // The draw writes the look's colour into the entity's variant, and the costume routine then
  // works from that. The resulting cell 60 on sheet 67 is the one that the walking row of 1119
  // variant 2 expects.
  EXPECT_EQ(e.id, 2);
  EXPECT_EQ(drawCell, 60);
  EXPECT_EQ(Count(lines, CellOf(67, 60)), 1);
  EXPECT_EQ(Count(lines, "slot=65"), 0) << "no body layer under a townsfolk's costume";
}

// ---- props ----

TEST_F(EntityRoutines, PropsDrawByKind) {
  // Slot 43 just large enough for the scenery of kind 4, the one drawn here.
  Sheets({{25, 256, 160}, {43, 476, 674}, {95, 192, 128}, {154, 800, 80}});
  EntityRecord& e = Place(kSlot, PROP_TYPE, 300, 400);
  // Kind 4: 476 x 264 doubled, bottom-left 52 below the prop.
  e.aiValues[0] = 4;
  std::vector<std::string> lines = TraceSpriteCalls([] { DrawProp(kSlot); });
  EXPECT_EQ(lines[0], Selection(43, 0, 410, 476, 264));
  // The doubled picture measures 952 x 528. Its left edge is at the prop's x, so the centre is 300
  // + 476 = 776. Its bottom is at 400 + 52 = 452, so the centre is 452 - 264 = 188.
  EXPECT_EQ(lines[1].rfind("DrawImageRotated 776 188 238 132 2.0000 2.0000", 0), 0u) << lines[1];
  EXPECT_EQ(e.layer, 4);
  EXPECT_EQ(drawKeepAspect, 1);

  // Kind 12: the spring's frame by its compression.
  e.aiValues[0] = 12;
  // Pairs of compression and expected frame. The frames do not simply rise with the value: 45 and
  // 100 share frame 1 on either side of 75, and both 30 and 120 show the resting frame 0.
  for (const auto& spring : {std::pair<int, int>{100, 1}, {75, 2}, {45, 1}, {30, 0}, {120, 0}}) {
    e.aiValues[6] = spring.first;
    // Cleared each time so that the layer found afterwards must come from this draw.
    e.layer = 0;
    lines = TraceSpriteCalls([] { DrawProp(kSlot); });
    EXPECT_EQ(lines[0], Selection(95, 64 * spring.second, 0, 64, 64)) << spring.first;
    EXPECT_EQ(e.layer, 1);
  }

  // Kind 13 floats and marks the point the event effects aim at.
  e.aiValues[0] = 13;
  // These three start away from zero so that the checks below can tell that the draw itself clears
  // them and the prop cannot fall.
  e.sizeCells = 3;
  e.ySpeed = 4;
  e.gravity = 1;
  frame = 0;
  lines = TraceSpriteCalls([] { DrawProp(kSlot); });
  EXPECT_EQ(targetPoint.x, 300);
  // The target point keeps the fraction, 400 - 35.2 = 364.8, while the picture is placed with
  // whole pixels at 400 - 35 = 365.
  EXPECT_DOUBLE_EQ(targetPoint.y, 400 - 35.2);
  EXPECT_EQ(e.sizeCells, 0);
  EXPECT_EQ(e.ySpeed, 0);
  EXPECT_EQ(e.gravity, 0);
  EXPECT_EQ(e.sheet, 154);
  EXPECT_EQ(lines[1].rfind("DrawImageRotated 300 365 ", 0), 0u) << lines[1] << ": bob -35";
  EXPECT_EQ(Count(lines, Selection(154, 44 + 44 * 16, 0, 44, 65)), 1) << "the resting overlay frame";

  // The table glows only with boss 1016 in the room.
  e.aiValues[0] = 0;
  frame = 2;
  lines = TraceSpriteCalls([] { DrawProp(kSlot); });
  EXPECT_EQ(Count(lines, Selection(25, 0, 41, 70, 41)), 0) << "no boss, no glow (slot 98 is free)";
  EXPECT_EQ(e.hitHeight, 61);
  // Any slot will do for the boss, as the prop looks for her type in the room. Her godMode is what
  // makes the table flash.
  Place(10, 1016, 600, 400).godMode = 3;
  frame = 3;
  lines = TraceSpriteCalls([] { DrawProp(kSlot); });
  EXPECT_EQ(Count(lines, Selection(25, 0, 41, 70, 41)), 1);
  EXPECT_EQ(Count(lines, "colour=255,255,0"), 1) << "and flashes while she is invincible";
}

// ---- small special entities ----

TEST_F(EntityRoutines, SpecialEntitiesShowTheirPictures) {
  Sheets({{15, 64, 32}, {111, 600, 480}, {102, 256, 256}, {74, 736, 128}});
  // The LED panel: dark cells draw nothing; a coloured one has a glow.
  EntityRecord& led = Place(kSlot, 1010, 300, 300);
  EXPECT_TRUE(TraceSpriteCalls([] { DrawLedPanel(kSlot); }).empty());
  // The panel is stored column by column: this is column 2, row 3, and index 15 is row 15 of
  // column 0. The value 3 shows as red.
  ledPanel[2 * LED_PANEL_SIDE + 3] = 3;
  ledPanel[15] = 7;  // row 15 lies below the panel
  QueueRandomIntResult(222);
  QueueRandomIntResult(500);
  std::vector<std::string> lines = TraceSpriteCalls([] { DrawLedPanel(kSlot); });
  ASSERT_EQ(Count(lines, "DrawImage"), 2);
  // Both draws of the lit cell are centred on (255,262), which gives two, and the glow matches the
  // second text as well, which makes three.
  EXPECT_EQ(Count(lines, "DrawImageRotated 255 262 ") + Count(lines, "blend=2,222 colour=255,0,0"), 3);
  // The panel is global, so the lit cells are switched off again for later tests.
  ledPanel[2 * LED_PANEL_SIDE + 3] = ledPanel[15] = 0;
  led.typeCode = 0;

  // The crystal: variant 9 in the default colour, fading in, bursting.
  EntityRecord& crystal = Place(kSlot, 1143, 300, 300);
  crystal.id = 9;
  // On its first frame the fade-in has reached nothing, so every layer is still drawn but with
  // alpha 0.
  crystal.aliveFrames = 0;
  lines = TraceSpriteCalls([] { DrawCrystal(kSlot); });
  EXPECT_EQ(Count(lines, "blend=0,0 colour=169,255,243"), 1);
  EXPECT_EQ(Count(lines, "blend=2,0 colour=169,255,243"), 2) << "rim and halo at alpha 0";
  crystal.aliveFrames = 25;
  crystal.time = 150;
  lines = TraceSpriteCalls([] { DrawCrystal(kSlot); });
  EXPECT_EQ(Count(lines, "blend=2,220 "), 1) << "the burst";
  // By now the crystal itself has burst and gone, and the only thing left to draw is the halo.
  crystal.time = 370;
  lines = TraceSpriteCalls([] { DrawCrystal(kSlot); });
  EXPECT_EQ(Count(lines, Selection(102, 0, 0, 256, 256)), 1) << "the halo only";
  crystal.typeCode = 0;

  // The backdrop piece: variant 7 at size 128 sits 30 higher; variant 9 shows nothing.
  EntityRecord& piece = Place(kSlot, 1125, 300, 300);
  piece.id = 7;
  piece.spriteSize = 128;
  lines = TraceSpriteCalls([] { DrawBackdropPiece(kSlot); });
  ASSERT_EQ(lines.size(), 2u);
  // This source ends at x 726 and y 124, just inside the 736x128 sheet.
  EXPECT_EQ(lines[0], Selection(74, 561, 44, 165, 80));
  EXPECT_EQ(lines[1].rfind("DrawImageRotated 300 270 ", 0), 0u) << lines[1];
  piece.id = 9;
  EXPECT_TRUE(TraceSpriteCalls([] { DrawBackdropPiece(kSlot); }).empty());
}

// ---- the reference picture ----

// A layered enemy, a townsfolk, a prop, a crystal and the training target's
// score display on the demo sheets.
TEST(EntityRoutinesReference, TheRoutinesMatchTheReference) {
  // Only the demo pictures are read: link them rather than copy the whole
  // demo data (the build makes it before the tests run).
  ScratchFolder folder;
  namespace fs = std::filesystem;
  std::error_code failed;
  // A missing marker file ends the test here with a clear message instead of a failed picture
  // comparison later.
  ASSERT_TRUE(fs::is_regular_file(fs::path(GAME_DEMO_DIR) / ".made", failed)) << "no demo data built";
  fs::create_directory_symlink(fs::path(GAME_DEMO_DIR) / "pack", folder.path() + "/pack", failed);
  ASSERT_FALSE(failed) << failed.message();
  // Picture paths such as pack/gfx are relative, so the working directory has to be the linked
  // folder before anything is loaded.
  ASSERT_EQ(chdir(folder.path().c_str()), 0);
  // This test does not use the fixture, so it repeats the resets it needs: graphic slots, play
  // state, render state, tint, entity table and counters.
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  ForgetGraphicSlots();
  StartCleanPlayState();
  ResetEntityRenderState();
  for (int& channel : entityTint) channel = 255;
  for (int slot = 0; slot < ENTITY_SLOTS; ++slot) entityTable[slot] = EntityRecord{};
  frame = sFrame = 0;
  gameOverTimer = 0;
  EntityRecord& layered = Place(4, 1110, 150, 400);
  layered.id = 2;
  layered.xSpeed = 2;
  layered.lastStatus = 1;
  layered.spriteSize = 128;
  EntityRecord& npc = Place(5, 1028, 400, 400);
  npc.spriteSize = 128;
  npcLooks[5] = NpcLook{1, 2, 1, 5, 2, 4, 1, 7, 1, 6, 3};
  EntityRecord& prop = Place(6, PROP_TYPE, 550, 500);
  prop.aiValues[0] = 12;
  // The same compression as in the prop test, where 75 selects frame 2 of the spring.
  prop.aiValues[6] = 75;
  EntityRecord& crystal = Place(7, 1143, 900, 400);
  crystal.id = 4;
  crystal.aliveFrames = 40;
  crystal.spriteSize = 192;
  EntityRecord& target = Place(8, 1128, 1100, 450);
  target.aiValues[4] = 2;
  target.aiValues[5] = 700;
  target.damageTotal = 4321;
  // Higher than the target's total of 4321, so the draw cannot turn that total into a new best and
  // change what is shown.
  saveRecord.sandbagBest = 5000;
  SetClearColour(40, 40, 60);
  ClearRenderTarget();
  // Random glows are part of the picture: fix them.
  for (int i = 0; i < 64; ++i) QueueRandomIntResult(10);
  DrawEntityLayer(0);
  // Drops whichever of the queued values the draw did not use.
  ClearRandomIntQueue();
  // The comparison is made on the picture shrunk eightfold, 160 x 90 pixels.
  ExpectLikeReferencePicture("entity_routines/routines", 1280 / 8, 720 / 8, ShrinkBackBuffer(1280, 720, 8));
}

}  // namespace
