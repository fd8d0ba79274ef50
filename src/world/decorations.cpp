// Decorations: the pictures of event codes 5500 and above, drawn by pass
// (chosen by the code in the cell above) around the view.
#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "resources/save_files.h"
#include "world/tile_scan.h"
#include "world/world.h"

namespace {

// Draws the large pictures that event codes from 5500 up place in a room. DrawDecorations scans a
// tile window wider than the view, keeps the cells that belong to the requested pass and hands
// each to DrawDecoration, which looks up the table row for source rectangle, scale, offset and
// look. The look then sets blend, alpha and colour, with some overrides by background or area. The
// cells above a decoration are its parameters: one row up chooses the pass, two rows up the
// mirroring, three rows up the gem colour.
enum DecorationLook {
  PLAIN,
  OUTLINED,
  SUN_GLOW,    // 5513
  GEM,         // 5520..5529
  SHADE,       // 5540
  NOTHING,     // 5563
  TINT_PULSE,  // 5564..5567
};

// One row of the decoration table: codes first..last take the rectangle
// (x + xStep * code + animStep * (trunc(frame * 0.35) mod 3), y, w, h) of the
// slot at scale s, offset (dx, dy).
struct DecorationRow {
  int first, last;
  int slot;
  // With a nonzero xStep the base x is a large negative number that cancels the code's own size:
  // code 5506 starts at 115 * 5506 - 631915 = 1275, and 5507 one width further at 1390.
  int xStep, x, y, w, h;
  int scale;
  int dx, dy;
  DecorationLook look;
  bool smooth;
  int outline;  // outline width of the outlined ones
  // Code 5558 starts at 200 * 5558 - 1111200 = 400 and steps through x 400, 452 and 504; 0 keeps a
  // still picture.
  int animStep;
};

// The rows cover 5500 to 5567 without a gap or overlap, so a new row must keep the ranges
// disjoint: the first match wins.
constexpr DecorationRow kDecorations[] = {
    {5500, 5500, 190, 0, 0, 0, 347, 516, 1, 0, 0, OUTLINED, false, 3, 0},
    {5501, 5501, 190, 0, 359, 0, 331, 516, 1, 0, 0, OUTLINED, false, 3, 0},
    {5502, 5502, 43, 0, 1553, 241, 24, 22, 2, -32, -10, OUTLINED, true, 2, 0},
    {5503, 5503, 43, 0, 1433, 1169, 138, 128, 2, -12, 31, OUTLINED, true, 2, 0},
    {5504, 5504, 43, 0, 1593, 1169, 138, 128, 2, -12, 31, OUTLINED, true, 2, 0},
    {5505, 5505, 43, 0, 1433, 1022, 138, 128, 2, -12, 31, OUTLINED, true, 2, 0},
    {5506, 5509, 43, 115, -631915, 875, 115, 129, 2, 0, 31, OUTLINED, true, 2, 0},
    {5510, 5511, 43, 91, -501410, 1092, 91, 259, 2, 0, -44, OUTLINED, true, 2, 0},
    {5512, 5512, 43, 0, 404, 819, 31, 53, 2, 0, -44, OUTLINED, true, 2, 0},
    {5513, 5513, 74, 0, 759, 0, 317, 252, 6, 0, 0, SUN_GLOW, true, 0, 0},
    {5514, 5514, 74, 0, 0, 1803, 652, 282, 2, 0, 3, PLAIN, false, 0, 0},
    {5515, 5515, 43, 0, 875, 809, 88, 26, 2, 42, -15, PLAIN, false, 0, 0},
    {5516, 5516, 21, 0, 535, 465, 146, 214, 2, 0, 18, OUTLINED, false, 2, 0},
    {5517, 5517, 21, 0, 146, 0, 172, 79, 2, 0, 18, OUTLINED, false, 2, 0},
    {5518, 5518, 21, 0, 333, 0, 68, 79, 2, 0, 18, OUTLINED, false, 2, 0},
    {5519, 5519, 21, 0, 415, 0, 160, 79, 2, 0, 18, OUTLINED, false, 2, 0},
    {5520, 5520, 21, 0, 483, 228, 26, 34, 2, 0, 32, GEM, false, 0, 0},
    {5521, 5521, 21, 0, 512, 228, 26, 34, 2, 0, 32, GEM, false, 0, 0},
    {5522, 5522, 21, 0, 548, 228, 26, 34, 2, 0, 32, GEM, false, 0, 0},
    {5523, 5523, 21, 0, 584, 228, 26, 34, 2, 0, 32, GEM, false, 0, 0},
    {5524, 5529, 21, 0, 483, 228, 26, 34, 2, 0, 32, GEM, false, 0, 0},
    {5530, 5539, 148, 92, -507442, 712, 92, 74, 2, 0, 32, PLAIN, false, 0, 0},
    {5540, 5540, 74, 0, 759, 0, 317, 252, 6, 0, 0, SHADE, true, 0, 0},
    {5541, 5555, 163, 200, -1108200, 0, 200, 130, 2, 0, 31, PLAIN, false, 0, 0},
    {5556, 5557, 163, 200, -1111200, 130, 200, 130, 2, 0, 31, PLAIN, false, 0, 0},
    {5558, 5558, 163, 200, -1111200, 130, 52, 130, 2, 0, 31, PLAIN, false, 0, 52},
    {5559, 5559, 163, 200, -1111200, 130, 200, 130, 2, 0, 31, PLAIN, false, 0, 0},
    {5560, 5560, 163, 200, -1111200, 130, 52, 130, 2, 0, 31, PLAIN, false, 0, 52},
    {5561, 5561, 198, 0, 0, 0, 927, 290, 2, 0, 0, PLAIN, false, 0, 0},
    {5562, 5562, 163, 0, 1000, 130, 200, 130, 2, 0, 31, PLAIN, false, 0, 0},
    {5563, 5563, 0, 0, 0, 0, 0, 0, 0, 0, 0, NOTHING, false, 0, 0},
    {5564, 5567, 1, 0, 80, 0, 16, 16, 4, 0, 0, TINT_PULSE, false, 0, 0},
};
// Codes past the table.
constexpr DecorationRow kOtherDecoration = {5568, 32767, 43, 0, 0, 0, 100, 100, 2, 0, 0, OUTLINED, true, 2, 0};

const DecorationRow& FindDecoration(int code) {
  for (const DecorationRow& row : kDecorations)
    if (code >= row.first && code <= row.last) return row;
  return kOtherDecoration;
}

// The gem colours by the code three rows above, at 0.8.
void SetGemColour(int above) {
  const int colours[6][3] = {{0, 0, 255}, {0, 255, 0}, {255, 255, 0}, {0, 255, 255}, {255, 0, 255}, {255, 0, 0}};
  // 5001 to 5005 pick green, yellow, cyan, magenta and red; any other value, an empty cell
  // included, gives blue.
  const int k = above >= 5001 && above <= 5005 ? above - 5000 : 0;
  SetDrawColour(colours[k][0], colours[k][1], colours[k][2], 0.8);
}

// Pass 0 takes cells with nothing special above, including the mirror code 5000; pass 1 takes
// those under a 5001.
bool PassTakes(int pass, int above) { return pass == 0 ? above <= 5000 : above == 5000 + pass; }

void DrawDecoration(int column, int row, int x, int y, int code) {
  const DecorationRow& d = FindDecoration(code);
  if (d.look == NOTHING) return;
  const int background = saveRecord.backgroundId;
  const bool mirrored = GetEventCell(column, row - 2) == 5000;
  double px = x + d.dx + 32, py = y + d.dy + 32;
  // The offset of 5502 is 32 pixels left of the cell centre, so adding 64 puts the mirrored
  // picture 32 pixels right of it.
  if (mirrored && code == 5502) px += 64;
  int nearest = d.smooth ? 0 : 1;
  // A block in the cell below moves the picture down 21 pixels and overrides the row's smooth
  // setting.
  if (code < 5541 && GetTileCell(1, column, row + 1) != 0) {
    py += 21;
    nearest = 1;
  }
  const int frameStep = d.animStep * ModInt(TruncToInt(frame * 0.35), 3);
  SelectSpriteSource(d.x + d.xStep * code + frameStep, d.y, d.w, d.h, d.slot);
  int blend = 1, alpha = 255;
  int r = 255, g = 255, b = 255;
  double brightness = 1.0;
  bool outlined = d.look == OUTLINED;
  if (background == 49) {
    r = 96;
    g = 131;
    b = 191;
  }
  switch (d.look) {
    case SUN_GLOW:
      r = 255, g = 255, b = 96;
      blend = 3;
      alpha = background == 67 || background == 68 || background == 70 ? 140 : 0;
      break;
    case SHADE:
      brightness = 0;
      alpha = background == 84 ? 255 : 0;
      break;
    case TINT_PULSE:
      r = backgroundTint[0], g = backgroundTint[1], b = backgroundTint[2];
      brightness = 1.35;
      blend = 2;
      alpha = TruncToInt(SineWave(95, frame + 100 * (code - 5564), 3) + 150);
      break;
    default: break;
  }
  // The outlined draw takes no brightness, so the outline has to be given up for this flicker to
  // show.
  if (code == 5512 && background == 49) {
    brightness = SineWave(250, 122 * column + sFrame, 1) * 0.001 + 0.75;
    outlined = false;
  }
  if (code == 5516 && atArea == 31) r = 85, g = 128, b = 162;
  StageSprite(px, py, d.scale, d.scale, 0, mirrored ? 1 : 0, blend, alpha, nearest, 1);
  if (outlined) {
    DrawStagedSpriteOutlined(1, 0, d.outline, r, g, b);
    return;
  }
  if (d.look == GEM)
    SetGemColour(GetEventCell(column, row - 3));
  else
    SetDrawColour(r, g, b, brightness);
  DrawStagedSprite(1, 0);
  if (d.look != GEM) return;
  // The divisor runs from 4 down to 3.5 by column (column 8 gives 3.8), so neighbouring gems shine
  // differently.
  int shine = TruncToInt(TriangleWave(30 * column + frame, 0.3) / (4 - ModInt(column, 6) * 0.1) + 180);
  if (shine > 255) shine = 255;
  StageSprite(px, py, d.scale, d.scale, 0, mirrored ? 1 : 0, 2, shine, nearest, 1);
  DrawStagedSprite(1, 0);
}

}  // namespace

void DrawDecorations(int pass) {
  // Decorations only draw: a cutscene skip leaves them out.
  if (viewScale != 1 || AreSpritesSkipped()) return;
  // The margin of 12 columns and 6 rows catches pictures whose cell is off screen but whose edges
  // reach into view.
  ForEachTile(GetTileWindow(12, 6), [pass](int column, int row, int x, int y) {
    const int code = GetEventCell(column, row);
    if (code < 5500 || !PassTakes(pass, GetEventCell(column, row - 1))) return;
    DrawDecoration(column, row, x, y, code);
  });
}
