// The options menu inside the main menu: a top page that opens the option
// pages, saves or discards; the option pages step the values of the settings
// record (page p, item i at option 10 p + i) and restore their defaults; the
// CONTROL page starts the key and button capture.
#include <cstdio>
#include <cstring>

#include "core/diagnostics.h"
#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "core/sprite_drawing.h"
#include "core/text_drawing.h"
#include "frontend/frontend.h"
#include "frontend/screen_draws.h"
#include "hud/hud.h"
#include "kit/kit_input.h"
#include "resources/settings_file.h"
#include "resources/text_tables.h"

namespace {

constexpr int kSoundStep = 72, kSoundConfirm = 83, kSoundBack = 84;
constexpr int kTopPage = 0, kControlPage = 2, kDevPage = 5, kQuestionPage = 9;
constexpr int kCommandFirst = 8, kCommandSecond = 9;  // SAVE / DEFAULT / YES; DISCARD / BACK / NO

// How an item shows its value.
enum class Shows { Nothing, Number, Name, Resolution, Language };

struct Names {
  const char* const* texts;
  int count;
};
template <int N>
constexpr Names NamesOf(const char* const (&texts)[N]) {
  return Names{texts, N};
}

const char* const kSoundModes[] = {"STEREO", "MONO"};
const char* const kScreenModes[] = {"WINDOWED", "FULLSCREEN"};
const char* const kWindowSizes[] = {"1.00X", "1.25X", "1.50X", "1.75X", "2.00X", "0.25X", "0.50X", "0.75X"};
const char* const kNoYes[] = {"NO", "YES"};
const char* const kOffOn[] = {"OFF", "ON"};
const char* const kVibrations[] = {"VERY STRONG", "STRONG", "NORMAL", "WEAK", "VERY WEAK", "OFF"};
const char* const kMessageSpeeds[] = {"MEDIUM", "FAST", "INSTANT", "SLOW"};
const char* const kLogModes[] = {"OFF", "FUNCTION CALL ONLY", "EVERY FRAME"};
const int kResolutions[3][2] = {{1280, 720}, {1600, 900}, {1920, 1080}};

// One item of a page: its label, how its value shows (a format of the value
// or a name by value), its number of values (0: none, stepped as one) and
// the value its page's DEFAULT sets.
struct OptionItem {
  int page, item;
  const char* label;
  Shows shows;
  const char* format;
  Names names;
  int steps;
  int byDefault;
};

constexpr Names kNoNames{nullptr, 0};

const OptionItem kItems[] = {
    {0, 0, "VIDEO & SOUND", Shows::Nothing, nullptr, kNoNames, 0, 0},
    {0, 1, "CONTROL", Shows::Nothing, nullptr, kNoNames, 0, 0},
    {0, 2, "DISPLAY", Shows::Nothing, nullptr, kNoNames, 0, 0},
    {0, 3, "SYSTEM", Shows::Nothing, nullptr, kNoNames, 0, 0},
    {0, 8, "SAVE", Shows::Nothing, nullptr, kNoNames, 0, 0},
    {0, 9, "DISCARD", Shows::Nothing, nullptr, kNoNames, 0, 0},

    {1, 0, "MUSIC VOL", Shows::Number, "%03d%%", kNoNames, 101, 50},
    {1, 1, "SOUND VOL", Shows::Number, "%03d$%%", kNoNames, 101, 60},
    {1, 2, "SOUND MODE", Shows::Name, nullptr, NamesOf(kSoundModes), 2, 0},
    {1, 3, "SCREEN MODE", Shows::Name, nullptr, NamesOf(kScreenModes), 2, 0},
    {1, 4, "RESOULTION", Shows::Resolution, "%d x %d", kNoNames, 3, 0},
    {1, 5, "WINDOW SIZE", Shows::Name, nullptr, NamesOf(kWindowSizes), 8, 0},
    {1, 6, "ALWAYS RUN", Shows::Name, nullptr, NamesOf(kNoYes), 2, 0},

    {2, 0, "DEADZONE X-AXIS", Shows::Number, "%02d%%", kNoNames, 91, 25},
    {2, 1, "DEADZONE Y-AXIS", Shows::Number, "%02d%%", kNoNames, 91, 25},
    {2, 2, "VIBRATE", Shows::Name, nullptr, NamesOf(kVibrations), 6, 2},
    {2, 3, "GAMEPAD REMAP....", Shows::Nothing, nullptr, kNoNames, 0, 0},
    {2, 4, "KEYBOARD REMAP...", Shows::Nothing, nullptr, kNoNames, 0, 0},

    {3, 0, "MINIMIZE EFFECT", Shows::Name, nullptr, NamesOf(kOffOn), 2, 0},
    {3, 1, "DIFFICULTY DISPLAY", Shows::Name, nullptr, NamesOf(kOffOn), 2, 0},
    {3, 4, "", Shows::Nothing, nullptr, kNoNames, 2, 1},
    {3, 5, "", Shows::Nothing, nullptr, kNoNames, 2, 1},
    {3, 6, "", Shows::Nothing, nullptr, kNoNames, 2, 1},

    {4, 0, "LANGUAGE", Shows::Language, nullptr, kNoNames, 0, 0},
    {4, 1, "MESSAGE SPEED", Shows::Name, nullptr, NamesOf(kMessageSpeeds), 4, 0},

    // The developer page: nothing opens it. Every item steps by two values,
    // the log file's by three.
    {5, 0, "MMD MODEL TEST", Shows::Name, nullptr, NamesOf(kOffOn), 2, 0},
    {5, 1, "DEV EDIT MODE", Shows::Name, nullptr, NamesOf(kOffOn), 2, 0},
    {5, 2, "DO NOT READ SCRIPT", Shows::Name, nullptr, NamesOf(kOffOn), 2, 0},
    {5, 3, "LOGFILE", Shows::Name, nullptr, NamesOf(kLogModes), 3, 0},
    {5, 4, "REALTIME FILE LOAD", Shows::Name, nullptr, NamesOf(kOffOn), 2, 0},
    {5, 8, "DEFAULT", Shows::Nothing, nullptr, kNoNames, 2, 0},
    {5, 9, "BACK", Shows::Nothing, nullptr, kNoNames, 2, 0},

    {9, 8, "YES", Shows::Nothing, nullptr, kNoNames, 0, 0},
    {9, 9, "NO", Shows::Nothing, nullptr, kNoNames, 0, 0},
};

// The option pages 1..4 end on DEFAULT and BACK (the developer page has its
// own rows above).
const OptionItem kPageCommands[2] = {
    {-1, 8, "DEFAULT", Shows::Nothing, nullptr, kNoNames, 0, 0},
    {-1, 9, "BACK", Shows::Nothing, nullptr, kNoNames, 0, 0},
};

// Items that are always disabled, disabled while the game is full screen,
// and disabled while no pad has been seen: bit i for item i.
struct PageMask {
  int page;
  unsigned always, whileFullScreen, whileNoPad;
};
constexpr unsigned Bits(int from, int to) {
  unsigned bits = 0;
  for (int i = from; i <= to; ++i) bits |= 1u << i;
  return bits;
}
const PageMask kMasks[] = {
    {0, Bits(4, 7), 0, 0},
    {1, Bits(4, 4) | Bits(7, 7), Bits(5, 6), 0},
    {2, Bits(5, 7), 0, Bits(0, 3)},
    {3, Bits(2, 7), 0, 0},
    {4, Bits(0, 0) | Bits(2, 7), 0, 0},
    {5, Bits(5, 7), 0, 0},
    {9, Bits(2, 7), 0, 0},
};

const OptionItem kEmptyItem{-1, -1, "", Shows::Nothing, nullptr, kNoNames, 0, 0};

bool IsOptionPage(int page) { return page >= 1 && page <= kDevPage; }

const OptionItem& ItemOf(int page, int item) {
  for (const OptionItem& row : kItems) {
    if (row.page == page && row.item == item) return row;
  }
  if (IsOptionPage(page) && (item == kCommandFirst || item == kCommandSecond)) return kPageCommands[item - 8];
  return kEmptyItem;
}

// The stored value of an item; nullptr where the page has no place in the
// record (the question page 9, or a cursor outside the page).
std::int32_t* ValueOf(int page, int item) {
  if (item < 0 || item >= OPTION_ITEMS) return nullptr;
  const long long index = static_cast<long long>(page) * 10 + item;
  if (index < 0 || index >= 80) return nullptr;
  return &configRecord.options[index];
}

bool IsDisabled(int item) { return item >= 0 && item < OPTION_ITEMS && optionDisabled[item] != 0; }

// The value's text: a name picked by a value outside its table, as a file
// may hold, shows nothing.
void FormatValue(int page, int item, char* out, int size) {
  out[0] = '\0';
  if (page == kTopPage) {
    std::snprintf(out, size, " ");
    return;
  }
  const OptionItem& row = ItemOf(page, item);
  const std::int32_t* stored = ValueOf(page, item);
  const int value = stored ? *stored : 0;
  switch (row.shows) {
    case Shows::Number:
      std::snprintf(out, size, row.format, value);
      break;
    case Shows::Name:
      if (value >= 0 && value < row.names.count) std::snprintf(out, size, "%s", row.names.texts[value]);
      break;
    case Shows::Resolution:
      if (value >= 0 && value < 3) std::snprintf(out, size, row.format, kResolutions[value][0], kResolutions[value][1]);
      break;
    case Shows::Language: {
      const char* name = language == LANGUAGE_CHINESE    ? "CHINESE (BIG5)"
                         : language == LANGUAGE_ENGLISH  ? "ENGLISH"
                         : language == LANGUAGE_JAPANESE ? "JAPANESE (SHIFTJIS)"
                                                         : "";
      std::snprintf(out, size, "%s", name);
      break;
    }
    case Shows::Nothing:
      break;
  }
}

void Sound(int id) { PlaySoundEffect(id, 1.0); }

// Step 3 of the cursor: past the disabled items in the direction moved,
// wrapping at both ends.
void SkipDisabled(int d) {
  while (IsDisabled(menuItem)) menuItem += d;
  if (menuItem < 0) menuItem = 9;
  menuItem %= OPTION_ITEMS;
  while (IsDisabled(menuItem)) menuItem += d;
}

// A value brought into its range: few values wrap, many are clamped.
void BringIntoRange(std::int32_t& value, int n) {
  if (n < 30) {
    if (value < 0) value = n - 1;
    value %= n;
  } else {
    if (value < 0) value = 0;
    if (value >= n) value = n - 1;
  }
}

void StepValue() {
  std::int32_t* value = ValueOf(menuPage, menuItem);
  if (!value) return;
  const int steps = ItemOf(menuPage, menuItem).steps;
  const int n = steps > 0 ? steps : 1;
  if (!IsDisabled(menuItem)) {
    // Through 64 bits: a stored value at the end of its range steps without
    // overflowing and is brought back below.
    long long stepped = *value;
    if (IsActionHeld(ACTION_LEFT)) {
      stepped -= 1;
      if (n < 30) inputCooldown = 9;
    }
    if (IsActionHeld(ACTION_RIGHT)) {
      stepped += 1;
      if (n < 30) inputCooldown = 9;
    }
    if (stepped > INT32_MAX) stepped = INT32_MAX;
    if (stepped < INT32_MIN) stepped = INT32_MIN;
    *value = static_cast<std::int32_t>(stepped);
  }
  BringIntoRange(*value, n);
  if (inputCooldown != 9) return;
  Sound(kSoundStep);
  if (menuPage == 1 && menuItem == 5) ApplyWindowScale();
  if (menuPage == kControlPage && menuItem == 2) VibratePlayerPad(0, 1000, 400);
}

void BackToTopPage() {
  menuItem = menuPage - 1;
  menuPage = kTopPage;
  inputCooldown = 14;
}

void Cancel() {
  if (menuPage != kTopPage) {
    Sound(kSoundBack);
    BackToTopPage();
    return;
  }
  if (menuItem < 8) {
    menuItem = 8;
  } else if (menuItem == 8) {
    menuItem = 9;
  }
  Sound(kSoundStep);
  inputCooldown = 10;
}

void SetPageDefaults() {
  for (int item = 0; item < OPTION_ITEMS; ++item) {
    std::int32_t* value = ValueOf(menuPage, item);
    if (value) *value = ItemOf(menuPage, item).byDefault;
  }
  if (menuPage == kControlPage) {
    ResetKeyBindings();
    ResetPadBindings();
  }
  ApplyWindowScale();
  inputCooldown = 10;
}

void Save() {
  inputCooldown = 10;
  if (WriteConfig(1) != 0) {
    // Nothing was written: the player stays to try again or discard.
    std::fprintf(stderr, "SAVE: the settings could not be written to save/config.dat; the old file is kept\n");
    menuItem = kCommandFirst;
    Sound(kSoundBack);
    return;
  }
  SetGameMode(GAME_MODE_TITLE);
  Sound(kSoundConfirm);
}

void Discard() {
  // Whatever was stepped goes: the file's values, or the first start's.
  ReadConfigOrFirstStart(0);
  ApplyWindowScale();
  inputCooldown = 10;
  SetGameMode(GAME_MODE_TITLE);
  Sound(kSoundBack);
}

void StartCapture(int firstAction, int pad) {
  remapAction = firstAction;
  remapPad = static_cast<unsigned char>(pad);
  inputCooldown = 25;
  Sound(kSoundConfirm);
}

void Confirm() {
  if (menuPage == kTopPage) {
    if (menuItem == kCommandFirst) return Save();
    if (menuItem == kCommandSecond) return Discard();
    if (menuItem >= 0 && menuItem <= 3) {
      menuPage = menuItem + 1;
      menuItem = 0;
      inputCooldown = 14;
      Sound(kSoundConfirm);
    }
    return;
  }
  if (menuPage == kQuestionPage) {
    if (menuItem == kCommandFirst) {
      SetGameMode(GAME_MODE_TITLE);
      inputCooldown = 10;
      Sound(kSoundConfirm);
    } else if (menuItem == kCommandSecond) {
      menuPage = kTopPage;
      menuItem = kCommandFirst;
      inputCooldown = 14;
      Sound(kSoundConfirm);
    }
    return;
  }
  if (!IsOptionPage(menuPage)) return;
  if (menuPage == kControlPage && menuItem == 4) return StartCapture(ACTION_UP, 0);
  if (menuPage == kControlPage && menuItem == 3) return StartCapture(ACTION_JUMP, 1);
  if (menuItem == kCommandSecond) {
    BackToTopPage();
    Sound(kSoundConfirm);
  } else if (menuItem == kCommandFirst) {
    SetPageDefaults();
    Sound(kSoundConfirm);
  }
}

}  // namespace

