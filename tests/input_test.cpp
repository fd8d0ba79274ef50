// Actions through the bindings: keyboard, pad buttons and triggers, pad
// directions with dead zones, the mouse, press latches and vibration. The real
// kit is driven by SDL's own events and a virtual pad plugged in as pad 1.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "input_driver.h"
#include "kit/kit.h"
#include "resources/settings_file.h"
#include "test_support.h"

namespace {

// Marks a setting the case leaves at its default. Bindings of 0, -1 and -3 are test values
// themselves, so the marker has to lie far outside them.
constexpr int kKeep = INT_MIN;

// One question to IsActionDown with the devices in a given state.
struct ActionCase {
  std::string what;
  int player = 0;
  int action = ACTION_JUMP;
  std::vector<SDL_Scancode> keys;
  std::vector<SDL_GameControllerButton> buttons;
  std::vector<Uint8> mouseButtons;
  int stickX = 0, stickY = 0;  // SDL units
  int leftTrigger = 0, rightTrigger = 0;  // bytes of the pad state
  // Replaces the binding of the tested action alone; the other actions keep their defaults.
  int keyBinding = kKeep, padBinding = kKeep;
  int deadZone = kKeep;  // both axes, percent
  bool down = false;
  // The value padInUse should have after the question, starting from 0.
  bool padUsed = false;

