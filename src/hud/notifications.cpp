// The two passive message surfaces of play: the notification banner that
// announces one queued notice at a time (and slides the HUD aside while it
// shows), and the message box that confirms a save at the screen centre.
#include <climits>
#include <cstdio>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "core/sprite_drawing.h"
#include "core/text_drawing.h"
#include "entities/entities.h"
#include "events/events.h"
#include "hud/hud.h"
#include "hud/hud_draws.h"
#include "resources/text_tables.h"

int shiftHud = 0;

namespace {

constexpr int kFirstTodoNotice = 1000;

// A row of a text table, empty outside it: a notice id from an event script
// may point past the table's end.
template <int Rows>
const char* NoticeRow(const char (&table)[Rows][TEXT_ROW_BYTES], int row) {
  return row >= 0 && row < Rows ? table[row] : "";
}

// A notice's text: a row of the notice texts, or for a to-do notice the
// notice texts' own heading (row 40) followed by the to-do entry.
const char* NoticeText(int id, char (&joined)[2 * TEXT_ROW_BYTES]) {
  if (id < kFirstTodoNotice) return NoticeRow(popupTexts, id);
  std::snprintf(joined, sizeof joined, "%s%s", popupTexts[40], NoticeRow(todoTexts, id - kFirstTodoNotice));
  return joined;
}

// The type whose colour tints the banner of a notice kind.
int BannerType(int kind) {
  switch (kind) {
    case 1: return 1014;
    case 2: return 1039;
    case 3: return 1011;
    default: return entityTable[HEROINE_SLOT].typeCode;
  }
}

void SlideHud() {
  int target = popupQueue.time >= 100 || autoTalkMode >= 10 ? 600 : 0;
  int divisor = 6;
  if (worldHeld != 0 && roomChangeTimer <= 0) {
    target = 900;
    divisor = 16;
  }
  shiftHud -= (shiftHud - target) / divisor;
  if (AbsDiff(shiftHud, target) <= 6) shiftHud = target;
}

void StartNextNotice() {
  if (popupQueue.time != 0 || IsWorldFrozen()) return;
  for (int i = 0; i < POPUP_ENTRIES; ++i) {
    if (popupQueue.id[i] <= 0) continue;
    popupQueue.current = i;
    popupQueue.time = 660;
    if (popupQueue.kind[i] >= 0 && popupQueue.kind[i] <= 5) PlaySoundEffect(88, 1.0);
    return;
  }
}

bool HasCurrentNotice() { return popupQueue.current >= 0 && popupQueue.current < POPUP_ENTRIES; }

// A freeze holds the banner's clock at 190 so it resumes (below the screen)
// once play goes on; at 70 the entry is freed for the next notice.
void RunCurrentNotice() {
  if (!HasCurrentNotice() || popupQueue.time <= 0) return;
  if (!IsWorldFrozen()) popupQueue.time -= 1;
  else if (popupQueue.time < 190) popupQueue.time = 190;
  if (popupQueue.time <= 70) {
    popupQueue.id[popupQueue.current] = 0;
    popupQueue.time = 0;
  }
}

void EaseBannerHeight() {
  const int target = popupQueue.time >= 100 && !IsWorldFrozen() ? 644 : 1070;
  popupQueue.y += (target - popupQueue.y) / (popupQueue.y > 720 ? 28 : 6);
}

void DrawBanner() {
  const int kind = popupQueue.kind[popupQueue.current];
  const int y = popupQueue.y;
  // A kind past the icon sheet's rows draws an empty cell; none overflows.
  if (kind >= 0 && kind <= (INT_MAX - 57) / 8) {
    const int c = ModInt(TruncToInt(sFrame * 0.09), 2);
    SelectSpriteSource(1081 + 12 * c, 57 + 8 * kind, 12, 8, 8);
    StageSprite(216, y - 45.5 - 2 * c, 3.75, SQUARE_REQUEST, 0, 0, 1, 255, 1, 1);
    DrawStagedSpriteOutlined(1, 0, 2, 255, 255, 255);
  }
  const int type = BannerType(kind);
  const int r = TruncToInt(GetTypeColour(type, 0) * 1.2);
  const int g = TruncToInt(GetTypeColour(type, 1) * 1.2);
  const int b = TruncToInt(GetTypeColour(type, 2) * 1.2);
  SelectSpriteSource(150, 390, 618, 29, 12);
  StageSprite(640, y, 1.5, SQUARE_REQUEST, 0, 0, 1, 200, 0, 1);
  SetOutlineAlpha(255);
  DrawStagedSpriteOutlined(1, 0, 2, r, g, b);
  SetDrawColour(r, g, b, 1.15);
  StageSprite(640, y, 1.5, SQUARE_REQUEST, 0, 0, 2, TruncToInt(SineWave(20, 13, sFrame) + 135), 0, 1);
  DrawStagedSprite(1, 0);

  char joined[2 * TEXT_ROW_BYTES];
  const char* text = NoticeText(popupQueue.id[popupQueue.current], joined);
  SetBlendMode(1, 128);
  DrawFontText(text, 200, y - 9, 4, 0, 100, 100, 100, 0);
  SetBlendMode(1, 255);
  DrawFontText(text, 198, y - 11, 4, 0, 255, 255, 255, 0);
}

}  // namespace

void DrawNotificationBanner() {
  SlideHud();
  StartNextNotice();
  RunCurrentNotice();
  EaseBannerHeight();
  if (popupQueue.time > 0) popupQueue.time -= 1;
  if (HasCurrentNotice() && popupQueue.time >= 10 && roomResetTime >= 60) DrawBanner();
}

void ShowMessageBox(const char* text, int width, int height, int time) {
  // The record holds 127 characters and the end of the string.
  std::snprintf(messageBox.text, sizeof messageBox.text, "%s", text != nullptr ? text : "");
  messageBox.timer = time > INT_MAX - 40 ? INT_MAX : time + 40;
  messageBox.width = width;
  messageBox.height = height;
  PlaySoundEffect(232, 1.6);
}

void UpdateMessageBox() {
  if (messageBox.timer <= 0) return;
  messageBox.timer -= 1;
  if (messageBox.timer >= 40) {
    if (messageBox.size < messageBox.height) messageBox.size += 15;
  } else {
    messageBox.size -= 15;
    if (messageBox.size < 0) messageBox.size = messageBox.timer = 0;
  }
  const int width = messageBox.width;
  const int top = 360 - messageBox.height / 2 - messageBox.size / 2 + 50;
  DrawSlotStretched(1, 64, 0, 16, 16, 640 - width / 2 - 50, top, width + 100.0, messageBox.size, 0, 255, 1, 0);
  if (messageBox.size > 0.9 * messageBox.height) {
    DrawSpriteText(messageBox.text, 640 - width / 2 - 1, top + 30, 33, 21, 7, 32, 13, 221, 225, 0, 1);
  }
}
