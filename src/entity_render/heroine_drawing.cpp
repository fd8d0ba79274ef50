// The heroine's drawing, also used by every type without a routine of its
// own: the pose from motion and action code, the body cell, the hammer with
// its glow and the item in her hand.
#include <algorithm>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "devtools/devtools.h"
#include "entities/entities.h"
#include "entity_render/entity_render.h"
#include "events/events.h"
#include "hud/hud.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

// trunc(aFrame x s).
int T(const EntityRecord& e, double s) { return TruncToInt(e.aFrame * s); }

// Step k of a cycle of cells, counted from 0 (a negative counter wraps
// instead of reading outside the cycle).
template <int N>
int Cycle(const int (&cells)[N], int k) {
  return cells[(k % N + N) % N];
}
constexpr int kThereAndBack[4] = {0, 1, 2, 1};

bool InRange(int atkF, int first, int last) { return atkF >= first && atkF <= last; }

// Action windows and their poses; a later row overrides an earlier one.
struct ActionPose {
  int first;
  int last;
  int status;
};
constexpr ActionPose kActionPoses[] = {
    {401, 500, 15},       {701, 800, 20},       {901, 1000, 20},      {801, 900, 21},
    {1001, 1200, 22},     {1301, 1400, 23},     {1401, 1500, 24},     {1801, 1900, 16},
    {1901, 2100, 17},     {10001, 10100, 25},   {11001, 11100, 26},   {12001, 12100, 32},
    {15001, 16000, 27},   {16002, 16200, 33},   {1, 100, 10},
};

int ChooseHeroinePose(int slot, const EntityRecord& e) {
  int status = 0;
  if (e.xSpeed != 0) status = 1;
  if (e.xSpeed != 0 && e.slideTimer > 0) status = 5;
  if (e.ySpeed < 0) status = 2;
  if (e.ySpeed < 0 && (InRange(e.jump, 2, 9) || e.jump > 98)) status = 3;
  if (e.ySpeed > 0 && e.fallFrames > 1) status = 4;
  if (TestActionTier(slot, 1) || InRange(e.atkF, 601, 700)) status = 6;
  if (TestActionTier(slot, 2)) status = 9;
  for (const ActionPose& pose : kActionPoses) {
    if (InRange(e.atkF, pose.first, pose.last)) status = pose.status;
  }
  if (e.staggerTimer > 0 || HasStatusEffect(slot, 6) || e.hp < 1) status = 7;
  if (e.hp < 1 && slot < PLAYER_SLOTS && gameOverTimer > 45) status = 31;
  return status;
}

// A swing that holds its first cells, then loops four cells from loopStart
// (remapping one of them).
int SwingCell(int v, int held, int loopStart, int from, int to) {
  if (v > held) v = v % 4 + loopStart;
  return v == from ? to : v;
}
// The hammer of such a swing: the body's column while it holds, then its own loop.
int SwingHammer(const EntityRecord& e, int c, int held, int loopStart, double s) {
  return c <= held ? c : loopStart + T(e, s) % 4;
}

// The body cell and hammer value, and the spin (degrees) and dip of the
// hammer-throw poses: all from the counter before a new pose restarts it.
struct HeroineCell {
  int body;
  int hammer;
  double angle = 0;
  double dy = 0;
};

