// Routines that draw more than one cell: the glowing cube, the particle
// emitter, the training target with its timed challenge and score display,
// and the winged creature with its charging ring of orbs.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "core/text_drawing.h"
#include "devtools/devtools.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entity_render/draw_notation.h"
#include "entity_render/draw_routines.h"
#include "entity_render/entity_render.h"
#include "entity_render/light_glow.h"
#include "entity_render/pose_rules.h"
#include "events/events.h"
#include "hud/hud.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

// Draws entities that need more than a single sprite, from layered glows to a ring of orbs and a
// score panel. Each public routine fetches its entity by slot, gives up if there is none, sets
// status and drawCell, and then draws from back to front. The training target also runs game logic
// while drawing: its clock counts down once per draw and shares aiValues[4] to [6] with the
// display, as running state, frames left and result. It therefore has to be drawn exactly once a
// frame for the time to be right.
constexpr int kBlendNone = 0;
constexpr int kBlendAdd = 2;

// The burst once time passes 120: it grows to full size 44 frames later and
// fades from 150 on, gone at 370; its alpha is scaled by fade.
void DrawLightBurst(double x, double y, const int colour[3], int time, double fade) {
  if (time <= 120) return;
  const double size = std::min(0.023 * (time - 120), 1.0);
  // Strength stays at 220 up to time 150 and then drops by one a frame, so time 200 gives 170. The
  // random part of the scale is added after the cap on size, so a full burst still flickers
  // between 1.0 and about 1.1.
  const int strength = time <= 150 ? 220 : 370 - time;
  if (strength <= 0) return;
  const double scale = 0.005 * RandomInt(0, 20) + size;
  DrawLightPicture(x, y, colour[0], colour[1], colour[2], scale, TruncToInt(strength * fade));
}

}  // namespace

// The first two passes use whatever cell the caller has selected, so select it before calling. The
// cell is passed in as well because the flicker at the end selects it afresh after the light
// pictures.
void DrawGlowingCell(const EntityRecord& e, const GlowingCell& cell, const int colour[3], double scale,
                     double haloFactor, double fade) {
  const int turn = e.facing == 1 ? 1 : 0;
  const double x = e.x + camX;
  const double y = e.y + camY;
  SetDrawColour(colour[0], colour[1], colour[2], 1.0);
  StageSprite(x, y, scale, scale, 0, turn, kBlendNone, TruncToInt(255 * fade), 0, 1);
  DrawStagedSprite(1, 0);
  SetDrawColour(colour[0], colour[1], colour[2], 1.0);
  StageSprite(x, y, scale + 0.1, scale + 0.1, 0, turn, kBlendAdd, TruncToInt(150 * fade), 0, 1);
  DrawStagedSprite(1, 0);
  DrawLightPicture(x, y, colour[0], colour[1], colour[2], scale * haloFactor + RandomInt(0, 20) * 0.005,
                   TruncToInt(170 * fade));
  DrawLightBurst(x, y, colour, e.time, fade);
  // Shown on two of every three frames, which makes the yellow flicker.
  if (e.godMode > 0 && frame % 3 != 1) {
    SelectSpriteSource(cell.srcX, cell.srcY, cell.size, cell.size, cell.sheet);
    SetDrawColour(255, 255, 0, 1.0);
    StageSprite(x, y, scale, scale, 0, turn, kBlendAdd, TruncToInt(255 * fade), 0, 1);
    DrawStagedSprite(1, 0);
  }
  if (debugDraw) DrawDebugDot(TruncToInt(x), TruncToInt(y), 32);
}

void DrawType1140(int slot) {
  EntityRecord* e = EntityPtr(slot);
  if (!e) return;
  e->lastStatus = e->status;
  // Each cell lasts two frames, and the slot and id terms keep neighbouring cubes from spinning in
  // step. Slot 3, id 2 and aFrame 10 give 5 + 264 + 46 = 315, and 315 % 60 is cell 15: column 5,
  // row 1, so the source corner is (640, 128).
  const int c = TruncToInt(0.5 * e->aFrame + 88.0 * slot + 23.0 * e->id) % 60;
  drawCell = c;
  const GlowingCell cube{c % 10 * 128, c / 10 * 128, 128, 110};
  SelectSpriteSource(cube.srcX, cube.srcY, cube.size, cube.size, cube.sheet);
  e->sheet = 110;
  if (DrawTeleportBeam(slot, e->facing == 1)) return;
  static const int kColours[4][3] = {{169, 255, 243}, {157, 234, 162}, {234, 234, 157}, {255, 159, 164}};
  // An id outside 1 to 3 falls back to the first colour, which keeps the index inside the table.
  const int* colour = kColours[e->id >= 1 && e->id <= 3 ? e->id : 0];
  DrawGlowingCell(*e, cube, colour, e->spriteSize / 96, 0.392157, 1.0);
}

