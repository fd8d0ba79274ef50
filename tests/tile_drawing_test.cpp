// Tile drawing: the decoding of tile codes, the kit calls of each draw kind
// and room look, the editor cell views, and one reference picture of the
// draw kinds on the demo tile sheet.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "core/startup.h"
#include "entities/entities.h"
#include "events/events.h"
#include "hud/hud.h"
#include "kit/image_decode.h"
#include "kit/kit.h"
#include "picture_files.h"
#include "resources/collision_masks.h"
#include "resources/graphic_slots.h"
#include "resources/save_files.h"
#include "test_support.h"
#include "world/world.h"

namespace {

// The index is what remains of the code once its sign, which mirrors, and the 5000 offset, which
// turns it upside down, are taken off.
struct DecodeCase {
  int code;
  int index;
  bool mirrored, flipped;
};

TEST(TileCodes, DecodeIntoPictureAndMirroring) {
  // 5000 is still a plain picture number and the offset comes off only above it, so 5001 is
  // picture 1 upside down and 32767 gives 32767 - 5000 = 27767. The smallest int has no positive
  // int counterpart, yet its magnitude less 5000, 2147478648, fits, so the decoding must not
  // negate it as an int.
  const DecodeCase cases[] = {
      {1, 1, false, false},       {-1, 1, true, false},     {5000, 5000, false, false},
      {-5000, 5000, true, false}, {5001, 1, false, true},   {-5001, 1, true, true},
      {32767, 27767, false, true}, {-2147483647 - 1, 2147478648, true, true},
  };
  for (const DecodeCase& c : cases) {
    const TilePicture picture = DecodeTileCode(c.code);
    EXPECT_EQ(picture.index, c.index) << c.code;
    EXPECT_EQ(picture.mirrored, c.mirrored) << c.code;
    EXPECT_EQ(picture.flipped, c.flipped) << c.code;
  }
}

// A plain in-game frame: no room look, view scale 1, frame 0.
void ResetTileLook() {
  // Every global that a TileCase setup writes is put back here; a new case that touches another
  // one must add it.
  screenWidth = 1280;
  screenHeight = 720;
  zoom = 1.0;
  applyZoom = 0;
  drawingEntity = -1;
  gameMode = GAME_MODE_PLAY;
  eventId = 0;
  frame = 0;
  viewScale = 1.0;
  // Replacing the whole record also clears the background id a case chose, and has to come before
  // the chapter is set.
  saveRecord = SaveRecord{};
  saveRecord.chapter = 3;
  roomTint = RoomTint{};
  screenTint = ScreenTint{};
  tileDarkness = 0.0;
  foregroundAlpha = 255;
  SetDrawColour(255, 255, 255, 1.0);
}

std::string Rgb(int r, int g, int b) {
  return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
}

// The rainbow entry, at brightness 0.8, as the kit receives it.
std::string Rainbow(int i) {
  int c[3];
  // Truncated twice, before and after the scaling: an entry of 101.9 becomes 101 and then 80,
  // while scaling it directly would give 81.
  for (int k = 0; k < 3; ++k) c[k] = TruncToInt(TruncToInt(rainbowTable[i][k]) * 0.8);
  return Rgb(c[0], c[1], c[2]);
}

// An empty setup leaves the plain look, and an empty expected list means the tile must draw
// nothing. The y of 50 and the size of 64 are fixed in the test's call.
struct TileCase {
  const char* name;
  std::function<void()> setup;
  int x, code, blend, kind;
  std::vector<std::string> expected;  // draw lines, each matched as a prefix
};

class TileDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so no case runs without a kit or a
    // sheet.
    ASSERT_TRUE(kit_.ok());
    // Two rows of 32 cells: pictures 0..63.
    std::vector<std::uint8_t> sheet(1024 * 64 * 4, 255);
    char path[256];
    ASSERT_TRUE(GetGraphicSlotPath(3, path, sizeof path));
    // Cells are 32 pixels square, 1024 / 32 = 32 columns by 64 / 32 = 2 rows, all opaque white.
    // The colour does not matter, as these tests read the kit calls and not the pixels.
    folder_.Write(path, EncodePngBytes(1024, 64, sheet));
    ForgetGraphicSlots();
    // Both kind 9 and the Rainbow helper read this table, so it has to be filled before either is
    // used.
    BuildRainbowTable();
    ResetTileLook();
    SetKitTrace(true);
  }
  void TearDown() override { SetKitTrace(false); }
  // Declared before the kit, so it is constructed first and destroyed only after the kit is gone.
  ScratchFolder folder_;
  HeadlessKit kit_;
};