HeroineCell ChooseHeroineCell(int status, EntityRecord& e) {
  const int aF = e.aFrame;
  switch (status) {
    case 1: return {10 + T(e, 0.225) % 6, 0};
    case 5: return {aF < 4 ? 50 : 51 + Cycle(kThereAndBack, T(e, 0.45)), 0};
    case 2: return {aF < 6 ? 20 : 21 + Cycle(kThereAndBack, T(e, 0.25)), 0};
    case 3: return {aF < 4 ? 31 : 33 + T(e, 0.4) % 3, 0};
    case 4: return {aF < 4 ? 40 : 41 + Cycle(kThereAndBack, T(e, 0.25)), 0};
    case 6: {
      const double pace = e.typeCode == 1035 && eventId < 1 ? 0.37 : 0.24;
      return {std::min(69, 60 + T(e, pace) % 20), 0};
    }
    case 9: case 15: {
      double angle = TruncToInt(aF * 0.8) * 45.0;
      if (e.facing != 1) angle = -angle;
      return {90, 0, angle, status == 15 ? static_cast<double>(std::min(2LL * aF, 8LL)) : 0.0};
    }
    case 16: return {91, 0};
    case 17: {
      const int v = T(e, 0.64);
      constexpr int kSteps[][2] = {{3, 92},  {10, 93}, {36, 92}, {40, 91}, {43, 92}, {46, 93}, {50, 94},
                                   {70, 93}, {71, 92}, {72, 91}, {73, 92}, {74, 93}, {75, 95}};
      int c = 91;
      for (const auto& step : kSteps) {
        if (v > step[0]) c = step[1];
      }
      return {c, 0};
    }
    case 10: {
      const int c = std::min(79, 70 + T(e, 0.45));
      return {c, c};
    }
    case 20: {
      int v = 100 + T(e, 0.33);
      if (v == 106) v = 101;
      else if (v == 107) v = 100;
      else if (v > 107) v = 0;
      return {v, std::min(100 + T(e, 0.33), 109)};
    }
    case 21: {
      int v = 110 + T(e, 0.39);
      if (v == 117) v = 115;
      else if (v == 118) v = 113;
      else if (v == 119) v = 100;
      else if (v >= 120) v = 0;
      return {v, std::min(110 + T(e, 0.45), 119)};
    }
    case 22: {
      int c = SwingCell(120 + T(e, 0.37), 121, 122, 125, 123);
      if (aF > 100) c = 121;
      if (aF > 102) c = 120;
      return {c, aF > 100 ? 0 : SwingHammer(e, c, 121, 122, 0.47)};
    }
    case 23: {
      const bool resting = aF > 52 && stgTime < 1;
      const int c = resting ? 130 : SwingCell(130 + T(e, 0.37), 130, 131, 134, 131);
      return {c, resting ? 0 : 121 + T(e, 0.47) % 4};
    }
    case 24: {
      const int c = SwingCell(140 + T(e, 0.37), 141, 142, 145, 143);
      return {c, SwingHammer(e, c, 141, 142, 0.47)};
    }
    case 25: {
      const int c = SwingCell(150 + T(e, 0.43), 151, 152, 155, 153);
      return {c, SwingHammer(e, c, 151, 152, 0.57)};
    }
    case 26: return {160 + T(e, 0.225), std::min(100 + T(e, 0.225), 109)};
    case 32: {
      int c = 205 + Cycle(kThereAndBack, T(e, 0.25));
      if (aF < 12) c = 204;
      if (aF < 8) c = 203;
      if (aF < 4) c = 202;
      return {c, c};
    }
    case 27: {
      int v = 170 + T(e, 0.3);
      if (v == 180) v = 172;
      else if (v > 180) v = 171;
      else if (v >= 173 && v <= 179) v = 173 + v % 2;
      return {v, 0};
    }
    case 33: {
      int v = 60 + T(e, 0.32);
      if (v > 63) v = v % 4 + 82;
      if (v == 85) v = 83;
      if (e.atkF > 16099) v = 63;
      if (e.atkF > 16103) v = 62;
      if (e.atkF > 16107) v = 61;
      if (e.atkF > 16111) v = 60;
      return {v, 0};
    }
    case 7: return {e.staggerTimer < 4 ? 81 : 80, 0};
    case 31: {
      e.facing = 0;  // the fallen heroine always lies facing left
      int c = 180 + aF % 4;
      if (aF >= 60 && aF <= 71) c = 184 + aF - 60;
      if (aF == 72) c = 194;
      if (aF == 73) c = 196;
      return {c, 0};
    }
    default: return {T(e, 0.2) % 8, 0};
  }
}

bool IsHammerPose(int status) {
  switch (status) {
    case 10: case 20: case 21: case 22: case 23: case 24: case 25: case 26: case 32: return true;
    default: return false;
  }
}

