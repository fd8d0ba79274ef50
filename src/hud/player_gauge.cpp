// The heroine's gauge in the lower-left corner: her HP bar with its trails,
// the shown-HP number, the boost cells, her dial, emblem and face and, once
// the companion has joined, the companion's MP bar and the owned magic types;
// in boss rush only the run time and the title line.
#include <algorithm>
#include <cstdio>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/startup.h"
#include "core/text_drawing.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/bar_draws.h"
#include "hud/hud.h"
#include "hud/hud_draws.h"
#include "resources/save_files.h"

namespace {

constexpr int kGaugeSlot = 174;
constexpr int kFaceSlot = 184;
constexpr int kCompanionType = 1014;

// The magic row's tint per magic type.
constexpr BarColour kMagicTint[6] = {{111, 203, 234}, {255, 248, 97}, {210, 132, 201},
                                     {91, 213, 91},   {255, 112, 112}, {255, 181, 91}};

// playTime counts 60 to the second, so 3600 make a minute and 216000 an hour. A playTime of 223456
// leaves rest at 7456, which gives 2 minutes, 4 seconds and 16 left over, shown as "TIME
// 02:04.26".
void DrawRushLines() {
  const int t = saveRecord.playTime;
  const int rest = t - t / 216000 * 216000;  // whole hours are dropped
  const int minutes = rest / 3600;
  const int seconds = (rest - minutes * 3600) / 60;
  // The factor is 100/60. The largest remainder, 59, gives 98, so the field stays at two digits.
  const int hundredths = TruncToInt(ModInt(t, 60) * 1.6666666666666667);
  char line[64];
  std::snprintf(line, sizeof line, "TIME %02d:%02d.%02d", minutes, seconds, hundredths);
  SetSpriteTextBlend(1, 255);
  DrawSpriteText(line, 6, 688, 22, 15, 7, 31, 255, 255, 255, 2, 0);
  const char* format = bossRushKind == 1 ? "BOSS RUSH EXTEND - %s"
                       : bossRushKind == 2 ? "VODAZO BOSS RUSH - %s"
                                           : "BOSS RUSH - %s";
  std::snprintf(line, sizeof line, format, difficultyNames[GetDifficulty()]);
  SetSpriteTextBlend(1, 255);
  DrawSpriteText(line, 6, 668, 22, 15, 7, 41, 255, 255, 255, 2, 0);
}

// One layer of the HP bar for value v: it fills from the bottom.
void DrawHpLayer(int x, int y, int srcX, double value, double maxHp, BarColour c, double k, int blend, int alpha) {
  // The fill is counted in rows of the 198-row source art, not in screen pixels. A fill of zero or
  // less draws nothing.
  const int f = BarFill(value, 198, maxHp);
  if (f <= 0) return;
  SetBarColour(c, k);
  // Source and target both lose their top rows, so the bottom edge stays at y - 16.6 and the art
  // is cropped, not squeezed. With f = 99 the source starts at row 325 and the target at y - 95.8,
  // 79.2 high.
  DrawSlotStretched(kGaugeSlot, srcX, 226 + 198 - f, 50, f, x - 51, y - 175 + (198 - f) * 0.8, 40, f * 0.8, blend,
                    alpha, 0);
}

// Covers the same rectangle as DrawHpLayer at its full 198 rows (198 * 0.8 = 158.4), so backing,
// fills and frame line up. A change to one of the two needs the same change in the other.
void DrawWholeHpBar(int x, int y, int srcX, BarColour c, double k, int blend, int alpha) {
  SetBarColour(c, k);
  DrawSlotStretched(kGaugeSlot, srcX, 226, 50, 198, x - 51, y - 175, 40, 158.4, blend, alpha, 0);
}

// The layers go from back to front: dimmed backing, red trail, rainbow for the shown HP, green for
// the real HP, the pulse, then the frame from source column 51. Green lies over the rainbow, so
// the rainbow stands out where hudShownHp is still above h.hp.
void DrawHpBar(int x, int y, const EntityRecord& h, BarColour type) {
  DrawWholeHpBar(x, y, 3, type, 0.625, 1, 200);
  DrawHpLayer(x, y, 3, h.hpTrail, h.maxHp, {231, 50, 29}, 1.0, 2, 128);
  // Widened before the multiplication, so a long-running sFrame cannot overflow an int here.
  const double* rb = RainbowEntry(static_cast<long long>(sFrame) * 66);
  DrawHpLayer(x, y, 3, hudShownHp, h.maxHp, {rb[0], rb[1], rb[2]}, 1.75, 1, 255);
  DrawHpLayer(x, y, 3, h.hp, h.maxHp, {89, 213, 45}, 1.0, 1, 255);
  const double ratio = GetHpRatio(HEROINE_SLOT);
  BarColour pulse = kWhite;
  double k = 1.0;
  // The comma keeps both assignments under one unbraced if. Split into two statements, the else
  // below would no longer attach.
  if (ratio <= 0.2) pulse = {255, 0, 0}, k = 0.8;
  else if (ratio <= 0.5) pulse = {255, 255, 0}, k = 0.7;
  // The faster pulse starts at 0.25, apart from the colour steps at 0.2 and 0.5: a ratio of 0.22
  // pulses fast but is still yellow.
  const int alpha = ratio <= 0.25 ? TruncToInt(TriangleWave(sFrame, 3.5) * 0.45 + 40)
                                  : TruncToInt(TriangleWave(sFrame, 0.25) * 0.55 + 50);
  DrawHpLayer(x, y, 3, h.hp, h.maxHp, pulse, k, 2, alpha);
  DrawWholeHpBar(x, y, 51, type, 1.0, 1, 255);
  DrawWholeHpBar(x, y, 51, type, 1.0, 2, 94);
}

void DrawMagicRow(int x, int y, const EntityRecord& h) {
  for (int i = 0; i < 6; ++i) {
    // A type that is not owned leaves its place empty, since the position comes from i and not
    // from a running count: type 3 sits at x + 200 whatever else is owned.
    if (CountMagicTypes(i) <= 0) continue;
    auto icon = [&](int blend, int alpha) {
      SetBarColour(kMagicTint[i], 1.0);
      DrawSlotCentred(kGaugeSlot, 645, 14, 34, 34, x + 137 + 21 * i, y + 8, 0.7, SQUARE_REQUEST, 0, 0, blend, alpha,
                      0);
    };
    icon(0, 255);
    if (i == h.magicType) icon(2, TriangleWave(frame, 1.7));
  }
}

void DrawHpNumber(int x, int y, BarColour c) {
  char number[16];
  // Prints hudShownHp, the value behind the rainbow layer, so the number and that layer move
  // together while h.hp may already differ.
  std::snprintf(number, sizeof number, "%d", hudShownHp);
  SetSpriteTextOutlineColour(TruncToInt(c.r), TruncToInt(c.g), TruncToInt(c.b), 0.61);
  const double k = 0.9 + 0.005 * TriangleWave(sFrame, 0.6);
  DrawSpriteText(number, x + 49, y - 59, 32.8, 24, 183, 31, TruncToInt(c.r * k), TruncToInt(c.g * k),
                 TruncToInt(c.b * k), 1, 1);
}

// The dial's fill for value v: source bottom at srcBottom, rising with v.
void DrawDialFill(int x, int y, double value, double maxHp, int srcBottom, BarColour c) {
  // Works like DrawHpLayer on a 102-row source: at g = 51 the lower half is drawn, from y + 8.8
  // down to the fixed bottom at y + 49.6.
  const int g = BarFill(value, 102, maxHp);
  if (g <= 0) return;
  SetBarColour(c, 1.0);
  DrawSlotStretched(kGaugeSlot, 526, srcBottom - g, 110, g, x - 42, y - 32 + (102 - g) * 0.8, 88, g * 0.8, 1, 255, 1);
}

// The two source bottoms pick different art: 357 ends the piece that starts at row 255, 234 the
// one at row 132 that also serves as the dimmed backing. hpTrail2 is drawn last, so the pink shows
// where hpTrail stands above it.
void DrawDial(int x, int y, const EntityRecord& h) {
  SetBarColour(kWhite, 0.67);
  DrawSlotStretched(kGaugeSlot, 526, 132, 110, 102, x - 42, y - 32, 88, 81.6, 1, 255, 1);
  DrawDialFill(x, y, h.hpTrail, h.maxHp, 357, {240, 150, 161});
  DrawDialFill(x, y, h.hpTrail2, h.maxHp, 234, kWhite);
}

// A centred piece of the gauge sheet in a colour, alpha-blended and then
// lit additively at glow.
void DrawLitPiece(int sx, int sy, int sw, int sh, double x, double y, double scale, BarColour c, int glow) {
  SetBarColour(c, 1.0);
  DrawSlotCentred(kGaugeSlot, sx, sy, sw, sh, x, y, scale, SQUARE_REQUEST, 0, 0, 1, 255, 0);
  SetBarColour(c, 1.0);
  DrawSlotCentred(kGaugeSlot, sx, sy, sw, sh, x, y, scale, SQUARE_REQUEST, 0, 0, 2, glow, 0);
}

void DrawFace(int sx, int sy, int sw, int sh, double x, double y) {
  SetBarColour(kWhite, 1.0);
  DrawSlotCentred(kFaceSlot, sx, sy, sw, sh, x, y, 1.0, SQUARE_REQUEST, 0, 0, 0, 255, 0);
}

// The MP shown here is read from h, the heroine's own record. Backing, fill, frame, dial, emblem
// and face are drawn in that order, each over the one before.
void DrawCompanionBlock(int x, int y, const EntityRecord& h) {
  const int left = x + 80, top = y + 19;
  SetBarColour(kWhite, 0.67);
  DrawSlotStretched(kGaugeSlot, 3, 174, 277, 42, left, top, 221.6, 33.6, 1, 200, 0);
  // A companion without magic power yet shows the bar empty.
  const int w = BarFill(h.mp, 277, h.maxMp);
  if (w > 0) {
    // One plain pass, then two additive ones: a steady pulse and a flash that follows
    // companionGlow, where 37 gives an alpha of 20.
    const int fillAlphas[][2] = {{1, 255},
                                 {2, TruncToInt(SineWave(30, sFrame, 2.75) + 30)},
                                 {2, TruncToInt(companionGlow * 20.0 / 37)}};
    for (const auto& pass : fillAlphas) {
      SetBarColour(kWhite, 1.0);
      DrawSlotStretched(kGaugeSlot, 3, 174, w, 42, left, top, w * 0.8, 33.6, pass[0], pass[1], 0);
    }
  }
  const BarColour c = TypeColourOf(kCompanionType);
  for (const int blend : {1, 2}) {
    SetBarColour(c, 1.0);
    DrawSlotStretched(kGaugeSlot, 3, 126, 277, 42, left, top, 221.6, 33.6, blend, blend == 1 ? 255 : 64, 0);
  }
  DrawLitPiece(526, 255, 110, 102, x + 80, y + 18, 0.64, c, 64);
  DrawLitPiece(633, 122, 129, 129, x + 80, y + 19, 0.64, c, 64);
  DrawFace(139, 24, 103, 84, x + 80, y + 11);
}

}  // namespace

