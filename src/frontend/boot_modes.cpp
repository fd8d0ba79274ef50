// The boot modes: the language choice at every start, the logos, the loading
// screen and the opening movie.
#include "frontend/frontend.h"

#include <algorithm>

#include "core/diagnostics.h"
#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "core/sprite_drawing.h"
#include "core/startup.h"
#include "frontend/screen_draws.h"
#include "hud/hud.h"
#include "kit/kit.h"
#include "resources/resources.h"
#include "resources/settings_file.h"
#include "resources/text_tables.h"

// Four boot screens, each drawing and stepping itself from modeTimer and handing over through
// SetGameMode. The language choice leads to loading, loading to modeAfterLoading (the movie) and
// the movie to the title, while the logos go to the title once it has been seen and to loading
// otherwise. The language choice loads the sounds and then the chosen language's texts, and the
// loading screen loads both again along with the pictures, one slot a pass.
int languageCursor = 0;
int modeAfterLoading = GAME_MODE_MOVIE;
int loadIndex = 0;
unsigned char realtimeFileLoad = 0;
int movieHandle = 0;
int moviePlays = 0;
int movieAlpha = 0;
int movieEnd = 0;

namespace {

constexpr int kSoundCursor = 224, kSoundLanguageChosen = 225;
constexpr int kSlotLogos = 27, kSlotLanguage = 77, kSlotLoadingFigure = 83,
              kSlotLoadingLetters = 84, kSlotLoadingBackdrop = 85;

void DrawWhiteFill(int alpha) { DrawScreenFill(FILL_WHITE, alpha); }

// A centred draw of a source rectangle at scale, alpha blended.
void DrawCentred(int slot, int srcX, int srcY, int width, int height, double x, double y, double scale, int alpha) {
  DrawCentredPicture(slot, srcX, srcY, width, height, x, y, scale, SQUARE_REQUEST, 0, 1, alpha);
}

// Tells whether the button is down, not newly pressed, so callers need inputCooldown to stop one
// hold from acting on every frame.
bool Held(int action) { return IsActionHeld(action); }
}  // namespace

// A press taken by the screen clears its latch, so the title that follows
// does not take the same press while the button is still held.
bool TakeActionPress(int action) {
  if (!IsActionDown(0, action, 1)) return false;
  inputLatches[0][action] = 0;
  return true;
}

void RunLanguageChoice() {
  modeTimer += 1;
  if (modeTimer == 2) {
    languageCursor = 0;
    LoadSoundEffects();
    ReadConfig(0);
  }
  SelectSpriteSource(352, 0, 1280, 720, kSlotLanguage);
  StageSprite(0, 0, 1280, 720, 0, 0, 1, std::min(7 * modeTimer - 50, 255), 0, 1);
  DrawStagedSprite(1, 1);

  if (languageCursor < 0) languageCursor = 1;
  if (languageCursor > 1) languageCursor = 0;
  // Each action sets 14; by this countdown alone, a held button acts again on the 15th frame
  // after.
  if (inputCooldown > 0) {
    inputCooldown -= 1;
  } else {
    if (Held(ACTION_DOWN)) {
      languageCursor += 1;
      inputCooldown = 14;
      PlaySoundEffect(kSoundCursor, 1.0);
    }
    if (Held(ACTION_UP)) {
      languageCursor -= 1;
      inputCooldown = 14;
      PlaySoundEffect(kSoundCursor, 1.0);
    }
    if (Held(ACTION_JUMP)) {
      inputCooldown = 14;
      // A cursor that UP or DOWN moved out of range on this very frame picks
      // nothing: the language stays as it was.
      if (languageCursor == 0) language = LANGUAGE_CHINESE;
      if (languageCursor == 1) language = LANGUAGE_JAPANESE;
      // The language must be assigned before this call, because the tables loaded are those of the
      // language in force.
      LoadTextAssets();
      LoadResources(1);
      SetGameMode(GAME_MODE_LOADING);
      PlaySoundEffect(kSoundLanguageChosen, 1.0);
    }
  }
  // The cursor may have left 0..1 on this frame; the pictures take the entry
  // it wraps to, as the next frame will.
  const int shown = languageCursor < 0 ? 1 : languageCursor > 1 ? 0 : languageCursor;
  // The fade-in reaches its cap of 200 at count 50. The chosen entry then swings by 55 around it,
  // peaking at 255, while the other rests at 50.
  const int entryAlpha = std::min(5 * modeTimer - 50, 200);
  for (int i = 0; i < 2; ++i) {
    const int alpha = i == shown ? entryAlpha + TruncToInt(SineWave(55, modeTimer, 2.55)) : entryAlpha / 4;
    DrawCentred(kSlotLanguage, 0, 80 * i, 352, 80, 512, 255 + 90 * i, 1.0, alpha);
  }
  DrawCentred(kSlotLanguage, 0, 380 + 75 * shown, 352, 75, 920.96, 362, 0.9, 4 * modeTimer - 50);
}

