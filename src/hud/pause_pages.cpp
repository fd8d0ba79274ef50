// Four pages of the pause screen: the map of any of the first ten areas with
// its completion, the roster of the characters who can join the town with the
// best grade earned against each, the open to-do entries, and the system page
// with the way back to the title. Each is drawn at the position its panel
// slid to, on every frame, highlighted or not.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "core/text_drawing.h"
#include "entities/entities.h"
#include "events/events.h"
#include "hud/hud.h"
#include "hud/hud_draws.h"
#include "resources/save_files.h"
#include "resources/text_tables.h"
#include "world/world.h"

namespace {

void SetPanelColour() { SetDrawColour(roomMapColour[0], roomMapColour[1], roomMapColour[2], pauseDim); }

// A map page bar of slot 150 (source row sy, sh high) centred at (x, y).
void DrawMapBar(int sy, int sh, double x, double y, double scale) {
  SetPanelColour();
  DrawSlotCentred(150, 0, sy, 559, sh, x, y, scale, SQUARE_REQUEST, 0, 0, 1, 222, 0);
}

void DrawMapPageText(const char* text, double x, double y) {
  DrawSpriteText(text, x, y, 24, 16, 7, TEXT_BUFFER_BYTES, 136, 185, 255, 2, 0);
}

void DrawCompletionLine(double l, int y, const char* label, double percent) {
  DrawMapBar(340, 45, l + 288, y + 3, 1.04);
  SetBlendMode(1, 255);
  DrawFontText(label, TruncToInt(l + 84.8), y, 9, 0, 255, 255, 255, 0);
  std::snprintf(textBuffer, TEXT_BUFFER_BYTES, "%.2f%%", percent);
  DrawFontText(textBuffer, TruncToInt(l + 352), y, 9, 0, 255, 255, 255, 0);
}

// The roster's entries by position: roster indices 0..20, then 29, 30, 25.
constexpr int kRosterEntries = 24;
constexpr int RosterIndex(int i) { return i <= 20 ? i : i == 21 ? 29 : i == 22 ? 30 : 25; }

// The face frame of an entry's sheet: the base frame runs 0 1 2 3 2 1.
int BaseFrame() {
  const int f = TruncToInt(sFrame * 0.15) % 6;
  return f == 4 ? 2 : f == 5 ? 1 : f;
}

int FaceFrame(int d) {
  switch (d) {
    case 0: return TruncToInt(sFrame * 0.175) % 10;
    case 1: case 5: return TruncToInt(sFrame * 0.135) % 6;
    case 13: case 14: return TruncToInt(sFrame * 0.125) % 5;
    case 25: {
      const int t = TruncToInt(sFrame * 0.525) % 24;
      int s = 0;
      if (t > 4) s = 1;
      if (t > 8) s = 2;
      if (t > 12) s = 1;
      if (t > 16) s = 0;
      if (t > 20) s = 3;
      return 1 + s;
    }
    default: return BaseFrame();
  }
}

int FaceSheet(int d) {
  constexpr int kSheets[21] = {14, 19, 36, 37, 41, 33, 73, 30, 24, 31, 40, 141, 52, 53, 54, 159, 56, 172, 113, 166, 200};
  if (d >= 0 && d <= 20) return kSheets[d];
  return d == 29 ? 216 : d == 30 ? 0 : 157;
}

struct Grade {
  const char* text;
  int r, g, b;
};
constexpr Grade kGrades[9] = {
    {"E", 192, 85, 152},  {"D", 210, 67, 77},   {"C", 75, 68, 141},  {"B", 80, 210, 133},   {"A", 255, 235, 130},
    {"S", 255, 161, 157}, {"SS", 243, 98, 92}, {"SSS", 255, 60, 52}, {"MAX", 185, 185, 185},
};
constexpr Grade kNoGrade{"-", 255, 119, 115};

void DrawRosterEntry(int d, double ex, double ey) {
  const bool unlocked = rosterUnlocked[d] != 0;
  // The frame: black inside a black outline two pixels wide, then for a
  // locked entry once more in white inside the same black outline.
  const auto frame = [&](int paint) {
    static const int kSides[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    SelectSpriteSource(80, 0, 16, 16, 1);
    for (const auto& side : kSides) {
      StageSprite(ex + 2 * side[0], ey + 2 * side[1], 3, SQUARE_REQUEST, 0, 0, 1, 255, 0, 1);
      SetDrawColour(0, 0, 0, 1.0);
      DrawStagedSprite(1, 0);
    }
    StageSprite(ex, ey, 3, SQUARE_REQUEST, 0, 0, 1, 255, 0, 1);
    SetDrawColour(paint, paint, paint, 1.0);
    DrawStagedSprite(1, 0);
  };
  frame(0);
  if (!unlocked) frame(255);
  if (!unlocked) SetDrawColour(0, 0, 0, 1.0);
  DrawSlotCentred(FaceSheet(d), 64 * FaceFrame(d) + 20, 12, 24, 24, ex, ey, 2, SQUARE_REQUEST, 0, 0, 1, 255, 1);
  if (!unlocked) return;

  const int rank = saveRecord.bossRanks[d];
  const Grade& grade = d == 30 || d == 25 ? kNoGrade : kGrades[rank >= 0 && rank <= 7 ? rank : 8];
  SetSpriteTextOutlineColour(grade.r, grade.g, grade.b, 0.825);
  DrawSpriteText(grade.text, ex + 153, ey - 4, 32, 23, 7, TEXT_BUFFER_BYTES, 255, 255, 255, 2, 0);

  // The name table starts at type 1000; an empty entry (type 0) or a type
  // past the table has no name.
  const int type = bossTypes[d];
  const int row = type - 1000;
  textBuffer[0] = '\0';
  if (row >= 0 && row < 191) std::snprintf(textBuffer, TEXT_BUFFER_BYTES, "%s", characterNames[row]);
  UppercaseTextBuffer();
  DrawSpriteText(textBuffer, ex + 28, ey - 22, 14, 9, 7, TEXT_BUFFER_BYTES, GetTypeColour(type, 0),
                 GetTypeColour(type, 1), GetTypeColour(type, 2), 1, 0);
  SetDrawColour(255, 255, 255, 1.0);
  DrawSlotCentred(8, 833, 60, 46, 13, ex + 128, ey + 15, 1, SQUARE_REQUEST, 0, 0, 1, 255, 0);
}

void DrawSystemEntry(const char* text, int x, int y, bool cursor) {
  DrawSpriteText(text, x, y, 24, 16, 7, TEXT_BUFFER_BYTES, 90, 123, 170, 2, 0);
  if (!cursor) return;
  SetSpriteTextBlend(2, TruncToInt(SineWave(40, sFrame, 2) + 100));
  DrawSpriteText(text, x, y, 24, 16, 7, TEXT_BUFFER_BYTES, TruncToInt(SineWave(60, sFrame, 5) + 155), 255, 255, 2, 0);
}

}  // namespace

void DrawMapPage(int a) {
  const double l = a + 200;
  DrawMapBar(0, 38, l + 288, 132, 1);
  // viewMap comes from the heroine's area, which may lie beyond the ten.
  const int shown = std::clamp(viewMap, 0, 15);
  if (pauseS == 1) {
    SetPanelColour();
    DrawSlotCentred(150, 0, 0, 559, 38, l + 288, 132, 1, SQUARE_REQUEST, 0, 0, 2, TriangleWave(sFrame, 1.6), 0);
    const int r = TruncToInt(SineWave(4, sFrame, 3));
    SetDrawColour(255, 255, 255, 1.0);
    if (viewMap > 0) DrawSlotCentred(150, 5, 416, 28, 23, l + 40.635 - r, 132, 1, SQUARE_REQUEST, 0, 0, 2, 255, 0);
    SetDrawColour(255, 255, 255, 1.0);
    if (viewMap < 9) {
      DrawSlotCentred(150, 5, 416, 28, 23, l + r + 368, 132, 1, SQUARE_REQUEST, DegToRad(180), 0, 2, 255, 0);
    }
  }
  DrawMapPageText(GetExploredFraction(shown) > 0 ? areaNames[shown] : "---", l + 68.288, 121);
  std::snprintf(textBuffer, TEXT_BUFFER_BYTES, "%02d/%d", viewMap + 1, 10);
  DrawMapPageText(textBuffer, l + 432, 121);

  DrawAreaMap(a + 264, 180, 0, 0, 17.0, lastRoomMusic, 0);

  DrawCompletionLine(l, 522, "MAP COMPLETED", GetExploredFraction(mapShownArea) * 100);
  long long sum = 0;  // a file may hold any percentages: summed without overflow
  for (int area = 0; area < 10; ++area) sum += saveRecord.mapPercent[area];
  DrawCompletionLine(l, 554, "ALL COMPLETED", sum * 0.1);
}

void DrawRosterPage(double x, double y) {
  double ex = x - 320, ey = y - 128;
  for (int i = 0; i < kRosterEntries; ++i) {
    if (i == 8 || i == 16) {
      ex += 265;
      ey = y - 128;
    }
    ey += 55;
    DrawRosterEntry(RosterIndex(i), ex, ey);
  }
}

void DrawTodoPage(double x, double y) {
  const int g = TruncToInt(x - 21.12);
  int rowY = TruncToInt(y + 35.2);
  SetBlendMode(1, 255);
  for (int id : saveRecord.todo) {
    if (id <= 0) continue;
    SetPanelColour();
    DrawSlotCentred(12, 142, 420, 626, 31, g + 248.64, rowY + 6, 1, SQUARE_REQUEST, 0, 0, 1, 200, 0);
    // An id from the save beyond the text table shows no text.
    std::snprintf(textBuffer, TEXT_BUFFER_BYTES, "%.127s", id < 63 ? todoTexts[id] : "");
    SetBlendMode(1, 255);
    DrawFontText(textBuffer, g - 16, rowY, 5, 0, 255, 255, 255, 0);
    rowY += 40;
  }
}

void DrawSystemPage(double x, double y) {
  int& cursor = pauseSelectedM[6];
  cursor = std::clamp(cursor, 0, 1);
  const int ex = TruncToInt(x - 21.12), ey = TruncToInt(y + 35.2);
  DrawSystemEntry("ACHIEVEMENT", ex, ey, cursor == 0);
  DrawSystemEntry("RETURN TO TITLE", ex, ey + 480, cursor == 1);
  if (pauseS != 6) return;
  if (questionBox.id <= 0 && returnToTitleFade < 1) {
    if (IsActionDown(0, ACTION_UP, 0)) {
      cursor = 0;
    } else if (IsActionDown(0, ACTION_DOWN, 0)) {
      cursor = 1;
    } else if (IsActionDown(0, ACTION_SHOOT, 0)) {
      // The SHOOT press stays armed: the next step drops the tab's sub-choice.
      pauseS = -1;
    } else if (IsActionDown(0, ACTION_JUMP, 0) && cursor == 1) {
      OpenQuestionBox(6);
      if (questionBox.id == 6) questionBox.choice = 1;  // NO comes preselected
    }
  }
  // The answer is read in the box's last closing frame, before it clears.
  if (questionBox.id > 0 && questionBox.time >= 1010 && questionBox.scale <= 0.03 && questionBox.choice == 0) {
    returnToTitleFade = 1;
  }
}
