// The YES/NO question box of play: it eases in over the frozen world, takes
// UP, DOWN and JUMP/CONFIRM, and eases out. A YES adds 10000 to eventTime so a
// running timeline takes its YES branch; question 3 is the save point's
// prompt, whose YES saves the game at once.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/diagnostics.h"
#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "core/sprite_drawing.h"
#include "core/text_drawing.h"
#include "entities/entities.h"
#include "events/events.h"
#include "hud/hud.h"
#include "hud/hud_draws.h"
#include "resources/save_files.h"
#include "resources/text_tables.h"

namespace {

constexpr int kBoxSlot = 158;
constexpr int kSaveQuestion = 3;

const char* QuestionText(int id) {
  return id >= 0 && id < static_cast<int>(sizeof questionTexts / sizeof questionTexts[0]) ? questionTexts[id] : "";
}

// The failure stays readable in the developer message list: the first free
// line, or the last one once the list is full (the older lines move up).
void NoteDebugLine(const char* line) {
  constexpr int kLines = sizeof debugMessages / sizeof debugMessages[0];
  int row = 0;
  while (row < kLines && debugMessages[row][0] != '\0') ++row;
  if (row == kLines) {
    std::memmove(debugMessages[0], debugMessages[1], sizeof debugMessages - sizeof debugMessages[0]);
    row = kLines - 1;
  }
  std::snprintf(debugMessages[row], sizeof debugMessages[row], "%s", line);
}

// A YES to the save point's question. A game run from the auto save goes
// into the slot saved last; a slot no screen loads (no slot recorded yet)
// becomes slot 0, the one LOAD GAME reads. A write that failed says so.
void SaveAtSavePoint() {
  autoSave = 0;
  if (saveSlot == AUTO_SAVE_SLOT) saveSlot = systemRecord.lastSlot;
  if (saveSlot < 0 || saveSlot > 5) saveSlot = 0;
  if (WriteSaveSlot(saveSlot) != 0) {
    ShowMessageBox("SAVE COMPLETED", 320, 80, 99);
    return;
  }
  ShowMessageBox("SAVE FAILED", 320, 80, 99);
  char line[96];
  std::snprintf(line, sizeof line, "SAVE FAILED: slot %d could not be written", saveSlot);
  NoteDebugLine(line);
}

double Fade(int t, int start, double rate) {
  double fade = std::min((t - start) * rate, 1.0);
  if (t > 1000) fade -= (t - 1000) * 0.135;
  return std::max(fade, 0.0);
}

void DrawQuestion(double panelAlpha, double textFade) {
  DrawSlotCentred(kBoxSlot, 107, 0, 298, 164, 640, 360, questionBox.scale, SQUARE_REQUEST, 0, 0, 1,
                  TruncToInt(255 * panelAlpha * 0.8), 0);
  DrawSlotCentred(kBoxSlot, 107, 233, 298, 34, 640, 313.3333333333333, questionBox.scale, SQUARE_REQUEST, 0, 0, 1,
                  TruncToInt(255 * textFade), 0);
  SetBlendMode(1, TruncToInt(255 * textFade));
  DrawFontText(QuestionText(questionBox.id), 480, 300, 4, 0, 255, 255, 255, 0);
}

// The two choices, YES over NO, round (centreX, centreY); the continue look
// is red with a rainbow highlight.
void DrawChoices(bool continueLook, double barFade, double textFade) {
  const double centreX = continueLook ? 1040 : 640;
  const double centreY = continueLook ? 610 : 360;
  SelectSpriteSource(107, 180, 298, 34, kBoxSlot);
  for (int i = 0; i < 2; ++i) {
    const double rowY = centreY + (i + 1) * 45.44;
    if (continueLook) SetDrawColour(228, 118, 125, 1.0);
    else SetDrawColour(94, 156, 205, 1.0);
    StageSprite(centreX, rowY - 32, barFade * 1.33, SQUARE_REQUEST, 0, 0, 1, TruncToInt(255 * barFade * 0.8), 0, 1);
    DrawStagedSprite(1, 0);
    if (i == questionBox.choice) {
      if (continueLook) {
        const double* c = RainbowEntry(static_cast<long long>(passCounter * 2.88));
        SetDrawColour(TruncToInt(c[0]), TruncToInt(c[1]), TruncToInt(c[2]), 1.0);
      } else {
        SetDrawColour(94, 196, 255, 1.0);
      }
      const int glow = TruncToInt(SineWave(20, passCounter, 14.2) + 255 * barFade * 0.8 / 2.2);
      StageSprite(centreX, rowY - 32, barFade * 1.33, SQUARE_REQUEST, 0, 0, 13, glow, 0, 1);
      DrawStagedSprite(1, 0);
    }
    const int alpha = TruncToInt(255 * textFade);
    SetBlendMode(1, alpha);
    SetSpriteTextBlend(1, alpha);
    DrawFontText(i == 0 ? "YES" : "NO", TruncToInt(centreX - 153.6), TruncToInt(rowY - 44), 2, 0, 255, 255, 255,
                 -102);
  }
}

// UP, then DOWN (both in one frame: NO), then JUMP/CONFIRM held; the
// cool-down is looked at once for all three.
void ReadAnswer() {
  if (IsActionDown(0, ACTION_UP, 1)) {
    inputLatches[0][ACTION_UP] = 0;
    questionBox.choice = 0;
    inputCooldown = 14;
    PlaySoundEffect(72, 1.0);
  }
  if (IsActionDown(0, ACTION_DOWN, 1)) {
    inputLatches[0][ACTION_DOWN] = 0;
    questionBox.choice = 1;
    inputCooldown = 14;
    PlaySoundEffect(72, 1.0);
  }
  if (!IsActionDown(0, ACTION_JUMP, 0)) return;
  PlaySoundEffect(73, 1.0);
  if (questionBox.id == kSaveQuestion && questionBox.choice == 0) SaveAtSavePoint();
  if (questionBox.choice == 0) eventTime = WrapInt(static_cast<long long>(eventTime) + 10000);
  questionBox.time = 1000;
}

}  // namespace

void UpdateQuestionBox() {
  const bool continueLook = continuePromptTimer > 0;
  if (questionBox.id <= 0) return;
  // A skipped cutscene takes its question with it, unanswered.
  if (IsSkippingCutscene()) {
    questionBox.id = 0;
    return;
  }

  double target = 1.5;
  if (questionBox.time >= 1010) target = 0;
  else if (questionBox.time < 80 || questionBox.time >= 1000) questionBox.time += 1;
  const double panelAlpha = std::min(questionBox.scale, 1.0);
  questionBox.scale += (target - questionBox.scale) * 0.4291845493562232;
  if (target == 0 && questionBox.scale <= 0.025) {
    questionBox.id = 0;
    return;
  }

  const int t = questionBox.time;
  const double barFade = Fade(t, 15, 0.2);
  const double textFade = Fade(t, 25, 0.15);
  if (!continueLook) DrawQuestion(panelAlpha, textFade);
  DrawChoices(continueLook, barFade, textFade);
  if (barFade > 0.95 && questionBox.time < 1000 && inputCooldown <= 0) ReadAnswer();
}
