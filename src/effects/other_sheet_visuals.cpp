// Visuals cut from their own sheets: projectiles, explosions, rings,
// slashes, magic circles, light strips and the two number fonts.
#include <cstdio>
#include <cstdlib>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "effects/effect_visuals.h"
#include "entities/entities.h"
#include "events/events.h"

namespace {

// The tile picture code of a broken block: paramC, paramD pick an 8 x 8
// piece of its 32 x 32 tile. The code's absolute value is taken in 64 bits.
void Visual2(int, EffectRecord& e, EffectDraw& d) {
  long long p = std::llabs(static_cast<long long>(e.pattern));
  // Codes above 5000 name the same tile as the code less 5000: -5037 and 37 both give tile column
  // 5, row 1, so the piece starts at x 160 + 8 paramC, y 32 + 8 paramD.
  if (p > 5000) p -= 5000;
  d.sheet = 3;
  Source(d, 32 * (p % 32) + 8LL * e.paramC, 32 * (p / 32) + 8LL * e.paramD, 8, 8);
  d.angle = e.angle;
  d.size *= 0.5;
  d.tinted = true;
  d.outline = 0;
}

void NumberIn(EffectRecord& e, EffectDraw& d, int sheet) {
  d.sheet = sheet;
  d.number = true;
  // snprintf cuts the number to the buffer and still terminates it.
  std::snprintf(d.text, sizeof d.text, "%d", e.paramA);
}

void Visual5(int, EffectRecord& e, EffectDraw& d) { NumberIn(e, d, 39); }
void Visual107(int, EffectRecord& e, EffectDraw& d) { NumberIn(e, d, 139); }

// Projectile rows of sheet 11: column c, row r of 62 x 31 cells, with a glow
// and additive for paramE 1.
void Projectile(EffectRecord& e, EffectDraw& d, long long c, int r) {
  d.sheet = 11;
  Source(d, 62 * c, 31LL * r, 62, 31);
  d.glow = true;
  if (e.paramE == 1) Add(d);
  d.angle = e.angle;
}

void Visual10(int, EffectRecord& e, EffectDraw& d) {
  const int c = e.type == 16 && e.paramA == 2 ? 6 : e.pattern;
  // The row moves on about every third step: age 21 still gives row 6 and age 22 starts again at
  // row 0.
  Projectile(e, d, c, TruncToInt(e.age * 0.33) % 7);
}

void Visual20(int, EffectRecord& e, EffectDraw& d) { Projectile(e, d, e.paramE, TruncToInt(e.age * 0.33) % 7); }

void Visual30(int, EffectRecord& e, EffectDraw& d) {
  d.sheet = 11;
  Source(d, 124, 31LL * (TruncToInt(e.age * 0.6) % 7), 62, 31);
  d.angle = e.angle;
}

void Visual33(int, EffectRecord& e, EffectDraw& d) {
  Projectile(e, d, e.paramD + 3LL, TruncToInt(e.age * 0.24) % 4);
  d.outline = 4;
}

void Visual51(int i, EffectRecord& e, EffectDraw& d) {
  d.sheet = 11;
  Source(d, 496, 62LL * e.paramD, 62, 62);
  // The size flickers by 30 percent on every other frame, and the glow joins only every third of
  // those larger frames.
  if (IsEven(sFrame)) {
    d.size *= 1.3;
    d.glow = sFrame % 6 == 0;
  }
  d.angle = NegatedOnEven(i, 2.4 * sFrame);
}

void Visual100(int i, EffectRecord& e, EffectDraw& d) {
  d.sheet = 11;
  Source(d, 558, 0, 61, 61);
  if (e.age % 3 == 0) Add(d);
  d.angle = e.paramA == 5 ? e.angle : NegatedOnEven(i, 8.5 * e.age);
  d.size *= 0.5;
  d.nearest = false;
}

void Visual23(int, EffectRecord& e, EffectDraw& d) {
  int c = TruncToInt(e.age * 0.4);
  // Held at 5, the column that means finished. Column 4 last shows at age 12, and from age 13 on
  // the clamp keeps the effect in the hidden case below however long it lives.
  if (c > 5) c = 5;
  d.sheet = 22;
  Source(d, 63LL * c + (e.paramA == 1 ? 349 : 0), e.paramA == 1 ? 175 : 0, 63, 63);
  const int u = RandomInt(0, 2);
  if (u == 1) Add(d);
  d.glow = IsEven(e.age) && e.paramD > 0;
  switch (e.paramD) {
    case 2: Colour(0, 255, 0); break;
    case 3: Colour(0, 255, 255); break;
    case 4: Colour(255, 255, 0); break;
    case 5: Colour(255, 128, 128); break;
    case 6: Colour(255, 0, 255); break;
    default: break;
  }
  // Has to come after the glow is chosen above, or a finished effect could still glow. Its life is
  // left alone.
  if (c == 5) {
    d.alpha = 0;
    d.glow = false;
  }
}

// The bomb's flame: a twelve-frame loop whose rows and colour follow its
// kind (fvals[2]); it flares while fvals[4] counts down.
void Visual26(int, EffectRecord& e, EffectDraw& d) {
  // The x term shifts the loop by one frame count per 16 pixels, so flames side by side do not
  // burn in step. The twelve frames lie in two rows of six: frame 8 becomes column 2 of the second
  // row.
  int n = TruncToInt((frame + e.x * 0.0625) * 0.29) % 12;
  int r = 0;
  if (n > 5) {
    r = 1;
    n -= 6;
  }
  const int v = TruncToInt(e.fvals[2]);
  // Each group of kinds has its own pair of rows: kinds 2 to 4 add 2, kind 5 adds 4, kinds 6 to 8
  // add 6. Kind 5 in its second half thus reads row 5, at y 361.
  if (v >= 2 && v <= 4) r += 2;
  if (v == 5) r += 4;
  if (v >= 6 && v <= 8) r += 6;
  d.sheet = 22;
  Source(d, 54LL * n, 47LL * r + 126, 54, 47);
  if (e.age % 4 == 0) Add(d);
  if (v == 1 || v == 3) Colour(255, 255, 0);
  if (v == 4) Colour(255, 0, 255);
  if (v == 7) Colour(0, 0, 255);
  if (v == 8) Colour(255, 0, 0);
  const int u = RandomInt(0, 8);
  if (u == 1) d.alpha = TruncToInt(d.alpha * 0.8);
  // Outside the pattern type the flame stays hidden until age 90, then appears with a glow through
  // age 94 and additive through age 92.
  if (e.type != EFFECT_PATTERN) {
    if (e.age < 90) d.alpha = 0;
    if (e.age < 95) d.glow = true;
    if (e.age < 93) Add(d);
  }
  // Stands after the age test so that a flare shows even a flame still hidden by its age. Each
  // call takes 1 off, so a value of 3 flares for three draws.
  if (e.fvals[4] > 0) {
    d.glow = true;
    Add(d);
    d.alpha = 255;
    e.fvals[4] -= 1;
  }
  drawKeepAspect = 0;
}

void Visual42(int, EffectRecord& e, EffectDraw& d) {
  d.sheet = 22;
  Source(d, 367, 0, 83, 83);
  d.angle = e.fvals[4];
}

void Visual45(int i, EffectRecord& e, EffectDraw& d) {
  d.sheet = 22;
  Source(d, 20LL * e.paramE + 336, 122, 20, 32);
  Add(d);
  d.glow = i % 3 == 0;
  // The picture is turned a quarter back from the heading, so an effect heading down (90) is drawn
  // unrotated.
  d.angle = e.angle - 90;
}

void Visual48(int i, EffectRecord& e, EffectDraw& d) {
  long long c = e.paramD;
  // Every fourth step shows the cell paramA columns further on; with paramA 0 there is no flicker.
  if (e.age % 4 == 0) c += e.paramA;
  d.sheet = 22;
  Source(d, 68 * c + 467, 0, 68, 68);
  if (e.age % 3 == 0) Add(d);
  d.glow = true;
  d.glowAlpha = e.life / 3;
  d.angle = NegatedOnEven(i, 30.0 * i + 5.0 * frame);
}

void Visual49(int, EffectRecord& e, EffectDraw& d) {
  // The cell comes from paramD for type 16 and from paramE otherwise, but the blend test below
  // reads paramE for both.
  const long long c = e.type == 16 ? e.paramD : e.paramE;
  d.sheet = 22;
  Source(d, 20 * c + 336, 122, 20, 32);
  Add(d);
  if (e.paramE == 9) d.blend = 1;
  d.angle = e.paramD == 998 ? e.angle : e.angle - 90;
}

void Visual52(int, EffectRecord& e, EffectDraw& d) {
  d.sheet = 22;
  Source(d, 466, 84, 610, 11);
  // For its first two steps the beam keeps the opacity it came with and is additive only on every
  // fourth frame; afterwards it is steadily additive at half its life.
  if (e.age > 1) {
    Add(d);
    d.alpha = e.life / 2;
  } else if (e.age == 0 || e.age == 1) {
    if (frame % 4 == 0) Add(d);
    d.glow = frame % 5 == 0;
  }
  d.angle = e.angle;
  Jitter(d, 0, 40, 0.0003);
  drawKeepAspect = 0;
}

// The spinning rings: additive, a glow at 20/73 of the life.
void SpinningRing(int i, EffectRecord& e, EffectDraw& d, long long x) {
  d.sheet = 22;
  Source(d, x, 0, 68, 68);
  Add(d);
  d.glow = true;
  d.glowAlpha = TruncToInt(e.life * 20.0 / 73);
  // The slot sets both the starting angle, 30 degrees apart, and the speed of 2, 3 or 4 degrees a
  // frame, so rings made together do not turn as one.
  d.angle = NegatedOnEven(i, 30.0 * i + (i % 3 + 2.0) * frame);
}

void Visual74(int i, EffectRecord& e, EffectDraw& d) { SpinningRing(i, e, d, 68 * (i % 4) + 467); }
void Visual110(int i, EffectRecord& e, EffectDraw& d) { SpinningRing(i, e, d, 467); }

// The explosions: frames of an 8-column grid, gone once past row 7.
void Explosion(EffectRecord& e, EffectDraw& d, int sheet, int cell) {
  const int n = TruncToInt(e.age * 1.9);
  d.sheet = sheet;
  GridFrame(d, n, 8, cell, cell);
  Add(d);
  d.angle = e.angle;
  // Row 8 is first reached at age 34, where 34 x 1.9 = 64.6 gives frame 64. Only the opacity goes
  // to 0; the effect lives on.
  if (n / 8 > 7) d.alpha = 0;
}

void Visual29(int, EffectRecord& e, EffectDraw& d) { Explosion(e, d, 26, 64); }
void Visual87(int, EffectRecord& e, EffectDraw& d) { Explosion(e, d, 101, 128); }

void Visual35(int, EffectRecord& e, EffectDraw& d) {
  const int c = TruncToInt(e.age * 0.415);
  d.sheet = 32;
  Source(d, 31LL * c, 0, 31, 31);
  // Six columns are shown: age 14 still gives column 5, and age 15 hides the effect.
  if (c >= 6) d.alpha = 0;
}

// The 450-pixel rings of sheet 34, turning with the frame.
void Ring(EffectRecord& e, EffectDraw& d) {
  d.sheet = 34;
  Source(d, 450LL * (TruncToInt(e.age * 0.4) % 15), 0, 450, 450);
  d.angle = 0.7 * frame;
}

// Driven by the frame counter and not by an effect's age, so rings of visuals 63 and 64 pulse
// together.
int RingPulseAlpha() { return TruncToInt(TriangleWave(frame, 0.3) * 0.25 + 80); }

void Visual38(int, EffectRecord& e, EffectDraw& d) {
  Ring(e, d);
  Add(d);
  d.alpha = 80;
  d.glow = true;
  d.glowAlpha = -128;
  d.overlay = true;
}

void Visual63(int, EffectRecord& e, EffectDraw& d) {
  Ring(e, d);
  d.blend = 3;
  d.alpha = RingPulseAlpha();
  Jitter(d, 0, 500, 0.0002);
  Colour(0, 255, 0);
}

void Visual64(int, EffectRecord& e, EffectDraw& d) {
  Ring(e, d);
  d.alpha = RingPulseAlpha();
  if (IsEven(sFrame)) {
    Add(d);
    d.glow = true;
    d.glowAlpha = 180;
  }
  Jitter(d, 0, 500, 0.0002);
  Colour(255, 0, 255);
}

void Visual55(int, EffectRecord& e, EffectDraw& d) {
  d.sheet = 58;
  Source(d, 0, 0, 180, 180);
  Add(d);
  const int phase = frame % 4;
  // On the fourth phase, 2, neither the type colour nor the fixed opacity is set, so the effect
  // flickers once in four frames.
  if (phase == 0 || phase == 1 || phase == 3) {
    if (phase == 3) d.blend = 11;
    TypeColour(e);
    d.alpha = 225;
  }
  d.angle = e.angle;
  // Must follow the type colour to replace it. It also applies on phase 2, so this pattern keeps
  // its own colour on every frame.
  if (e.pattern == 333331) Colour(e.paramC, e.paramD, e.paramE);
}

// The magic circles of visuals 57 and 98: the owner's magic type picks the
// colour (any type for 1039, drawn anew each time); outside 0..5 it stays
// white.
void MagicTypeColour(const EffectRecord& e) {
  static constexpr int kColours[6][3] = {{0, 255, 255}, {255, 255, 0}, {255, 0, 255},
                                         {0, 255, 0},   {255, 35, 0},  {255, 151, 1}};
  const EntityRecord& owner = OwnerView(e);
  int m = owner.magicType;
  if (owner.typeCode == 1039) m = RandomInt(0, 5);
  if (m >= 0 && m <= 5) Colour(kColours[m][0], kColours[m][1], kColours[m][2]);
}

// The circles' size jitter, a tenth larger on even ages.
void CircleSize(const EffectRecord& e, EffectDraw& d) {
  Jitter(d, 0, 500, 0.001);
  if (IsEven(e.age)) d.size *= 1.11;
}

// A circle of the player side's magic; an enemy's flickers in random
// colours, and a harmless one ends after its fourteenth step.
void MagicCircle(EffectRecord& e, EffectDraw& d) {
  Add(d);
  d.alpha = TruncToInt(e.life * 2.0 / 3);
  d.glow = true;
  d.glowAlpha = e.life / 4;
  if (e.side == 2) d.blend = 13;
  // On even ages this puts an enemy circle back to additive, so blend 13 shows on odd ages only.
  // Swapping the two lines would lose that alternation.
  if (IsEven(e.age)) Add(d);
  CircleSize(e, d);
  MagicTypeColour(e);
  // Runs after the magic type's colour and overwrites it. The three draws are separate statements
  // because C++ does not fix the order in which call arguments are evaluated.
  if (e.side == 2) {
    const int r = RandomInt(0, 255);
    const int g = RandomInt(0, 255);
    const int b = RandomInt(0, 255);
    Colour(r, g, b);
  }
  d.dy = -4;
  if (e.age > 13 && e.side == 0) {
    d.alpha = 0;
    e.life = 0;
  }
}

// Ages 0 to 4 give columns 0, 0, 1, 2, 0.
int CircleColumn(const EffectRecord& e) { return TruncToInt(e.age * 0.8) % 3; }

void Visual57(int, EffectRecord& e, EffectDraw& d) {
  d.sheet = 58;
  Source(d, 68LL * CircleColumn(e) + 181, 0, 68, 68);
  MagicCircle(e, d);
}

void Visual98(int, EffectRecord& e, EffectDraw& d) {
  d.sheet = 58;
  Source(d, 496, 0, 120, 120);
  MagicCircle(e, d);
  d.nearest = false;
}

void Visual62(int, EffectRecord& e, EffectDraw& d) {
  d.sheet = 58;
  Source(d, 496, 0, 120, 120);
  if (frame % 5 != 1) Add(d);
  d.glow = frame % 4 > 0;
  d.alpha = TruncToInt(e.life * 4.0 / 7);
  // Green is the default; the three values of paramD below replace it.
  Colour(0, 255, 0);
  if (e.paramD == 55) Colour(0, 202, 255);
  if (e.paramD == 57) Colour(255, 255, 255);
  if (e.paramD == 58) Colour(63, 128, 232);
  d.nearest = false;
}

void Visual70(int, EffectRecord& e, EffectDraw& d) {
  d.sheet = 58;
  Source(d, 68LL * CircleColumn(e) + 181, 0, 68, 68);
  Add(d);
  d.alpha = TruncToInt(e.life * 2.0 / 3);
  if (e.age % 7 == 0) d.blend = 11;
  CircleSize(e, d);
  // Of every four frames the first is yellow, the second keeps the colour it came with and the
  // last two are red.
  if (frame % 4 == 0) Colour(255, 255, 0);
  if (frame % 4 > 1) Colour(255, 0, 0);
  d.dy = -4;
}

void Visual96(int slot, EffectRecord& e, EffectDraw& d) {
  d.sheet = 58;
  Source(d, 496, 0, 120, 120);
  Add(d);
  switch (e.paramA) {
    case 0: Colour(164, 188, 217, 0.5); break;
    case 1: Colour(217, 164, 180, 0.5); break;
    case 2: Colour(173, 217, 164, 0.5); break;
    case 3: Colour(217, 164, 206, 0.5); break;
    default: break;
  }
  if (e.paramA == 0 && e.paramC == 6665) Colour(255, 155, 1);
  if (e.paramA == 45) {
    // The extra is the full-screen flash registered for visual 96; it is drawn at once, before the
    // common tail draws this effect's own sprite.
    if (e.pattern == 0) DrawVisualExtra(slot, e, d);
    Colour(0, 255, 255, 0.9);
  }
  d.nearest = false;
}

void Visual73(int i, EffectRecord& e, EffectDraw& d) {
  d.sheet = 59;
  Source(d, 0, 0, 98, 98);
  if (IsEven(e.age)) Add(d);
  d.glow = e.age % 5 == 0;
  d.angle = NegatedOnEven(i, 8.0 * e.age);
  Jitter(d, 0, 50, 0.002);
  if (e.paramC == 26) {
    Colour(0, 255, 0);
    if (sFrame % 3 == 1) Colour(163, 255, 135);
  }
  if (sFrame % 3 == 0) d.alpha = TruncToInt(d.alpha * 0.8);
}

void Visual176(int, EffectRecord&, EffectDraw& d) {
  d.sheet = 1;
  Source(d, 80, 0, 16, 16);
  Add(d);
  d.glow = sFrame % 3 == 0;
  d.angle = 0;
  Colour(255, 155, 0);
  d.nearest = false;
}

void Visual103(int, EffectRecord& e, EffectDraw& d) {
  d.sheet = 130;
  Source(d, 0, 0, 88, 87);
  if (e.fvals[4] == 1) {
    Add(d);
    d.glow = true;
  }
  d.nearest = false;
}

// The colour given in fvals[7..9], or the owner's type colour for -1.
void Visual105(int, EffectRecord& e, EffectDraw& d) {
  const int n = TruncToInt(e.age * 0.4);
  d.sheet = 133;
  GridFrame(d, n, 5, 192, 192);
  Add(d);
  // Only fvals[7] is tested; with -1 there the other two colour values are ignored.
  if (e.fvals[7] == -1) {
    TypeColour(e);
  } else {
    Colour(TruncToInt(e.fvals[7]), TruncToInt(e.fvals[8]), TruncToInt(e.fvals[9]));
  }
  d.nearest = false;
  // The sheet holds fifteen frames in three rows of five. Age 37 gives frame 14, and at age 38
  // frame 15 ends the effect.
  if (n < 0 || n > 14) e.life = 0;
}

void Visual188(int, EffectRecord& e, EffectDraw& d) {
  int c = TruncToInt(e.age * 0.75);
  if (c > 9) c = 9;
  d.sheet = 134;
  Source(d, 120LL * c, 0, 120, 120);
  d.glow = sFrame % 3 == 0;
  d.angle = e.angle;
  TypeColour(e);
  d.nearest = false;
  // Column 9 is never seen: age 12 reaches it (12 x 0.75 = 9), and the effect is hidden and ended
  // in that same call. Columns 0 to 8 are the visible ones.
  if (c > 8) {
    d.alpha = 0;
    e.life = 0;
  }
}

// The backward animations of sheet 137: column 9 at age 0 down to 0, and
// the effect ends once the column leaves 0..9.
int BackwardColumn(EffectRecord& e, EffectDraw& d) {
  // Truncation toward zero holds column 0 longer than the rest: ages 29 to 34 all give 0, although
  // the value turns negative at 32, and only age 35 gives -1 and ends the effect.
  const int c = TruncToInt(9 - e.age * 2.0 / 7);
  d.sheet = 137;
  Source(d, 120LL * c, 0, 120, 120);
  Add(d);
  d.nearest = false;
  if (c < 0 || c > 9) e.life = 0;
  return c;
}

void Visual104(int, EffectRecord& e, EffectDraw& d) {
  BackwardColumn(e, d);
  if (e.paramE == 0) Colour(255, 151, 164);
  // Takes the colour from entity slot 0, not from the effect's owner. Other values of paramE leave
  // the colour as it came.
  if (e.paramE == 1) TypeColourOf(EntityView(0).typeCode);
}

void Visual175(int, EffectRecord& e, EffectDraw& d) {
  BackwardColumn(e, d);
  Colour(0, 255, 0);
}

void Visual108(int, EffectRecord& e, EffectDraw& d) {
  const int k = TruncToInt(e.age * 20.0 / 23) % 4;
  d.sheet = 137;
  // The four phases read columns 7, 8, 9, 8, so the animation swings back and forth without a
  // jump.
  Source(d, 120LL * (k == 3 ? 8 : k + 7), 0, 120, 120);
  Add(d);
  d.glow = true;
  Colour(e.paramC, e.paramD, e.paramE);
  d.nearest = false;
}

// The leaf rings of sheet 162, breathing in size.
void LeafRing(int i, EffectRecord& e, EffectDraw& d) {
  d.sheet = 162;
  Source(d, 0, 0, 140, 140);
  Add(d);
  d.angle = NegatedOnEven(i, 5.0 * e.age);
  // The wave is added and not multiplied, so small and large rings breathe by the same amount.
  d.size += SineWave(100, e.age, 2.9) * 0.0005;
}

void Visual154(int i, EffectRecord& e, EffectDraw& d) {
  LeafRing(i, e, d);
  Colour(118, 255, 132);
}

void Visual197(int i, EffectRecord& e, EffectDraw& d) {
  LeafRing(i, e, d);
  d.glow = sFrame % 4 > 1;
  if (sFrame % 4 > 1) {
    Colour(0, 255, 255);
  } else {
    Colour(255, 0, 0);
  }
}

void Visual155(int, EffectRecord& e, EffectDraw& d) {
  d.sheet = 165;
  // The effect carries its cell in fvals[8] and fvals[9]; the remainders fold larger values into
  // the 5 x 9 grid, so column 7 reads column 2.
  Source(d, 96LL * (TruncToInt(e.fvals[8]) % 5), 96LL * (TruncToInt(e.fvals[9]) % 9), 96, 96);
  if (e.age % 3 == 0) Add(d);
  d.glow = true;
  const int u = RandomInt(0, 250);
  // The halving covers the jitter too: a size of 1 is drawn at 0.5 to 0.5375.
  d.size = (d.size + u * 0.0003) * 0.5;
  TypeColour(e);
  const int ox = RandomInt(-19, 19);
  const int oy = RandomInt(-19, 19);
  // The shake moves only the drawn picture; the effect's own position is not changed.
  d.dx = ox;
  d.dy = oy;
}

void Visual166(int i, EffectRecord&, EffectDraw& d) {
  d.sheet = 193;
  Source(d, 0, 0, 73, 97);
  Add(d);
  d.angle = NegatedOnEven(i, 2.0 * i + frame);
  // Slots lie 44 apart in the colour cycle, so neighbours differ while all move on by 5 a frame.
  // The sum is taken in 64 bits.
  RainbowColour(44LL * i + 5LL * sFrame);
}

void Visual170(int, EffectRecord& e, EffectDraw& d) {
  d.sheet = 201;
  Source(d, 0, 0, 64, 128);
  Add(d);
  if (sFrame % 4 == 0) d.blend = 1;
  d.glow = sFrame % 3 == 0;
  d.angle = e.angle;
}

// The bilinear grid animations: frame trunc(age x num / den), held at the
// last one.
int GridAnimation(const EffectRecord& e, EffectDraw& d, int sheet, double num, double den, int last, int columns,
                  int w, int h) {
  int n = TruncToInt(e.age * num / den);
  if (n > last) n = last;
  d.sheet = sheet;
  GridFrame(d, n, columns, w, h);
  d.nearest = false;
  return n;
}

void Visual186(int, EffectRecord& e, EffectDraw& d) {
  const int n = GridAnimation(e, d, 205, 4, 9, 9, 5, 120, 120);
  Add(d);
  TypeColour(e);
  // The last frame is reached at age 21 and then blinks, visible on odd ages only, for as long as
  // the effect lives.
  if (n == 9 && IsEven(e.age)) d.alpha = 0;
  if (n < 0) {
    d.alpha = 0;
    e.life = 0;
  }
}

void Visual189(int, EffectRecord& e, EffectDraw& d) {
  const int n = GridAnimation(e, d, 207, 20, 27, 9, 5, 120, 120);
  d.glow = sFrame % 3 != 0;
  d.angle = e.angle;
  // Age 13 reaches frame 9 (13 x 20 / 27 = 9.6), which hides and ends the effect, so frames 0 to 8
  // are the ones seen.
  if (n == 9) {
    d.alpha = 0;
    e.life = 0;
  }
}

void Visual199(int, EffectRecord& e, EffectDraw& d) {
  // Frame 11, the last of six rows of two, is reached at age 39 and held; nothing here ends the
  // effect.
  GridAnimation(e, d, 220, 2, 7, 11, 2, 160, 120);
  Add(d);
}

}  // namespace

