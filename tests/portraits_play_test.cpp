// Portraits in play on the demo area, in one session from the saved game at
// the first arena's gate: the heroine walks in, the battle with boss 1009
// starts, and the boss, worn down, opens its close-up with its first fire
// bombs. The close-up freezes the world, shows only the band it opens,
// plays out, closes its slot, and the fight goes on. Then a talk scene with
// two portraits lies over the arena. Both are compared with reference
// pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "demo_play.h"
#include "entities/entities.h"
#include "events/events.h"
#include "kit/kit_draw_skip.h"
#include "replay_session.h"
#include "resources/portraits.h"
#include "resources/save_files.h"
#include "test_support.h"
#include "world/world.h"

namespace {

// The mean of the three colour channels of row y of a reduced picture.
double RowBrightness(const std::vector<std::uint8_t>& rgba, int width, int y) {
  double sum = 0;
  for (int x = 0; x < width; ++x) {
    for (int c = 0; c < 3; ++c) sum += rgba[(static_cast<std::size_t>(y) * width + x) * 4 + c];
  }
  return sum / (3.0 * width);
}

class PortraitsInPlay : public ::testing::Test {
 protected:
  void TearDown() override {
    SetDrawingSkipped(false);
    cutInTimer = 0;
    conversationId = talkBoxOpen = 0;
  }
  // Through the gate onto the arena tile; event 11 walks her in and starts
  // the battle with the arena's boss.
  int EnterTheArena() {
    if (!StartDemoSession(session_, std::string(GAME_DEMO_DIR) + "/replays/arena_door.sav", 12)) return -1;
    // Only the frames a picture is taken of are rasterised.
    SetDrawingSkipped(true);
    // The zone of the room is kept by the corner map's bookkeeping: the demo
    // arenas are zone 6, as it would set it.
    atArea = 6;
    HoldKeys(session_, "RIGHT");
    for (int f = 0; f < 240 && eventId != 11; ++f) session_.Step(1);
    HoldKeys(session_, "");
    for (int f = 0; f < 120 && eventId == 11; ++f) session_.Step(1);
    EXPECT_EQ(whiteF, 0) << "the arena's white flash has not died away";
    EXPECT_EQ(bossBattle, 1) << "the arena's battle did not start";
    atArea = 0;
    return FindEntityByType(1009);
  }
  ReplaySession session_;
};

TEST_F(PortraitsInPlay, ABossCutInFreezesTheFightPlaysOutAndATalkSceneShowsTwoPortraits) {
  const int boss = EnterTheArena();
  ASSERT_EQ(EntityView(boss).typeCode, 1009);
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  EntityRecord& e = entityTable[boss];
  ASSERT_EQ(e.cutInCount, 0);

  // Below 0.35 of its health its next choice is the fire bombs, whose first
  // throw opens its close-up.
  int frames = 0;
  for (; frames < 1500 && cutInTimer == 0; ++frames) {
    heroine.hp = heroine.maxHp;  // she stands and takes it
    e.hp = e.maxHp * 3 / 10;
    session_.Step(1);
  }
  ASSERT_GT(cutInTimer, 0) << "no cut-in in " << frames << " frames";
  EXPECT_EQ(e.cutInCount, 1);
  const StandRecord& s = standTable[0];
  EXPECT_EQ(s.active, 1);
  EXPECT_EQ(s.character, 10) << "boss 1009's close-up is portrait set 10";
  EXPECT_EQ(standCgLoaded[10], 1) << "its set loaded on first use";
  EXPECT_GT(standCgHandles[10][0], 0) << "the demo's set 10 has a body";

  // The world waits: neither the boss's clock nor the heroine moves.
  const int bossTime = e.time;
  const double heroineX = heroine.x;
  int timer = cutInTimer;
  for (int f = 0; f < 39; ++f) {
    SetDrawingSkipped(f < 37);
    session_.Step(1);
    EXPECT_EQ(cutInTimer, timer + 1) << "one step of the close-up a drawn frame";
    timer = cutInTimer;
  }
  EXPECT_EQ(e.time, bossTime);
  EXPECT_EQ(heroine.x, heroineX);

  // Its band is fully open now (73 pixels each side of line 256, rows 183
  // to 329): inside it the dark fill of the attacker's colour, outside it the
  // veiled, glowing arena; the reduced rows 22 and 41 straddle its edges.
  const std::vector<std::uint8_t> cutIn = ShrinkBackBuffer(1280, 720, 8);
  const double above = RowBrightness(cutIn, 160, 21), below = RowBrightness(cutIn, 160, 42);
  for (int row : {24, 32, 40}) {
    EXPECT_LT(RowBrightness(cutIn, 160, row), above - 50) << "row " << row << " of the band";
    EXPECT_LT(RowBrightness(cutIn, 160, row), below - 50) << "row " << row << " of the band";
  }
  ExpectLikeReferencePicture("portraits/cut_in", 1280 / 8, 720 / 8, cutIn);

  SetDrawingSkipped(true);
  for (frames = 0; frames < 100 && cutInTimer != 0; ++frames) session_.Step(1);
  EXPECT_EQ(cutInTimer, 0);
  EXPECT_EQ(s.active, 0) << "the close-up's slot closed";
  EXPECT_GE(frames, 20) << "it faded out before it closed";
  session_.Step(3);
  EXPECT_NE(e.time, bossTime) << "the fight goes on";

  // A talk scene over the arena: two portraits of the demo's sets 0 and 1
  // slide in from either side behind an open dialogue box.
  SetDrawingSkipped(false);
  ResetPortraits();
  conversationId = 1;
  talkBoxOpen = 40;
  talkCaptureRequest = 1;
  PlacePortrait(-1, 330, 520, 0, 520, 0, 1);
  PlacePortrait(-1, 950, 520, 1280, 520, 1, -1);
  session_.Step(30);
  EXPECT_EQ(talkCaptureRequest, 0) << "the screen was captured for the still";
  EXPECT_EQ(CountOnScreenPortraits(), 2);
  EXPECT_EQ(standTable[1].alpha, 1.0);
  ExpectLikeReferencePicture("portraits/talk_scene", 1280 / 8, 720 / 8, ShrinkBackBuffer(1280, 720, 8));
}

}  // namespace