TEST_F(TileDrawing, EachKindAndRoomLookReachesTheKit) {
  // The inner lambda captures the id by value because it outlives this call, stored in a case's
  // setup.
  auto background = [](int id) { return [id] { saveRecord.backgroundId = id; }; };
  auto tinted = [] { roomTint = RoomTint{10, 20, 30, 1, 0}; };
  // The tail of an untouched draw: blend mode 1 at alpha 255, white, nearest sampling. The leading
  // space lets it follow the rectangle directly.
  const std::string plain = " t=1 blend=1,255 colour=255,255,255 nearest=1";
  // A 64-pixel tile at 100,50 spans to 164,114. Mirroring swaps the two x values and flipping the
  // two y values, so the rectangle itself carries the orientation. The expected alphas are cut
  // down, not rounded: 255 / 1.15 gives 221, 255 / 2 gives 127 and 255 / 3 gives 85.
  const TileCase cases[] = {
      {"code 1", nullptr, 100, 1, 1, -1, {"DrawImageStretched 100 50 164 114" + plain}},
      {"code -1 mirrored", nullptr, 100, -1, 1, -1, {"DrawImageStretched 164 50 100 114" + plain}},
      {"code 5001 upside down", nullptr, 100, 5001, 1, -1, {"DrawImageStretched 100 114 164 50" + plain}},
      {"code -5001 mirrored and upside down", nullptr, 100, -5001, 1, -1,
       {"DrawImageStretched 164 114 100 50" + plain}},
      {"code 5000: a picture beyond the sheet draws nothing", nullptr, 100, 5000, 1, -1, {}},
      {"code 64: the first picture past a two-row sheet draws nothing", nullptr, 100, 64, 1, -1, {}},
      {"view scale 2 halves the truncated position", [] { viewScale = 2.0; }, 101, 1, 1, -1,
       {"DrawImageStretched 51 25 83 57" + plain}},
      {"kind 1 grey", nullptr, 100, 1, 0, 1, {"DrawImageStretched 100 50 164 114 t=1 blend=0,255 colour=128,128,128"}},
      {"kind 2 green", nullptr, 100, 1, 1, 2, {"DrawImageStretched 100 50 164 114 t=1 blend=1,255 colour=37,107,17"}},
      {"kind 4 takes the foreground alpha", [] { foregroundAlpha = 100; }, 100, 1, 1, 4,
       {"DrawImageStretched 100 50 164 114 t=1 blend=1,100 colour=255,255,255"}},
      {"kind 8 divides the alpha by 1.15", nullptr, 100, 1, 1, 8,
       {"DrawImageStretched 100 50 164 114 t=1 blend=1,221 colour=255,255,255"}},
      {"kind -1 takes no room tint", tinted, 100, 1, 1, -1, {"DrawImageStretched 100 50 164 114" + plain}},
      {"kind 0 takes the room tint", tinted, 100, 1, 1, 0,
       {"DrawImageStretched 100 50 164 114 t=1 blend=1,255 colour=10,20,30"}},
      {"room tint brightness from its level", [] { roomTint = RoomTint{100, 100, 100, 1, 500}; }, 100, 1, 1, 0,
       {"DrawImageStretched 100 50 164 114 t=1 blend=1,255 colour=180,180,180"}},
      {"kind 3: the additive copy twice, tinted then plain, never the plain draw", tinted, 100, 1, 1, 3,
       {"DrawImageStretched 100 50 164 114 t=1 blend=2,255 colour=10,20,30",
        "DrawImageStretched 100 50 164 114 t=1 blend=2,255 colour=255,255,255"}},
      {"background 104 makes every tile a pulsing glow", background(104), 100, 1, 1, 0,
       {"DrawImageStretched 100 50 164 114 t=1 blend=2,83 ", "DrawImageStretched 100 50 164 114 t=1 blend=2,83 "}},
      {"background 65 halves the alpha and adds the pulse", [] { saveRecord.backgroundId = 65; frame = 10; }, 100, 1,
       1, 0,
       {"DrawImageStretched 100 50 164 114 t=1 blend=1,127 ",
        "DrawImageStretched 100 50 164 114 t=1 blend=2,148 colour=255,255,255"}},
      {"background 101 divides the alpha by 3", background(101), 100, 1, 1, 0,
       {"DrawImageStretched 100 50 164 114 t=1 blend=1,85 "}},
      {"silhouette room: black and smooth", background(56), 100, 1, 1, 0,
       {"DrawImageStretched 100 50 164 114 t=1 blend=1,255 colour=0,0,0 nearest=0"}},
      {"background 60: black and smooth", background(60), 100, 1, 1, 0,
       {"DrawImageStretched 100 50 164 114 t=1 blend=1,255 colour=0,0,0 nearest=0"}},
      {"background 64 grey", background(64), 100, 1, 1, 2,
       {"DrawImageStretched 100 50 164 114 t=1 blend=1,255 colour=99,99,99 nearest=1"}},
      {"background 7 light grey", background(7), 100, 1, 1, 0,
       {"DrawImageStretched 100 50 164 114 t=1 blend=1,255 colour=155,155,155 nearest=1"}},
      {"screen tint: a second additive draw", [] { screenTint.alpha = 50; screenTint.r = 1; screenTint.g = 2; screenTint.b = 3; },
       100, 1, 1, -1,
       {"DrawImageStretched 100 50 164 114" + plain, "DrawImageStretched 100 50 164 114 t=1 blend=2,50 colour=1,2,3"}},
      {"screen tint of background 83 multiplies",
       [] { saveRecord.backgroundId = 83; screenTint.alpha = 50; }, 100, 1, 1, -1,
       {"DrawImageStretched 100 50 164 114" + plain, "DrawImageStretched 100 50 164 114 t=1 blend=11,50 colour=0,0,0"}},
      {"darkness: a black draw over it", [] { tileDarkness = 0.5; }, 100, 1, 1, -1,
       {"DrawImageStretched 100 50 164 114" + plain, "DrawImageStretched 100 50 164 114 t=1 blend=1,127 colour=0,0,0"}},
  };
  for (const TileCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetTileLook();
    if (c.setup) c.setup();
    // Discards whatever was traced before this point, so that only the calls of this one tile are
    // compared.
    TakeKitTrace();
    DrawTile(c.x, 50, 64, c.code, c.blend, c.kind);
    const std::vector<std::string> draws = TakeKitDrawLines();
    // Fatal because the loop below indexes both lists together; a missing or extra draw would
    // otherwise read past the end of one.
    ASSERT_EQ(draws.size(), c.expected.size());
    // A find from the back limited to position 0 succeeds only when the line starts with the
    // expected text. Some expected texts stop after the alpha and leave the colour open; their
    // closing space keeps 83 from matching 830.
    for (std::size_t i = 0; i < draws.size(); ++i)
      EXPECT_EQ(draws[i].rfind(c.expected[i], 0), 0u) << draws[i] << "\n  expected " << c.expected[i];
  }
}

