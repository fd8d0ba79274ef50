// The style meter of the heroine's fighting: the rank grade with its
// progress bar, animated icon, popping letter and the running combo; the
// best-combo card that slides in when a boss fight starts; and the small
// panel with the HP of the last enemy she hit.
#include <algorithm>
#include <cstdio>

#include "core/diagnostics.h"
#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "core/text_drawing.h"
#include "entities/entities.h"
#include "entities/hits.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/bar_draws.h"
#include "hud/hud.h"
#include "hud/hud_draws.h"
#include "resources/save_files.h"
#include "resources/settings_file.h"

namespace {

constexpr int kSheet = 8;

struct Grade {
  const char* letter;
  BarColour colour;
};
constexpr Grade kGrades[9] = {
    {"E", {192, 85, 152}},  {"D", {210, 67, 77}},   {"C", {75, 68, 141}},
    {"B", {80, 210, 133}},  {"A", {255, 235, 130}}, {"S", {255, 161, 157}},
    {"SS", {243, 98, 92}},  {"SSS", {255, 60, 52}}, {"MAX", {255, 255, 255}},
};

// A part of slot 8 stretched at (x, y), in colour c at blend and alpha.
void DrawSheetPart(int sx, int sy, int sw, int sh, double x, double y, double w, double h, BarColour c, int blend,
                   int alpha) {
  SetBarColour(c, 1.0);
  DrawSlotStretched(kSheet, sx, sy, sw, sh, x, y, w, h, blend, alpha, 1);
}

void SetTextOutline(BarColour c, double brightness) {
  SetSpriteTextOutlineColour(TruncToInt(c.r), TruncToInt(c.g), TruncToInt(c.b), brightness);
}

// The HP of the last enemy hit, fading in while the hit is fresh. The slot
// may have been freed or refilled since: it is read through the checked
// view, and a maximum of 0 or less fills nothing.
void DrawEnemyPanel() {
  const EntityRecord& foe = EntityView(enemyPanelEntity);
  const bool standing = foe.defeat <= 0;
  enemyPanelAlpha += enemyPanelTimer > 0 && standing ? 0.1 : -0.15;
  if (enemyPanelTimer > 0) enemyPanelTimer -= 1;
  enemyPanelAlpha = std::clamp(enemyPanelAlpha, 0.0, 1.0);
  const bool rush = bossRushActive > 0;
  const int x = rush ? TruncToInt(6.4 - shiftHud) : TruncToInt(shiftHud + 953.6);
  const int y = rush ? 644 : 656;
  const double a = enemyPanelAlpha;
  DrawSheetPart(1147, 57, 79, 24, x, y, 158, 48, kWhite, 1, TruncToInt(255 * a));
  DrawSheetPart(1128, 83, 73, 9, x + 6, y + 24, 146, 18, kWhite, 1, TruncToInt(127 * a));
  if (!standing || foe.maxHp <= 0) return;
  const int trail = BarFill(foe.hpTrail, 73, foe.maxHp);
  const int hp = BarFill(foe.hp, 73, foe.maxHp);
  const BarColour red{255, 0, 0}, green{0, 255, 0};
  DrawSheetPart(1128, 83, trail, 9, x + 6, y + 24, 2 * trail, 18, red, 1, TruncToInt(222 * a));
  DrawSheetPart(1128, 83, trail, 9, x + 6, y + 24, 2 * trail, 18, red, 2,
                TruncToInt((TriangleWave(sFrame, 1.7) / 2 + 42) * a));
  DrawSheetPart(1128, 83, hp, 9, x + 6, y + 24, 2 * hp, 18, green, 1, TruncToInt(255 * a));
  DrawSheetPart(1128, 83, hp, 9, x + 6, y + 24, 2 * hp, 18, green, 2,
                TruncToInt(std::min(255, 30 * comboHitFlash) * a));
}

// The card eases toward its place while its timer runs, else off screen.
void SlideComboCard() {
  int target = 2240;
  if (comboHideTimer > 0) {
    comboHideTimer -= 1;
    target = 1280 - 2 * 148;
  }
  comboCardX += (target - comboCardX) / 6;
}

void DrawComboCard(const char* letter, const Grade& grade) {
  const double k = sFrame % 3 == 0 ? 0.66 : 1.0;
  const int o = bossRushActive > 0 ? 320 : 0;
  DrawSheetPart(830, 58, 122, 30, comboCardX, 120, 244, 60, kWhite, 1, 255);
  SetTextOutline(grade.colour, 0.75);
  SetSpriteTextBlend(1, TruncToInt(255 * k));
  DrawSpriteText(letter, comboCardX - 342 + o, 110 + o, 80, 64, 38, 32, 255, 255, 255, 3, 0);
  if (bestCombo >= 999) UnlockAchievement(62);
  char number[16], shown[16];
  std::snprintf(number, sizeof number, "%d", bestCombo);
  std::snprintf(shown, sizeof shown, "%4s", number);
  SetSpriteTextBlend(1, TruncToInt(255 * k));
  DrawSpriteText(shown, comboCardX + 166, 149, 28, 20, 7, 32, 255, 255, 255, 2, 1);
}

// The pop of the letter and its sound when the grade moves; a change while
// the letter still pops is taken in silently.
void FollowGrade(int grade) {
  if (grade != comboRankShown && rankLetterPop <= 1) {
    rankLetterPop = 2.6;
    if (eventId <= 0) {
      if (grade > comboRankShown) PlaySoundEffect(69, 1.0);
      else PlaySoundEffect(70, 2.85);
    }
  }
  comboRankShown = grade;
  if (rankLetterPop > 1) rankLetterPop -= 0.27;
  if (rankLetterPop < 1) rankLetterPop = 1;
}

// A hop of the wave through the grade's speed: only the upward half shows.
int Hop(int grade, int clock) {
  const int bob = TruncToInt(SineWave(10, 3 * grade + 7, clock));
  return bob < 1 ? bob : 0;
}

void DrawMeter(const EntityRecord& h, int grade) {
  const Grade& g = kGrades[grade];
  const bool rush = bossRushActive > 0;
  const int x0 = rush ? 32 : 1280 - 2 * 145;
  int y0 = TruncToInt(hudBarStackY + 52 - 2.5 * eventDim - 3.5 * comboHitFlash);
  if (rush) y0 -= 28;
  if (comboHitFlash > 0) comboHitFlash -= 1;
  const double f = h.noticeLevel;
  const int full = TruncToInt(255 * f);

  // The icon's cells go 0, 1, 2, 1, quicker with the grade.
  int c = TruncToInt((0.03 * grade + 0.11) * frame) % 4;
  if (c == 3) c = 1;
  const int r = grade == 0 ? 0 : grade <= 2 ? 1 : grade <= 4 ? 2 : grade <= 7 ? 3 : 4;
  DrawSheetPart(1600 + 39 * c, 48 + 21 * r, 39, 21, x0, y0 + 4, 78, 42, kWhite, 1, full);

  if (h.rankMax > 0) {
    const double step = std::max(1.0, h.rankMax / 9);
    const int p = std::max(0, TruncToInt(130 * h.rankGauge / step) % 130);
    DrawSheetPart(1599, 0, p, 4, x0, y0 + 50, 2 * p, 12, g.colour, 1, full);
    DrawSheetPart(1599, 0, p, 4, x0, y0 + 50, 2 * p, 12, g.colour, 2,
                  TruncToInt((TriangleWave(sFrame, 1 + 0.15 * grade) * 0.5 + 50) * f));

    char shown[16];
    std::snprintf(shown, sizeof shown, rush ? "%s" : "%5s", g.letter);
    const double q = rankLetterPop;
    const double b = rush ? 213.6 * q + 236 : 0;
    const double lx = x0 - 178 - 172 * (q - 1) + b, ly = y0 + 30 - 43 * (q - 1);
    SetTextOutline(g.colour, 0.5);
    SetSpriteTextBlend(1, full);
    DrawSpriteText(shown, lx, ly, 43 * q, 33 * q, 38, 32, 255, 255, 255, 2, 1);
    if (sFrame % (11 - grade) == 0) {
      SetSpriteTextBlend(2, TruncToInt(40 * f));
      SetTextOutline(g.colour, 1.0);
      DrawSpriteText(shown, lx, ly, 43 * q, 33 * q, 38, 32, 255, 255, 255, 2, 1);
    }

    const int bob = Hop(grade, sFrame + 50);
    char number[16];
    std::snprintf(number, sizeof number, "%d", h.combo);
    std::snprintf(shown, sizeof shown, "%4s", number);
    SetSpriteTextBlend(1, full);
    DrawSpriteText(shown, x0 + 70, y0 + 20 + bob, 28, 23, 38, 32, 255, 255, 255, 1, 1);
    if (sFrame % (10 - grade) == 0) {
      const int cr = TruncToInt(g.colour.r), cg = TruncToInt(g.colour.g), cb = TruncToInt(g.colour.b);
      SetSpriteTextBlend(11, full);
      DrawSpriteText(shown, x0 + 70, y0 + 20 + bob, 28, 23, 38, 32, cr, cg, cb, 0, 1);
      SetSpriteTextBlend(2, TruncToInt(84 * f));
      DrawSpriteText(shown, x0 + 70, y0 + 20 + bob, 28, 23, 38, 32, cr, cg, cb, 0, 1);
    }
  }

  DrawSheetPart(1599, 28, 130, 10, x0, y0 + 46, 260, 20, kWhite, 1, full);
  for (int n = 0; n < 5; ++n) {
    DrawSheetPart(1661 + 15 * n, 13, 15, 15, x0 + 174 + 15 * n, y0 + 28 + Hop(grade, sFrame - 50 * n), 15, 15,
                  kWhite, 1, full);
  }
}

}  // namespace

