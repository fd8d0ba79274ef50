// The key and button capture of the CONTROL page: each action in turn takes
// the next key (or pad button) held down; F12 gives up and restores every
// default binding. Nothing is written to the file here: SAVE does that.
#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "core/sprite_drawing.h"
#include "core/text_drawing.h"
#include "frontend/frontend.h"
#include "kit/kit_input.h"
#include "resources/settings_file.h"

namespace {

constexpr int kKeyF12 = 88;
constexpr int kSoundTaken = 225, kSoundDefaults = 226;
constexpr int kLastAction = 12;

// The names of actions 1..12 while each is being assigned.
const char* const kActionNames[kLastAction + 1] = {
    "",
    "UP",
    "DOWN",
    "LEFT",
    "RIGHT",
    "JUMP/CONFIRM (BUTTON 1)",
    "HAMMER  (BUTTON 2)",
    "SHOOT/CANCEL  (BUTTON 3)",
    "BOOST  (BUTTON 4)",
    "MAGIC CHANGE LEFT  (BUTTON 5)",
    "MAGIC CHANGE RIGHT  (BUTTON 6)",
    "ITEM/MAGIC MENU  (BUTTON 7)",
    "PAUSE/STATUS MENU  (BUTTON 8)",
};

// The pad index the capture takes: the highest of the digital buttons down
// (0..15), 16 for the left trigger touched, 17 for it pulled to 32 or more,
// 18 for the right one at 32 or more; -1 with none.
int ChosenPadIndex() {
  XInputPadState pad;
  GetXInputPadState(1, &pad);
  int chosen = -1;
  for (int b = 0; b < 16; ++b) {
    if (pad.buttons[b]) chosen = b;
  }
  if (pad.leftTrigger > 0) chosen = 16;
  if (pad.leftTrigger >= 32) chosen = 17;
  if (pad.rightTrigger >= 32) chosen = PAD_BUTTON_MAX;
  return chosen;
}

// The lowest scan code held down; -1 with none.
int ChosenKey() {
  char keys[256];
  GetAllKeyStates(keys);
  for (int code = 0; code < 256; ++code) {
    if (keys[code]) return code;
  }
  return -1;
}

void DrawPrompt() {
  SetDrawColour(255, 255, 255, 1.0);
  SetBlendMode(1, 255);
  DrawFontText(remapPad ? "PRESS THE BUTTON TO USE FOR  (F12 = DEFAULT)" : "ENTER THE KEY TO USE FOR (F12 = DEFAULT)",
               342, 328, 12, 0, 155, 155, 155, 0);
  const double pulse = 1 - 0.00115 * TriangleWave(sFrame, 0.9);
  const char* name = remapAction >= 1 && remapAction <= kLastAction ? kActionNames[remapAction] : "";
  SetBlendMode(0, 255);
  DrawFontText(name, 342, 369, 8, 0, TruncToInt(90 * pulse), TruncToInt(203 * pulse), TruncToInt(234 * pulse), 0);
  SetBlendMode(1, 255);
}

}  // namespace

void CaptureRemap() {
  DrawPrompt();
  if (inputCooldown > 0) return;
  if (IsKeyboardKeyDown(kKeyF12)) {
    remapAction = 0;
    ResetPadBindings();
    ResetKeyBindings();
    PlaySoundEffect(kSoundDefaults, 1.25);
    configRecord.remapped = 0;
    return;
  }
  // Only the actions the record holds are bound: a capture that somehow
  // stands past the last action ends without writing.
  if (remapAction < 1 || remapAction > kLastAction) {
    remapAction = 0;
    return;
  }
  const int chosen = remapPad ? ChosenPadIndex() : ChosenKey();
  if (chosen < 0) return;
  (remapPad ? configRecord.padButtons : configRecord.keyCodes)[remapAction] = chosen;
  remapAction += 1;
  inputCooldown = 20;
  PlaySoundEffect(kSoundTaken, 1.25);
  if (remapAction > kLastAction) {
    remapAction = 0;
    configRecord.remapped = 1;
  }
}