void RegisterOtherSheetVisuals() {
  // These functions are visible only inside this source, so a visual without a row in this table
  // is never drawn by its function. Visual 96 has its row here while its flash is registered
  // separately as an extra.
  const VisualRow rows[] = {
      {2, Visual2},     {5, Visual5},     {107, Visual107}, {10, Visual10},   {20, Visual20},   {30, Visual30},
      {33, Visual33},   {51, Visual51},   {100, Visual100}, {23, Visual23},   {26, Visual26},   {42, Visual42},
      {45, Visual45},   {48, Visual48},   {49, Visual49},   {52, Visual52},   {74, Visual74},   {110, Visual110},
      {29, Visual29},   {87, Visual87},   {35, Visual35},   {38, Visual38},   {63, Visual63},   {64, Visual64},
      {55, Visual55},   {57, Visual57},   {98, Visual98},   {62, Visual62},   {70, Visual70},   {96, Visual96},
      {73, Visual73},   {176, Visual176}, {103, Visual103}, {105, Visual105}, {188, Visual188}, {104, Visual104},
      {108, Visual108}, {175, Visual175}, {154, Visual154}, {197, Visual197}, {155, Visual155}, {166, Visual166},
      {170, Visual170}, {186, Visual186}, {189, Visual189}, {199, Visual199},
  };
  RegisterVisualRows(rows);
}
