// The effect renderer on the demo sheets: which effects a layer pass draws,
// the common tail, the number drawing, and the draw parameters of the
// visuals as they reach the kit.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "core/text_drawing.h"
#include "effect_test_support.h"
#include "effects/effect_visuals.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "hud/hud.h"
#include "kit/kit.h"
#include "kit/kit_core.h"
#include "resources/resources.h"
#include "test_support.h"
#include "world/world.h"

namespace {

// One rotated (or stretched) draw of the trace with the selection it used.
struct Drawn {
  // The defaults of -1 mark values that the trace did not supply; a stretched draw, for example,
  // leaves nearest at -1 and its scales and angle at 0.
  int slot = -1, sx = 0, sy = 0, w = 0, h = 0;
  int x = 0, y = 0;
  double scaleX = 0, scaleY = 0, angle = 0;
  int blend = -1, alpha = -1, r = -1, g = -1, b = -1, nearest = -1;
  bool stretched = false;
  std::string line;
};

// The trace names the source rectangle and the draw on separate lines, so the latest selection is
// carried forward and copied into each draw after it. Lines of other kinds are dropped.
std::vector<Drawn> TakeDraws() {
  std::vector<Drawn> draws;
  // Starts blank on each call: a draw whose source was selected before the previous call shows
  // slot -1.
  Drawn selection;
  for (const std::string& line : TakeKitTrace()) {
    Drawn d = selection;
    if (std::sscanf(line.c_str(), "SelectSpriteSource slot=%d src=(%d,%d %dx%d)", &d.slot, &d.sx, &d.sy, &d.w,
                    &d.h) == 5) {
      // Kept only when all five numbers were read, so a line that matches in part cannot spoil the
      // selection.
      selection = d;
      continue;
    }
    int cx = 0, cy = 0, t = 0, turn = 0;
    d.line = line;
    if (std::sscanf(line.c_str(),
                    "DrawImageRotated %d %d %d %d %lf %lf %lf t=%d turn=%d blend=%d,%d colour=%d,%d,%d nearest=%d",
                    &d.x, &d.y, &cx, &cy, &d.scaleX, &d.scaleY, &d.angle, &t, &turn, &d.blend, &d.alpha, &d.r,
                    &d.g, &d.b, &d.nearest) == 15) {
      draws.push_back(d);
    } else if (std::sscanf(line.c_str(), "DrawImageStretched %d %d %*d %*d t=%d blend=%d,%d colour=%d,%d,%d", &d.x,
                           &d.y, &t, &d.blend, &d.alpha, &d.r, &d.g, &d.b) == 8) {
      // The width and height are skipped by the format and do not count, which is why 8
      // conversions make a full match here.
      d.stretched = true;
      draws.push_back(d);
    }
  }
  return draws;
}

class EffectRenderer : public ::testing::Test {
 public:
  // The order matters: the demo data must be in place and be the working directory before the kit
  // and the pictures are loaded. A failed ASSERT here makes gtest skip the test body.
  void SetUp() override {
    ASSERT_TRUE(CopyDemoData(folder_.path() + "/demo"));
    // Relative resource paths resolve against the working directory, which belongs to the whole
    // process, so it has to point at this test's own copy.
    ASSERT_EQ(chdir((folder_.path() + "/demo").c_str()), 0);
    kit_ = std::make_unique<HeadlessKit>();
    ASSERT_TRUE(kit_->ok());
    ForgetGraphicSlots();
    LoadBootPictures();  // the palette square of slot 1
    StartEffectWorld();
    BuildRainbowTable();
    // The records are overwritten without going through Spawn, so the slot index must be told that
    // it is out of date.
    for (int i = 0; i < EFFECT_SLOTS; ++i) effectTable[i] = EffectRecord{};
    InvalidateEffectSlotIndex();
    // sFrame and frame choose colours, blending and glow in many visuals. Fixed values make the
    // expected draws repeatable, and the tests change them where a rule depends on them.
    sFrame = 100;
    frame = 10;
    autoTalkMode = 0;
    conversationId = 0;
    bgCaptureRequest = 0;
    // Both scales at 1 let the tests read sizes and positions in the trace as they were set in the
    // record.
    motionDivisor = 1.0;
    viewScale = 1.0;
    // These three values must agree with kTint below, which the tinted rows expect.
    entityTint[0] = 200;
    entityTint[1] = 150;
    entityTint[2] = 100;
    ClearRandomIntQueue();
    // Load the sheets before the trace starts.
    SetKitTrace(true);
    for (int layer = -1; layer <= 13; ++layer) DrawEffectLayer(layer);
    // Discards what the loading passes recorded, so the first DrawLayer of a test returns its own
    // draws alone.
    TakeKitTrace();
  }
  void TearDown() override {
    SetKitTrace(false);
    // Results left over from a failed test must not feed the random draws of the next one.
    ClearRandomIntQueue();
  }