void UpdateOptionMask() {
  std::memset(optionDisabled, 0, sizeof optionDisabled);
  for (const PageMask& mask : kMasks) {
    if (mask.page != menuPage) continue;
    unsigned bits = mask.always;
    if (windowed == 0) bits |= mask.whileFullScreen;
    if (!IsPadInUse()) bits |= mask.whileNoPad;
    for (int i = 0; i < OPTION_ITEMS; ++i) optionDisabled[i] = (bits >> i) & 1u;
  }
}

int IsPadInUse() { return padInUse ? 1 : 0; }

void OptionsInput() {
  if (remapAction > 0) return;
  UpdateOptionMask();
  int d = 1;
  if (TakeActionPress(ACTION_UP)) {
    menuItem -= 1;
    d = -1;
    inputCooldown = 9;
  }
  if (TakeActionPress(ACTION_DOWN)) {
    menuItem += 1;
    d = 1;
    inputCooldown = 9;
  }
  // The click follows the cool-down, not the cursor: a longer cool-down
  // (a page opened, BACK, DEFAULT) clicks too as it counts down through 9.
  if (inputCooldown == 9) Sound(kSoundStep);
  SkipDisabled(d);
  // A cursor step waits for the next frame before a value can change.
  if (inputCooldown > 0) return;
  StepValue();
  if (TakeActionPress(ACTION_SHOOT)) Cancel();
  if (TakeActionPress(ACTION_JUMP)) Confirm();
}

