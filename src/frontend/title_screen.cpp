// The title: the drifting backdrop, the logo and the two characters sliding
// in, the pulsing prompt; a press fades to white and on to the start menu,
// and a title left idle goes back to the opening movie.
#include <algorithm>

#include "core/diagnostics.h"
#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/math_random.h"
#include "core/music.h"
#include "core/sound_effects.h"
#include "core/sprite_drawing.h"
#include "core/text_drawing.h"
#include "frontend/frontend.h"
#include "frontend/screen_draws.h"
#include "kit/kit.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

constexpr int kSlotPrompts = 84, kSlotGlow = 188, kSlotLogo = 189, kSlotBackdrop = 209;
constexpr int kKeyEnter = 28;
constexpr double kRestingScale = 1.15;

// A breathing scale eases back to rest by 0.002 a frame and stops there.
void BreatheOut(double& scale) {
  if (scale > kRestingScale) scale = std::max(scale - 0.002, kRestingScale);
  else if (scale < kRestingScale) scale = std::min(scale + 0.002, kRestingScale);
}

void StepBreathing() {
  static const int kPeriods[2] = {400, 310};
  for (int p = 0; p < 2; ++p) {
    if (frontEndClock % kPeriods[p] == 0) {
      titleCharacterScale[p][0] = 1.19;
      titleCharacterScale[p][1] = 1.11;
    }
  }
  for (auto& picture : titleCharacterScale) {
    for (double& scale : picture) {
      if (frontEndClock < 3) scale = kRestingScale;
      BreatheOut(scale);
    }
  }
}

void DrawCharacters() {
  const int alpha = std::min(6 * frontEndClock, 255);
  DrawCentredPicture(186, 0, 0, 730, 778, menuPanelSlide + 960, SineWave(40, frontEndClock, 0.02) + 390,
                     titleCharacterScale[0][0], titleCharacterScale[0][1], 0, 1, alpha);
  DrawCentredPicture(187, 0, 0, 491, 572, menuPanelSlide + 876.8, SineWave(50, frontEndClock, 0.024) + 390,
                     titleCharacterScale[1][0], titleCharacterScale[1][1], 0, 1, alpha);
}

void DrawPrompts() {
  DrawCentredPicture(kSlotPrompts, 276, 39, 452, 63, 336 - 0.9 * titleSlide, 608, 1.0, SQUARE_REQUEST, 0, 1, 200);
  int pressAlpha = TruncToInt(SineWave(100, sFrame, 4.6) + 150);
  if (titlePressState != 0) pressAlpha = sFrame % 3 != 0 ? 255 : 25;  // pressed: a flicker
  DrawCentredPicture(kSlotPrompts, 276, 105, 452, 48, 336 - 0.75 * titleSlide, 518, 1.0, SQUARE_REQUEST, 0, 1,
                     pressAlpha);
}

void DrawStartPrompt() {
  SetDrawColour(90, 203, 234, 1.63 - 0.00515 * SineWave(128, sFrame, 2.0));
  DrawCentredPicture(kSlotPrompts, 404, 212, 190, 27, 640, 540, 1.0, SQUARE_REQUEST, 0, 1,
                     TruncToInt(0.8 * std::min(12 * (menuTimer - 5), 255)));
}

bool StartIsPressed() {
  return quitFlag < 0 || IsActionHeld(ACTION_PAUSE) || IsActionHeld(ACTION_JUMP) ||
         IsKeyboardKeyDown(kKeyEnter) != 0;
}

}  // namespace

void DrawTitleBackdrop() {
  DrawScreenFill(FILL_BLACK, 255);
  // The swaying backdrops' cross-fade runs here too; the title's menu never
  // opens, so it only ever falls back to 0.
  backdropAlpha = std::clamp(backdropAlpha + (titleMenuState > 0 ? 18 : -18), 0, 255);
  DrawStretchedPicture(kSlotBackdrop, TruncToInt(SineWave(160, frontEndClock, 0.15) + 160),
                       TruncToInt(SineWave(90, frontEndClock, 0.08) + 90), 960, 540, 0, 0, 1280, 720,
                       255 - backdropAlpha);
}

void RunTitleScreen() {
  autoSave = 0;
  DrawTitleBackdrop();

  const bool outOfView = titlePressState > 0 || frontEndClock < 50;
  EaseMenuPanelSlide(outOfView);
  titleSlide += ((outOfView ? 40 : 0) - titleSlide) / (outOfView ? 4 : 7);

  DrawCentredPicture(kSlotGlow, 0, 0, 640, 360, 640, 360, 2.25, SQUARE_REQUEST, 0, 2,
                     TruncToInt((SineWave(1, frontEndClock, 0.9) + 2.5) * 115));
  DrawCentredPicture(kSlotLogo, 0, 0, 600, 407, 335 - titleSlide - 5, 220, 0.8 + 0.0005 * SineWave(50, sFrame, 1.83),
                     SQUARE_REQUEST, 0, 1, 255);
  DrawPrompts();
  StepBreathing();
  frontEndClock += 1;
  DrawCharacters();
  DrawFontText("BUILD Ver 0.8h3 Demo", 8, 700, 9, 0, 175, 175, 225, 0);

  // Idle (a press's first 44 frames included): back to the opening movie.
  if (titlePressState <= 0 && frontEndClock > 1500) {
    const int d = 5 * (frontEndClock - 1500);
    const bool leaving = d > 450;
    if (leaving) SetGameMode(GAME_MODE_MOVIE);
    DrawScreenFill(FILL_WHITE, std::min(d, 255));
    // The movie's first frame belongs to the movie: no press is taken for it.
    if (leaving) return;
  }

  if (titlePressState < 0) {
    titlePressState -= 1;
    if (titlePressState <= -45) titlePressState = 1;
  } else if (titlePressState > 0) {
    titlePressState += 10;
    DrawScreenFill(FILL_WHITE, std::min(titlePressState, 255));
    if (titlePressState > 355) {
      SetGameMode(GAME_MODE_START_MENU);
      // These land in the start menu, whose clock starts at 0 anyway.
      titlePressState = 355;
      frontEndClock = 0;
    }
    return;
  }

  if (titlePressState <= 0) {
    menuTimer = std::min(menuTimer + 1, 99999);
    if (menuTimer == 45 && currentBgm != 88) PlayMusic(88);
    if (menuTimer == 2) ReadSysFile();
    if (modeTimer > 30 && menuTimer > 2) DrawStartPrompt();
  }

  if (titlePressState == 0 && StartIsPressed()) {
    titlePressState = -1;
    PlaySoundEffect(232, 1.0);
    inputCooldown = 14;
    menuTimer = 5;
    // The restart after a display change goes straight on to the fade.
    if (quitFlag < 0) {
      titlePressState = 1;
      modeTimer = 1000;
      quitFlag = 0;
    }
  }

  const int fadeIn = 255 - 3 * (modeTimer - 40);
  if (fadeIn > 0) DrawScreenFill(FILL_WHITE, fadeIn);
}