void RunLogoScreen() {
  modeTimer += sFrame % 2 + 1;
  // Holding the button speeds the logos up instead of skipping them: a logo's span of 400 passes
  // in about ten frames.
  if (Held(ACTION_JUMP)) modeTimer += 40;
  const int t = modeTimer;
  if (t <= 55) return;
  for (int i = 0; i < 3; ++i) {
    // Logo i starts at 55 + 400 * i. The first is full at 140, starts to fade after 300 and is
    // gone at 385, before the second begins at 455.
    const int base = t - (55 + 400 * i);
    if (base > 0) DrawWhiteFill(std::min(12 * base, 255));
    int logoAlpha = std::clamp(3 * base, 0, 255);
    // Left unclamped on purpose of the test below: the falling value doubles as a clock, and the
    // last logo passes -720 at count 1426.
    if (t > 300 + 400 * i) logoAlpha = 255 - 3 * (t - 300 - 400 * i);
    if (i == 2 && logoAlpha < -720) {
      SetGameMode(titleSeen ? GAME_MODE_TITLE : GAME_MODE_LOADING);
      logoAlpha = 0;
      if (Held(ACTION_JUMP)) inputCooldown = 42;
    }
    DrawCentred(kSlotLogos, 0, 352 * i, 658, 352, 640, 360, 1.0, logoAlpha);
  }
}

void RunLoadingScreen() {
  const int t = modeTimer;
  if (t == 1) loadIndex = 0;
  DrawWhiteFill(255);
  int brightness = t > 10 ? std::clamp(15 * (t - 10), 0, 255) : 0;
  // Counts above 10000 are the closing fade: brightness reaches 0 at 10051, before the mode
  // changes after 10060.
  if (t > 10000) brightness = std::max(0, brightness - 5 * (t - 10000));

  SelectSpriteSource(0, 0, 1280, 720, kSlotLoadingBackdrop);
  StageSprite(0, 0, 1280, 720, 0, 0, 1, brightness, 0, 1);
  DrawStagedSprite(1, 1);

  const int cell = TruncToInt(sFrame * 0.6) % 15;
  SelectSpriteSource(64 * (14 - cell), 0, 64, 64, kSlotLoadingFigure);
  StageSprite(1178.5, 594, 80, 80, 0, 0, 1, brightness / 3, 0, 1);
  DrawStagedSprite(1, 1);
  if (t == 70) MarkDeferredGraphics();
  if (t > 70) {
    // The figure fills from the bottom as the pictures load.
    const int h = std::clamp(64 - 64 * loadIndex / 222, 0, 64);
    // At loadIndex 111, h is 32, so the lower half of the cell is drawn. The factor 1.25 scales
    // the 64-pixel cell to 80, matching the dim figure beneath.
    SelectSpriteSource(64 * (14 - cell), h, 64, 64 - h, kSlotLoadingFigure);
    StageSprite(1178.5, 594 + 1.25 * h, 80, 1.25 * (64 - h), 0, 0, 1, brightness, 0, 1);
    DrawStagedSprite(1, 1);
  }

  for (int i = 0; i < 10; ++i) {
    const int wave = TruncToInt(SineWave(14, sFrame + 3 * i, 5.0));
    // Only the negative half of the wave is kept, so letters hop up from their line and never sink
    // below it.
    const int hop = wave < 0 ? wave : 0;
    const double* colour = rainbowTable[TruncToInt(77 * i + 5.5 * passCounter) % 700];
    for (int pass = 0; pass < 2; ++pass) {
      SetDrawColour(TruncToInt(colour[0]), TruncToInt(colour[1]), TruncToInt(colour[2]), 1.0);
      SelectSpriteSource(30 * i, 0, 30, 30, kSlotLoadingLetters);
      StageSprite(890 + 30 * i, 650 + hop, 1.0, SQUARE_REQUEST, 0, 0, pass == 0 ? 1 : 2,
                  pass == 0 ? brightness / 2 : brightness / 4, 0, 1);
      DrawStagedSprite(1, 0);
    }
  }

  if (t == 70) {
    LoadSoundEffects();
    LoadTextAssets();
  }
  if (t >= 70) {
    // The index runs on past the last slot, so its bound must be tested before the slot's state is
    // read.
    if (realtimeFileLoad == 0 && loadIndex < GRAPHIC_SLOTS && graphicSlotState[loadIndex] == SLOT_NOT_LOADED) {
      requestedGraphicSlot = loadIndex;
      LoadResources(0);
    }
    loadIndex += 1;
  }
  // Once the index reaches 289 the timer leaps ahead by 900 a pass. The cap at 10000 keeps a leap
  // from skipping the closing fade.
  if (loadIndex > 288.6 && modeTimer < 10000) modeTimer = std::min(modeTimer + 900, 10000);
  if (modeTimer > 10060) {
    ApplyAlwaysRun();
    SetGameMode(modeAfterLoading);
  }
}

