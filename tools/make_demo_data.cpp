// Writes a small synthetic data set that the game runs on: placeholder
// pictures for every graphic slot, tones for every sound slot, a few music
// tracks with loop points, text tables in the three languages, free fonts
// under the names the game loads, the demo area (area map 8) with saved games
// and input scripts for the replay tool, the collision masks, the loop table
// and a short opening movie.
// Nothing in it comes from any other game. The output is the same on every
// run, so a changed file always means a changed generator.
//
//   make_demo_data <folder>    writes <folder>/pack, <folder>/data and
//                              <folder>/replays
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "demo_area_tables.h"
#include "demo_conversations.h"
#include "movie_writer.h"
#include "picture_canvas.h"
#include "picture_files.h"
#include "png_writer.h"
#include "sound_writer.h"
#include "text_encoding.h"
#include "core/sound_effects.h"
#include "core/sprite_drawing.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "resources/graphic_slots.h"
#include "resources/portraits.h"
#include "resources/sound_slots.h"

namespace fs = std::filesystem;

namespace {

fs::path outputRoot;
std::vector<std::string> failures;

void Check(bool ok, const std::string& what) {
  if (!ok) failures.push_back(what);
}

std::string Prepare(const std::string& relative) {
  const fs::path path = outputRoot / relative;
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  return path.string();
}

void WriteBytes(const std::string& relative, const std::string& bytes) {
  std::ofstream out(Prepare(relative), std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  Check(static_cast<bool>(out), relative);
}

bool EndsWith(const std::string& text, const char* ending) {
  const size_t length = std::strlen(ending);
  return text.size() >= length && text.compare(text.size() - length, length, ending) == 0;
}

// By the file's ending: PNG, TGA (32-bit, top row first) or BMP (32-bit).
void WritePicture(const std::string& relative, const PictureCanvas& canvas) {
  if (EndsWith(relative, ".png")) {
    Check(WritePngFile(Prepare(relative), canvas.width, canvas.height, canvas.pixels), relative);
  } else if (EndsWith(relative, ".tga")) {
    WriteBytes(relative, EncodeTgaBytes(canvas.width, canvas.height, canvas.pixels, 32, false, true));
  } else {
    WriteBytes(relative, EncodeBmpBytes(canvas.width, canvas.height, canvas.pixels, 32));
  }
}

// ---------------------------------------------------------------------------
// Fonts of Debian packages (fonts-dejavu-core, fonts-wqy-microhei).

const char kDejaVuBold[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char kDejaVuMonoBold[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
const char kDejaVuSerifBold[] = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
const char kDejaVuCondensedBold[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf";
const char kMicroHei[] = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kClear{0, 0, 0, 0};

// ---------------------------------------------------------------------------
// Graphic slots: every file of the game's own slot table.

// Sheet sizes where the screens cut pictures beyond the default sheet;
// everything else is 640 x 640 in 64-pixel cells, backgrounds 1280 x 720.
struct SheetSize {
  int slot, width, height, cell;
  int cellHeight = 0;  // 0: square cells
};
const SheetSize kSheetSizes[] = {
    {2, 1024, 64, 32},    {4, 1024, 512, 32},  {91, 640, 2880, 64},
    {124, 1024, 640, 128}, {127, 1024, 1280, 64}, {164, 1472, 832, 64},
    {173, 1408, 1472, 64}, {176, 640, 832, 64},  {188, 640, 360, 64},  {214, 320, 160, 32},
    {215, 640, 360, 64},
    // The heroine's body sheets and her hammer, down to their last cells.
    {0, 640, 1344, 64},   {57, 640, 1344, 64}, {88, 640, 1088, 64},
    // The room passes: markers, portals, water, decorations.
    {16, 2112, 64, 64},   {18, 3840, 768, 64},  {43, 1792, 1408, 64}, {74, 1088, 2112, 64},
    {78, 1920, 64, 64},   {148, 1280, 832, 64}, {163, 3008, 320, 64},
    // The effect sheets, in the grids the effect visuals cut them by.
    {5, 1116, 640, 31},   {11, 640, 640, 62, 31}, {22, 1088, 640, 64}, {26, 512, 576, 64},
    {32, 640, 640, 31},   {34, 6750, 450, 450},   {101, 1024, 1152, 128}, {133, 960, 640, 192},
    {134, 1200, 640, 120}, {137, 1200, 640, 120}, {165, 640, 864, 96},  {205, 600, 640, 120},
    {207, 600, 640, 120}, {220, 320, 720, 160, 120},
    // The background strips: every cell the painters cut.
    {21, 1280, 768, 64},  {23, 1856, 2112, 64}, {75, 1344, 704, 64},  {90, 2560, 1472, 128},
    {104, 1280, 1088, 64}, {109, 1344, 1792, 64}, {144, 1472, 1216, 64}, {155, 3200, 1088, 64},
    {180, 1280, 768, 64}, {191, 1472, 720, 64}, {199, 1344, 720, 64},
    // The grids, row waves and swaying bands (the glitch picture 112 with its
    // first three bands only).
    {44, 1152, 832, 64},  {86, 2560, 2160, 128}, {87, 2560, 720, 128}, {89, 2560, 6480, 128},
    {92, 2560, 3600, 128}, {97, 2560, 3600, 128}, {112, 1280, 2160, 120}, {114, 1280, 1856, 64},
    {129, 1280, 2160, 120}, {142, 128, 192, 64}, {143, 384, 320, 64},  {147, 1280, 2880, 64},
    {149, 448, 320, 64},  {197, 2560, 3600, 128},
    // The title and the start menu: the four background layers (each cut
    // 213 wide at x 0..426), the two characters, the logo and the entries'
    // eight pictures (the panels with the banner's 613 columns, 210, are
    // drawn below).
    {185, 640, 1708, 213, 427}, {186, 730, 778, 64}, {187, 491, 572, 64}, {189, 600, 407, 64},
    {211, 1024, 288, 256, 144},
    // ---- The pause screen: the mascot's 15 frames and the tab glows (the
    // column, the rings and the tab icons are drawn below) ----
    {83, 960, 64, 64},    {119, 161, 735, 161, 105},
    // ---- end of the pause screen sheets ----
    // The strips the ambient overlays ripple, down to their battle layers.
    {145, 1280, 4320, 64}, {146, 1280, 4320, 64},
    // The heroine's gauge and the health bars: the gauge parts out to the
    // emblem (174), the boss-rush bar out to its frame back (169) and the 27
    // portrait cells (171); the bar sheet (8) and the faces (184) fit the
    // default sheet, the big digits (183) are a font of their own.
    {169, 768, 640, 64},  {171, 6750, 250, 250}, {174, 768, 640, 64},
    // ---- In-game screens: shop and help popup ----
    // The help card's frame, the corner art out to the controls without a
    // pad, and the boss-rush briefing's twelve panels (the border sheet 176
    // above reaches down to the shop's buy box).
    {178, 800, 448, 64}, {212, 2176, 720, 64}, {213, 303, 2064, 303, 172},
    // ---- end of the shop and help popup rows ----
    // ---- The late full-screen pass and the overlay pieces: the game-over
    // backdrop and figure, the continue letters (the talk box strips lie below
    // them, from y 98), the special room's five
    // bands of columns ----
    {203, 1280, 720, 64}, {204, 1280, 720, 64}, {218, 1280, 1200, 64, 240},
    // ---- end of the late full-screen pass rows ----
};

// A distinct flat colour per slot: the hue walks the circle by the golden
// angle, so neighbouring slots never look alike.
Rgba SlotColour(int slot) {
  const int hue = (slot * 137) % 360;
  const int sector = hue / 60, rise = (hue % 60) * 255 / 60;
  const uint8_t high = 210, low = 70;
  const uint8_t up = static_cast<uint8_t>(low + (high - low) * rise / 255);
  const uint8_t down = static_cast<uint8_t>(high - (high - low) * rise / 255);
  switch (sector) {
    case 0: return {high, up, low, 255};
    case 1: return {down, high, low, 255};
    case 2: return {low, high, up, 255};
    case 3: return {low, down, high, 255};
    case 4: return {up, low, high, 255};
    default: return {high, low, down, 255};
  }
}

// Flat colour, outlined cells numbered row by row, each labelled "S<slot>"
// over "C<cell>", so a screenshot shows which slot and cell was drawn; in
// black on the slot's colour, or in the given ink on the given ground.
PictureCanvas PlaceholderSheet(int slot, int width, int height, int cell, int cellHeight, Rgba ground, Rgba ink) {
  PictureCanvas canvas = MakeCanvas(width, height, ground);
  if (cellHeight <= 0) cellHeight = cell;
  const int columns = (width + cell - 1) / cell;
  const int scale = cell >= 64 && cellHeight >= 64 ? 2 : 1;
  for (int y = 0; y < height; y += cellHeight) {
    for (int x = 0; x < width; x += cell) {
      const int number = (y / cellHeight) * columns + x / cell;
      OutlineRect(canvas, x, y, cell, cellHeight, 1, ink);
      DrawTinyText(canvas, x + 2 * scale, y + 2 * scale, "S" + std::to_string(slot), scale, ink);
      DrawTinyText(canvas, x + 2 * scale, y + 8 * scale, "C" + std::to_string(number), scale, ink);
    }
  }
  return canvas;
}

PictureCanvas PlaceholderSheet(int slot, int width, int height, int cell, int cellHeight = 0) {
  return PlaceholderSheet(slot, width, height, cell, cellHeight, SlotColour(slot), kBlack);
}

// A slot stored at half (or double) its nominal size gets a sheet of that
// size, so its cells land where the game cuts them.
PictureCanvas DefaultSheet(int slot, const std::string& path) {
  SheetSize size{slot, 640, 640, 64};
  if (path.rfind("pack/gfx/bg/", 0) == 0) size = {slot, 1280, 720, 64};
  for (const SheetSize& special : kSheetSizes) {
    if (special.slot == slot) size = special;
  }
  const double factor = GetSlotResolutionFactor(slot);
  return PlaceholderSheet(slot, static_cast<int>(size.width * factor), static_cast<int>(size.height * factor),
                          static_cast<int>(size.cell * factor), static_cast<int>(size.cellHeight * factor));
}

// Text centred on a column; used where a label must sit inside its box.
void DrawCentredText(PictureCanvas& canvas, const char* fontPath, int size, int centreX, int y,
                     const std::string& text, Rgba colour) {
  const int width = TypeTextWidth(fontPath, size, text);
  Check(width >= 0 && DrawTypeText(canvas, fontPath, size, centreX - width / 2, y, text, colour), text);
}

// One glyph centred in a square cell, white on a clear ground (tinted when drawn).
void DrawCellGlyph(PictureCanvas& canvas, const char* fontPath, int cellX, int cellY, int cell, char c) {
  const std::string glyph(1, c);
  const int size = cell * 4 / 5;
  const int width = TypeTextWidth(fontPath, size, glyph);
  Check(width >= 0 && DrawTypeText(canvas, fontPath, size, cellX + (cell - width) / 2, cellY + cell / 20, glyph,
                                   kWhite),
        fontPath);
}

// A bitmap font: 64 x 64 cells, eight to a row, from the space.
PictureCanvas FontSheet(const char* fontPath) {
  PictureCanvas canvas = MakeCanvas(8 * 64, 12 * 64, kClear);
  for (int c = 33; c < 127; ++c) {
    DrawCellGlyph(canvas, fontPath, ((c - 32) % 8) * 64, ((c - 32) / 8) * 64, 64, static_cast<char>(c));
  }
  return canvas;
}

// Digits from "0" in one row of square cells.
PictureCanvas DigitSheet(int cell, const char* fontPath) {
  PictureCanvas canvas = MakeCanvas(10 * cell, cell, kClear);
  for (int d = 0; d < 10; ++d) DrawCellGlyph(canvas, fontPath, d * cell, 0, cell, static_cast<char>('0' + d));
  return canvas;
}

// The palette picture: one colour per 16-pixel column; the game's fills use
// the dark cell at (64, 0) and the white cell at (80, 0).
PictureCanvas PalettePicture() {
  PictureCanvas canvas = MakeCanvas(256, 16, kBlack);
  for (int column = 0; column < 16; ++column) {
    Rgba colour = SlotColour(column * 11 + 3);
    if (column == 4) colour = kBlack;
    if (column == 5) colour = kWhite;
    FillRect(canvas, column * 16, 0, 16, 16, colour);
  }
  return canvas;
}

// The language screen: the backdrop right of x 352, the two entry labels
// (352 x 80) and the two previews (352 x 75) down the left side.
PictureCanvas LanguagePicture() {
  PictureCanvas canvas = PlaceholderSheet(77, 352 + 1280, 720, 64);
  FillRect(canvas, 0, 0, 352, 720, kClear);
  const char* labels[2] = {"中文  CHINESE", "日本語  JAPANESE"};
  const char* previews[2] = {"繁體中文 Big5", "日本語 Shift-JIS"};
  for (int i = 0; i < 2; ++i) {
    FillRect(canvas, 0, 80 * i, 352, 80, {40, 40, 60, 255});
    OutlineRect(canvas, 0, 80 * i, 352, 80, 3, kWhite);
    Check(DrawTypeText(canvas, kMicroHei, 34, 20, 80 * i + 18, labels[i], kWhite), "language labels");
    FillRect(canvas, 0, 380 + 75 * i, 352, 75, SlotColour(200 + i));
    OutlineRect(canvas, 0, 380 + 75 * i, 352, 75, 2, kBlack);
    Check(DrawTypeText(canvas, kMicroHei, 30, 20, 380 + 75 * i + 18, previews[i], kBlack), "language previews");
  }
  return canvas;
}

// Three 658 x 352 logo rows.
PictureCanvas LogoPicture() {
  PictureCanvas canvas = MakeCanvas(658, 3 * 352, kClear);
  for (int i = 0; i < 3; ++i) {
    FillRect(canvas, 40, 352 * i + 60, 578, 232, SlotColour(27 + 40 * i));
    OutlineRect(canvas, 40, 352 * i + 60, 578, 232, 4, kBlack);
    DrawCentredText(canvas, kDejaVuBold, 60, 329, 352 * i + 136, "DEMO LOGO " + std::to_string(i + 1), kBlack);
  }
  return canvas;
}

// The loading figure: fifteen 64 x 64 animation cells in a row, a dot going
// round so the animation shows.
PictureCanvas LoadingFigurePicture() {
  PictureCanvas canvas = MakeCanvas(15 * 64, 64, kClear);
  for (int f = 0; f < 15; ++f) {
    FillRect(canvas, f * 64 + 8, 8, 48, 48, SlotColour(83));
    OutlineRect(canvas, f * 64 + 8, 8, 48, 48, 2, kBlack);
    const double angle = f * 2.0 * 3.14159265358979 / 15.0;
    const int dotX = f * 64 + 32 + static_cast<int>(std::lround(16 * std::cos(angle)));
    const int dotY = 32 + static_cast<int>(std::lround(16 * std::sin(angle)));
    FillRect(canvas, dotX - 5, dotY - 5, 10, 10, kWhite);
    DrawTinyText(canvas, f * 64 + 10, 10, std::to_string(f), 1, kBlack);
  }
  return canvas;
}

// The loading letters (ten 30 x 30 cells in the first row), the movie's
// prompt at (276, 105, 452 x 48) and the title's prompt at (404, 212, 190 x 27).
PictureCanvas LoadingLettersPicture() {
  PictureCanvas canvas = MakeCanvas(768, 256, kClear);
  const char letters[] = "LOADING...";
  for (int i = 0; i < 10; ++i) DrawCellGlyph(canvas, kDejaVuBold, 30 * i, 0, 30, letters[i]);
  DrawCentredText(canvas, kDejaVuBold, 40, 276 + 452 / 2, 45, "VELMORA DEMO", kWhite);
  DrawCentredText(canvas, kDejaVuBold, 34, 276 + 452 / 2, 109, "PRESS JUMP TO SKIP", kWhite);
  DrawCentredText(canvas, kDejaVuBold, 20, 404 + 190 / 2, 214, "PRESS JUMP", kWhite);
  return canvas;
}

PictureCanvas LoadingBackdropPicture(int variant) {
  PictureCanvas canvas = PlaceholderSheet(85, 1280, 720, 64);
  FillRect(canvas, 320, 280, 640, 160, variant == 0 ? Rgba{250, 240, 200, 255} : Rgba{200, 230, 250, 255});
  OutlineRect(canvas, 320, 280, 640, 160, 4, kBlack);
  DrawCentredText(canvas, kDejaVuBold, 56, 640, 325, "DEMO DATA  " + std::to_string(variant), kBlack);
  return canvas;
}

// The tile sheet: 32 x 32-pixel cells, 32 to a row, each numbered; the cells
// the demo area uses are coloured by what they show.
PictureCanvas TileSheet() {
  PictureCanvas canvas = PlaceholderSheet(3, 1024, 1024, 32);
  const struct {
    int picture;
    Rgba colour;
  } kTiles[] = {
      {demo::kWallPicture, {110, 110, 120, 255}},  {demo::kFloorPicture, {120, 90, 60, 255}},
      {demo::kLedgePicture, {200, 160, 80, 255}},  {demo::kShapePicture, {90, 150, 90, 255}},
      {demo::kBlockPicture, {220, 120, 40, 255}},  {demo::kGatePicture, {200, 40, 40, 255}},
      {demo::kForegroundPicture, {60, 60, 160, 255}}, {demo::kDoorPicture, {150, 80, 170, 255}},
  };
  for (const auto& tile : kTiles) {
    const int x = tile.picture % 32 * 32, y = tile.picture / 32 * 32;
    FillRect(canvas, x, y, 32, 32, tile.colour);
    OutlineRect(canvas, x, y, 32, 32, 2, kBlack);
    DrawTinyText(canvas, x + 3, y + 3, std::to_string(tile.picture), 1, kWhite);
  }
  return canvas;
}

using PictureMaker = PictureCanvas (*)();
struct SpecialPicture {
  int slot;
  PictureMaker make;
};
// ---- event pictures ----
// A placeholder event picture: a flat colour of its own with its number large
// in the middle, so a screenshot tells which picture a scene shows.
PictureCanvas EventPicture(int n) {
  PictureCanvas canvas = MakeCanvas(1280, 720, SlotColour(131 + 7 * n));
  OutlineRect(canvas, 0, 0, 1280, 720, 8, kBlack);
  DrawCentredText(canvas, kDejaVuBold, 64, 640, 180, "EVENT PICTURE", kBlack);
  DrawCentredText(canvas, kDejaVuBold, 240, 640, 280, std::to_string(n), kBlack);
  return canvas;
}

// The numbers the scenes load, with the two that the hardest difficulties
// show in place of 10 and 102.
void WriteEventPictures() {
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 82, 83, 92, 93, 94, 102, 103, 104}) {
    WritePicture("pack/media/cg/" + std::to_string(n) + ".png", EventPicture(n));
  }
}
// ---- end of event pictures ----

// ---- Portrait sets (begin) ----
// Placeholder portrait sets: the close-ups of the demo bosses' cut-ins (sets
// 8, 10, 11 and 25 for bosses 1016, 1009, 1012 and 1014) and two sets the
// talk scene pictures show (0 and 1). Every layer carries its set and layer
// number; the face layers sit where a face lies over the body (the game
// draws them 310 scaled pixels above the body's middle).
constexpr int kDemoPortraitSets[] = {0, 1, 8, 10, 11, 25};

void WritePortraitLayer(int set, int layer, const PictureCanvas& canvas) {
  char path[256];
  FormatStandCgPath(set, layer, path, sizeof path);
  WritePicture(path, canvas);
}

// A layer of the face: a clear picture with one mark in the set's colour
// and the layer's number beside it.
PictureCanvas FaceLayer(int set, int layer, int markY, int markHeight, Rgba colour) {
  PictureCanvas canvas = MakeCanvas(400, 600, kClear);
  FillRect(canvas, 150, markY, 100, markHeight, colour);
  DrawTinyText(canvas, 260, markY, std::to_string(layer), 3, SlotColour(set));
  return canvas;
}

void WritePortraitSets() {
  for (int set : kDemoPortraitSets) {
    const Rgba colour = SlotColour(190 + set);
    // Two body poses: head and body in the set's colour, "C<set>" and the layer.
    for (int pose = 0; pose < 2; ++pose) {
      PictureCanvas body = MakeCanvas(400, 600, kClear);
      FillRect(body, 120, 10, 160, 180, colour);
      FillRect(body, 60 + 20 * pose, 190, 280 - 40 * pose, 410, colour);
      OutlineRect(body, 120, 10, 160, 180, 4, kBlack);
      OutlineRect(body, 60 + 20 * pose, 190, 280 - 40 * pose, 410, 4, kBlack);
      DrawTinyText(body, 100, 260, "C" + std::to_string(set), 10, kBlack);
      DrawTinyText(body, 100, 340, std::to_string(pose), 10, kBlack);
      WritePortraitLayer(set, pose, body);
    }
    // Eyes, brows and mouths 1..6 (the faces the demo's scenes choose).
    for (int n = 1; n <= 6; ++n) {
      WritePortraitLayer(set, 10 + n, FaceLayer(set, 10 + n, 370, 14 + 2 * n, kWhite));
      WritePortraitLayer(set, 30 + n, FaceLayer(set, 30 + n, 345, 4 + n, kBlack));
      WritePortraitLayer(set, 50 + n, FaceLayer(set, 50 + n, 420, 4 + 3 * n, {200, 40, 40, 255}));
    }
    // Held item 1, then blush, sweat and tear.
    WritePortraitLayer(set, 70, FaceLayer(set, 70, 500, 60, {230, 200, 60, 255}));
    WritePortraitLayer(set, 90, FaceLayer(set, 90, 400, 12, {255, 120, 160, 255}));
    WritePortraitLayer(set, 91, FaceLayer(set, 91, 330, 20, {120, 180, 255, 255}));
    WritePortraitLayer(set, 92, FaceLayer(set, 92, 385, 30, {80, 140, 255, 255}));
  }
}
// ---- Portrait sets (end) ----

// ---- talk pictures ----
// The talk backdrop: a frame round a clear middle, so it shows only as it
// zooms in behind a conversation (pushed out, its middle covers the screen).
PictureCanvas TalkBackdropPicture() {
  const double f = GetSlotResolutionFactor(107);
  const int w = static_cast<int>(1280 * f), h = static_cast<int>(720 * f), band = static_cast<int>(96 * f);
  PictureCanvas canvas = MakeCanvas(w, h, kClear);
  FillRect(canvas, 0, 0, w, band, SlotColour(107));
  FillRect(canvas, 0, h - band, w, band, SlotColour(107));
  FillRect(canvas, 0, 0, band, h, SlotColour(107));
  FillRect(canvas, w - band, 0, band, h, SlotColour(107));
  OutlineRect(canvas, band, band, w - 2 * band, h - 2 * band, 2, kBlack);
  return canvas;
}

// The dialogue box's panel: the game draws the whole 1280 x 360 sheet with
// its top at y 368, tinted by the speaker's colour, and types the words in
// that colour from y 560 on, so the panel is a plain dark band (dark stays
// dark under the tint) with a light edge, clear above the name plate's row.
PictureCanvas TalkPanelPicture() {
  constexpr int kTop = 140;
  PictureCanvas canvas = MakeCanvas(1280, 360, kClear);
  FillRect(canvas, 0, kTop, 1280, 360 - kTop, {18, 18, 26, 215});
  FillRect(canvas, 0, kTop, 1280, 4, kWhite);
  return canvas;
}

// The name plate: drawn at 0.75 centred above the panel's edge, the name
// typed at 85 screen pixels left of its middle, 12 above it; a plain dark
// bar round that row with a light outline, clear elsewhere.
PictureCanvas NamePlatePicture() {
  PictureCanvas canvas = MakeCanvas(486, 277, kClear);
  FillRect(canvas, 100, 104, 300, 64, {18, 18, 26, 235});
  OutlineRect(canvas, 100, 104, 300, 64, 4, kWhite);
  return canvas;
}

// Sheet 82: the continue letters in 68 x 98 cells above y 98, and below them
// the strip the talk scene's frame bands scroll through (cut 268 x 71 at
// y 98 from x 0 to 535): light, see-through, so words under it stay legible.
PictureCanvas ContinueAndStripPicture() {
  PictureCanvas canvas = PlaceholderSheet(82, 680, 196, 68, 98);
  FillRect(canvas, 0, 98, 680, 98, kClear);
  FillRect(canvas, 0, 98, 680, 71, {255, 255, 255, 70});
  FillRect(canvas, 0, 98, 680, 3, {255, 255, 255, 160});
  FillRect(canvas, 0, 166, 680, 3, {255, 255, 255, 160});
  return canvas;
}
// ---- end of talk pictures ----

// A placeholder sheet one sees through: the pause screen's two rings (116
// and 117), turning round the top left corner over the column's first tab
// names, and its tab icons (120 and 121, 135 x 80 cells), which reach down
// over the next tab's name.
PictureCanvas SeeThroughSheet(int slot, int width, int height, int cell, int cellHeight) {
  const Rgba colour = SlotColour(slot);
  return PlaceholderSheet(slot, width, height, cell, cellHeight, {colour.r, colour.g, colour.b, 60}, {0, 0, 0, 110});
}

// The start menu's panels (sheet 210, 1024 x 448 in 64-pixel cells): the
// entries' names and descriptions are written over them in the entries'
// colours, so the cells are dark with faint numbers.
PictureCanvas StartMenuPanelsPicture() {
  return PlaceholderSheet(210, 1024, 448, 64, 0, {30, 30, 42, 255}, {84, 84, 104, 255});
}

// The pause screen's column (sheet 115): 64 frames of 288 x 720, eight to a
// row, drawn tinted over the screen's left edge. Each frame is a plain dark
// column with the seven tabs' names on their rows (the game's tab rows start
// at y 197, 262, 327, 392, 456, 522, 588; the tab icon lies over x 120..255
// from 33 below), the frame's number small at the top.
PictureCanvas PauseColumnPicture() {
  static const char* const kTabNames[7] = {"STATUS", "MAP", "ITEMS", "BADGES", "ROSTER", "TO-DO", "SYSTEM"};
  static constexpr int kTabRows[7] = {197, 262, 327, 392, 456, 522, 588};
  PictureCanvas canvas = MakeCanvas(8 * 288, 8 * 720, {34, 34, 46, 255});
  for (int f = 0; f < 64; ++f) {
    const int x = 288 * (f % 8), y = 720 * (f / 8);
    OutlineRect(canvas, x, y, 288, 720, 2, kWhite);
    DrawTinyText(canvas, x + 6, y + 6, "S115 C" + std::to_string(f), 1, kWhite);
    for (int t = 0; t < 7; ++t) DrawCentredText(canvas, kDejaVuBold, 22, x + 187, y + kTabRows[t] + 8, kTabNames[t], kWhite);
  }
  return canvas;
}

const SpecialPicture kSpecialPictures[] = {
    {7, [] { return FontSheet(kDejaVuBold); }},
    {38, [] { return FontSheet(kDejaVuMonoBold); }},
    {170, [] { return FontSheet(kDejaVuCondensedBold); }},
    {9, [] { return FontSheet(kDejaVuSerifBold); }},
    {39, [] { return FontSheet(kDejaVuCondensedBold); }},
    {139, [] { return FontSheet(kDejaVuCondensedBold); }},
    {183, [] { return DigitSheet(80, kDejaVuBold); }},
    {77, LanguagePicture},
    {3, TileSheet},
    {107, TalkBackdropPicture},
    {80, TalkPanelPicture},
    {81, NamePlatePicture},
    {82, ContinueAndStripPicture},
    {115, PauseColumnPicture},
    {210, StartMenuPanelsPicture},
    {116, [] { return SeeThroughSheet(116, 512, 720, 64, 64); }},
    {117, [] { return SeeThroughSheet(117, 576, 720, 64, 64); }},
    {120, [] { return SeeThroughSheet(120, 675, 560, 135, 80); }},
    {121, [] { return SeeThroughSheet(121, 1080, 320, 135, 80); }},
};

void WriteGraphicSlots() {
  for (int slot = 0; slot < GRAPHIC_SLOTS; ++slot) {
    char path[256];
    if (!GetGraphicSlotPath(slot, path, sizeof path)) continue;
    PictureMaker special = nullptr;
    for (const SpecialPicture& s : kSpecialPictures) {
      if (s.slot == slot) special = s.make;
    }
    WritePicture(path, special ? special() : DefaultSheet(slot, path));
  }
  // The boot pictures, loaded by name.
  WritePicture("pack/gfx/sys/box.png", PalettePicture());
  WritePicture("pack/gfx/sys/logo_a.png", LogoPicture());
  WritePicture("pack/gfx/event/chatr_a.png", LoadingFigurePicture());
  WritePicture("pack/gfx/sys/loading_a.png", LoadingLettersPicture());
  WritePicture("pack/gfx/sys/loadcg/loadcg0_a.png", LoadingBackdropPicture(0));
  WritePicture("pack/gfx/sys/loadcg/loadcg1_a.png", LoadingBackdropPicture(1));
  WritePicture("pack/gfx/sys/gameover_a.png", PlaceholderSheet(158, 640, 640, 64));
  // ---- In-game screens: help popup ----
  // The help cards' pictures, loaded by card id into one slot as a card opens.
  for (int card = 1; card <= 20; ++card) {
    WritePicture("pack/gfx/help/" + std::to_string(card) + "_a.png", PlaceholderSheet(177, 800, 448, 64));
  }
  // ---- end of the help popup rows ----
  // The start menu's guide: portrait set 6, the pose and the eyes, brows and
  // mouths its expressions use.
  WritePicture("pack/media/stand/c6/base0.png", PlaceholderSheet(186, 400, 600, 200));
  for (const char* part : {"e", "b", "m"}) {
    for (int n = 0; n < 10; ++n) {
      PictureCanvas layer = MakeCanvas(400, 600, kClear);
      DrawTinyText(layer, 170, 120, std::string(part) + std::to_string(n), 4, kBlack);
      WritePicture(std::string("pack/media/stand/c6/") + part + "/" + std::to_string(n) + ".png", layer);
    }
  }
  // The portrait mask: white where portraits show.
  WritePicture("pack/gfx/shader/mask.bmp", MakeCanvas(1280, 720, kWhite));
  WriteEventPictures();
  WritePortraitSets();
}

// ---------------------------------------------------------------------------
// Sounds.

constexpr int kSoundRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// A short tone per id: its own pitch (a quarter tone apart) and length, a
// fast attack and a falling tail, so no two ids sound alike.
std::vector<int16_t> ToneSamples(int id) {
  const double frequency = 220.0 * std::pow(2.0, id / 24.0);
  const int length = kSoundRate * (80 + 20 * (id % 5)) / 1000;
  std::vector<int16_t> samples(static_cast<size_t>(length));
  for (int i = 0; i < length; ++i) {
    const double attack = std::min(1.0, i / 200.0);
    const double tail = 1.0 - static_cast<double>(i) / length;
    const double wave = std::sin(2.0 * kPi * frequency * i / kSoundRate);
    samples[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(9000.0 * attack * tail * wave));
  }
  return samples;
}

// Every file of the game's own sound slot table.
void WriteSounds() {
  for (int id = 0; id < SOUND_SLOTS; ++id) {
    if (const char* name = GetSoundSlotName(id)) {
      WriteBytes(std::string("pack/wav/") + name + ".wav", MakeWavBytes(ToneSamples(id), 1, kSoundRate));
    }
  }
}

// ---------------------------------------------------------------------------
// Music: the title's track and one per kind of room of the demo area, each
// eight seconds of a four-note figure over a bass in its own key, looping
// from two seconds in; and the loop table that says so.

struct DemoTrack {
  int track;
  double key;  // frequency factor of the figure
};
const DemoTrack kDemoTracks[] = {
    {demo::kTitleTrack, 1.0},    {demo::kFieldTrack, 1.122},     {demo::kTownTrack, 1.335},
    {demo::kArenaTrack, 0.891}, {demo::kWaveArenaTrack, 0.749},
};
constexpr int kDemoLoopStartMs = 2000;

std::vector<int16_t> FigureSamples(double key) {
  constexpr int kRate = 22050, kSeconds = 8;
  const double notes[4] = {261.63, 329.63, 392.00, 523.25};
  std::vector<int16_t> samples(static_cast<size_t>(kRate * kSeconds * 2));
  for (int i = 0; i < kRate * kSeconds; ++i) {
    const int beat = i / (kRate / 4);
    const double within = static_cast<double>(i % (kRate / 4)) / (kRate / 4);
    const double t = static_cast<double>(i) / kRate;
    const double melody = std::sin(2 * kPi * key * notes[beat % 4] * t) * (1.0 - within) * 0.5;
    const double bass = std::sin(2 * kPi * key * (beat / 8 % 2 ? 98.0 : 130.81) * t) * 0.3;
    samples[static_cast<size_t>(i) * 2] = static_cast<int16_t>(std::lround(12000 * (melody + bass)));
    samples[static_cast<size_t>(i) * 2 + 1] = static_cast<int16_t>(std::lround(12000 * (0.8 * melody + bass)));
  }
  return samples;
}

void WriteMusic() {
  std::string loopTable(400, '\0');
  for (const DemoTrack& track : kDemoTracks) {
    const std::string relative = "pack/stream/bgm" + std::to_string(track.track) + ".ogg";
    Check(WriteOggVorbis(Prepare(relative), FigureSamples(track.key), 2, 22050), relative);
    for (int b = 0; b < 4; ++b) {
      loopTable[static_cast<size_t>(4 * track.track + b)] =
          static_cast<char>((kDemoLoopStartMs >> (8 * b)) & 0xff);
    }
  }
  WriteBytes("data/misc/loop.dat", loopTable);
}

// ---------------------------------------------------------------------------
// Text tables: a few rows each, in the encoding of their folder.

struct Language {
  const char* folder;
  const char* encoding;  // nullptr: ASCII as written
  const char* rowText;   // UTF-8, "%d" becomes the row number
};
const Language kEnglish{"en", nullptr, "Demo text %d"};
const Language kChinese{"tc", "CP950", "示範文字 %d"};
const Language kJapanese{"jp", "CP932", "デモ文字 %d"};

constexpr int kTableRows = 8;

// Row count of a table: the start menu reads its descriptions from the
// question table's rows 8..13.
int TableRows(const std::string& tableName) { return tableName == "question" ? 14 : kTableRows; }

// Rows the screens show as words of their own: the save point's question
// and the start menu's three lines under STORY MODE (question rows 8..10)
// and BOSS RUSH (11..13).
struct WordedRow {
  const char* table;
  int row;
  const char* en;
  const char* tc;
  const char* jp;
};
const WordedRow kWordedRows[] = {
    {"question", 3, "Save the game here?", "要在這裡存檔嗎？", "ここでセーブしますか？"},
    {"question", 8, "Play the story from the start.", "從頭開始遊玩故事。", "物語を最初から遊ぶ。"},
    {"question", 9, "Explore, fight and meet the village.", "探索、戰鬥，走訪村莊。", "探索し、戦い、村を訪ねる。"},
    {"question", 10, "The demo's opening and first guardian.", "體驗版的序章與第一個守護者。", "体験版の序章と最初の番人。"},
    {"question", 11, "Fight the guardians one after another.", "連續挑戰守護者。", "番人と連続で戦う。"},
    {"question", 12, "Your time counts from the first stage.", "從第一關開始計時。", "最初のステージから計時。"},
    {"question", 13, "The demo holds four arenas.", "體驗版收錄四個競技場。", "体験版は闘技場四つ。"},
};

std::string RowText(const Language& language, const std::string& tableName, int row) {
  for (const WordedRow& worded : kWordedRows) {
    if (worded.table != tableName || worded.row != row) continue;
    if (&language == &kChinese) return worded.tc;
    return &language == &kJapanese ? worded.jp : worded.en;
  }
  char line[128];
  std::snprintf(line, sizeof line, language.rowText, row);
  return tableName + " " + line;
}

void WriteTextTable(const std::string& relative, const Language& language, const std::string& tableName) {
  std::string utf8;
  for (int row = 0; row < TableRows(tableName); ++row) utf8 += RowText(language, tableName, row) + "\r\n";
  std::string bytes = utf8;
  if (language.encoding) Check(ConvertFromUtf8(utf8, language.encoding, bytes), relative);
  WriteBytes(relative, bytes);
}

void WriteTextTables() {
  static const char* kPerLanguage[] = {"todo", "locate", "popup", "question", "move",
                                       "sys",  "itemd",  "got",   "badged"};
  for (const Language* language : {&kEnglish, &kChinese, &kJapanese}) {
    for (const char* name : kPerLanguage) {
      WriteTextTable(std::string("pack/stat/name/") + language->folder + "/" + name + ".txt", *language, name);
    }
  }
  WriteTextTable("pack/stat/name/status.txt", kEnglish, "status");
  WriteTextTable("pack/stat/name/en/item.txt", kEnglish, "item");
  WriteTextTable("pack/stat/name/en/badge.txt", kEnglish, "badge");
  WriteTextTable("pack/stat/name/char.txt", kEnglish, "char");
  WriteTextTable("pack/stat/name/tc/area.txt", kChinese, "area");
}

// ---- portrait viewer: its test conversation ----
// Conversation 100000, which the developers' portrait viewer keeps open: a
// few lines in plain ASCII (the same bytes in every language's encoding) that
// bring in a second portrait (the start menu's guide, set 6) and change its
// face, so the viewer shows a scene on the demo.
void WriteViewerConversation() {
  const std::string lines =
      "[!C1G>5.][!T1]Portrait viewer test scene.@Click a portrait to pick it.\r\n"
      "[!EE13][!EM12]The panel on the right edits the picked portrait.\r\n"
      "[!EP10]BGM plays the scenes; MENU there opens the music loop editor.\r\n";
  for (const Language* language : {&kEnglish, &kChinese, &kJapanese}) {
    WriteBytes(std::string("pack/stat/event/") + language->folder + "/ev100000.txt", lines);
  }
}
// ---- end portrait viewer ----

// ---- Dialogue scripts ----
// One line of a conversation in the command language: the first brings the
// portraits in (the left one from the left, the right one from the right);
// every line names its speaker and sets the speaker's eyes and mouth; the
// second pauses a moment before its words, the third is said in another
// colour.
std::string ScriptLine(const demo::Conversation& c, int index, const std::string& words) {
  const demo::SpokenLine& line = c.lines[index];
  std::string text;
  if (index == 0 && c.left != '\0') text += std::string("[!C0") + c.left + "<2<]";
  if (index == 0 && c.right != '\0') text += std::string("[!C1") + c.right + ">2>]";
  const bool portraits = c.left != '\0';
  const int speaker = c.right != '\0' ? line.speaker : 0;
  const std::string s = std::to_string(speaker), face = std::to_string(line.face);
  if (portraits) text += "[!T" + s + "][!EE" + s + face + "][!EM" + s + face + "]";
  if (index == 1) text += "[#A05]";
  if (index == 2) text += "[#CFC4]";
  return text + words + "\r\n";
}

struct ScriptLanguage {
  const char* folder;
  const char* encoding;  // nullptr: the words as written
  const char* demo::SpokenLine::*words;
};
const ScriptLanguage kScriptLanguages[] = {
    {"en", nullptr, &demo::SpokenLine::en},
    {"tc", "CP950", &demo::SpokenLine::tc},
    {"jp", "CP932", &demo::SpokenLine::jp},
};

void WriteConversation(const demo::Conversation& c) {
  const bool talk = c.script == demo::Script::Talk;
  for (const ScriptLanguage& language : kScriptLanguages) {
    const std::string relative = std::string(talk ? "pack/stat/talk/" : "pack/stat/event/") + language.folder +
                                 (talk ? "/ta" : "/ev") + std::to_string(c.id) + ".txt";
    std::string bytes;
    for (int i = 0; i < static_cast<int>(std::size(c.lines)) && c.lines[i].en != nullptr; ++i) {
      std::string words = c.lines[i].*language.words;
      if (language.encoding) Check(ConvertFromUtf8(std::string(words), language.encoding, words), relative);
      bytes += ScriptLine(c, i, words);
    }
    WriteBytes(relative, bytes);
  }
}

// The fixture conversation: two portraits enter, the speaker changes, a
// pause, an icon, three lines; then every conversation of the demo's table
// and the village townsfolk's greeting, in the three languages.
void WriteDialogueScripts() {
  const std::string fixture =
      "[!C0A<2<][!T0]Hello, traveller.@The road ahead is long.\r\n"
      "[!C1B>2>][!T1][!EE15]Then we walk it *5 together.\r\n"
      "[!T0][#A02]Off we go.\r\n";
  const std::string id = std::to_string(demo::kFixtureConversation);
  WriteBytes("pack/stat/event/en/ev" + id + ".txt", fixture);
  // The same opening in the two double-byte encodings: a Big5 line whose
  // characters take '@' as a trail byte, a Shift-JIS one with '[' as one.
  const struct {
    const char* folder;
    const char* encoding;
    const char* text;
  } kDoubleByte[] = {
      {"tc", "CP950", "[!C0A<2<][!T0]\u4e00\u8def\u5e73\u5b89\r\n"},
      {"jp", "CP932", "[!C0A<2<][!T0]\u30c7\u30fc\u30bf\u306e\u65c5\r\n"},
  };
  for (const auto& version : kDoubleByte) {
    std::string bytes;
    const std::string relative = std::string("pack/stat/event/") + version.folder + "/ev" + id + ".txt";
    Check(ConvertFromUtf8(version.text, version.encoding, bytes), relative);
    WriteBytes(relative, bytes);
  }
  for (const demo::Conversation& conversation : demo::kConversations) WriteConversation(conversation);
  for (int talk = demo::kVillageTalkFirst; talk <= demo::kVillageTalkLast; ++talk) {
    demo::Conversation greeting{demo::Script::Talk, talk, '\0', '\0', {}};
    std::copy(std::begin(demo::kVillageGreeting), std::end(demo::kVillageGreeting), greeting.lines);
    WriteConversation(greeting);
  }
}
// ---- end of dialogue scripts ----

// The four font files under the names the game installs.
void WriteFonts() {
  const struct {
    const char* target;
    const char* source;
  } kFonts[] = {
      {"data/font/NotoSansHant-Black.otf", kMicroHei},
      {"data/font/CP Font.ttf", kMicroHei},
      {"data/font/mini-wakuwaku.otf", kDejaVuBold},
      {"data/font/RationalInteger.ttf", kDejaVuMonoBold},
  };
  for (const auto& font : kFonts) {
    std::error_code error;
    fs::copy_file(font.source, Prepare(font.target), fs::copy_options::overwrite_existing, error);
    Check(!error, std::string(font.target) + " from " + font.source);
  }
}

// ---------------------------------------------------------------------------
// Area map 8: the demo area of demo_area_tables.h.

// The rows of one table, so that the area's own rooms and the event rooms
// are walked alike.
template <typename Row>
struct Rows {
  const Row* first;
  const Row* last;
  const Row* begin() const { return first; }
  const Row* end() const { return last; }
};
template <typename Row, std::size_t N>
Rows<Row> RowsOf(const Row (&rows)[N]) {
  return {rows, rows + N};
}

const demo::Room* FindRoom(int roomX, int roomY) {
  for (const Rows<demo::Room>& rooms : {RowsOf(demo::kRooms), RowsOf(demo::kEventRooms)}) {
    for (const demo::Room& room : rooms) {
      if (room.x == roomX && room.y == roomY) return &room;
    }
  }
  return nullptr;
}

bool HasRoom(int roomX, int roomY) { return FindRoom(roomX, roomY) != nullptr; }

// The same for an area written from one table of its own rooms.
template <const auto& kAreaRooms>
bool HasRoomOf(int roomX, int roomY) {
  for (const demo::Room& room : kAreaRooms) {
    if (room.x == roomX && room.y == roomY) return true;
  }
  return false;
}

void SetTerrain(AreaMap& map, int column, int row, int shape, int picture) {
  if (column < 0 || column >= AREA_COLUMNS || row < 0 || row >= AREA_ROWS) return;
  map.collisionPlane[column][row] = static_cast<int16_t>(shape);
  map.tilePlanes[3][column][row] = static_cast<int16_t>(picture);
}

// A room's shell: ceiling, floor and side walls wherever no room adjoins.
// A room's top two rows are the one the room's upper edge cuts and the next;
// its bottom two the last whole row and the one before.
void BuildRoomShell(AreaMap& map, const demo::Room& room, bool (*hasRoom)(int, int)) {
  const int left = room.x * demo::kRoomColumns, right = left + demo::kRoomColumns - 1;
  const int top = room.y * 720 / 64, bottom = ((room.y + 1) * 720 - 1) / 64;
  // Column 0 of the area is never solid: the first room's shell starts at column 1.
  const int first = left == 0 ? 1 : left;
  if (!hasRoom(room.x, room.y - 1)) {
    for (int column = first; column <= right; ++column) {
      for (int row = top; row <= top + 1; ++row) SetTerrain(map, column, row, 1, demo::kWallPicture);
    }
  }
  if (!hasRoom(room.x, room.y + 1)) {
    for (int column = first; column <= right; ++column) {
      for (int row = bottom - 1; row <= bottom; ++row) SetTerrain(map, column, row, 1, demo::kFloorPicture);
    }
  }
  for (int row = top; row <= bottom; ++row) {
    if (!hasRoom(room.x - 1, room.y)) SetTerrain(map, first, row, 1, demo::kWallPicture);
    if (!hasRoom(room.x + 1, room.y)) SetTerrain(map, right, row, 1, demo::kWallPicture);
  }
}

// A room's tables and its shell; hasRoom tells which rooms of its area adjoin.
void PutRoom(AreaMap& map, const demo::Room& room, bool (*hasRoom)(int, int) = HasRoom) {
  map.roomTypes[room.x][room.y] = static_cast<int16_t>(room.type);
  map.roomMusic[room.x][room.y] = static_cast<int16_t>(room.music);
  map.roomBackgrounds[room.x][room.y] = static_cast<int16_t>(room.background);
  BuildRoomShell(map, room, hasRoom);
}

void PutThing(AreaMap& map, const demo::Thing& thing, int column, int row) {
  switch (thing.put) {
    case demo::Put::Shape:
      SetTerrain(map, column, row, thing.value,
                 thing.value == 0 ? 0 : thing.value == 2 || thing.value == 19 ? demo::kLedgePicture
                                    : thing.value == 1                       ? demo::kWallPicture
                                                                             : demo::kShapePicture);
      break;
    case demo::Put::Event: map.eventPlane[column][row] = static_cast<int16_t>(thing.value); break;
    case demo::Put::Block:
      SetTerrain(map, column, row, 1, 0);
      map.tilePlanes[1][column][row] =
          static_cast<int16_t>(thing.value == demo::kArenaGate ? demo::kGatePicture : demo::kBlockPicture);
      map.eventPlane[column][row] = static_cast<int16_t>(thing.value);
      break;
    case demo::Put::Foreground: map.tilePlanes[2][column][row] = static_cast<int16_t>(thing.value); break;
    case demo::Put::Back: map.tilePlanes[0][column][row] = static_cast<int16_t>(thing.value); break;
    case demo::Put::Item: map.itemPlane[column][row] = static_cast<int16_t>(thing.value); break;
  }
}

void PlaceThing(AreaMap& map, const demo::Thing& thing, int roomX) {
  const int left = roomX * demo::kRoomColumns + thing.column;
  for (int column = left; column < left + thing.width; ++column) {
    for (int row = thing.row; row < thing.row + thing.height; ++row) {
      const bool inside = column >= 1 && column < AREA_COLUMNS && row >= 1 && row < AREA_ROWS;
      Check(inside, std::string("area 8: ") + thing.what + " lies outside the area");
      if (inside) PutThing(map, thing, column, row);
    }
  }
}

void BuildDemoArea(AreaMap& map) {
  std::memset(&map, 0, sizeof map);
  map.areaNumber = demo::kArea;
  for (const Rows<demo::Room>& rooms : {RowsOf(demo::kRooms), RowsOf(demo::kEventRooms)}) {
    for (const demo::Room& room : rooms) PutRoom(map, room);
  }
  for (const demo::Arena& arena : demo::kArenas) {
    for (const demo::Thing& part : demo::kArenaParts) PlaceThing(map, part, arena.roomX);
    if (!arena.eastGate) continue;
    for (const demo::Thing& part : demo::kArenaEastParts) PlaceThing(map, part, arena.roomX);
  }
  for (const demo::Door& door : demo::kDoors) {
    const demo::Thing parts[] = {
        {door.roomX, door.column, door.row - 2, 1, 3, demo::Put::Back, demo::kDoorPicture, "door frame"},
        {door.roomX, door.column - 1, door.row, 1, 1, demo::Put::Event, demo::kDoorPair0, "door pair on the approach"},
        {door.roomX, door.column, door.row - 1, 1, 1, demo::Put::Event, demo::kDoorPair0, "door pair"},
        {door.roomX, door.column, door.row, 1, 1, demo::Put::Event, door.code, door.what},
    };
    for (const demo::Thing& part : parts) PlaceThing(map, part, door.roomX);
  }
  for (const demo::Thing& thing : demo::kThings) PlaceThing(map, thing, thing.roomX);
  for (const demo::Thing& thing : demo::kEventThings) PlaceThing(map, thing, thing.roomX);
}

// A saved game as the game writes it: the heroine's own values, the area,
// the music and background of her room, the room marked visited.
SaveRecord DemoSave(const demo::SavedGame& game) {
  SaveRecord record{};
  record.version = SAVE_VERSION;
  record.area = demo::kArea;
  record.playerX = (game.roomX * demo::kRoomColumns + game.column) * 64;
  record.playerY = game.row * 64;
  // The area holds 500 x 200 tiles of 64 pixels: a save outside is refused.
  Check(record.playerX >= 0 && record.playerX < 32000 && record.playerY >= 0 && record.playerY < 12800,
        std::string(game.file) + ": the heroine stands outside the area");
  record.playerType = 1;
  record.hp = 50;
  record.facing = 1;
  record.difficulty = 2;
  record.chapter = game.chapter;
  const int roomX = record.playerX / 1280, roomY = record.playerY / 720;
  const demo::Room* room = FindRoom(roomX, roomY);
  Check(room != nullptr, std::string(game.file) + ": the heroine is in no room");
  if (room) {
    record.bgm = room->music;
    record.backgroundId = room->background;
    record.roomMarks[demo::kArea][roomX][roomY] = 1;
  }
  if (game.fieldOpen) {
    for (int event : demo::kFieldEvents) record.eventFlags[event - 256] = 1;
  }
  record.en = game.money;
  record.town = game.inTown ? 1 : 0;
  for (const demo::Owned& owned : game.items) {
    if (owned.id <= 0) break;
    record.items[owned.id] = owned.value;
  }
  for (int event : game.doneEvents) {
    if (event < 256) break;
    record.eventFlags[event - 256] = 1;
  }
  for (const char* armed : demo::kArmedSaves) {
    if (std::strcmp(armed, game.file) != 0) continue;
    const demo::FightGear& gear = demo::kFightGear;
    for (int item : gear.items) record.items[item] = 1;
    record.mp = gear.mp;
    record.castGauge = gear.castGauge;
    for (int k = 0; k < 3; ++k) record.hexp[k] = gear.experience[k];
  }
  for (int found : game.warpsFound) {
    if (found <= 0 || found > 36) break;
    record.warpsFound[found - 1] = 1;
  }
  // A story under way is past its first minute of play (where the first
  // help card opens) and has shown the help cards its badges and magic types
  // bring, so none of them opens over play in the middle of a replay.
  if (game.chapter >= 3) {
    record.playTime = record.totalPlayTime = 3600;
    for (int seen : {402, 403, 408}) record.eventFlags[seen - 256] = 1;
  }
  return record;
}

// Input scripts of the replay tool, one per capability.
struct Script {
  const char* file;
  const char* text;
};
const Script kScripts[] = {
    {"replays/walk.txt",
     "# Load replays/start.sav (--save): a new game's place past its opening\n"
     "# (chapter 3). The heroine stands on the start tile (x 256) of the start\n"
     "# room. She walks right over the save point (x 448), jumps the one-tile step\n"
     "# (x 640..767), jumps again onto the one-way ledge (x 832..1087, its top\n"
     "# at y 1792), walks off its east end down to the floor and stops before\n"
     "# the east edge of the room (x 1279), never leaving it.\n"
     "# expect: 150 y = 1737          standing on the ledge\n"
     "# expect: end x > 1087          east of the ledge\n"
     "# expect: end x < 1279          short of the room's east edge\n"
     "# expect: end y = 1993          standing on the floor\n"
     "# expect: 0-end roomX = 0       never leaving the start room\n"
     "30-59 RIGHT\n"
     "60-79 RIGHT,JUMP\n"
     "80-99 RIGHT\n"
     "100-124 RIGHT,JUMP\n"
     "125-172 RIGHT\n"
     "# stand still to the end\n"},
    {"replays/attack.txt",
     "# Load replays/before_enemy.sav (--save). The heroine stands in the field\n"
     "# at x 6592 facing right, with the hammer and the companion; the walking\n"
     "# enemy comes west to meet her and the hopping enemy waits at x 7200.\n"
     "# She walks up to them and strikes a three-hit hammer combo, which hurts\n"
     "# the walking enemy; the companion's shots then defeat the hopping enemy.\n"
     "# The walking enemy leaps over her; she turns west and the shots defeat\n"
     "# it too. She is never hurt.\n"
     "# expect: 95-130 max strikes > 0     the hammer's strikes\n"
     "# expect: 95-135 delta foeHp < 0     ...hurt an enemy\n"
     "# expect: 140-320 max shots > 0      the companion's shots\n"
     "# expect: 140-240 delta foeHp < 0    ...hurt the enemies\n"
     "# expect: 30-end delta foes = -2     both enemies defeated\n"
     "# expect: 30-end hp = 50             never hurt\n"
     "30-90 RIGHT\n"
     "95-97 HAMMER\n"
     "105-107 HAMMER\n"
     "115-117 HAMMER\n"
     "140-142 SHOOT\n"
     "160-162 SHOOT\n"
     "180-182 SHOOT\n"
     "200-202 SHOOT\n"
     "220-222 SHOOT\n"
     "250-251 LEFT\n"
     "260-262 SHOOT\n"
     "280-282 SHOOT\n"
     "300-302 SHOOT\n"},
    {"replays/room.txt",
     "# Load replays/start.sav (--save): a new game's place past its opening\n"
     "# (chapter 3). The heroine walks east from the start tile, jumps the step\n"
     "# and goes on into the room of slopes (x 1280 and more): the camera\n"
     "# changes room once.\n"
     "# expect: 0-end changes roomX = 1   one room change\n"
     "# expect: end roomX = 1             into the room of slopes\n"
     "# expect: end camX = -1280          the camera with her\n"
     "30-59 RIGHT\n"
     "60-79 RIGHT,JUMP\n"
     "80-239 RIGHT\n"},
    {"replays/save.txt",
     "# Load replays/start.sav (--save): a new game's place past its opening\n"
     "# (chapter 3). The heroine walks east from the start tile onto the save\n"
     "# point (x 448..511) and stands still; DOWN opens the save question\n"
     "# (question 3), and JUMP, held once the box takes input, answers YES:\n"
     "# with no system file yet the game goes into slot 0 (save/save0.sav),\n"
     "# SAVE COMPLETED shows while play waits, and the box closes.\n"
     "# expect: 80-end x >= 448          on the save point\n"
     "# expect: 80-end x < 512\n"
     "# expect: 80-89 question = 0       no question before DOWN\n"
     "# expect: 95-140 question = 3      the save question, open until answered\n"
     "# expect: 170-end question = 0     closed after the YES\n"
     "30-63 RIGHT\n"
     "90-92 DOWN\n"
     "140-199 JUMP\n"},

    // ---- In-game screens: HUD ----
    {"replays/hud.txt",
     "# Load replays/hud.sav (--save): chapter 5, in the HUD room (room row 4)\n"
     "# at x 192. First the passage: she steps west onto it (x 128..191) and,\n"
     "# standing still, DOWN starts the wipe; its squares cover the screen and\n"
     "# on the wipe's 68th frame she is set down two rooms lower (room row 6),\n"
     "# held while they open again. The passage there takes her back up the\n"
     "# same way.\n"
     "# expect: 48-126 x < 192             on the passage\n"
     "# expect: 48-126 roomY = 4\n"
     "# expect: 127-326 roomY = 6          moved down on the wipe's 68th frame\n"
     "# expect: 127-326 changes x = 0      held through the wipe\n"
     "# expect: 327-460 roomY = 4          and back up through the lower passage\n"
     "30-34 LEFT\n"
     "60-62 DOWN\n"
     "260-262 DOWN\n"
     "# Then she walks right over the HP up (x 384..447): play stops for its\n"
     "# fanfare and popup, a JUMP press past the popup's frame 90 closes it, and\n"
     "# the HP up is granted (max HP + 20, the room marked 8).\n"
     "# She walks on over the badge (x 768..831): play stops again, JUMP\n"
     "# closes the popup and the badge is granted (the room marked 14).\n"
     "# She walks on onto warp point 3 (x 1024..1087) and DOWN opens the warp\n"
     "# screen on it: RIGHT moves the choice to point 4 (found, in area 7) and\n"
     "# JUMP warps; she stays put while the screen takes the keys, and the\n"
     "# teleport beam sets her down on point 4 of area 7 (x 928).\n"
     "# expect: 500-610 changes x = 0      held for the fanfare and the popup\n"
     "# expect: 0-617 max hp = 50\n"
     "# expect: 0-end delta hp = 20        the HP up granted at the popup's end\n"
     "# expect: 690-815 changes x = 0      held again for the badge\n"
     "# expect: 830-end x > 768            on past the badge\n"
     "# expect: 890-1060 x >= 1024         on the warp point\n"
     "# expect: 890-1060 x < 1088\n"
     "# expect: 900-1060 changes x = 0     the warp screen takes RIGHT...\n"
     "# expect: 900-1060 changes y = 0     ...and JUMP\n"
     "# expect: 0-1060 area = 8\n"
     "# expect: 1130-end area = 7          the teleport beam took her to area 7\n"
     "# expect: 1130-end x = 928           onto warp point 4\n"
     "# Then, in area 7, PAUSE opens the pause screen over the held world, and a\n"
     "# second PAUSE, once it has slid in, closes it.\n"
     "# expect: 1180-1189 pause = 0        closed before the press\n"
     "# expect: 1191-1290 pause < 0        open\n"
     "# expect: 1191-1290 changes x = 0\n"
     "# expect: 1370-end pause = 0         closed again\n"
     "460-599 RIGHT\n"
     "600 RIGHT,JUMP\n"
     "601-730 RIGHT\n"
     "800 JUMP\n"
     "830-870 RIGHT\n"
     "900-902 DOWN\n"
     "930 RIGHT\n"
     "950 JUMP\n"
     "1130 UP\n"
     "1190 PAUSE\n"
     "1290 PAUSE\n"},
    // ---- end of the HUD rows ----

    // ---- In-game screens: shop ----
    {"replays/shop.txt",
     "# Load replays/shop.sav (--save): chapter 5, in town, six tiles west of\n"
     "# the shopkeeper with 7000 en. She walks up to him and UP opens the\n"
     "# shop (she stands while it is open); from its frame 51 JUMP opens the\n"
     "# buy box on the HP upgrade and JUMP buys it for 6000; SHOOT closes\n"
     "# the shop, which starts event 374: the shopkeeper's balloon and his\n"
     "# two talks, read through with a JUMP every 16 frames (item 6 is owned:\n"
     "# no fanfare). Then she walks off west.\n"
     "# expect: 100-340 changes x = 0    she stands at the shop\n"
     "# expect: 0-280 max eventId = 0    no event while the shop is open\n"
     "# expect: 280-end max eventId = 374 the follow-up event of the first closing\n"
     "# expect: end eventId = 0           ...which has ended\n"
     "# expect: end x < 4000             walked off west\n"
     "30-75 RIGHT\n"
     "90-100 UP\n"
     "200-201 JUMP\n"
     "230-231 JUMP\n"
     "260-261 SHOOT\n"
     "384 JUMP\n400 JUMP\n416 JUMP\n432 JUMP\n448 JUMP\n464 JUMP\n480 JUMP\n"
     "496 JUMP\n512 JUMP\n528 JUMP\n544 JUMP\n560 JUMP\n576 JUMP\n592 JUMP\n"
     "620-720 LEFT\n"},
    // ---- end of the shop rows ----

    // ---- The opening of a new story ----
    {"replays/opening.txt",
     "# New game: the opening plays first (the prologue 99, the first walk 138\n"
     "# and the hub 311, which lends the timeline to 129 and hands over to\n"
     "# 301). The world rules start it at mode frame 10 (frame 27). PAUSE,\n"
     "# held from frame 30 (the prologue's step 3; it counts from step 6),\n"
     "# skips it: the chain races through without its conversations to the\n"
     "# hand-over, which moves her to area 0 and writes the auto save.\n"
     "# expect: 0-26 eventId = 0        nothing runs before mode frame 10\n"
     "# expect: 27-29 eventId = 99      the prologue runs before the press\n"
     "# expect: 0-end max eventId = 311 through the hub\n"
     "# expect: 0-end changes area = 1  one move: into area 0\n"
     "# expect: end area = 0\n"
     "# expect: end eventId = 0         the chain has ended\n"
     "30-40 PAUSE\n"},
    // ---- end of the opening ----
};

// ---- The story from the title (begin) ----
// The long scripts that play the story from the title are composed: a span
// of held keys, taps every few frames over a stretch; where spans meet, the
// keys of a frame are all that any of them hold, written out as the runs of
// frames that hold the same keys.
struct HeldKeys {
  int from, to;  // the first frame of the first press, the last frame of the stretch
  int every;     // a press every so many frames; 0: held throughout
  int hold;      // frames each press lasts
  const char* action;
};

std::string ComposeSpans(std::initializer_list<HeldKeys> keys) {
  std::vector<std::string> held;
  for (const HeldKeys& k : keys) {
    if (static_cast<int>(held.size()) <= k.to) held.resize(static_cast<std::size_t>(k.to) + 1);
    for (int f = k.from; f <= k.to; f += k.every > 0 ? k.every : k.to - k.from + 1) {
      const int last = k.every > 0 ? std::min(k.to, f + k.hold - 1) : k.to;
      for (int g = f; g <= last; ++g) {
        std::string& actions = held[static_cast<std::size_t>(g)];
        if (actions.find(k.action) == std::string::npos) actions += (actions.empty() ? "" : ",") + std::string(k.action);
      }
    }
  }
  std::string text;
  for (std::size_t f = 0; f < held.size();) {
    std::size_t end = f;
    while (end + 1 < held.size() && held[end + 1] == held[f]) ++end;
    if (!held[f].empty()) {
      text += std::to_string(f) + (end > f ? "-" + std::to_string(end) : "") + " " + held[f] + "\n";
    }
    f = end + 1;
  }
  return text;
}

// From the title: STORY MODE at NORMAL, then the opening read through with
// JUMP (the help card and the hub's two talks); in area 0 she walks east
// tapping JUMP (the item-get popups close with it) and striking; the exit
// takes her to area 8, where she walks onto the tile of the first guardian's
// introduction and reads its talks; she fights it with hammer combos (JUMP
// now and then keeps any popup from holding play) and reads its words as it
// falls; then east through its gate to the area exit that sets her down in
// the village, on its save point, where DOWN and JUMP save the game.
const std::string kStoryKeys = ComposeSpans({
    {1, 1, 0, 1, "JUMP"},                  // leaves the title
    {90, 90, 0, 1, "JUMP"},                // STORY MODE
    {400, 2190, 24, 1, "JUMP"},            // the help card and the opening's talks
    {2220, 3600, 0, 1, "RIGHT"},           // area 0, east
    {2230, 3420, 40, 1, "JUMP"},           // popups of the gear lying on the way
    {2250, 3440, 40, 3, "HAMMER"},         // the field enemies
    {3600, 3800, 0, 1, "RIGHT"},           // area 8: onto the introduction's tile
    {3800, 4600, 24, 1, "JUMP"},           // the introduction's talks
    {4540, 10400, 10, 3, "HAMMER"},        // the fight
    {4565, 11000, 60, 1, "JUMP"},          // the guardian's words as it falls
    {11100, 11300, 0, 1, "RIGHT"},         // through the gate to the exit
    {11490, 11493, 0, 1, "LEFT"},          // back onto the save point, past which the walk-in slid her
    {11520, 11522, 0, 1, "DOWN"},          // the save point's question
    {11570, 11630, 0, 1, "JUMP"},          // YES
});

const std::string kStoryScript =
    "# From the title (# start-mode: title): STORY MODE, the opening, area 0,\n"
    "# the first guardian and the village's save point, as a player takes them.\n"
    "# start-mode: title\n"
    "# The title's JUMP, the start menu's JUMP on STORY MODE; play from 245.\n"
    "# expect: 0-80 mode = 1\n"
    "# expect: 245-end mode = 2\n"
    "# The opening: the prologue and the first walk move her through the\n"
    "# rooms of area 8 that hold her, never below its floor nor west of it;\n"
    "# the hub's talks open on the frames the JUMP taps read them.\n"
    "# expect: 260-1223 min y > 9000          in the opening's rooms...\n"
    "# expect: 260-1223 max y < 11520         ...above the start room's floor\n"
    "# expect: 260-1223 min x > 23040         ...east of their west wall\n"
    "# expect: 273-602 eventId = 99           the prologue\n"
    "# expect: 605-985 eventId = 138          the first walk\n"
    "# expect: 605-789 roomY = 14\n"
    "# expect: 807-1223 roomY = 13            set down on the meeting room's floor\n"
    "# expect: 1598-1815 talk = 12008\n"
    "# expect: 1994-2127 talk = 12010\n"
    "# expect: 1224-3411 area = 0             the hub moved her to area 0\n"
    "# expect: 2196 chapter = 5                and the opening has ended\n"
    "# In area 0 she picks up an HP up and fells a field enemy with the hammer.\n"
    "# expect: 2196-3087 max hp = 50\n"
    "# expect: 3088-3117 hp = 70              the HP up\n"
    "# expect: 3100-3140 max strikes > 0\n"
    "# expect: 3100-3140 delta foes = -1      an enemy falls\n"
    "# The exit sets her down in area 8 west of the guardian's tile.\n"
    "# expect: 3482-end area = 8\n"
    "# expect: 3482-3600 roomX = 1\n"
    "# expect: 3482-3600 roomY = 8\n"
    "# The introduction: event 256 and its three talks; the fight.\n"
    "# expect: 3601-4532 eventId = 256\n"
    "# expect: 3781-3919 talk = 55\n"
    "# expect: 4127-4207 talk = 56\n"
    "# expect: 4350-4495 talk = 57\n"
    "# expect: 4533-9910 foes = 1             the guardian\n"
    "# expect: 4533-9910 max foeHp = 860\n"
    "# expect: 9911-10604 eventId = 5         it falls: its defeat...\n"
    "# expect: 10071-10204 talk = 900         ...and its words\n"
    "# expect: 10462-10564 talk = 901\n"
    "# expect: 10100-end foes = 0          it is gone\n"
    "# expect: 9911-end min hp > 0            she stands\n"
    "# The gate east of its room is open again: she walks past it (x 4224).\n"
    "# expect: 11286 x > 4288\n"
    "# expect: 11287 eventId = 1             the exit on to the village\n"
    "# expect: 11357-end roomX = 7\n"
    "# expect: 11357-end roomY = 2\n"
    "# The village's save point (x 9600..9663): DOWN, the question, YES.\n"
    "# expect: 11510-end x >= 9600\n"
    "# expect: 11510-end x < 9664\n"
    "# expect: 11530-11560 question = 3\n"
    "# expect: 11700-end question = 0\n" +
    kStoryKeys;

// The saved game the story's save writes there: the village's save point,
// chapter 5, the gear of area 0 and the first guardian fallen. From the
// title, LOAD GAME stands her there again.
const std::string kLoadScript =
    "# From the title (# start-mode: title), LOAD GAME with\n"
    "# replays/village_save.sav in slot 0: the save the story's script made at\n"
    "# the village's save point. She stands there again, chapter 5.\n"
    "# start-mode: title\n"
    "# expect: 0-80 mode = 1\n"
    "# expect: 110-end mode = 2\n"
    "# expect: 130-end area = 8\n"
    "# expect: 130-end roomX = 7\n"
    "# expect: 130-end x = 9600\n"
    "# expect: 130-end chapter = 5\n"
    "1 JUMP\n"
    "90 DOWN\n"
    "100 DOWN\n"
    "110 JUMP\n";
// ---- The story from the title (end) ----

// One held room at room (0, 0) of an area of its own: floor and side walls
// (column 0 is never solid).
void BuildHeldRoomArea(AreaMap& map, int area, int track, int background) {
  std::memset(&map, 0, sizeof map);
  map.areaNumber = area;
  map.roomTypes[0][0] = 1;
  map.roomMusic[0][0] = static_cast<int16_t>(track);
  map.roomBackgrounds[0][0] = static_cast<int16_t>(background);
  const int floor = demo::FloorRowOf(0);
  for (int column = 1; column < demo::kRoomColumns; ++column) {
    for (int row = floor; row <= floor + 1; ++row) SetTerrain(map, column, row, 1, demo::kFloorPicture);
  }
  for (int row = 0; row < floor; ++row) {
    SetTerrain(map, 1, row, 1, demo::kWallPicture);
    SetTerrain(map, demo::kRoomColumns - 1, row, 1, demo::kWallPicture);
  }
}

// ---- The warp screen's arrival area (begin) ----
// The held room with the warp point, its number in the cell above.
void BuildArrivalArea(AreaMap& map) {
  BuildHeldRoomArea(map, demo::kArrivalArea, demo::kArrivalTrack, 0);
  const int stand = demo::StandRowOf(0);
  map.eventPlane[demo::kArrivalPointColumn][stand - 2] = 32;
  map.eventPlane[demo::kArrivalPointColumn][stand - 3] = static_cast<int16_t>(5000 + demo::kArrivalPoint);
}
// ---- The warp screen's arrival area (end) ----

// ---- The opening of a new story (begin) ----
// Area 0: the rooms the opening's hub moves her to, its gear, its first
// enemies and the exit on to area 8.
void BuildOpeningArea(AreaMap& map) {
  std::memset(&map, 0, sizeof map);
  map.areaNumber = demo::kOpeningArea;
  for (const demo::Room& room : demo::kOpeningRooms) PutRoom(map, room, HasRoomOf<demo::kOpeningRooms>);
  for (const demo::Thing& thing : demo::kOpeningThings) PlaceThing(map, thing, thing.roomX);
}
// ---- The opening of a new story (end) ----
// ---- The town (area 5) (begin) ----

void BuildTownArea(AreaMap& map) {
  std::memset(&map, 0, sizeof map);
  map.areaNumber = demo::kTownArea;
  for (const demo::Room& room : demo::kTownRooms) PutRoom(map, room, HasRoomOf<demo::kTownRooms>);
  for (const demo::Thing& thing : demo::kTownThings) PlaceThing(map, thing, thing.roomX);
}
// ---- The town (area 5) (end) ----

void WriteAreaMap() {
  static AreaMap map;  // 3 MB: not on the stack
  BuildDemoArea(map);
  // The file is the record's raw image; the game runs on little-endian machines only.
  WriteBytes("data/area/area8.map", std::string(reinterpret_cast<const char*>(&map), sizeof map));
  BuildArrivalArea(map);
  WriteBytes("data/area/area" + std::to_string(demo::kArrivalArea) + ".map",
             std::string(reinterpret_cast<const char*>(&map), sizeof map));
  // ---- First journey (begin) ----
  BuildHeldRoomArea(map, demo::kFirstJourneyArea, demo::kFirstJourneyTrack, 0);
  map.eventPlane[demo::kFirstJourneyStartColumn][demo::StandRowOf(0)] = static_cast<int16_t>(demo::kStartTile);
  WriteBytes("data/area/area" + std::to_string(demo::kFirstJourneyArea) + ".map",
             std::string(reinterpret_cast<const char*>(&map), sizeof map));
  // ---- First journey (end) ----
  BuildTownArea(map);
  WriteBytes("data/area/area" + std::to_string(demo::kTownArea) + ".map",
             std::string(reinterpret_cast<const char*>(&map), sizeof map));
  auto writeSave = [](const demo::SavedGame& game) {
    const SaveRecord record = DemoSave(game);
    WriteBytes(game.file, std::string(reinterpret_cast<const char*>(&record), sizeof record));
  };
  for (const demo::SavedGame& game : demo::kSavedGames) writeSave(game);
  for (const demo::SavedGame& game : demo::kSavesOfTheirOwn) writeSave(game);
  for (const demo::SavedGame& game : demo::kEventSaves) writeSave(game);
  // ---- The opening of a new story ----
  BuildOpeningArea(map);
  WriteBytes("data/area/area" + std::to_string(demo::kOpeningArea) + ".map",
             std::string(reinterpret_cast<const char*>(&map), sizeof map));
  for (const demo::SavedGame& game : demo::kOpeningSaves) writeSave(game);
  // ---- end of the opening ----
  for (const Script& script : kScripts) WriteBytes(script.file, script.text);
  WriteBytes("replays/story.txt", kStoryScript);
  WriteBytes("replays/load_game.txt", kLoadScript);
}

// ---------------------------------------------------------------------------
// Collision masks: 16 x 16 cells, 0 empty, 1 solid, 2 solid only from above.
// Line r of a file holds row r, character c column c.

using MaskRule = int (*)(int column, int row);
const MaskRule kMaskRules[20] = {
    [](int, int) { return 0; },                              // 0 empty
    [](int, int) { return 1; },                              // 1 solid
    [](int, int row) { return row < 4 ? 2 : 0; },            // 2 ledge
    [](int, int row) { return row >= 8 ? 1 : 0; },           // 3 lower half
    [](int, int row) { return row < 8 ? 1 : 0; },            // 4 upper half
    [](int column, int) { return column < 8 ? 1 : 0; },      // 5 left half
    [](int column, int) { return column >= 8 ? 1 : 0; },     // 6 right half
    [](int c, int r) { return r >= 15 - c ? 1 : 0; },        // 7 slope rising to the right
    [](int c, int r) { return r >= c ? 1 : 0; },             // 8 slope rising to the left
    [](int c, int r) { return r >= 15 - c / 2 ? 1 : 0; },    // 9 gentle rise, lower part
    [](int c, int r) { return r >= 7 - c / 2 ? 1 : 0; },     // 10 gentle rise, upper part
    [](int c, int r) { return r >= 8 + c / 2 ? 1 : 0; },     // 11 gentle fall, upper part
    [](int c, int r) { return r >= c / 2 ? 1 : 0; },         // 12 gentle fall, lower part
    [](int c, int r) { return r <= 15 - c ? 1 : 0; },        // 13 ceiling slope
    [](int c, int r) { return r <= c ? 1 : 0; },             // 14 ceiling slope, mirrored
    [](int c, int r) { return c < 8 && r >= 8 ? 1 : 0; },    // 15 lower left quarter
    [](int c, int r) { return c >= 8 && r >= 8 ? 1 : 0; },   // 16 lower right quarter
    [](int c, int r) { return c < 8 && r < 8 ? 1 : 0; },     // 17 upper left quarter
    [](int c, int r) { return c >= 8 && r < 8 ? 1 : 0; },    // 18 upper right quarter
    [](int, int row) { return row == 0 ? 2 : 0; },           // 19 thin ledge
};

void WriteCollisionMasks() {
  for (int shape = 0; shape < 20; ++shape) {
    std::string text;
    for (int row = 0; row < 16; ++row) {
      for (int column = 0; column < 16; ++column) text += static_cast<char>('0' + kMaskRules[shape](column, row));
      text += "\r\n";
    }
    WriteBytes("pack/stat/mask/mask" + std::to_string(shape) + ".txt", text);
  }
}

// The opening movie: four seconds of the shared test movie (grey levels and a
// moving bar over a tone) at 640 x 360.
void WriteOpeningMovie() {
  MovieRecipe recipe;
  recipe.width = 640;
  recipe.height = 360;
  recipe.frames = 100;
  recipe.toneHz = 330.0;
  Check(WriteTestMovie(Prepare("data/movie/op.mpg"), recipe), "data/movie/op.mpg");
}

// ---- Boss rush: the stage lists of the three variants over the boss-rush
// arenas (area 8, room row 10, outside the arena zone). She stands a few tiles inside the west gate, past the
// arena tile; each boss stands where its arena's map puts it. Both lists end
// with boss 1012 of variant 1, the last boss, whose fall starts the finale.
struct RushStage {
  int roomX, bossType, bossTileY, variant;
};
const RushStage kRushDemo[] = {{10, 1009, 6, 0}, {12, 1014, 4, 0}, {13, 1016, 6, 0}, {11, 1012, 5, 1}};
const RushStage kRushDemoEx[] = {{13, 1016, 6, 0}, {10, 1009, 6, 0}, {12, 1014, 4, 0}, {11, 1012, 5, 1}};

void WriteRushList(const std::string& relative, const RushStage* stages, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    const RushStage& s = stages[i];
    text += "stage " + std::to_string(i + 1) + ": boss " + std::to_string(s.bossType) + "\r\n";
    // area, room x, room y, boss, her tile x and y, the boss's tile x and y,
    // its variant, the camera locked at the room's left edge (-10 units: the
    // camera x the lock sets is then the room's own, and the camera does
    // not take the lock for a room change that would clear the boss)
    for (int value : {demo::kArea, s.roomX, demo::kRushArenaRoomY, s.bossType, 5, 8, 14, s.bossTileY, s.variant, 1, -10}) {
      text += std::to_string(value) + "\r\n";
    }
  }
  WriteBytes(relative, text);
}

void WriteBossRushLists() {
  WriteRushList("pack/stat/bossrush_demo.txt", kRushDemo, std::size(kRushDemo));
  WriteRushList("pack/stat/bossrush_demoex.txt", kRushDemoEx, std::size(kRushDemoEx));
}
// ---- end of the boss rush lists ----

// ---- Missions: "pack/stat/mission.txt", one record per mission 0..39 in
// order (a record is found by counting the ones before it). The missions
// whose enemies the demo has fight in their arenas (area 8, room row 2):
// 4 and 8 (boss 1012), 5 (1014 and 1009), 6 (1016), 11 (1009); the others
// in the first arena. She stands mid-room, her tile the lock tile (held
// there a while before the fight), the camera locked at the room's left
// edge as the boss rush locks it.
int MissionRoom(int mission) {
  switch (mission) {
    case 4:
    case 8: return 11;
    case 5: return 12;
    case 6: return 13;
    default: return 10;
  }
}

void WriteMissionList() {
  std::string text;
  for (int mission = 0; mission < 40; ++mission) {
    text += "mission " + std::to_string(mission + 1) + "\r\n";
    // area, room x, room y, her tile x and y, the lock tile, the camera lock
    for (int value : {demo::kArea, MissionRoom(mission), 2, 9, 8, 9, -10}) text += std::to_string(value) + "\r\n";
  }
  WriteBytes("pack/stat/mission.txt", text);
}
// ---- end of the missions ----

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_demo_data <folder>\n");
    return 2;
  }
  outputRoot = argv[1];
  WriteGraphicSlots();
  WriteSounds();
  WriteMusic();
  WriteTextTables();
  WriteViewerConversation();
  WriteDialogueScripts();
  WriteFonts();
  WriteAreaMap();
  WriteCollisionMasks();
  WriteOpeningMovie();
  WriteBossRushLists();
  WriteMissionList();
  for (const std::string& failure : failures) std::fprintf(stderr, "make_demo_data: could not write %s\n", failure.c_str());
  return failures.empty() ? 0 : 1;
}