void DrawType1149(int slot) {
  EntityRecord* e = EntityPtr(slot);
  drawCell = -1;
  if (!e) return;
  e->status = 0;
  // The id check also guards the lookup in kLastParameter. This type draws no sprite itself; each
  // unfrozen draw spawns one effect of size 0.7 to 2.4.
  if (IsWorldFrozen() || e->id < 0 || e->id > 2) return;
  static const int kLastParameter[3] = {4, 5, 0};
  const double size = RandomInt(0, 1700) * 0.001 + 0.7;
  SpawnEffect(1, slot, 0, e->x, e->y, size, 0, 0, 255, 21, 169, 4, 0, 3709099, 0, 0, kLastParameter[e->id]);
}

namespace {

// The challenge clock of the training target: once time is up the player
// stays locked, and the score is recorded on her first idle frame.
void RunChallengeClock(EntityRecord& e) {
  if (e.aiValues[4] != 1 || IsWorldFrozen()) return;
  e.aiValues[5] -= 1;
  if (e.aiValues[5] > 0) return;
  // Renewed on each call after time is up, since aiValues[5] is put back to 0 below and drops
  // under it again next time. The lock thus lasts as long as aiValues[4] stays 1.
  inputLockFrames = 10;
  const EntityRecord& heroine = EntityView(0);
  // Waiting until slot 0 has no combo, action or cast left means the total is read after her last
  // move. aiValues[6] makes this happen once: it becomes 1 for a plain result and 10001 for a new
  // best, which the display tells apart.
  if (e.aiValues[6] <= 0 && heroine.comboBuffer <= 0 && heroine.atkF <= 0 && heroine.castTimer <= 0) {
    e.aiValues[6] = 1;
    e.intangibleTimer = 999;
    e.dotTimer = 0;
    if (e.damageTotal > saveRecord.sandbagBest) {
      saveRecord.sandbagBest = e.damageTotal;
      e.aiValues[6] += 10000;
    }
  }
  e.aiValues[5] = 0;
}

// A rectangle of the HUD sheet stretched to a screen rectangle.
void DrawHudPiece(int srcX, int srcY, int width, int height, double x, double y, double w, double h, int blend,
                  int alpha) {
  SelectSpriteSource(srcX, srcY, width, height, 8);
  StageSprite(x, y, w, h, 0, 0, blend, alpha, 1, 1);
  DrawStagedSprite(1, 1);
}

void DrawScoreText(int score, double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%05d", score);
  DrawSpriteText(text, x, 13, 32, 24, 38, 32, 0, 255, 255, 0, 1);
}

void DrawChallengeDisplay(const EntityRecord& e) {
  hudBarStackY += 101;
  // Off for 20 frames and on for 20. The best score blinks only after a new record, the current
  // score after any recorded result.
  const bool blinkOff = sFrame % 40 <= 19;
  if (!(blinkOff && e.aiValues[6] > 9999)) {
    DrawScoreText(saveRecord.sandbagBest, 1124);
    DrawHudPiece(758, 96, 202, 7, 614, 20, 606, 21, kBlendNone, 255);
  }
  if (!(blinkOff && e.aiValues[6] > 0)) {
    DrawScoreText(e.damageTotal, 704);
    DrawHudPiece(884, 96, 76, 7, 594, 20, 228, 21, kBlendNone, 255);
  }
  SetDrawColour(0, 255, 255, 1.0);
  DrawHudPiece(758, 104, 202, 17, 654, 50, 606, 51, kBlendNone, 255);
  SetDrawColour(0, 255, 255, 0.66);
  DrawHudPiece(758, 121, 202, 17, 654, 50, 606, 51, kBlendNone, 172);
  // The bar is 202 source pixels wide, drawn three times as wide and anchored at its right edge,
  // 1260. With 600 of 1200 frames left c is 101, so it starts at 957 and is 303 wide.
  const int c = TruncToInt(e.aiValues[5] * 202 / 1200);
  SetDrawColour(0, 255, 255, 1.0);
  DrawHudPiece(960 - c, 121, c, 17, 1260 - 3.0 * c, 50, 3.0 * c, 51, kBlendNone, 255);
  DrawHudPiece(960 - c, 121, c, 17, 1260 - 3.0 * c, 50, 3.0 * c, 51, kBlendAdd, TruncToInt(SineWave(40, 5, frame) + 128));
  // 1200 frames stand for 20 seconds: 90 frames left give 1500 ms, printed as 01.500S.
  const int ms = std::max(0, TruncToInt(e.aiValues[5] * 20000 / 1200));
  char text[32];
  std::snprintf(text, sizeof text, "%02d.%03dS", ms / 1000, ms % 1000);
  DrawSpriteText(text, 1080, 60, 30, 22, 7, 32, 255, 255, 255, 2, 1);
}

}  // namespace