  // Takes the description, and the setters below return the case itself so that a row can be
  // chained in one expression. A row without Down expects the answer no and an untouched padInUse.
  ActionCase(std::string text) : what(std::move(text)) {}
  ActionCase& Player(int p) { player = p; return *this; }
  ActionCase& Action(int a) { action = a; return *this; }
  ActionCase& Key(SDL_Scancode k) { keys.push_back(k); return *this; }
  ActionCase& Button(SDL_GameControllerButton b) { buttons.push_back(b); return *this; }
  ActionCase& Mouse(Uint8 b) { mouseButtons.push_back(b); return *this; }
  ActionCase& Stick(int x, int y) { stickX = x; stickY = y; return *this; }
  ActionCase& Triggers(int left, int right) { leftTrigger = left; rightTrigger = right; return *this; }
  ActionCase& KeyBinding(int code) { keyBinding = code; return *this; }
  ActionCase& PadBinding(int button) { padBinding = button; return *this; }
  ActionCase& DeadZone(int percent) { deadZone = percent; return *this; }
  ActionCase& Down(bool pad = false) { down = true; padUsed = pad; return *this; }
};

// The default settings, as a first start has them.
void UseDefaultSettings() {
  // Cleared first, so nothing a former case wrote into the record can survive, then filled by
  // ReadConfig from a fresh scratch folder. The ASSERT leaves this function alone, not the test
  // that called it.
  configRecord = ConfigRecord{};
  ScratchFolder scratch;
  ASSERT_EQ(ReadConfig(0), 0);
}

// Stick values in SDL units for a share of the travel (-1000..1000 in the kit).
int Stick(double share) { return static_cast<int>(share * 32767); }

std::vector<ActionCase> ActionCases() {
  std::vector<ActionCase> cases;
  auto add = [&cases](ActionCase c) { cases.push_back(std::move(c)); };
  // The keyboard counts for every player, the pad only for its own.
  for (int player = 0; player < 4; ++player) add(ActionCase("Z is JUMP for player " + std::to_string(player)).Player(player).Key(SDL_SCANCODE_Z).Down());
  // Players run from 0 to 3. The numbers on both sides get no answer, even from the keyboard that
  // serves all four.
  add(ActionCase("player 4 gets nothing").Player(4).Key(SDL_SCANCODE_Z));
  add(ActionCase("a negative player gets nothing").Player(-1).Key(SDL_SCANCODE_Z));
  add(ActionCase("pad A is JUMP for player 0").Button(SDL_CONTROLLER_BUTTON_A).Down(true));
  // Pad 1 belongs to player 0, so the same button means nothing when player 1 is asked about.
  add(ActionCase("pad 1's A is not player 1's").Player(1).Button(SDL_CONTROLLER_BUTTON_A));
  add(ActionCase("Escape is PAUSE").Action(ACTION_PAUSE).Key(SDL_SCANCODE_ESCAPE).Down());
  add(ActionCase("start is PAUSE").Action(ACTION_PAUSE).Button(SDL_CONTROLLER_BUTTON_START).Down(true));
  add(ActionCase("a shoulder is MAGIC CHANGE LEFT").Action(ACTION_MAGIC_LEFT).Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER).Down(true));
  add(ActionCase("Z is not HAMMER").Action(ACTION_HAMMER).Key(SDL_SCANCODE_Z));
  // Trigger bindings.
  add(ActionCase("binding 16, left trigger 0").PadBinding(16).Triggers(0, 255));
  // Binding 16 answers from byte 1 on, while 17, on the same trigger, and 18, on the right one,
  // need 32. Some rows pull the other trigger fully to show that it is not read.
  add(ActionCase("binding 16, left trigger 1").PadBinding(16).Triggers(1, 0).Down(true));
  add(ActionCase("binding 17, left trigger 1").PadBinding(17).Triggers(1, 0));
  add(ActionCase("binding 17, left trigger 31").PadBinding(17).Triggers(31, 255));
  add(ActionCase("binding 17, left trigger 32").PadBinding(17).Triggers(32, 0).Down(true));
  add(ActionCase("binding 18, right trigger 0").PadBinding(18).Triggers(255, 0));
  add(ActionCase("binding 18, right trigger 1").PadBinding(18).Triggers(0, 1));
  add(ActionCase("binding 18, right trigger 31").PadBinding(18).Triggers(0, 31));
  add(ActionCase("binding 18, right trigger 32").PadBinding(18).Triggers(0, 32).Down(true));
  // Directions: the pad's bit and the stick past the dead zone (25 %).
  add(ActionCase("D-pad up alone, stick centred").Action(ACTION_UP).Button(SDL_CONTROLLER_BUTTON_DPAD_UP));
  // The D-pad bit counts here because some arrow key is held, even one for the opposite way; with
  // the stick centred and no key it does not count. Directions leave padInUse at 0, so these rows
  // use Down without true.
  add(ActionCase("D-pad up with an arrow key held").Action(ACTION_UP).Button(SDL_CONTROLLER_BUTTON_DPAD_UP).Key(SDL_SCANCODE_DOWN).Down());
  add(ActionCase("D-pad left with an arrow key held").Action(ACTION_LEFT).Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT).Key(SDL_SCANCODE_RIGHT).Down());
  add(ActionCase("an arrow key alone moves only its own way").Action(ACTION_UP).Key(SDL_SCANCODE_DOWN));
  add(ActionCase("the up arrow is UP").Action(ACTION_UP).Key(SDL_SCANCODE_UP).Down());
  // SDL's y axis grows downwards, so up is negative.
  add(ActionCase("stick up 30 %").Action(ACTION_UP).Stick(0, Stick(-0.3)).Down());
  add(ActionCase("stick up 20 %").Action(ACTION_UP).Stick(0, Stick(-0.2)));
  add(ActionCase("stick down 30 %").Action(ACTION_DOWN).Stick(0, Stick(0.3)).Down());
  add(ActionCase("stick left 30 %").Action(ACTION_LEFT).Stick(Stick(-0.3), 0).Down());
  add(ActionCase("stick right 30 %").Action(ACTION_RIGHT).Stick(Stick(0.3), 0).Down());
  add(ActionCase("stick right 30 % is not LEFT").Action(ACTION_LEFT).Stick(Stick(0.3), 0));
  add(ActionCase("stick right 20 % with dead zone 15").Action(ACTION_RIGHT).Stick(Stick(0.2), 0).DeadZone(15).Down());
  // The stick must be past the dead zone, not just at it, so 100 % switches the direction off.
  add(ActionCase("stick right full with dead zone 100").Action(ACTION_RIGHT).Stick(32767, 0).DeadZone(100));
  // Each axis is measured by itself: x at 90 % does not help y, which at 20 % stays inside its
  // dead zone.
  add(ActionCase("stick down and right on the y axis alone").Action(ACTION_DOWN).Stick(Stick(0.9), Stick(0.2)));
  // Mouse buttons.
  add(ActionCase("left button").Action(ACTION_MOUSE_LEFT).Mouse(SDL_BUTTON_LEFT).Down());
  add(ActionCase("middle button").Action(ACTION_MOUSE_MIDDLE).Mouse(SDL_BUTTON_MIDDLE).Down());
  add(ActionCase("right button").Action(ACTION_MOUSE_RIGHT).Mouse(SDL_BUTTON_RIGHT).Down());
  add(ActionCase("right button is not the left action").Action(ACTION_MOUSE_LEFT).Mouse(SDL_BUTTON_RIGHT));
  // Bindings out of range behave as the action's default.
  add(ActionCase("key binding 256 acts as Z").KeyBinding(256).Key(SDL_SCANCODE_Z).Down());
  add(ActionCase("key binding -3 acts as C").Action(ACTION_HAMMER).KeyBinding(-3).Key(SDL_SCANCODE_C).Down());
  // 255 is the last binding taken as it stands. It replaces the default, so Z no longer triggers
  // JUMP; 256 above falls back to Z.
  add(ActionCase("key binding 255 is its own key").KeyBinding(255).Key(SDL_SCANCODE_Z));
  add(ActionCase("key binding 0 is no key").Action(13).KeyBinding(0).Key(SDL_SCANCODE_Z));
  add(ActionCase("pad binding 19 acts as A").PadBinding(19).Button(SDL_CONTROLLER_BUTTON_A).Down(true));
  add(ActionCase("pad binding -1 acts as B").Action(ACTION_BOOST).PadBinding(-1).Button(SDL_CONTROLLER_BUTTON_B).Down(true));
  // The other side of a valid binding: 12 is accepted as A, so B gets no answer.
  add(ActionCase("pad binding 12 is A, not B").PadBinding(12).Button(SDL_CONTROLLER_BUTTON_B));
  // Actions outside the table.
  add(ActionCase("action 18 is nothing").Action(18).Key(SDL_SCANCODE_Z).KeyBinding(kKeep));
  add(ActionCase("action -1 is nothing").Action(-1).Key(SDL_SCANCODE_Z));
  return cases;
}

