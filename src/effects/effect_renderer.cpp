// The effect renderer: one pass per draw layer key over the effect table in
// slot order, each effect's visual rule, then the common tail that turns the
// draw parameters into sprite draws (or, for the two number visuals, text).
#include <climits>
#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "core/text_drawing.h"
#include "core/timeline.h"
#include "effects/effect_visuals.h"
#include "entities/entities.h"
#include "events/events.h"
#include "hud/hud.h"
#include "world/world.h"

namespace {

EffectVisualRule visualRules[EFFECT_VISUALS] = {};
EffectVisualRule visualExtras[EFFECT_VISUALS] = {};
int refusedVisuals = 0;

bool PutRule(EffectVisualRule (&table)[EFFECT_VISUALS], int visual, EffectVisualRule rule, const char* kind) {
  if (visual < 0 || visual >= EFFECT_VISUALS || rule == nullptr || table[visual] != nullptr) {
    std::fprintf(stderr, "effect visuals: %s %d refused\n", kind, visual);
    refusedVisuals += 1;
    return false;
  }
  table[visual] = rule;
  return true;
}

bool InSilhouetteMode() { return autoTalkMode >= 1 && autoTalkMode <= 9; }

// The main sprite's stage: position and width through the view scale, the
// height as the record gives it.
void StageMain(const EffectRecord& e, const EffectDraw& d, int blend, int alpha) {
  StageSprite((camX + e.x + d.dx) / viewScale, (camY + e.y + d.dy) / viewScale, d.size / viewScale, d.sizeY,
              DegToRad(d.angle), d.turn ? 1 : 0, blend, alpha, d.nearest ? 1 : 0, 1);
}

// A number of n digits starts about n half glyphs left of the effect; on
// two frames of every three it is doubled additively.
void DrawNumber(const EffectRecord& e, const EffectDraw& d) {
  int o = TruncToInt(-d.size * 0.5);
  for (int threshold : {10, 100, 1000, 10000, 100000}) {
    if (e.paramA >= threshold) o = TruncToInt(o - d.size * 0.5);
  }
  const double x = camX + e.x + o;
  const double y = camY + e.y;
  DrawSpriteText(d.text, x, y, d.size, d.size * 0.7, d.sheet, 31, e.paramC, e.paramD, e.paramE, 0, 1);
  if (sFrame % 3 == 1) return;
  SetSpriteTextBlend(2, 255);
  DrawSpriteText(d.text, x, y, d.size, d.size * 0.7, d.sheet, 31, e.paramC, e.paramD, e.paramE, 0, 1);
}

void DrawTail(const EffectRecord& e, EffectDraw& d) {
  const bool silhouette = InSilhouetteMode();
  if (silhouette) {
    d.glow = false;
    d.blend = 1;
    if (e.visual == EFFECT_COMPANION) SetDrawColour(0, 0, 0, 1.0);
  }
  d.size /= motionDivisor;
  if (d.number) {
    DrawNumber(e, d);
    return;
  }
  SelectSpriteSource(d.srcX, d.srcY, d.cellW, d.cellH, d.sheet);
  StageMain(e, d, d.blend, d.alpha);
  if (d.tinted) {
    DrawStagedSpriteOutlined(1, 0, d.outline, entityTint[0], entityTint[1], entityTint[2]);
  } else if (d.outline > 0) {
    DrawStagedSpriteOutlined(1, 0, d.outline, 255, 255, 255);
  } else {
    DrawStagedSprite(1, 0);
  }
  // In the silhouette mode the companion is drawn a second time, solid black.
  if (silhouette && (e.visual == EFFECT_COMPANION || e.type == EFFECT_COMPANION)) {
    SetDrawColour(0, 0, 0, 1.0);
    DrawStagedSprite(1, 0);
  }
  if (d.overlay) {
    SelectSpriteSource(0, 31, d.cellW, d.cellH, 15);
    StageSprite(camX + e.x + d.dx, camY + e.y + d.dy, d.size, d.sizeY, DegToRad(d.angle), d.turn ? 1 : 0, 9, 128,
                d.nearest ? 1 : 0, 1);
    DrawStagedSprite(1, 0);
    // The glow copy is of the effect's own picture, not the overlay's.
    SelectSpriteSource(d.srcX, d.srcY, d.cellW, d.cellH, d.sheet);
  }
  if (d.glow) {
    int blend = 2;
    long long glowAlpha = d.glowAlpha;
    if (e.visual == 38) d.size *= 1.025;
    if (glowAlpha < 0) {
      blend = 1;
      glowAlpha = -glowAlpha;
    }
    StageMain(e, d, blend, glowAlpha > INT_MAX ? INT_MAX : static_cast<int>(glowAlpha));
    DrawStagedSprite(1, 0);
  }
}

}  // namespace