  // An effect drawn from the next pass on, at the screen centre.
  EffectRecord& Place(int slot, int visual, int layer = 5) {
    EffectRecord& e = effectTable[slot];
    e = EffectRecord{};
    InvalidateEffectSlotIndex();  // written in place, not spawned
    e.type = 21;
    e.visual = visual;
    e.layer = layer;
    // Dated one frame back because an effect made in the current frame is normally held back until
    // the next.
    e.spawnFrame = frame - 1;
    e.x = 640;
    e.y = 360;
    e.size = 1.0;
    e.sizeY = SQUARE_REQUEST;
    e.life = 200;
    e.owner = -1;
    return e;
  }

  std::vector<Drawn> DrawLayer(int layer = 5) {
    // Draws one pass and empties the trace, so two calls in a row can be compared without the
    // draws of the first showing up in the second.
    DrawEffectLayer(layer);
    return TakeDraws();
  }

  // Declared before the kit so that it is destroyed after it: the folder outlives the kit that
  // loads from it.
  ScratchFolder folder_;
  std::unique_ptr<HeadlessKit> kit_;
};

// ---- the pass ----

TEST_F(EffectRenderer, PassDrawsTheLayersEffectsInSlotOrder) {
  struct PassCase {
    const char* name;
    // Takes the fixture because Place is its member, and may also set globals such as
    // bgCaptureRequest.
    std::function<void(EffectRenderer&)> set;
    std::vector<int> slotsDrawn;  // by the sheet column each slot's picture is cut from
  };
  // Visual 66 is cut at (279, 93), visual 109 at (403, 62): the source x tells them apart.
  const PassCase cases[] = {
      {"one effect", [](EffectRenderer& t) { t.Place(3, 66); }, {279}},
      {"higher slots on top", [](EffectRenderer& t) { t.Place(9, 109); t.Place(4, 66); }, {279, 403}},
      {"other layers wait their turn", [](EffectRenderer& t) { t.Place(3, 66, 4); }, {}},
      {"background capture pending", [](EffectRenderer& t) { t.Place(3, 66); bgCaptureRequest = 2; }, {}},
      {"made this frame", [](EffectRenderer& t) { t.Place(3, 66).spawnFrame = frame; }, {}},
      {"made this frame with side -1 shows at once",
       [](EffectRenderer&) {
         // Goes through the real Spawn instead of Place, so the effect carries the spawn frame
         // that Spawn gives it. Side -1 is what lets it through in the same frame.
         EffectArgs a;
         a.side = -1;
         a.type = 21;
         a.visual = 66;
         a.layer = 5;
         a.x = 640;
         a.y = 360;
         ASSERT_GE(Spawn(a), 0);
       },
       {279}},
      {"visual 0 and negative visuals", [](EffectRenderer& t) { t.Place(3, 0); t.Place(4, -3); }, {}},
      {"a visual past the table", [](EffectRenderer& t) { t.Place(3, 250); }, {}},
      {"a free slot", [](EffectRenderer& t) { t.Place(3, 66).type = 0; }, {}},
  };
  for (const PassCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts from an empty table; an effect left from the row before would add its column
    // to the result.
    for (int i = 0; i < EFFECT_SLOTS; ++i) effectTable[i] = EffectRecord{};
    InvalidateEffectSlotIndex();
    // One row leaves a capture pending, which would silence the rows after it.
    bgCaptureRequest = 0;
    c.set(*this);
    std::vector<int> columns;
    for (const Drawn& d : DrawLayer()) columns.push_back(d.sx);
    EXPECT_EQ(columns, c.slotsDrawn);
  }
}

TEST_F(EffectRenderer, SilhouetteModeDropsGlowsAndDrawsTheCompanionTwiceInBlack) {
  Place(2, 21);  // additive with a glow
  EffectRecord& companion = Place(3, 66);
  companion.type = EFFECT_COMPANION;
  autoTalkMode = 4;
  // Fixes the one random draw of the pass, and is queued again before the second pass because the
  // first uses it up.
  QueueRandomIntResult(0);
  const std::vector<Drawn> draws = DrawLayer();
  // A fatal check, since the lines below index three draws.
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[0].blend, 1) << "alpha-blended, no glow copy";
  EXPECT_EQ(draws[1].blend, 1);
  EXPECT_EQ(draws[1].r, 255);
  // The black copy comes second and therefore covers the companion drawn just before it.
  EXPECT_EQ(draws[2].r, 0) << draws[2].line;
  EXPECT_EQ(draws[2].g, 0);
  EXPECT_EQ(draws[2].b, 0);