// One kit and one pad serve all rows. That works because each pass starts from default settings
// and ends with every key, button and axis released.
TEST(Input, ActionsThroughTheBindings) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  VirtualPad pad;
  ASSERT_TRUE(pad.ok());
  for (const ActionCase& c : ActionCases()) {
    SCOPED_TRACE(c.what);
    UseDefaultSettings();
    // Keeps action -1 from indexing outside the binding arrays; the question itself is still asked
    // with it below.
    if (c.action >= 0 && c.action < 32) {
      if (c.keyBinding != kKeep) configRecord.keyCodes[c.action] = c.keyBinding;
      if (c.padBinding != kKeep) configRecord.padButtons[c.action] = c.padBinding;
    }
    if (c.deadZone != kKeep) {
      configRecord.options[OPTION_DEADZONE_X] = c.deadZone;
      configRecord.options[OPTION_DEADZONE_Y] = c.deadZone;
    }
    // IsActionDown sets this when the pad gives the answer, so it has to be 0 before each
    // question.
    padInUse = 0;
    for (SDL_Scancode key : c.keys) SetKey(key, true);
    for (SDL_GameControllerButton button : c.buttons) pad.SetButton(button, true);
    for (Uint8 button : c.mouseButtons) SetMouseButton(button, true);
    // Sent even when the row gives 0, so the axes always hold the row's own values.
    pad.SetStick(SDL_CONTROLLER_AXIS_LEFTX, c.stickX);
    pad.SetStick(SDL_CONTROLLER_AXIS_LEFTY, c.stickY);
    pad.SetTriggerByte(SDL_CONTROLLER_AXIS_TRIGGERLEFT, c.leftTrigger);
    pad.SetTriggerByte(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, c.rightTrigger);
    XInputPadState state;
    GetXInputPadState(1, &state);
    // The rows for 1, 31 and 32 depend on single steps of the trigger, so a byte changed on its
    // way through SDL must stop the test before the binding is judged.
    ASSERT_EQ(state.leftTrigger, c.leftTrigger);
    ASSERT_EQ(state.rightTrigger, c.rightTrigger);

    EXPECT_EQ(IsActionDown(c.player, c.action, 0), c.down);
    EXPECT_EQ(padInUse, c.padUsed ? 1 : 0);

    // The kit keeps a key down until its release event arrives, so without this the next row would
    // inherit it.
    for (SDL_Scancode key : c.keys) SetKey(key, false);
    for (Uint8 button : c.mouseButtons) SetMouseButton(button, false);
    pad.Release();
  }
}

