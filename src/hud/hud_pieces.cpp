// The small pieces the HUD, the status page and the talk scene share: the
// letterbox, the gauges beside the characters, the action prompt, the time
// lines and the difficulty label.
#include <algorithm>
#include <cstdio>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/startup.h"
#include "core/text_drawing.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "hud/hud_draws.h"
#include "resources/save_files.h"
#include "resources/settings_file.h"
#include "world/world.h"

namespace {

// Draws bars, gauges, prompts and text from shared game state on each call. The public functions
// choose a cell or colour through the helpers above them, then stretch a rectangle of a graphic
// slot onto the screen, and the order of the draws is the layering. Little is kept between calls:
// DrawInteractPrompt stores interactPromptAlpha back and DrawDifficultyLabel overwrites
// textBuffer. An eventId above 0 silences the gauge and the prompt, while eventDim widens the
// letterbox and lifts the label.
bool IsRushOrMission() { return bossRushActive > 0 || missionActive > 0; }

// (a x 80) / b truncated toward zero, computed wide so no value overflows.
int EightiethsOf(int a, int b) {
  // The caller must rule out b == 0, as both uses in DrawMiniGauge do. For 50 of 200 this is 4000
  // / 200 = 20 pixels of an 80-pixel track.
  const long long w = static_cast<long long>(a) * 80 / b;
  return SaturateInt(w);
}

// The gauge's type colour times brightness for the next draw.
void ColourOfType(int type, double brightness) {
  SetDrawColour(GetTypeColour(type, 0), GetTypeColour(type, 1), GetTypeColour(type, 2), brightness);
}

int MiniGaugeColourType(int kind) {
  switch (kind) {
    case 0: return 1020;
    // While spExhausted is set, the type alternates with the parity of sFrame.
    case 1: return entityTable[HEROINE_SLOT].spExhausted && IsEven(sFrame) ? 1009 : 1043;  // a flash
    case 2: return 1013;
    default: return 1012;
  }
}

// One prompt cell of graphic slot 8 (43 x 13) at scale 2, in the heroine's
// colour and then a white pulse.
void DrawPromptCell(int cellX, int cellY, double left, double top) {
  ColourOfType(entityTable[HEROINE_SLOT].typeCode, 1.25);
  DrawSlotStretched(8, cellX, cellY, 43, 13, left, top, 86, 26, 1, interactPromptAlpha, 1);
  // The pulse takes its alpha from frame alone, so lowering interactPromptAlpha dims only the
  // first draw.
  DrawSlotStretched(8, cellX, cellY, 43, 13, left, top, 86, 26, 2, TriangleWave(frame, 1.7) / 2, 1);
}

// The member pointer names a counter without reading it, so one static table can serve whatever
// saveRecord holds when the lines are drawn.
struct TimeLine {
  int dy;
  const char* format;
  std::int32_t SaveRecord::*counter;
};
// Each format must keep three integer fields, because DrawPlayTimeLines passes hours, minutes and
// seconds to all of them.
constexpr TimeLine kTimeLines[] = {
    {-22, "  PLAYTIME %02d:%02d:%02d", &SaveRecord::playTime},
    {0, "T.PLAYTIME %02d:%02d:%02d", &SaveRecord::totalPlayTime},
    {22, "  RUNTIME  %02d:%02d:%02d", &SaveRecord::runTime},
    {44, "T.RUNTIME  %02d:%02d:%02d", &SaveRecord::totalRunTime},
};

// A piece of the difficulty label: centred, opaque, outlined 2 pixels in white.
void DrawOutlinedCell(int sx, int sy, int sw, int sh, int x, int y) {
  SelectSpriteSource(sx, sy, sw, sh, 12);
  // SQUARE_REQUEST makes the vertical scale follow the horizontal one, here 1.
  StageSprite(x, y, 1, SQUARE_REQUEST, 0, 0, 0, 255, 0, 1);
  SetOutlineAlpha(255);
  DrawStagedSpriteOutlined(1, 0, 2, 255, 255, 255);
}

// The town progress cell: 4, one lower for each stage reached.
int TownProgressCell() {
  const int members = CountNpcsInTown();
  // The stages count independently, not as a ladder: five members and flag 349 alone give 4 - 3 =
  // 1. All five give -1, which DrawDifficultyLabel tests for.
  const bool stages[] = {members >= 2, members >= 4, members >= 7, GetEventFlag(349) > 0,
                         IsBackgroundId(98) || GetEventFlag(370) > 0};
  int m = 4;
  for (bool reached : stages) m -= reached ? 1 : 0;
  return m;
}

}  // namespace

