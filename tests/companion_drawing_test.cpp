// The companion's picture (visual 11) through the kit's draw trace: her
// charge rings and their fade, the collapsed ring, the charge sounds and
// sparkles, her poses, the game-over turn, and an owner that has burst.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/sound_effects.h"
#include "effect_test_support.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "kit/kit_core.h"
#include "resources/resources.h"
#include "test_support.h"
#include "world/world.h"

namespace {

// One rotated draw with the selection it used.
struct Drawn {
  // The corner of the source cell on the sheet, not a place on the screen. Slot -1 matches no
  // sheet, so a draw without a selection before it is never counted.
  int slot = -1, sx = 0, sy = 0;
  int turn = 0, blend = -1, alpha = -1;
};

// Empties the kit's trace and pairs each rotated draw with the latest selection before it. One
// selection can serve many draws, so it is kept until the next one replaces it.
std::vector<Drawn> TakeDraws() {
  std::vector<Drawn> draws;
  Drawn selection;
  for (const std::string& line : TakeKitTrace()) {
    Drawn d = selection;
    int w = 0, h = 0;
    // sscanf returns the number of fields it filled, so 5 means the line was a selection. Any
    // other line fails on the first word and leaves d as the copied selection.
    if (std::sscanf(line.c_str(), "SelectSpriteSource slot=%d src=(%d,%d %dx%d)", &d.slot, &d.sx, &d.sy, &w, &h) ==
        5) {
      selection = d;
      continue;
    }
    int x = 0, y = 0, cx = 0, cy = 0, t = 0;
    double sx = 0, sy = 0, angle = 0;
    // All 11 fields must be read for the draw to count. The local sx and sy are numbers of the
    // draw itself and leave the cell corner in d alone.
    if (std::sscanf(line.c_str(), "DrawImageRotated %d %d %d %d %lf %lf %lf t=%d turn=%d blend=%d,%d", &x, &y, &cx,
                    &cy, &sx, &sy, &angle, &t, &d.turn, &d.blend, &d.alpha) == 11) {
      draws.push_back(d);
    }
  }
  return draws;
}

// Ring beads of one cell of sheet 5: how many were drawn and how many show.
struct Beads {
  int drawn = 0;
  int visible = 0;
};

// Both rings use row 93 of the sheet and differ only in the column: 93 is the outer ring, 124 the
// inner one.
Beads BeadsOf(const std::vector<Drawn>& draws, int sx) {
  Beads b;
  for (const Drawn& d : draws) {
    if (d.slot != 5 || d.sx != sx || d.sy != 93) continue;
    b.drawn += 1;
    // A bead drawn at alpha 0 still counts as drawn, which tells a collapsed or fading ring from
    // one that is not drawn at all.
    b.visible += d.alpha > 0 ? 1 : 0;
  }
  return b;
}

// Her own sprite: the draws from sheet 157.
std::vector<Drawn> BodyOf(const std::vector<Drawn>& draws) {
  std::vector<Drawn> body;
  for (const Drawn& d : draws) {
    if (d.slot == 157) body.push_back(d);
  }
  return body;
}

// Puts the companion straight into a fixed slot beside an owner in slot 0, draws her once to load
// the sheets, then wipes the traces of that draw. Tests change the owner or her record and call
// DrawFrame for each displayed frame.
class CompanionDrawing : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(CopyDemoData(folder_.path() + "/demo"));
    ASSERT_EQ(chdir((folder_.path() + "/demo").c_str()), 0);
    kit_ = std::make_unique<HeadlessKit>();
    ASSERT_TRUE(kit_->ok());
    ForgetGraphicSlots();
    LoadBootPictures();
    StartEffectWorld();
    for (int i = 0; i < EFFECT_SLOTS; ++i) effectTable[i] = EffectRecord{};
    // The records were overwritten directly, so the slot index must be told that its view of the
    // table is stale. The same pair of steps follows each later wipe.
    InvalidateEffectSlotIndex();
    companionMode = companionSide = 0;
    autoTalkMode = 0;
    missionActive = 0;
    motionDivisor = viewScale = 1.0;
    frame = 10;
    sFrame = 100;
    owner_ = &PlaceActor(0, 1, 0, 100);
    owner_->x = 600;
    owner_->y = 360;
    EffectRecord& c = effectTable[kSlot];
    c.type = EFFECT_COMPANION;
    c.visual = 11;
    c.owner = 0;
    c.layer = 4;
    c.life = 255;
    c.size = 1.0;
    c.sizeY = -10000;
    c.x = 640;
    c.y = 360;
    c.spawnFrame = -1;
    SetKitTrace(true);
    DrawEffectLayer(4);  // the sheets load before the counting starts
    // The warm-up draw may already have moved her counters and made effects, which would shift the
    // frame on which the first sound and sparkle fall.
    c.fvals[2] = c.fvals[8] = 0;
    for (int i = 0; i < EFFECT_SLOTS; ++i) {
      if (i != kSlot) effectTable[i] = EffectRecord{};
    }
    InvalidateEffectSlotIndex();
    TakeKitTrace();
  }
  void TearDown() override { SetKitTrace(false); }

  // One displayed frame of her layer: the draws and whether sound 26 played.
  std::vector<Drawn> DrawFrame(bool& sound) {
    // With the cooldown cleared first, a value of 4 after the draw can only come from sound 26
    // being started in this frame.
    soundCooldowns[26] = 0;
    TakeKitTrace();
    // The layer is read from her record at each call because drawing can change it: a game over
    // moves her from 4 to 11.
    DrawEffectLayer(effectTable[kSlot].layer);
    sound = soundCooldowns[26] == 4;
    return TakeDraws();
  }

  static constexpr int kSlot = 3;
  ScratchFolder folder_;
  std::unique_ptr<HeadlessKit> kit_;
  EntityRecord* owner_ = nullptr;
};