// A latch of 1 means that the next press may be accepted. UpdateInputLatches sets it while the
// action is up, the caller clears it on accepting a press, and IsActionDown with a last argument
// of 1 needs both the key and the latch.
TEST(Input, PressLatchesRearmOnlyAfterARelease) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  UseDefaultSettings();
  // Starts with nothing armed, so the ones read below come from the update.
  std::memset(inputLatches, 0, sizeof inputLatches);
  UpdateInputLatches();
  EXPECT_EQ(inputLatches[0][ACTION_JUMP], 1) << "armed while released";
  EXPECT_EQ(inputLatches[98][ACTION_JUMP], 1) << "every device is re-armed";

  SetKey(SDL_SCANCODE_Z, true);
  // An update while the key is held must not disarm the latch, or the fresh press would be lost
  // before anyone asked.
  UpdateInputLatches();
  ASSERT_TRUE(IsActionDown(0, ACTION_JUMP, 1)) << "a fresh press";
  inputLatches[0][ACTION_JUMP] = 0;  // the caller accepts the press
  for (int frame = 0; frame < 3; ++frame) {
    UpdateInputLatches();
    EXPECT_FALSE(IsActionDown(0, ACTION_JUMP, 1)) << "still the same press";
    EXPECT_TRUE(IsActionDown(0, ACTION_JUMP, 0)) << "held";
  }
  // Latches are kept per player: player 0 accepting the press takes nothing from player 1, though
  // both read the same key.
  EXPECT_TRUE(IsActionDown(1, ACTION_JUMP, 1)) << "player 1's latch was never consumed";

  SetKey(SDL_SCANCODE_Z, false);
  EXPECT_FALSE(IsActionDown(0, ACTION_JUMP, 1));
  // The update has to run while the key is up. Without it the latch would still be 0 and the
  // second press would be refused.
  UpdateInputLatches();
  SetKey(SDL_SCANCODE_Z, true);
  EXPECT_TRUE(IsActionDown(0, ACTION_JUMP, 1)) << "a new press after a released frame";
}

// The option picks a share of the power and the result is truncated: 333 x 0.8 = 266.4 gives 266,
// and 4 x 0.2 = 0.8 gives 0, which sends no call. The pad number is the player plus one, and the
// 400 passes through unchanged. No virtual pad is plugged in; the trace shows the request itself.
TEST(Input, VibrationFollowsTheOptionOnceAPadWasUsed) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  UseDefaultSettings();
  const struct { const char* what; int used; int option; int player; int power; const char* trace; } kCases[] = {
      {"no pad used yet", 0, 2, 0, 1000, nullptr},
      {"default option 2 is 0.6", 1, 2, 0, 1000, "VibratePad 1 600 400"},
      {"option 0 is full", 1, 0, 1, 1000, "VibratePad 2 1000 400"},
      {"option 1 truncates", 1, 1, 3, 333, "VibratePad 4 266 400"},
      {"option 4", 1, 4, 0, 800, "VibratePad 1 160 400"},
      {"option 5 is off", 1, 5, 0, 1000, nullptr},
      {"option 9 acts as the default", 1, 9, 0, 1000, "VibratePad 1 600 400"},
      {"option -1 acts as the default", 1, -1, 0, 500, "VibratePad 1 300 400"},
      {"a power truncated to 0", 1, 4, 0, 4, nullptr},
      {"player 4", 1, 0, 4, 1000, nullptr},
  };
  SetKitTrace(true);
  for (const auto& c : kCases) {
    padInUse = static_cast<std::uint8_t>(c.used);
    configRecord.options[OPTION_VIBRATE] = c.option;
    VibratePlayerPad(c.player, c.power, 400);
    // Stays empty for a row without a trace, which then demands that no call was made.
    std::vector<std::string> expected;
    if (c.trace) expected.emplace_back(c.trace);
    // Takes the lines of this row alone, so a call from one row is not counted again in the next.
    EXPECT_EQ(TakeKitTrace(), expected) << c.what;
  }
  SetKitTrace(false);
}

TEST(Input, ThePrologueReadsTheMouse) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  MoveMouse(100, 200);
  TurnMouseWheel(3);
  // Two, so that the first read leaves a visible 1: ReadMouseState also counts this down by one.
  inputCooldown = 2;
  ReadMouseState();
  EXPECT_EQ(mouseX, 100);
  EXPECT_EQ(mouseY, 200);
  EXPECT_EQ(mouseWheel, 3);
  EXPECT_EQ(inputCooldown, 1);
  // No event comes in between, so the wheel must drop back to 0 by itself; otherwise one turn
  // would act again in each later frame.
  ReadMouseState();
  EXPECT_EQ(mouseWheel, 0) << "the notches of this frame only";
}

}  // namespace
