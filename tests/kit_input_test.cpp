// The kit's keyboard, pads and mouse, driven by SDL's own events and a
// virtual pad.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "input_driver.h"
#include "kit/kit.h"
#include "test_support.h"

namespace {

// Feeds SDL key, button, axis, wheel and window events to the kit and checks what its own getters
// report back. A test that sends input first creates a HeadlessKit and stops if that is not ok,
// while the two scan code table tests run without one. Pads are created after the kit, so they are
// also destroyed before it. Input goes in through helpers such as SetKey, MoveMouse and
// VirtualPad, and comes out as 0/1 key states, numbered pad states or mouse values.
int KeysDown(int* onlyCode) {
  char keys[256];
  GetAllKeyStates(keys);
  int count = 0;
  // With several keys down, onlyCode ends as the highest code, and with none it is not written, so
  // a caller presets it.
  for (int code = 0; code < 256; ++code) {
    if (keys[code] == 0) continue;
    count += 1;
    *onlyCode = code;
  }
  return count;
}

TEST(KitKeyboard, ScanCodeTableRoundTripsBothWays) {
  int rows = 0;
  for (int code = 0; code < 256; ++code) {
    int platformKey = PlatformKeyFromScanCode(code);
    if (platformKey == 0) continue;
    rows += 1;
    EXPECT_EQ(ScanCodeFromPlatformKey(platformKey), code) << "scan code " << code;
  }
  // The reverse pass catches two platform keys that share one code: the forward pass would see
  // only the key the code maps back to and succeed.
  for (int platformKey = 0; platformKey < SDL_NUM_SCANCODES; ++platformKey) {
    int code = ScanCodeFromPlatformKey(platformKey);
    if (code == 0) continue;
    EXPECT_EQ(PlatformKeyFromScanCode(code), platformKey) << SDL_GetScancodeName(static_cast<SDL_Scancode>(platformKey));
  }
  // Both loops skip unmapped entries, so an empty table would pass them; this lower bound prevents
  // that and still lets the table grow.
  EXPECT_GE(rows, 105) << "a full PC keyboard";
  EXPECT_EQ(PlatformKeyFromScanCode(0), 0) << "0 is no key";
  EXPECT_EQ(PlatformKeyFromScanCode(256), 0);
  EXPECT_EQ(PlatformKeyFromScanCode(-1), 0);
  EXPECT_EQ(ScanCodeFromPlatformKey(SDL_NUM_SCANCODES), 0);
}

TEST(KitKeyboard, TheCodesTheGameAndItsSettingsUse) {
  // The round trip would still hold if two keys had swapped codes, so the actual numbers are
  // pinned here.
  const struct { SDL_Scancode key; int code; } kCodes[] = {
      {SDL_SCANCODE_ESCAPE, 1},  {SDL_SCANCODE_RETURN, 28}, {SDL_SCANCODE_LCTRL, 29}, {SDL_SCANCODE_A, 30},
      {SDL_SCANCODE_S, 31},      {SDL_SCANCODE_LSHIFT, 42}, {SDL_SCANCODE_Z, 44},     {SDL_SCANCODE_X, 45},
      {SDL_SCANCODE_C, 46},      {SDL_SCANCODE_V, 47},      {SDL_SCANCODE_SPACE, 57}, {SDL_SCANCODE_F1, 59},
      {SDL_SCANCODE_F5, 63},     {SDL_SCANCODE_F10, 68},    {SDL_SCANCODE_F12, 88},   {SDL_SCANCODE_UP, 200},
      {SDL_SCANCODE_LEFT, 203},  {SDL_SCANCODE_RIGHT, 205}, {SDL_SCANCODE_DOWN, 208},
  };
  for (const auto& row : kCodes) EXPECT_EQ(ScanCodeFromPlatformKey(row.key), row.code) << row.code;
}

TEST(KitKeyboard, EveryKeyOfTheTableArrivesThroughEvents) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  for (int code = 1; code < 256; ++code) {
    SDL_Scancode key = static_cast<SDL_Scancode>(PlatformKeyFromScanCode(code));
    if (key == SDL_SCANCODE_UNKNOWN) continue;
    SetKey(key, true);
    int down = -1;
    // A count of exactly 1 shows both that the press set no second code and that the key of the
    // previous round is up again.
    EXPECT_EQ(KeysDown(&down), 1) << code;
    EXPECT_EQ(down, code);
    EXPECT_EQ(IsKeyboardKeyDown(code), 1);
    SetKey(key, false);
    EXPECT_EQ(IsKeyboardKeyDown(code), 0);
  }
  EXPECT_EQ(IsKeyboardKeyDown(-1), 0);
  EXPECT_EQ(IsKeyboardKeyDown(256), 0);
}