void DrawOptions(int x, int y) {
  if (remapAction > 0) return;
  // Only the main menu's layout is drawn: the other serves the title's file
  // menu, which never opens.
  if (y >= 0) return;
  const int spacing = TruncToInt(mainMenuPanel / 301 * 25);
  const int top = TruncToInt(360 - mainMenuPanel / 2 + 23.7037);
  const int labelX = TruncToInt(x + 294.4), valueX = TruncToInt(x + 943.2571849668386);
  SetDrawColour(255, 255, 255, 1.0);
  SetBlendMode(1, 255);
  if (menuPage == kControlPage) {
    if (IsPadInUse()) {
      char name[128];
      GetPadProductName(1, name, sizeof name);
      std::snprintf(textBuffer, sizeof textBuffer, "%s", name);
      UppercaseTextBuffer();
      DrawFontText(textBuffer, TruncToInt(x + 295.4), top + 166, 12, 0, 48, 72, 108, 0);
      DrawFontText(textBuffer, labelX, top + 165, 12, 0, 139, 203, 249, 0);
    } else {
      DrawFontText("NO CONTROLLER DETECTED", labelX, top + 165, 12, 0, 255, 0, 0, 0);
    }
  }
  const double pulse = 1 - 0.00115 * TriangleWave(sFrame, 0.9);
  SetBlendMode(1, 127);
  char value[64];
  for (int i = 0; i < OPTION_ITEMS; ++i) {
    const int rowY = top + spacing * i + (i >= 8 ? 10 : 0);
    int r = 55, g = 55, b = 55;
    if (i == menuItem) r = TruncToInt(90 * pulse), g = TruncToInt(203 * pulse), b = TruncToInt(234 * pulse);
    if (IsDisabled(i)) r *= 2, g *= 2, b *= 2;
    DrawFontText(ItemOf(menuPage, i).label, labelX, rowY, 12, 0, r, g, b, 0);
    FormatValue(menuPage, i, value, sizeof value);
    DrawFontText(value, valueX, rowY, 12, 0, r, g, b, 0);
  }
  SetBlendMode(1, 255);
}