// Cells run to the right when horizontal is 1 and stack upwards otherwise. Each holds 3600 of the
// gauge: at 5400 the first is full, the second gets f = 20 of 40 rows, and the third comes out
// negative and stays an empty backing.
void DrawBoostCells(int x, int y, double scale, int horizontal) {
  // A cell has no size without a scale; the loop also ends at the first cell
  // wholly off screen, whatever count the saved game holds.
  if (!(scale > 0)) return;
  const long long gauge = entityTable[HEROINE_SLOT].boostGauge;
  for (long long i = 0; i < saveRecord.items[33]; ++i) {
    // Truncated from the whole product, so rounding does not add up along the row: at scale 0.8
    // the offsets are 0, 32, 65, 98.
    const int o = TruncToInt(41.0 * static_cast<double>(i) * scale);
    const double left = horizontal == 1 ? static_cast<double>(x) + o : x;
    const double top = horizontal == 1 ? y : static_cast<double>(y) - o;
    // Positions move one way only, so once a cell is past the edge the later ones are too and the
    // loop can end.
    if (left >= 1280 || top + 40 * scale <= 0) return;
    SetBarColour(kWhite, 0.57);
    DrawSlotStretched(kGaugeSlot, 578, 6, 38, 40, left, top, 38 * scale, 40 * scale, 1, 194, 0);
    const int f = gauge > 3600 * (i + 1) ? 40 : static_cast<int>((gauge - 3600 * i) * 40 / 3600);
    if (f <= 0) continue;
    SetBarColour(kWhite, f < 40 ? 0.825 : 1.0);
    DrawSlotStretched(kGaugeSlot, 578, 46 - f, 38, f, left, top + (40 - f) * scale, 38 * scale, f * scale, 1, 255, 0);
    if (f == 40) {
      SetBarColour(kWhite, 1.0);
      DrawSlotStretched(kGaugeSlot, 578, 6, 38, 40, left, top, 38 * scale, 40 * scale, 2,
                        TruncToInt((SineWave(90, sFrame, 14) + 95) * 0.7), 0);
    }
  }
}