TEST(KitKeyboard, LosingTheWindowReleasesHeldKeysAndButtons) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  SetKey(SDL_SCANCODE_Z, true);
  SetMouseButton(SDL_BUTTON_LEFT, true);
  // The test itself never releases Z (code 44) or the left button, so the zeros below can only
  // come from handling this event, which sits in SDL's queue until the input is pumped.
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&event);
  PumpInput();
  EXPECT_EQ(IsKeyboardKeyDown(44), 0);
  EXPECT_EQ(GetMouseButtons(), 0);
}

TEST(KitPad, ButtonsAndTriggersInThePadStateOrder) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  VirtualPad pad;
  ASSERT_TRUE(pad.ok());
  const struct { SDL_GameControllerButton button; int byte; } kButtons[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, 0},       {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 2},     {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 3},
      {SDL_CONTROLLER_BUTTON_START, 4},         {SDL_CONTROLLER_BUTTON_BACK, 5},
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, 6},     {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 7},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 8},  {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 9},
      {SDL_CONTROLLER_BUTTON_A, 12},            {SDL_CONTROLLER_BUTTON_B, 13},
      {SDL_CONTROLLER_BUTTON_X, 14},            {SDL_CONTROLLER_BUTTON_Y, 15},
      {SDL_CONTROLLER_BUTTON_GUIDE, -1},  // taken by the system; no byte
  };
  for (const auto& row : kButtons) {
    pad.SetButton(row.button, true);
    XInputPadState state;
    ASSERT_EQ(GetXInputPadState(1, &state), 0);
    // The whole array is compared, so a button may set no byte but its own. Bytes 10 and 11 belong
    // to no row and must stay 0 throughout, and the guide button's -1 matches no index, so all 16
    // must be 0.
    for (int b = 0; b < 16; ++b) EXPECT_EQ(state.buttons[b], b == row.byte ? 1 : 0) << "button " << row.button << " byte " << b;
    pad.SetButton(row.button, false);
  }
  // The two triggers run in opposite directions and add up to 255, an odd sum, so they are never
  // equal and swapped triggers would fail at every step.
  for (int value = 0; value <= 255; ++value) {
    pad.SetTriggerByte(SDL_CONTROLLER_AXIS_TRIGGERLEFT, value);
    pad.SetTriggerByte(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 255 - value);
    XInputPadState state;
    GetXInputPadState(1, &state);
    EXPECT_EQ(state.leftTrigger, value) << "every byte the pad reports";
    EXPECT_EQ(state.rightTrigger, 255 - value);
  }
  // SDL's stick y grows downward, so this is full up. Plain negation would give 32768, one more
  // than a signed 16-bit value holds, hence the expected 32767.
  pad.SetStick(SDL_CONTROLLER_AXIS_LEFTY, -32768);
  XInputPadState state;
  GetXInputPadState(1, &state);
  EXPECT_EQ(state.thumbLY, 32767) << "the pad state's stick y grows upward";
}