void DrawComboMeter(int slot, int mode) {
  EntityRecord* heroine = EntityPtr(slot);
  if (!heroine) return;
  EntityRecord& h = *heroine;
  if (mode == 1) DrawEnemyPanel();
  if (mode == 0) SlideComboCard();
  if (CountMagicTypes(-1) < 2 || saveRecord.items[8] <= 0) return;
  if (conversationId > 0 && bossBattle > 0) return;
  bestCombo = std::max(bestCombo, h.combo);
  const int grade = GetRankGrade();
  if (mode == 0) {
    if (roomResetTime < 60) return;
    char letter[16];
    std::snprintf(letter, sizeof letter, bossRushActive > 0 ? "%s" : "%5s", kGrades[grade].letter);
    DrawComboCard(letter, kGrades[grade]);
    return;
  }
  FollowGrade(grade);
  h.noticeLevel += h.hp > 0 ? (h.rankGauge > 0 ? 0.1 : -0.15) : -0.04;
  h.noticeLevel = std::clamp(h.noticeLevel, 0.0, 1.0);
  // A dead heroine's gauge stays below its maximum and never below 0.
  if (h.hp <= 0) h.rankGauge = std::max(0.0, std::min(h.rankGauge, h.rankMax - 1));
  if (GetOption(3, 3) != 0) return;
  DrawMeter(h, grade);
}
