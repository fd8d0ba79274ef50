// Kit keyboard, pads and mouse.
#include "kit/kit_input.h"

#include "kit/kit_internal.h"

void KitInputStart() {}
void KitInputStop() {}
void KitInputHandleEvent(const SDL_Event&) {}

int IsKeyboardKeyDown(int) { return 0; }
int GetMousePosition(int* x, int* y) {
  if (x) *x = 0;
  if (y) *y = 0;
  return 0;
}
int GetMouseWheelNotches(int) { return 0; }
