// Visuals of the shared effect sheet (slot 5, a grid of 31-pixel cells):
// bullets, sparks, stars, hit flashes and small particles. Plain rows are
// data; rows with conditions are small rules.
#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "effects/effect_visuals.h"
#include "events/events.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

// Fills in an EffectDraw for one effect record at a time: source rectangle, blending, glow, angle,
// size jitter and colour. RegisterSharedSheetVisuals ties visual numbers to drawing functions: the
// numbers of the table all go to DrawPlain, which finds its row again by number, and the others
// get a function each. A drawing function receives the slot index, the record and the draw, and
// uses the index to make neighbouring effects differ. Age and life drive the animations, while the
// shared counters frame and sFrame drive the flicker. Within a function later assignments win, so
// the order of the rules matters. Visual56 also writes to the record.
enum class Glow { None, Always, FrameMod3 };
// None keeps the angle the draw arrived with. SlotMinusAge uses the function of the same name:
// slot 2 at age 10 gives 88 - 50 = 38 degrees.
enum class Angle { None, Record, SlotMinusAge };

// A visual with no conditions: a rectangle of the sheet, additive or not, a
// glow, an angle and a size jitter RandomInt (lo, hi) x k.
struct PlainVisual {
  // The lookup key. It must be unique in the table, since FindPlain stops at the first match.
  int visual;
  int sheet;
  int x, y, w, h;
  bool add;
  Glow glow;
  Angle angle;
  // Whole-number bounds, scaled by k afterwards: 0 to 300 with k 0.001 is a jitter of 0 to 0.3.
  int lo, hi;
  // Zero means no jitter at all: DrawPlain then skips the Jitter call whatever lo and hi hold.
  double k;
};

// No number here may also stand in the rows of RegisterSharedSheetVisuals, or the visual would be
// registered twice with different functions.
const PlainVisual kPlainVisuals[] = {
    {17, 5, 93, 31, 31, 31, false, Glow::None, Angle::SlotMinusAge, 0, 0, 0},
    {19, 5, 62, 31, 31, 31, false, Glow::Always, Angle::SlotMinusAge, 0, 300, 0.001},
    {21, 5, 93, 62, 31, 31, true, Glow::Always, Angle::Record, 0, 300, 0.001},
    {32, 5, 156, 124, 29, 30, true, Glow::None, Angle::None, 0, 200, 0.001},
    {58, 5, 465, 93, 92, 30, false, Glow::FrameMod3, Angle::None, 0, 0, 0},
    {59, 5, 558, 93, 92, 30, false, Glow::FrameMod3, Angle::None, 0, 0, 0},
    {61, 5, 651, 93, 92, 30, false, Glow::FrameMod3, Angle::None, 0, 0, 0},
    {66, 5, 279, 93, 30, 30, true, Glow::None, Angle::None, 0, 0, 0},
    {69, 5, 125, 62, 30, 30, false, Glow::Always, Angle::None, -200, 200, 0.002},
    {109, 5, 403, 62, 31, 31, true, Glow::None, Angle::None, 0, 0, 0},
    {118, 5, 279, 124, 31, 31, true, Glow::None, Angle::None, 0, 0, 0},
    {124, 5, 248, 124, 31, 31, true, Glow::None, Angle::None, 0, 0, 0},
    {126, 5, 248, 186, 31, 31, true, Glow::None, Angle::None, 0, 0, 0},
    {129, 5, 217, 186, 31, 31, true, Glow::None, Angle::None, 0, 0, 0},
    {134, 5, 620, 155, 30, 30, true, Glow::None, Angle::None, 0, 0, 0},
    {181, 5, 310, 124, 31, 31, true, Glow::None, Angle::None, 0, 0, 0},
    {201, 5, 496, 186, 31, 31, true, Glow::None, Angle::None, 0, 0, 0},
    // The other sheets' plain rows.
    {85, 79, 0, 0, 128, 72, true, Glow::None, Angle::Record, 0, 0, 0},
    {88, 1, 80, 0, 16, 16, true, Glow::None, Angle::Record, 0, 0, 0},
};

// A linear search, run for each plain draw. The pointer leads into the constant table, so it stays
// valid and nobody frees it.
const PlainVisual* FindPlain(int visual) {
  for (const PlainVisual& p : kPlainVisuals) {
    if (p.visual == visual) return &p;
  }
  return nullptr;
}

