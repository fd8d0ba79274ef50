// Item get: the eleven-second fanfare of a permanent item, its popup and the
// item icons every screen draws.
#include <algorithm>
#include <cstdio>

#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/math_random.h"
#include "core/music.h"
#include "core/sound_effects.h"
#include "core/text_drawing.h"
#include "entities/entities.h"
#include "hud/hud.h"
#include "hud/hud_draws.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "resources/text_tables.h"

namespace {

constexpr int kLastItemId = 415;
constexpr int kIconSlot = 4;
constexpr int kIconCells = 512;  // 32 x 16 cells of 32 x 32 on the icon sheet
constexpr int kStoryMark = 13;

// The permanent items by range: the map mark of the room it was found in,
// its icon cell (0: the id itself), its name (a row of itemNames, or -1 for
// the badge's own name) and description (a row of gotTexts), and the count
// that picks the jingle (none: badges always play the third).
struct ItemRange {
  int first, last;
  int mark;
  int cell;
  int nameRow;
  int gotRow;
  int (*owned)();
};
constexpr ItemRange kItemRanges[] = {
    {64, 95, 14, 0, -1, 69, nullptr},             // badges
    {96, 159, 8, 96, 64, 64, CountHpPots},        // HP ups
    {160, 223, 11, 97, 67, 67, CountAtkOrbs},     // attack orbs
    {224, 287, 9, 98, 65, 65, CountMpPots},       // MP ups
    {288, 351, 10, 99, 66, 66, CountGpPots},      // GP ups
    {352, 415, 12, 100, 68, 68, CountGoldenItems},  // golden items
};

const ItemRange* FindItemRange(int itemId) {
  for (const ItemRange& range : kItemRanges) {
    if (itemId >= range.first && itemId <= range.last) return &range;
  }
  return nullptr;
}

int IconCell(int itemId) {
  const ItemRange* range = FindItemRange(itemId);
  return range && range->cell > 0 ? range->cell : itemId;
}

// A row of a text table, empty outside it.
template <int Rows>
const char* TableRow(const char (&table)[Rows][TEXT_ROW_BYTES], int row) {
  return row >= 0 && row < Rows ? table[row] : "";
}

const char* ItemGetName(int itemId) {
  const ItemRange* range = FindItemRange(itemId);
  if (!range) return TableRow(itemNames, itemId);
  return range->nameRow < 0 ? TableRow(badgeNames, itemId - range->first) : TableRow(itemNames, range->nameRow);
}

const char* ItemGetDescription(int itemId) {
  const ItemRange* range = FindItemRange(itemId);
  return TableRow(gotTexts, range ? range->gotRow : itemId);
}

// The heroine's room gets the story mark, then the range's own; only a room
// of the loaded area's grid can be marked.
void MarkItemRoom(int itemId) {
  const int roomX = GetPlayerRoomCoord(1), roomY = GetPlayerRoomCoord(0);
  if (currentArea < 0 || currentArea > 15 || roomX < 0 || roomX >= 25 || roomY < 0 || roomY >= 18) return;
  std::int32_t& mark = saveRecord.roomMarks[currentArea][roomX][roomY];
  mark = kStoryMark;
  if (const ItemRange* range = FindItemRange(itemId)) mark = range->mark;
}

int JingleClassOf(int itemId) {
  const ItemRange* range = FindItemRange(itemId);
  if (!range) return 0;
  if (!range->owned) return 2;
  return range->owned() > 0 ? 1 : 0;
}

// The figure panel's scales ease back to rest by 0.005 a step.
void EaseToRest(double& scale) {
  if (scale < 0.75) scale = std::min(scale + 0.005, 0.75);
  else if (scale > 0.75) scale = std::max(scale - 0.005, 0.75);
}

void DrawCentredLine(const char* text, int y, int font, int alpha) {
  SetBlendMode(1, alpha);
  DrawFontText(text, 640 - GetFontTextWidth(text, font) / 2, y, font, 0, 255, 255, 255, 0);
}

// The companion figure turns round at each end of its swing: it narrows to
// nothing, flips, and widens again.
void StepCompanionTurn(int swing) {
  StepFigureTurn(popupCompanionScale, popupCompanionLastX, popupCompanionFlip, swing, 0.2);
}

// The icon as a square of side size with its top-left at (x, y).
void DrawIconSquare(int cell, double x, double y, double size, int blend, int alpha) {
  DrawSlotStretched(kIconSlot, cell % 32 * 32, cell / 32 * 32, 32, 32, x, y, size, size, blend, alpha, 1);
}

void DrawIconCentred(int cell, int x, int y, double scale, int blend, int alpha) {
  DrawSlotCentred(kIconSlot, cell % 32 * 32, cell / 32 * 32, 32, 32, x, y, scale, SQUARE_REQUEST, 0, 0, blend,
                  alpha, 1);
}

// The glow of the glowing styles: ten additive copies over a square grown by
// a pulsing margin.
void DrawIconGlow(int cell, int x, int y, double size) {
  const int m = TriangleWave(frame, 57) % 10 + 4;
  for (int copy = 0; copy < 10; ++copy) DrawIconSquare(cell, x - m, y - m, size + 2 * m, 2, 255);
}

}  // namespace

