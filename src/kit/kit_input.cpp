// Kit keyboard, pads and mouse. The state is kept from SDL's events as the
// message pump hands them over, so what the game reads in a frame is what had
// arrived when that frame began.
#include "kit/kit_input.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "kit/kit_core.h"
#include "kit/kit_internal.h"

namespace {

// ---- the key table ----

// One row per key of a full PC keyboard (with the Japanese and Brazilian
// extra keys and the media keys): the SDL scancode and the PC scan code the
// settings file stores, extended keys as 128 + their second byte. SDL has no
// table towards these codes, so it is written out here.
struct KeyRow {
  SDL_Scancode platformKey;
  std::uint8_t scanCode;
};
constexpr KeyRow kKeyTable[] = {
    {SDL_SCANCODE_ESCAPE, 1}, {SDL_SCANCODE_1, 2}, {SDL_SCANCODE_2, 3}, {SDL_SCANCODE_3, 4},
    {SDL_SCANCODE_4, 5}, {SDL_SCANCODE_5, 6}, {SDL_SCANCODE_6, 7}, {SDL_SCANCODE_7, 8},
    {SDL_SCANCODE_8, 9}, {SDL_SCANCODE_9, 10}, {SDL_SCANCODE_0, 11}, {SDL_SCANCODE_MINUS, 12},
    {SDL_SCANCODE_EQUALS, 13}, {SDL_SCANCODE_BACKSPACE, 14}, {SDL_SCANCODE_TAB, 15},
    {SDL_SCANCODE_Q, 16}, {SDL_SCANCODE_W, 17}, {SDL_SCANCODE_E, 18}, {SDL_SCANCODE_R, 19},
    {SDL_SCANCODE_T, 20}, {SDL_SCANCODE_Y, 21}, {SDL_SCANCODE_U, 22}, {SDL_SCANCODE_I, 23},
    {SDL_SCANCODE_O, 24}, {SDL_SCANCODE_P, 25}, {SDL_SCANCODE_LEFTBRACKET, 26},
    {SDL_SCANCODE_RIGHTBRACKET, 27}, {SDL_SCANCODE_RETURN, 28}, {SDL_SCANCODE_LCTRL, 29},
    {SDL_SCANCODE_A, 30}, {SDL_SCANCODE_S, 31}, {SDL_SCANCODE_D, 32}, {SDL_SCANCODE_F, 33},
    {SDL_SCANCODE_G, 34}, {SDL_SCANCODE_H, 35}, {SDL_SCANCODE_J, 36}, {SDL_SCANCODE_K, 37},
    {SDL_SCANCODE_L, 38}, {SDL_SCANCODE_SEMICOLON, 39}, {SDL_SCANCODE_APOSTROPHE, 40},
    {SDL_SCANCODE_GRAVE, 41}, {SDL_SCANCODE_LSHIFT, 42}, {SDL_SCANCODE_BACKSLASH, 43},
    {SDL_SCANCODE_Z, 44}, {SDL_SCANCODE_X, 45}, {SDL_SCANCODE_C, 46}, {SDL_SCANCODE_V, 47},
    {SDL_SCANCODE_B, 48}, {SDL_SCANCODE_N, 49}, {SDL_SCANCODE_M, 50}, {SDL_SCANCODE_COMMA, 51},
    {SDL_SCANCODE_PERIOD, 52}, {SDL_SCANCODE_SLASH, 53}, {SDL_SCANCODE_RSHIFT, 54},
    {SDL_SCANCODE_KP_MULTIPLY, 55}, {SDL_SCANCODE_LALT, 56}, {SDL_SCANCODE_SPACE, 57},
    {SDL_SCANCODE_CAPSLOCK, 58}, {SDL_SCANCODE_F1, 59}, {SDL_SCANCODE_F2, 60}, {SDL_SCANCODE_F3, 61},
    {SDL_SCANCODE_F4, 62}, {SDL_SCANCODE_F5, 63}, {SDL_SCANCODE_F6, 64}, {SDL_SCANCODE_F7, 65},
    {SDL_SCANCODE_F8, 66}, {SDL_SCANCODE_F9, 67}, {SDL_SCANCODE_F10, 68},
    {SDL_SCANCODE_NUMLOCKCLEAR, 69}, {SDL_SCANCODE_SCROLLLOCK, 70}, {SDL_SCANCODE_KP_7, 71},
    {SDL_SCANCODE_KP_8, 72}, {SDL_SCANCODE_KP_9, 73}, {SDL_SCANCODE_KP_MINUS, 74},
    {SDL_SCANCODE_KP_4, 75}, {SDL_SCANCODE_KP_5, 76}, {SDL_SCANCODE_KP_6, 77},
    {SDL_SCANCODE_KP_PLUS, 78}, {SDL_SCANCODE_KP_1, 79}, {SDL_SCANCODE_KP_2, 80},
    {SDL_SCANCODE_KP_3, 81}, {SDL_SCANCODE_KP_0, 82}, {SDL_SCANCODE_KP_PERIOD, 83},
    {SDL_SCANCODE_NONUSBACKSLASH, 86}, {SDL_SCANCODE_F11, 87}, {SDL_SCANCODE_F12, 88},
    {SDL_SCANCODE_F13, 100}, {SDL_SCANCODE_F14, 101}, {SDL_SCANCODE_F15, 102},
    {SDL_SCANCODE_INTERNATIONAL2, 112},  // katakana/hiragana
    {SDL_SCANCODE_INTERNATIONAL1, 115},  // ro (Brazilian /?)
    {SDL_SCANCODE_INTERNATIONAL4, 121},  // henkan
    {SDL_SCANCODE_INTERNATIONAL5, 123},  // muhenkan
    {SDL_SCANCODE_INTERNATIONAL3, 125},  // yen
    {SDL_SCANCODE_KP_COMMA, 126},        // Brazilian keypad point
    {SDL_SCANCODE_KP_EQUALS, 141}, {SDL_SCANCODE_AUDIOPREV, 144},
    {SDL_SCANCODE_LANG5, 148},  // zenkaku/hankaku
    {SDL_SCANCODE_STOP, 149}, {SDL_SCANCODE_AUDIONEXT, 153}, {SDL_SCANCODE_KP_ENTER, 156},
    {SDL_SCANCODE_RCTRL, 157}, {SDL_SCANCODE_AUDIOMUTE, 160}, {SDL_SCANCODE_CALCULATOR, 161},
    {SDL_SCANCODE_AUDIOPLAY, 162}, {SDL_SCANCODE_AUDIOSTOP, 164}, {SDL_SCANCODE_VOLUMEDOWN, 174},
    {SDL_SCANCODE_VOLUMEUP, 176}, {SDL_SCANCODE_AC_HOME, 178}, {SDL_SCANCODE_KP_DIVIDE, 181},
    {SDL_SCANCODE_PRINTSCREEN, 183}, {SDL_SCANCODE_RALT, 184}, {SDL_SCANCODE_PAUSE, 197},
    {SDL_SCANCODE_HOME, 199}, {SDL_SCANCODE_UP, 200}, {SDL_SCANCODE_PAGEUP, 201},
    {SDL_SCANCODE_LEFT, 203}, {SDL_SCANCODE_RIGHT, 205}, {SDL_SCANCODE_END, 207},
    {SDL_SCANCODE_DOWN, 208}, {SDL_SCANCODE_PAGEDOWN, 209}, {SDL_SCANCODE_INSERT, 210},
    {SDL_SCANCODE_DELETE, 211}, {SDL_SCANCODE_LGUI, 219}, {SDL_SCANCODE_RGUI, 220},
    {SDL_SCANCODE_APPLICATION, 221}, {SDL_SCANCODE_POWER, 222}, {SDL_SCANCODE_SLEEP, 223},
    {SDL_SCANCODE_AC_SEARCH, 229}, {SDL_SCANCODE_AC_BOOKMARKS, 230}, {SDL_SCANCODE_AC_REFRESH, 231},
    {SDL_SCANCODE_AC_STOP, 232}, {SDL_SCANCODE_AC_FORWARD, 233}, {SDL_SCANCODE_AC_BACK, 234},
    {SDL_SCANCODE_COMPUTER, 235}, {SDL_SCANCODE_MAIL, 236}, {SDL_SCANCODE_MEDIASELECT, 237},
};

struct KeyMaps {
  std::uint8_t scanCodeOf[SDL_NUM_SCANCODES] = {};
  SDL_Scancode platformKeyOf[256] = {};
  KeyMaps() {
    for (const KeyRow& row : kKeyTable) {
      scanCodeOf[row.platformKey] = row.scanCode;
      platformKeyOf[row.scanCode] = row.platformKey;
    }
  }
};
const KeyMaps& Keys() {
  static const KeyMaps maps;
  return maps;
}

// ---- the state kept from events ----

struct MouseState {
  int windowX = 0, windowY = 0;  // window points, as SDL reports them
  int buttons = 0;
  int wheelNotches = 0;
};

struct InputState {
  std::uint8_t keys[256] = {};
  MouseState mouse;
  SDL_GameController* pads[KIT_PADS] = {};
  bool controllersStarted = false;
  bool fed = false;
};
InputState input;

// Mouse buttons by SDL's button number (1 left, 2 middle, 3 right, 4, 5 side).
constexpr int kMouseButtonBits[6] = {0, MOUSE_BUTTON_LEFT, MOUSE_BUTTON_MIDDLE, MOUSE_BUTTON_RIGHT, 8, 16};

// The original platform's pad button order; the bytes 10 and 11 stay unused.
constexpr SDL_GameControllerButton kXInputButtons[16] = {
    SDL_CONTROLLER_BUTTON_DPAD_UP,      SDL_CONTROLLER_BUTTON_DPAD_DOWN,     SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT,   SDL_CONTROLLER_BUTTON_START,         SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,    SDL_CONTROLLER_BUTTON_RIGHTSTICK,    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_INVALID,      SDL_CONTROLLER_BUTTON_INVALID,
    SDL_CONTROLLER_BUTTON_A,            SDL_CONTROLLER_BUTTON_B,             SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y};

// A direction bit: its D-pad button, and the stick axis and side that also set it.
struct DirectionRow {
  int bit;
  SDL_GameControllerButton dpad;
  bool vertical;
  int sign;
};
constexpr DirectionRow kDirections[4] = {
    {PAD_BIT_DOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN, true, 1},
    {PAD_BIT_LEFT, SDL_CONTROLLER_BUTTON_DPAD_LEFT, false, -1},
    {PAD_BIT_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false, 1},
    {PAD_BIT_UP, SDL_CONTROLLER_BUTTON_DPAD_UP, true, -1},
};
// A tenth of the stick's travel: small, so the game's own dead zones decide.
constexpr int kStickBitThreshold = 100;

SDL_GameController* PadOf(int pad) {
  if (pad < 1 || pad > KIT_PADS || input.fed) return nullptr;
  return input.pads[pad - 1];
}

// An SDL stick axis (-32768..32767) in the kit's -1000..1000, toward zero.
int StickUnits(Sint16 value) {
  int units = static_cast<int>(value) * 1000 / 32767;
  return std::clamp(units, -1000, 1000);
}

void OpenPad(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (SDL_GameController* open : input.pads) {
    if (open && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(open)) == id) return;
  }
  for (SDL_GameController*& slot : input.pads) {
    if (slot) continue;
    slot = SDL_GameControllerOpen(deviceIndex);
    KitTrace("PadPlugged %d", slot ? static_cast<int>(&slot - input.pads) + 1 : -1);
    return;
  }
}

