// The bullets of the arena enemies (types 1110, 1117..1120, 1147): the shock
// ring, the spread shot with its weave, and the two plain shots (-1 is also
// the boss's aimed shot and the hit flash of the heroine's attacks).
#include "effect_behaviours/bullet_scripts.h"
#include "entities/entities.h"

namespace {

// The shock ring swells in place without hitting, then grows fast and fades;
// the firer's variant brings both on earlier.
void Pattern37373(BulletStep& s) {
  EffectRecord& b = s.b;
  const int v = b.paramA;
  b.hitHeight = b.hitWidth = TruncToInt(b.size * 25.5);
  b.life += 15;
  if (b.age >= 50 - 2 * v) {
    b.size *= 1.155 - 0.0175 * v;
  } else {
    b.size += 0.015;
    b.hitHeight = b.hitWidth = -33;
  }
  if (b.hitHeight > 512 || b.age > 46 - 2 * v) b.life -= 64;
}

// The spread shot; variant 2 weaves about the line it was fired along, the
// two strands of a volley in opposite phase (a period of 40 steps).
void Pattern17525(BulletStep& s) {
  EffectRecord& b = s.b;
  if (b.paramA != 2) s.wallKillRadius = 1.1;
  if (b.paramA == 2) {
    if (b.age < 4) {
      b.fvals[2] = b.y;
    } else {
      b.y = b.fvals[2] + SineWave(80 + 2 * GetDifficulty(), 9.0, b.fvals[3]);
      b.fvals[3] += b.paramC % 2 == 0 ? 1 : -1;
    }
  }
  b.hitHeight = b.hitWidth = TruncToInt(b.size);
  RemoveWhenOffScreen(b, 1);
}

void Pattern6969(BulletStep& s) { s.wallKillRadius = 1.0; }

// Survives up to a screen outside the view on every side.
void PatternMinus1(BulletStep& s) {
  s.wallKillRadius = 1.0;
  RemoveWhenOffScreen(s.b, 2);
}

}  // namespace

void RegisterArenaEnemyBullets() {
  RegisterPattern(1, 37373, Pattern37373);
  RegisterPattern(4, 17525, Pattern17525);
  RegisterPattern(2, 6969, Pattern6969);
  RegisterPattern(3, -1, PatternMinus1);
}
