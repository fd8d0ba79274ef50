// Reference pictures of the kit's drawing on the headless renderer: every
// blend mode, brightness, a rotated and turned picture and stretched ones
// with reversed corners, drawn from tiny pictures made here. Set
// REWRITE_REFERENCE_IMAGES=1 to rewrite the references after an intended
// change.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "kit/image_decode.h"
#include "kit/kit.h"
#include "picture_files.h"
#include "test_support.h"

namespace {

// A cell of 24 pixels divides evenly by both source pictures: four stripes become 6 pixels each
// and two quarters 12 each, which the checked points rely on. The grid has room for 24 cells and
// the list fills 19; a 25th would need another row, or it would fall outside the pixels read back.
constexpr int kCell = 24;
constexpr int kColumns = 12;
constexpr int kRows = 2;
constexpr double kPi = 3.14159265358979323846;

using Rgba = std::vector<std::uint8_t>;

// The file is written through the folder but loaded by its bare name, so the load depends on plain
// names being looked up in that folder.
int LoadPicture(const ScratchFolder& folder, const std::string& name, int width, int height, const Rgba& rgba) {
  folder.Write(name, EncodePngBytes(width, height, rgba));
  return LoadImageFile(name.c_str());
}

struct Pictures {
  int stripes;  // black, white, grey, brown: the destination of every cell
  int quads;    // opaque red, half-transparent green, opaque blue, transparent white
  int arrow;    // 3 x 2, no symmetry, so a turn shows
};

// The name is both the label in failures and the key CellIndex searches by, so it has to be unique
// and has to change together with the checks that use it.
struct Cell {
  const char* name;
  std::function<void(const Pictures&, int x, int y)> draw;
};

// The blend mode stays set afterwards; DrawCanvas puts it back before the next cell.
void Blended(int handle, int mode, int param, int x, int y) {
  SetRenderBlend(mode, param);
  DrawImageStretched(x, y, x + kCell, y + kCell, handle, 1);
}

// Position in this list decides the place on the canvas, so inserting or reordering cells moves
// them against the stored reference, which then has to be rewritten.
std::vector<Cell> Cells() {
  auto blend = [](int mode, int param) {
    // Captured by value, because the returned function runs long after mode and param have gone.
    return [=](const Pictures& p, int x, int y) { Blended(p.quads, mode, param, x, y); };
  };
  return {
      {"none", blend(0, 255)},
      {"alpha 128", blend(1, 128)},
      {"additive 200", blend(2, 200)},
      {"subtractive 200", blend(3, 200)},
      {"multiply", blend(4, 255)},
      {"mode 5 as subtractive", blend(5, 200)},
      {"inverse destination 128", blend(9, 128)},
      {"multiply with alpha 140", blend(11, 140)},
      {"additive x4 at 100", blend(13, 100)},
      {"additive x4 at 255", blend(13, 255)},
      {"four additive draws", [](const Pictures& p, int x, int y) {
         for (int i = 0; i < 4; ++i) Blended(p.quads, 2, 255, x, y);
       }},
      {"brightness 255 128 0", [](const Pictures& p, int x, int y) {
         SetRenderBrightness(255, 128, 0);
         Blended(p.quads, 1, 255, x, y);
       }},
      {"rotated 30 degrees and turned", [](const Pictures& p, int x, int y) {
         SetRenderBlend(1, 255);
         // Scales 5 and 3 make the 3 x 2 arrow 15 x 6 pixels, small enough to stay inside its cell
         // when rotated.
         DrawImageRotated(x + 12, y + 12, 1, 1, 5.0, 3.0, 30 * kPi / 180, p.arrow, 1, 1);
       }},
      {"rotated with a negative scale", [](const Pictures& p, int x, int y) {
         SetRenderBlend(1, 255);
         DrawImageRotated(x + 12, y + 12, 1, 1, -5.0, 3.0, -0.5, p.arrow, 1, 0);
       }},
      {"stretched, corners reversed in x", [](const Pictures& p, int x, int y) {
         SetRenderBlend(1, 255);
         DrawImageStretched(x + 22, y + 4, x + 1, y + 20, p.arrow, 1);
       }},
      {"stretched, both corners reversed", [](const Pictures& p, int x, int y) {
         SetRenderBlend(1, 255);
         DrawImageStretched(x + 22, y + 20, x + 1, y + 4, p.arrow, 1);
       }},
      {"bilinear", [](const Pictures& p, int x, int y) {
         SetTextureSampling(1);
         Blended(p.quads, 1, 255, x, y);
       }},
      {"sub-picture of the blue quarter", [](const Pictures& p, int x, int y) {
         // The 1 x 1 part at (0, 1) is the blue texel. Drawn 4 pixels in but at full cell size, it
         // runs 4 pixels past the right and lower edges; the next cell's stripes then cover the
         // part on the right.
         int sub = CreateSubImage(0, 1, 1, 1, p.quads);
         Blended(sub, 1, 255, x + 4, y + 4);
         DeleteImage(sub);
       }},
      {"not transparent copies alpha", [](const Pictures& p, int x, int y) {
         SetRenderBlend(0, 255);
         DrawImageStretched(x, y, x + kCell, y + kCell, p.quads, 0);
       }},
  };
}

// Loads are checked with EXPECT because ASSERT needs a function returning void. The result is 288
// x 48 pixels of four bytes, row by row.
Rgba DrawCanvas(const ScratchFolder& folder) {
  Pictures p;
  p.stripes = LoadPicture(folder, "stripes.png", 4, 1,
                          {0, 0, 0, 255, 255, 255, 255, 255, 128, 128, 128, 255, 200, 100, 50, 255});
  p.quads = LoadPicture(folder, "quads.png", 2, 2,
                        {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 255, 255, 255, 0});
  p.arrow = LoadPicture(folder, "arrow.png", 3, 2,
                        {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                         255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 0, 255});
  EXPECT_GT(p.stripes, 0);
  EXPECT_GT(p.quads, 0);
  EXPECT_GT(p.arrow, 0);
  SetClearColour(30, 60, 90);
  ClearRenderTarget();
  const std::vector<Cell> cells = Cells();
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const int x = static_cast<int>(i % kColumns) * kCell, y = static_cast<int>(i / kColumns) * kCell;
    // Cells leave sampling, brightness and blending changed, so the three are reset first. The
    // stripes then go down without transparency, which gives each cell the same known destination
    // whatever was drawn before it.
    SetTextureSampling(0);
    SetRenderBrightness(255, 255, 255);
    SetRenderBlend(0, 255);
    DrawImageStretched(x, y, x + kCell, y + kCell, p.stripes, 0);
    cells[i].draw(p, x, y);
  }
  Rgba canvas;
  EXPECT_EQ(ReadBackBufferPixels(0, 0, kColumns * kCell, kRows * kCell, canvas), 0);
  return canvas;
}