// Every plugged-in pad without a number gets one while numbers are free.
void OpenWaitingPads() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenPad(i);
}

void ClosePad(SDL_JoystickID id) {
  for (SDL_GameController*& slot : input.pads) {
    if (slot && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(slot)) == id) {
      KitTrace("PadUnplugged %d", static_cast<int>(&slot - input.pads) + 1);
      SDL_GameControllerClose(slot);
      slot = nullptr;
    }
  }
}

// Keys and buttons held when the window loses the keyboard would otherwise
// stay down until pressed again.
void ReleaseKeysAndButtons() {
  std::memset(input.keys, 0, sizeof input.keys);
  input.mouse.buttons = 0;
}

void SetMouseButton(Uint8 button, bool down) {
  if (button >= sizeof kMouseButtonBits / sizeof kMouseButtonBits[0]) return;
  if (down) input.mouse.buttons |= kMouseButtonBits[button];
  else input.mouse.buttons &= ~kMouseButtonBits[button];
}

}  // namespace

void KitInputStart() {
  const bool fed = input.fed;
  input = InputState{};
  input.fed = fed;
  // The pad is read whether or not the window has the keyboard, as on the
  // original platform; the game itself decides whether to run while inactive.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;  // no pads, the rest works
  input.controllersStarted = true;
  // Pads already plugged in; their "added" events that follow are no-ops.
  OpenWaitingPads();
}