  autoTalkMode = 0;
  QueueRandomIntResult(0);
  // Again three draws, but made up differently: two for the additive effect with its glow and one
  // for the companion, against one and two before.
  EXPECT_EQ(DrawLayer().size(), 3u) << "the glow is back, the companion drawn once";
}

TEST_F(EffectRenderer, NumbersStartHalfAGlyphLeftPerDigitAndDoubleOnTwoFramesOfThree) {
  EffectRecord& e = Place(3, 5);
  // The number shown. Three digits of width 20 start at 640 - 3 * 10 = 610.
  e.paramA = 123;
  e.size = 20;
  // paramC, paramD and paramE reach the draw as red, green and blue.
  e.paramC = 255;
  e.paramD = 40;
  e.paramE = 10;
  sFrame = 100;  // mod 3 is 1: once
  std::vector<Drawn> draws = DrawLayer();
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_TRUE(draws[0].stretched);
  EXPECT_EQ(draws[0].slot, 39);
  EXPECT_EQ(draws[0].x, 610) << draws[0].line;
  EXPECT_EQ(draws[0].r, 255);
  EXPECT_EQ(draws[0].g, 40);
  EXPECT_EQ(draws[0].b, 10);
  // 101 mod 3 is 2, so the string is drawn a second time: six glyphs, the second string starting
  // at index 3.
  sFrame = 101;
  draws = DrawLayer();
  ASSERT_EQ(draws.size(), 6u);
  EXPECT_EQ(draws[3].blend, 2) << "the second string is additive";
  EXPECT_EQ(draws[3].x, 610);

  // The same record drawn by another number visual, from sheet 139 instead of 39.
  e.visual = 107;
  e.paramA = 7;
  sFrame = 100;
  draws = DrawLayer();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].slot, 139);
  // A direct call serves as the reference: its start of 630 is 640 less half the glyph width, so
  // the glyph must land at the same x as the one drawn by the visual.
  DrawSpriteText("7", 630, 360, 20, 14, 139, 31, 255, 40, 10, 0, 1);
  const std::vector<Drawn> direct = TakeDraws();
  ASSERT_EQ(direct.size(), 1u);
  EXPECT_EQ(draws[0].x, direct[0].x) << "one digit starts half a glyph left";
}

TEST_F(EffectRenderer, TheRingsGlowCopyIsAlphaBlendedAndSlightlyLarger) {
  // Three draws are expected in this order: the ring, the overlay from another sheet, then the
  // glow copy. The glow has to return to the ring's sheet after the overlay selected its own.
  Place(3, 38).age = 3;
  frame = 10;
  const std::vector<Drawn> draws = DrawLayer();
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[0].slot, 34);
  EXPECT_EQ(draws[0].sx, 450);
  EXPECT_EQ(draws[0].blend, 2);
  EXPECT_EQ(draws[0].alpha, 80);
  // Angles reach the kit in radians, while the rules are stated in degrees.
  EXPECT_NEAR(draws[0].angle, DegToRad(7.0), 1e-4);
  EXPECT_EQ(draws[1].slot, 15) << "the overlay";
  EXPECT_EQ(draws[1].blend, 9);
  EXPECT_EQ(draws[1].alpha, 128);
  EXPECT_EQ(draws[2].slot, 34) << "the glow copy is of the ring again";
  EXPECT_EQ(draws[2].blend, 1);
  EXPECT_EQ(draws[2].alpha, 128);
  EXPECT_NEAR(draws[2].scaleX, draws[0].scaleX * 1.025, 1e-3);
}

TEST_F(EffectRenderer, SizesFollowTheMotionDivisorAndPositionsTheViewScale) {
  EffectRecord& e = Place(3, 66);
  e.size = 2.0;
  motionDivisor = 2.0;
  viewScale = 2.0;
  const std::vector<Drawn> draws = DrawLayer();
  ASSERT_EQ(draws.size(), 1u);
  // The size is divided by both: 2.0 / 2.0 / 2.0 = 0.5. The position is divided by the view scale
  // alone, 640 / 2 = 320.
  EXPECT_NEAR(draws[0].scaleX, 0.5, 1e-4);
  EXPECT_EQ(draws[0].x, 320);
}

// ---- the visuals ----