TEST(KitPad, DirectionBitsFromTheDpadAndTheStickPastATenth) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  VirtualPad pad;
  ASSERT_TRUE(pad.ok());
  // The axes are in thousandths with the fraction dropped: 3276 * 1000 / 32767 is 99.98 and reads
  // 99, with no direction bit, while 3310 gives 101.02 and reads 101, with one. The D-pad sets
  // bits but leaves the axes at 0.
  const struct { const char* what; SDL_GameControllerButton button; int stickX, stickY, bits, axisX, axisY; } kCases[] = {
      {"nothing", SDL_CONTROLLER_BUTTON_INVALID, 0, 0, 0, 0, 0},
      {"D-pad down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0, 0, PAD_BIT_DOWN, 0, 0},
      {"D-pad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0, 0, PAD_BIT_LEFT, 0, 0},
      {"D-pad right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0, 0, PAD_BIT_RIGHT, 0, 0},
      {"D-pad up", SDL_CONTROLLER_BUTTON_DPAD_UP, 0, 0, PAD_BIT_UP, 0, 0},
      {"stick just short of a tenth", SDL_CONTROLLER_BUTTON_INVALID, 3276, -3276, 0, 99, -99},
      {"stick just past a tenth", SDL_CONTROLLER_BUTTON_INVALID, 3310, -3310, PAD_BIT_RIGHT | PAD_BIT_UP, 101, -101},
      {"stick full down left", SDL_CONTROLLER_BUTTON_INVALID, -32768, 32767, PAD_BIT_LEFT | PAD_BIT_DOWN, -1000, 1000},
  };
  for (const auto& row : kCases) {
    if (row.button != SDL_CONTROLLER_BUTTON_INVALID) pad.SetButton(row.button, true);
    pad.SetStick(SDL_CONTROLLER_AXIS_LEFTX, row.stickX);
    pad.SetStick(SDL_CONTROLLER_AXIS_LEFTY, row.stickY);
    EXPECT_EQ(GetPadStateBits(1), row.bits) << row.what;
    // No row expects 7, so an output the call failed to write would show.
    int x = 7, y = 7;
    GetPadAnalogAxes(1, &x, &y);
    EXPECT_EQ(x, row.axisX) << row.what;
    EXPECT_EQ(y, row.axisY) << row.what;
    // Each row sets both stick axes but only its own button, so a button still held here would add
    // its bit to the next row.
    pad.Release();
  }
}

TEST(KitPad, PadsAreNumberedByPlugOrderAndFreedWhenUnplugged) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  // Left uninitialized on purpose of the check below: the failing call must still write an empty
  // string.
  char name[64];
  EXPECT_EQ(GetPadProductName(1, name, sizeof name), -1);
  EXPECT_STREQ(name, "");
  XInputPadState state;
  EXPECT_EQ(GetXInputPadState(1, &state), -1) << "no pad yet";
  // Held by pointer so that it can be unplugged while the second pad lives on. It must be created
  // before the second, since the order of creation decides the numbers.
  auto first = std::make_unique<VirtualPad>();
  VirtualPad second;
  ASSERT_TRUE(first->ok() && second.ok());
  EXPECT_EQ(GetPadProductName(1, name, sizeof name), 0);
  EXPECT_STRNE(name, "");
  second.SetButton(SDL_CONTROLLER_BUTTON_A, true);
  GetXInputPadState(2, &state);
  EXPECT_EQ(state.buttons[XINPUT_BUTTON_A], 1);
  GetXInputPadState(1, &state);
  EXPECT_EQ(state.buttons[XINPUT_BUTTON_A], 0) << "pad 1 is the first pad";

  first.reset();  // unplugged
  EXPECT_EQ(GetXInputPadState(1, &state), -1);
  EXPECT_EQ(GetXInputPadState(2, &state), 0) << "the second pad keeps its number";
  EXPECT_EQ(state.buttons[XINPUT_BUTTON_A], 1);
  VirtualPad third;
  ASSERT_TRUE(third.ok());
  EXPECT_EQ(GetXInputPadState(1, &state), 0) << "a new pad takes the free number";
  EXPECT_EQ(state.buttons[XINPUT_BUTTON_A], 0);
  // Numbers run from 1 to 4; those outside read as no bits held.
  for (int pad : {0, 5, -1}) EXPECT_EQ(GetPadStateBits(pad), 0);
}

TEST(KitPad, AFifthPadTakesTheNumberThatIsFreed) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  std::vector<std::unique_ptr<VirtualPad>> pads;
  for (int i = 0; i < 5; ++i) pads.push_back(std::make_unique<VirtualPad>());
  // Y marks the fifth pad, so its state can be recognized under whatever number it gets.
  pads[4]->SetButton(SDL_CONTROLLER_BUTTON_Y, true);
  XInputPadState state;
  for (int pad = 1; pad <= 4; ++pad) {
    GetXInputPadState(pad, &state);
    EXPECT_EQ(state.buttons[XINPUT_BUTTON_Y], 0) << "the fifth pad has no number yet";
  }
  // Index 2 is the third pad created, which held number 3.
  pads[2].reset();
  ASSERT_EQ(GetXInputPadState(3, &state), 0);
  EXPECT_EQ(state.buttons[XINPUT_BUTTON_Y], 1) << "the fifth pad is pad 3 now";
}