// Kind 9 cycles the rainbow along the row; a tile left of the view wraps
// into the table instead of reading before it.
TEST_F(TileDrawing, RainbowKindFollowsTheColumnAndFrame) {
  // The entries fit 5 per 64-pixel column plus 1.2 per frame, wrapped at 700. At x 100, column 1,
  // frame 0 gives 5 and frame 10 gives 5 + 12 = 17; x -64 gives -5 + 700 = 695; frame 1000 gives
  // 1200 - 700 = 500.
  struct RainbowCase {
    int frame, x, entry;
  } cases[] = {{0, 100, 5}, {10, 100, 17}, {0, -64, 695}, {1000, 0, 500}};
  for (const RainbowCase& c : cases) {
    ResetTileLook();
    frame = c.frame;
    TakeKitTrace();
    DrawTile(c.x, 50, 64, 1, 1, 9);
    const std::vector<std::string> draws = TakeKitDrawLines();
    ASSERT_EQ(draws.size(), 1u) << c.x;
    EXPECT_NE(draws[0].find("colour=" + Rainbow(c.entry) + " "), std::string::npos) << draws[0] << " entry " << c.entry;
  }
}

TEST_F(TileDrawing, EditorViewsDrawTheShapeCellsAndCodeIcons) {
  std::memset(collisionMasks, 0, sizeof collisionMasks);
  // The mask is indexed by shape, column and row. With cells of 4 pixels, column 3 and row 1 land
  // at 100 + 3 * 4 = 112 and 200 + 1 * 4 = 204, which the second draw must show; swapped indices
  // would give 104,212.
  collisionMasks[4][0][0] = 1;
  collisionMasks[4][3][1] = 2;
  std::vector<std::uint8_t> icons(1024 * 64 * 4, 255);
  folder_.Write("pack/gfx/sys/box_cells.png", EncodePngBytes(1024, 64, icons));
  ASSERT_GT(LoadGraphicSlot(2, "pack/gfx/sys/box_cells.png"), 0);
  graphicSlotState[2] = SLOT_LOADED;
  TakeKitTrace();
  DrawCollisionShape(100, 200, 4, 4, 1);
  std::vector<std::string> draws = TakeKitDrawLines();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].rfind("DrawImageStretched 100 200 104 204 t=1 blend=10,128", 0), 0u) << draws[0];
  EXPECT_EQ(draws[1].rfind("DrawImageStretched 112 204 116 208 t=1 blend=10,128", 0), 0u) << draws[1];
  // The last argument selects the blend: 1 gave mode 10 above, 0 gives mode 1 at the same alpha.
  DrawCollisionShape(100, 200, 4, 4, 0);
  draws = TakeKitDrawLines();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_NE(draws[0].find("blend=1,128"), std::string::npos);
  // Both calls are made before the trace is taken, so the single empty check covers a shape number
  // too high and a negative one.
  DrawCollisionShape(100, 200, 4, 25, 1);
  DrawCollisionShape(100, 200, 4, -1, 1);
  EXPECT_TRUE(TakeKitDrawLines().empty()) << "a shape without a mask shows nothing";

  // A code of 5000 and above prints its number in a random colour: two draws.
  SeedRandomGenerator(99);
  DrawEventCodeCell(0, 0, 64, 5003);
  // The number that follows shows how far the cell moved the generator. Replaying the seed with
  // two draws must reach the same number; one draw more or fewer would almost surely give another.
  const int next = RandomInt(0, 1000000);
  SeedRandomGenerator(99);
  RandomInt(0, 127);
  RandomInt(0, 255);
  EXPECT_EQ(RandomInt(0, 1000000), next);
  SeedRandomGenerator(99);
  DrawEventCodeCell(0, 0, 64, 12);
  // Here the reseeded generator gives the same number with no draws in between, so the cell took
  // none.
  const int plainNext = RandomInt(0, 1000000);
  SeedRandomGenerator(99);
  EXPECT_EQ(RandomInt(0, 1000000), plainNext) << "an icon code draws no random colour";
}

