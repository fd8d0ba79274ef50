// The visuals that draw pictures of their own, as the kit's trace shows
// them: the light pillar's lines and beam, the flash of visual 96, the money
// drop's shine, the rising strip, the twin columns; and the wind streaks of
// a background that keeps none.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "effect_behaviours/effect_behaviours.h"
#include "effect_test_support.h"
#include "effects/effect_visuals.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "kit/kit.h"
#include "kit/kit_core.h"
#include "picture_files.h"
#include "resources/graphic_slots.h"
#include "resources/resources.h"
#include "resources/save_files.h"
#include "test_support.h"
#include "world/world.h"

namespace {

// One draw of the trace under the selection it used ("slot=S src=(X,Y WxH)").
struct Draw {
  // Holds everything that followed "SelectSpriteSource " on the last such line; it stays empty for
  // a draw traced before any selection.
  std::string source;
  bool stretched = false;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // stretched: the corners; rotated: x1, y1 the centre
  // In radians, as the quarter turn of 1.5708 in the money drop test shows. A stretched draw
  // leaves it at 0, and a rotated one leaves x2 and y2 at 0.
  double angle = 0;
  // TraceDraws keeps a draw only when all six were read, so a -1 never reaches a test.
  int blend = -1, alpha = -1, r = -1, g = -1, b = -1, nearest = -1;
};

// Walks the trace once, in order. A selection line only updates the remembered source, which then
// labels each draw until the next selection. Taking the trace also empties it, so a second call
// returns only what was traced in between.
std::vector<Draw> TraceDraws() {
  std::vector<Draw> draws;
  std::string source;
  for (const std::string& line : TakeKitTrace()) {
    if (line.rfind("SelectSpriteSource ", 0) == 0) {
      // 19 is the length of "SelectSpriteSource " with its trailing space.
      source = line.substr(19);
      continue;
    }
    Draw d;
    d.source = source;
    int t = 0, turn = 0, cx = 0, cy = 0;
    double sx = 0, sy = 0;
    // The count must be exactly 11, one for each field, so a line that breaks off part way is
    // dropped instead of being kept half filled. A rotated line fails on the name before any field
    // of d is written, which lets the next branch reuse the same d.
    if (std::sscanf(line.c_str(), "DrawImageStretched %d %d %d %d t=%d blend=%d,%d colour=%d,%d,%d nearest=%d",
                    &d.x1, &d.y1, &d.x2, &d.y2, &t, &d.blend, &d.alpha, &d.r, &d.g, &d.b, &d.nearest) == 11) {
      d.stretched = true;
      draws.push_back(d);
    } else if (std::sscanf(line.c_str(),
                           "DrawImageRotated %d %d %d %d %lf %lf %lf t=%d turn=%d blend=%d,%d colour=%d,%d,%d "
                           "nearest=%d",
                           &d.x1, &d.y1, &cx, &cy, &sx, &sy, &d.angle, &t, &turn, &d.blend, &d.alpha, &d.r, &d.g,
                           &d.b, &d.nearest) == 15) {
      draws.push_back(d);
    }
  }
  return draws;
}

// Compares the whole source text and keeps the draw order, so index 0 in a test is the first draw
// made from that cell.
std::vector<Draw> From(const std::vector<Draw>& draws, const std::string& source) {
  std::vector<Draw> picked;
  for (const Draw& d : draws) {
    if (d.source == source) picked.push_back(d);
  }
  return picked;
}

// Each test places an effect, queues the random results its drawing will ask for, draws one layer
// and reads the trace. The frame counters, camera, random queue and trace are globals, so SetUp
// gives them known values before each test.
class ExtraPictureVisuals : public ::testing::Test {
 public:
  void SetUp() override {
    // Plain sheets as large as the cells these visuals cut (the scratch
    // folder is the working directory).
    ASSERT_TRUE(folder_.WritePlainSheets({{5, 840, 160}, {22, 200, 128}, {79, 128, 144}, {208, 133, 720}}));
    // 96 x 16 opaque white pixels, just wide enough for the 16 x 16 cell at x 80 that the flash
    // test looks for: 80 + 16 = 96.
    folder_.Write("pack/gfx/sys/box.png", EncodePngBytes(96, 16, std::vector<std::uint8_t>(96 * 16 * 4, 255)));
    kit_ = std::make_unique<HeadlessKit>();
    ASSERT_TRUE(kit_->ok());
    ForgetGraphicSlots();
    LoadGraphicSlot(SLOT_PALETTE, "pack/gfx/sys/box.png");
    graphicSlotState[SLOT_PALETTE] = SLOT_LOADED;
    StartEffectWorld();
    for (int i = 0; i < EFFECT_SLOTS; ++i) effectTable[i] = EffectRecord{};
    // The loop above wrote the table directly, so the slot index has to be told that its contents
    // are out of date.
    InvalidateEffectSlotIndex();
    sFrame = 100;
    frame = 10;
    autoTalkMode = 0;
    ambientOverlay = 0;
    bgCaptureRequest = 0;
    motionDivisor = 1.0;
    viewScale = 1.0;
    // With the effects placed at x 740 this puts them at screen x 640, the middle of a 1280 wide
    // screen.
    camX = -100;
    camY = 0;
    ClearRandomIntQueue();
    // The sheets load before the trace starts.
    SetKitTrace(true);
    for (int slot : {5, 22, 79, 208}) SelectSpriteSource(0, 0, 1, 1, slot);
    // Throws away the four selections above, so the first trace a test reads holds only its own
    // drawing.
    TakeKitTrace();
  }
  void TearDown() override {
    // Trace and queue outlive the fixture; a result left over here would be handed to whichever
    // test draws random numbers next.
    SetKitTrace(false);
    ClearRandomIntQueue();
  }

