// The start menu: STORY MODE, BOSS RUSH (three variants), LOAD GAME of the
// first slot, the difficulty, OPTIONS and LINKS, over four cross-fading
// background layers with the guide's portrait beside them.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/diagnostics.h"
#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/math_random.h"
#include "core/music.h"
#include "core/sound_effects.h"
#include "core/sprite_drawing.h"
#include "core/startup.h"
#include "core/text_drawing.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "frontend/screen_draws.h"
#include "hud/hud.h"
#include "kit/kit.h"
#include "resources/record_files.h"
#include "resources/save_files.h"
#include "resources/text_tables.h"

namespace {

constexpr int kSlotBand = 82, kSlotGlow = 188, kSlotPanels = 210, kSlotEntryArt = 211;
constexpr int kSpriteFontSlot = 7;
constexpr int kSoundStep = 230, kSoundConfirm = 232, kSoundRefused = 226, kSoundClosed = 231;
constexpr int kEntries = 6;
constexpr int kLinksEntry = 5, kBossRushEntry = 1;

struct Entry {
  const char* label;
  int row;
  int r, g, b;
};
const Entry kEntryRows[kEntries] = {
    {"STORY MODE", -38, 120, 205, 255},      {"BOSS RUSH", 45, 255, 147, 140}, {"LOAD GAME", 127, 84, 213, 150},
    {"CHANGE DIFFICULTY", 152, 213, 84, 175}, {"OPTIONS", 177, 213, 153, 84},  {"LINKS", 202, 56, 65, 177},
};
const char* const kBossRushLabels[3] = {"BOSS RUSH", "BOSS RUSH EXTEND", "REVEDU MODE"};
const char* const kLinkLabels[4] = {"VELMORA WEBSITE", "VELMORA FACEBOOK", "VELMORA TWITTER", "VELMORA STEAM"};

int& Difficulty() { return saveRecord.difficulty; }

// A step of the menu was taken: the cool-down before the next, and its sound.
void Accept(int cooldown, int sound, double frequency = 1.0) {
  inputCooldown = cooldown;
  PlaySoundEffect(sound, frequency);
}

// LOAD GAME continues the first slot only when it is a playable saved game:
// a file of the wrong size or version, or an area that does not exist, is
// refused as a missing one is (it would otherwise start a blank game whose
// first save overwrites the slot).
bool FirstSlotIsPlayable() {
  char path[64];
  FormatSaveSlotPath(0, path, sizeof path);
  if (!FileExists(path)) return false;
  std::vector<std::uint8_t> bytes;
  ReadRecordFile(path, sizeof(SaveRecord), bytes);
  const char* reason = CheckSavedGame(bytes.data(), bytes.size());
  if (reason) std::fprintf(stderr, "LOAD GAME: %s is not loaded: %s\n", path, reason);
  return reason == nullptr;
}

// The link of a links-submenu entry 1..4; nullptr where there is none (the
// web site has no section for English).
const char* LinkOfEntry(int cursor) {
  switch (cursor) {
    case 1:
      if (language == LANGUAGE_CHINESE) return webLinkUrls[WEB_LINK_SITE_CHINESE];
      if (language == LANGUAGE_JAPANESE) return webLinkUrls[WEB_LINK_SITE_JAPANESE];
      return nullptr;
    case 2: return webLinkUrls[WEB_LINK_FACEBOOK];
    case 3: return webLinkUrls[WEB_LINK_TWITTER];
    case 4: return webLinkUrls[WEB_LINK_STEAM];
    default: return nullptr;
  }
}

void ConfirmEntry() {
  switch (menuItem) {
    case 0:
      if (startCountdown == 0) {
        startCountdown = 1;
        Accept(35, kSoundConfirm);
      }
      break;
    case 1:
      subMenuCursor = 1;
      Accept(35, kSoundConfirm);
      break;
    case 2:
      if (FirstSlotIsPlayable()) {
        StartLoadGame();
        Accept(14, kSoundConfirm);
      } else {
        Accept(27, kSoundRefused, 0.9);
      }
      break;
    case 3:
      Difficulty() = Difficulty() + 1 > 5 ? 0 : Difficulty() + 1;
      Accept(18, kSoundStep);
      break;
    case 4:
      SetGameMode(GAME_MODE_MAIN_MENU);
      Accept(14, kSoundConfirm);
      break;
    case 5:
      subMenuCursor = 1;
      Accept(35, kSoundConfirm);
      // The press that opened the links is spent: a link opens only on a
      // press of its own.
      inputLatches[0][ACTION_JUMP] = 0;
      break;
    default:
      break;
  }
}

void TakeEntryInput() {
  if (IsActionHeld(ACTION_UP) && menuItem > 0) {
    menuItem -= 1;
    Accept(15, kSoundStep);
  }
  if (IsActionHeld(ACTION_DOWN) && menuItem < 5) {
    menuItem += 1;
    Accept(15, kSoundStep);
  }
  if (menuItem == 3) {
    if (IsActionHeld(ACTION_LEFT)) {
      Difficulty() = Difficulty() - 1 < 0 ? 5 : Difficulty() - 1;
      Accept(18, kSoundStep);
    }
    if (IsActionHeld(ACTION_RIGHT)) {
      Difficulty() = Difficulty() + 1 > 5 ? 0 : Difficulty() + 1;
      Accept(18, kSoundStep);
    }
  }
  if (IsActionHeld(ACTION_JUMP)) ConfirmEntry();
}

void DrawBackgroundLayers() {
  int r = 255, g = 255, b = 255;
  // Later rules win: the highest difficulties redden, the lowest green.
  if (Difficulty() >= 3) r = 227, g = 146, b = 196;
  if (Difficulty() == 5) r = 225, g = 65, b = 59;
  if (Difficulty() <= 1) r = 177, g = 246, b = 156;
  DrawMenuLayers(2, r, g, b);
}

void StepEntryArt() {
  for (int e = 0; e < 2; ++e) {
    const int period = 650 + 50 * e, quarter = period / 4;
    for (int k = 0; k < 4; ++k) {
      double& alpha = entryArtAlpha[e][k];
      alpha = std::clamp(alpha + ((175 * e + frontEndClock + quarter * k) % period <= quarter ? 7 : -7), 0.0, 255.0);
    }
  }
}

void DrawGlowAndBand() {
  const int fade = std::clamp(TruncToInt(frontEndClock * 0.5 - 5), 0, 25);
  const double pulse = SineWave(1, frontEndClock, 0.5) + 2.5;
  DrawCentredPicture(kSlotGlow, 0, 0, 640, 360, 640, 360, 1.75, SQUARE_REQUEST, 0, 2, TruncToInt(pulse * 2 * fade));
  const int bandAlpha = TruncToInt(pulse * 10 * fade);
  for (int b = -2; b <= 10; ++b) {
    DrawStretchedPicture(kSlotBand, 0, 98, 134, 71, TruncToInt(frontEndClock * 1.3) % 134 + 134 * b, 21, 134, 71,
                         bandAlpha);
  }
}

void PlaceGuidePortrait() { PlacePortrait(0, 990, 472, 1600, 472, 6, 1); }

void StepPortrait() {
  if (frontEndClock == 1) {
    ReadQuestionTexts();
    PlaceGuidePortrait();
  }
  // Held off screen for the first 30 frames, then it slides in from the right.
  if (frontEndClock <= 30) standTable[0].x = 10000;
  if (frontEndClock == 30) PlaceGuidePortrait();
  UpdatePortraits();
}

void DrawBanner() {
  const int lift = -std::abs(TruncToInt(SineWave(16, frontEndClock, 2.6)));
  for (int i = 0; i < 613; ++i) {
    DrawStretchedPicture(kSlotPanels, i, 0, 1, 124, i + 17 - menuPanelSlide,
                         lift - 11 + SineWave(7, i / 3 + frontEndClock, 2.57), 1, 124, 255);
  }
}

void SetExpression() {
  StandRecord& guide = standTable[0];
  static const struct {
    int at, eyes;
  } kBlink[] = {{80, 2}, {83, 6}, {86, 7}, {89, 6}, {92, 2}};
  for (const auto& step : kBlink) {
    if (frontEndClock % 360 == step.at) guide.eyes = step.eyes;
  }
  // Every visit opens at NORMAL.
  if (frontEndClock <= 10) Difficulty() = 2;
  const int d = Difficulty();
  auto set = [&guide](int eyes, int brows, int mouth) {
    guide.eyes = eyes;
    guide.brows = brows;
    guide.mouth = mouth;
  };
  if (startCountdown <= 0) {
    set(2, 2, 1);
    if (d >= 3) set(7, 2, 8);
    if (d <= 1) set(2, 5, 3);
    if (d >= 5) set(6, 3, 9);
  } else if (d == 2) {
    set(8, 1, 2);
  } else if (d <= 1) {
    guide.mouth = 1;
  } else if (d == 5) {
    guide.eyes = 7;
  } else if (d >= 3) {
    guide.eyes = 6;
  }
}

// Kit-font text with a four-way outline of width 2 in another colour.
void DrawOutlinedFontText(const char* text, double x, double y, int font, int r, int g, int b, int outlineR,
                          int outlineG, int outlineB) {
  static const int kSides[4][2] = {{-2, 0}, {0, -2}, {2, 0}, {0, 2}};
  for (const auto& side : kSides) DrawFontText(text, x + side[0], y + side[1], font, 0, outlineR, outlineG, outlineB, 0);
  DrawFontText(text, x, y, font, 0, r, g, b, 0);
}

void DrawEntry(int e) {
  const Entry& entry = kEntryRows[e];
  const bool highlighted = e == menuItem;
  const double slide = menuPanelSlide;
  const double d = 2.2 * entry.row;
  const int bob = highlighted && e <= 1 ? -std::abs(TruncToInt(SineWave(7, frontEndClock, 4.6))) : 0;
  // The chosen entry flickers through the countdown.
  const int emphasis = highlighted && startCountdown > 0 && frontEndClock % 2 == 0 ? 184 : 255;
  const double dim = highlighted ? 1.0 : 0.4;

  SetDrawColour(255, 255, 255, dim);
  if (e <= 1) {
    DrawStretchedPicture(kSlotPanels, 395, 125, 623, 225, 120 - slide, 188 + d + bob, 580, 180,
                         TruncToInt(emphasis * 0.5714));
    const double swing = e == 0 ? 1.3 : 1.7;
    for (int k = 0; k < 4; ++k) {
      SetDrawColour(255, 255, 255, dim);
      DrawCentredPicture(kSlotEntryArt, 256 * k, 144 * e, 256, 144, 680 - slide, 298 + d + bob, 0.9,
                         SQUARE_REQUEST, DegToRad(SineWave(4 - e, frontEndClock + 1514 * e, 1.4 * swing)), 1,
                         TruncToInt(entryArtAlpha[e][k]));
    }
  } else {
    DrawStretchedPicture(kSlotPanels, 395, 350, 623, 80, 120 - slide, 188 + d + bob, 580, 60,
                         TruncToInt(emphasis * 0.5714));
  }

  int r = TruncToInt(entry.r * 0.55), g = TruncToInt(entry.g * 0.55), b = TruncToInt(entry.b * 0.55);
  if (highlighted && emphasis == 255) {
    const int pulse = TruncToInt(SineWave(55, frontEndClock, 5.0));
    r = entry.r + pulse, g = entry.g + pulse, b = entry.b + pulse;
  }
  SetBlendMode(1, emphasis);
  DrawFontText(entry.label, TruncToInt(155 - slide), TruncToInt(205 + d + bob), 12, 5, r, g, b, 0);
  SetBlendMode(1, 255);

  const int difficulty = Difficulty();
  if (e == 3 && difficulty >= 0 && difficulty <= 5) {
    std::snprintf(textBuffer, sizeof textBuffer, "%s", difficultyNames[difficulty]);
    DrawSpriteText(textBuffer, 640 - slide, 210 + d + bob, 28, 21, kSpriteFontSlot, 31, 255, 255, 255, 2, 0);
  }
  if (e <= 1 && frontEndClock >= 3) {
    for (int j = 0; j < 3; ++j) {
      DrawOutlinedFontText(questionTexts[8 + 3 * e + j], 150 - slide, 257 + d + 29 * j + bob, 4, entry.r, entry.g,
                           entry.b, TruncToInt(entry.r * 0.5), TruncToInt(entry.g * 0.5),
                           TruncToInt(entry.b * 0.5));
    }
  }
}

void OpenLink(int cursor) {
  const char* url = LinkOfEntry(cursor);
  // A failed open changes nothing here; the kit reports it.
  if (url) OpenWebPage(url);
}

void TakeSubMenuInput(int entries) {
  if (IsActionHeld(ACTION_DOWN) && subMenuCursor < entries) {
    subMenuCursor += 1;
    Accept(19, kSoundStep);
  }
  if (IsActionHeld(ACTION_UP) && subMenuCursor > 1) {
    subMenuCursor -= 1;
    Accept(19, kSoundStep);
  }
  if (IsActionHeld(ACTION_SHOOT) && subMenuCursor > 0) {
    subMenuCursor = 0;
    Accept(14, kSoundClosed, 1.2);
  }
  if (subMenuCursor <= 0) return;
  if (menuItem != kLinksEntry) {
    if (IsActionHeld(ACTION_JUMP)) {
      bossRushKind = subMenuCursor - 1;
      subMenuCursor = 0;
      startCountdown = 1;
      Accept(14, kSoundConfirm);
    }
  } else if (TakeActionPress(ACTION_JUMP)) {
    // A link opens once per press: holding the button opens no more tabs.
    inputCooldown = 29;
    OpenLink(subMenuCursor);
  }
}

void RunSubMenu() {
  subMenuRamp = std::clamp(subMenuRamp + (subMenuCursor > 0 ? 1 : -1), 0, 9);
  const int g = 30 * subMenuRamp;
  if (g <= 0) return;
  const bool links = menuItem == kLinksEntry;
  const int entries = links ? 4 : 3;
  if (inputCooldown <= 0) TakeSubMenuInput(entries);

  DrawWideScreenFill(FILL_BLACK, std::min(g, 205));
  const int y = links ? -40 : 0;
  for (int k = 1; k <= entries; ++k) {
    const bool highlighted = k == subMenuCursor;
    SetDrawColour(255, 255, 255, highlighted ? 1.0 : 0.4);
    DrawStretchedPicture(kSlotPanels, 395, 350, 623, 80, 390, 210 + 60 * k + y, 580, 60, g);
    const char* label = links ? kLinkLabels[k - 1] : kBossRushLabels[k - 1];
    DrawSpriteText(label, 440, 232 + 60 * k + y, 28, 21, kSpriteFontSlot, 31, 255, 255, 255, 2, 0);
    if (highlighted && sFrame % 2 == 0) {
      DrawSpriteText(label, 440, 232 + 60 * k + y, 28, 21, kSpriteFontSlot, 31, 0, 255, 0, 2, 0);
    }
  }
}

}  // namespace

void RunStartMenu() {
  if (inputCooldown > 0) inputCooldown -= 1;
  if (startCountdown > 0) {
    startCountdown += 1;
  } else if (inputCooldown <= 0 && subMenuCursor <= 0) {
    TakeEntryInput();
    // LOAD GAME and OPTIONS leave at once: the rest of this frame would
    // place the guide's portrait and step the clock in the next mode.
    if (gameMode != GAME_MODE_START_MENU) return;
  }

  DrawWideScreenFill(FILL_WHITE, 255);
  DrawBackgroundLayers();
  StepEntryArt();
  DrawGlowAndBand();
  frontEndClock += 1;
  if (currentBgm != 99) PlayMusic(99);
  StepPortrait();
  EaseMenuPanelSlide(frontEndClock < 50);
  DrawBanner();
  SetExpression();
  for (int e = 0; e < kEntries; ++e) DrawEntry(e);

  const int fade = TruncToInt(startCountdown * 2.9 - 100);
  if (fade > 0) DrawWideScreenFill(FILL_BLACK, std::min(fade, 255));
  if (fade > 350) {
    StartNewGame(Difficulty(), menuItem == kBossRushEntry ? 2 : 0);
    return;
  }
  RunSubMenu();
}
