// The mission's pictures over play: the lead-in, the title with the best
// times, the failure card and the result with its medal and question. The
// result counts drawn frames, and the lead-in holds the fight still, so this
// runs in the draw pass where the late full-screen effects call it.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "core/text_drawing.h"
#include "entities/entities.h"
#include "frontend/frontend.h"
#include "frontend/screen_draws.h"
#include "hud/hud.h"
#include "hud/hud_draws.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

constexpr int kMedalSlot = 17;
constexpr int kCardSlot = 12;
constexpr int kSpriteFont = 170;
// The result's count: JUMP/CONFIRM jumps it here, the question opens two
// frames later and holds it while open; once the black fade of the same
// value has run the world is reset.
constexpr int kResultSkip = 99999;
constexpr int kQuestionAt = 100001;
constexpr int kQuestionHold = 100005;

long long ResetFade(int count) { return 19LL * count - 1900095; }

// The clear time the result shows and the record keeps.
int ClearTime() { return saveRecord.playTime < INT32_MAX ? saveRecord.playTime + 1 : INT32_MAX; }

// Frames 1..: the screen opens from black; meanwhile the heroine cannot be
// hurt and the enemies are held at full health with their clocks stopped.
void DrawLeadIn() {
  const long long raw = 1355 - 6LL * missionFrame;
  if (raw > 0) DrawWideScreenFill(FILL_BLACK, static_cast<int>(std::min(raw, 255LL)));
  if (raw > 260) SetStatusEffect(0, HEROINE_SLOT, 6, 5);
  if (raw <= 0) return;
  for (int slot = FIRST_SPAWN_SLOT; slot <= LAST_SPAWN_SLOT; ++slot) {
    EntityRecord& e = entityTable[slot];
    if (e.typeCode <= 0) continue;
    e.hp = e.maxHp;
    e.time = 80;
  }
}

// "MISSION n" sliding in from the left beside the best times; it fades in
// and, from frame 60, out again.
void DrawTitle() {
  const int f = missionFrame;
  const int alpha = f < 60 ? std::min(9 * f, 255) : std::max(255 - 9 * (f - 60), 0);
  if (alpha <= 0) return;
  const double x = std::min(-480.0 + 24.0 * f, 80.0);
  char title[32];
  std::snprintf(title, sizeof title, "MISSION %d", missionNumber + 1);
  SetSpriteTextBlend(1, alpha);
  DrawSpriteText(title, x, 150, 62, 39, kSpriteFont, 32, 255, 255, 255, 2, 0);
  DrawBestTimePanel(x + 520, 150, alpha);
}

// While she is down the count runs below 0 and the failure card fades in
// and drifts up; the game-over sequence of play follows.
void DrawFailure() {
  missionCleared -= 1;
  const int n = -missionCleared;
  DrawCentredPicture(kCardSlot, 0, 0, 512, 128, 640, 360 - std::min(n, 120), 1.0, -10000, 0, 1, std::min(8 * n, 255));
}

// The medal rows and the result's times.
void DrawTimeLine(const char* label, int frames, double x, double y, int r, int g, int b) {
  char time[24], line[48];
  FormatMissionTime(time, sizeof time, frames);
  std::snprintf(line, sizeof line, "%s %s", label, time);
  DrawFontText(line, x, y, 4, 0, r, g, b, -2);
}

// Counts on from 1 while the result shows; ends in the world reset, back to
// the mission page on NO or the same mission again on YES.
void DrawResult() {
  missionCleared += 1;
  if (missionCleared > 120 && missionCleared < kResultSkip && TakeActionPress(ACTION_JUMP)) missionCleared = kResultSkip;
  if (missionCleared == kQuestionAt) OpenQuestionBox(1);
  if (missionCleared > kQuestionHold && questionBox.id > 0) missionCleared = kQuestionHold;
  const int n = missionCleared;
  DrawWideScreenFill(FILL_BLACK, static_cast<int>(std::min(20LL * n, 225LL)));
  DrawCentredPicture(kCardSlot, 0, 128, 512, 128, 640, 200, std::min(0.05 * n, 1.0), -10000, 0, 1, 255);
  const int time = ClearTime();
  if (n >= 125) {
    DrawMedal(640, 360, std::min(0.04 * (n - 125), 1.5), EarnedMedal(time, missionTimes), 255, 0);
    char text[24];
    FormatMissionTime(text, sizeof text, time);
    DrawSpriteText(text, 640 - 4.5 * 50, 470, 85, 50, kSpriteFont, 32, 255, 255, 255, 2, 0);
    if (saveRecord.en < -9999) {
      const double* c = RainbowEntry(static_cast<long long>(sFrame) * 9);
      DrawSpriteText("NEW RECORD!", 640 - 5.5 * 30, 580, 48, 30, kSpriteFont, 32, TruncToInt(c[0]), TruncToInt(c[1]),
                     TruncToInt(c[2]), 2, 0);
    }
  }
  const long long fade = ResetFade(n);
  if (fade > 0) DrawWideScreenFill(FILL_BLACK, static_cast<int>(std::min(fade, 255LL)));
  if (fade <= 555) return;
  const bool again = questionBox.choice == 0;
  if (again) {
    ResetWorld(0);
    return;
  }
  SetGameMode(GAME_MODE_MAIN_MENU);
  mainMenuPage = 4;
  menuCursor = 4;
  missionNumber = selectedMission;
}

