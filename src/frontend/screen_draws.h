// What the front-end screens share: the palette's fill cells stretched over
// the screen, pictures of graphic slots placed whole, the menus' sliding
// column and held input.
#pragma once

// Texel columns of the palette picture's 16 x 16 fill cells (graphic slot 1).
constexpr int FILL_BLACK = 64;
constexpr int FILL_WHITE = 80;

// The fill cell stretched over the logical screen, alpha blended.
void DrawScreenFill(int cell, int alpha);
// The same over the screen widened by two pixels on every side (-2, -2,
// 1284 x 724), as the menus cover it.
void DrawWideScreenFill(int cell, int alpha);
// A source rectangle of a graphic slot centred at (x, y), scaled (scale
// y -10000: as x) and turned by angle radians.
void DrawCentredPicture(int slot, int srcX, int srcY, int width, int height, double x, double y, double scaleX,
                        double scaleY, double angle, int blend, int alpha);
// A source rectangle stretched into (x, y, width, height), alpha blended.
void DrawStretchedPicture(int slot, int srcX, int srcY, int srcWidth, int srcHeight, double x, double y,
                          double width, double height, int alpha);
// Player 0 holds the action (held input, not only a new press).
bool IsActionHeld(int action);
// Eases menuPanelSlide toward its target: out of view (900) by a sixth of
// the gap a frame, into view (0) more gently by a ninth. Set out of view on
// the screen's first frames.
void EaseMenuPanelSlide(bool outOfView);
// The menus' four cross-fading background layers (graphic slot 185), each
// rising by `rise` a frame during its quarter of the 1400-frame cycle and
// falling by 1 otherwise, stretched over the screen in (r, g, b).
void DrawMenuLayers(int rise, int r, int g, int b);