// The hammer's row of sheet 88 and its horizontal offset from the body.
struct HammerPlace {
  int row;
  int column;
  int offset;
};

HammerPlace PlaceHammer(int status, const EntityRecord& e, HeroineCell cell, double scale) {
  const int column = cell.hammer % 10;
  switch (status) {
    case 10: return {0, cell.body % 10, 0};
    case 20: case 26: return {10, column, TruncToInt(15 * scale)};
    case 21: return {11, column, 0};
    case 22: return {12, column, TruncToInt(e.aFrame * 0.13333 * scale)};
    case 23: return {13, column, 0};
    case 24: return {14, column, 0};
    case 25: return {15, column, 0};
    default: return {16, column < 5 ? 0 : 5 + TruncToInt(sFrame * 0.5) % 4, 0};  // 32
  }
}

void DrawHammer(int status, const EntityRecord& e, HeroineCell cell, const SpriteBody& body) {
  HammerPlace place = PlaceHammer(status, e, cell, body.scale);
  if (e.facing != 1) place.offset = -place.offset;
  const int jitter = status == 22 ? RandomInt(-2, 2) : 0;
  SelectSpriteSource(place.column * 64, place.row * 64, 64, 64, 88);
  SpriteBody hammer = body;
  hammer.x += place.offset;
  hammer.y += jitter;
  if (saveRecord.hexp[0] < 600) {
    SetDrawColour(255, 255, 0, 1.0);
  } else {
    // The glow: ever larger, fainter copies; each sets the colour, and only
    // those bright enough are drawn (and set it back to white).
    const int n = std::min(e.aFrame, 40);
    for (int i = 1; i < n; ++i) {
      SetDrawColour(255, 255, 0, 1.0);
      double spread = (e.aFrame / 5 + 2) * 0.25;
      if (sFrame % 3 == 1) spread *= 2;
      if (status == 22) spread *= 1.25;
      const int alpha = TruncToInt((255 / i) / spread);
      if (alpha < 2) continue;
      SpriteBody copy = hammer;
      if (status == 23) copy.y += i * -2;
      copy.scale *= 1 + 0.05 * i;
      StageSpriteBody(copy, 2, alpha);
      DrawStagedSprite(1, 0);
    }
  }
  // The colour in force: yellow below 600 melee experience, or what the
  // last glow copy left.
  StageSpriteBody(hammer, 0, 255);
  DrawStagedSprite(1, 0);
}

}  // namespace

void DrawHeroine(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& e = *entity;
  e.status = ChooseHeroinePose(slot, e);
  // The cell comes from the frame counter before a new pose restarts it.
  const HeroineCell cell = ChooseHeroineCell(e.status, e);
  if (e.status != e.lastStatus) e.aFrame = 0;
  e.lastStatus = e.status;
  drawCell = hue = cell.body;

  const int sheet = e.typeCode == 1035 || (autoTalkMode >= 1 && autoTalkMode <= 9) ? 57 : 0;
  SelectSheetCell(cell.body, sheet);
  e.sheet = sheet;
  const int turn = e.facing == 1 ? 1 : 0;
  if (DrawTeleportBeam(slot, turn != 0)) return;
  const SpriteBody body{e.x + camX, e.y + camY + cell.dy, e.spriteSize / 64, cell.angle, turn};
  DrawSpriteBody(slot, body, e.godMode > 0 && frame % 3 != 1 && gameOverTimer < 1, entityTint);
  if (IsHammerPose(e.status)) DrawHammer(e.status, e, cell, body);
  if (debugDraw) DrawDebugDot(TruncToInt(body.x), TruncToInt(body.y), 32);
  // The item she is using, held out in front of her.
  if (e.status == 33 && e.atkF > 16016) {
    const double s = e.spriteSize / 64;
    const int dx = e.facing != 1 ? -TruncToInt(s) - 45 : TruncToInt(s);
    DrawItemIcon(TruncToInt(e.x + camX + dx), TruncToInt(e.y + camY - 22.5 * s), 18 * s,
                 TruncToInt(e.aiValues[18]), 2);
  }
}
