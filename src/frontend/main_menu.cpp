// The main menu: the frame around the options menu. Its backdrop, the two
// title characters as silhouettes, the header and the panel whose opening
// spaces the options rows. The page is forced to the options every frame, so
// the entry list and the mission pages never show.
#include <algorithm>

#include "core/diagnostics.h"
#include "core/math_random.h"
#include "core/music.h"
#include "core/sprite_drawing.h"
#include "core/text_drawing.h"
#include "frontend/frontend.h"
#include "frontend/screen_draws.h"
#include "kit/kit_sound.h"
#include "resources/graphic_slots.h"
#include "resources/settings_file.h"

namespace {

constexpr int kOptionsPage = 8;
constexpr int kMenuMusic = 99;

// The entry labels by cursor 1..8 and the page names by page; the header
// reads them.
const char* const kEntryLabels[9] = {"",           " STORY MODE ", " TIME ATTACK ", " BOSS RUSH  ", " MISSION MODE",
                                     " ? ? ?    ", " SOUND TEST ", " GALLERY   ",   " OPTIONS   "};
const char* const kPageNames[MAIN_MENU_PAGES] = {
    "", "File Select", "Difficulty Select", "Course Select", "Mission Select", "", "", "", "", "Continue?"};

const char* EntryLabel(int cursor) { return cursor >= 1 && cursor <= 8 ? kEntryLabels[cursor] : ""; }
const char* PageName(int page) { return page >= 0 && page < MAIN_MENU_PAGES ? kPageNames[page] : ""; }

// The panel's opening for each page: the options page wide open.
double PanelTarget(int page) {
  if (remapAction > 0) return 100;  // the rows close up for the capture prompt
  switch (page) {
    case 1: return 350;
    case 2: return 280;
    case 3: return 140;
    case 4: return 330;
    case 5: return 630;
    case 8: return 340;
    case 9: return 100;
    default: return 0;
  }
}

// The track plays on; when it is not playing (the mode change stopped the
// start menu's, whose number still stands) it starts with the menu's pictures.
void KeepMusicPlaying() {
  if (currentBgm == kMenuMusic && CheckSoundHandlePlaying(bgmHandle) == 1) return;
  PlayMusic(kMenuMusic);
  PreloadGraphicGroup(1);
}

void DrawSilhouettesAndGlow() {
  const int fade = std::clamp(TruncToInt(0.5 * frontEndClock - 5), 0, 25);
  // Each draw puts the colour back to white, so each silhouette sets black.
  SetDrawColour(0, 0, 0, 1.0);
  DrawCentredPicture(186, 0, 0, 730, 778, 960, SineWave(40, frontEndClock, 0.01) + 360, 1.25, SQUARE_REQUEST, 0, 1,
                     fade);
  SetDrawColour(0, 0, 0, 1.0);
  DrawCentredPicture(187, 0, 0, 491, 572, 876.8, SineWave(50, frontEndClock, 0.014) + 360, 1.25, SQUARE_REQUEST, 0,
                     1, fade);
  SetDrawColour(255, 255, 255, 1.0);
  DrawCentredPicture(188, 0, 0, 640, 360, 640, 360, 2, SQUARE_REQUEST, 0, 2,
                     TruncToInt((SineWave(1, frontEndClock, 0.5) + 2.5) * fade));
}

void DrawHeader() {
  headerFade = std::min(headerFade + 4, 500);
  const char* header = mainMenuPage > 0 ? EntryLabel(menuCursor) : "MAIN MENU";
  const int headerAlpha = std::min(headerFade - 5, 255);
  if (headerAlpha > 0) {
    SetBlendMode(1, headerAlpha);
    DrawFontText(header, 56, 56, 13, 5, 60, 60, 60, 0);
  }
  const int nameAlpha = std::min(headerFade - 42, 255);
  if (nameAlpha > 0) {
    SetBlendMode(1, nameAlpha);
    DrawFontText(PageName(mainMenuPage), 106, 101, 11, 5, 100, 100, 100, 0);
  }
  SetBlendMode(1, 255);
}

}  // namespace

void EaseMainMenuPanel() {
  if (mainMenuPage >= 0 && mainMenuPage < MAIN_MENU_PAGES) {
    mainMenuPageSlide[mainMenuPage] = std::max(mainMenuPageSlide[mainMenuPage], 0.0);
  }
  const double gap = PanelTarget(mainMenuPage) - mainMenuPanel;
  mainMenuPanel += mainMenuPage > 0 ? gap * 2 / 9 : gap * 5 / 14;
}

void RunMainMenu() {
  // The first frame takes the screen mode and resolution in force from the
  // file, so that SAVE restarts the game only for a change made here.
  if (frontEndClock == 0) ReadConfig(1);
  mainMenuPage = kOptionsPage;
  menuCursor = kOptionsPage;
  KeepMusicPlaying();
  DrawWideScreenFill(FILL_WHITE, 255);
  frontEndClock += 1;
  DrawMenuLayers(1, 255, 255, 255);
  DrawSilhouettesAndGlow();
  DrawHeader();
  EaseMainMenuPanel();
  if (mainMenuPage == kOptionsPage) {
    OptionsInput();
    DrawOptions(-70, -1);
  }
}
