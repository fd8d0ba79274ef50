// The in-game HUD pass, once per displayed frame before the heroine's gauge:
// the shown HP, the to-do list's compaction, the corner map, money and the
// timers, the area exit's iris, the action prompt, the dark room's light,
// the message box, the item-get popup and the combo meter; and the YES/NO
// save prompt, which nothing opens in play.
#include <algorithm>
#include <cstdio>

#include "core/diagnostics.h"
#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/math_random.h"
#include "core/music.h"
#include "core/sprite_drawing.h"
#include "core/startup.h"
#include "core/text_drawing.h"
#include "devtools/devtools.h"
#include "entities/entities.h"
#include "entities/hits.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/bar_draws.h"
#include "hud/hud.h"
#include "hud/hud_draws.h"
#include "kit/kit.h"
#include "resources/graphic_slots.h"
#include "resources/save_files.h"
#include "resources/settings_file.h"
#include "world/world.h"

namespace {

bool SpecialPlay() { return bossRushActive > 0 || missionActive > 0; }

// The shown HP jumps up with a heal and runs down after damage, faster the
// wider the gap.
void FollowShownHp(const EntityRecord& h) {
  if (h.hp > hudShownHp) hudShownHp = h.hp;
  if (hudShownHp > h.maxHp) hudShownHp = h.maxHp;
  if (hudShownHp > h.hp) {
    const long long gap = static_cast<long long>(hudShownHp) - h.hp;
    hudShownHp -= static_cast<int>(std::max(1LL, gap * 2 / 33));
  }
}

// One forward pass: each id moves at most one entry toward the front.
void CompactTodo() {
  std::int32_t* todo = saveRecord.todo;
  for (int i = 1; i < 100; ++i) {
    if (todo[i] > 0 && todo[i - 1] <= 0) {
      todo[i - 1] = todo[i];
      todo[i] = 0;
    }
  }
}

// The corner map and its backing, in back-buffer pixels.
void DrawCornerMap(int mapX, int mapY) {
  drawUnscaled = 1;
  if (GetOption(3, 2) == 0 && stgTime == 0 && !SpecialPlay()) {
    SetDrawColour(roomMapColour[0], roomMapColour[1], roomMapColour[2], 1.0);
    DrawSlotStretched(2, 0, 32, 120, 76, mapX - 5, mapY - 5, 120, 76, 1, 150, 1);
  }
  if (stgTime == 0) DrawAreaMap(mapX, mapY, 2, 1, 22.0, lastRoomMusic, 0);
  drawUnscaled = 0;
}

struct TimerText {
  int r, g, b;
  int j;  // the shake and growth once the time has run out
};

// The boss-rush allowance (seconds) or the mission's time left (frames) into
// textBuffer. Once it has run out the heroine and every boss are held in
// their time-out statuses, renewed each frame.
TimerText FormatTimer(double v) {
  TimerText t{255, 255, 255, 1};
  std::snprintf(textBuffer, TEXT_BUFFER_BYTES, "%.2f", v);
  if (v < 10) {
    std::snprintf(textBuffer, TEXT_BUFFER_BYTES, "0%.2f", v);
    t = {255, 255, 0, 1};
  }
  if (v >= 60 && missionActive <= 0) {
    const int frames = TruncToInt(v * 60);
    const int rest = frames % 216000;
    std::snprintf(textBuffer, TEXT_BUFFER_BYTES, "%02d:%02d", rest / 3600, rest % 3600 / 60);
    t = {72, 151, 210, 1};
  }
  if (v < 0) {
    t.j += RandomInt(-2, 4);
    if (roomTime > 120) {
      SetStatusEffect(0, HEROINE_SLOT, 28, 10);
      for (int slot = FIRST_SPAWN_SLOT; slot <= LAST_SPAWN_SLOT; ++slot) {
        const EntityRecord& e = entityTable[slot];
        if (e.typeCode > 0 && e.boss > 0) SetStatusEffect(0, slot, 27, 10);
      }
    }
    std::snprintf(textBuffer, TEXT_BUFFER_BYTES, "00.00");
    if (sFrame % 4 == 0) t.r = 255, t.g = 0, t.b = 0;
    else t.r = 255, t.g = 255, t.b = 0;
  }
  return t;
}

void DrawTimer() {
  const bool mission = missionActive > 0;
  const double v = mission ? missionTimeLeft : brTime;
  TimerText t = FormatTimer(v);
  if (bossRushActive > 0) {
    DrawSpriteText(textBuffer, 573 - 2 * t.j, 28 - t.j / 2, 36 + t.j, 24 + t.j, 170, 32, t.r, t.g, t.b, 2, 0);
  }
  if (mission) {
    const double* c = RainbowEntry(static_cast<long long>(sFrame) * 9);
    std::snprintf(textBuffer, TEXT_BUFFER_BYTES, "%.2f", v / 60);
    DrawSpriteText(textBuffer, 6, 3, 86 + t.j, 76 + t.j, 139, 32, TruncToInt(c[0]), TruncToInt(c[1]),
                   TruncToInt(c[2]), 2, 1);
  }
}

// The money in rainbow digits above the corner map, then the currency sign.
// The map's origin is in back-buffer pixels and the counter in logical ones:
// it is converted so the counter stays above the map at every screen size.
void DrawMoneyCounter(int mapX, int mapY) {
  const double mx = mapX * 1280.0 / screenWidth, my = mapY * 720.0 / screenHeight;
  const double e = enShowTime;
  if (enShowTime > 0 && sFrame % 3 == 0) SetSpriteTextBlend(2, 255);
  else SetSpriteTextBlend(1, 255);
  BarColour last = kWhite;
  for (int k = 0; k < 5 && textBuffer[k] != '\0'; ++k) {
    const char one[2] = {textBuffer[k], '\0'};
    last = RainbowColour(static_cast<long long>(sFrame * 9.1 - 26 * k));
    DrawSpriteText(one, (mx - 10) + k * (15 + 1.5 * e), my - 34 - 2 * e, 34 + 1.5 * e, 24 + 1.5 * e, 139, 7,
                   TruncToInt(last.r), TruncToInt(last.g), TruncToInt(last.b), 0, 1);
  }
  SetBarColour(last, 1.0);
  DrawWholeSlotCentred(42, mx + 94.2, my - 17.2 - 2 * e, 1.0, 1, 255, 1);
  DrawWholeSlotCentred(42, mx + 94.2, my - 17.2 - 2 * e, 1.0, 2, 210, 1);
}

void DrawMoneyAndTimers(int mapX, int mapY) {
  if (saveRecord.en < 0) return;  // after a mission clear
  if (enShowTime > 0) enShowTime -= 1.5;
  std::snprintf(textBuffer, TEXT_BUFFER_BYTES, "%d", saveRecord.en);
  if (SpecialPlay()) DrawTimer();
  if (GetOption(3, 2) == 0 && saveRecord.en >= 100 && stgTime <= 0 && !SpecialPlay()) DrawMoneyCounter(mapX, mapY);
}

void DrawDarkRoomLight(const EntityRecord& h) {
  if (darkRoomAlpha <= 0 && darkRoom == 0) return;
  if (darkRoom != 0) darkRoomAlpha = saveRecord.items[17] > 0 ? 170 : 255;  // the lighting item
  DrawWholeSlotCentred(18, camX + h.x, camY + h.y, darkRoom == 2 ? 1.5 : 1.0, 1, darkRoomAlpha, 1);
}

// ---- the save prompt (nothing opens it in play) ----

bool TakePress(int action) {
  if (!IsActionDown(0, action, 1)) return false;
  inputLatches[0][action] = 0;
  return true;
}

void SavePromptInput() {
  if (savePromptState != 500 && savePromptState != 501) return;
  if (savePromptSize > 120) {
    if (savePromptState == 500 && TakePress(ACTION_DOWN)) savePromptState = 501;
    else if (savePromptState == 501 && TakePress(ACTION_UP)) savePromptState = 500;
  }
  if (TakePress(ACTION_JUMP)) {
    savePromptChoice = savePromptState - 500;
    savePromptState = 30;
  }
}

// The game is written once the box has closed on YES; a write that fails
// says so instead of claiming the save.
void CloseSavePrompt() {
  savePromptSize = savePromptState = 0;
  if (savePromptChoice != 0) return;
  autoSave = 0;
  if (WriteSaveSlot(saveSlot) == 1) {
    ShowMessageBox("SAVE COMPLETED", 320, 80, 99);
  } else {
    PostDebugMessage("the game could not be saved into slot %d", saveSlot);
    ShowMessageBox("SAVE FAILED", 320, 80, 99);
  }
}

void DrawSavePrompt() {
  const int top = 360 - 80 - savePromptSize / 2 + 50;
  SetDrawColour(255, 255, 255, 1.0);
  DrawSlotStretched(1, 64, 0, 16, 16, 640 - 145 - 50, top, 290 + 2 * 50, savePromptSize, 0, 255, 1);
  if (savePromptSize <= 0.9 * 160) return;
  const int x = 640 - 145 - 1;
  DrawSpriteText("SAVE?", x, top + 30, 33, 21, 7, 32, 13, 221, 225, 0, 1);
  const int choice = savePromptState >= 500 ? savePromptState - 500 : savePromptChoice;
  DrawSpriteText(choice == 0 ? "> YES" : "  YES", x, top + 86, 33, 21, 7, 32, 255, 255, 255, 0, 1);
  DrawSpriteText(choice == 1 ? "> NO" : "  NO", x, top + 112, 33, 21, 7, 32, 255, 255, 255, 0, 1);
}

void UpdateSavePrompt() {
  SavePromptInput();
  if (savePromptState <= 30) {
    savePromptState -= 1;
    savePromptSize -= 15;
    if (savePromptSize < 0) {
      CloseSavePrompt();
      return;
    }
  } else if (savePromptSize <= 160) {
    savePromptSize += 15;
  }
  drawUnscaled = 0;
  DrawSavePrompt();
}

// The save prompt, or else the message box. The box freezes the world while
// it shows, so it runs in every chapter: in the early ones, where the pass
// ends before its own place, it runs at that end, or a save confirmed there
// would leave the world frozen for good.
void MessageBoxStep() {
  if (savePromptState > 0) UpdateSavePrompt();
  else UpdateMessageBox();
}

}  // namespace

