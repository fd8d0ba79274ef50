// The pause screen: PAUSE holds the world and lays a blurred, tinted still of
// the last frame behind seven tabs (status, map, items, badges, roster, to-do,
// system); the highlighted tab's page slides in on the right and four of them
// can be entered. In boss rush the same press shows only a "PAUSED" card.
//
// Two clocks: UpdatePauseMenu runs every logic sub-step (opening, closing and
// the tab list's keys), DrawPauseScreen every drawn frame (the slide and every
// animation key on pauseSlide, which only the draw moves).
#include <algorithm>
#include <cmath>

#include "core/diagnostics.h"
#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/music.h"
#include "core/sound_effects.h"
#include "core/startup.h"
#include "core/sprite_drawing.h"
#include "core/text_drawing.h"
#include "entities/entities.h"
#include "entities/player_input.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "hud/hud_draws.h"
#include "resources/graphic_slots.h"
#include "resources/text_tables.h"

namespace {

constexpr int kTabs = 7;
constexpr int kPanels = 4;
constexpr int kTabRowY[kTabs] = {197, 262, 327, 392, 456, 522, 588};

bool IsEnterable(int tab) { return tab == 1 || tab == 2 || tab == 3 || tab == 6; }
bool IsBossRushCard() { return playMode == 2 || playMode == 3; }
bool Pressed(int action) { return IsActionDown(0, action, 1); }
bool Held(int action) { return IsActionDown(0, action, 0); }

// The highlighted tab, kept inside the seven (a debug write could move it out).
int Selected() { return std::clamp(pauseSelected, 0, kTabs - 1); }

void MoveTabCursor(int step) {
  pauseSelected += step;
  pauseHintFade = 0;
  PlaySoundEffect(10, 1.0);
}

// The heroine's maxima follow her badges and items on every sub-step, so an
// HP badge taken off lowers her HP at once.
void RefreshHeroineMaxima() {
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  heroine.maxHp = GetPlayerMaxHp();
  heroine.maxMp = GetPlayerMaxMp();
  heroine.hp = std::min(heroine.hp, heroine.maxHp);
  heroine.hpTrail = std::min(heroine.hpTrail, heroine.maxHp);
}

// JUMP on the tab list: the first press takes the tab's sub-choice (entered
// by UpdatePauseTab on the next draw). Only a press that did something is
// consumed; any other reaches the entered page below.
void ConfirmTab() {
  if (!Pressed(ACTION_JUMP) || inputCooldown >= 1) return;
  const int t = Selected();
  if (!IsEnterable(t)) return;
  if (pauseTab < 0) {
    pauseTab = pauseTabMemory[t];
  } else if (pauseS < 0) {
    pauseS = t;
  } else {
    return;
  }
  inputLatches[0][ACTION_JUMP] = 0;
  pauseHintFade = 0;
  inputCooldown = 14;
}

// SHOOT leaves an entered page (the system page leaves by itself while it is
// drawn, which leaves its sub-choice to be dropped here on the next step).
void CancelInTabs() {
  if (inputCooldown >= 1 || !Pressed(ACTION_SHOOT)) return;
  if (pauseS >= 0 && pauseS != 6) {
    inputLatches[0][ACTION_SHOOT] = 0;
    pauseHintFade = 0;
    inputCooldown = 12;
    pauseTab = -1;
    pauseS = -1;
  } else if (pauseS < 0 && pauseTab >= 0) {
    inputLatches[0][ACTION_SHOOT] = 0;
    inputCooldown = 12;
    pauseHintFade = 0;
    pauseTab = -1;
  }
}

void InsideEnteredPage() {
  if (pauseS < 0 || inputCooldown >= 1) return;
  if (Pressed(ACTION_JUMP)) {
    inputLatches[0][ACTION_JUMP] = 0;
    if (pauseS == 3 && bossBattle == 0) {
      ToggleBadgeUnderCursor();
    } else {
      inputCooldown = 14;
      PlaySoundEffect(226, 0.9);
    }
  }
  if (pauseS != 1 || inputCooldown >= 1) return;
  const int step = Held(ACTION_LEFT) ? -1 : Held(ACTION_RIGHT) ? 1 : 0;
  if (step == 0 || viewMap + step < 0 || viewMap + step > 9) return;
  inputCooldown = 8;
  viewMap += step;
  PlaySoundEffect(10, 1.0);
  mapReveal = 0;  // the map page fades the new area in
}

void TabListInput() {
  ConfirmTab();
  const bool onTabList = pauseS < 0 && pauseTab < 0;
  if (Pressed(ACTION_UP) && pauseSelected > 0 && onTabList) {
    inputLatches[0][ACTION_UP] = 0;
    MoveTabCursor(-1);
  }
  if (Pressed(ACTION_DOWN) && pauseSelected < 6 && onTabList) {
    inputLatches[0][ACTION_DOWN] = 0;
    MoveTabCursor(1);
  }
  CancelInTabs();
  if (pauseTab >= 0 && pauseS < 0) {
    if (Held(ACTION_LEFT)) {
      pauseTab = std::max(0, pauseTab - 1);
      inputCooldown = 8;
    }
    if (Held(ACTION_RIGHT)) {
      pauseTab += 1;
      inputCooldown = 8;
    }
  }
  InsideEnteredPage();
}

void CloseRequest() {
  if (!(Pressed(ACTION_PAUSE) || (Pressed(ACTION_SHOOT) && pauseTab < 0 && pauseS < 0))) return;
  inputLatches[0][ACTION_PAUSE] = 0;
  if (pauseExit == 0 && pauseS == -1 && pauseSlide >= 62) pauseExit = 1;
}

// One animation step of the slide; the backdrop is captured on the step that
// lands exactly on 16 (whole steps up to 60 keep it exact).
void StepSlide() {
  if (pauseExit > 0) {
    pauseSlide -= 1.5;
    if (pauseSlide > 60 && pauseSlide < 65) pauseSlide -= 0.75;
    return;
  }
  if (pauseSlide < 92) pauseSlide += 1;
  if (pauseSlide == 16) CaptureBlurredScreen(275);
  if (pauseSlide > 60 && pauseSlide < 65) pauseSlide += 0.5;
}

void DrawFullScreenBlack(int alpha) {
  SetDrawColour(255, 255, 255, 1.0);
  DrawSlotStretched(1, 64, 0, 16, 16, -2, -2, 1284, 724, 1, alpha, 1);
}

void DrawBackdrop(int alpha) {
  if (alpha < 1 || missionCleared != 0) return;
  SetDrawColour(106, 144, 255, pauseDim * 0.65);
  DrawSlotStretched(SLOT_BLURRED_CAPTURE, 0, 0, screenWidth, screenHeight, 0, 0, 1280, 720, 1, alpha, 0);
}

// The boss-rush card: the only thing drawn there, with ITEM + BOOST back to the title.
void DrawBossRushCard(int backdropAlpha) {
  const int r = TruncToInt(106 + SineWave(50, sFrame, 4.4));
  const int g = TruncToInt(144 + SineWave(40, sFrame, 5.4));
  const int b = TruncToInt(255 + SineWave(60, sFrame, 3.4));
  const int alpha = TruncToInt(SineWave(40, sFrame, 2.4) + backdropAlpha);
  SetSpriteTextBlend(2, alpha);
  DrawSpriteText("PAUSED", 545.6, 328, 46, 29, 170, TEXT_BUFFER_BYTES, r, g, b, 1, 0);
  SetBlendMode(2, alpha);
  DrawFontText("[ *: + *5 :  MAIN MENU ]", 476, 392, 4, 30, b, r, g, 0);
  SetBlendMode(1, 255);
  if (Held(ACTION_MENU) && Held(ACTION_BOOST)) SetGameMode(GAME_MODE_TITLE);
}

void DrawRing(int slot, int width, double scale, double degrees, int alpha) {
  SetDrawColour(255, 255, 255, pauseDim);
  DrawSlotCentred(slot, 0, 0, width, 720, 0, 0, scale, SQUARE_REQUEST, DegToRad(degrees), 0, 1, alpha, 0);
}

void DrawColumn() {
  const int f = std::min(63, TruncToInt(pauseSlide));
  const int sx = 288 * (f % 8), sy = 720 * (f / 8);
  for (int pass = 0; pass < 2; ++pass) {
    SetDrawColour(roomMapColour[0], roomMapColour[1], roomMapColour[2], pauseDim);
    DrawSlotStretched(115, sx, sy, 288, 720, 0, 0, 288, 720, pass == 0 ? 1 : 2, pass == 0 ? 255 : 128, 0);
  }
}

void EasePages() {
  const int selected = Selected();
  for (int t = 0; t < kTabs; ++t) {
    UpdatePauseTab(t);
    for (int w = 0; w < kPanels; ++w) {
      int& x = pausePageX[t][w];
      const int target = t == selected && w == pauseTabMemory[t] && pauseExit <= 0 ? 300 : 1408;
      x += TruncToInt((target - x) * 2.0 / 17);
      if (pauseSlide <= 5) x = 1408;
      DrawPausePage(t, w);
    }
  }
}

void DrawTabIcon(int slot, int perRow, int f, int rowY) {
  if (f < 0 || f > 30) return;
  SetDrawColour(255, 255, 255, 1.0);
  DrawSlotStretched(slot, 135 * (f % perRow), 80 * (f / perRow), 135, 80, 120, rowY + 33, 135, 80, 1, 255, 0);
}

void DrawTabs() {
  const int sel = Selected();
  const int glow = pauseS >= 0 ? 255 : TruncToInt(TriangleWave(sFrame, 1.5) * (pauseSlide - 64) * 0.075);
  SetDrawColour(255, 255, 255, 1.0);
  DrawSlotStretched(119, 0, 105 * sel, 161, 105, 118, kTabRowY[sel], 161, 105, 2, glow, 0);
  if (pauseSlide > 91) {
    for (int t = 0; t < kTabs; ++t) {
      int& f = pauseTabFrame[t];
      if (t == sel) {
        if (f < 19) f += 1;
      } else {
        f = std::max(-1, f - 1);
      }
      DrawTabIcon(120, 5, f, kTabRowY[t]);
    }
    return;
  }
  if (pauseExit > 0) {
    pauseOpenFrame = std::max(0, pauseOpenFrame - 2);
  } else if (pauseSlide > 33) {
    pauseOpenFrame = std::min(30, pauseOpenFrame + 1);
    pauseTabFrame[sel] = pauseOpenFrame;
  }
  for (int t = 0; t < kTabs; ++t) {
    if (t != sel) pauseTabFrame[t] = 0;
  }
  DrawTabIcon(121, 8, pauseOpenFrame, kTabRowY[sel]);
}

void DrawMascot() {
  const int f = 14 - TruncToInt(sFrame * 0.6) % 15;
  const int v = pauseSlide > 20 ? std::min(255, TruncToInt((pauseSlide - 20) * 20)) : 0;
  int bob = TruncToInt(SineWave(24, sFrame, 4.94));
  if (bob < 0) bob = TruncToInt(bob * -0.9);
  const double y = 73.6 + 1.33 * bob, high = 1.95 - 0.02 * bob;
  SetDrawColour(255, 255, 255, pauseDim);
  DrawSlotCentred(83, 64 * f, 0, 64, 64, 83, y + 3, 1.95, high, 0, 0, 1, TruncToInt(v * 5.0 / 11), 0);
  SetDrawColour(255, 255, 255, pauseDim);
  DrawSlotCentred(83, 64 * f, 0, 64, 64, 80, y, 1.95, high, 0, 0, 1, v, 0);
}

// The dim under the question box, and the fade to black of RETURN TO TITLE,
// which leaves play for the logos once it passes 360 (it steps by 4 from 1,
// so it never lands on 360 itself).
void DrawShadeAndReturnFade() {
  if (questionBox.id >= 1 || returnToTitleFade >= 1) {
    DrawFullScreenBlack(TruncToInt(std::min(1.0, questionBox.scale) * 230));
  }
  if (returnToTitleFade < 1) return;
  const int old = returnToTitleFade;
  returnToTitleFade += 4;
  DrawFullScreenBlack(old >= 252 ? 255 : returnToTitleFade);
  if (returnToTitleFade >= 360) SetGameMode(GAME_MODE_LOGOS);
}

void DrawFooterHint() {
  const int fade = std::min(255, TruncToInt(pauseHintFade * 2.67)) - 255;
  const int x = 364 + TruncToInt(fade * fade * 0.003);
  const int row = (pauseS >= 0 ? 80 : 73) + Selected();
  SetBlendMode(1, pauseHintFade);
  SetButtonIconBlend(1, pauseHintFade);
  SetButtonIconOffset(7, -5, -0.05);
  DrawFontText(sysTexts[row], x, 656, 5, 30, 255, 255, 255, -102);
  ResetButtonIconOffset();
  SetButtonIconBlend(-1, 0);
  SetBlendMode(1, 255);
}

}  // namespace