struct VisualCase {
  const char* name;
  int visual;
  // Changes the record after Place has filled it, and may set globals or queue random results for
  // this row.
  std::function<void(EffectRecord&)> set;
  // The sheet slot and the source rectangle expected on it; this is how a row pins down the
  // animation cell.
  int sheet, sx, sy, w, h;
  // An alpha of 0 still counts as a draw: hidden visuals reach the kit and are found in the trace.
  int blend, alpha;
  double angle;  // degrees
  double scale;
  // A negative r is no colour but the rainbow entry to invert: -34 expects 255 minus each
  // component of entry 34. For visual 169 r is the entry itself, taken as it stands.
  int r, g, b;
  int draws;       // rotated draws in all (outline copies, main, glow)
  // Outline copies come before the main picture, so an outlined row with four copies has its main
  // draw at index 4.
  int main = 0;    // index of the main draw
  // Visuals may end the effect while drawing it. The default is the life that Place sets, so a row
  // that does not name a value also checks that life is left alone.
  int lifeAfter = 200;
};

void Fields(EffectRecord&) {}

// A circle of the player side owned by entity 5 of the magic type.
std::function<void(EffectRecord&)> MagicOwner(int magicType) {
  // Captures the type by value because the returned function runs long after this call has ended.
  return [magicType](EffectRecord& e) {
    e.owner = 5;
    e.side = 1;
    e.age = 1;
    // Written to the shared entity table, which the loop resets before each row.
    entityTable[5].magicType = magicType;
    QueueRandomIntResult(0);
  };
}

// Mirrors the entityTint values of SetUp.
const int kTint[3] = {200, 150, 100};