void RunOpeningMovie() {
  const int t = modeTimer;
  if (t == 1) {
    movieAlpha = 0;
    movieEnd = 0;
  }
  DrawWhiteFill(255);
  if (t == 5) {
    movieHandle = LoadImageFile("data/movie/op.mpg");
    PlayMovieImage(movieHandle);
    // Presses made before the movie starts are dropped, so they cannot end it at once.
    inputLatches[0][ACTION_JUMP] = 0;
    inputLatches[0][ACTION_PAUSE] = 0;
    moviePlays += 1;
  }
  if (t >= 5) {
    movieAlpha = std::min(movieAlpha + 5, 255);
    const int shownAlpha = std::max(0, movieAlpha - 10 * movieEnd);
    // The presses are taken before movieEnd is tested, so one made during the fade-out is consumed
    // too and does not reach the title.
    if ((TakeActionPress(ACTION_JUMP) || TakeActionPress(ACTION_PAUSE)) && movieEnd == 0) movieEnd = 1;
    if (GetMovieImageState(movieHandle) == 1) {
      SetBlendMode(1, shownAlpha);
      DrawImageStretched(0, 0, screenWidth, screenHeight, movieHandle, 0);
    } else if (movieEnd == 0) {
      // A movie that stops by itself enters the same end sequence as a skipped one.
      movieEnd = 1;
    }
    if (movieEnd > 0) {
      movieEnd += 1;
      // From full alpha the picture has faded out by 26, so the movie is released unseen; the
      // white screen then holds until the count passes 100.
      if (movieEnd == 50) {
        if (GetMovieImageState(movieHandle) == 1) PauseMovieImage(movieHandle);
        DeleteImage(movieHandle);
        movieHandle = 0;
      }
      if (movieEnd > 100) SetGameMode(GAME_MODE_TITLE);
    }
  }
  int prompt = sFrame % 60 >= 30 ? 0 : 255;
  // The first showing and every fourth after it (1, 5, 9) pulse the prompt; the others blink it,
  // 30 frames on and 30 off.
  if (moviePlays % 4 == 1) prompt = TruncToInt(SineWave(120, sFrame, 5.6) + 125);
  // The mode is tested again because the end sequence above may have switched to the title during
  // this same call.
  if (gameMode == GAME_MODE_MOVIE && prompt > 0 && movieEnd <= 0) {
    DrawCentred(kSlotLoadingLetters, 276, 105, 452, 48, 640, 538, 1.0, prompt);
  }
}