void KitInputStop() {
  const bool fed = input.fed;
  for (SDL_GameController*& slot : input.pads) {
    if (slot) SDL_GameControllerClose(slot);
    slot = nullptr;
  }
  if (input.controllersStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  input = InputState{};
  input.fed = fed;
}

void KitInputHandleEvent(const SDL_Event& event) {
  // Pads are still numbered as they come and go, so that switching the feed
  // off finds them; only their reading is shut out.
  if (input.fed && event.type != SDL_CONTROLLERDEVICEADDED && event.type != SDL_CONTROLLERDEVICEREMOVED) return;
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      int code = ScanCodeFromPlatformKey(event.key.keysym.scancode);
      if (code != 0) input.keys[code] = event.type == SDL_KEYDOWN ? 1 : 0;
      break;
    }
    case SDL_MOUSEMOTION:
      input.mouse.windowX = event.motion.x;
      input.mouse.windowY = event.motion.y;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      input.mouse.windowX = event.button.x;
      input.mouse.windowY = event.button.y;
      SetMouseButton(event.button.button, event.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_MOUSEWHEEL: {
      int notches = event.wheel.y;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      input.mouse.wheelNotches += notches;
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      OpenPad(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      ClosePad(event.cdevice.which);
      OpenWaitingPads();  // a fifth pad takes the free number
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseKeysAndButtons();
      break;
    default:
      break;
  }
}

// ---- fed input ----

void SetInputFeed(bool on) {
  input.fed = on;
  ReleaseKeysAndButtons();
  input.mouse.windowX = input.mouse.windowY = 0;
  input.mouse.wheelNotches = 0;
}

bool IsInputFeedOn() { return input.fed; }

void FeedKeyStates(const std::uint8_t keys[256]) {
  if (!input.fed) return;
  for (int i = 0; i < 256; ++i) input.keys[i] = keys[i] != 0 ? 1 : 0;
}

// ---- keyboard ----

int PlatformKeyFromScanCode(int scanCode) {
  if (scanCode < 0 || scanCode > 255) return 0;
  return Keys().platformKeyOf[scanCode];
}

int ScanCodeFromPlatformKey(int platformKey) {
  if (platformKey < 0 || platformKey >= SDL_NUM_SCANCODES) return 0;
  return Keys().scanCodeOf[platformKey];
}

int IsKeyboardKeyDown(int scanCode) {
  if (scanCode < 0 || scanCode > 255) return 0;
  return input.keys[scanCode];
}

int GetAllKeyStates(char keys[256]) {
  for (int i = 0; i < 256; ++i) keys[i] = static_cast<char>(input.keys[i]);
  return 0;
}

// ---- pads ----

int GetPadStateBits(int pad) {
  SDL_GameController* controller = PadOf(pad);
  if (!controller) return 0;
  int x = 0, y = 0;
  GetPadAnalogAxes(pad, &x, &y);
  int bits = 0;
  for (const DirectionRow& row : kDirections) {
    int along = (row.vertical ? y : x) * row.sign;
    if (SDL_GameControllerGetButton(controller, row.dpad) || along > kStickBitThreshold) bits |= row.bit;
  }
  return bits;
}

int GetPadAnalogAxes(int pad, int* x, int* y) {
  SDL_GameController* controller = PadOf(pad);
  int ax = controller ? StickUnits(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX)) : 0;
  int ay = controller ? StickUnits(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY)) : 0;
  if (x) *x = ax;
  if (y) *y = ay;
  return controller ? 0 : -1;
}

