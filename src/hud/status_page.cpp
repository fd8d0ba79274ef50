// The status page of the pause screen: what the heroine can do and, once the
// companion has joined, what the companion can do, each move a row with its
// name and the buttons that perform it, under a header with the HP or MP
// gauge. Moves not learned yet show "? ? ?" on a grey label.
#include <cstdio>
#include <initializer_list>

#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/math_random.h"
#include "core/text_drawing.h"
#include "entities/entities.h"
#include "hud/bar_draws.h"
#include "hud/hud.h"
#include "hud/hud_draws.h"
#include "resources/save_files.h"
#include "resources/text_tables.h"

namespace {

constexpr int kMoveRows = 34;
constexpr int kCodeSlots = 7;
constexpr int kNoCode = 99;        // an empty code slot
constexpr int kLocked = -1;        // slot 0 of a move not learned yet
constexpr int kHidden = -2;        // slot 0 of a row that takes its place but shows nothing
constexpr int kNoConnectors = 99;  // the limit of a row drawn without connectors
constexpr int kFreeLimit = -1;     // the limit of a row whose connectors all show

// Up to seven button icon codes, and the limit on its connectors: 99 none,
// 100 + s none after slot s, any other value all of them.
struct MoveRow {
  int code[kCodeSlots];
  int limit;
};

MoveRow Moves(std::initializer_list<int> codes, int limit = kFreeLimit) {
  MoveRow row{{kNoCode, kNoCode, kNoCode, kNoCode, kNoCode, kNoCode, kNoCode}, limit};
  int s = 0;
  for (int c : codes) row.code[s++] = c;
  return row;
}
MoveRow Locked() { return Moves({kLocked}); }
MoveRow Hidden() { return Moves({kHidden}); }

bool Owned(int item) { return saveRecord.items[item] > 0; }
MoveRow MovesWhen(bool shown, std::initializer_list<int> codes) { return shown ? Moves(codes) : Locked(); }

// The heroine's rows in her first form (type 1): each is learned with an item,
// her melee experience or a story event.
void FillFirstFormRows(MoveRow* rows) {
  rows[0] = Moves({4});
  rows[1] = MovesWhen(Owned(2), {4, 4});
  rows[2] = MovesWhen(Owned(3), {1, 4});
  rows[3] = MovesWhen(Owned(31), {0, 2, 4});
  rows[4] = MovesWhen(Owned(4), {1, 7});
  rows[5] = MovesWhen(Owned(36), {1, 7, 22});
  rows[6] = MovesWhen(Owned(33), {1, 5});
  rows[7] = MovesWhen(Owned(1), {7});
  rows[8] = MovesWhen(Owned(1), {7, 7, 7, 7, 7});
  rows[9] = MovesWhen(Owned(29), {7});
  rows[10] = MovesWhen(HasMeleeExp(1000), {3, 7});
  rows[11] = MovesWhen(HasMeleeExp(2500), {1, 7});
  rows[12] = MovesWhen(Owned(28), {3, 7});
  rows[13] = MovesWhen(Owned(11), {7});
  rows[14] = MovesWhen(Owned(16), {7, 22});
  if (GetEventFlag(384) > 0) rows[15] = CountMagicTypes(-1) >= 3 ? Moves({10, 10}) : Moves({10});
  rows[16] = Hidden();
}

// Her other form (type 1013): the first four rows as in her first form, the
// rest known from the start.
void FillOtherFormRows(MoveRow* rows) {
  rows[0] = Moves({4});
  rows[1] = MovesWhen(Owned(2), {4, 4});
  rows[2] = MovesWhen(Owned(3), {1, 4});
  rows[3] = MovesWhen(Owned(31), {0, 2, 4});
  rows[4] = Moves({1, 7});
  rows[5] = Moves({1, 5});
  rows[6] = Moves({7});
  rows[7] = Moves({7, 7});
  rows[8] = Moves({7, 7, 7});
  rows[9] = Moves({7, 7, 7, 7});
  rows[10] = Moves({7, 7, 7, 3, 7}, 102);
  rows[11] = Moves({7, 7, 7, 1, 7}, 102);
  rows[12] = Moves({2, 1, 0, 7}, kNoConnectors);
  rows[13] = Moves({3, 7});
  rows[14] = Moves({1, 7});
  rows[15] = Moves({7});
  rows[16] = Moves({10});
}

void FillCompanionRows(MoveRow* rows) {
  const int magic = CountMagicTypes(-1);
  rows[17] = Moves({6});
  rows[18] = Moves({6, 22});
  rows[19] = MovesWhen(Owned(34), {6, 22, 22});
  rows[20] = MovesWhen(GetEventFlag(307) > 0, {5});
  rows[21] = MovesWhen(Owned(26), {5});
  rows[22] = MovesWhen(magic >= 2, {8});
  rows[23] = MovesWhen(magic >= 2, {9});
  rows[24] = MovesWhen(magic >= 3, {10});
  for (int r = 25; r < kMoveRows; ++r) rows[r] = Hidden();
}

void BuildMoveTable(int heroineType, MoveRow* rows) {
  for (int r = 0; r < kMoveRows; ++r) rows[r] = Locked();
  if (heroineType == 1) FillFirstFormRows(rows);
  if (heroineType == 1013) FillOtherFormRows(rows);
  FillCompanionRows(rows);
}

void SetRowColour(int row, int heroineType) {
  if (row >= 32) {
    SetDrawColour(109, 189, 255, 1.0);
    return;
  }
  const int type = row <= 16 ? heroineType : 1014;
  SetDrawColour(GetTypeColour(type, 0), GetTypeColour(type, 1), GetTypeColour(type, 2), 1.0);
}

const char* MoveName(int row, int heroineType) { return moveTexts[heroineType == 1013 && row <= 16 ? row + 34 : row]; }

// The row's icons from the column's x, with a connector between two
// different moves where the row allows one.
void DrawMoveIcons(const MoveRow& row, int columnX, int rowY) {
  int pen = columnX;
  for (int s = 0; s < kCodeSlots; ++s) {
    const int c = row.code[s];
    if (c < 0 || c >= kNoCode) continue;
    double scale = 0.125;
    if (c == 22) {
      scale *= 1.8;
      pen += 9;
    }
    if ((c == 8 || c == 9) && padInUse) scale *= 1.25;
    DrawButtonIcon(pen + 252, rowY - 3, c, scale);
    pen += 15;
    // The last slot has no next code (the limit follows it).
    const int next = s + 1 < kCodeSlots ? row.code[s + 1] : kNoCode;
    if (next < 0 || next > 19 || next == c || row.limit == kNoConnectors || s == row.limit - 100) continue;
    DrawButtonIcon(pen + 252, rowY - 3, next == 0 || next == 2 ? 21 : 20, 0.125);
    pen += 15;
  }
}

void DrawMoveRow(const MoveRow& row, int r, int heroineType, int columnX, int rowY) {
  const bool locked = row.code[0] == kLocked;
  if (locked) {
    SetDrawColour(255, 255, 255, 0.6);
  } else {
    SetRowColour(r, heroineType);
  }
  DrawSlotCentred(124, 0, 512, 1024, 96, columnX + 175, rowY, 0.33, SQUARE_REQUEST, 0, 0, 1, 200, 0);
  SetBlendMode(1, 255);
  DrawFontText(locked ? "? ? ?" : MoveName(r, heroineType), TruncToInt(columnX + 14.36), rowY - 10, 5, 0, 255, 255, 255,
               0);
  if (!locked) DrawMoveIcons(row, columnX, rowY);
}

// The header of column 0 (HP) or 1 (MP) above the column's first row at y0,
// drawn on reaching the column's fourth row at rowY (the play times hang below it).
void DrawColumnHeader(int column, int columnX, int y0, int rowY) {
  const int g = TruncToInt(columnX + 16), top = TruncToInt(y0 - 48.64);
  DrawMenuPanel(TruncToInt(columnX + 269.44), TruncToInt(y0 - 44.032), column, 1.0, 1, 255);
  const EntityRecord& heroine = entityTable[HEROINE_SLOT];
  const BarColour colour = TypeColourOf(column == 0 ? 1020 : 1013);
  int fill = 0;
  if (column == 0) {
    std::snprintf(textBuffer, TEXT_BUFFER_BYTES, "HP %d/%d", heroine.hp, heroine.maxHp);
    fill = BarFill(heroine.hp, 290, heroine.maxHp);
  } else {
    std::snprintf(textBuffer, TEXT_BUFFER_BYTES, "MP %d/%d", TruncToInt(heroine.mp / 100),
                  TruncToInt(heroine.maxMp / 100));
    fill = BarFill(heroine.mp, 290, heroine.maxMp);
  }
  DrawSpriteText(textBuffer, g, top - 20, 18, 12, 170, TEXT_BUFFER_BYTES, TruncToInt(colour.r), TruncToInt(colour.g),
                 TruncToInt(colour.b), 2, 0);
  if (fill > 0) {
    SetBarColour(colour, 1.0);
    DrawSlotStretched(202, 0, 47, fill, 46, g, top, fill / 2.0, 23, 1, 255, 0);
    SetBarColour(colour, 1.0);
    DrawSlotStretched(202, 0, 47, fill, 46, g, top, fill / 2.0, 23, 2, TruncToInt(180 + SineWave(60, sFrame, 2.2)), 0);
  }
  DrawSlotStretched(202, 0, 0, 290, 46, g, top, 145, 23, 1, 255, 0);
  if (column == 1) DrawPlayTimeLines(TruncToInt(columnX + 96), TruncToInt(rowY + 246.4));
}

}  // namespace

void DrawMenuPanel(int x, int y, int row, double scale, int blendMode, int alpha) {
  DrawSlotCentred(125, 0, 130 * row, 284, 130, x, y, scale, SQUARE_REQUEST, 0, 0, blendMode, alpha, 0);
}

void DrawStatusPage(double x, double y) {
  SetButtonIconOffset(0, 0, 0.0);
  const int heroineType = entityTable[HEROINE_SLOT].typeCode;
  MoveRow rows[kMoveRows];
  BuildMoveTable(heroineType, rows);
  const bool companion = Owned(8);
  const int left = TruncToInt(x), top = TruncToInt(y);
  int columnX = left, rowY = top, column = 0;
  for (int r = 0; r < kMoveRows; ++r) {
    if (r == 17) {
      if (!companion) break;
      columnX = left + 425;
      rowY = top;
      column = 1;
    }
    if (r == 3 || r == 20) DrawColumnHeader(column, columnX, top, rowY);
    if (rows[r].code[0] != kHidden) DrawMoveRow(rows[r], r, heroineType, columnX, rowY);
    rowY += 24;
  }
}
