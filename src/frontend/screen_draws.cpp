// What the front-end screens share.
#include "frontend/screen_draws.h"

#include <algorithm>

#include "core/input.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "frontend/frontend.h"
#include "resources/graphic_slots.h"
#include "world/cell_draws.h"

namespace {

void DrawFill(int cell, double x, double y, double width, double height, int alpha) {
  DrawPaletteRect(cell, 16, x, y, width, height, StripColour{}, 1, alpha);
}

}  // namespace

void DrawScreenFill(int cell, int alpha) { DrawFill(cell, 0, 0, 1280, 720, alpha); }

void DrawWideScreenFill(int cell, int alpha) { DrawFill(cell, -2, -2, 1284, 724, alpha); }

// The shared pattern of this file: choose the source rectangle, stage position and look, then
// draw. Each step works on what the one before it set up, so the order must stay.
void DrawCentredPicture(int slot, int srcX, int srcY, int width, int height, double x, double y, double scaleX,
                        double scaleY, double angle, int blend, int alpha) {
  SelectSpriteSource(srcX, srcY, width, height, slot);
  StageSprite(x, y, scaleX, scaleY, angle, 0, blend, alpha, 0, 1);
  DrawStagedSprite(1, 0);
}

void DrawStretchedPicture(int slot, int srcX, int srcY, int srcWidth, int srcHeight, double x, double y,
                          double width, double height, int alpha) {
  SelectSpriteSource(srcX, srcY, srcWidth, srcHeight, slot);
  StageSprite(x, y, width, height, 0, 0, 1, alpha, 0, 1);
  // The second argument 1 takes the staged sizes as a width and height to fill, where
  // DrawCentredPicture passes 0 and has them taken as scales.
  DrawStagedSprite(1, 1);
}

void EaseMenuPanelSlide(bool outOfView) {
  if (frontEndClock <= 1) menuPanelSlide = 900;
  const double target = outOfView ? 900 : 0;
  // Each call covers a fraction of what is left, so the column slows as it arrives: from 900 into
  // view the first call gives 800, from 0 out of view it gives 150.
  menuPanelSlide += (target - menuPanelSlide) / (outOfView ? 6 : 9);
}

bool IsActionHeld(int action) { return IsActionDown(0, action, 0); }

void DrawMenuLayers(int rise, int r, int g, int b) {
  for (int i = 0; i < 4; ++i) {
    int& alpha = menuLayerAlpha[i];
    // The offset of 350 per layer staggers the rises in the order 0, 3, 2, 1: layer 3 starts at
    // clock 350, where 1050 + 350 wraps to 0. The alpha persists between calls, and the clamp
    // keeps it a valid opacity.
    alpha = std::clamp(alpha + ((350 * i + frontEndClock) % 1400 <= 350 ? rise : -1), 0, 255);
    SetDrawColour(r, g, b, 1.0);
    // The 213-wide window slides from x 0 to 426 as the layer brightens and back as it fades; each
    // layer has its own 427-high band.
    SelectSpriteSource(TruncToInt(alpha / 255.0 * 426), 427 * i, 213, 427, 185);
    StageSprite(-2, -2, 1284, 724, 0, 0, 1, alpha, 0, 1);
    DrawStagedSprite(1, 1);
  }
}