// The per-slot angle base 44 x i turned back 5 degrees a step.
double SlotMinusAge(int i, const EffectRecord& e) { return 44.0 * i - 5.0 * e.age; }

void DrawPlain(int i, EffectRecord& e, EffectDraw& d) {
  const PlainVisual* p = FindPlain(e.visual);
  // A number without a row leaves the draw untouched.
  if (p == nullptr) return;
  d.sheet = p->sheet;
  Source(d, p->x, p->y, p->w, p->h);
  if (p->add) Add(d);
  // Assigned in every case, so Glow::None also clears a glow set earlier. FrameMod3 glows one
  // frame in three, at the same moment for all slots.
  d.glow = p->glow == Glow::Always || (p->glow == Glow::FrameMod3 && frame % 3 == 0);
  if (p->angle == Angle::Record) d.angle = e.angle;
  if (p->angle == Angle::SlotMinusAge) d.angle = SlotMinusAge(i, e);
  if (p->k != 0) Jitter(d, p->lo, p->hi, p->k);
}

// k of the four-step animations: c = last when k is 3, else k + first.
int FourStep(int k, int first, int last) { return k == 3 ? last : k + first; }

void Visual1(int, EffectRecord& e, EffectDraw& d) {
  // Two pictures in turn: ages 0 and 1 give 0, ages 2 and 3 give 1, and age 4 gives 2 mod 2 = 0
  // again.
  long long c = TruncToInt(e.age * 0.6) % 2;
  // Each paramC owns a pair of columns: 2 alternates between columns 4 and 5.
  if (e.paramC >= 1) c += 2LL * e.paramC;
  Cell(d, c, 0);
  d.cellH = 30;
  if (e.paramE == 1) Colour(0, 0, 0);
}

void Visual3(int i, EffectRecord& e, EffectDraw& d) {
  int c = 0;
  switch (e.paramD) {
    case 1: c = 6; break;
    case 2: c = 7; break;
    case 3: c = 8; break;
    // Neighbouring slots get different pictures, fixed for as long as the effect keeps its slot.
    case 4: c = IsEven(i) ? 10 : 9; break;
    case 5: c = 12; break;
    case 6: c = 13; break;
    default: break;
  }
  // A plain rectangle instead of Cell because the top edge is 30, one pixel off the 31-pixel grid.
  // Column 6 starts at x = 186.
  Source(d, 31 * c, 30, 31, 31);
  if (e.fvals[4] > 0) Add(d);
  d.angle = e.angle;
  d.tinted = true;
  d.outline = 3;
  // Must come after the general rules: it takes back the outline of 3 set just above.
  if (e.paramC == 6665) {
    d.outline = 0;
    Add(d);
    d.glow = sFrame % 3 == 0;
  }
}

void Visual4(int i, EffectRecord& e, EffectDraw& d) {
  int c = e.life / 3;
  // Only the picture for life 3 to 5 has variants. The next test cannot catch the result, as c is
  // then 5.
  if (c == 1 && e.paramE == 1) c = 5;
  if (c == 1 && e.paramE == 2) c = 19;
  Cell(d, c, 2);
  const int u = RandomInt(0, 1);
  if (u == 1) Add(d);
  // Slot plus frame makes even and odd slots take turns: each is dimmed every other frame, to half
  // its remaining life, so life 40 gives alpha 20.
  if (IsEven(static_cast<long long>(i) + frame)) d.alpha = e.life / 2;
}

void Visual9(int, EffectRecord& e, EffectDraw& d) {
  // Base column plus a positive paramE: paramC 1006 with paramE 2 gives column 6. A negative
  // paramE is ignored.
  long long c = e.paramC == 1006 ? 4 : 3;
  if (e.paramE > 0) c += e.paramE;
  Cell(d, c, 3);
  d.cellW = d.cellH = 30;
  Add(d);
}

void Visual12(int, EffectRecord& e, EffectDraw& d) {
  Cell(d, e.paramC == 1 ? 4 : 3, 3);
  Add(d);
  d.glow = true;
}

void Visual13(int, EffectRecord& e, EffectDraw& d) {
  Cell(d, e.paramC + 3LL, 3);
  Add(d);
}