  // Callers set age, parameters and values after this returns, on the record itself. Repeated
  // calls use the same slot 6, so a loop has one effect at a time.
  EffectRecord& Place(int slot, int visual) {
    EffectRecord& e = PutEffect(slot, EFFECT_PATTERN, visual, 740, 360);
    e.layer = 4;
    e.life = 200;
    return e;
  }

  // Returns all draws traced since the trace was last taken, not only those of this layer; take
  // the trace first if anything else has drawn.
  std::vector<Draw> DrawLayer(int layer = 4) {
    DrawEffectLayer(layer);
    return TraceDraws();
  }

  // Declared before the kit so that it is destroyed after it: the folder outlives the kit that
  // reads its files.
  ScratchFolder folder_;
  std::unique_ptr<HeadlessKit> kit_;
};

// These texts are matched character for character against the trace, spaces included.
const char kPillarLine[] = "slot=22 src=(165,72 1x25)";
const char kBeamPiece[] = "slot=22 src=(162,64 20x50)";

// The expected piece counts grow by 3 for each step past 10035: 10036 gives 3, 10050 gives 45,
// 10054 gives 57. At 10102 that would be 201, but 200 are expected.
TEST_F(ExtraPictureVisuals, ThePillarsLinesAndItsBeamFollowItsAge) {
  const struct {
    const char* name;
    int life, overlay, age, sFrame;
    int lineBlend;   // -1: no lines
    int lineAlpha;
    int pieces;
    int beamAlpha;
  } cases[] = {
      {"lit on an even frame: two additive lines", 200, 0, 5, 100, 2, 200, 0, 0},
      {"lit on an odd fifth frame", 200, 0, 5, 105, 11, 200, 0, 0},
      {"lit on another odd frame", 200, 0, 5, 101, 1, 200, 0, 0},
      {"life 1: no lines, the beam of 3 pieces after 10035", 1, 0, 10036, 100, -1, 0, 3, 53},
      {"at 10035 no beam yet", 1, 0, 10035, 100, -1, 0, 0, 0},
      {"from 10055 no lines", 200, 0, 10055, 100, -1, 0, 60, 53},
      {"10054 still has lines", 200, 0, 10054, 100, 2, 200, 57, 53},
      {"past 10100 the beam thins: 200 pieces at 42", 200, 0, 10102, 100, -1, 0, 200, 42},
      {"an ambient overlay lights a dark pillar and its beam", 1, 1, 10050, 100, 2, 3, 45, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EffectRecord& e = Place(6, 60);
    e.life = c.life;
    e.age = c.age;
    e.fvals[3] = 30;
    ambientOverlay = c.overlay;
    sFrame = c.sFrame;
    QueueRandomIntResult(0);  // the beam's scale jitter, when it is drawn
    const std::vector<Draw> draws = DrawLayer();
    // Cases without a beam leave the queued 0 unread, and it must not carry over into the next
    // case.
    ClearRandomIntQueue();
    const std::vector<Draw> lines = From(draws, kPillarLine);
    if (c.lineBlend < 0) {
      EXPECT_TRUE(lines.empty());
    } else {
      ASSERT_EQ(lines.size(), 2u);
      // Each line is 2 pixels wide and centred 30 pixels from the pillar, the distance in
      // fvals[3]: left edges at 640 + 30 - 1 = 669 and 640 - 30 - 1 = 609.
      EXPECT_EQ(lines[0].x1, -100 + 740 + 30 - 1);
      EXPECT_EQ(lines[1].x1, -100 + 740 - 30 - 1);
      for (const Draw& line : lines) {
        EXPECT_TRUE(line.stretched);
        EXPECT_EQ(line.x2 - line.x1, 2);
        EXPECT_EQ(line.y1, 360 - 720);
        EXPECT_EQ(line.y2, 360 + 720);
        EXPECT_EQ(line.blend, c.lineBlend);
        EXPECT_EQ(line.alpha, c.lineAlpha);
        EXPECT_EQ(line.nearest, 1);
      }
    }
    // Drawing alone raises the life by 2 under an overlay. The line alpha follows the raised
    // value, which is why the dark pillar of life 1 expects 3.
    EXPECT_EQ(e.life, c.overlay > 0 ? c.life + 2 : c.life);
    const std::vector<Draw> pieces = From(draws, kBeamPiece);
    ASSERT_EQ(static_cast<int>(pieces.size()), c.pieces);
    if (!pieces.empty()) {
      EXPECT_EQ(pieces[0].x1, -100 + 740);
      EXPECT_EQ(pieces[0].y1, 360 - 1044);
      // Pieces follow each other 60 pixels apart, from -684 downwards. Reading index 1 is fine
      // here because the smallest count above zero is 3.
      EXPECT_EQ(pieces[1].y1, 360 - 1044 + 60);
      EXPECT_EQ(pieces[0].alpha, c.beamAlpha);
      EXPECT_EQ(pieces[0].blend, 2);
    }
    // No hit boxes: the beam is harmless.
    EXPECT_EQ(CountLive(EFFECT_PATTERN) + CountLive(48), 1);
    // Its own sprite is a 1 x 1 cell at alpha 0.
    ASSERT_FALSE(draws.empty());
    // The last draw of the layer is the effect's own sprite, after its lines and beam.
    EXPECT_EQ(draws.back().source, "slot=5 src=(0,0 1x1)");
    EXPECT_EQ(draws.back().alpha, 0);
  }
}

// The expected alphas fit 275 - 17 * age, held to 255 at most: age 1 gives 258, so 255; age 2
// gives 241; age 16 gives 3; age 17 falls below zero and nothing is drawn. The last two rows show
// that both paramA 45 and pattern 0 are needed.
TEST_F(ExtraPictureVisuals, TheFlashOf96CoversTheScreenForItsFirstSteps) {
  const struct {
    int paramA, pattern, age;
    int alpha;  // -1: no flash
  } cases[] = {{45, 0, 0, 255}, {45, 0, 1, 255}, {45, 0, 2, 241}, {45, 0, 16, 3},
               {45, 0, 17, -1}, {45, 1, 0, -1},  {44, 0, 0, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.paramA << " " << c.pattern << " age " << c.age);
    EffectRecord& e = Place(6, 96);
    e.paramA = c.paramA;
    e.pattern = c.pattern;
    e.age = c.age;
    const std::vector<Draw> flash = From(DrawLayer(), "slot=1 src=(80,0 16x16)");
    if (c.alpha < 0) {
      EXPECT_TRUE(flash.empty());
      continue;
    }
    ASSERT_EQ(flash.size(), 1u);
    EXPECT_TRUE(flash[0].stretched);
    // The flash reaches 2 pixels past each edge of the 1280 x 720 screen.
    EXPECT_EQ(flash[0].x1, -2);
    EXPECT_EQ(flash[0].y1, -2);
    EXPECT_EQ(flash[0].x2, 1282);
    EXPECT_EQ(flash[0].y2, 722);
    EXPECT_EQ(flash[0].blend, 13);
    EXPECT_EQ(flash[0].alpha, c.alpha);
    EXPECT_EQ(flash[0].r, 255);
    EXPECT_EQ(flash[0].b, 255);
  }
}

// Random results are handed out in queue order, so the order of the queue calls is part of the
// test. With paramE 1 there are no bars and only the coin's result is queued.
TEST_F(ExtraPictureVisuals, TheMoneyDropsShineIsACrossOfFlickeringBars) {
  for (int paramE : {0, 1}) {
    SCOPED_TRACE(paramE);
    EffectRecord& e = Place(6, 99);
    e.paramE = paramE;
    e.age = 3;
    e.size = 2.0;
    if (paramE == 0) {
      for (int r : {200, 40, 90}) QueueRandomIntResult(r);  // s, then one flicker per bar
    }
    QueueRandomIntResult(100);  // the coin's size
    const std::vector<Draw> draws = DrawLayer();
    // An empty queue proves that the drawing asked for at least as many numbers as were queued.
    EXPECT_EQ(QueuedRandomIntResults(), 0);
    const std::vector<Draw> bars = From(draws, "slot=79 src=(0,72 128x72)");
    if (paramE == 0) {
      ASSERT_EQ(bars.size(), 4u);
      // Blend and alpha in draw order: bar, copy, then the crossing bar and its copy. The copies
      // take their flickers, 40 and 90, directly as alpha.
      const int blends[4][2] = {{1, 205}, {2, 40}, {1, 205}, {2, 90}};
      for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(bars[k].blend, blends[k][0]);
        EXPECT_EQ(bars[k].alpha, blends[k][1]);
        EXPECT_EQ(bars[k].g, k % 2 == 0 ? 0 : 255) << "the solid bar in purple, its copy white";
        EXPECT_NEAR(bars[k].angle, k < 2 ? 0 : 1.5708, 1e-3);
        EXPECT_EQ(bars[k].x1, 640);
        EXPECT_EQ(bars[k].y1, 360);
      }
    } else {
      EXPECT_TRUE(bars.empty());
    }
    const std::vector<Draw> coin = From(draws, "slot=5 src=(342,124 30x30)");
    ASSERT_EQ(coin.size(), 2u) << "the coin and its glow";
    EXPECT_EQ(coin[0].blend, 2);
    EXPECT_EQ(coin[0].r, 200);
    EXPECT_EQ(coin[0].b, 222);
    EXPECT_EQ(coin[1].blend, 2);
  }
  Place(6, 99).age = 4;
  QueueRandomIntResult(0);
  const std::vector<Draw> coin = From(DrawLayer(), "slot=5 src=(342,124 30x30)");
  ASSERT_FALSE(coin.empty());
  EXPECT_EQ(coin[0].blend, 13) << "every fourth step";
}

TEST_F(ExtraPictureVisuals, TheStripRisesFromBelowAndTheColumnsSwapColours) {
  // Width 2.0 gives 2.0 * 14 = 28 pixels, so the left edge is 640 - 14 + 3 = 629. Width 0 still
  // expects one draw, of no width.
  for (double strip : {2.0, 0.0}) {
    SCOPED_TRACE(strip);
    EffectRecord& e = Place(6, 135);
    e.fvals[6] = strip;
    QueueRandomIntResult(3);    // x jitter
    QueueRandomIntResult(160);  // alpha
    const std::vector<Draw> draws = DrawLayer();
    EXPECT_EQ(QueuedRandomIntResults(), 0);
    const std::vector<Draw> strips = From(draws, "slot=5 src=(301,19 18x6)");
    const int width = static_cast<int>(strip * 14);
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0].x1, -100 + 740 - width / 2 + 3);
    EXPECT_EQ(strips[0].x2 - strips[0].x1, width);
    EXPECT_EQ(strips[0].y1, 360 + 16);
    // The second y lies above the first: the strip runs from 376, just below the effect, up to
    // -344.
    EXPECT_EQ(strips[0].y2, 360 + 16 - 720);
    EXPECT_EQ(strips[0].blend, 2);
    EXPECT_EQ(strips[0].alpha, 160);
    EXPECT_EQ(strips[0].nearest, 0);
    EXPECT_EQ(draws.back().alpha, 0) << "its own sprite is invisible";
  }

  for (int frameNo : {100, 101}) {
    SCOPED_TRACE(frameNo);
    sFrame = frameNo;
    EffectRecord& e = Place(6, 191);
    // Place sets EFFECT_PATTERN, so the type is changed afterwards.
    e.type = 103;
    e.fvals[2] = 50;
    e.fvals[4] = 180.7;
    const std::vector<Draw> halves = From(DrawLayer(), "slot=208 src=(0,0 133x720)");
    ASSERT_EQ(halves.size(), 2u);
    const bool even = frameNo % 2 == 0;
    EXPECT_EQ(halves[0].g, even ? 255 : 0) << "the right half";
    EXPECT_EQ(halves[1].g, even ? 0 : 255) << "the left half";
    for (const Draw& h : halves) {
      EXPECT_EQ(h.r, 255);
      EXPECT_EQ(h.blend, 2);
      EXPECT_EQ(h.alpha, 180);
      EXPECT_EQ(h.x1, 640);
      EXPECT_EQ(h.y1, 0);
      EXPECT_EQ(h.y2, 720);
    }
    // Both halves start at the centre 640 and go 50 pixels outwards, the width in fvals[2]. The
    // left one has x2 smaller than x1, so its corners are reversed.
    EXPECT_EQ(halves[0].x2, 690);
    EXPECT_EQ(halves[1].x2, 590);
  }
  // Unlike the strip, columns of zero or negative width are not drawn at all.
  for (double width : {0.0, -50.0}) {
    SCOPED_TRACE(width);
    EffectRecord& e = Place(6, 191);
    e.type = 103;
    e.fvals[2] = width;
    e.fvals[4] = 180.7;
    const std::vector<Draw> draws = DrawLayer();
    EXPECT_TRUE(From(draws, "slot=208 src=(0,0 133x720)").empty());
    EXPECT_FALSE(draws.empty()) << "its own small sprite";
  }
}

TEST_F(ExtraPictureVisuals, WindStreaksOfABackgroundThatKeepsNoneAreNeverDrawn) {
  for (int background : {81, 88}) {
    SCOPED_TRACE(background);
    // Removes the streaks of the previous background, which would otherwise add to the count of 2
    // expected below.
    for (int i = 0; i < EFFECT_SLOTS; ++i) effectTable[i] = EffectRecord{};
    InvalidateEffectSlotIndex();
    saveRecord.backgroundId = background;
    bossBattle = 1;
    frame = 10;
    DrawRoomBackground();
    ASSERT_EQ(CountLive(64), 2);
    // Drops the background's own draws, so that only the layer drawn in the loop is counted.
    TakeKitTrace();
    int drawn = 0;
    for (int f = 0; f < 4; ++f) {
      frame += 1;
      // Update comes before draw in each frame. Both backgrounds begin with two streaks, so for 88
      // this shows that neither is drawn even in the first frame after they appear.
      UpdateEffects();
      drawn += static_cast<int>(DrawLayer(-1).size());
    }
    EXPECT_EQ(drawn > 0, background == 81);
    EXPECT_EQ(CountLive(64), background == 81 ? 2 : 0);
  }
}

}  // namespace
