// The boss draw routines (poses, cells and bobs), the jets and magic circles,
// the golem and the entity overlays, through the dispatcher on real tables
// and the kit's trace of selections and draws.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "devtools/devtools.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entity_render/boss_drawing.h"
#include "entity_render/draw_routines.h"
#include "entity_render/entity_render.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "kit/kit.h"
#include "play_state.h"
#include "resources/graphic_slots.h"
#include "resources/save_files.h"
#include "test_support.h"
#include "world/world.h"

namespace {

// The slot of every boss that Place sets up. Slot 0 is left to the heroine, whom the pupil cases
// position there, and the jets' owner field is checked against this number.
constexpr int kSlot = 5;

// A living boss of layer 0 at (400, 300), one cell in size, without a trail.
EntityRecord& Place(int type) {
  // This is the live table entry, not a copy. Each call of Place wipes the same record, so a
  // reference kept from an earlier call shows the new boss afterwards.
  EntityRecord& e = entityTable[kSlot];
  e = EntityRecord{};
  e.typeCode = type;
  e.hp = 10;
  e.maxHp = 10;
  e.active = 1;
  // ResetGlobals puts the camera at 0, so table positions are also screen positions and the tests
  // can compare draws with 400 and 300 directly.
  e.x = 400;
  e.y = 300;
  e.spriteSize = 64;
  e.facing = 1;
  e.trailLength = -1;
  return e;
}

// Scans the whole table by type only. The draws do not clear earlier effects, so a count after
// several draws includes those of the frames before.
int CountEffects(int type) {
  int n = 0;
  for (int i = 0; i < EFFECT_SLOTS; ++i) n += effectTable[i].type == type ? 1 : 0;
  return n;
}
// The pointers lead into the live effect table in slot order. Tests that index the result rely on
// that order matching the order of spawning, and ResetGlobals blanks the records behind the
// pointers.
std::vector<const EffectRecord*> EffectsOf(int type) {
  std::vector<const EffectRecord*> found;
  for (int i = 0; i < EFFECT_SLOTS; ++i)
    if (effectTable[i].type == type) found.push_back(&effectTable[i]);
  return found;
}

// One draw call as read back from the trace. A -1 in the blend or colour fields means the line
// named none, which keeps it distinct from a real 0. The angle is in radians.
struct Drawn {
  int x = 0, y = 0;
  double sx = 0, angle = 0;
  int blend = -1, param = -1, r = -1, g = -1, b = -1;
};
Drawn ParseDraw(const std::string& line) {
  Drawn d;
  // The starred conversions skip numbers the tests do not check. A line of another kind fails at
  // the first word and leaves position, scale and angle at 0, while the blend part below is still
  // read; the damage counter test relies on that.
  std::sscanf(line.c_str(), "DrawImageRotated %d %d %*d %*d %lf %*f %lf", &d.x, &d.y, &d.sx, &d.angle);
  // Searched for by its label, so whatever the line holds between the angle and the blend does not
  // matter.
  const size_t at = line.find("blend=");
  if (at != std::string::npos)
    std::sscanf(line.c_str() + at, "blend=%d,%d colour=%d,%d,%d", &d.blend, &d.param, &d.r, &d.g, &d.b);
  return d;
}
std::vector<Drawn> Draws(const std::vector<std::string>& lines) {
  std::vector<Drawn> out;
  // Calling rfind with position 0 is a prefix test. Draws are kept whatever sheet was selected
  // before them, in the order they were made.
  for (const std::string& line : lines)
    if (line.rfind("DrawImageRotated", 0) == 0) out.push_back(ParseDraw(line));
  return out;
}
// The draws that follow the first selection containing the given text, up
// to the next selection.
std::vector<Drawn> DrawsAfter(const std::vector<std::string>& lines, const std::string& selection, int nth = 0) {
  std::vector<Drawn> out;
  bool in = false;
  for (const std::string& line : lines) {
    if (line.rfind("SelectSpriteSource", 0) == 0) {
      // Any new selection ends the run, even one of the same source. The result is therefore one
      // run only, never a total over repeated selections.
      if (in) break;
      // The count goes down only on matching selections, because the left side is tested first.
      // With nth 0 the first match opens the run; with nth 1 the first match lowers it to 0 and
      // the second opens it.
      if (line.find(selection) != std::string::npos && nth-- == 0) in = true;
      continue;
    }
    if (in && line.rfind("DrawImageRotated", 0) == 0) out.push_back(ParseDraw(line));
  }
  return out;
}

class BossDrawing : public ::testing::Test {
 protected:
  // ResetGlobals comes after StartCleanPlayState so that its values are the ones that stand, and
  // the trace is switched on last so that setup is not recorded.
  void SetUp() override {
    ASSERT_TRUE(kit_.ok());
    ForgetGraphicSlots();
    ResetEntityRenderState();
    StartCleanPlayState();
    ResetGlobals();
    SetKitTrace(true);
  }
  // The trace switch and the queue of forced random numbers are global. Results a test queued but
  // did not use up would otherwise be handed to the next test.
  void TearDown() override {
    SetKitTrace(false);
    ClearRandomIntQueue();
  }
  // Run before each case of a table as well as before each test, so that a case may change any of
  // these globals freely. It leaves the random queue, the trace and saveRecord.statusSeen alone;
  // tests that use those clear them themselves.
  void ResetGlobals() {
    for (int slot = 0; slot < ENTITY_SLOTS; ++slot) entityTable[slot] = EntityRecord{};
    for (int i = 0; i < EFFECT_SLOTS; ++i) effectTable[i] = EffectRecord{};
    // The effects were blanked directly in the table, so the slot index kept beside it has to be
    // dropped too.
    InvalidateEffectSlotIndex();
    frame = sFrame = 0;
    camX = camY = 0;
    gameOverTimer = 0;
    autoTalkMode = 0;
    stgTime = 0;
    eventId = 0;
    worldHeld = 0;
    missionActive = 0;
    debugDraw = 0;
    atArea = 0;
    // Late enough that the black silhouette of 1043, drawn before chapter 3, stays off unless a
    // test asks for it.
    saveRecord.chapter = 5;
    for (int& channel : entityTint) channel = 255;
  }
  // Plain sheets, 640 x 896 (cells 0 to 139), for the given slots.
  void WriteCellSheets(std::initializer_list<int> slots) {
    std::vector<ScratchFolder::Sheet> sheets;
    // At 64 pixels a cell this is 10 columns by 14 rows. The highest cell expected below, 124,
    // lies in column 4 of row 12, at y 768, and so still on the sheet.
    for (int slot : slots) sheets.push_back({slot, 640, 896});
    ASSERT_TRUE(folder_.WritePlainSheets(sheets));
  }
  // Each call is a full frame of layer 0 and not just a look: it writes status and lastStatus, may
  // set counters back and may spawn effects. Calling it twice draws two frames.
  std::vector<std::string> Layer() { return TraceSpriteCalls([] { DrawEntityLayer(0); }); }

