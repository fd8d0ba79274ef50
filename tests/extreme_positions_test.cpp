// A saved game may put the heroine anywhere in her area's 500 x 200 tiles,
// up to its edges. Entered through LOAD GAME and played with walking,
// jumping and attacks, the room, camera, spawn and draw passes keep their
// arithmetic in range there (the sanitizers of the test build stop the
// process at the first overflow). A position outside the area, out to
// either end of the int range, is refused before play: no room could be
// entered there and the world would stay held.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "core/frame_dispatcher.h"
#include "demo_play.h"
#include "entities/entities.h"
#include "resources/save_files.h"

namespace {

// Walks both ways, jumps, swings and shoots, with a hold of each.
constexpr char kWalkAndAttack[] =
    "0-299 RIGHT\n300-599 LEFT\n"
    "20-30 JUMP\n140-150 JUMP\n320-330 JUMP\n460-470 JUMP\n"
    "40-41 HAMMER\n60-61 HAMMER\n80-81 HAMMER\n360-361 HAMMER\n380-381 HAMMER\n"
    "100-101 SHOOT\n120-160 SHOOT\n400-401 SHOOT\n500-540 SHOOT\n"
    "200-230 HAMMER\n560-562 BOOST\n";

SaveRecord DemoSaveAt(std::int32_t x, std::int32_t y) {
  SaveRecord record = saveTemplate;
  std::ifstream in(DemoSaveBeforeEnemy(), std::ios::binary);
  in.read(reinterpret_cast<char*>(&record), sizeof record);
  EXPECT_TRUE(in.good()) << "the demo's saved game";
  record.playerX = x;
  record.playerY = y;
  return record;
}

TEST(ExtremePositions, SavesAtTheAreasEdgesPlayAndThoseOutsideAreRefused) {
  struct Case {
    std::int32_t x, y;
    bool playable;
  };
  const Case cases[] = {
      // The four corners of the area.
      {0, 0, true}, {31999, 12799, true}, {0, 12799, true}, {31999, 0, true},
      // Past each edge, out to either end of the int range.
      {INT_MIN, INT_MAX, false}, {INT_MAX, INT_MIN, false}, {-1000000000, 1000000000, false},
      {1000000000, -1000000000, false}, {-1, 600, false}, {600, -1, false}, {32000, 600, false},
      {600, 12800, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.x << ", y " << c.y);
    const SaveRecord record = DemoSaveAt(c.x, c.y);
    ReplaySetup setup;
    setup.dataFolder = GAME_DEMO_DIR;
    setup.saveRecord = &record;
    // The draw passes and the kit's placing of each picture run as drawn;
    // only the rasteriser, which takes what they hand it, is left out.
    setup.drawFrames = false;
    ReplaySession session;
    std::string error;
    if (!c.playable) {
      EXPECT_FALSE(session.Start(setup, error));
      EXPECT_NE(error.find("cannot be played: heroine outside the area"), std::string::npos) << error;
      continue;
    }
    ASSERT_TRUE(session.Start(setup, error)) << error;
    ASSERT_TRUE(session.SetScript(kWalkAndAttack, error)) << error;
    // Up to the read of the save at mode frame 5: she stands where it says.
    for (int f = 0; f < 60 && modeTimer < 6; ++f) session.Step(1);
    ASSERT_EQ(gameMode, GAME_MODE_PLAY);
    EXPECT_EQ(entityTable[0].x, static_cast<double>(c.x));
    ASSERT_TRUE(session.Step(600));
    EXPECT_TRUE(std::isfinite(entityTable[0].x) && std::isfinite(entityTable[0].y));
  }
}

}  // namespace