void PlayItemJingle(int jingleClass) {
  for (int jingle : {85, 86, 87}) StopSoundEffect(jingle);
  if (jingleClass >= 0 && jingleClass <= 2) PlaySoundEffect(85 + jingleClass, 1.0);
}

void StartItemGet(int itemId) {
  // Events and boss-rush rewards pass ids too: only a real item starts.
  if (itemId < 0 || itemId > kLastItemId) return;
  StopSoundEffect(156);
  entityTable[HEROINE_SLOT].tempScale = 1.0;
  MarkItemRoom(itemId);
  const int jingleClass = JingleClassOf(itemId);
  itemPopupTime = 0;
  itemPopupCloseTime = 0;
  roomChangeTimer = -660;  // holds the world while it counts up to 0
  PlayItemJingle(jingleClass);
  noBgm = 660;
  jingleMuteTimer = 660;
  itemJingleClass = jingleClass;
  gotItemId = itemId;
  bgmVolumeScale = 0;  // the music fades back in once the jingle is over
}

void DrawItemGetPopup() {
  itemPopupTime += 1;
  const bool closing = noBgm < 20;
  if (closing) itemPopupCloseTime += 1;
  const int t = itemPopupTime;
  // Every "while closing" term is 0 before; sums in doubles, saturated, so a
  // popup left running cannot overflow.
  const double c = closing ? itemPopupCloseTime : 0;

  if (t < 3) itemPopupScaleX = itemPopupScaleY = 0.75;
  if (t == 30) {
    itemPopupScaleX = 1.2;
    itemPopupScaleY = 0.5;
  }
  for (int step = t <= 90 ? 5 : 2; step > 0; --step) {
    EaseToRest(itemPopupScaleX);
    EaseToRest(itemPopupScaleY);
  }

  const int a = TruncToInt(std::min(24.0 * t, 225.0) - 16 * c);
  if (a > 0) DrawSlotStretched(1, 64, 0, 16, 16, -2, -2, 1280, 720, 1, a, 0);

  SetDrawColour(255, 255, 255, 0.165);
  DrawSlotCentred(116, 0, 0, 512, 720, 640, 360, std::max(5 - 0.075 * t, 2.0), SQUARE_REQUEST,
                  DegToRad(-0.5 * sFrame), 0, 1, TruncToInt(0.75 * a), 0);
  SetDrawColour(255, 255, 255, 0.165);
  DrawSlotCentred(117, 0, 0, 576, 720, 640, 360, std::max(4.5 - 0.0625 * t, 2.0), SQUARE_REQUEST,
                  DegToRad(-0.2 * sFrame), 0, 1, TruncToInt(0.75 * a), 0);

  // The figure panel falls in from above and lands at 392 on frame 29; while
  // closing it drops away and stretches.
  int y0 = std::min(TruncToInt(1.05 * t * t - 480), 392);
  if (closing) {
    y0 = TruncToInt(y0 + 2 * c * c);
    itemPopupScaleY += 0.033;
  }
  const int y = TruncToInt((0.75 - itemPopupScaleY) * 423 + y0);
  DrawSlotCentred(127, 0, 759, 485, 423, 640, y, itemPopupScaleX, itemPopupScaleY, 0, 0, 1, 255, 0);

  if (saveRecord.items[8] > 0) {
    const int swing = TruncToInt(SineWave(405, sFrame, 3.15));
    StepCompanionTurn(swing);
    DrawSlotCentred(127, 486, 751, 354, 333, 640 + swing, y + TruncToInt(SineWave(25, sFrame, 5.75)) - 5,
                    popupCompanionScale * itemPopupScaleX, itemPopupScaleY, 0, popupCompanionFlip, 1, 255, 0);
  }

  const int n = TruncToInt(std::min(5.0 * t - 200, 296.0) + 2 * c * c);
  const int b = std::max(TruncToInt(std::min(15.0 * t - 145, 255.0) - 25 * c), 0);
  for (int k = 0; k < 6; ++k) {
    const double angle = DegToRad(sFrame * 1.5 + 60 * k);
    DrawSlotCentred(127, 0, 1192, 692, 85, 640, n, 1.53, SQUARE_REQUEST, angle, 0, 2, b, 0);
    if (ModInt(sFrame + k, 4) == 0) {
      DrawSlotCentred(127, 0, 1192, 692, 85, 640, n, 1.53, SQUARE_REQUEST, angle, 0, 13, b / 16, 0);
    }
  }
  DrawItemIcon(640, n, 3.0, gotItemId, 6);

  const int textAlpha = std::max(TruncToInt(std::min(5.0 * t - 265, 255.0) - 55 * c), 0);
  const int drop = TruncToInt(4.5 * c * c * c);
  std::snprintf(textBuffer, sizeof textBuffer, "%s", ItemGetName(gotItemId));
  UppercaseTextBuffer();
  DrawCentredLine(textBuffer, std::max(TruncToInt(1040 - 0.15 * t * t), 520) + drop, 17, textAlpha);
  DrawCentredLine(ItemGetDescription(gotItemId), std::max(TruncToInt(1168 - 0.105 * t * t), 520) + drop + 69, 8,
                  textAlpha);

  // After frame 90 a JUMP press closes the popup early; the item is still
  // granted at the end of the shortened jingle.
  if (t > 90 && noBgm > 20 && IsActionDown(0, ACTION_JUMP, 1)) {
    inputLatches[0][ACTION_JUMP] = 0;
    noBgm = 20;
    jingleMuteTimer = 20;
    roomChangeTimer = -20;
  }
}