  // Declared before the kit, so it is constructed first and destroyed after it; the folder exists
  // for the kit's whole life.
  ScratchFolder folder_;
  HeadlessKit kit_;
};

// ---- poses, cells and bobs ----

struct PoseCase {
  const char* name;
  int type;
  // Runs after ResetGlobals and Place, so it may set globals such as frame, stgTime or eventId as
  // well as fields of the record.
  std::function<void(EntityRecord&)> set;
  // Used twice: it is the status expected after the draw, and it is stored in lastStatus before
  // the draw.
  int status;
  int cell;
  // How many pixels below y 300 the first draw must land. A bob of 16, for instance, means a draw
  // at y 316.
  int bob;
};

TEST_F(BossDrawing, EachRoutinePicksItsPoseCellAndBob) {
  WriteCellSheets({166, 73, 30, 31, 159, 33, 41, 36, 141, 53, 172, 24, 76, 216, 200, 52, 14});
  const PoseCase cases[] = {
      {"1021 in 301-400 at counter 4 shows 62", 1021, [](EntityRecord& e) { e.atkF = 350, e.aFrame = 4; }, 15, 62, 0},
      {"1021 at counter 8 shows 61", 1021, [](EntityRecord& e) { e.atkF = 350, e.aFrame = 8; }, 15, 61, 0},
      {"1021 at counter 12 shows 60", 1021, [](EntityRecord& e) { e.atkF = 350, e.aFrame = 12; }, 15, 60, 0},
      {"1021 from counter 13 shows 0", 1021, [](EntityRecord& e) { e.atkF = 350, e.aFrame = 13; }, 15, 0, 0},
      {"1020 walking folds 15 into 11", 1020, [](EntityRecord& e) { e.xSpeed = 1, e.aFrame = 32; }, 1, 11, 0},
      {"1012 in 501-600 shows cell 0", 1012, [](EntityRecord& e) { e.atkF = 550, e.aFrame = 20; }, 16, 0, 0},
      {"1016 status 25 holds 24 to counter 2", 1016,
       [](EntityRecord& e) { e.mode = 100, e.atkF = 850, e.aFrame = 2; }, 25, 24, 0},
      {"1016 status 25 holds 25 from 3", 1016, [](EntityRecord& e) { e.mode = 100, e.atkF = 850, e.aFrame = 3; },
       25, 25, 0},
      {"1016 status 25 holds 25 to 5", 1016, [](EntityRecord& e) { e.mode = 100, e.atkF = 850, e.aFrame = 5; }, 25,
       25, 0},
      {"1016 status 25 swings 26", 1016, [](EntityRecord& e) { e.mode = 100, e.atkF = 850, e.aFrame = 14; }, 25, 26,
       0},
      {"1016 status 25 swings 27", 1016, [](EntityRecord& e) { e.mode = 100, e.atkF = 850, e.aFrame = 17; }, 25, 27,
       0},
      {"1016 status 25 swings 28", 1016, [](EntityRecord& e) { e.mode = 100, e.atkF = 850, e.aFrame = 20; }, 25, 28,
       0},
      {"1016 status 25 swings back to 27", 1016,
       [](EntityRecord& e) { e.mode = 100, e.atkF = 850, e.aFrame = 24; }, 25, 27, 0},
      {"1016 at 950 is in status 25", 1016, [](EntityRecord& e) { e.atkF = 950; }, 25, 24, 0},
      {"1016 folds 63 into 62 for that frame", 1018, [](EntityRecord& e) { e.atkF = 150, e.aFrame = 14; }, 6, 62,
       0},
      {"1016 status 30 bobs", 1016, [](EntityRecord& e) { e.mode = 100, e.atkF = 750, e.aFrame = 40; }, 30, 51, 7},
      {"1032 at 900 is not in 15", 1032, [](EntityRecord& e) { e.atkF = 900; }, 0, 0, 0},
      {"1032 at 899 is", 1032, [](EntityRecord& e) { e.atkF = 899, e.aFrame = 8; }, 15, 53, 0},
      {"1127 variant 2 rising shows 124", 1127, [](EntityRecord& e) { e.id = 2, e.ySpeed = -1; }, 2, 124, 0},
      {"1025 status 16 with mode 3 in the row of 70", 1025,
       [](EntityRecord& e) { e.atkF = 250, e.mode = 3, e.aFrame = 8; }, 16, 71, 0},
      {"1025 status 16 with mode 4 in the row of 90", 1025,
       [](EntityRecord& e) { e.atkF = 250, e.mode = 4, e.aFrame = 8; }, 16, 91, 0},
      {"1025 cast moves 10 per mode", 1025, [](EntityRecord& e) { e.atkF = 150, e.mode = 2, e.aFrame = 16; }, 6, 53,
       0},
      {"1025 cast with mode -1 keeps C's remainder", 1025,
       [](EntityRecord& e) { e.atkF = 150, e.mode = -1, e.aFrame = 16; }, 6, 23, 0},
      {"1025 rising keeps the idle pose in row 1", 1025, [](EntityRecord& e) { e.ySpeed = -1; }, 0, 10, 0},
      {"1036 ground cast at 41", 1036, [](EntityRecord& e) { e.atkF = 150, e.aFrame = 41; }, 6, 32, 0},
      {"1036 ground cast from 42: 33 shows 35", 1036, [](EntityRecord& e) { e.atkF = 150, e.aFrame = 42; }, 6, 35,
       0},
      {"1036 ground cast: 34 shows 36", 1036, [](EntityRecord& e) { e.atkF = 150, e.aFrame = 46; }, 6, 36, 0},
      {"1036 ground cast: 31 shows 35", 1036, [](EntityRecord& e) { e.atkF = 150, e.aFrame = 50; }, 6, 35, 0},
      {"1036 ground cast: 32 shows 31", 1036, [](EntityRecord& e) { e.atkF = 150, e.aFrame = 54; }, 6, 31, 0},
      {"1036 floats while acting in the air", 1036,
       [](EntityRecord& e) { e.atkF = 1, e.air = 2, frame = 39; }, 0, 0, 9},
      {"1036 status 15 adds its hover", 1036, [](EntityRecord& e) { e.atkF = 450, e.air = 2, frame = 39; }, 15, 91,
       16},
      {"1022 tier 2 hovers without the base bob", 1022,
       [](EntityRecord& e) { e.atkF = 250, e.air = 2, e.aFrame = 40; }, 9, 63, 7},
      {"1043 folds 95 into 93", 1043, [](EntityRecord& e) { e.atkF = 450, e.aFrame = 30; }, 15, 93, 0},
      {"1038 tier 2 hovers", 1038, [](EntityRecord& e) { e.atkF = 250, e.aFrame = 40; }, 9, 93, 7},
      {"1038 status 30 on the ground shows 58", 1038, [](EntityRecord& e) { e.atkF = 850, e.aFrame = 9; }, 30, 58,
       0},
      {"1038 status 30 in the air", 1038, [](EntityRecord& e) { e.atkF = 850, e.air = 2, e.aFrame = 9; }, 30, 56, 0},
      {"1030 in 18 keeps the stagger cell", 1030, [](EntityRecord& e) { e.atkF = 650, e.staggerTimer = 2; }, 18, 81,
       0},
      {"1030 in 18 without a stagger shows 0", 1030,
       [](EntityRecord& e) { e.atkF = 650, e.xSpeed = 1, e.aFrame = 10; }, 18, 0, 0},
      {"1023 walks armed in a long action", 1023, [](EntityRecord& e) { e.xSpeed = 1, e.atkF = 1500; }, 1, 60, 0},
      {"1031 in the stage shrugs off a stagger", 1031,
       [](EntityRecord& e) { stgTime = 100, e.staggerTimer = 5, e.mode = 2, frame = 20; }, 0, 60, 6},
      {"1031 in the stage staggers in an event with mode 2", 1031,
       [](EntityRecord& e) { stgTime = 100, e.staggerTimer = 5, e.mode = 2, eventId = 1; }, 7, 80, 0},
      {"1031 in the stage does not with mode 1", 1031,
       [](EntityRecord& e) { stgTime = 100, e.staggerTimer = 5, e.mode = 1, eventId = 1; }, 0, 60, 0},
      {"1031 outside the stage staggers", 1031, [](EntityRecord& e) { e.staggerTimer = 5; }, 7, 80, 0},
      {"1031 charging on a grid column shows the far row", 1031,
       [](EntityRecord& e) { e.atkF = 550, e.x = 405, e.aFrame = 8; }, 17, 85, 0},
      {"1031 charging off it", 1031, [](EntityRecord& e) { e.atkF = 550, e.x = 415, e.aFrame = 8; }, 17, 73, 0},
      {"1031 low in 601-700 falls", 1031, [](EntityRecord& e) { e.atkF = 650, e.aiValues[4] = 400; }, 4, 40, 0},
      {"1053 variant 6 floats", 1053, [](EntityRecord& e) { e.id = 6, e.aFrame = 40; }, 16, 43, 10},
      {"1037 tier-2 rise in the row of 70", 1037, [](EntityRecord& e) { e.atkF = 250, e.aFrame = 40; }, 9, 73, 7},
      {"1011 dashes whenever it slides", 1011, [](EntityRecord& e) { e.slideTimer = 3; }, 5, 50, 0},
  };
  for (const PoseCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetGlobals();
    EntityRecord& e = Place(c.type);
    c.set(e);
    // With lastStatus already at the expected status the pose counts as continuing, so the case's
    // aFrame is kept. Otherwise the draw would treat it as a new pose and set the counter back to
    // 0, as the next test shows.
    e.lastStatus = c.status;
    const std::vector<Drawn> draws = Draws(Layer());
    EXPECT_EQ(e.status, c.status);
    // Both globals are left holding the cell after the draw, with folds already applied: where 63
    // folds into 62, both read 62.
    EXPECT_EQ(drawCell, c.cell);
    EXPECT_EQ(hue, c.cell);
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws[0].y - 300, c.bob) << "the bob lowers the body";
  }
}