// The alpha blending on frames where frame mod 3 is 1 replaces the additive
// mode for that draw only.
void Visual14(int, EffectRecord& e, EffectDraw& d) {
  Add(d);
  d.glow = true;
  int c = TruncToInt(frame * 0.6) % 2 + 2;
  if (e.paramD == 990 || e.paramD == 991) {
    c = e.paramD == 990 ? 2 : 3;
    // The tint is left out on every fourth frame, so the colour flickers.
    if (frame % 4 > 0) {
      if (e.paramD == 990) Colour(0, 255, 0);
      if (e.paramD == 991) Colour(255, 0, 255);
    }
    if (frame % 3 == 1) d.blend = 1;
  }
  Cell(d, c, 6);
  d.cellW = d.cellH = 30;
}

// The emote icons hide while a conversation is open.
void Visual15(int, EffectRecord& e, EffectDraw& d) {
  Source(d, 16LL * e.paramE, 217, 16, 15);
  if (conversationId > 0) d.alpha = 0;
}

void Visual22(int i, EffectRecord&, EffectDraw& d) {
  // Evaluated left to right as (3 x i) mod 4: slots 0, 1, 2, 3 take columns 0, 3, 2, 1.
  Cell(d, 3 * i % 4, 5);
  d.cellW = d.cellH = 30;
  const int u = RandomInt(0, 2);
  if (u == 1) Add(d);
  d.glow = true;
  // Even slots turn one way and odd slots the other. The turn follows the frame counter, not the
  // age, so a new effect joins the running rotation.
  d.angle = IsEven(i) ? -4.0 * i - 3.0 * frame : 4.0 * i + 3.0 * frame;
}

void Visual27(int i, EffectRecord& e, EffectDraw& d) {
  Source(d, 31LL * e.paramC + 187, 62, 30, 30);
  d.glow = true;
  if (e.paramC == 5 || e.paramC == 7) {
    d.angle = e.angle;
  } else if (e.paramC != 10) {
    // paramC 10 reaches neither branch and keeps the angle it came with.
    d.angle = SlotMinusAge(i, e);
  }
  if (e.paramC != 7) Jitter(d, -100, 300, 0.002);
  if (e.paramC == 7) Add(d);
  // Overrides the general glow and angle above. The general Jitter call has already run for this
  // kind, so both calls apply to the draw.
  if (e.paramC == 16) {
    d.glow = false;
    if (IsEven(sFrame)) {
      Colour(255, 0, 0);
    } else {
      Colour(255, 255, 0);
    }
    if (sFrame % 5 == 0) Add(d);
    d.angle = e.angle;
    Jitter(d, 0, 250, 0.0015);
  }
  // Kept last so that its glow on even sFrame wins over the glow switched off for paramC 16.
  if (e.pattern == 5245245) {
    Add(d);
    if (IsEven(sFrame)) d.glow = true;
  }
}

void Visual28(int, EffectRecord& e, EffectDraw& d) {
  Cell(d, e.paramD != 0 ? 3 : 4, 2);
  Add(d);
  d.glow = true;
  d.angle = e.angle;
  Jitter(d, 0, 300, 0.001);
}

void Visual41(int, EffectRecord& e, EffectDraw& d) {
  Cell(d, e.paramD == 999 ? 3 : 7, 3);
  d.cellW = d.cellH = 30;
  Add(d);
}

void Visual47(int, EffectRecord& e, EffectDraw& d) {
  constexpr int kColumns[4] = {4, 5, 4, 6};
  const int k = TruncToInt(e.age * 0.22) % 4;
  // The remainder of a negative number is negative in C++, so k is held at 0 to keep the index
  // inside the array. Age 14 gives 3.08, so k 3 and column 6.
  Cell(d, kColumns[k < 0 ? 0 : k], 6);
  d.cellW = d.cellH = 30;
  const int u = RandomInt(0, 1);
  d.glow = u == 1;
}