int GetXInputPadState(int pad, XInputPadState* state) {
  if (!state) return -1;
  *state = XInputPadState{};
  SDL_GameController* controller = PadOf(pad);
  if (!controller) return -1;
  for (int b = 0; b < 16; ++b) {
    if (kXInputButtons[b] == SDL_CONTROLLER_BUTTON_INVALID) continue;
    state->buttons[b] = SDL_GameControllerGetButton(controller, kXInputButtons[b]) ? 1 : 0;
  }
  // A pad's trigger byte reaches us spread over 0..32767 by truncating
  // divisions, a little short of byte x 32767 / 255; rounding gives the byte
  // back, where truncating would read 32 as 31 and 1 as 0.
  auto trigger = [controller](SDL_GameControllerAxis axis) {
    int value = std::max(0, static_cast<int>(SDL_GameControllerGetAxis(controller, axis)));
    return static_cast<std::uint8_t>((value * 255 + 32767 / 2) / 32767);
  };
  state->leftTrigger = trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
  state->rightTrigger = trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
  // The original pad's stick y grows upward; SDL's grows downward.
  auto upward = [controller](SDL_GameControllerAxis axis) {
    return static_cast<std::int16_t>(std::min(32767, -static_cast<int>(SDL_GameControllerGetAxis(controller, axis))));
  };
  state->thumbLX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
  state->thumbLY = upward(SDL_CONTROLLER_AXIS_LEFTY);
  state->thumbRX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTX);
  state->thumbRY = upward(SDL_CONTROLLER_AXIS_RIGHTY);
  return 0;
}