TEST_F(EffectRenderer, VisualsReachTheKitWithTheirTablesParameters) {
  const VisualCase cases[] = {
      {"97 invisible from age 31", 97, [](EffectRecord& e) { e.age = 31; }, 5, 776, 124, 30, 30, 1, 0, 0, 1, 255,
       255, 255, 1},
      {"97 at age 30", 97, [](EffectRecord& e) { e.age = 30; }, 5, 745, 124, 30, 30, 2, 200, 0, 1, 255, 255, 255,
       1},
      {"3 of paramD 4 on an even slot", 3,
       [](EffectRecord& e) {
         // The outline adds four copies before the main draw, and the main draw takes the entity
         // tint.
         e.paramD = 4;
         e.angle = 45;
       },
       5, 310, 30, 31, 31, 1, 200, 45, 1, kTint[0], kTint[1], kTint[2], 5, 4},
      {"15 hides in a conversation", 15,
       [](EffectRecord& e) {
         e.paramE = 3;
         // The picture is still sent to the kit, with alpha 0.
         conversationId = 2;
       },
       5, 48, 217, 16, 15, 1, 0, 0, 1, 255, 255, 255, 1},
      {"89 at size 0.5 has no outline", 89,
       [](EffectRecord& e) {
         e.size = 0.5;
         e.age = 5;
       },
       5, 528, 31, 30, 30, 1, 200, 0, 0.5, 255, 255, 255, 2},
      {"89 at size 1 an outline of 1", 89, [](EffectRecord& e) { sFrame = 99; (void)e; }, 5, 497, 31, 30, 30, 1, 200,
       0, 1, 255, 255, 255, 5, 4},
      {"91 at size 1 none", 91, Fields, 5, 559, 31, 30, 30, 1, 200, 0, 1, 255, 255, 255, 1},
      {"95 at size 2 an outline", 95, [](EffectRecord& e) { e.size = 2; e.age = 5; }, 5, 683, 31, 30, 30, 1, 200,
       0, 2, 255, 255, 255, 5, 4},
      {"163 moves 34 entries a step", 163, [](EffectRecord& e) { e.age = 1; }, 5, 62, 62, 30, 30, 2, 200, 0, 1,
       -34, 0, 0, 1},
      {"163 of pattern -15550 moves 51", 163,
       [](EffectRecord& e) {
         // The pattern changes the step from 34 to 51 entries, so at age 1 entry 51 is expected.
         e.age = 1;
         e.pattern = -15550;
       },
       5, 62, 62, 30, 30, 2, 200, 0, 1, -51, 0, 0, 1},
      {"169 takes entry 100 paramE", 169, [](EffectRecord& e) { e.paramE = 2; sFrame = 101; }, 5, 341, 93, 31, 31,
       2, 200, 0, 1, 200, 0, 0, 1},
      {"169 of a negative paramE wraps into the table", 169, [](EffectRecord& e) { e.paramE = -3; sFrame = 101; },
       5, 341, 93, 31, 31, 2, 200, 0, 1, 400, 0, 0, 1},
      {"169 of a huge paramE counts in 64 bits", 169,
       [](EffectRecord& e) {
         // 100 * 30000000 is 3000000000, beyond a 32-bit int. Wrapped at 700 it leaves entry 200,
         // just as the row before takes -300 to 400.
         e.paramE = 30000000;
         sFrame = 101;
       },
       5, 341, 93, 31, 31, 2, 200, 0, 1, 200, 0, 0, 1},
      {"57 of side 0 ends at age 14", 57,
       [](EffectRecord& e) {
         // Side stays 0 from the fresh record, and that is what ends the effect: the life expected
         // afterwards is 0.
         e.age = 14;
         QueueRandomIntResult(0);
       },
       58, 181 + 68 * 2, 0, 68, 68, 2, 0, 0, 1.11, 0, 255, 255, 2, 0, 0},
      {"57 of side 1 lives on", 57,
       [](EffectRecord& e) {
         e.age = 14;
         e.side = 1;
         // A result of 500 enlarges the picture by half, hence the expected scale of 1.5 * 1.11.
         QueueRandomIntResult(500);
       },
       58, 181 + 68 * 2, 0, 68, 68, 2, 133, 0, 1.5 * 1.11, 0, 255, 255, 2},
      {"104 starts at column 9", 104, Fields, 137, 1080, 0, 120, 120, 2, 200, 0, 1, 255, 151, 164, 1},
      {"104 holds column 0 up to age 34", 104, [](EffectRecord& e) { e.age = 34; }, 137, 0, 0, 120, 120, 2, 200, 0,
       1, 255, 151, 164, 1},
      {"104 ends at age 35", 104, [](EffectRecord& e) { e.age = 35; }, 137, -120, 0, 120, 120, 2, 200, 0, 1, 255,
       151, 164, 0, 0, 0},
      {"175 runs backwards too", 175, [](EffectRecord& e) { e.age = 7; }, 137, 840, 0, 120, 120, 2, 200, 0, 1, 0,
       255, 0, 1},
      {"188 ends at age 12", 188, [](EffectRecord& e) { e.age = 12; sFrame = 101; }, 134, 1080, 0, 120, 120, 1, 0,
       0, 1, 100, 100, 100, 1, 0, 0},
      {"189 ends at age 13", 189, [](EffectRecord& e) { e.age = 13; sFrame = 99; }, 207, 480, 120, 120, 120, 1, 0,
       0, 1, 255, 255, 255, 1, 0, 0},
      {"29 is gone at age 34", 29, [](EffectRecord& e) { e.age = 34; }, 26, 0, 512, 64, 64, 2, 0, 0, 1, 255, 255,
       255, 1},
      {"87 is gone at age 34", 87, [](EffectRecord& e) { e.age = 34; }, 101, 0, 1024, 128, 128, 2, 0, 0, 1, 255,
       255, 255, 1},
      {"87 at age 33", 87, [](EffectRecord& e) { e.age = 33; }, 101, 768, 896, 128, 128, 2, 200, 0, 1, 255, 255,
       255, 1},
      {"26 of another type is hidden below age 90", 26,
       [](EffectRecord& e) {
         // Place makes type 21, so the type has to be replaced to reach the rule for other types.
         e.type = 25;
         e.age = 50;
         QueueRandomIntResult(0);
       },
       22, 54 * 2, 126, 54, 47, 2, 0, 0, 1, 255, 255, 255, 2},
      {"2 of pattern 5017 is tile 17", 2,
       [](EffectRecord& e) {
         // Tile 17 is cut at x 17 * 32 = 544. The expected scale stays 1 although size is 2.
         e.pattern = 5017;
         e.angle = 30;
         e.size = 2;
       },
       3, 544, 0, 8, 8, 1, 200, 30, 1, kTint[0], kTint[1], kTint[2], 1},
      {"51 on an even sFrame is larger with a glow", 51, [](EffectRecord& e) { sFrame = 102; (void)e; }, 11, 496, 0,
       62, 62, 1, 200, -2.4 * 102, 1.3, 255, 255, 255, 2},
      {"51 on an odd sFrame", 51, [](EffectRecord& e) { sFrame = 103; (void)e; }, 11, 496, 0, 62, 62, 1, 200,
       -2.4 * 103, 1, 255, 255, 255, 1},
      {"98 of a magic type outside the six stays white", 98,
       MagicOwner(9),
       58, 496, 0, 120, 120, 2, 133, 0, 1, 255, 255, 255, 2},
      {"98 of magic type 2", 98,
       MagicOwner(2),
       58, 496, 0, 120, 120, 2, 133, 0, 1, 255, 0, 255, 2},
      {"56 ends once its column passes 13", 56,
       [](EffectRecord& e) {
         e.age = 10;
         // The expected cell is column 14, at x 14 * 31 = 434. That is past 13, so the life drops
         // to 0 in the same draw that is still traced with alpha 0.
         frame = 12;
       },
       5, 14 * 31, 155, 30, 30, 2, 0, 0, 1, 100, 100, 100, 2, 0, 0},
      {"14 of paramD 990 on frame mod 3 of 1", 14,
       [](EffectRecord& e) {
         e.paramD = 990;
         // 13 mod 3 is 1, the phase in which the picture is pure green.
         frame = 13;
       },
       5, 62, 186, 30, 30, 1, 200, 0, 1, 0, 255, 0, 2},
      {"4 halves its alpha when slot and frame add up even", 4,
       [](EffectRecord& e) {
         // Slot 6 and frame 10 add up to 16, so the alpha taken from the life is halved: 9 / 2
         // gives 4. The life itself must stay 9.
         e.life = 9;
         QueueRandomIntResult(1);
       },
       5, 93, 62, 31, 31, 2, 4, 0, 1, 255, 255, 255, 1, 0, 9},
      {"1 of paramC 2 moves on two columns per paramC, black for paramE 1", 1,
       [](EffectRecord& e) {
         e.paramC = 2;
         e.paramE = 1;
         e.age = 2;
       },
       5, 155, 0, 31, 30, 1, 200, 0, 1, 0, 0, 0, 1},
      {"9 of paramC 1006 moves on by paramE", 9,
       [](EffectRecord& e) {
         e.paramC = 1006;
         e.paramE = 2;
       },
       5, 186, 93, 30, 30, 2, 200, 0, 1, 255, 255, 255, 1},
      {"27 of paramC 16 jitters twice, red and additive on this sFrame", 27,
       [](EffectRecord& e) {
         e.paramC = 16;
         e.angle = 20;
         // Queued results are used in the order they were queued, so these two belong to the first
         // and the second jitter.
         QueueRandomIntResult(100);
         QueueRandomIntResult(200);
       },
       5, 683, 62, 30, 30, 2, 200, 20, 1.5, 255, 0, 0, 1},
      {"23 of paramA 1 cut from the second strip", 23,
       [](EffectRecord& e) {
         e.paramA = 1;
         e.paramD = 3;
         e.age = 4;
         QueueRandomIntResult(1);
       },
       22, 412, 175, 63, 63, 2, 200, 0, 1, 0, 255, 255, 2},
      {"55 on frame mod 4 of 3 in the pattern's own colour", 55,
       [](EffectRecord& e) {
         frame = 11;
         // This pattern makes the visual take its colour from paramC, paramD and paramE, expected
         // back as 1, 2 and 3.
         e.pattern = 333331;
         e.paramC = 1;
         e.paramD = 2;
         e.paramE = 3;
         e.angle = 15;
       },
       58, 0, 0, 180, 180, 11, 225, 15, 1, 1, 2, 3, 1},
      {"67 heading exactly left turns back", 67,
       [](EffectRecord& e) {
         e.angle = 180;
         e.age = 2;
         QueueRandomIntResult(100);
       },
       5, 466, 62, 30, 30, 1, 200, 44 * 6 - 10, 1.2, 255, 255, 255, 2},
      {"111 of an owner of type 1021 glows", 111,
       [](EffectRecord& e) {
         e.owner = 5;
         // The glow depends on the owner's type, so the entity has to be set up as well as the
         // effect.
         entityTable[5].typeCode = 1021;
         sFrame = 99;
       },
       5, 62, 186, 31, 31, 2, 200, 0, 1, 255, 255, 255, 2},
      {"105 of fvals[7] -1 in the owner's type colour at its last frame", 105,
       [](EffectRecord& e) {
         e.fvals[7] = -1;
         e.age = 35;
       },
       133, 768, 384, 192, 192, 2, 200, 0, 1, 100, 100, 100, 1},
      {"186 hidden at its last frame on an even age", 186, [](EffectRecord& e) { e.age = 22; }, 205, 480, 120, 120,
       120, 2, 0, 0, 1, 100, 100, 100, 1},
      {"73 of paramC 26 dimmed when sFrame mod 3 is 0", 73,
       [](EffectRecord& e) {
         e.paramC = 26;
         e.age = 5;
         // 99 mod 3 is 0, which dims the alpha from 200 to 160.
         sFrame = 99;
         QueueRandomIntResult(50);
       },
       59, 0, 0, 98, 98, 1, 160, -40, 1.1, 0, 255, 0, 2},
      {"62 of paramD 55 not additive when frame mod 5 is 1", 62,
       [](EffectRecord& e) {
         e.paramD = 55;
         // 11 mod 5 is 1, the phase that switches the visual to plain alpha blending.
         frame = 11;
       },
       58, 496, 0, 120, 120, 1, 114, 0, 1, 0, 202, 255, 2},
      {"48 moves on by paramA every fourth age", 48,
       [](EffectRecord& e) {
         e.paramD = 1;
         e.paramA = 2;
         e.age = 4;
       },
       22, 671, 0, 68, 68, 1, 200, -230, 1, 255, 255, 255, 2},
      {"33 of paramE 1 outlined, additive, with a glow", 33,
       [](EffectRecord& e) {
         e.paramD = 1;
         // Six draws in all: four outline copies, the main picture at index 4 and the glow.
         e.paramE = 1;
         e.age = 5;
       },
       11, 248, 31, 62, 31, 2, 200, 0, 1, 255, 255, 255, 6, 4},
      {"155 jitters, halves and shakes", 155,
       [](EffectRecord& e) {
         e.fvals[8] = 7;
         e.fvals[9] = 10;
         e.age = 3;
         QueueRandomIntResult(200);
         QueueRandomIntResult(5);
         QueueRandomIntResult(-7);
       },
       165, 192, 96, 96, 96, 2, 200, 0, 0.53, 100, 100, 100, 2},
      {"192 in random colours", 192,
       [](EffectRecord& e) {
         // The negative speed turns the picture round, so angle 10 is expected as 190.
         e.speed = -1;
         e.angle = 10;
         sFrame = 0;
         // The three results become red, green and blue in that order.
         QueueRandomIntResult(10);
         QueueRandomIntResult(20);
         QueueRandomIntResult(30);
       },
       5, 744, 31, 30, 30, 2, 200, 190, 1, 10, 20, 30, 1},
  };
  // Visuals 3 and 4 look at whether the slot is even, so their rows hold for this slot and not for
  // an odd one.
  constexpr int kSlot = 6;  // an even slot
  for (const VisualCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < EFFECT_SLOTS; ++i) effectTable[i] = EffectRecord{};
    InvalidateEffectSlotIndex();
    // Undoes what rows with an owner wrote, so a magic type or type code does not carry over.
    entityTable[5] = EntityRecord{};
    sFrame = 100;
    frame = 10;
    conversationId = 0;
    ClearRandomIntQueue();
    // Placed before set runs: the spawn frame is 9, earlier than each frame value the rows choose.
    EffectRecord& e = Place(kSlot, c.visual);
    c.set(e);
    const std::vector<Drawn> draws = DrawLayer();
    EXPECT_EQ(QueuedRandomIntResults(), 0) << "every queued draw was made";
    // Checked before the draw count, so a row that expects no picture still proves that the effect
    // was ended.
    EXPECT_EQ(effectTable[kSlot].life, c.lifeAfter);
    ASSERT_EQ(static_cast<int>(draws.size()), c.draws);
    if (c.draws == 0) continue;
    const Drawn& d = draws[c.main];
    EXPECT_EQ(d.slot, c.sheet);
    EXPECT_EQ(d.sx, c.sx);
    EXPECT_EQ(d.sy, c.sy);
    EXPECT_EQ(d.w, c.w);
    EXPECT_EQ(d.h, c.h);
    EXPECT_EQ(d.blend, c.blend);
    EXPECT_EQ(d.alpha, c.alpha);
    EXPECT_NEAR(d.angle, DegToRad(c.angle), 1e-4);
    EXPECT_NEAR(d.scaleX, c.scale, 1e-3);
    if (c.r < 0) {
      // Rainbow rows give the entry to invert.
      EXPECT_EQ(d.r, 255 - TruncToInt(rainbowTable[-c.r][0]));
      EXPECT_EQ(d.g, 255 - TruncToInt(rainbowTable[-c.r][1]));
      EXPECT_EQ(d.b, 255 - TruncToInt(rainbowTable[-c.r][2]));
    } else if (c.visual == 169) {
      EXPECT_EQ(d.r, TruncToInt(rainbowTable[c.r][0]));
      EXPECT_EQ(d.g, TruncToInt(rainbowTable[c.r][1]));
      EXPECT_EQ(d.b, TruncToInt(rainbowTable[c.r][2]));
    } else {
      EXPECT_EQ(d.r, c.r);
      EXPECT_EQ(d.g, c.g);
      EXPECT_EQ(d.b, c.b);
    }
  }
}