// A one-shot burst; the slow form (paramE 16) runs its animation once more
// at the slower rate before it ends.
void Visual56(int, EffectRecord& e, EffectDraw& d) {
  const bool slow = e.paramE == 16;
  // Both forms start at column 10. The slow form reaches 14 at age 6 (14.5 cut to 14), the other
  // at age 10.
  int c = slow ? TruncToInt(e.age * 0.75 + 10) : TruncToInt(e.age * 0.4 + 10);
  if (slow) d.nearest = false;
  // Shows column 11 again on the way back, so the burst runs 10, 11, 12, 11.
  if (c == 13) c = 11;
  Cell(d, c, 5);
  d.cellW = d.cellH = 30;
  Add(d);
  d.glow = true;
  d.glowAlpha = slow ? 255 : 96;
  const int phase = frame % 4;
  if (phase == 0 || phase == 1) d.alpha = 225;
  if (phase == 2) {
    d.blend = 1;
    d.alpha = 225;
  }
  // Phase 3 is left out: that frame keeps the colour and alpha the draw arrived with.
  if (phase == 0 || phase == 1 || phase == 2) TypeColour(e);
  if (c >= 14) {
    // Clearing paramE along with the age makes the next pass take the other branch. Without it the
    // burst would restart for ever.
    if (slow) {
      e.age = 0;
      e.paramE = 0;
    } else {
      d.alpha = 0;
      e.life = 0;
    }
  }
}

void Visual65(int, EffectRecord& e, EffectDraw& d) {
  // Plays columns 10, 11, 12, 11: the fourth step goes back to the middle picture.
  Cell(d, FourStep(TruncToInt(e.age * 0.4) % 4, 10, 11), 6);
  d.cellW = d.cellH = 30;
  Add(d);
  if (frame % 4 == 2) d.blend = 1;
  d.glow = true;
  d.glowAlpha = e.life / 4;
}

// 44i + 5 age, turning the other way for an effect heading exactly left.
double SlotPlusAge(int i, const EffectRecord& e) { return e.angle == 180 ? SlotMinusAge(i, e) : 44.0 * i + 5.0 * e.age; }

void Visual67(int i, EffectRecord& e, EffectDraw& d) {
  Source(d, 466, 62, 30, 30);
  d.glow = true;
  d.angle = SlotPlusAge(i, e);
  Jitter(d, -100, 300, 0.002);
}

void Visual68(int i, EffectRecord& e, EffectDraw& d) {
  Source(d, 187, 62, 30, 30);
  d.glow = true;
  d.angle = SlotPlusAge(i, e);
  Jitter(d, -100, 100, 0.002);
}

void Visual71(int i, EffectRecord& e, EffectDraw& d) {
  Source(d, 435, 31, 30, 30);
  d.glow = true;
  // Even slots turn forwards and odd ones backwards: slot 3 at age 10 stands at 120 - 70 = 50
  // degrees.
  d.angle = IsEven(i) ? 40.0 * i + 7.0 * e.age : 40.0 * i - 7.0 * e.age;
  Jitter(d, -100, 100, 0.002);
}

void Visual82(int, EffectRecord& e, EffectDraw& d) {
  Source(d, 31LL * e.paramA + 528, 0, 30, 30);
  // Glows on two ages in five, those with remainder 3 or 4.
  d.glow = e.age % 5 > 2;
  d.angle = e.angle;
}

// The two-picture blinkers, outlined once large enough.
void Blinker(EffectDraw& d, bool first, int x1, int x2, double outlineFrom) {
  Source(d, first ? x1 : x2, 31, 30, 30);
  d.angle = 0;
  // The outline grows in whole steps with the size: 2.7 gives 2. Below the threshold the outline
  // is not touched.
  if (d.size >= outlineFrom) d.outline = TruncToInt(d.size);
}

void Visual89(int, EffectRecord& e, EffectDraw& d) {
  Blinker(d, e.age % 8 < 4, 497, 528, 1);
  d.glow = sFrame % 3 > 0;
}

void Visual91(int, EffectRecord& e, EffectDraw& d) { Blinker(d, e.age % 8 < 4, 559, 590, 2); }

void Visual95(int, EffectRecord& e, EffectDraw& d) { Blinker(d, e.age % 10 < 5, 652, 683, 2); }

void Visual93(int, EffectRecord& e, EffectDraw& d) {
  Source(d, 31LL * e.paramA + 621, 31, 30, 30);
  Add(d);
  d.glow = e.age % 4 == 0;
  // The heading counts only on background 77; elsewhere the picture stays upright.
  d.angle = saveRecord.backgroundId == 77 ? e.angle : 0;
  Colour(TruncToInt(e.fvals[5]), TruncToInt(e.fvals[6]), TruncToInt(e.fvals[7]), 1.25);
  d.nearest = false;
}