// Reduced by averaging square blocks, so a reference stays small and a pixel
// of rounding does not count.
std::vector<std::uint8_t> Reduce(const std::vector<std::uint8_t>& rgba, int width, int height, int by) {
  // Columns and rows that do not fill a whole block are dropped, and the block size must be above
  // 0. The reference picture divides evenly: 448 x 128 by 4 becomes 112 x 32.
  std::vector<std::uint8_t> reduced(static_cast<std::size_t>(width / by) * (height / by) * 4);
  for (int y = 0; y < height / by; ++y) {
    for (int x = 0; x < width / by; ++x) {
      for (int c = 0; c < 4; ++c) {
        // A block of 4 x 4 sums to at most 16 * 255 = 4080, and the average is cut down to a whole
        // byte value.
        int sum = 0;
        for (int dy = 0; dy < by; ++dy)
          for (int dx = 0; dx < by; ++dx) sum += rgba[((static_cast<std::size_t>(y) * by + dy) * width + x * by + dx) * 4 + c];
        reduced[(static_cast<std::size_t>(y) * (width / by) + x) * 4 + c] = static_cast<std::uint8_t>(sum / (by * by));
      }
    }
  }
  return reduced;
}

// Kinds -1, 1, 2, 3, 4, 8 and 9 side by side over a grey ground, then kinds
// -1 and 0 under a room tint, on the demo data's tile sheet.
TEST(TileDrawingReference, KindsOnTheDemoSheetMatchTheReference) {
  ScratchFolder folder;
  ASSERT_TRUE(CopyDemoData(folder.path() + "/demo"));
  // The working directory belongs to the whole process; it moves into the copied demo data before
  // the kit starts and any picture is looked up by relative path.
  ASSERT_EQ(chdir((folder.path() + "/demo").c_str()), 0);
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  ForgetGraphicSlots();
  BuildRainbowTable();
  ResetTileLook();
  // These two follow the look reset, which would put them back to 0 and 255. The frame moves the
  // rainbow of kind 9, and the lower alpha lets the grey ground show through kind 4.
  frame = 40;
  foregroundAlpha = 140;
  SetClearColour(100, 100, 100);
  ClearRenderTarget();
  const int kinds[] = {-1, 1, 2, 3, 4, 8, 9};
  // Odd positions get negative codes, so the row runs 1, -2, 3, -4, 5, -6, 7 and every second tile
  // is mirrored.
  for (int i = 0; i < 7; ++i) DrawTile(64 * i, 0, 64, i % 2 ? -(i + 1) : i + 1, 1, kinds[i]);
  // Set only after the first row, which stays untinted. The next two tiles share one code, so the
  // pair differs only by kind: -1 ignores the tint and 0 takes it.
  roomTint = RoomTint{255, 96, 32, 1, 100};
  DrawTile(0, 64, 64, 21, 1, -1);
  DrawTile(64, 64, 64, 21, 1, 0);
  constexpr int width = 7 * 64, height = 128, by = 4;
  std::vector<std::uint8_t> canvas;
  ASSERT_EQ(ReadBackBufferPixels(0, 0, width, height, canvas), 0);
  const std::vector<std::uint8_t> reduced = Reduce(canvas, width, height, by);

  const std::string path = std::string(GAME_FIXTURES_DIR) + "/tile_drawing/kinds.png";
  // A run that rewrites the reference is reported as skipped, not passed, since it has compared
  // nothing.
  if (RewriteReferencePicture(path, width / by, height / by, reduced)) GTEST_SKIP() << "reference rewritten: " << path;
  std::vector<std::uint8_t> reference;
  ASSERT_TRUE(ReadReferencePicture(path, width / by, height / by, reference));
  int mismatched = 0;
  // Steps one RGBA pixel at a time and leaves alpha out. The break counts a pixel once however
  // many of its channels differ by more than 4.
  for (std::size_t at = 0; at < reduced.size(); at += 4)
    for (int c = 0; c < 3; ++c)
      if (std::abs(reduced[at + c] - reference[at + c]) > 4) {
        ++mismatched;
        break;
      }
  // Up to 8 of the 112 * 32 = 3584 reduced pixels may differ.
  EXPECT_LE(mismatched, 8);
}

}  // namespace