// The gates run from widest to narrowest: the warp menu hides everything, boss rush stops after
// its lines and the difficulty label, and a mission or a chapter below 5 keeps just the label.
void DrawPlayerGauge() {
  if (warpMenuOpen > 0) return;
  if (bossRushActive > 0) DrawRushLines();
  if (bossRushActive > 0) DrawDifficultyLabel(18, 23);
  else DrawDifficultyLabel(22 - shiftHud, 23);
  const EntityRecord& h = entityTable[HEROINE_SLOT];
  HitJitter j{0, 0};
  // The strength grows by 4 per step of hitStun and stops at 7: hitStun 1 gives 0, 2 gives 4, 3
  // and above give 7. The product is taken in long long so a huge value cannot overflow.
  if (h.hitStun >= 1) j = DrawHitJitter(static_cast<int>(std::min<long long>(7, 4LL * (h.hitStun - 1))));
  if (bossRushActive > 0 || missionActive > 0 || saveRecord.chapter < 5) return;

  // Nearly every part below is placed from this x and y, so slide and jitter move them as one. An
  // eventDim of 20 lowers the gauge by 57 pixels.
  const int x = TruncToInt(70.4 - shiftHud + j.x);
  const int y = TruncToInt(646.4 + 2.85 * eventDim + j.y);
  const BarColour type = TypeColourOf(h.typeCode);
  DrawHpBar(x, y, h, type);
  const bool companionShown = saveRecord.items[8] > 0 && companionMode < 1;
  // A maxMp of 0 hides this row but not the companion block, which then shows an empty bar.
  if (CountMagicTypes(-1) >= 2 && companionShown && h.maxMp > 0) DrawMagicRow(x, y, h);
  DrawHpNumber(x, y, type);
  // While an event dims the screen the cells slide out faster than the bar.
  DrawBoostCells(TruncToInt(61.6 - shiftHud - 1.95 * eventDim + j.x), TruncToInt(563.2 + j.y), 0.8, 0);
  // Dial, emblem and face come after the bar and the cells so that they lie on top where they
  // overlap.
  DrawDial(x, y, h);
  DrawLitPiece(633, 122, 129, 129, x, y + 8, 0.8, type, 64);
  DrawFace(2, 1, 131, 105, x + 2, y - 2);
  if (companionShown) DrawCompanionBlock(x, y, h);
}