int VibratePad(int pad, int power, int durationMs) {
  power = std::clamp(power, 0, 1000);
  KitTrace("VibratePad %d %d %d", pad, power, durationMs);
  SDL_GameController* controller = PadOf(pad);
  if (!controller) return -1;
  Uint16 strength = static_cast<Uint16>(power * 65535 / 1000);
  Uint32 duration = durationMs < 0 ? 0xFFFFFFFFu : static_cast<Uint32>(durationMs);  // SDL caps it
  return SDL_GameControllerRumble(controller, strength, strength, duration) == 0 ? 0 : -1;
}

int GetPadProductName(int pad, char* name, int size) {
  if (!name || size <= 0) return -1;
  name[0] = '\0';
  SDL_GameController* controller = PadOf(pad);
  if (!controller) return -1;
  const char* product = SDL_GameControllerName(controller);
  SDL_strlcpy(name, product ? product : "", static_cast<size_t>(size));
  return 0;
}

// ---- mouse ----

int GetMousePosition(int* x, int* y) {
  std::int64_t px = input.mouse.windowX, py = input.mouse.windowY;
  if (kit.window && kit.renderer) {
    int windowW = 0, windowH = 0, outW = 0, outH = 0;
    SDL_GetWindowSize(kit.window, &windowW, &windowH);
    SDL_GetRendererOutputSize(kit.renderer, &outW, &outH);
    SDL_Rect picture = KitLetterboxRect(outW, outH);
    if (windowW > 0 && windowH > 0 && picture.w > 0 && picture.h > 0) {
      // Window points to output pixels (they differ on high-density screens),
      // then the letterboxed picture to back-buffer pixels.
      px = (px * outW / windowW - picture.x) * kit.bufferWidth / picture.w;
      py = (py * outH / windowH - picture.y) * kit.bufferHeight / picture.h;
    }
  }
  if (x) *x = static_cast<int>(px);
  if (y) *y = static_cast<int>(py);
  return 0;
}

int GetMouseWheelNotches(int clear) {
  int notches = input.mouse.wheelNotches;
  if (clear) input.mouse.wheelNotches = 0;
  return notches;
}

int GetMouseButtons() { return input.mouse.buttons; }
