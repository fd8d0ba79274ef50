// Props: the furniture of boss 1016's room, large pieces of scenery, the
// spring, the floating stone and a pair of small objects, each by its kind
// (aiValues[0]). Most kinds also choose the layer they are drawn on from the
// next layer pass on.
#include <initializer_list>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "effect_behaviours/effect_behaviours.h"
#include "entities/entities.h"
#include "entity_render/draw_routines.h"
#include "entity_render/entity_render.h"
#include "events/events.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

constexpr int kBlendNone = 0;
constexpr int kBlendAdd = 2;

// A rectangle of a picture stretched over the screen rectangle with its
// top-left corner at (x, y).
void DrawStretched(int slot, int srcX, int srcY, int width, int height, double x, double y, double w, double h,
                   int blend, int alpha) {
  SelectSpriteSource(srcX, srcY, width, height, slot);
  StageSprite(x, y, w, h, 0, 0, blend, alpha, 1, 1);
  DrawStagedSprite(1, 1);
}

// The table and chair glow with the lady of the house, boss 1016, while she
// is in her early states; without her they stay plain.
const EntityRecord* FindHostess() {
  const int j = FindEntityByType(1016);
  const EntityRecord& host = EntityView(j);
  return j > 3 && host.typeCode == 1016 ? &host : nullptr;
}
bool HostessFlashes(const EntityRecord* host) {
  return host && host->godMode > 0 && frame % 3 == 0 && host->mode < 100;
}

void DrawTable(EntityRecord& e, double x, double y) {
  drawKeepAspect = 1;
  DrawStretched(25, 0, 0, 70, 41, x, y - 70, 210, 123, kBlendNone, 255);
  e.hitHeight = 61;
  const EntityRecord* host = FindHostess();
  if (host && frame % 3 != 1 && host->mode < 100) {
    DrawStretched(25, 0, 41, 70, 41, x, y - 70, 210, 123, kBlendAdd, RandomInt(200, 255));
  }
  if (HostessFlashes(host)) {
    SetDrawColour(255, 255, 0, 1.0);
    DrawStretched(25, 0, 0, 70, 41, x, y - 70, 210, 123, kBlendAdd, 255);
  }
}

void DrawChair(EntityRecord& e, double x, double y) {
  drawKeepAspect = 1;
  // A black outline made by hand: four dark copies around the chair.
  const double outline[4][2] = {{0, -5}, {0, -11}, {3, -8}, {-3, -8}};
  for (const auto& at : outline) {
    SetDrawColour(0, 0, 0, 1.0);
    DrawStretched(25, 70, 0, 13, 21, x + at[0], y + at[1], 39, 63, kBlendNone, 255);
  }
  DrawStretched(25, 70, 0, 13, 21, x, y - 8, 39, 63, kBlendNone, 255);
  e.hitHeight = 31;
  if (HostessFlashes(FindHostess())) {
    SetDrawColour(255, 255, 0, 1.0);
    DrawStretched(25, 70, 0, 13, 21, x, y - 8, 39, 63, kBlendAdd, 255);
  }
}

// A picture centred at (x, y) at a scale.
void StageCentred(double x, double y, double scale, int blend, int alpha) {
  StageSprite(x, y, scale, scale, 0, 0, blend, alpha, 1, 1);
}

void DrawFloatingStone(EntityRecord& e, double x, double y) {
  e.sizeCells = 0;
  e.ySpeed = 0;
  e.gravity = 0;  // it never falls
  e.layer = 1;
  e.sheet = 154;
  targetPoint.x = e.x;
  targetPoint.y = e.y - 35.2;
  const int bob = TruncToInt(SineWave(8, frame, 1.95) - 35.2);
  SelectSpriteSource(0, 0, 44, 65, 154);
  StageCentred(x, y + bob, 3, kBlendNone, 255);
  DrawStagedSpriteOutlined(1, 0, 0, 255, 255, 255);
  const int i = TruncToInt(sFrame * 0.78) % 28;
  const int glow = i < 17 && GetEventFlag(353) > 0 ? i : 16;
  SelectSpriteSource(44 + 44 * glow, 0, 44, 65, 154);
  StageCentred(x, y + bob, 3, kBlendAdd, 255);
  DrawStagedSpriteOutlined(1, 0, 0, 255, 255, 255);
}

void DrawSpring(EntityRecord& e, double x, double y) {
  const double squeeze = e.aiValues[6];
  int f = 0;
  if (squeeze > 30) f = 1;
  if (squeeze > 60) f = 2;
  if (squeeze > 90) f = 1;
  if (squeeze >= 120) f = 0;
  const int bg = saveRecord.backgroundId;
  const int row = bg == 6 || bg == 58 || bg == 60 || bg == 65 ? 64 : 0;
  e.layer = 1;
  SelectSpriteSource(64 * f, row, 64, 64, 95);
  StageCentred(x, y, 3, kBlendNone, 255);
  DrawStagedSpriteOutlined(1, 0, e.sizeCells, 255, 255, 255);
}

// The large pieces of scenery of graphic slot 43, by kind 3..11.
struct Scenery {
  int srcX, srcY, width, height, layer;
};
constexpr Scenery kScenery[9] = {
    {0, 145, 329, 238, 4},     {0, 410, 476, 264, 4},     {1122, 721, 125, 192, 5},
    {0, 835, 370, 251, 5},     {437, 809, 405, 239, 5},   {417, 1060, 329, 292, 5},
    {746, 1060, 329, 292, 5},  {1352, 0, 476, 230, 5},    {1081, 1059, 329, 238, 3},
};

void DrawScenery(EntityRecord& e, const Scenery& piece, double x, double y) {
  e.layer = piece.layer;
  // Doubled, with the bottom-left corner 52 pixels below the prop.
  SelectSpriteSource(piece.srcX, piece.srcY, piece.width, piece.height, 43);
  StageCentred(x + piece.width, y - piece.height + 52, 2, kBlendNone, 255);
  const bool night = saveRecord.backgroundId == 49;
  DrawStagedSpriteOutlined(1, 0, e.sizeCells, night ? 96 : 255, night ? 131 : 255, night ? 191 : 255);
}

void DrawProp14(EntityRecord& e, double x, double y) {
  e.layer = 3;
  const int srcX = GetEventFlag(367) >= 1 ? 34 : 0;
  for (double dx : {63.0, 132.0}) {
    SelectSpriteSource(srcX, 97, 34, 40, 25);
    StageCentred(x + dx, y + 25, 2, kBlendNone, 255);
    DrawStagedSprite(1, 0);
  }
}

}  // namespace

void DrawProp(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& e = *entity;
  drawKeepAspect = 0;
  e.sheet = 25;
  const double x = e.x + camX;
  const double y = e.y + camY;
  const double kind = e.aiValues[0];
  if (kind == 0) DrawTable(e, x, y);
  if (kind == 1) DrawChair(e, x, y);
  if (kind == 2) {
    e.layer = 4;
    DrawStretched(25, 99, 41, 135, 77, x + 25, y - 191, 405, 231, kBlendNone, 255);
  }
  if (kind == 14) DrawProp14(e, x, y);
  if (kind == 13) DrawFloatingStone(e, x, y);
  if (kind == 12) DrawSpring(e, x, y);
  for (int k = 3; k <= 11; ++k) {
    if (kind == k) DrawScenery(e, kScenery[k - 3], x, y);
  }
  drawKeepAspect = 1;
}
