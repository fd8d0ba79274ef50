// Boss 1012's bullets that leave other bullets behind them, each with its
// child: the two trail carriers and their pieces, the lattice carrier and its
// rising sparks, the homing missile and its trail, the pillar and its beam.
#include "core/frame_dispatcher.h"
#include "core/sound_effects.h"
#include "core/sprite_drawing.h"
#include "effect_behaviours/bullet_scripts.h"
#include "entities/entities.h"
#include "events/events.h"
#include "world/world.h"

namespace {

// The boss's own pieces take its sprite cell (5) in the renderer.
int OwnerCell(const EffectRecord& b, int forType1012, int forType1037) {
  const int type = EntityView(b.owner).typeCode;
  if (type == 1012) return forType1012;
  if (type == 1037) return forType1037;
  return 0;
}

// A piece left where the parent is, with its strength, size and heading.
void LeavePiece(const EffectRecord& b, int pattern, int visual, int paramE) {
  EffectArgs a = BulletFrom(b);
  a.strength = b.strength;
  a.side = 2;
  a.size = b.size;
  a.angle = b.angle;
  a.visual = visual;
  a.layer = 5;
  a.pattern = pattern;
  a.paramC = 10;
  a.paramE = paramE;
  Spawn(a);
}

// The trail carriers grow to full size, leave a piece a step and turn
// straight up once they have passed the heroine, fired toward her.
void CarryTrail(BulletStep& s, int piece) {
  EffectRecord& b = s.b;
  if (b.size < 2.4) b.size += 0.266;
  LeavePiece(b, piece, 13, OwnerCell(b, 5, 0));
  s.wallKillRadius = 1.0;
  const double heroineX = EntityView(0).x;
  const double ownerX = EntityView(b.owner).x;
  if (b.angle == 0 && b.x >= heroineX && heroineX > ownerX) b.angle = 270;
  if (b.angle == 180 && b.x <= heroineX && heroineX < ownerX) b.angle = 270;
}

// A flicker of the size by the frame.
void Flicker(EffectRecord& b, double by) { b.size += frame % 4 >= 2 ? -by : by; }

void Pattern2344328(BulletStep& s) { CarryTrail(s, -123754); }
void Pattern234432(BulletStep& s) { CarryTrail(s, -123755); }

void PatternMinus123754(BulletStep& s) {
  Flicker(s.b, 0.13);
  if (s.b.age >= 6) s.b.life += GetDifficulty() - 28;
}

void PatternMinus123755(BulletStep& s) {
  Flicker(s.b, 0.33);
  if (s.b.age >= 61) s.b.life -= 10;
}

// Sparks every fourth step while above the bottom of the screen.
void Pattern25252525(BulletStep& s) {
  const EffectRecord& b = s.b;
  if (!(b.y < 720 - camY && Every(b.age, 4))) return;
  EffectArgs a = BulletFrom(b);
  a.strength = 24;
  a.side = 2;
  a.size = b.size;
  a.life = 1;
  a.visual = 74;
  a.layer = 5;
  a.pattern = 25252526;
  Spawn(a);
}

// Fades in and waits, then rises faster and faster and fades out, harmless
// once faint.
void Pattern25252526(BulletStep& s) {
  EffectRecord& b = s.b;
  if (b.age < 13) {
    b.angle = 270;
    b.life = b.life + 66 > 255 ? 255 : b.life + 66;
    return;
  }
  b.speed += 0.165;
  if (b.life < 100) b.side = 0;
  if (b.life >= 1) b.life -= 5;
  if (b.life < 0) b.life = 0;
}

// Slows to a crawl while it turns on the heroine, then speeds after her,
// turning slowly (the boss's own very slowly).
void PatternMinus1235(BulletStep& s) {
  EffectRecord& b = s.b;
  LeavePiece(b, -1237, 49, OwnerCell(b, 5, 6));
  if (At(b.age, 2)) PlaySoundEffect(12, 1.0);
  if (b.age < 37) {
    TurnEffectTowardPlayer(s.slot, stgTime > 0 ? 6 : 10);
    b.speed -= 0.5;
    if (b.speed < 0.4) b.speed = 0.4;
    return;
  }
  const int ownerType = EntityView(b.owner).typeCode;
  TurnEffectTowardPlayer(s.slot, ownerType == 1012 || ownerType == 1037 ? 1 : 2);
  b.speed += 0.7;
  RemoveWhenOffScreen(b, 1);
}

void PatternMinus1237(BulletStep& s) { s.b.life -= 20; }

}  // namespace

double FindPillarGround(int slot, const EffectRecord& b) {
  int y = TruncToInt(b.y);
  const int x = TruncToInt(b.x);
  while (y < 12800 && !TestTileCollision(x, y, 1, slot, 0)) y += 5;
  return y < 12800 ? y : 12800;
}

namespace {

// The spinning ground mark below a pillar, red on every third step; drawn
// by the pillar's own step.
void DrawPillarMark(int slot, const EffectRecord& b) {
  const double ground = FindPillarGround(slot, b);
  SelectSpriteSource(125, 32, 29, 29, 5);
  if (Every(b.age, 3)) SetDrawColour(255, 0, 0, 1.0);
  StageSprite(b.x + camX, ground + camY, 2.2, -10000, DegToRad(frame * 5.0), 0, 1, 255, 1, 1);
  DrawStagedSprite(1, 0);
}

// Hangs above the screen, marks the ground, then pours 66 volleys of
// three falling pieces.
void Pattern67(BulletStep& s) {
  EffectRecord& b = s.b;
  if (b.age < 85) DrawPillarMark(s.slot, b);
  if (At(b.age, 54)) PlaySoundEffect(41, 2.3);
  if (b.age >= 55 && Every(b.age, 2)) {
    b.fvals[0] += 1;
    EffectArgs a = BulletFrom(b);
    a.strength = 14;
    a.side = 2;
    a.size = 2.5;
    a.speed = 30;
    a.angle = 90;
    a.visual = 21;
    a.layer = 6;
    a.pattern = -2;
    for (int k = 0; k < 3; ++k) {
      a.y = b.y + 10 * k;
      Spawn(a);
    }
  }
  if (b.fvals[0] == 66) b.life = 0;
}

void PatternMinus2(BulletStep& s) {
  s.b.hitHeight = 1;
  s.b.hitWidth = 4;
  RemoveWhenOffScreen(s.b, 2);
}

}  // namespace

void RegisterBoss1012Carriers() {
  RegisterPattern(3, 2344328, Pattern2344328);
  RegisterPattern(3, -123754, PatternMinus123754);
  RegisterPattern(3, 234432, Pattern234432);
  RegisterPattern(3, -123755, PatternMinus123755);
  RegisterPattern(1, 25252525, Pattern25252525);
  RegisterPattern(1, 25252526, Pattern25252526);
  RegisterPattern(3, -1235, PatternMinus1235);
  RegisterPattern(3, -1237, PatternMinus1237);
  RegisterPattern(4, 67, Pattern67);
  RegisterPattern(3, -2, PatternMinus2);
}
