// The golem, put together from loose parts of its picture (body, arms, eyes
// that open and blink, pupils that follow the heroine) and brightening as it
// wakes; its eye beams; and the separate piece with its own after-image.
#include <algorithm>
#include <cmath>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "effects/effects.h"
#include "entity_render/draw_notation.h"
#include "entity_render/draw_routines.h"
#include "world/world.h"

namespace {

constexpr int kGolemSheet = 100;
constexpr double kScale = 2.0;  // every part is drawn at twice its size
constexpr int kBodyRise = 132;  // trunc(64 x scale + 4)
constexpr int kBlendAlpha = 1;
constexpr int kBlendAdd = 2;

void StagePart(double x, double y, int turn, int blendMode, int alpha) {
  StageSprite(x, y, kScale, kScale, 0, turn, blendMode, alpha, 1, 1);
}

// A part at brightness d inside a white outline of its full shape.
void DrawOutlinedPart(double x, double y, double brightness) {
  StagePart(x, y, 0, kBlendAlpha, 255);
  DrawStagedSpriteOutlined(1, 0, TruncToInt(kScale), 255, 255, 255);
  SetDrawColour(255, 255, 255, brightness);
  DrawStagedSprite(1, 0);
}

// The eye's opening from its timeline: it opens, blinks once, opens fully
// at 40 and closes and reopens to 4 past 10001 (the last bound passed wins).
int EyeState(double v) {
  static const struct {
    double above;
    int state;
  } kSteps[] = {{4, 1},     {8, 2},     {12, 3},    {16, 4},    {20, 5},    {22, 4},    {24, 3},
                {26, 2},    {28, 1},    {30, 0},    {32, 1},    {34, 2},    {36, 3},    {38, 4},
                {40, 5},    {10001, 4}, {10002, 3}, {10003, 2}, {10004, 1}, {10005, 0}, {10006, 1},
                {10007, 2}, {10008, 3}, {10009, 4}};
  int state = 0;
  for (const auto& step : kSteps) {
    if (v > step.above) state = step.state;
  }
  return state;
}

// An arm at brightness d, flashing on two frames of seven once fully awake.
void DrawArm(const EntityRecord& e, int armFrame, double x, double y, int turn, double brightness) {
  SelectSpriteSource(199 + 58 * armFrame, 67, 58, 106, kGolemSheet);
  StagePart(x, y, turn, kBlendAlpha, 255);
  SetDrawColour(255, 255, 255, brightness);
  DrawStagedSprite(1, 0);
  if (ModInt(sFrame, 7) >= 5 && e.aiValues[8] > 180) {
    StagePart(x, y, turn, kBlendAdd, TruncToInt(255 * brightness));
    DrawStagedSprite(1, 0);
  }
}

// An eye at its point, and its pupil once the eye is fully open after the
// first blink with no beam pending: turned toward the heroine unless she is
// within 5 pixels or the golem is beaten.
void DrawEye(const EntityRecord& e, int eyeX, int eyeY, int state, double brightness) {
  SelectSpriteSource(202 + 32 * state, 0, 32, 33, kGolemSheet);
  DrawOutlinedPart(eyeX, eyeY, brightness);
  if (!(e.aiValues[9] > 40 && state == 5 && e.aiValues[5] <= 1)) return;
  const EntityRecord& heroine = EntityView(HEROINE_SLOT);
  const double hx = heroine.x + camX;
  const double hy = heroine.y + camY;
  int px = eyeX;
  int dy = 0;
  if (PointDistance(eyeX, eyeY, hx, hy) > 5 && e.defeat <= 0) {
    const int tx = TruncToInt(hx);
    const int ty = TruncToInt(hy);
    const double a1 = AngleBetweenPoints(eyeX, eyeY, tx, ty);
    px = TruncToInt(px + 15 * std::cos(DegToRad(a1)));
    const double a2 = AngleBetweenPoints(px, eyeY, tx, ty);
    dy = TruncToInt(15 * std::sin(DegToRad(a2)));
  }
  SelectSpriteSource(394, 0, 5, 5, kGolemSheet);
  StagePart(px, eyeY + dy, 0, kBlendAlpha, 255);
  SetDrawColour(255, 255, 255, 1.0);
  DrawStagedSprite(1, 0);
}

// The four beams of one request, from both eyes both ways. The request is
// used up even when a frozen world refuses the beams.
void FireEyeBeams(int slot, EntityRecord& e, double rightX, double rightY) {
  if (e.mode != 9 || e.aiValues[5] <= 1) return;
  e.aiValues[5] = 1.0;
  const int eyeY = TruncToInt(rightY) - camY;
  const int eyesX[2] = {TruncToInt(rightX) - camX, TruncToInt(TruncToInt(rightX) - 121.6) - camX};
  for (const int eyeX : eyesX) {
    for (const double angle : {0.0, 180.0}) {
      EffectArgs beam;
      beam.strength = 35.0;
      beam.owner = slot;
      beam.x = eyeX;
      beam.y = eyeY;
      beam.angle = angle;
      beam.type = 21;
      beam.visual = 85;
      beam.layer = 6;
      beam.pattern = -93333;
      Spawn(beam);
    }
  }
}

}  // namespace

