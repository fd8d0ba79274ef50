// Effect visuals: the draw parameters a visual's rule sets for the common
// tail of the effect renderer, the words the rules are written in, and the
// table of rules by visual id.
#pragma once

#include "effects/effects.h"

constexpr int EFFECT_VISUALS = 202;  // visual ids 0..201

// The draw parameters of one effect, fresh for every effect drawn.
struct EffectDraw {
  int sheet = 5;      // graphic slot
  int srcX = 0;
  int srcY = 0;
  int cellW = 31;
  int cellH = 31;
  int blend = 1;      // kit blend mode of the main draw
  int alpha = 0;      // the effect's life unless the rule says otherwise
  bool glow = false;  // an additive copy on top
  int glowAlpha = 0;  // negative: an alpha-blended copy at the absolute value
  int outline = 0;    // above 0: a four-copy outline of that width
  bool tinted = false;
  bool turn = false;
  bool nearest = true;
  double angle = 0;   // degrees, clockwise
  double size = 1.0;
  double sizeY = -10000.0;
  int dx = 0;         // screen pixels added to the drawn position
  int dy = 0;
  bool number = false;
  char text[16] = {};
  bool overlay = false;  // the sheet-15 picture over the sprite
  bool hidden = false;   // the rule drew everything itself (or nothing): no tail
};

// A visual's rule: sets the draw parameters from its effect (slot i, for the
// per-slot variety) and may write back into the record. Rules that want a
// colour call SetDrawColour themselves, in the order their row gives.
using EffectVisualRule = void (*)(int slot, EffectRecord& e, EffectDraw& d);

// Each family of visuals fills its rows through these, called from the one
// list in RegisterEffectVisuals. A second rule for one id, or an id outside
// 0..201, is refused (false, and a line on the standard error).
bool RegisterEffectVisual(int visual, EffectVisualRule rule);
struct VisualRow {
  int visual;
  EffectVisualRule rule;
};
template <int N>
void RegisterVisualRows(const VisualRow (&rows)[N]) {
  for (const VisualRow& row : rows) RegisterEffectVisual(row.visual, row.rule);
}
// The extra picture a visual draws before its own sprite (the flash of
// visual 96, the light columns of visual 191): run by that visual's rule
// through DrawVisualExtra, nothing while none is registered.
bool RegisterVisualExtra(int visual, EffectVisualRule extra);
void DrawVisualExtra(int slot, EffectRecord& e, EffectDraw& d);
// The rule of a visual, or null (ids outside 0..201 and ids without one,
// which are not drawn).
EffectVisualRule FindEffectVisual(int visual);
// Runs the one list once; the number of refused rows (0 when it is sound).
int RegisterEffectVisuals();
// The families of the list.
void RegisterSharedSheetVisuals();
void RegisterOtherSheetVisuals();
void RegisterExtraPictureVisuals();
void RegisterCompanionVisual();

// ---- the words of the rules ----
// cell (c, r) of a 31-pixel grid; the cell stays 31 x 31.
void Cell(EffectDraw& d, long long c, long long r);
// A source rectangle.
void Source(EffectDraw& d, long long x, long long y, int w, int h);
// Frame n of a grid of `columns` cells of w x h.
void GridFrame(EffectDraw& d, int n, int columns, int w, int h);
// Additive at alpha life.
void Add(EffectDraw& d);
// The drawn size grows by RandomInt (lo, hi) x k (the record keeps its size).
void Jitter(EffectDraw& d, int lo, int hi, double k);
void Colour(int r, int g, int b, double brightness = 1.0);
// The fixed colour of the owner's entity type.
void TypeColour(const EffectRecord& e);
void TypeColourOf(int type);
// Entry n of the colour cycle, wrapped into its 700 entries.
void RainbowColour(long long n, bool inverted = false);
// Even slot indexes turn the other way.
double NegatedOnEven(int slot, double angle);
// The entity type of the effect's owner (0 for none).
int OwnerType(const EffectRecord& e);
