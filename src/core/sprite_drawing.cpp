// Sprite drawing: select a source rectangle of a graphic slot, stage its
// position, size, angle and blend in the single draw state, and hand it to
// the kit with the camera zoom, the hit shake, culling and the seam rule.
#include "core/sprite_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/startup.h"
#include "entities/entities.h"
#include "kit/kit.h"
#include "resources/area_map.h"
#include "resources/portraits.h"
#include "resources/resources.h"
#include "resources/save_files.h"
#include "world/world.h"

DrawState drawState{};
int spriteHandle = 0;
int spriteSourceWidth = 0;
int spriteSourceHeight = 0;
int spriteSourceSlot = 0;
int spriteBufferHandle = 0;
int outlineAlpha = 255;
std::uint8_t drawUnscaled = 0;
std::uint8_t drawKeepAspect = 0;
std::uint8_t drawNoCull = 0;
std::uint8_t drawDuringSkip = 0;
std::uint8_t eventDrawDuringSkip = 0;
std::uint8_t minimizeEffects = 0;

namespace {

constexpr int kTownArea = 5;
constexpr int kDarkOutlineBackground = 56;
// Above this zoom, opaque rectangles grow a pixel so neighbouring tiles meet.
constexpr double kSeamZoom = 1.025;

double ScreenFactorX() { return screenWidth / 1280.0; }
double ScreenFactorY() { return screenHeight / 720.0; }

int Sign(double value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); }

// At most one sub-picture exists at a time: the previous selection goes.
void ReplaceSpriteHandle(int handle) {
  if (spriteHandle != 0 && spriteHandle != -1) DeleteImage(spriteHandle);
  spriteHandle = handle;
}

bool SkippingDraws() { return IsSkippingCutscene() && !drawDuringSkip && !eventDrawDuringSkip; }

const EntityRecord* DrawnEntity() { return EntityPtr(drawingEntity); }

// The staged sprite at an offset: rotated about its shifted truncated centre,
// or stretched from its shifted corner, with `grow` added to the far corner.
void DrawStagedAt(int mode, int dx, int dy, int growX, int growY) {
  const DrawState& s = drawState;
  if (mode == 1) {
    const double x = s.x + dx, y = s.y + dy;
    DrawImageStretched(TruncToInt(std::ceil(x)), TruncToInt(std::ceil(y)), TruncToInt(std::ceil(x + s.width) + growX),
                       TruncToInt(std::ceil(y + s.height) + growY), spriteHandle, s.transparent);
    return;
  }
  int w = 0, h = 0;
  GetImageSize(spriteHandle, &w, &h);
  // A picture stored at another size than nominal is drawn scaled back.
  const double f = GetSlotResolutionFactor(spriteSourceSlot);
  DrawImageRotated(TruncToInt(s.x) + dx, TruncToInt(s.y) + dy, w / 2, h / 2, s.width / f, s.height / f, s.angle,
                   spriteHandle, s.transparent, s.turn);
}

bool IsCulled(int gx, int gy) {
  const DrawState& s = drawState;
  return (s.x + s.width + gx < 0 && s.width > 0) || (s.y + s.height + gy < 0 && s.height > 0) ||
         (s.x > 1280 * ScreenFactorX() && s.width > 0) || (s.y > 720 * ScreenFactorY() && s.height > 0);
}

}  // namespace

double GetSlotResolutionFactor(int slot) {
  switch (slot) {
    case 34: case 89: case 112: case 129: case 138: case 145: case 146: case 153:
      return 0.5;
    case 71:
      return 2.0;
    default:
      return 1.0;
  }
}

bool AreSpritesSkipped() { return SkippingDraws(); }

int SelectSpriteSource(int srcX, int srcY, int width, int height, int slot) {
  // Using a character's sprite sheet brings its portraits along.
  if (currentArea != kTownArea && !IsWorldFrozen()) LoadSpeakerCg(slot);
  if (slot < 0 || slot >= GRAPHIC_SLOTS) {
    ReplaceSpriteHandle(-1);
    return -1;
  }
  const double f = GetSlotResolutionFactor(slot);
  const int x = TruncToInt(srcX * f);
  const int y = TruncToInt(srcY * f);
  const int w = std::max(1, TruncToInt(width * f));
  const int h = std::max(1, TruncToInt(height * f));
  if (graphicSlotState[slot] < SLOT_LOADED) {
    requestedGraphicSlot = slot;
    LoadResources(0);
  }
  ReplaceSpriteHandle(-1);
  spriteHandle = CreateSubImage(x, y, w, h, graphicHandles[slot]);
  spriteSourceWidth = w;
  spriteSourceHeight = h;
  spriteSourceSlot = slot;
  // Traces show which picture each draw takes.
  if (IsKitTraceEnabled()) KitTrace("SelectSpriteSource slot=%d src=(%d,%d %dx%d)", slot, srcX, srcY, width, height);
  return spriteHandle;
}

int SelectStandCgSource(int srcX, int srcY, int width, int height, int index) {
  const int handle = (index >= 0 && index < 26 * 100) ? standCgHandles[index / 100][index % 100] : -1;
  ReplaceSpriteHandle(-1);
  spriteHandle = CreateSubImage(srcX, srcY, width, height, handle);
  spriteSourceWidth = width;
  spriteSourceHeight = height;
  return spriteHandle;
}

void SetDrawColour(int r, int g, int b, double brightness) {
  auto channel = [brightness](int value) { return std::min(255, TruncToInt(value * brightness)); };
  SetRenderBrightness(channel(r), channel(g), channel(b));
}