// For cell 13 at (2, 3), x is 1 * 24 + 2 = 26 and y is 1 * 24 + 3 = 27, so the offset is (27 * 288
// + 26) * 4 = 31208. Nothing is range-checked, so the cell and the point must lie on the canvas.
const std::uint8_t* Pixel(const Rgba& canvas, int cell, int dx, int dy) {
  const int x = (cell % kColumns) * kCell + dx, y = (cell / kColumns) * kCell + dy;
  return &canvas[(static_cast<std::size_t>(y) * kColumns * kCell + x) * 4];
}

int CellIndex(const char* name) {
  const std::vector<Cell> cells = Cells();
  for (std::size_t i = 0; i < cells.size(); ++i)
    if (std::string(cells[i].name) == name) return static_cast<int>(i);
  return -1;
}

// A tolerance of 2 absorbs rounding in the blending; alpha is not compared.
void ExpectColour(const Rgba& canvas, const char* cell, int dx, int dy, int r, int g, int b) {
  const std::uint8_t* p = Pixel(canvas, CellIndex(cell), dx, dy);
  SCOPED_TRACE(std::string(cell) + " at " + std::to_string(dx) + "," + std::to_string(dy));
  EXPECT_NEAR(p[0], r, 2);
  EXPECT_NEAR(p[1], g, 2);
  EXPECT_NEAR(p[2], b, 2);
}

class PictureReference : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running without a kit. The folder is declared
  // first, so it exists before the kit starts and is removed after the kit has shut down.
  void SetUp() override { ASSERT_TRUE(kit_.ok()); }
  ScratchFolder folder_;
  HeadlessKit kit_;
};