void DrawLetterbox(int mode) {
  const int c = noLetterbox > 0 ? 0 : eventDim;
  if (mode == 1) {
    // Top and height move together, so the bar's lower edge stays at 712 + 8 = 720 whatever c is;
    // with c at 0 an 8-pixel strip remains.
    DrawSlotStretched(1, 64, 0, 16, 16, 0, 712 - c, 1280, c + 8, 0, 255, 1, 0);
    return;
  }
  if (mode != 0) return;
  // Held to 0..150, the lift can only shorten the top bar. With c = 100 and a zoom of 110 it is
  // 40, leaving 100 + 8 - 40 = 68 pixels; the bar never gets thinner than 8.
  const int lift = std::min(150, std::max(0, TruncToInt(150 - talkBackdropZoom)));
  DrawSlotStretched(1, 64, 0, 16, 16, 0, 0, 1280, std::max(8, c + 8 - lift), 0, 255, 1, 0);
  DrawSlotStretched(176, 0, 0, 24, 720, 0, 0, 24, 720, 1, 255, 0);
  // The width of -24 mirrors the left border and makes it run inward from the right edge at 1280.
  DrawSlotStretched(176, 0, 0, 24, 720, 1280, 0, -24, 720, 1, 255, 0);
}

void DrawMiniGauge(double worldX, double worldY, int kind, double gaugeValue, double gaugeMax, double opacity) {
  if (eventId > 0) return;
  // Truncation comes before the test for a maximum, so a gaugeMax of 0.5 counts as none.
  const int value = TruncToInt(gaugeValue), max = TruncToInt(gaugeMax);
  const int type = MiniGaugeColourType(kind);
  const double s = kind >= 2 ? 0.75 : 1.0;
  const double x = camX + TruncToInt(worldX), y = camY + TruncToInt(worldY);
  const int a = TruncToInt(255 * opacity);
  const EntityRecord& heroine = entityTable[HEROINE_SLOT];

  ColourOfType(type, 0.2);
  // The dark track is 9 high and the fill 5, starting 2 lower, which leaves a 2-pixel rim above
  // and below at full scale.
  DrawSlotStretched(1, 80, 0, 16, 16, x + 33 * s, y + 4 * s, 80 * s, 9 * s, 1, a, 0);
  // A gauge without a maximum shows empty.
  if (max > 0) {
    // This width is in unscaled pixels; the fill lambda applies s.
    const double w = EightiethsOf(value, max);
    auto fill = [&](int blend, int alpha) {
      DrawSlotStretched(1, 80, 0, 16, 16, x + 33 * s, y + 6 * s, w * s, 5 * s, blend, alpha, 0);
    };
    ColourOfType(type, 1.0);
    fill(1, a);
    // The tint serves one draw, so it is set again before each.
    ColourOfType(type, 1.0);
    fill(2, TruncToInt((SineWave(60, sFrame, 2.5) + 150) * opacity));
    if (kind == 3) {
      // The ratio comes from the heroine's record, not from gaugeValue and gaugeMax, which set
      // only the width. A zero castGaugeMax counts as ratio 0 instead of dividing.
      const double ratio = heroine.castGaugeMax > 0 ? static_cast<double>(heroine.castGauge) / heroine.castGaugeMax : 0;
      if (ratio >= 0.5 || heroine.castTimer > 0) {
        if (ratio >= 1) SetDrawColour(0, 255, 0, 1.0);
        else SetDrawColour(234, 181, 107, 1.0);
        fill(2, TruncToInt(TriangleWave(sFrame, 3.4) * opacity));
        // Red covers the pulse on three of every four values of frame, so the green or tan shows
        // through as a flicker.
        if (ModInt(frame, 4) != 0) {
          SetDrawColour(255, 0, 0, 1.0);
          fill(1, a);
        }
      }
    }
  }
  ColourOfType(type, 1.0);
  // The kind also picks the source row, 24 pixels each, so kind 3 reads from 72. Drawn after the
  // fill, this art lies over it.
  DrawSlotStretched(202, 309, 24 * kind, 120, 24, x, y, 120 * s, 24 * s, 1, a, 0);
  ColourOfType(type, 1.0);
  DrawSlotStretched(202, 309, 24 * kind, 120, 24, x, y, 120 * s, 24 * s, 2, TruncToInt(155 * opacity), 0);
  const int divisor = heroine.hammerChargeExtra + 40;
  // A hammerChargeExtra of -40 would make the divisor zero, hence the last test. With no extra, a
  // charge of 20 fills 20 * 80 / 40 = 40 pixels. Kind 1 has s = 1, so the offsets below need no
  // scaling.
  if (kind == 1 && heroine.hammerCharge >= 1 && heroine.hammerCharge <= 9998 && divisor != 0) {
    if (IsEven(sFrame)) SetDrawColour(255, 255, 0, 1.0);
    else SetDrawColour(255, 0, 0, 1.0);
    DrawSlotStretched(1, 80, 0, 16, 16, x + 33, y + 6, EightiethsOf(heroine.hammerCharge, divisor), 5, 1, a, 0);
  }
}

