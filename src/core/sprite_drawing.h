// Sprite drawing: every picture the game shows goes through select, stage and
// draw. Positions and sizes are given in the 1280 x 720 logical screen and
// converted to back-buffer pixels here.
#pragma once

#include <cstdint>

// The staged parameters of the next sprite draw.
struct DrawState {
  double x;        // back-buffer x: the centre in rotate mode, the left edge in stretch mode
  double y;
  double width;    // stretch mode: back-buffer width; rotate mode: horizontal scale times the screen factor
  double height;
  double angle;    // radians
  std::int32_t turn;
  std::int32_t blendMode;
  std::int32_t blendParam;
  std::int32_t appliedBlendMode;   // last set through SetBlendMode
  std::int32_t appliedBlendParam;  // as passed, not clamped
  std::int32_t nearest;
  std::int32_t transparent;
};

extern DrawState drawState;
extern int spriteHandle;
extern int spriteSourceWidth;
extern int spriteSourceHeight;
extern int spriteSourceSlot;
extern int spriteBufferHandle;
extern int outlineAlpha;
extern std::uint8_t drawUnscaled;
extern std::uint8_t drawKeepAspect;
extern std::uint8_t drawNoCull;
extern std::uint8_t drawDuringSkip;
extern std::uint8_t eventDrawDuringSkip;
extern std::uint8_t minimizeEffects;

constexpr double SQUARE_REQUEST = -10000.0;  // a staged height meaning "as the width"

// Selects a rectangle of graphic slot 0..221 in the slot's nominal picture
// coordinates, loading the slot on first use. The sub-picture handle.
int SelectSpriteSource(int srcX, int srcY, int width, int height, int slot);
// The same on a portrait picture (set x 100 + layer), without factor or loading.
int SelectStandCgSource(int srcX, int srcY, int width, int height, int index);
// 0.5 for the slots stored at half size, 2.0 for the one stored at double size.
double GetSlotResolutionFactor(int slot);
// True while a cutscene skip stops the kit drawing: passes may leave out
// work that only draws (never what changes the game or draws random numbers).
bool AreSpritesSkipped();
void SetDrawColour(int r, int g, int b, double brightness);
void SetBlendMode(int mode, int param);
void StageSprite(double x, double y, double width, double height, double angle, int turn, int blendMode,
                 int blendParam, int nearest, int transparent);
// mode 0 rotate and scale about the centre, mode 1 stretch into the rectangle.
void DrawStagedSprite(int fromSelection, int mode);
void DrawStagedSpriteOutlined(int fromSelection, int mode, int outlineWidth, int r, int g, int b);
void SetOutlineAlpha(int alpha);
void RecreateSpriteBuffer();
void ApplySpriteFilter(int keepBuffer, int kind, int p1 = 0, int p2 = 0, int p3 = 0, int p4 = 0, int p5 = 0);
// A 3 x 3 dot in the colour of palette column texelX of slot 1.
void DrawDebugDot(int x, int y, int texelX);