// Every visual of the tables at its first step finds its picture on the
// demo sheets and reaches the kit.
TEST_F(EffectRenderer, EveryVisualDrawsFromItsSheet) {
  RegisterEffectVisuals();
  int drawn = 0;
  for (int visual = 1; visual < EFFECT_VISUALS; ++visual) {
    // The numbering has gaps, and a visual without a rule is not a failure here.
    if (FindEffectVisual(visual) == nullptr) continue;
    SCOPED_TRACE(visual);
    for (int i = 0; i < EFFECT_SLOTS; ++i) effectTable[i] = EffectRecord{};
    InvalidateEffectSlotIndex();
    EffectRecord& e = Place(6, visual);
    // Gives the visuals that read paramA a non-zero value to work with.
    e.paramA = 1;
    if (visual == 4) e.life = 30;  // its cell column follows the life
    const std::vector<Drawn> draws = DrawLayer();
    EXPECT_FALSE(draws.empty());
    drawn += 1;
  }
  // The same number as in the list of tabled visuals in the last test, so a new visual means a
  // change in both places.
  EXPECT_EQ(drawn, 111);
}

TEST_F(EffectRenderer, VisualsWriteBackOncePerDrawnFrame) {
  EffectRecord& slow = Place(4, 56);
  // The non-zero paramE makes this the slow burst. Unlike the row of visual 56 that ends the
  // effect, it resets age and paramE and keeps its life.
  slow.paramE = 16;
  slow.age = 6;  // trunc(6 x 0.75 + 10) = 14: the slow burst runs once more
  EffectRecord& flame = Place(5, 26);
  // A countdown kept in the record; the single pass takes it from 3 to 2, and a visual evaluated
  // twice per frame would leave 1.
  flame.fvals[4] = 3;
  QueueRandomIntResult(0);
  DrawLayer();
  EXPECT_EQ(slow.age, 0);
  EXPECT_EQ(slow.paramE, 0);
  EXPECT_EQ(slow.life, 200);
  EXPECT_EQ(flame.fvals[4], 2);
  // The pass must leave this global at 1, since it is shared with other drawing.
  EXPECT_EQ(drawKeepAspect, 1);
}

