// Two pages of the pause screen: the items page lists the heroine's and the
// companion's key items, the quick items and the upgrades found, and
// describes the one under the cursor; the badges page shows the 31 badges
// with their costs against the badge points, and equips them. Both read
// their cursor keys while they are drawn, only while their page is entered.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "core/startup.h"
#include "core/text_drawing.h"
#include "entities/entities.h"
#include "hud/bar_draws.h"
#include "hud/hud.h"
#include "hud/hud_draws.h"
#include "resources/save_files.h"
#include "resources/text_tables.h"

namespace {

bool Held(int action) { return IsActionDown(0, action, 0); }

void SetPanelColour() { SetDrawColour(roomMapColour[0], roomMapColour[1], roomMapColour[2], pauseDim); }

// ---- the items page ----

constexpr int kGridRows = 14;
constexpr int kGridColumns = 10;
constexpr int kGridCells = kGridRows * kGridColumns;
constexpr int kLastCursorCell = 139;  // an index reaching it wraps to the first cell
constexpr int kQuickRow = 12;
constexpr int kUpgradeRow = 13;

// The items by row, in their columns (-1 empty): the heroine's rows 0..6, the
// companion's 7..11, the quick items and the upgrade kinds.
void BuildItemGrid(int (&grid)[kGridRows][kGridColumns]) {
  static const int kRows[kGridRows][kGridColumns] = {
      {19, 18, 20, 17, -1, -1, -1, -1, -1, -1}, {1, 4, 33, 36, -1, -1, -1, -1, -1, -1},
      {2, 10, 3, -1, -1, -1, -1, -1, -1, -1},   {29, 31, -1, -1, -1, -1, -1, -1, -1, -1},
      {28, 11, 16, 15, -1, -1, -1, -1, -1, -1}, {6, 9, 32, -1, -1, -1, -1, -1, -1, -1},
      {5, 30, -1, -1, -1, -1, -1, -1, -1, -1},  {22, 14, 25, 27, 35, -1, -1, -1, -1, -1},
      {12, 26, 34, 23, 7, -1, -1, -1, -1, -1},  {13, -1, -1, -1, -1, -1, -1, -1, -1, -1},
      {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
      {37, 38, 39, 40, -1, -1, -1, -1, -1, -1}, {96, 224, 288, 160, 352, -1, -1, -1, -1, -1},
  };
  std::copy(&kRows[0][0], &kRows[0][0] + kGridCells, &grid[0][0]);
}

// What one entry shows: found or not, its name row and its count (0 for a
// key item).
struct ItemEntry {
  bool found;
  int nameRow;
  int count;
};

int UpgradeCount(int column) {
  switch (column) {
    case 0:
      return CountHpPots();
    case 1:
      return CountMpPots();
    case 2:
      return CountGpPots();
    case 3:
      return CountAtkOrbs();
    default:
      return CountGoldenItems();
  }
}

ItemEntry DescribeItem(int row, int column, int id) {
  const int value = saveRecord.items[id];
  if (row < kQuickRow) return {value >= 1, id, 0};
  int count = value;
  if (row == kUpgradeRow && UpgradeCount(column) > 0) count = UpgradeCount(column);
  return {count > 0, (row == kQuickRow ? 37 : 64) + column, count};
}

BarColour ItemBarColour(int row) {
  if (row == kQuickRow) return {189, 255, 109};
  if (row == kUpgradeRow) return {109, 189, 255};
  return TypeColourOf(row >= 7 ? 1014 : entityTable[HEROINE_SLOT].typeCode);
}

bool HasLevelMarks(int id) {
  static const int kLevelled[] = {6, 7, 23, 28, 29, 31, 32, 33, 34};
  return std::find(std::begin(kLevelled), std::end(kLevelled), id) != std::end(kLevelled);
}

// One mark per level, each smaller and brighter; only the marks that still
// have a size are drawn, so an outsized value from a save draws three.
void DrawLevelMarks(int id, int listX, int entryY, BarColour colour) {
  if (!HasLevelMarks(id)) return;
  const int n = saveRecord.items[id];
  for (int k = 0; k < n && 1.5 - 0.5 * k > 0; ++k) {
    SetBarColour(colour, 1.0);
    DrawSlotCentred(123, 0, 0, 13, 13, listX + 86.4, entryY + 1, 1.5 - 0.5 * k, SQUARE_REQUEST, 0, 0, k == 0 ? 1 : 2,
                    k == 0 ? 192 : 30 * k + 98, 0);
  }
}

void DrawItemEntry(int row, int column, int id, int listX, int entryY, bool underCursor) {
  const BarColour colour = ItemBarColour(row);
  SetBarColour(colour, 1.0);
  DrawSlotCentred(127, 568, 63, 198, 28, listX, entryY, 0.75, SQUARE_REQUEST, 0, 0, 1, 192, 0);
  if (underCursor) {
    SetBarColour(colour, 1.0);
    DrawSlotCentred(127, 568, 63, 198, 28, listX, entryY, 0.75, SQUARE_REQUEST, 0, 0, 2,
                    148 + TruncToInt(SineWave(64, sFrame, 10.25)), 0);
  }
  const ItemEntry entry = DescribeItem(row, column, id);
  if (!entry.found) {
    std::snprintf(textBuffer, TEXT_BUFFER_BYTES, "?");
  } else if (row < kQuickRow) {
    std::snprintf(textBuffer, TEXT_BUFFER_BYTES, "%s", itemNames[entry.nameRow]);
  } else {
    std::snprintf(textBuffer, TEXT_BUFFER_BYTES, "%s x %d", itemNames[entry.nameRow], entry.count);
  }
  SetBlendMode(1, 255);
  DrawFontText(textBuffer, TruncToInt(listX - 64 + 38.4), TruncToInt(entryY - 6.7368 + 2), 15, 0, 255, 255, 255, 0);
  if (!entry.found) SetDrawColour(0, 0, 0, 1.0);
  DrawItemIcon(listX - 48, entryY, 1.0, id, 5);
  DrawLevelMarks(id, listX, entryY, colour);
}

// The description box of the entry under the cursor.
void DrawItemInfo(int row, int column, int id, int x, int y) {
  SetPanelColour();
  DrawSlotCentred(127, 0, 435, 550, 105, x, y + 214, 1, SQUARE_REQUEST, 0, 0, 1, itemInfoFade, 0);
  const ItemEntry entry = DescribeItem(row, column, id);
  const int alpha = TruncToInt(itemInfoFade * 0.88);
  if (!entry.found) SetDrawColour(0, 0, 0, 1.0);
  DrawItemIcon(x - 224, y + 214, 2.0, id, 5, alpha);
  SetBlendMode(1, alpha);
  if (entry.found) DrawFontText(itemDescriptions[entry.nameRow], x - 176, y + 196, 6, 17, 255, 255, 255, 0);
  DrawFontText(entry.found ? itemNames[entry.nameRow] : "?", x - 160, TruncToInt(y + 214 - 41.4), 2, 0, 255, 255, 255,
               0);
  SetBlendMode(1, 255);
}

bool IsEmptyCell(const int (&grid)[kGridRows][kGridColumns], int index) {
  return grid[index / kGridColumns][index % kGridColumns] < 0;
}

// DOWN and RIGHT (to the other list) step forward over empty cells, wrapping
// to the first; UP and LEFT step back, stopping at the first cell.
void MoveItemCursor(const int (&grid)[kGridRows][kGridColumns]) {
  int& cursor = pauseSelectedM[2];
  int step = 0, cooldown = 6;
  if (Held(ACTION_DOWN)) {
    step = 1;
  } else if (Held(ACTION_RIGHT)) {
    step = 70;
    cooldown = 14;
  } else if (Held(ACTION_UP)) {
    step = -1;
  } else if (Held(ACTION_LEFT)) {
    step = -70;
    cooldown = 14;
  } else {
    return;
  }
  cursor += step;
  if (step > 0) {
    if (cursor >= kLastCursorCell) cursor = 0;
    while (IsEmptyCell(grid, cursor)) cursor = cursor + 1 >= kLastCursorCell ? 0 : cursor + 1;
  } else {
    if (cursor < 0) cursor = kLastCursorCell;
    while (cursor > 0 && IsEmptyCell(grid, cursor)) cursor -= 1;
  }
  itemInfoFade = 0;
  inputCooldown = cooldown;
}

// ---- the badges page ----

constexpr int kBadges = 31;
constexpr int kFirstBadge = 64;

int BadgeCursor() {
  int& cursor = pauseSelectedM[3];
  if (cursor < 0 || cursor >= kBadges) cursor = 0;
  return cursor;
}

// Mascot 0 hops and turns slowly, mascot 1 bobs and turns twice as fast.
void DrawBadgeMascots(int g, int y) {
  const int offsets[2] = {TruncToInt(SineWave(205, sFrame + 30, 2.75)), TruncToInt(SineWave(205, sFrame, 2.75))};
  const int lift[2] = {-std::abs(TruncToInt(SineWave(20, sFrame, 10))), TruncToInt(SineWave(25, sFrame, 5.75))};
  static const int kCells[2][4] = {{552, 274, 288, 220}, {568, 497, 153, 148}};
  for (int m = 0; m < 2; ++m) {
    StepFigureTurn(badgeMascotScale[m], badgeMascotLastX[m], badgeMascotFlip[m], offsets[m], m == 0 ? 0.1 : 0.2);
    const int* c = kCells[m];
    DrawSlotCentred(127, c[0], c[1], c[2], c[3], g + offsets[m] + 176, y + lift[m] + 272, badgeMascotScale[m], 1.0, 0,
                    badgeMascotFlip[m], 1, 255, 0);
  }
}

void DrawBadgeTotals(int g, int y) {
  DrawSpriteText("BADGE POINT", g - 400, y + 174.72, 24, 18, 38, TEXT_BUFFER_BYTES, 166, 225, 255, 0, 0);
  std::snprintf(textBuffer, TEXT_BUFFER_BYTES, "%02d", SumEquippedBadgeCosts());
  DrawSpriteText(textBuffer, g - 384, y + 192, 64, 50, 38, TEXT_BUFFER_BYTES, 166, 225, 255, 2, 0);
  DrawSpriteText("/", g - 288, y + 224, 64, 50, 38, TEXT_BUFFER_BYTES, 112, 179, 255, 2, 0);
  std::snprintf(textBuffer, TEXT_BUFFER_BYTES, "%02d", GetBadgeCapacity());
  DrawSpriteText(textBuffer, g - 256, y + 256, 64, 50, 38, TEXT_BUFFER_BYTES, 112, 179, 255, 2, 0);
}

void DrawBadgeInfo(int g, int y, int badge) {
  const bool owned = GetBadgeState(badge) >= 1;
  SetBlendMode(1, 255);
  DrawFontText(owned ? badgeNames[badge] : "? ? ?", TruncToInt(g - 384), y + 132, 4, 0, 255, 255, 255, 0);
  DrawFontText(owned ? badgeDescriptions[badge] : "---", TruncToInt(g - 184.32), y + 137, 5, 0, 255, 255, 255, 0);
}

// One cell per point of the capacity, the points in use brighter.
void DrawPointCells(int g, int y) {
  const int b = TruncToInt(y + 291.2);
  DrawSpriteText("BP", g - 394, b + 24.625, 24, 16, 7, TEXT_BUFFER_BYTES, 112, 179, 255, 2, 0);
  const int used = SumEquippedBadgeCosts(), capacity = GetBadgeCapacity();
  for (int i = 0; i < capacity; ++i) {
    SetDrawColour(112, 179, 255, i < used ? 1.2 : 0.7);
    DrawSlotStretched(12, 150, 246, 5, 13, g - 354 + 5 * i, b + 29, 5, 13, 1, 255, 0);
  }
}

void DrawBadge(int badge, int d, int e, bool underCursor, int freePoints) {
  const int state = GetBadgeState(badge);
  SetDrawColour(255, 255, 255, state >= 1 ? 1.0 : 0.2);
  DrawSlotCentred(4, 32 * badge, 64, 32, 32, d, e, 2, SQUARE_REQUEST, 0, 0, 1, 255, 0);
  if (underCursor) {
    SetDrawColour(0, 255, 255, 0.9);
    DrawSlotCentred(58, 496, 0, 120, 120, d - 1, e + 1, 0.65, SQUARE_REQUEST, 0, 0, 1, TriangleWave(sFrame, 2.2), 0);
  }
  if (state >= 2) DrawSlotCentred(4, 160, 96, 32, 32, d, e, 2, SQUARE_REQUEST, 0, 0, 1, 255, 0);
  if (state < 1) return;
  const int cost = badgeCosts[badge];
  std::snprintf(textBuffer, TEXT_BUFFER_BYTES, "%d", cost);
  int r = 255, gr = 255, b = 255;
  if (state >= 2) {
    r = 0, gr = 190, b = 225;
  } else if (freePoints < cost) {
    gr = 128, b = 128;
  }
  DrawSpriteText(textBuffer, d + 16, e + 16, 16, 17, 7, TEXT_BUFFER_BYTES, r, gr, b, 2, 0);
}

// Rows of 10, 11 and 10 badges, the middle row shifted by half a cell.
void DrawBadgeGrid(int g, int y, int cursor) {
  const int firstX = TruncToInt(g - 304);
  int d = firstX, e = TruncToInt(y - 70.4);
  const int freePoints = GetFreeBadgePoints();
  for (int id = kFirstBadge; id < kFirstBadge + kBadges; ++id) {
    DrawBadge(id - kFirstBadge, d, e, pauseS == 3 && id - kFirstBadge == cursor, freePoints);
    d += 66;
    if (id == 73 || id == 84) {
      d = id == 73 ? firstX - 33 : firstX;
      e += 69;
    }
  }
}

// LEFT and RIGHT wrap inside the badge's row; UP and DOWN move 11 and wrap
// round the 31.
void MoveBadgeCursor() {
  int& cursor = pauseSelectedM[3];
  if (Held(ACTION_UP)) {
    cursor -= 11;
  } else if (Held(ACTION_DOWN)) {
    cursor += 11;
  } else if (Held(ACTION_LEFT)) {
    cursor -= 1;
    if (cursor == -1) {
      cursor = 9;
    } else if (cursor == 9) {
      cursor = 20;
    } else if (cursor == 20) {
      cursor = 30;
    }
  } else if (Held(ACTION_RIGHT)) {
    cursor += 1;
    if (cursor == 10) {
      cursor = 0;
    } else if (cursor == 21) {
      cursor = 10;
    } else if (cursor == 31) {
      cursor = 21;
    }
  } else {
    return;
  }
  if (cursor < 0) cursor += kBadges;
  if (cursor > 30) cursor -= kBadges;
  inputCooldown = 8;
  PlaySoundEffect(10, 1.0);
}

}  // namespace

void DrawItemsPage(double x, double y) {
  const int left = TruncToInt(x + 6.4);
  const bool entered = pauseS == 2;
  SetDrawColour(255, 255, 255, 1.0);
  DrawSlotCentred(127, 0, 0, 550, 428, left, y - 48, 1, SQUARE_REQUEST, 0, 0, 1, 255, 0);
  itemInfoFade = std::clamp(itemInfoFade + (entered ? 20 : -20), 0, 255);
  if (saveRecord.items[8] < 1)
    DrawSlotCentred(127, 557, 102, 162, 163, left + 112, y - 68, 1, SQUARE_REQUEST, 0, 0, 1, 255, 0);

  int grid[kGridRows][kGridColumns];
  BuildItemGrid(grid);
  int& cursor = pauseSelectedM[2];
  if (cursor < 0 || cursor >= kGridCells) cursor = 0;
  const int top = TruncToInt(y);
  int listY = top - 224;
  for (int row = 0; row < kGridRows; ++row) {
    if (row == 7) listY = top - 224;
    if (row == kQuickRow) listY = top + 64;
    if (row == kUpgradeRow) listY = top + 160;
    const int listX = row < 7 ? left - 384 : left + 384;
    for (int column = 0; column < kGridColumns; ++column) {
      const int id = grid[row][column];
      if (id < 0) continue;
      const bool underCursor = entered && cursor == row * kGridColumns + column;
      DrawItemEntry(row, column, id, listX, listY, underCursor);
      if (underCursor) DrawItemInfo(row, column, id, left, top);
      listY += 21;
    }
    listY += 7;
  }
  if (entered && inputCooldown < 1) MoveItemCursor(grid);
}

void DrawBadgesPage(double x, double y) {
  const int g = TruncToInt(x + 6.4), top = TruncToInt(y);
  const int cursor = BadgeCursor();
  SetPanelColour();
  DrawSlotCentred(127, 0, 565, 570, 161, g, top, 1.5, SQUARE_REQUEST, 0, 0, 1, 250, 0);
  SetPanelColour();
  DrawSlotCentred(127, 0, 726, 563, 23, g, top + 144, 1.5, SQUARE_REQUEST, 0, 0, 1, 250, 0);
  DrawBadgeMascots(g, top);
  DrawBadgeTotals(g, top);
  if (pauseS == 3) DrawBadgeInfo(g, top, cursor);
  DrawPointCells(g, top);
  DrawBadgeGrid(g, top, cursor);
  if (pauseS == 3 && inputCooldown < 1) MoveBadgeCursor();
}

void ToggleBadgeUnderCursor() {
  const int badge = BadgeCursor();
  std::int32_t& state = saveRecord.items[kFirstBadge + badge];
  if (state == 1) {
    if (GetFreeBadgePoints() < badgeCosts[badge]) return;
    state = 2;
    PlaySoundEffect(73, 1.0);
  } else if (state >= 2) {
    // Any value above owned counts as equipped, so it can always be taken off.
    state = 1;
    PlaySoundEffect(74, 1.0);
  }
}