void Visual97(int, EffectRecord& e, EffectDraw& d) {
  const int c = TruncToInt(e.age * 0.23 + 18);
  Source(d, 31LL * c + 1, 124, 30, 30);
  if (e.age % 3 == 0) Add(d);
  // Column 25 is reached at age 31 (7.13 + 18). From then on the effect is invisible, but its
  // record is not ended here.
  if (c > 24) d.alpha = 0;
}

void Visual101(int, EffectRecord& e, EffectDraw& d) {
  Source(d, 342, 124, 30, 30);
  if (e.age % 5 == 0) Add(d);
  d.glow = IsEven(e.age);
  Colour(255, 221, 91);
  d.nearest = false;
}

void Visual111(int, EffectRecord& e, EffectDraw& d) {
  const int type = OwnerType(e);
  const bool bright = type == 1021 || type == 1037 || type == 1023;
  Cell(d, bright ? 2 : 3, 6);
  if (bright) d.glow = sFrame % 3 == 0;
  Add(d);
}

// The shrinking sparks of the pattern 99999 family.
void Sparkle(EffectRecord& e, EffectDraw& d, int x, int y) {
  Source(d, x, y, 31, 31);
  Add(d);
  // The negative factor makes the jitter run from 0 down to -2, so it can only take size away.
  if (e.paramC == 99999) Jitter(d, 0, 20000, -0.0001);
}

void Visual123(int, EffectRecord& e, EffectDraw& d) { Sparkle(e, d, 217, 124); }
void Visual128(int, EffectRecord& e, EffectDraw& d) { Sparkle(e, d, 279, 186); }

void Visual133(int, EffectRecord& e, EffectDraw& d) {
  // A positive fvals[9] picks a fixed picture, 1 giving column 18. Otherwise columns 22 to 24
  // cycle, each held for four ages.
  const int c = e.fvals[9] > 0 ? TruncToInt(e.fvals[9] + 17) : TruncToInt(e.age * 0.25) % 3 + 22;
  Cell(d, c, 6);
  d.dy = -9;
}

// The four-step outlined animations of the boss objects.
void OutlinedFourStep(EffectRecord& e, EffectDraw& d, int first, int last, int row) {
  // Callers pass last as first + 1, which makes the cycle swing back: 21, 22, 23, 22. Each step
  // lasts four ages.
  Cell(d, FourStep(TruncToInt(e.age * 0.25) % 4, first, last), row);
  d.cellW = d.cellH = 30;
  d.outline = TruncToInt(d.size);
}

void Visual136(int, EffectRecord& e, EffectDraw& d) { OutlinedFourStep(e, d, 21, 22, 5); }
void Visual138(int, EffectRecord& e, EffectDraw& d) { OutlinedFourStep(e, d, 25, 26, 4); }
void Visual194(int, EffectRecord& e, EffectDraw& d) { OutlinedFourStep(e, d, 26, 27, 7); }

void Visual137(int, EffectRecord& e, EffectDraw& d) {
  Source(d, 31LL * (e.age % 2) + 744, 155, 30, 30);
  if (frame % 3 != 0) Add(d);
  // Added as doubles, so two large counters cannot overflow an int.
  d.angle = 11.0 * (static_cast<double>(e.age) + frame);
}

void Visual141(int i, EffectRecord& e, EffectDraw& d) {
  Source(d, 31LL * e.paramC + 187, 62, 30, 30);
  // Unlike Visual27, paramC 7 has no rule of its own here and turns with slot and age.
  if (e.paramC == 5) {
    d.angle = e.angle;
  } else if (e.paramC != 10) {
    d.angle = SlotMinusAge(i, e);
  }
  Jitter(d, -100, 300, 0.002);
}

// Moves 34 entries of the colour cycle a step (51 for pattern -15550).
void Visual163(int, EffectRecord& e, EffectDraw& d) {
  Source(d, 62, 62, 30, 30);
  const long long n = e.pattern == -15550 ? static_cast<long long>(34.0 * e.age * 1.5) : 34LL * e.age;
  Add(d);
  RainbowColour(n, true);
}

void Visual164(int, EffectRecord& e, EffectDraw& d) {
  Source(d, 372, 0, 31, 30);
  if (saveRecord.chapter > 2) Add(d);
  if (e.paramE == 1) Colour(0, 0, 0);
  if (e.pattern == 3709099) d.nearest = false;
}