TEST_F(EffectRenderer, OutOfRangeFieldsDrawNothingAmiss) {
  EffectRecord& e = Place(3, 2);
  e.pattern = INT_MIN;
  // At 34 entries per step the largest age goes far beyond the int range before it is wrapped into
  // the table.
  Place(4, 163).age = INT_MAX;
  Place(5, 166);
  EffectRecord& owned = Place(7, 57);
  // An owner number far above the others used here, with a side that is neither 0 nor 1.
  owned.owner = 250;
  owned.side = 2;
  QueueRandomIntResult(0);
  const std::vector<Drawn> draws = DrawLayer();
  // One draw each from visuals 163 and 166 and two from 57; the tile of pattern INT_MIN adds none.
  EXPECT_EQ(draws.size(), 4u) << "the piece of a tile far off the sheet is not drawn";
}

}  // namespace

namespace {

TEST(EffectVisualTable, EveryTabledVisualHasOneRule) {
  // This test has no fixture and draws nothing, so it registers the rules itself. In a shared
  // process they may be there already, which the call has to tolerate.
  RegisterEffectVisuals();
  const int tabled[] = {1,   2,   3,   4,   5,   9,   10,  12,  13,  14,  15,  17,  19,  20,  21,  22,  23,
                        26,  27,  28,  29,  30,  32,  33,  35,  38,  41,  42,  45,  47,  48,  49,  51,  52,
                        55,  56,  57,  58,  59,  60,  61,  62,  63,  64,  65,  66,  67,  68,  69,  70,  71,  73,
                        74,  82,  85,  87,  88,  89,  91,  93,  95,  96,  97,  98,  99,  100, 101, 103, 104, 105,
                        107, 108, 109, 110, 111, 118, 123, 124, 126, 128, 129, 133, 134, 135, 136, 137, 138, 141,
                        154, 155, 163, 164, 166, 169, 170, 174, 175, 176, 181, 186, 187, 188, 189, 191, 192,
                        193, 194, 197, 199, 201, 11};
  for (int visual : tabled) EXPECT_NE(FindEffectVisual(visual), nullptr) << visual;
  // Every visual with pictures of its own now has its rule.
  for (int visual : {0, 202, -1, 100000}) EXPECT_EQ(FindEffectVisual(visual), nullptr) << visual;
  // Visual 66 already has its rule from the table, so this call has to return false.
  EXPECT_FALSE(RegisterEffectVisual(66, [](int, EffectRecord&, EffectDraw&) {})) << "a second rule is refused";
  // The highest visual in the list is 201, so 202 is refused as out of range, as is -1 for an
  // extra.
  EXPECT_FALSE(RegisterEffectVisual(202, [](int, EffectRecord&, EffectDraw&) {}));
  EXPECT_FALSE(RegisterVisualExtra(-1, [](int, EffectRecord&, EffectDraw&) {}));
}

}  // namespace
