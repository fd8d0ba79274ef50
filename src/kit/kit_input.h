// Kit input services: keyboard by the original platform's scan codes, game
// pads numbered from 1 in the order they were plugged in, and the mouse.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- keyboard ----
// The keyboard speaks the PC keyboard scan codes the settings file stores
// (Escape 1, Enter 28, Z 44, F1 59, F12 88, arrows 200/203/205/208; the
// extended keys are 128 + their second code byte). 1 while held.
int IsKeyboardKeyDown(int scanCode);
// Fills all 256 scan codes, 1 = down, 0 = up. Always 0.
int GetAllKeyStates(char keys[256]);
// The key table both ways: the platform key (SDL scancode) of a scan code and
// the scan code of a platform key; 0 for keys outside the table.
int PlatformKeyFromScanCode(int scanCode);
int ScanCodeFromPlatformKey(int platformKey);

// ---- fed input (replays) ----
// While the feed is on, the keyboard holds exactly the states FeedKeyStates
// last gave (1 = down, by scan code) and the platform's devices are shut
// out: key, mouse and pad events are ignored, no pad is plugged in and the
// mouse rests at the window's top-left corner with no button held. Everything
// above the kit (bindings, latches, actions) reads the fed keys as it reads a
// player's. Switching the feed on or off releases every key.
void SetInputFeed(bool on);
bool IsInputFeedOn();
void FeedKeyStates(const std::uint8_t keys[256]);

// ---- game pads ----
// Pads 1..4 are the pads in the order they were plugged in; an unplugged pad
// frees its number for the next one. A pad number with no pad reads as
// nothing pressed.
constexpr int KIT_PADS = 4;
constexpr int PAD_BIT_DOWN = 1;
constexpr int PAD_BIT_LEFT = 2;
constexpr int PAD_BIT_RIGHT = 4;
constexpr int PAD_BIT_UP = 8;
// Direction bits (PAD_BIT_*): set by the D-pad, and by the left stick once it
// is pushed past a tenth of its travel in that direction.
int GetPadStateBits(int pad);
// The left stick, -1000..1000 each (x right, y down); 0 and 0 without a pad.
int GetPadAnalogAxes(int pad, int* x, int* y);
// The pad in the layout of the original platform's pad state: sixteen button
// bytes in its order, then the two triggers 0..255, then the sticks.
struct XInputPadState {
  std::uint8_t buttons[16];  // 1 while held; see XINPUT_BUTTON_*
  std::uint8_t leftTrigger;
  std::uint8_t rightTrigger;
  std::int16_t thumbLX, thumbLY, thumbRX, thumbRY;  // -32768..32767, y up
};
static_assert(offsetof(XInputPadState, leftTrigger) == 16, "byte 16 is the left trigger");
static_assert(offsetof(XInputPadState, rightTrigger) == 17, "byte 17 is the right trigger");
constexpr int XINPUT_BUTTON_DPAD_UP = 0;
constexpr int XINPUT_BUTTON_DPAD_DOWN = 1;
constexpr int XINPUT_BUTTON_DPAD_LEFT = 2;
constexpr int XINPUT_BUTTON_DPAD_RIGHT = 3;
constexpr int XINPUT_BUTTON_START = 4;
constexpr int XINPUT_BUTTON_BACK = 5;
constexpr int XINPUT_BUTTON_LEFT_THUMB = 6;
constexpr int XINPUT_BUTTON_RIGHT_THUMB = 7;
constexpr int XINPUT_BUTTON_LEFT_SHOULDER = 8;
constexpr int XINPUT_BUTTON_RIGHT_SHOULDER = 9;
constexpr int XINPUT_BUTTON_A = 12;
constexpr int XINPUT_BUTTON_B = 13;
constexpr int XINPUT_BUTTON_X = 14;
constexpr int XINPUT_BUTTON_Y = 15;
// 0 with the pad's state; -1 and an all-zero state when there is no such pad.
int GetXInputPadState(int pad, XInputPadState* state);
// Rumble at power 0..1000 (0 stops) for durationMs; a negative duration
// rumbles as long as the pad allows. 0 when the pad took it, else -1.
int VibratePad(int pad, int power, int durationMs);
// The pad's product name for the options screen; 0, or -1 (and an empty
// name) without a pad.
int GetPadProductName(int pad, char* name, int size);

// ---- mouse ----
// Mouse position in back-buffer pixels: the window position with the window
// scale and the letterbox undone, so it matches the drawing coordinates.
// Outside the picture the values run below 0 or past the buffer's size.
int GetMousePosition(int* x, int* y);
// Wheel notches turned since the last call with clear 1 (away from the
// player is positive).
int GetMouseWheelNotches(int clear);
constexpr int MOUSE_BUTTON_LEFT = 1;
constexpr int MOUSE_BUTTON_RIGHT = 2;
constexpr int MOUSE_BUTTON_MIDDLE = 4;
// The buttons held (MOUSE_BUTTON_*, the side buttons 8 and 16).
int GetMouseButtons();