bool RegisterEffectVisual(int visual, EffectVisualRule rule) { return PutRule(visualRules, visual, rule, "visual"); }

bool RegisterVisualExtra(int visual, EffectVisualRule extra) {
  return PutRule(visualExtras, visual, extra, "extra picture");
}

void DrawVisualExtra(int slot, EffectRecord& e, EffectDraw& d) {
  if (e.visual >= 0 && e.visual < EFFECT_VISUALS && visualExtras[e.visual] != nullptr) {
    visualExtras[e.visual](slot, e, d);
  }
}

EffectVisualRule FindEffectVisual(int visual) {
  return visual >= 0 && visual < EFFECT_VISUALS ? visualRules[visual] : nullptr;
}

int RegisterEffectVisuals() {
  static bool done = false;
  if (done) return 0;
  done = true;
  const int before = refusedVisuals;
  RegisterSharedSheetVisuals();
  RegisterOtherSheetVisuals();
  RegisterExtraPictureVisuals();
  RegisterCompanionVisual();
  return refusedVisuals - before;
}

void DrawEffectLayer(int layer) {
  if (bgCaptureRequest == 2) return;
  RegisterEffectVisuals();
  // Only the live slots, still in slot order; a rule's spawn above the slot
  // drawn is met as a walk of the whole table would meet it.
  FindLiveEffect([layer](int slot, EffectRecord& e) {
    if (e.layer != layer || e.spawnFrame >= frame || e.visual < 0) return false;
    SetDrawColour(255, 255, 255, 1.0);
    // Visual 0, ids past the table and ids without a rule draw nothing.
    const EffectVisualRule rule = e.visual == 0 ? nullptr : FindEffectVisual(e.visual);
    if (rule == nullptr) return false;
    EffectDraw d;
    d.alpha = e.life;
    d.glowAlpha = e.life;
    d.size = e.size;
    d.sizeY = e.sizeY;
    rule(slot, e, d);
    if (!d.hidden) DrawTail(e, d);
    drawKeepAspect = 1;
    return false;
  });
}

// ---- the words of the rules ----


void Cell(EffectDraw& d, long long c, long long r) { Source(d, 31 * c, 31 * r, 31, 31); }

void Source(EffectDraw& d, long long x, long long y, int w, int h) {
  d.srcX = WrapInt(x);
  d.srcY = WrapInt(y);
  d.cellW = w;
  d.cellH = h;
}

void GridFrame(EffectDraw& d, int n, int columns, int w, int h) {
  Source(d, static_cast<long long>(w) * (n % columns), static_cast<long long>(h) * (n / columns), w, h);
}

void Add(EffectDraw& d) { d.blend = 2; }

void Jitter(EffectDraw& d, int lo, int hi, double k) {
  const int u = RandomInt(lo, hi);
  d.size += u * k;
}

void Colour(int r, int g, int b, double brightness) { SetDrawColour(r, g, b, brightness); }

void TypeColourOf(int type) {
  SetDrawColour(GetTypeColour(type, 0), GetTypeColour(type, 1), GetTypeColour(type, 2), 1.0);
}

void TypeColour(const EffectRecord& e) { TypeColourOf(OwnerType(e)); }

void RainbowColour(long long n, bool inverted) {
  const double* c = RainbowEntry(n);
  const int r = TruncToInt(c[0]), g = TruncToInt(c[1]), b = TruncToInt(c[2]);
  if (inverted) {
    SetDrawColour(255 - r, 255 - g, 255 - b, 1.0);
  } else {
    SetDrawColour(r, g, b, 1.0);
  }
}


double NegatedOnEven(int slot, double angle) { return IsEven(slot) ? -angle : angle; }

int OwnerType(const EffectRecord& e) { return OwnerView(e).typeCode; }
