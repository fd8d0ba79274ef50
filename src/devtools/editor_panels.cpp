// What the developer editors share.
#include "devtools/editor_panels.h"

#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "core/text_drawing.h"
#include "devtools/devtools.h"
#include "world/cell_draws.h"

void DrawDarkPanel(double x, double y, double width, double height, int alpha) {
  DrawPaletteRect(64, 16, x, y, width, height, StripColour{}, 1, alpha, 0);
}

void DrawEditorText(const char* text, double x, double y, double size, double spacing, int r, int g, int b) {
  DrawSpriteText(text, x, y, size, spacing, 7, 32, r, g, b, 0, 0);
}

bool IsEditorKeyHeld(int action) { return IsActionDown(0, action, 0); }

// The row may leave the caller's range here, so callers clamp it before drawing. They also call
// this only once inputCooldown has run out, which sets the repeat pace. With both keys held the
// steps cancel, yet the cool-down is still set.
void MoveEditorRow() {
  if (IsEditorKeyHeld(ACTION_DOWN)) {
    editorRow = WrapInt(editorRow + 1LL);
    inputCooldown = 6;
  }
  if (IsEditorKeyHeld(ACTION_UP)) {
    editorRow = WrapInt(editorRow - 1LL);
    inputCooldown = 6;
  }
}