void UpdatePauseMenu() {
  if (remapAction > 0 || conversationId > 0) return;
  RefreshHeroineMaxima();
  if (pauseExit < 0) pauseExit = std::min(0, pauseExit + 20);
  if (noBgm < 1 && worldHeld > 0 && roomChangeTimer < 1) {
    if (pauseState >= 0 && pauseState < 300) pauseState += 333;
    if (pauseState >= 300) pauseState = -1;
  }
  if (pauseState >= 0) return;
  if (pauseExit > 0) {
    pauseState += 4;
    // Closed here; the keys below still run on this step, so a PAUSE press
    // that lands now is the screen's and cannot open it again at once.
    if (pauseState >= 0 || pauseSlide <= 0) {
      pauseState = 0;
      pauseExit = -255;
      worldHeld = 0;
    }
  } else {
    pauseState = std::max(-255, pauseState - 16);
  }
  if (!IsBossRushCard()) TabListInput();
  CloseRequest();
}

void UpdatePauseTab(int t) {
  if (t != Selected()) return;
  if (pauseTab > 0) pauseTab = 0;
  if (pauseTab >= 0) {
    pauseTabMemory[t] = pauseTab;
    pauseS = t;
    pauseTab = 0;
  }
}

void DrawPauseScreen() {
  pauseHintFade = std::min(255, pauseHintFade + 8);
  const int steps = IsBossRushCard() ? 12 : 1;
  const double dimStep = pauseS < 0 && pauseTab < 0 ? 0.1 : -0.1;
  pauseDim = std::clamp(pauseDim + dimStep, 0.25, 1.0);
  for (int i = 0; i < steps; ++i) StepSlide();

  const int backdropAlpha = std::min(255, TruncToInt((pauseSlide - 20) * 25));
  DrawBackdrop(backdropAlpha);
  if (IsBossRushCard()) {
    if (missionCleared == 0) DrawBossRushCard(backdropAlpha);
    return;
  }
  const double s = std::clamp(pauseSlide * 0.09 - 0.4, 0.0, 1.0);
  DrawRing(116, 512, s, sFrame * 3.0, TruncToInt(s * 255));
  DrawColumn();
  EasePages();
  DrawTabs();
  const double s2 = std::clamp(pauseSlide * 0.09 - 0.7, 0.0, 1.0);
  if (s2 > 0) DrawRing(117, 576, s2, sFrame * 2.5, std::min(255, TruncToInt(s2 * 1.15 * 255)));
  DrawMascot();
  DrawShadeAndReturnFade();
}

void DrawPausePage(int t, int w) {
  DrawFooterHint();
  if (t < 0 || t >= kTabs || w < 0 || w >= kPanels) return;
  const int a = pausePageX[t][w];
  if (a > 1536) return;
  if (t == 0 && w <= 1) DrawStatusPage(TruncToInt(a + 120.32), 224);
  if (t == 1) DrawMapPage(a);
  if (w != 0) return;
  switch (t) {
    case 2: DrawItemsPage(a + 448, 352); break;
    case 3: DrawBadgesPage(a + 448, 256); break;
    case 4: DrawRosterPage(a + 448, 256); break;
    case 5: DrawTodoPage(a + 128, 64); break;
    case 6: DrawSystemPage(a + 128, 64); break;
    default: break;
  }
}