void StepFigureTurn(double& scale, int& lastX, unsigned char& flip, int swing, double step) {
  const bool turning = (swing > lastX && flip == 0) || (swing < lastX && flip != 0);
  if (turning) {
    scale -= step;
    if (scale <= 0) {
      flip = flip != 0 ? 0 : 1;
      scale = 0;
    }
  } else {
    scale = std::min(scale + step, 1.0);
  }
  lastX = swing;
}

void DrawItemIcon(int x, int y, double size, int itemId, int style, int alpha) {
  const int cell = IconCell(itemId);
  if (cell < 0 || cell >= kIconCells) return;
  switch (style) {
    case 2:
      DrawIconGlow(cell, x, y, size);
      DrawIconSquare(cell, x, y, size, 0, 255);
      for (int copy = 0; copy < 2; ++copy) DrawIconSquare(cell, x, y, size, 2, TriangleWave(frame, 3.3));
      break;
    case 22:
      DrawIconGlow(cell, x, y, size);
      DrawIconSquare(cell, x, y, size, 0, 255);
      break;
    case 5: DrawIconCentred(cell, x, y, size, alpha < 255 ? 1 : 0, std::max(0, alpha)); break;
    case 6:
      for (int copy = 0; copy < 10; ++copy) {
        const int shimmer = RandomInt(0, 150);
        DrawIconCentred(cell, x, y, size + shimmer * 0.0105, 2, 255);
      }
      DrawIconCentred(cell, x, y, size, 0, 255);
      break;
    default: DrawIconSquare(cell, x, y, size, 0, 255); break;
  }
}