// All three go from status 0 to walking with a counter of 25. 1020 still picks its cell from 25
// and shows 14, while 1126 and 1011 already count from 0 and show 10. The stored counter is 0
// afterwards for all of them.
TEST_F(BossDrawing, TheFirstFrameOfANewPoseUsesTheOldCounterExceptIn1126And1011) {
  const struct {
    int type;
    int cell;
  } cases[] = {{1020, 14}, {1126, 10}, {1011, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    ResetGlobals();
    EntityRecord& e = Place(c.type);
    e.xSpeed = 1;
    e.aFrame = 25;
    e.lastStatus = 0;
    // No sheets are written in this test. It checks the chosen cell and the counters, which do not
    // depend on a picture being there.
    DrawEntityLayer(0);
    EXPECT_EQ(drawCell, c.cell);
    EXPECT_EQ(e.aFrame, 0);
    EXPECT_EQ(e.lastStatus, 1);
  }
}

TEST_F(BossDrawing, BossLooksSilhouetteTintAngleAndCarriedObject) {
  WriteCellSheets({166, 33, 24, 76});
  ASSERT_TRUE(folder_.WritePlainSheets({{0, 704, 128}}));
  // Before chapter 3 the second, outlined draw of 1043 is black.
  EntityRecord& b = Place(1043);
  saveRecord.chapter = 2;
  std::vector<Drawn> draws = Draws(Layer());
  // Stops the test here if there are fewer than two draws, since front and back below need
  // separate draws to tell the body from the silhouette.
  ASSERT_GE(draws.size(), 2u);
  EXPECT_EQ(draws.front().blend, 1);
  EXPECT_EQ(draws.back().r, 0);
  saveRecord.chapter = 3;
  const size_t lit = Draws(Layer()).size();
  // The same record is drawn under the later chapter, so the smaller number of draws comes from
  // the chapter alone.
  EXPECT_LT(lit, draws.size()) << "no silhouette from chapter 3";
  (void)b;
  // 1022 variant 5 flickers purple outside missions.
  Place(1022).id = 5;
  sFrame = 1;
  EXPECT_EQ(Draws(Layer()).back().g, 58);
  sFrame = 3;
  EXPECT_EQ(Draws(Layer()).back().g, 130);
  // sFrame stays at 3, which gave 130 a moment ago, so the plain 255 is due to the mission and not
  // to the flicker's phase.
  missionActive = 1;
  EXPECT_EQ(Draws(Layer()).back().g, 255);
  // The parts below share this test's globals without a reset, so the mission has to be ended by
  // hand.
  missionActive = 0;
  // 1016 is turned in status 18.
  EntityRecord& turned = Place(1016);
  turned.atkF = 650;
  turned.ang = 90;
  // ang is in degrees and the draw in radians with the sign turned: 90 becomes -90 * pi / 180,
  // about -1.5708, for a boss with facing 1.
  EXPECT_NEAR(Draws(Layer()).back().angle, -1.5708, 1e-3);
  // 1126 carries the heroine's cell before its body, facing away.
  EntityRecord& carrier = Place(1126);
  carrier.atkF = 350;
  carrier.lastStatus = 17;
  const std::vector<std::string> lines = Layer();
  // Sheet 0 was written 704 by 128, so the 64-pixel cell at (640,64) is its last one: column 10 of
  // row 1.
  const std::vector<Drawn> carried = DrawsAfter(lines, "slot=0 src=(640,64");
  ASSERT_FALSE(carried.empty());
  EXPECT_EQ(carried.back().x, 400 - 44 + 84);
  // The bracket comes to 0 here, so the carried cell is expected at (440, 278), up and to the
  // right of the boss at (400, 300).
  EXPECT_EQ(carried.back().y, 300 - 22 - (3 * 40 - 120));
  EXPECT_NE(lines.back().find("turn=1"), std::string::npos) << "the body faces right";
}

// ---- jets, dust, the caster's own end and the circles ----

TEST_F(BossDrawing, JetsSpawnByFrameStatusAndDefeat) {
  WriteCellSheets({216, 200});
  const struct {
    const char* name;
    int type;
    double jets;
    int frame;
    int atkF;
    int deathCounter;
    bool frozen;
    // Effects of type 21 after a single draw. Each case starts with a blank effect table, so the
    // number is that frame's alone.
    int spawned;
  } cases[] = {
      {"9999 is not enough", 1053, 9999, 1, 0, 0, false, 0},
      {"odd frames: three", 1053, 10000, 1, 0, 0, false, 3},
      {"even frames: five", 1053, 10000, 2, 0, 0, false, 5},
      {"status 24: three", 1053, 10000, 2, 750, 0, false, 3},
      {"frozen: none", 1053, 10000, 2, 0, 0, true, 0},
      {"1037 late in its defeat: the first only", 1037, 10000, 2, 0, 1120, false, 1},
      {"1037 before that: five", 1037, 10000, 2, 0, 1119, false, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetGlobals();
    EntityRecord& e = Place(c.type);
    e.aiValues[16] = c.jets;
    e.atkF = c.atkF;
    e.deathCounter = c.deathCounter;
    frame = c.frame;
    // A held world stops the spawning but not the drawing; the last check of the loop makes sure
    // the boss is still there.
    worldHeld = c.frozen ? 1 : 0;
    const std::vector<Drawn> draws = Draws(Layer());
    EXPECT_EQ(CountEffects(21), c.spawned);
    EXPECT_FALSE(draws.empty()) << "the boss is still drawn";
  }
  // The arguments, with the sizes forced.
  ResetGlobals();
  EntityRecord& e = Place(1053);
  e.aiValues[16] = 10000;
  e.aliveFrames = 0;
  frame = 2;
  // One number per jet, in spawning order, sets its size. In the second and third jets 500 and 600
  // give 0.95 and 0.96, a ten-thousandth per unit; in the last two 1200 and 0 give 3.77 and 2.57,
  // a thousandth per unit. A draw that asked in another order would swap the sizes.
  for (int r : {1000, 500, 600, 1200, 0}) QueueRandomIntResult(r);
  DrawEntityLayer(0);
  const std::vector<const EffectRecord*> jets = EffectsOf(21);
  // The loop below indexes five entries, so a wrong number has to end the test here.
  ASSERT_EQ(jets.size(), 5u);
  const struct {
    // After the first jet at the boss's own position come two mirrored pairs: 34 pixels to either
    // side and 82 above with angles -14 and 14, then 33 to either side at the boss's height with
    // angles 180 and 0.
    double x, y, size, speed, angle;
    int visual, layer, pattern;
  } want[] = {{400, 300, 10.25, 0, 0, 164, 2, 3709099},   {366, 218, 0.95, 0, -14, 170, 1, 3709100},
              {434, 218, 0.96, 0, 14, 170, 1, 3709100},    {433, 300, 3.77, 9, 0, 164, 2, 3709101},
              {367, 300, 2.57, 9, 180, 164, 2, 3709101}};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(jets[i]->x, want[i].x);
    EXPECT_DOUBLE_EQ(jets[i]->y, want[i].y);
    EXPECT_NEAR(jets[i]->size, want[i].size, 1e-9);
    EXPECT_DOUBLE_EQ(jets[i]->speed, want[i].speed);
    EXPECT_NEAR(jets[i]->angle, want[i].angle, 1e-9);
    EXPECT_EQ(jets[i]->visual, want[i].visual);
    EXPECT_EQ(jets[i]->layer, want[i].layer);
    EXPECT_EQ(jets[i]->pattern, want[i].pattern);
    EXPECT_EQ(jets[i]->owner, kSlot);
    EXPECT_EQ(jets[i]->side, 0);
    EXPECT_DOUBLE_EQ(jets[i]->strength, 1.0);
  }
}

TEST_F(BossDrawing, WalkingDustEndedSpellAndTheLeftTurn) {
  WriteCellSheets({200, 52});
  // Dust: two puffs every third frame, paramC drawn before x.
  EntityRecord& walker = Place(1037);
  walker.xSpeed = 1;
  frame = 3;
  // Each puff takes two numbers, paramC and then its x offset. The first gets 2 and 375 + 10 =
  // 385, the second 3 and 375 + 50 = 425. Asking for x first would shift both fields.
  for (int r : {2, 10, 3, 50}) QueueRandomIntResult(r);
  DrawEntityLayer(0);
  const std::vector<const EffectRecord*> dust = EffectsOf(93);
  ASSERT_EQ(dust.size(), 2u);
  EXPECT_DOUBLE_EQ(dust[0]->x, 385);
  EXPECT_EQ(dust[0]->paramC, 2);
  EXPECT_DOUBLE_EQ(dust[1]->x, 425);
  EXPECT_EQ(dust[1]->paramC, 3);
  EXPECT_NEAR(dust[0]->y, 300 + 320.0 / 7, 1e-9);
  EXPECT_EQ(dust[0]->pattern, 445);
  EXPECT_DOUBLE_EQ(dust[0]->angle, 270);
  frame = 4;
  DrawEntityLayer(0);
  // The two are still those of frame 3, as nothing clears the effects between the draws.
  EXPECT_EQ(CountEffects(93), 2) << "none on other frames";

  // 1037 turns left in status 9 and stays so.
  EntityRecord& turner = Place(1037);
  turner.atkF = 250;
  DrawEntityLayer(0);
  // Place set facing to 1, so the 0 was written into the record by the draw itself.
  EXPECT_EQ(turner.facing, 0);

  // 1031 ends its tier-1 action when its cast reaches 42.
  EntityRecord& caster = Place(1031);
  caster.atkF = 150;
  // Status 6 is the one this cast is drawn in. Setting it beforehand makes the pose a continuing
  // one, so the counter given below is used and not set back.
  caster.lastStatus = 6;
  caster.aFrame = 58;  // 30 + 11 folds to 30
  DrawEntityLayer(0);
  EXPECT_EQ(drawCell, 30);
  EXPECT_EQ(caster.atkF, 150);
  // One count later the cast is over. The draw itself ends the action: within the same frame the
  // cell, atkF and aFrame all become 0, where the frame before left atkF at 150.
  caster.aFrame = 59;  // 42
  DrawEntityLayer(0);
  EXPECT_EQ(drawCell, 0);
  EXPECT_EQ(caster.atkF, 0);
  EXPECT_EQ(caster.aFrame, 0);
}

TEST_F(BossDrawing, MagicCircleScaleAlphaAndAngle) {
  ASSERT_TRUE(folder_.WritePlainSheets({{99, 140, 140}}));
  const struct {
    const char* name;
    int kind;
    int time;
    double ai0;
    int frame;
    // The sine runs on frame at 1.96 degrees a step, while time decides what is added for kind 1.
    // At frame 50 that is sin(98 degrees), about 0.990, plus 0.4 at time 101. At frame 100 it is
    // sin(196 degrees), about -0.276, plus 3 from time 108.
    double scale;
    int alpha;
    // The turn also follows frame: kind 1 turns by -1.577 degrees a step, so frame 100 gives
    // -157.7 and frame 50 half of it; kind 0 turns by -2, so frame 10 gives -20.
    double degrees;
  } cases[] = {
      // sin(196 degrees) < 0: drawn at 0.
      {"kind 1 at time 100: the sine alone", 1, 100, 0, 100, 0.0, 95, -157.7},
      {"kind 1 at time 101: 0.4 added", 1, 101, 0, 50, std::sin(98 * M_PI / 180) + 0.4, 139, -78.85},
      {"kind 1 from time 108: the full 3", 1, 108, 0, 100, 3 - 0.27564, 95, -157.7},
      {"kind 0 widens by aiValues[0]", 0, 0, 6, 10, 2 * std::sin(19.6 * M_PI / 180) + 0.5, 112, -20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetGlobals();
    EntityRecord& e = Place(1011);
    e.time = c.time;
    e.aiValues[0] = c.ai0;
    frame = c.frame;
    const std::vector<Drawn> draws =
        DrawsAfter(TraceSpriteCalls([&] { DrawMagicCircle(kSlot, c.kind); }), "slot=99");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_NEAR(draws[0].sx, c.scale, 1e-3);
    EXPECT_EQ(draws[0].param, static_cast<int>(c.alpha));
    EXPECT_EQ(draws[0].blend, 2);
    EXPECT_NEAR(draws[0].angle, c.degrees * M_PI / 180, 1e-3);
    EXPECT_EQ(draws[0].x, 400);
  }
  // The casters stand on their circle only in the shooting stage after a while.
  ResetGlobals();
  WriteCellSheets({52, 14});
  Place(1031).time = 61;
  // The stage time stays at 1 for both casters. A time of 61 is enough for 1031 to have its
  // circle, while 100 is not for 1011.
  stgTime = 1;
  EXPECT_EQ(DrawsAfter(Layer(), "slot=99").size(), 1u);
  Place(1011).time = 100;
  EXPECT_EQ(DrawsAfter(Layer(), "slot=99").size(), 0u);
}

// ---- the golem ----

TEST_F(BossDrawing, GolemBrightnessArmsEyesPupilsAndBeams) {
  ASSERT_TRUE(folder_.WritePlainSheets({{100, 1130, 270}}));
  const char* kBody = "slot=100 src=(0,0 190x169)";
  const struct {
    // Goes into aiValues[8]. The golem is black up to 43, jumps to 25 at 44 and has reached full
    // brightness by 110, where it stays for higher values.
    double level;
    int brightness;
  } levels[] = {{43, 0}, {44, 25}, {110, 255}, {200, 255}};
  for (const auto& c : levels) {
    SCOPED_TRACE(c.level);
    ResetGlobals();
    Place(1047).aiValues[8] = c.level;
    const std::vector<Drawn> body = DrawsAfter(Layer(), kBody);
    ASSERT_FALSE(body.empty());
    EXPECT_EQ(body.back().r, c.brightness);
  }
  // Arms: frame 15 at 35 steps, frame 0 again at 47.
  for (const auto& c : {std::pair<int, int>{35, 1069}, {40, 1069}, {47, 199}}) {
    ResetGlobals();
    Place(1047).aliveFrames = c.first;
    const std::vector<std::string> lines = Layer();
    // The arm frames lie 58 pixels apart from x 199 on, so frame 15 is at 199 + 15 * 58 = 1069.
    // Steps 35 and 40 both show it: the arms rest there before returning to frame 0.
    EXPECT_EQ(DrawsAfter(lines, "src=(" + std::to_string(c.second) + ",67").size(), 1u) << c.first;
  }
  // Eyes across the bounds.
  const std::pair<double, int> eyes[] = {{4, 0},      {5, 1},      {21, 5},     {23, 4},     {31, 0},
                                         {33, 1},     {41, 5},     {10001, 5},  {10001.5, 4}, {10006, 0},
                                         {10007, 1},  {10010, 4}};
  for (const auto& c : eyes) {
    ResetGlobals();
    Place(1047).aiValues[9] = c.first;
    // The eye states stand 32 pixels apart from x 202, so state 5 is at 202 + 160 = 362. The size
    // is part of the text so that no other piece of the sheet can match.
    const std::string eye = "slot=100 src=(" + std::to_string(202 + 32 * c.second) + ",0 32x33)";
    // Selections are counted here and not draws, because both eyes select the same source and
    // DrawsAfter would stop at the second one.
    int selected = 0;
    for (const std::string& line : Layer()) selected += line.find(eye) != std::string::npos ? 1 : 0;
    EXPECT_EQ(selected, 2) << c.first << ": both eyes in state " << c.second;
  }
  // Pupils: turned toward the heroine, or at the eye's point when she is
  // within 5 pixels or the golem is beaten.
  const struct {
    const char* name;
    double hx, hy;
    int defeat;
    int leftX;
  } pupils[] = {{"far to the right", 1000, 283, 0, 354},
                {"within 5 pixels", 341, 285, 0, 339},
                {"defeated", 1000, 283, 1, 339}};
  for (const auto& c : pupils) {
    SCOPED_TRACE(c.name);
    ResetGlobals();
    EntityRecord& g = Place(1047);
    // Puts the eyes at y 283. The heroine far to the right stands at that same height, so her case
    // moves the pupil sideways only, by 15 pixels from 339 to 354.
    g.y = 400;
    // The value 41 is state 5 in the table of eyes above.
    g.aiValues[9] = 41;
    g.defeat = c.defeat;
    // Only her position is filled in; the rest of the record stays blank from the reset. At (341,
    // 285) she is about 2.8 pixels from the left eye's point (339, 283), within the limit of 5.
    EntityRecord& heroine = entityTable[0];
    heroine.x = c.hx;
    heroine.y = c.hy;
    // The left pupil is selected first, and DrawsAfter ends at the next selection, so this is the
    // left one alone.
    const std::vector<Drawn> pupil = DrawsAfter(Layer(), "src=(394,0 5x5)");
    ASSERT_EQ(pupil.size(), 1u);
    EXPECT_EQ(pupil[0].x, c.leftX);
    EXPECT_EQ(pupil[0].y, 283);
  }
  // A beam request in mode 9: four beams once, the request cleared.
  ResetGlobals();
  EntityRecord& g = Place(1047);
  g.y = 400;
  g.mode = 9;
  // A 2 is the request and the draw turns it into 1, which is how the four beams come once and not
  // on every frame of mode 9.
  g.aiValues[5] = 2;
  DrawEntityLayer(0);
  std::vector<const EffectRecord*> beams = EffectsOf(21);
  ASSERT_EQ(beams.size(), 4u);
  // Each eye sends one beam at angle 0 and one at 180, so every x appears twice.
  const double wantX[4] = {460, 460, 338, 338};
  const double wantAngle[4] = {0, 180, 0, 180};
  for (int i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(beams[i]->x, wantX[i]);
    EXPECT_DOUBLE_EQ(beams[i]->y, 283);
    EXPECT_DOUBLE_EQ(beams[i]->angle, wantAngle[i]);
    EXPECT_EQ(beams[i]->pattern, -93333);
    EXPECT_DOUBLE_EQ(beams[i]->strength, 35.0);
    EXPECT_EQ(beams[i]->layer, 6);
  }
  EXPECT_EQ(g.aiValues[5], 1.0);
  DrawEntityLayer(0);
  EXPECT_EQ(CountEffects(21), 4) << "the next frame spawns none";
  // Frozen: the request is used up all the same.
  g.aiValues[5] = 2;
  worldHeld = 1;
  DrawEntityLayer(0);
  EXPECT_EQ(CountEffects(21), 4);
  // A request made while the world is held is spent without beams, so it does not fire later when
  // the world moves again.
  EXPECT_EQ(g.aiValues[5], 1.0);
}

TEST_F(BossDrawing, Type1048DrawsItsOwnTrail) {
  ASSERT_TRUE(folder_.WritePlainSheets({{100, 1130, 270}}));
  EntityRecord& e = Place(1048);
  e.mode = 4;
  e.trailLength = 6;
  // Each entry holds 100 plus its index, so a drawn x tells which entry was used. The expected
  // 106, 103 and 100 are entries 6, 3 and 0: every third one, from the far end of the trail
  // towards the body.
  for (int i = 0; i < 40; ++i) e.trailX[i] = 100 + i;
  const std::vector<Drawn> draws = DrawsAfter(Layer(), "slot=100 src=(238,175");
  ASSERT_EQ(draws.size(), 8u) << "three trail entries, then the piece inside four outline copies";
  const int wantX[3] = {106, 103, 100};
  const int wantAlpha[3] = {0, 0, 15};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(draws[i].x, wantX[i]);
    EXPECT_EQ(draws[i].blend, 2);
    EXPECT_EQ(draws[i].param, wantAlpha[i]);
  }
  // The piece itself comes last, at the entity's own x and with the ordinary blend, so it lies
  // over its trail and outline.
  EXPECT_EQ(draws.back().blend, 1);
  EXPECT_EQ(draws.back().x, 400);
}

// ---- overlays ----

TEST_F(BossDrawing, StatusIconsSitAboveTheEntityAndAreMarkedSeen) {
  ASSERT_TRUE(folder_.WritePlainSheets({{5, 740, 250}}));
  for (int facing : {1, 0}) {
    SCOPED_TRACE(facing);
    ResetGlobals();
    // ResetGlobals does not touch these marks. Without the clearing, the second facing would find
    // those set by the first and prove nothing.
    for (int& seen : saveRecord.statusSeen) seen = 0;
    EntityRecord& e = Place(1234);  // drawn as the heroine; no sheet needed
    e.facing = facing;
    e.statusTimers[3] = 100;
    e.statusTimers[7] = 100;
    const std::vector<std::string> lines = TraceSpriteCalls([] { DrawEntityMarkers(kSlot); });
    // The icons lie 17 pixels apart on the sheet in order of status number: status 3 is at 3 * 17
    // = 51 and status 7 at 7 * 17 = 119.
    const std::vector<Drawn> first = DrawsAfter(lines, "slot=5 src=(51,234");
    const std::vector<Drawn> second = DrawsAfter(lines, "slot=5 src=(119,234");
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(first[0].x, facing ? 377 : 386);
    // On screen the icons are packed side by side, 34 pixels apart, with no gap for the statuses 4
    // to 6 that are not running.
    EXPECT_EQ(second[0].x, first[0].x + 34);
    EXPECT_EQ(first[0].y, 200);
    EXPECT_EQ(saveRecord.statusSeen[3], 1);
    EXPECT_EQ(saveRecord.statusSeen[7], 1);
    // Status 4 has no timer, so it gets no icon and no mark; being seen depends on having been
    // shown.
    EXPECT_EQ(saveRecord.statusSeen[4], 0);
  }
}

TEST_F(BossDrawing, DamageCounterShowsFromAHundredCappedAndFades) {
  ASSERT_TRUE(folder_.WritePlainSheets({{140, 50, 7}}));
  const struct {
    const char* name;
    int damage;
    int maxHp;
    int delay;
    const char* text;
    // The fade loses 51 of alpha for each step of the delay below 30, so 28 gives 255 - 2 * 51 =
    // 153 and 25 gives 0. At 0 the digits are still drawn, which is why the text is expected there
    // too.
    int alpha;
  } cases[] = {
      {"99 is hidden", 99, 1000, 40, "", 0},
      {"100 shows", 100, 1000, 40, "100", 255},
      {"capped at the maximum", 500, 300, 40, "300", 255},
      {"from delay 30 it fades", 200, 1000, 28, "200", 153},
      {"invisible from delay 25", 200, 1000, 25, "200", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetGlobals();
    EntityRecord& e = Place(1020);
    e.boss = 1;
    e.hp = 1000;
    // The number shown is the gap between hpTrail and hp, so the damage of the case is added on
    // top of the 1000 left.
    e.hpTrail = 1000 + c.damage;
    e.maxHp = c.maxHp;
    e.hpTrailDelay = c.delay;
    // The running total climbs by a share of the gap. 62 / 15.5 would be exactly 4, but the factor
    // is slightly smaller, so the product falls just short and is cut to 3.
    e.damageTotal = 62;
    e.shownDamage = 0;
    sFrame = 6;  // no additive second pass
    const std::vector<std::string> lines = TraceSpriteCalls([] { DrawEntityMarkers(kSlot); });
    std::string text;
    std::vector<Drawn> glyphs;
    for (const std::string& line : lines) {
      int x = 0;
      // The digit sheet is 50 pixels wide with 5 to a digit, so the source x gives the digit back:
      // x 10 is a 2. Read in order, the selections spell the number on screen.
      if (std::sscanf(line.c_str(), "SelectSpriteSource slot=140 src=(%d", &x) == 1) text += static_cast<char>('0' + x / 5);
      // The shorter prefix takes in both plain and rotated draws. Only the alpha is read from
      // them, and ParseDraw finds that in either kind.
      if (line.rfind("DrawImage", 0) == 0) glyphs.push_back(ParseDraw(line));
    }
    EXPECT_EQ(text, c.text);
    // Checked for the hidden case as well: the running total moves on whether or not the counter
    // is shown.
    EXPECT_EQ(e.shownDamage, 3) << "a gap of 62 rises by 3 (the factor is just under 1/15.5)";
    EXPECT_EQ(e.hurtFlash, -1);
    if (*c.text) {
      ASSERT_FALSE(glyphs.empty());
      EXPECT_EQ(glyphs[0].param, c.alpha);
    }
  }
}

TEST_F(BossDrawing, FlickerOrbitSparksAndTheDeveloperPanel) {
  WriteCellSheets({30});
  ASSERT_TRUE(folder_.WritePlainSheets({{137, 1200, 120}}));
  // Yellow on two frames of three, blue on the third.
  for (int f : {0, 1, 2}) {
    ResetGlobals();
    Place(1020).godMode = 5;
    frame = f;
    const std::vector<Drawn> draws = Draws(Layer());
    int yellow = 0, blue = 0;
    // A flash is a draw in the pure colour with blend 2, so the boss's ordinary draw in white is
    // not counted. Just one such draw is expected on each frame.
    for (const Drawn& d : draws) {
      yellow += d.r == 255 && d.g == 255 && d.b == 0 && d.blend == 2;
      blue += d.r == 0 && d.g == 0 && d.b == 255 && d.blend == 2;
    }
    EXPECT_EQ(yellow, f == 1 ? 0 : 1) << f;
    EXPECT_EQ(blue, f == 1 ? 1 : 0) << f;
  }
  // Three fire balls; sparks every third frame, none while frozen.
  const struct {
    int frame;
    bool frozen;
    int sparks;
  } orbit[] = {{3, false, 3}, {4, false, 0}, {3, true, 0}};
  for (const auto& c : orbit) {
    ResetGlobals();
    EntityRecord& e = Place(1020);
    e.orbitAlpha = 100;
    e.scale = 1.0;
    frame = c.frame;
    worldHeld = c.frozen ? 1 : 0;
    const std::vector<Drawn> balls = DrawsAfter(Layer(), "slot=137");
    // DrawsAfter returns one run, so the 1 is the first ball's draw and not the number of balls.
    // That there are three shows in the three sparks. The ball is drawn while the world is held,
    // too.
    EXPECT_EQ(balls.size(), 1u);
    EXPECT_EQ(CountEffects(13), c.sparks);
    if (c.sparks) {
      const EffectRecord* spark = EffectsOf(13)[0];
      EXPECT_DOUBLE_EQ(spark->x, 529);
      EXPECT_DOUBLE_EQ(spark->strength, 2);
      EXPECT_EQ(spark->side, 1);
      EXPECT_EQ(spark->life, 220);
    }
  }
  // The developer panel's three lines.
  ResetGlobals();
  EntityRecord& e = Place(1020);
  // The values 7 and 9 differ from the defaults and from the maximum of 10, so a panel that
  // printed the wrong field would not match.
  e.atkF = 7;
  e.hp = 9;
  debugDraw = 1;
  // Throws away what the earlier draws left in the trace, so that only the lines of the next draw
  // are counted.
  TakeKitTrace();
  DrawEntityLayer(0);
  int lines = 0;
  for (const std::string& line : TakeKitTrace()) {
    // The panel starts 140 pixels above the boss's y of 300, with 20 pixels from line to line. The
    // first search has to match at the start of the line, the second anywhere in it.
    if (line.find("DrawFormattedText 400 160") == 0 && line.find("TIME 0 ATKF 7 MODE 0") != std::string::npos) ++lines;
    if (line.find("DrawFormattedText 400 180") == 0 && line.find("AF 0 STATUS 0") != std::string::npos) ++lines;
    if (line.find("DrawFormattedText 400 200") == 0 && line.find("HP 9/10") != std::string::npos) ++lines;
  }
  EXPECT_EQ(lines, 3);
}

}  // namespace

namespace {

// Every boss type of these routines, spawned with the demo data's
// placeholder sheets, is drawn by the dispatcher with its overlays: a boss
// in its fight flashes its statuses and shows its damage counter.
TEST(BossDrawingDemo, EveryBossTypeIsDrawnWithItsOverlays) {
  ScratchFolder scratch;
  // The demo data has to be in place before the kit is created. This test has no fixture and does
  // the whole setup itself.
  ASSERT_TRUE(CopyDemoData(scratch.path()));
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  ForgetGraphicSlots();
  ResetEntityRenderState();
  StartCleanPlayState();
  camX = camY = 0;
  frame = sFrame = 5;  // status 1 flashes on this frame
  const int types[] = {1043, 1038, 1141, 1020, 1021, 1036, 1022, 1025, 1023, 1024, 1012, 1032,
                       1033, 1030, 1016, 1018, 1126, 1127, 1053, 1037, 1031, 1011, 1047, 1048};
  SetKitTrace(true);
  for (int type : types) {
    SCOPED_TRACE(type);
    // Clears the boss of the previous round, so the spawn finds a free slot and nothing else from
    // these slots is drawn into the counts.
    for (int slot = FIRST_SPAWN_SLOT; slot < ENTITY_SLOTS; ++slot) entityTable[slot] = EntityRecord{};
    const int slot = SpawnEntity(type, 640, 400, FIRST_SPAWN_SLOT);
    ASSERT_GE(slot, FIRST_SPAWN_SLOT);
    EntityRecord& e = entityTable[slot];
    e.active = 1;
    e.hp = e.maxHp = 5000;
    // 5200 - 5000 leaves 200 to show, above the 100 at which the counter appears and below the cap
    // of maxHp. A delay of 40 keeps it at full strength.
    e.hpTrail = 5200;
    e.hpTrailDelay = 40;
    e.boss = 2;
    e.statusTimers[1] = 100;
    e.aiValues[8] = 120;  // an awake golem
    // The layer comes from the spawned record, since a type need not live on layer 0, and drawing
    // another layer would leave the trace without it.
    const int layer = e.layer;
    const std::vector<std::string> lines = TraceSpriteCalls([&] { DrawEntityLayer(layer); });
    int draws = 0, digits = 0, yellow = 0;
    for (const std::string& line : lines) {
      draws += line.rfind("DrawImage", 0) == 0 ? 1 : 0;
      digits += line.rfind("SelectSpriteSource slot=140", 0) == 0 ? 1 : 0;
      yellow += line.find("blend=11,155 colour=255,255,0") != std::string::npos ? 1 : 0;
    }
    EXPECT_GT(draws, 0);
    EXPECT_EQ(digits, type == 1048 ? 0 : 6) << "the counter shows 200, twice (the additive glow); 1048 has no markers";
    EXPECT_EQ(yellow, type == 1047 || type == 1048 ? 0 : 1) << "the status flash (not on the golem)";
  }
  // There is no TearDown here, so the global trace switch is put back by hand for the tests that
  // follow.
  SetKitTrace(false);
}

}  // namespace

namespace {

// The look: the golem dark, waking and awake; 1016 floating in status 30
// with its yellow flicker and beam glow lowered by the bob; a damage counter.
TEST(BossDrawingDemo, GolemsFloatingBossAndCounterLook) {
  ScratchFolder scratch;
  ASSERT_TRUE(CopyDemoData(scratch.path()));
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  ForgetGraphicSlots();
  ResetEntityRenderState();
  StartCleanPlayState();
  camX = camY = 0;
  // Without the fixture, each global that the picture depends on is set here. Frame 0 is also a
  // yellow frame of the flicker, not the blue one.
  frame = sFrame = 0;
  saveRecord.chapter = 5;
  atArea = missionActive = eventId = worldHeld = gameOverTimer = autoTalkMode = 0;
  debugDraw = 0;
  for (int& channel : entityTint) channel = 255;
  for (int slot = 0; slot < ENTITY_SLOTS; ++slot) entityTable[slot] = EntityRecord{};
  // One level for each stage: 43 is still black, 80 lies on the way up, and 120 is past the 110
  // where full brightness is reached.
  const double levels[3] = {43, 80, 120};
  for (int k = 0; k < 3; ++k) {
    EntityRecord& golem = entityTable[5 + k];
    golem.typeCode = 1047;
    golem.hp = golem.active = 1;
    // The golems stand at x 220, 560 and 900, each with its own eye value (30, 40, 50) and arm
    // step (0, 12, 24), so the picture covers several states at once.
    golem.x = 220 + 340 * k;
    golem.y = 460;
    golem.trailLength = -1;
    golem.aiValues[8] = levels[k];
    golem.aiValues[9] = 30 + 10 * k;
    golem.aliveFrames = 12 * k;
  }
  EntityRecord& floater = entityTable[8];
  floater.typeCode = 1016;
  floater.hp = 1000;
  floater.active = 1;
  floater.x = 1150;
  floater.y = 300;
  floater.spriteSize = 128;
  floater.sizeCells = 2;
  floater.facing = 1;
  floater.trailLength = -1;
  // The same setting as the bobbing case of 1016 in the pose table: cell 51, drawn 7 pixels lower.
  // With lastStatus at 30 the counter of 40 survives the draw.
  floater.mode = 100;
  floater.atkF = 750;
  floater.aFrame = 40;
  floater.lastStatus = 30;
  floater.godMode = 5;
  floater.teleportTimer = 30;
  EntityRecord& hit = entityTable[9];
  hit.typeCode = 1020;
  hit.hp = 1000;
  hit.maxHp = 5000;
  // A gap of 450 over hp 1000, so the counter in the picture reads 450, well under the maximum of
  // 5000.
  hit.hpTrail = 1450;
  hit.hpTrailDelay = 40;
  hit.boss = 1;
  hit.active = 1;
  hit.x = 1100;
  hit.y = 640;
  hit.spriteSize = 64;
  hit.trailLength = -1;
  SetClearColour(40, 40, 60);
  ClearRenderTarget();
  DrawEntityLayer(0);
  // The frame is compared after shrinking by 8 to 160 by 90, so the check is on the overall look
  // and not on single pixels.
  ExpectLikeReferencePicture("boss_drawing/bosses", 1280 / 8, 720 / 8, ShrinkBackBuffer(1280, 720, 8));
}

}  // namespace