// The flickering orbs: additive, alpha-blended one frame in four, with a
// glow in the shooting stage or one frame in three.
void FlickeringOrb(EffectDraw& d) {
  Source(d, 341, 93, 31, 31);
  Add(d);
  // Must follow Add, whose blending it replaces for this frame.
  if (sFrame % 4 == 0) d.blend = 1;
  d.glow = stgTime > 0 || sFrame % 3 == 0;
}

void Visual169(int, EffectRecord& e, EffectDraw& d) {
  FlickeringOrb(d);
  // Undoes two flickers of FlickeringOrb for this owner: the second Add replaces the alpha-blended
  // frame, and the glow stays on.
  if (OwnerType(e) == 1031) {
    Add(d);
    d.glow = true;
  }
  // The colour depends on paramE alone, so it does not move with time.
  RainbowColour(100LL * e.paramE);
}

void Visual187(int, EffectRecord& e, EffectDraw& d) {
  FlickeringOrb(d);
  TypeColour(e);
}

void Visual174(int, EffectRecord& e, EffectDraw& d) {
  Source(d, 992, 31LL * e.paramE, 92, 30);
  d.glow = frame % 3 == 0;
}

void Visual191(int slot, EffectRecord& e, EffectDraw& d) {
  // Runs before this function fills in its own fields, so the rectangle, glow, angle and outline
  // below are the ones that remain in the draw.
  if (e.fvals[2] > 0) DrawVisualExtra(slot, e, d);
  Source(d, 775, 93, 30, 30);
  if (sFrame % 3 == 0) Add(d);
  d.glow = IsEven(sFrame);
  d.angle = 0;
  d.outline = 2;
}

// The record's heading, turned round while the speed is negative.
double Heading(const EffectRecord& e) { return e.speed < 0 ? e.angle + 180 : e.angle; }

void Visual192(int, EffectRecord& e, EffectDraw& d) {
  Source(d, 744, 31, 30, 30);
  Add(d);
  d.angle = Heading(e);
  // Drawn in separate statements because C++ leaves the order of argument evaluation open; this
  // way red, green and blue take the random numbers in a fixed order.
  const int r = RandomInt(0, 255);
  const int g = RandomInt(0, 255);
  const int b = RandomInt(0, 255);
  Colour(r, g, b, SineWave(650, sFrame, 26.9) * 0.001 + 1);
}

void Visual193(int, EffectRecord& e, EffectDraw& d) {
  Source(d, e.paramE == 244 ? 837 : 775, 31, 30, 30);
  d.glow = OwnerType(e) == 1037 && sFrame % 3 == 0;
  d.angle = Heading(e);
  Jitter(d, 0, 3000, 0.0001);
  Colour(255, 255, 255, SineWave(330, sFrame, 12.9) * 0.001 + 1);
}

}  // namespace

void RegisterSharedSheetVisuals() {
  // Walks the same table that DrawPlain searches, so a new plain visual needs only a row there.
  for (const PlainVisual& p : kPlainVisuals) RegisterEffectVisual(p.visual, DrawPlain);
  // A visual with conditions needs an entry here as well as its function; without one it is never
  // registered.
  const VisualRow rows[] = {
      {1, Visual1},     {3, Visual3},     {4, Visual4},     {9, Visual9},     {12, Visual12},   {13, Visual13},
      {14, Visual14},   {15, Visual15},   {22, Visual22},   {27, Visual27},   {28, Visual28},   {41, Visual41},
      {47, Visual47},   {56, Visual56},   {65, Visual65},   {67, Visual67},   {68, Visual68},   {71, Visual71},
      {82, Visual82},   {89, Visual89},   {91, Visual91},   {93, Visual93},   {95, Visual95},   {97, Visual97},
      {101, Visual101}, {111, Visual111}, {123, Visual123}, {128, Visual128}, {133, Visual133}, {136, Visual136},
      {137, Visual137}, {138, Visual138}, {141, Visual141}, {163, Visual163}, {164, Visual164}, {169, Visual169},
      {174, Visual174}, {187, Visual187}, {191, Visual191}, {192, Visual192}, {193, Visual193}, {194, Visual194},
  };
  RegisterVisualRows(rows);
}