// Stripes are 6 pixels wide (black, white, grey, brown); the quarters 12 x 12
// (red, green at half alpha / blue, transparent). (dx, dy) picks one pair.
TEST_F(PictureReference, BlendModesGiveTheirFormulas) {
  const Rgba canvas = DrawCanvas(folder_);
  ExpectColour(canvas, "none", 14, 14, 128, 128, 128);           // transparent keeps grey
  // Mode 0 still blends by the picture's alpha: 128 * 127 / 255 leaves 64 of the grey, and green
  // adds 128 to reach 192.
  ExpectColour(canvas, "none", 14, 2, 64, 192, 64);              // half green over grey
  ExpectColour(canvas, "none", 20, 2, 100, 178, 25);             // half green over brown
  ExpectColour(canvas, "alpha 128", 2, 2, 128, 0, 0);            // half red over black
  ExpectColour(canvas, "additive 200", 14, 14, 128, 128, 128);   // transparent adds nothing
  ExpectColour(canvas, "additive 200", 2, 14, 0, 0, 200);        // blue at 200 over black
  ExpectColour(canvas, "subtractive 200", 8, 2, 55, 255, 255);   // red 200 out of white
  ExpectColour(canvas, "mode 5 as subtractive", 8, 2, 55, 255, 255);
  ExpectColour(canvas, "multiply", 20, 14, 200, 100, 50);        // transparent leaves brown
  ExpectColour(canvas, "multiply", 8, 14, 0, 0, 255);            // blue times white
  // Over black, red comes through at 128. Over white the inverse is 0, so no red arrives and the
  // white itself falls to about half in the three channels.
  ExpectColour(canvas, "inverse destination 128", 2, 2, 128, 0, 0);
  ExpectColour(canvas, "inverse destination 128", 8, 2, 128, 128, 128);
  // Blue times white has no red or green, so those keep 255 - 140 = 115 of the white, while blue
  // is 255 on both sides.
  ExpectColour(canvas, "multiply with alpha 140", 8, 14, 115, 115, 255);
  ExpectColour(canvas, "additive x4 at 100", 2, 14, 0, 0, 255);  // 4 x 100 saturates
  ExpectColour(canvas, "brightness 255 128 0", 2, 14, 0, 0, 0);
  ExpectColour(canvas, "brightness 255 128 0", 8, 2, 255, 0, 0);
  // The texel is white with alpha 0, yet black is expected: neither its white nor the grey stripe
  // below shows.
  ExpectColour(canvas, "not transparent copies alpha", 14, 14, 0, 0, 0);
  // Mode 13 at full strength is four additive draws.
  const int x4 = CellIndex("additive x4 at 255"), four = CellIndex("four additive draws");
  // Compared exactly, without the tolerance used above; the 3 leaves alpha out.
  for (int dy = 0; dy < kCell; ++dy)
    for (int dx = 0; dx < kCell; ++dx)
      ASSERT_EQ(std::memcmp(Pixel(canvas, x4, dx, dy), Pixel(canvas, four, dx, dy), 3), 0) << dx << "," << dy;
}

TEST_F(PictureReference, CanvasMatchesTheReference) {
  const Rgba canvas = DrawCanvas(folder_);
  const int width = kColumns * kCell, height = kRows * kCell;
  const std::string path = std::string(GAME_FIXTURES_DIR) + "/picture_reference/canvas.png";
  // A rewriting run ends as skipped, so it can't be mistaken for a passed comparison.
  if (RewriteReferencePicture(path, width, height, canvas)) GTEST_SKIP() << "reference rewritten: " << path;
  Rgba reference;
  ASSERT_TRUE(ReadReferencePicture(path, width, height, reference));
  // A few pixels on the slanted edges of the rotated cells may round
  // differently on another rasteriser; colours may drift by a step or two.
  const std::vector<Cell> cells = Cells();
  for (std::size_t cell = 0; cell < cells.size(); ++cell) {
    int mismatched = 0;
    for (int dy = 0; dy < kCell; ++dy) {
      for (int dx = 0; dx < kCell; ++dx) {
        const int x = static_cast<int>(cell % kColumns) * kCell + dx, y = static_cast<int>(cell / kColumns) * kCell + dy;
        const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
        for (int c = 0; c < 3; ++c)
          if (std::abs(canvas[at + c] - reference[at + c]) > 3) {
            // Leaving the channel loop counts a pixel once, even if several channels differ.
            ++mismatched;
            break;
          }
      }
    }
    // The limit of 4 out of 576 pixels applies per cell, so one wrong cell can't hide among many
    // good ones.
    EXPECT_LE(mismatched, 4) << cells[cell].name;
  }
}

}  // namespace