void DrawInteractPrompt() {
  // Clamped before the early return, so the stored value stays in range even on frames that draw
  // nothing.
  interactPromptAlpha = std::clamp(interactPromptAlpha, 0, 188);
  const EntityRecord& heroine = entityTable[HEROINE_SLOT];
  if (eventId > 0 || heroine.teleportTimer > 0 || shopOpen > 0) return;
  if (heroine.xSpeed != 0 || heroine.slideTimer > 0 || heroine.atkF > 0) {
    // The lower cap is stored, not just drawn: nothing in this function raises the alpha again
    // once she stops.
    interactPromptAlpha = std::min(interactPromptAlpha, 128);
  }
  // Subtracting 43, half the cell's drawn width of 86, centres it on the heroine before the shift
  // of 8.
  const double left = camX + heroine.x - 43 + 8, top = camY + heroine.y - 118.4;
  // With enterable at 1 both prompts show, so this one rises 28, clearing the 26-pixel cell below
  // it by 2.
  if (talkPrompt > 0) DrawPromptCell(98, 0, left, top - (enterable == 1 ? 28 : 0));
  if (enterable >= 1) {
    switch (enterable) {
      case 3: DrawPromptCell(98, 13, left, top); break;   // warp point
      case 4: DrawPromptCell(145, 13, left, top); break;  // save point
      case 5: DrawPromptCell(192, 13, left, top); break;  // door
      default: DrawPromptCell(145, 0, left, top); break;  // passages
    }
  }
}

void DrawPlayTimeLines(int x, int y) {
  for (const TimeLine& line : kTimeLines) {
    const int t = saveRecord.*line.counter;
    // A skipped line leaves its gap, since each dy is fixed.
    if (t <= 5) continue;
    char text[64];
    // Counters run at 60 per second: 223380 gives 1 hour, 62 % 60 = 2 minutes and 3723 % 60 = 3
    // seconds. Hours do not wrap.
    std::snprintf(text, sizeof text, line.format, t / 216000, t / 3600 % 60, t / 60 % 60);
    DrawSpriteText(text, x, y + line.dy, 17, 13, 170, 32, 255, 255, 255, 2, 1);
  }
}

void DrawDifficultyLabel(int x, int y) {
  if (saveRecord.chapter < 3) return;
  const int top = TruncToInt(y - 1.5 * eventDim);
  const bool progressShown = saveRecord.items[30] > 0;
  if (GetOption(3, 1) > 0 && !IsRushOrMission()) {
    // The save keeps whatever it holds; the name is read for the running difficulty.
    std::snprintf(textBuffer, sizeof textBuffer, "%s", difficultyNames[GetDifficulty()]);
    DrawSpriteText(textBuffer, x - 6, progressShown ? top + 14 : top, 22, 17, 7, 31, 255, 255, 255, 2, 0);
  }
  if (!progressShown || IsRushOrMission()) return;
  DrawOutlinedCell(425, 44, 14, 22, x, top);
  int m = TownProgressCell();
  if (m < 0) {
    // Hidden for remainders 0 to 14 and shown for 15 to 29.
    if (ModInt(sFrame, 30) < 15) return;  // every stage reached: the cell blinks as cell 0
    m = 0;
  }
  // Cells are stacked 17 apart, so m from 0 to 4 reads rows starting at 46 to 114.
  DrawOutlinedCell(468, 46 + 17 * m, 30, 17, x + 60, top + 1);
}