void DrawGolem(int slot) {
  EntityRecord* p = EntityPtr(slot);
  if (!p) return;
  EntityRecord& e = *p;
  e.sheet = kGolemSheet;
  const double d = std::clamp(TruncToInt(e.aiValues[8] / 11) * 0.15 - 0.5, 0.0, 1.0);
  const double sx = e.x + camX;
  const double top = e.y + camY - kBodyRise;

  SelectSpriteSource(0, 0, 190, 169, kGolemSheet);
  DrawOutlinedPart(sx, top, d);

  // Sixteen arm frames, the last held five steps longer.
  const int armFrame = std::min(ModInt(CellA(e, 5.0 / 11), 21), 15);
  DrawArm(e, armFrame, sx - 60.8 - 34 * kScale, top + 11 * kScale, 0, d);
  DrawArm(e, armFrame, sx + 60.8 + 34 * kScale, top + 11 * kScale, 1, d);

  const int eye = EyeState(e.aiValues[9]);
  DrawEye(e, TruncToInt(sx - 60.8), TruncToInt(top + 15), eye, d);
  const double rightX = sx + 60.8;
  const double rightY = top + 15;
  FireEyeBeams(slot, e, rightX, rightY);
  DrawEye(e, TruncToInt(rightX), TruncToInt(rightY), eye, d);
}

void DrawType1048(int slot) {
  EntityRecord* p = EntityPtr(slot);
  if (!p) return;
  EntityRecord& e = *p;
  e.sheet = kGolemSheet;
  int piece = 0;
  if (e.mode == 10 || (e.mode == 5 && e.aiValues[9] == 1.0)) piece = 1;
  if (e.mode == 4) piece = 2;
  SelectSpriteSource(119 * piece, 175, 119, 94, kGolemSheet);
  // Its own after-image, oldest first, every third entry of the 40 kept.
  int k = 0;
  for (int entry = std::min(e.trailLength, 39); entry >= 0; --entry) {
    if (entry % 3 != 0) continue;
    k += 1;
    SetDrawColour(e.trailRed, e.trailGreen, e.trailBlue, 1.0);
    StagePart(e.trailX[entry] + camX, e.trailY[entry] + camY, e.trailFlip[entry] == 0 ? 1 : 0, kBlendAdd,
              std::clamp(24 * k - 57, 0, 255));
    DrawStagedSprite(1, 0);
  }
  StagePart(e.x + camX, e.y + camY, e.facing != 1 ? 1 : 0, kBlendAlpha, 255);
  DrawStagedSpriteOutlined(1, 0, 2, 255, 255, 255);
}
