// Kit input services.
#pragma once

// Keyboard state by the scan codes the settings file stores (Escape 1,
// Enter 28, F1 59, ...): 1 while held.
int IsKeyboardKeyDown(int scanCode);
// Mouse position in logical window pixels.
int GetMousePosition(int* x, int* y);
// Wheel notches turned since the last call with clear 1.
int GetMouseWheelNotches(int clear);