void DrawWholeSlotCentred(int slot, double x, double y, double scale, int blend, int alpha, int nearest) {
  if (slot < 0 || slot >= GRAPHIC_SLOTS) return;
  SelectSpriteSource(0, 0, 1, 1, slot);  // loads the slot on its first use
  int w = 0, h = 0;
  if (GetImageSize(graphicHandles[slot], &w, &h) != 0 || w <= 0 || h <= 0) return;
  const double f = GetSlotResolutionFactor(slot);
  DrawSlotCentred(slot, 0, 0, TruncToInt(w / f), TruncToInt(h / f), x, y, scale, scale, 0, 0, blend, alpha, nearest);
}

void DrawHud() {
  if (warpMenuOpen > 0) return;
  EntityRecord& h = entityTable[HEROINE_SLOT];
  FollowShownHp(h);
  CompactTodo();
  if (standCgViewer > 0 && saveRecord.chapter < 2) saveRecord.chapter = 2;
  if (saveRecord.chapter <= 1) {
    MessageBoxStep();
    return;
  }

  // The corner map's origin, moved to the top-right corner in a boss battle.
  const int mapX = screenWidth + shiftHud - 126;
  const int dim = TruncToInt(eventDim * 1.5);
  const int mapY = bossBattle > 0 ? 38 - dim : screenHeight + dim - 82;
  DrawCornerMap(mapX, mapY);
  if (saveRecord.chapter <= 2) {
    MessageBoxStep();
    return;
  }

  DrawMoneyAndTimers(mapX, mapY);
  if (areaWarpFade > 0 && areaWarpActive >= 1) {
    // The hole closes at a fade of 255 and stays closed.
    const int a = std::min(7 * std::min(areaWarpFade, 1785), 1785);
    DrawIrisWipe(screenWidth / 2, screenHeight / 2, 1785 - a, 0);
  }
  DrawInteractPrompt();
  if (h.hp <= 0 && h.hp < h.hpTrail) h.hpTrail -= 1;
  DrawDarkRoomLight(h);
  MessageBoxStep();
  if (noBgm > 0) DrawItemGetPopup();
  DrawComboMeter(0, 1);
}
