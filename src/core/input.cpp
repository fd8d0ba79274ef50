// Actions through the key and pad bindings of the settings record, with the
// analogue dead zones, the arrow-key rule and the press latches.
#include "core/input.h"

#include <cstdlib>

#include "core/math_random.h"
#include "kit/kit.h"
#include "resources/settings_file.h"

int inputLatches[INPUT_DEVICES][INPUT_ACTIONS] = {};
std::uint8_t padInUse = 0;

namespace {

constexpr int kArrowKeys[4] = {200, 208, 203, 205};
constexpr int kFirstPadAction = 5;
constexpr int kLeftTriggerAny = 16;
constexpr int kLeftTriggerHalf = 17;
constexpr int kRightTriggerHalf = 18;
constexpr int kTriggerPressed = 32;

// A direction action: the pad's direction bit and whether the y axis decides.
struct DirectionBinding {
  int action;
  int bit;
  bool vertical;
};
constexpr DirectionBinding kDirectionBindings[4] = {
    {ACTION_UP, PAD_BIT_UP, true},
    {ACTION_DOWN, PAD_BIT_DOWN, true},
    {ACTION_LEFT, PAD_BIT_LEFT, false},
    {ACTION_RIGHT, PAD_BIT_RIGHT, false},
};

// The mouse actions and their button bits.
struct MouseBinding {
  int action;
  int bit;
};
constexpr MouseBinding kMouseBindings[3] = {
    {ACTION_MOUSE_LEFT, MOUSE_BUTTON_LEFT},
    {ACTION_MOUSE_MIDDLE, MOUSE_BUTTON_MIDDLE},
    {ACTION_MOUSE_RIGHT, MOUSE_BUTTON_RIGHT},
};

// Vibration strength by the "VIBRATE" option 0..5.
constexpr double kVibrateFactors[6] = {1.0, 0.8, 0.6, 0.4, 0.2, 0.0};

// Bindings come from the settings file: a value that cannot index the key
// states or the pad state behaves as the action's default binding.
int KeyBinding(int action) {
  int code = configRecord.keyCodes[action];
  return (code >= 0 && code <= KEY_CODE_MAX) ? code : DefaultKeyCode(action);
}

int PadBinding(int action) {
  int button = configRecord.padButtons[action];
  return (button >= 0 && button <= PAD_BUTTON_MAX) ? button : DefaultPadButton(action);
}

bool IsPadBindingDown(const XInputPadState& state, int button) {
  if (button < 16) return state.buttons[button] >= 1;
  if (button == kLeftTriggerAny) return state.leftTrigger >= 1;
  if (button == kLeftTriggerHalf) return state.leftTrigger >= kTriggerPressed;
  return button == kRightTriggerHalf && state.rightTrigger >= kTriggerPressed;
}

}  // namespace

bool IsActionDown(int player, int action, int requirePress) {
  if (player < 0 || player >= INPUT_PLAYERS || action < 0 || action >= INPUT_ACTIONS) return false;
  const int pad = player + 1;
  int x = 0, y = 0;
  GetPadAnalogAxes(pad, &x, &y);
  const double deadZoneX = configRecord.options[OPTION_DEADZONE_X] * 0.01 * 1000;
  const double deadZoneY = configRecord.options[OPTION_DEADZONE_Y] * 0.01 * 1000;
  char keys[256];
  GetAllKeyStates(keys);
  // A held arrow key counts as a full stick, so a direction bit of the pad
  // passes any dead zone then.
  for (int arrow : kArrowKeys) {
    if (keys[arrow]) {
      x = 1000;
      y = 1000;
    }
  }
  x = std::abs(x);
  y = std::abs(y);
  const int bits = GetPadStateBits(pad);

  if (requirePress != 0 && inputLatches[player][action] == 0) return false;
  const int key = KeyBinding(action);
  if (key != 0 && keys[key]) return true;
  if (action >= kFirstPadAction) {
    XInputPadState state;
    GetXInputPadState(pad, &state);
    if (IsPadBindingDown(state, PadBinding(action))) {
      padInUse = 1;
      return true;
    }
  }
  for (const DirectionBinding& direction : kDirectionBindings) {
    if (direction.action != action) continue;
    return (bits & direction.bit) != 0 && (direction.vertical ? y > deadZoneY : x > deadZoneX);
  }
  for (const MouseBinding& mouse : kMouseBindings) {
    if (mouse.action == action) return (GetMouseButtons() & mouse.bit) != 0;
  }
  return false;
}

void VibratePlayerPad(int player, int power, int durationMs) {
  if (padInUse == 0 || player < 0 || player >= INPUT_PLAYERS) return;
  int option = configRecord.options[OPTION_VIBRATE];
  if (option < 0 || option > 5) option = VIBRATE_DEFAULT;
  const int scaled = TruncToInt(power * kVibrateFactors[option]);
  if (scaled > 0) VibratePad(player + 1, scaled, durationMs);
}