TEST_F(CompanionDrawing, ChargeRingsSoundsAndSparkles) {
  struct Case {
    const char* name;
    int shoot, power;
    int frames;
    // Beads showing in the last frame; an outerVisible of 0 also means that the outer ring is not
    // drawn.
    int outerVisible, innerVisible;
    int soundEvery;
    int sparkles;
  };
  // In the powered case sounds fall on frames 10 and 20 with two sparkles each, hence 4. Unpowered
  // at 380 the only beat is frame 15, with one sparkle.
  const Case cases[] = {
      {"350: the inner ring of radius 10", 350, 0, 20, 0, 92, 20, 0},
      {"380: the inner ring collapsed", 380, 100, 15, 0, 2, 15, 1},
      {"450: the outer ring of radius 20", 450, 0, 15, 92, 2, 15, 1},
      {"powered: sound and two sparkles every 10", 380, 500, 20, 0, 2, 10, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EffectRecord& e = effectTable[kSlot];
    e.fvals[2] = e.fvals[8] = 0;
    // Sparkles left by the previous case would be added to this one's count.
    for (int i = 0; i < EFFECT_SLOTS; ++i) {
      if (i != kSlot) effectTable[i] = EffectRecord{};
    }
    InvalidateEffectSlotIndex();
    owner_->shoot = c.shoot;
    owner_->shotPower = c.power;
    Beads outer, inner;
    for (int f = 1; f <= c.frames; ++f) {
      bool sound = false;
      const std::vector<Drawn> draws = DrawFrame(sound);
      EXPECT_EQ(sound, f % c.soundEvery == 0) << f;
      // Overwritten each frame, so the checks after the loop see only the last frame, when the
      // fade has had 15 or 20 frames to run.
      outer = BeadsOf(draws, 93);
      inner = BeadsOf(draws, 124);
      // Her own sprite comes after the rings, so she lies on top of them.
      ASSERT_FALSE(draws.empty());
      EXPECT_EQ(draws.back().slot, 157);
    }
    EXPECT_EQ(outer.drawn, c.outerVisible > 0 ? 92 : 0);
    EXPECT_EQ(outer.visible, c.outerVisible);
    // A collapsed inner ring still draws its 92 beads, but only 2 of them show.
    EXPECT_EQ(inner.drawn, 92);
    EXPECT_EQ(inner.visible, c.innerVisible);
    EXPECT_EQ(CountLive(20), c.sparkles);
    for (int i = 0; i < NO_EFFECT; ++i) {
      const EffectRecord& s = effectTable[i];
      if (s.type != 20) continue;
      // A sparkle carries the companion's slot in its pattern field.
      EXPECT_EQ(s.pattern, kSlot);
      EXPECT_EQ(s.paramE, -999);
      EXPECT_TRUE(s.visual == 57 || s.visual == 98);
    }
  }
  // The rings fade in: the first bead of the inner ring shows 5 more each
  // drawn frame; below 304 everything starts again.
  EffectRecord& e = effectTable[kSlot];
  owner_->shoot = 350;
  owner_->shotPower = 0;
  e.fvals[2] = 0;
  bool sound = false;
  std::vector<Drawn> draws = DrawFrame(sound);
  // The second frame after the reset, so the first bead stands at 2 x 5 = 10.
  draws = DrawFrame(sound);
  int first = -1;
  for (const Drawn& d : draws) {
    if (d.slot == 5 && d.sx == 124) {
      first = d.alpha;
      break;
    }
  }
  EXPECT_EQ(first, 10);
  owner_->shoot = 303;
  DrawFrame(sound);
  EXPECT_EQ(e.fvals[2], 0);
  EXPECT_EQ(e.fvals[8], 0);
}

TEST_F(CompanionDrawing, PosesGameOverTurnAndABurstOwner) {
  EffectRecord& e = effectTable[kSlot];
  frame = 0;  // no bob
  struct Case {
    const char* name;
    int mode;
    int shoot;
    int gameOver;
    int sx, sy;
  };
  // The three cases with shoot 20 differ only in the mode: -5 and 3 each replace the shooting
  // pose. From 565 the game-over picture changes every 6 ticks, through columns 0, 64 and 128 and
  // back again.
  const Case cases[] = {
      {"idle, wing column 0", 0, 0, 0, 64, 0},
      {"shooting", 0, 20, 0, 320, 64},
      {"money counter", -5, 20, 0, 320, 0},
      {"away", 3, 20, 0, 448, 0},
      {"game over before 565", 0, 0, 100, 128, 64},
      {"game over 565", 0, 0, 565, 0, 320},
      {"game over 571", 0, 0, 571, 64, 320},
      {"game over 577", 0, 0, 577, 128, 320},
      {"game over 583", 0, 0, 583, 64, 320},
      {"game over 589", 0, 0, 589, 0, 320},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    companionMode = c.mode;
    owner_->shoot = c.shoot;
    gameOverTimer = c.gameOver;
    e.age = 0;
    // The previous case may have left her on layer 11, and DrawFrame would then start from there.
    e.layer = 4;
    e.spawnFrame = -1;
    bool sound = false;
    const std::vector<Drawn> body = BodyOf(DrawFrame(sound));
    ASSERT_FALSE(body.empty());
    EXPECT_EQ(body.back().sx, c.sx);
    EXPECT_EQ(body.back().sy, c.sy);
    EXPECT_EQ(e.layer, c.gameOver > 0 ? 11 : 4);
    // SetUp gave her size 1.0, so the 2.0 is set by the drawing itself.
    EXPECT_DOUBLE_EQ(e.size, 2.0);
    if (c.gameOver > 0) {
      EXPECT_EQ(body.back().turn, 0) << "the heroine is left of her";
    }
  }
  gameOverTimer = 0;
  companionMode = 0;

  // A burst owner: nothing is drawn, played or spawned.
  owner_->burstDone = 1;
  owner_->shoot = 380;
  e.layer = 4;
  // At 380 a sound is due at least every 15 frames, so 30 silent frames span two beats that would
  // otherwise have played.
  for (int f = 0; f < 30; ++f) {
    bool sound = false;
    EXPECT_TRUE(DrawFrame(sound).empty());
    EXPECT_FALSE(sound);
  }
  EXPECT_EQ(CountLive(20), 0);
  EXPECT_EQ(e.fvals[8], 0);

  // Her life gone: drawn this once, and the slot is free.
  owner_->burstDone = 0;
  owner_->shoot = 0;
  e.life = 0;
  bool sound = false;
  EXPECT_FALSE(BodyOf(DrawFrame(sound)).empty());
  EXPECT_EQ(e.type, 0);
}

}  // namespace