void SetBlendMode(int mode, int param) {
  drawState.appliedBlendMode = mode;
  drawState.appliedBlendParam = param;
  SetRenderBlend(mode, std::clamp(param, 0, 255));
}

void StageSprite(double x, double y, double width, double height, double angle, int turn, int blendMode,
                 int blendParam, int nearest, int transparent) {
  if (const EntityRecord* entity = DrawnEntity()) {
    // The hit shake: the sprite jumps sideways while the entity is stunned.
    int shake = std::min(entity->hitStun, 4);
    if ((static_cast<long long>(sFrame) + drawingEntity) % 4 >= 2) shake = -shake;
    if (entity->hammerCharge > 0) {
      shake = RandomInt(1, 4);
      if (sFrame % 4 <= 1) shake = -shake;
    }
    x += shake;
  }
  const double fx = drawUnscaled ? 1.0 : ScreenFactorX();
  const double fy = drawUnscaled ? 1.0 : ScreenFactorY();
  DrawState& s = drawState;
  s.x = std::ceil(x * fx);
  s.y = std::ceil(y * fy);
  s.width = width * fx;
  s.height = height * fy;
  if (height == SQUARE_REQUEST) {
    s.height = width * fy;
    if (drawKeepAspect) s.width = width * fy;
  }
  // The zoom view edges are logical values taken from back-buffer positions;
  // the two agree at 1280 x 720, and the larger back buffers keep it so.
  if (applyZoom && zoom != 1.0) {
    s.x = s.x * zoom - zoomViewLeft * zoom;
    s.y = s.y * zoom - zoomViewTop * zoom;
    s.width *= zoom;
    s.height *= zoom;
  }
  s.angle = angle;
  s.turn = turn;
  s.blendMode = blendMode;
  s.blendParam = blendParam;
  s.nearest = nearest;
  s.transparent = transparent;
}

void DrawStagedSprite(int, int mode) {
  if (SkippingDraws()) return;
  const DrawState& s = drawState;
  int gx = 0, gy = 0;
  if (zoom > kSeamZoom && (s.blendMode == 0 || s.blendMode == 1) && s.blendParam >= 250) {
    gx = Sign(s.width);
    gy = Sign(s.height);
  }
  if (mode == 1 && !drawNoCull && IsCulled(gx, gy)) {
    SetDrawColour(255, 255, 255, 1.0);
    return;
  }
  SetTextureSampling(s.nearest ? 0 : 1);
  SetBlendMode(s.blendMode, s.blendParam);
  DrawStagedAt(mode, 0, 0, gx, gy);
  drawCount += 1;
  SetDrawColour(255, 255, 255, 1.0);
}

void DrawStagedSpriteOutlined(int, int mode, int outlineWidth, int r, int g, int b) {
  if (SkippingDraws()) return;
  const int grow = zoom > kSeamZoom ? 1 : 0;
  int w = TruncToInt(std::abs(outlineWidth) * ScreenFactorY());
  if (outlineWidth != 0) w = std::max(w, 1);
  if (applyZoom) w = TruncToInt(w * zoom);
  SetTextureSampling(drawState.nearest ? 0 : 1);
  if (w > 0) {
    SetBlendMode(1, outlineAlpha);
    int red = 102, green = 102, blue = 102;  // white at 0.4
    if (saveRecord.backgroundId == kDarkOutlineBackground || saveRecord.chapter < 3) red = green = blue = 0;
    const EntityRecord* entity = DrawnEntity();
    if (entity && entity->flashTimer > 0 && sFrame % 3 == 0) {
      red = 0;
      green = blue = 255;
      w += 2;
    }
    SetDrawColour(red, green, blue, 1.0);
    static const int kSides[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    static const int kDiagonals[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    const int(*shifts)[2] = outlineWidth >= 0 ? kSides : kDiagonals;
    for (int i = 0; i < 4; ++i) DrawStagedAt(mode, shifts[i][0] * w, shifts[i][1] * w, 0, 0);
  }
  SetDrawColour(r, g, b, 1.0);
  SetBlendMode(drawState.blendMode, drawState.blendParam);
  DrawStagedAt(mode, 0, 0, grow, grow);
  SetDrawColour(255, 255, 255, 1.0);
  outlineAlpha = 255;
  drawCount += 1;
}

void SetOutlineAlpha(int alpha) { outlineAlpha = alpha; }

// Nothing is ever drawn into the buffer nor from it, so a buffer that already
// has the selection's size is as good as a new one (both are clear) and is
// kept: making a drawable picture costs a render-target switch on the kit.
void RecreateSpriteBuffer() {
  int width = 0, height = 0;
  if (spriteBufferHandle != 0 && spriteBufferHandle != -1 && GetImageSize(spriteBufferHandle, &width, &height) == 0 &&
      width == spriteSourceWidth && height == spriteSourceHeight)
    return;
  if (spriteBufferHandle != 0 && spriteBufferHandle != -1) DeleteImage(spriteBufferHandle);
  spriteBufferHandle = CreateDrawableImage(spriteSourceWidth, spriteSourceHeight, 1);
}

// The filtered copy is made but never drawn: the draws that follow use the
// selection itself, so the filter is not applied.
void ApplySpriteFilter(int keepBuffer, int, int, int, int, int, int) {
  if (!keepBuffer) RecreateSpriteBuffer();
}

void DrawDebugDot(int x, int y, int texelX) {
  SelectSpriteSource(texelX, 0, 16, 16, SLOT_PALETTE);
  StageSprite(x - 1, y - 1, 3, 3, 0, 0, 0, 255, 1, 1);
  DrawStagedSprite(1, 1);
}