// From frame 191: her running time, the best time and the medals it stands
// against: BRONZE to GOLD, or the PLATINUM or RAINBOW it earned alone.
void DrawTimeLines() {
  DrawTimeLine("    TIME", saveRecord.playTime, 20, 120, 255, 255, 255);
  const int best = StoredBestTime(missionNumber);
  char text[24], line[48];
  FormatBestTime(text, sizeof text, best);
  std::snprintf(line, sizeof line, "    BEST %s", text);
  DrawFontText(line, 20, 150, 4, 0, 255, 255, 255, -2);
  const int earned = EarnedMedal(best, missionTimes);
  const int first = earned <= 2 ? 0 : earned;
  const int last = earned <= 2 ? 2 : earned;
  for (int m = first; m <= last; ++m) {
    DrawTimeLine(missionMedalNames[m], missionTimes[m], 20, 180 + 30 * (m - first), 200, 200, 200);
  }
}

}  // namespace

int EarnedMedal(int frames, const int (&times)[MISSION_MEDALS]) {
  if (frames <= 0) return -1;
  int medal = -1;
  for (int m = 0; m < MISSION_MEDALS; ++m) {
    if (frames < times[m]) medal = m;
  }
  return medal;
}

void FormatMissionTime(char* out, int size, int frames) {
  const int minutes = frames / 3600;
  const int seconds = frames / 60 % 60;
  const int hundredths = TruncToInt(frames % 60 * 1.6666666666666667);
  std::snprintf(out, static_cast<std::size_t>(size), "%02d:%02d.%02d", minutes, seconds, hundredths);
}

void FormatBestTime(char* out, int size, int best) {
  if (best <= 0) {
    std::snprintf(out, static_cast<std::size_t>(size), "99:59.99");
    return;
  }
  FormatMissionTime(out, size, best);
}

void DrawMedal(double x, double y, double scale, int medal, int alpha, int dim) {
  if (medal < 0 || medal >= MISSION_MEDALS || alpha <= 0) return;
  SetDrawColour(255, 255, 255, 1.0);
  DrawCentredPicture(kMedalSlot, 80 * medal, 0, 80, 80, x, y, scale, -10000, 0, 1, alpha);
  if (medal == 3 && sFrame % 3 == 0) DrawSlotCentred(kMedalSlot, 240, 0, 80, 80, x, y, scale, scale, 0, 0, 2, alpha, 0);
  if (medal == 4) {
    const double* c = RainbowEntry(static_cast<long long>(sFrame) * 7);
    SetDrawColour(TruncToInt(c[0]), TruncToInt(c[1]), TruncToInt(c[2]), 1.0);
    DrawSlotCentred(kMedalSlot, 320, 0, 80, 80, x, y, scale, scale, 0, 0, 2, alpha, 0);
  }
  if (dim != 0) {
    SetDrawColour(0, 0, 0, 1.0);
    DrawSlotCentred(kMedalSlot, 80 * medal, 0, 80, 80, x, y, scale, scale, 0, 0, 1, alpha * 2 / 3, 0);
  }
  SetDrawColour(255, 255, 255, 1.0);
}

void DrawBestTimePanel(double x, double y, int alpha) {
  const int best = StoredBestTime(missionNumber);
  char text[24];
  FormatBestTime(text, sizeof text, best);
  SetBlendMode(1, alpha);
  DrawFontText("BEST TIME", x, y, 4, 0, 255, 255, 255, -2);
  DrawFontText(text, x + 160, y, 4, 0, 255, 255, 255, -2);
  const int earned = EarnedMedal(best, missionTimes);
  for (int m = 0; m < MISSION_MEDALS; ++m) {
    DrawMedal(x + 20 + 90 * m, y + 80, 0.8, m, alpha, m > earned);
    FormatMissionTime(text, sizeof text, missionTimes[m]);
    DrawFontText(text, x + 90 * m - 10, y + 120, 2, 0, 255, 255, 255, -2);
  }
  SetBlendMode(1, 255);
}

void DrawMissionOverlay() {
  DrawLeadIn();
  DrawTitle();
  if (entityTable[HEROINE_SLOT].hp < 1 && missionCleared <= 0) DrawFailure();
  if (missionCleared > 0) {
    DrawResult();
    if (missionActive <= 0) return;  // the world was reset
  }
  if (missionFrame >= 191) DrawTimeLines();
}