TEST(KitPad, VibrationReachesThePadThroughRumble) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  VirtualPad pad;
  ASSERT_TRUE(pad.ok());
  SetKitTrace(true);
  VibratePad(1, 600, 400);
  VibratePad(3, 2000, -1);
  // The trace records a call even when no such pad exists, with the strength limited to 1000 (2000
  // becomes 1000) and the time of -1 kept. It is taken before the next VibratePad, which is
  // therefore not in the list.
  EXPECT_EQ(TakeKitTrace(), (std::vector<std::string>{"VibratePad 1 600 400", "VibratePad 3 1000 -1"}));
  EXPECT_EQ(VibratePad(3, 500, 100), -1) << "no pad 3";
  SetKitTrace(false);
}

TEST(KitMouse, PositionInBackBufferPixelsButtonsAndWheel) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  MoveMouse(640, 360);
  int x = 0, y = 0;
  GetMousePosition(&x, &y);
  EXPECT_EQ(x, 640);
  EXPECT_EQ(y, 360);
  // A half-size window over a 1920 x 1080 back buffer: the point in the
  // window's middle is the buffer's middle.
  SetScreenMode(1920, 1080, 32, 60);
  // The window is now 960 x 540, so a window point doubles: 480 * 1920 / 960 = 960 and 270 * 1080
  // / 540 = 540.
  SetWindowScale(0.5, -1);
  MoveMouse(480, 270);
  GetMousePosition(&x, &y);
  EXPECT_EQ(x, 960);
  EXPECT_EQ(y, 540);
  MoveMouse(0, 0);
  GetMousePosition(&x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);

  const struct { Uint8 button; int bit; } kButtons[] = {
      {SDL_BUTTON_LEFT, MOUSE_BUTTON_LEFT}, {SDL_BUTTON_RIGHT, MOUSE_BUTTON_RIGHT},
      {SDL_BUTTON_MIDDLE, MOUSE_BUTTON_MIDDLE}, {SDL_BUTTON_X1, 8}, {SDL_BUTTON_X2, 16}};
  // The whole mask is compared, so each button must set its own bit alone and clear it on release.
  for (const auto& row : kButtons) {
    SetMouseButton(row.button, true);
    EXPECT_EQ(GetMouseButtons(), row.bit);
    SetMouseButton(row.button, false);
    EXPECT_EQ(GetMouseButtons(), 0);
  }

  // The turns add up until they are read: 2 - 3 - 4 = -5, the flipped one counting with its sign
  // reversed.
  TurnMouseWheel(2);
  TurnMouseWheel(-3);
  TurnMouseWheel(4, true);  // a flipped wheel turned "up" is a turn toward the player
  // Reading with 0 keeps the sum, so the next read still gets -5; reading with 1 returns it and
  // then clears it. The order of these three reads matters.
  EXPECT_EQ(GetMouseWheelNotches(0), -5);
  EXPECT_EQ(GetMouseWheelNotches(1), -5);
  EXPECT_EQ(GetMouseWheelNotches(1), 0) << "cleared by the last read";
}

}  // namespace
