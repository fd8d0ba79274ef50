// The player's actions as the heroine's moves read them: held, pressed (the
// press latch is armed) and taken (pressed, and the latch cleared so no later
// rule of the frame acts on the same press).
#pragma once

#include "core/input.h"

inline bool IsHeld(int slot, int action) { return IsActionDown(slot, action, 0); }
inline bool IsPressed(int slot, int action) { return IsActionDown(slot, action, 1); }
// Clears the press latch of the slot's device (slots outside the players
// have no device and nothing to clear).
inline void ClearPress(int slot, int action) {
  if (slot >= 0 && slot < INPUT_PLAYERS && action >= 0 && action < INPUT_ACTIONS) inputLatches[slot][action] = 0;
}
inline bool TakePress(int slot, int action) {
  if (!IsPressed(slot, action)) return false;
  ClearPress(slot, action);
  return true;
}
