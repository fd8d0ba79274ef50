// Beams: the pieces the kit draws and the hit boxes a damaging beam leaves
// in the effect table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "effect_test_support.h"
#include "effects/effects.h"
#include "kit/kit.h"
#include "picture_files.h"
#include "resources/graphic_slots.h"
#include "test_support.h"
#include "world/world.h"

namespace {

struct BeamCall {
  double x = 100;
  double y = 300;
  int step = 50;
  int count = 6;
  int alpha = 200;
  double scale = 1.0;
  int colour = 0;
  double heading = 0;
  int style = 0;
  int jitter = 0;
  int firstPiece = 0;
  int owner = 5;
  int power = 1;
};

void Draw(const BeamCall& c) {
  DrawBeam(c.x, c.y, c.step, c.count, c.alpha, c.scale, c.colour, c.heading, c.style, c.jitter, c.firstPiece,
           c.owner, c.power);
}

// The invisible boxes on layer 6, in slot order.
std::vector<const EffectRecord*> HitBoxes() {
  std::vector<const EffectRecord*> boxes;
  for (int i = 0; i < NO_EFFECT; ++i) {
    if (effectTable[i].type > 0 && effectTable[i].visual == -1) boxes.push_back(&effectTable[i]);
  }
  return boxes;
}

// The numbers of one rotated draw line: screen position, scales, angle.
struct RotatedDraw {
  int x = 0, y = 0;
  double scaleX = 0, scaleY = 0, angle = 0;
  std::string line;
};

std::vector<RotatedDraw> RotatedDraws() {
  std::vector<RotatedDraw> draws;
  for (const std::string& line : TakeKitDrawLines()) {
    RotatedDraw d;
    int cx = 0, cy = 0;
    if (std::sscanf(line.c_str(), "DrawImageRotated %d %d %d %d %lf %lf %lf", &d.x, &d.y, &cx, &cy, &d.scaleX,
                    &d.scaleY, &d.angle) == 7) {
      d.line = line;
      draws.push_back(d);
    }
  }
  return draws;
}

class BeamDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kit_.ok());
    std::vector<std::uint8_t> rgba(256 * 128 * 4, 255);
    folder_.Write("pack/gfx/obj/eff/heffect_a.png", EncodePngBytes(256, 128, rgba));
    // The sheet loads anew from this folder into this kit.
    graphicSlotState[22] = 0;
    graphicHandles[22] = 0;
  }
  // A fresh world with the trace running from here.
  void Start() {
    StartEffectWorld();
    beamDamageScale = 1.0;
    SetKitTrace(true);
    TakeKitDrawLines();
  }
  void TearDown() override { SetKitTrace(false); }

  ScratchFolder folder_;
  HeadlessKit kit_;
};

struct BeamCase {
  const char* name;
  void (*adjust)(BeamCall& call);
  int draws;
  int boxes;
  int boxType;
  int boxSide;
  double boxStrength;
  double firstBoxX;  // world position of the lowest box
  double firstBoxY;
};

void Keep(BeamCall&) {}

