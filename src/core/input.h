// Input: actions through the bindings, press latches, pad vibration.
#pragma once

#include <cstdint>

// Actions, the index into the bindings of the settings record.
constexpr int ACTION_UP = 1;
constexpr int ACTION_DOWN = 2;
constexpr int ACTION_LEFT = 3;
constexpr int ACTION_RIGHT = 4;
constexpr int ACTION_JUMP = 5;
constexpr int ACTION_HAMMER = 6;
constexpr int ACTION_SHOOT = 7;
constexpr int ACTION_BOOST = 8;
constexpr int ACTION_MAGIC_LEFT = 9;
constexpr int ACTION_MAGIC_RIGHT = 10;
constexpr int ACTION_MENU = 11;
constexpr int ACTION_PAUSE = 12;
constexpr int ACTION_MOUSE_LEFT = 15;
constexpr int ACTION_MOUSE_MIDDLE = 16;
constexpr int ACTION_MOUSE_RIGHT = 17;

constexpr int INPUT_DEVICES = 99;
constexpr int INPUT_ACTIONS = 18;
constexpr int INPUT_PLAYERS = 4;
// 1 once the action of that device was seen released; re-armed every frame
// by UpdateInputLatches. A caller that accepts a press sets it back to 0.
extern int inputLatches[INPUT_DEVICES][INPUT_ACTIONS];
// 1 once a pad button or trigger binding fired; kept across world resets.
extern std::uint8_t padInUse;

// Whether action of player 0..3 is down now (the keyboard counts for every
// player, the pad is pad player + 1). With requirePress nonzero only while
// the action's latch is armed. Any other player or action is never down.
bool IsActionDown(int player, int action, int requirePress);
// Rumbles the player's pad at power 0..1000 scaled by the vibration option,
// once a pad has been used.
void VibratePlayerPad(int player, int power, int durationMs);
