// Special entities that show a fixed picture: the markers cut from the effect
// sheet, the LED panel, the crystal spirit with its glows and the piece of a
// background picture; type 1142 shows nothing.
#include <algorithm>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "devtools/devtools.h"
#include "entities/entities.h"
#include "entity_render/draw_routines.h"
#include "entity_render/entity_render.h"
#include "entity_render/light_glow.h"
#include "world/world.h"

int ledPanel[LED_PANEL_SIDE * LED_PANEL_SIDE] = {};

namespace {

constexpr int kBlendNone = 0;
constexpr int kBlendAdd = 2;

// The 31 x 31 marker of the effect sheet at (srcX, 93), stretched to 64 x 64
// with its top-left corner at (x, y).
void StageMarker(EntityRecord& e, int srcX, double x, double y, int blend, int alpha) {
  e.sheet = 5;
  SelectSpriteSource(srcX, 93, 31, 31, 5);
  StageSprite(x, y, 64, 64, 0, 0, blend, alpha, 1, 1);
}

}  // namespace

void DrawType1003(int slot) {
  EntityRecord* e = EntityPtr(slot);
  if (!e) return;
  StageMarker(*e, 0, e->x + camX - 32, e->y + camY, kBlendNone, 255);
  DrawStagedSprite(1, 1);
}

void DrawType1005(int slot) {
  EntityRecord* e = EntityPtr(slot);
  if (!e) return;
  StageMarker(*e, 62, e->x + camX - 32, e->y + camY - 32, kBlendAdd, RandomInt(200, 255));
  DrawStagedSprite(1, 1);
}

void DrawType1007(int slot) {
  EntityRecord* e = EntityPtr(slot);
  if (!e) return;
  StageMarker(*e, 62, e->x + camX - 32, e->y + camY - 32, kBlendNone, 255);
  DrawStagedSpriteOutlined(1, 1, 2, entityTint[0], entityTint[1], entityTint[2]);
}

void DrawType1142(int) {}

void DrawLedPanel(int slot) {
  EntityRecord* e = EntityPtr(slot);
  if (!e) return;
  e->sheet = 15;
  // The panel dims while invincible.
  const double brightness = e->godMode >= 1 && frame % 3 != 2 ? 0.25 : 1.0;
  static const int kColours[6][3] = {{0, 255, 255}, {255, 0, 0}, {0, 255, 0},
                                     {255, 255, 0}, {0, 0, 255}, {255, 0, 255}};
  const double left = e->x + camX - 59;
  const double top = e->y + camY - 59;
  for (int i = 0; i < 16; ++i) {
    for (int j = 0; j < 15; ++j) {
      const int v = ledPanel[i * LED_PANEL_SIDE + j];
      if (v <= 0) continue;
      SelectSpriteSource(v == 1 ? 31 : 0, 0, 31, 31, 15);
      const int* colour = v >= 2 && v <= 7 ? kColours[v - 2] : nullptr;
      if (colour) SetDrawColour(colour[0], colour[1], colour[2], brightness);
      StageSprite(left + 7 * i, top + 7 * j, 1.0, 1.0, 0, 0, kBlendNone, 255, 1, 1);
      DrawStagedSprite(1, 0);
      if (v > 1) {
        if (colour) SetDrawColour(colour[0], colour[1], colour[2], brightness);
        const int alpha = RandomInt(200, 255);
        const double scale = 1.5 + RandomInt(0, 1000) * 0.001;
        StageSprite(left + 7 * i, top + 7 * j, scale, scale, 0, 0, kBlendAdd, alpha, 1, 1);
        DrawStagedSprite(1, 0);
      }
    }
  }
}

void DrawCrystal(int slot) {
  EntityRecord* e = EntityPtr(slot);
  if (!e) return;
  e->lastStatus = e->status;
  // Crystals of other slots and variants shine out of step.
  const int d = TruncToInt(0.35 * e->aFrame + 88.0 * slot + 23.0 * e->id) % 20;
  drawCell = d;
  const GlowingCell cell{120 * (d % 5), 120 * (d / 5), 120, 111};
  SelectSpriteSource(cell.srcX, cell.srcY, cell.size, cell.size, cell.sheet);
  e->sheet = 111;
  if (DrawTeleportBeam(slot, e->facing == 1)) return;
  static const int kColours[9][3] = {{255, 121, 123}, {255, 197, 121}, {249, 255, 136},
                                     {182, 255, 121}, {121, 234, 255}, {121, 148, 255},
                                     {215, 148, 237}, {255, 255, 255}, {169, 255, 243}};
  const int* colour = kColours[e->id >= 0 && e->id <= 7 ? e->id : 8];
  // It fades in over its first 25 frames.
  const double fade = std::min(0.04 * e->aliveFrames, 1.0);
  DrawGlowingCell(*e, cell, colour, e->spriteSize / 96 * 0.66, 100.0 / 255, fade);
}

void DrawBackdropPiece(int slot) {
  EntityRecord* e = EntityPtr(slot);
  if (!e) return;
  e->sheet = 74;
  // The pieces of the background picture, by variant; any other variant shows nothing.
  static const int kPieces[8][4] = {{42, 74, 74, 48},  {116, 74, 87, 48}, {203, 74, 74, 48}, {277, 74, 68, 48},
                                    {345, 74, 66, 48}, {411, 74, 75, 48}, {486, 74, 75, 48}, {561, 44, 165, 80}};
  if (e->id < 0 || e->id > 7) return;
  const int* piece = kPieces[e->id];
  SelectSpriteSource(piece[0], piece[1], piece[2], piece[3], 74);
  const double s = e->spriteSize / 64;
  const int dy = e->id == 7 ? TruncToInt(2 - 16 * s) : 2;
  StageSprite(e->x + camX, e->y + camY + dy, s, s, 0, e->facing == 1 ? 1 : 0, kBlendNone, 255, 1, 1);
  DrawStagedSprite(1, 0);
}