TEST_F(BeamDrawing, PiecesAndHitBoxes) {
  const BeamCase cases[] = {
      {"enemy beam: boxes from the third piece on", Keep, 6, 4, EFFECT_PATTERN, 2, 45, 200, 300},
      {"heading 90 runs down", [](BeamCall& c) { c.heading = 90; c.y = 100; }, 6, 4, EFFECT_PATTERN, 2, 45, 100, 200},
      {"pieces off screen get none",
       [](BeamCall& c) {
         c.x = 2150;  // screen 1150: the pieces lie at 1150, 1250, 1350, 1450
         c.count = 4;
         c.step = 100;
         camX = -1000;
       },
       4, 1, EFFECT_PATTERN, 2, 45, 2350, 300},
      {"damage scale 0.5 gives 22", [](BeamCall&) { beamDamageScale = 0.5; }, 6, 4, EFFECT_PATTERN, 2, 22, 200, 300},
      {"player side on frame 52: strength 1", [](BeamCall& c) { c.owner = 0; frame = 52; }, 6, 4, 48, 1, 1, 200, 300},
      {"player side on frame 53: strength 0", [](BeamCall& c) { c.owner = 3; frame = 53; }, 6, 4, 48, 1, 0, 200, 300},
      {"no owner counts as the player side", [](BeamCall& c) { c.owner = -1; frame = 26; }, 6, 4, 48, 1, 1, 200,
       300},
      {"count 0 draws nothing", [](BeamCall& c) { c.count = 0; }, 0, 0, 0, 0, 0, 0, 0},
      {"first piece at the count draws nothing", [](BeamCall& c) { c.firstPiece = 6; }, 0, 0, 0, 0, 0, 0, 0},
      {"skipped pieces still advance", [](BeamCall& c) { c.firstPiece = 3; }, 3, 3, EFFECT_PATTERN, 2, 45, 250, 300},
      {"style 1 never damages", [](BeamCall& c) { c.style = 1; }, 6, 0, 0, 0, 0, 0, 0},
      {"style 2 never damages", [](BeamCall& c) { c.style = 2; }, 6, 0, 0, 0, 0, 0, 0},
      {"style -1 draws thick pieces without damage", [](BeamCall& c) { c.style = -1; }, 6, 0, 0, 0, 0, 0, 0},
      {"jitter never damages", [](BeamCall& c) { c.jitter = 2; }, 6, 0, 0, 0, 0, 0, 0},
      {"power 0 never damages", [](BeamCall& c) { c.power = 0; }, 6, 0, 0, 0, 0, 0, 0},
      {"a frozen world draws without boxes", [](BeamCall&) { worldHeld = 1; }, 6, 0, 0, 0, 0, 0, 0},
  };
  for (const BeamCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    BeamCall call;
    c.adjust(call);
    Draw(call);
    EXPECT_EQ(RotatedDraws().size(), static_cast<std::size_t>(c.draws));
    const std::vector<const EffectRecord*> boxes = HitBoxes();
    ASSERT_EQ(boxes.size(), static_cast<std::size_t>(c.boxes));
    for (std::size_t k = 0; k < boxes.size(); ++k) {
      const EffectRecord& b = *boxes[k];
      EXPECT_EQ(b.type, c.boxType);
      EXPECT_EQ(b.side, c.boxSide);
      EXPECT_EQ(b.strength, c.boxStrength);
      EXPECT_EQ(b.owner, call.owner);
      EXPECT_EQ(b.pattern, -97);
      EXPECT_EQ(b.layer, 6);
      EXPECT_EQ(b.life, 255);
      EXPECT_EQ(b.size, 1.0);
      EXPECT_EQ(b.speed, 0);
      EXPECT_EQ(b.angle, 0);
      EXPECT_EQ(b.paramA, 0);
      EXPECT_EQ(b.paramC, -1);
      EXPECT_EQ(b.paramD, 1);
      EXPECT_EQ(b.paramE, 0);
      // Each box one step further along the heading.
      EXPECT_NEAR(b.x, c.firstBoxX + k * std::cos(DegToRad(call.heading)) * call.step, 1e-9);
      EXPECT_NEAR(b.y, c.firstBoxY + k * std::sin(DegToRad(call.heading)) * call.step, 1e-9);
    }
    worldHeld = 0;
  }
}

TEST_F(BeamDrawing, PiecesStandAlongTheHeadingAtTheCameraPosition) {
  Start();
  camX = -40;
  camY = 20;
  BeamCall call;
  call.count = 2;
  call.scale = 1.5;
  call.heading = 90;
  Draw(call);
  const std::vector<RotatedDraw> draws = RotatedDraws();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].x, 60);
  EXPECT_EQ(draws[0].y, 320);
  EXPECT_EQ(draws[1].y, 370);
  EXPECT_NEAR(draws[0].scaleX, 1.5, 1e-4);
  EXPECT_NEAR(draws[0].scaleY, 1.5, 1e-4);
  EXPECT_NEAR(draws[0].angle, DegToRad(180), 1e-4);  // upright cells turned a quarter past the heading
  EXPECT_NE(draws[0].line.find("blend=2,200 "), std::string::npos) << "additive at the beam's alpha";
  EXPECT_NE(draws[0].line.find("nearest=0"), std::string::npos) << "bilinear";
}