void DrawType1128(int slot) {
  EntityRecord* e = EntityPtr(slot);
  if (!e) return;
  RunChallengeClock(*e);
  drawCell = IsStaggered(*e) ? 1 : 0;
  e->status = IsStaggered(*e) ? 7 : 0;
  RestartOnNewPose(*e);
  DrawStdSprite(slot, 96, 0, 0);
  // Any positive aiValues[4] shows the panel, but the clock runs only at exactly 1.
  if (e->aiValues[4] > 0) DrawChallengeDisplay(*e);
}

namespace {

// The ring of orbs that closes in on the creature while it charges; once
// closed, the dots swell at random and only two orbs of the first arm show.
void DrawChargingRing(const EntityRecord& e) {
  // The caller starts the ring above a shoot of 300, so the radius begins near 79 and falls by 1.4
  // for each step of shoot. It turns negative at 358, which marks the ring as closed.
  const double r0 = 500 - e.shoot * 1.4;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 23; ++j) {
      const double a = DegToRad(90.0 * i + frame + 3.0 * j);
      // Each orb sits half a pixel further in than the one before, bending the arm into a slight
      // spiral. The clamp stops orbs from crossing the centre and coming out on the other side.
      const int w = std::max(0, TruncToInt(r0 - 0.5 * j));
      const double x = TruncToInt(std::cos(a) * w + TruncToInt(e.x)) + camX;
      const double y = TruncToInt(std::sin(a) * w + TruncToInt(e.y)) + camY;
      double scale = 1;
      int alpha = 255;
      if (r0 < 0) {
        // r0 is negative here, so subtracting it enlarges the orbs: at shoot 400 it is -60 and the
        // scale lies between 2.27 and 3.27. All 92 orbs now share one point, and the additive
        // blend would sum them, so all but two get alpha 0.
        scale = RandomInt(0, 100) * 0.01 + (1 - 0.01 * r0) + 0.67;
        alpha = i == 0 && j < 2 ? 255 : 0;
      }
      SelectSpriteSource(124, 93, 31, 31, 5);
      StageSprite(x, y, scale, scale, 0, 0, kBlendAdd, alpha, 1, 1);
      DrawStagedSprite(1, 0);
    }
  }
}

}  // namespace

void DrawType1014(int slot) {
  EntityRecord* e = EntityPtr(slot);
  if (!e || (e->aiValues[5] <= 0 && e->friendly <= 0)) return;
  if (e->shoot > 300) DrawChargingRing(*e);
  e->status = 0;
  // Later lines win: the defeat or event pose 17 beats 15, which beats 16, which beats the
  // stagger.
  if (IsStaggered(*e)) e->status = 7;
  if (InAction(*e, 501, 600)) e->status = 16;
  if (InAction(*e, 701, 800)) e->status = 15;
  if ((eventId == 5 || e->deathCounter > 0) && e->id < 5) e->status = 17;
  // The wing beat: aF mod 24 in 0..4, 5..8, 9..12, 13..16, 17..20, 21..23.
  static const int kBeat[24] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 1, 1, 1, 1, 0, 0, 0, 0, 3, 3, 3};
  static const int kHover[16] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 1, 1, 1};
  const int f = Cycle(kBeat, e->aFrame);
  int c = f + 1;
  switch (e->status) {
    case 7: c = f + 11; break;
    case 15: c = f + 15; break;
    // The hover table is indexed by aFrame itself, not by the frames since the wind-up, so frame 6
    // enters at entry 6 and shows cell 43.
    case 16: c = e->aFrame < 6 ? 41 : 42 + Cycle(kHover, e->aFrame); break;
    case 17: c = 6; break;
    default: break;
  }
  if (e->id == 5) c += 20;
  const int bob = e->status == 17 ? 0 : TriangleBob(frame, 1.5, 0.02);
  RestartOnNewPose(*e);
  // Stored only after RestartOnNewPose, which needs the previous pose to notice a change.
  e->lastStatus = e->status;
  drawCell = hue = c;
  DrawStdSprite(slot, 157, bob, 0);
}