// The style picks the thick or the thin cell, the colour the cell 20 pixels
// further right per step: on a sheet whose red is its column, the middle of
// a lone upright piece shows the column it was cut from (styles 2 and up
// keep the alpha steady, style 1 would flicker it).
TEST_F(BeamDrawing, StyleAndColourPickTheCell) {
  std::vector<std::uint8_t> rgba(256 * 128 * 4, 255);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 256; ++x) {
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * 256 + x) * 4];
      p[0] = static_cast<std::uint8_t>(x);
      p[1] = 0;
      p[2] = 0;
    }
  folder_.Write("pack/gfx/obj/eff/heffect_a.png", EncodePngBytes(256, 128, rgba));
  const struct {
    const char* name;
    int style, colour;
    double scale;
    int halfWidth, halfHeight;  // of the cell, as the kit is asked to turn it
    int red;                    // the column in the middle of the cell
    int readX;                  // where the piece shows it
  } cases[] = {
      {"thick, colour 0", 0, 0, 1.0, 10, 25, 172, 640},
      {"thick, colour 3", 0, 3, 1.0, 10, 25, 232, 640},
      {"style -2 is thick", -2, 1, 1.0, 10, 25, 192, 640},
      {"thin, colour 0", 3, 0, 9.0, 0, 12, 165, 644},  // a line one column wide, nine times as wide
      {"thin, colour 2", 2, 2, 9.0, 0, 12, 205, 644},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    SetClearColour(0, 0, 0);
    ClearRenderTarget();
    BeamCall call;
    call.x = 640;
    call.y = 360;
    call.count = 1;
    call.alpha = 255;
    call.heading = -90;  // the cell stands as it is on the sheet
    call.style = c.style;
    call.colour = c.colour;
    call.scale = c.scale;
    Draw(call);
    std::vector<std::string> lines = TakeKitDrawLines();
    ASSERT_EQ(lines.size(), 1u);
    int x = 0, y = 0, cx = -1, cy = -1;
    ASSERT_EQ(std::sscanf(lines[0].c_str(), "DrawImageRotated %d %d %d %d", &x, &y, &cx, &cy), 4);
    EXPECT_EQ(cx, c.halfWidth);
    EXPECT_EQ(cy, c.halfHeight);
    std::vector<std::uint8_t> pixel;
    ASSERT_EQ(ReadBackBufferPixels(c.readX, 360, 1, 1, pixel), 0);
    EXPECT_NEAR(pixel[0], c.red, 1);
    EXPECT_EQ(pixel[1], 0);
  }
}

// Jitter 2 multiplies the scale by 1 + RandomInt (0, 70) x 0.00045 per
// piece, skipped pieces included; style 2 draws nothing at random.
TEST_F(BeamDrawing, JitterTwoMultipliesAndThinLinesKeepTheirAlpha) {
  Start();
  SeedRandomGenerator(80);
  double expected = 2.0;
  for (int i = 0; i < 10; ++i) expected *= 1 + RandomInt(0, 70) * 0.00045;
  const int next = RandomInt(0, 1000000);
  SeedRandomGenerator(80);
  BeamCall wide;
  wide.count = 10;
  wide.firstPiece = 9;
  wide.scale = 2.0;
  wide.jitter = 2;
  Draw(wide);
  std::vector<RotatedDraw> draws = RotatedDraws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_NEAR(draws[0].scaleX, expected, 1e-4);
  EXPECT_EQ(RandomInt(0, 1000000), next) << "one draw per piece";

  SeedRandomGenerator(81);
  const int first = RandomInt(0, 1000000);
  SeedRandomGenerator(81);
  BeamCall thin;
  thin.style = 2;
  thin.jitter = 1;
  Draw(thin);
  draws = RotatedDraws();
  ASSERT_EQ(draws.size(), 6u);
  for (const RotatedDraw& d : draws) {
    EXPECT_NE(d.line.find("blend=2,200 "), std::string::npos) << d.line;
    EXPECT_NEAR(d.scaleX, 1.0, 1e-4);
  }
  EXPECT_EQ(RandomInt(0, 1000000), first) << "no draws at all";
}

// Jitter 1 widens by RandomInt (0, 300) thousandths per piece, and style 1
// flickers with RandomInt (192, 255) per piece; both draw for the skipped
// pieces too, so the one piece drawn after nine skipped ones shows the sum
// (or the last) of ten draws.
TEST_F(BeamDrawing, JitterAndFlickerDrawForSkippedPiecesToo) {
  Start();
  BeamCall wide;
  wide.count = 10;
  wide.jitter = 1;
  SeedRandomGenerator(77);
  Draw(wide);
  std::vector<RotatedDraw> draws = RotatedDraws();
  ASSERT_EQ(draws.size(), 10u);
  for (std::size_t i = 1; i < draws.size(); ++i) EXPECT_GE(draws[i].scaleX, draws[i - 1].scaleX);
  EXPECT_GT(draws[0].scaleX, 1.0 - 1e-9);
  EXPECT_LE(draws[9].scaleX - 1.0, 3.0 + 1e-4);

  SeedRandomGenerator(78);
  double expected = 1.0;
  for (int i = 0; i < 10; ++i) expected += RandomInt(0, 300) * 0.001;
  SeedRandomGenerator(78);
  wide.firstPiece = 9;
  Draw(wide);
  draws = RotatedDraws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_NEAR(draws[0].scaleX, expected, 1e-4);
  EXPECT_EQ(HitBoxes().size(), 0u);

  SeedRandomGenerator(79);
  int alpha = 0;
  for (int i = 0; i < 10; ++i) alpha = RandomInt(192, 255);
  SeedRandomGenerator(79);
  BeamCall flicker;
  flicker.count = 10;
  flicker.firstPiece = 9;
  flicker.style = 1;
  Draw(flicker);
  draws = RotatedDraws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_NE(draws[0].line.find("blend=2," + std::to_string(alpha) + " "), std::string::npos)
      << "the one drawn piece is at alpha " << alpha;
}

}  // namespace
