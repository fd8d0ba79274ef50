// Health bars of the entities that fight the heroine: the centred bar of the
// ordinary boss-class enemies at the top, the wide boss bar with portrait and
// name plate at the bottom right, and the mirrored pair of boss rush. Each bar
// drawn in the drawing sub-step adds its height to hudBarStackY, which the
// status notices below the bars read.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/startup.h"
#include "core/text_drawing.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/bar_draws.h"
#include "hud/hud.h"
#include "hud/hud_draws.h"
#include "resources/settings_file.h"
#include "resources/text_tables.h"
#include "world/world.h"

namespace {

// Used in table rows for a type whose variants share one entry. Matches looks for it on the row's
// side of the comparison.
constexpr int kAnyVariant = -1;
constexpr int kPortraitSlot = 171;

// A row of kBarColours. CentredBarColour takes the first match, but each type and variant pair has
// one row here, so the order within a type is free (1117 lists 0, 2, 3, 1).
struct VariantColour {
  int type;
  int variant;
  BarColour colour;
};
// The centred bar's HP colour by type and variant; 1136 variant 4 is a rainbow.
constexpr VariantColour kBarColours[] = {
    {1014, 5, {75, 75, 75}},
    {1016, kAnyVariant, {75, 195, 228}},
    {1133, kAnyVariant, {146, 28, 85}},
    {1118, 0, {255, 155, 151}},
    {1118, 1, {82, 196, 252}},
    {1118, 2, {255, 225, 106}},
    {1118, 3, {112, 225, 168}},
    {1117, 0, {255, 155, 151}},
    {1117, 2, {82, 196, 252}},
    {1117, 3, {255, 225, 106}},
    {1117, 1, {112, 225, 168}},
    {1037, kAnyVariant, {135, 230, 255}},
    {1144, 0, {255, 233, 195}},
    {1144, 1, {195, 230, 255}},
    {1144, 2, {195, 255, 213}},
    {1126, 0, {95, 156, 66}},
    {1126, 1, {207, 188, 80}},
    {1126, 2, {52, 175, 231}},
    {1127, 0, {228, 113, 105}},
    {1127, 1, {107, 107, 107}},
    {1136, 0, {255, 118, 140}},
    {1136, 1, {119, 118, 255}},
    {1136, 2, {255, 208, 118}},
    {1136, 3, {46, 186, 50}},
    {1143, 0, {255, 121, 123}},
    {1143, 1, {255, 197, 121}},
    {1143, 2, {249, 255, 136}},
    {1143, 3, {182, 255, 121}},
    {1143, 4, {121, 234, 255}},
    {1143, 5, {121, 148, 255}},
    {1143, 6, {215, 148, 237}},
    {1143, 7, {255, 255, 255}},
};

// A row of kPortraitCells. A row for a single variant has to stand above the kAnyVariant row of
// its type: with {1014, 5, 3} below {1014, kAnyVariant, 2}, variant 5 would get cell 2 instead of
// 3.
struct PortraitCell {
  int type;
  int variant;
  int cell;
};
// The portrait cell of each type on the 250-pixel-wide portrait sheets; the
// first row that matches holds.
constexpr PortraitCell kPortraitCells[] = {
    {1, kAnyVariant, 0},    {1053, kAnyVariant, 0}, {1035, kAnyVariant, 1}, {1014, 5, 3},
    {1014, kAnyVariant, 2}, {1012, kAnyVariant, 4}, {1036, 1, 5},           {1036, 2, 6},
    {1036, kAnyVariant, 7}, {1013, kAnyVariant, 8}, {1045, kAnyVariant, 8}, {1016, kAnyVariant, 9},
    {1018, kAnyVariant, 9}, {1022, kAnyVariant, 10}, {1021, kAnyVariant, 11}, {1009, kAnyVariant, 12},
    {1015, kAnyVariant, 12}, {1030, kAnyVariant, 13}, {1039, kAnyVariant, 15}, {1020, kAnyVariant, 16},
    {1032, kAnyVariant, 17}, {1033, kAnyVariant, 18}, {1023, kAnyVariant, 19}, {1024, kAnyVariant, 20},
    {1025, kAnyVariant, 21}, {1031, kAnyVariant, 22}, {1011, kAnyVariant, 23}, {1043, kAnyVariant, 24},
    {1037, kAnyVariant, 25}, {1038, kAnyVariant, 26},
};

bool Matches(int type, int variant, int rowType, int rowVariant) {
  return type == rowType && (rowVariant == kAnyVariant || rowVariant == variant);
}

// The rainbow case is tested ahead of the table because its colour moves with sFrame and cannot be
// a constant row. A pair without a row falls through to green: type 1118 lists variants 0 to 3, so
// a variant 4 would get {0, 255, 0}.
BarColour CentredBarColour(int type, int variant) {
  if (type == 1136 && variant == 4) return RainbowColour(static_cast<long long>(sFrame) * 18);
  for (const VariantColour& row : kBarColours) {
    if (Matches(type, variant, row.type, row.variant)) return row.colour;
  }
  return {0, 255, 0};
}

// The name row of a type: row type - 1000, row 49 below 1000; an empty name
// for a type beyond the table.
const char* NameRow(int type) {
  const int row = type < 1000 ? 49 : type - 1000;
  // The bound is taken from the array itself, so it follows characterNames when rows are added.
  // Type 1035, for instance, reads row 35.
  if (row < 0 || row >= static_cast<int>(sizeof characterNames / sizeof characterNames[0])) return "";
  return characterNames[row];
}

// The bar colours take the second colour set for the companion's variant 5.
BarColour BarTypeColour(const EntityRecord& e) {
  return TypeColourOf(e.typeCode, e.typeCode == 1014 && e.id == 5 ? 100 : 0);
}

// Outside the drawing sub-step the stack stays as it is, so running a bar there does not push the
// following bars and notices down a second time.
void GrowBarStack(int height) {
  if (drawSubStep) hudBarStackY += height;
}

// Relies on SelectPortraitCell having set the source rectangle that StageSprite then uses. A
// negative result must end the call, since the source would still be the one some earlier draw
// selected.
void DrawPortrait(const EntityRecord& e, double x, double y, double scale, int turn) {
  if (SelectPortraitCell(e.typeCode, e.id, 0, kPortraitSlot) < 0) return;
  SetDrawColour(255, 255, 255, 1.0);
  StageSprite(x, y, scale, SQUARE_REQUEST, 0, turn, 1, 255, 0, 1);
  DrawStagedSprite(1, 0);
}

// Takes the entity by non-const reference because two of its fields carry the bar's motion between
// frames: idleFrames holds the sideways slide after defeat and barOffset the eased height. Type
// 1143 gets a half-size bar shifted 480 pixels to the right.
void DrawCentredBar(int slot, EntityRecord& e, HitJitter j) {
  const double s = e.typeCode == 1143 ? 0.5 : 1.0;
  const bool defeated = e.defeat > 0;
  // A defeated entity's bar slides off sideways, faster each frame, and stays
  // put once it has left the screen.
  if (defeated && e.idleFrames <= screenWidth + 500) e.idleFrames = TruncToInt((e.idleFrames + 1) * 1.33);
  // Half the 500-pixel bar is taken off the screen's middle. At screenWidth 1280 without jitter
  // the left edge is 390, or 640 - 125 + 480 = 995 for type 1143.
  int left = TruncToInt(screenWidth / 2.0 - 250 * s + j.x) + (e.typeCode == 1143 ? 480 : 0);
  // Even slots leave to the right and odd ones to the left.
  left += IsEven(slot) ? e.idleFrames : -e.idleFrames;
  const double target = hudBarStackY + 15 - 3.5 * eventDim;
  // Closes a seventh of the remaining gap per call, so a bar glides to its new place when the
  // stack above it changes: a gap of 70 shrinks by 10, then by about 8.6. The target has to be
  // read before GrowBarStack, or the bar would be pushed down by its own height.
  e.barOffset += (target - e.barOffset) / 7;
  const int top = TruncToInt(e.barOffset - shiftHud + j.y);
  GrowBarStack(TruncToInt(29 * s + 2));

  const double h = 29 * s;
  // Draws a fill cropped to the value. Source and target widths both follow w, so the texture is
  // cut off at the right and not squeezed. A defeated entity gets width 0, which leaves just the
  // empty bar to slide away.
  auto layer = [&](double value, BarColour c, double k, int blend, int alpha) {
    const int w = defeated ? 0 : BarFill(value, 500, e.maxHp);
    if (w <= 0) return;
    SetBarColour(c, k);
    DrawSlotStretched(8, 0, 55, w, 27, left, top, w * s, h, blend, alpha, 1);
  };
  auto whole = [&](int sy, int sh, BarColour c, double k, int blend, int alpha) {
    SetBarColour(c, k);
    DrawSlotStretched(8, 0, sy, 500, sh, left, top, 500 * s, h, blend, alpha, 1);
  };
  const BarColour grey{32, 32, 32};
  const BarColour rb = RainbowColour(static_cast<long long>(sFrame) * 28);
  // Back to front: the empty bar, the second trail, a dark layer that dims it, the first trail,
  // the HP and last the frame. A trail remains visible where it reaches beyond the HP drawn over
  // it.
  whole(55, 27, grey, 0.5, 1, 127);
  whole(55, 27, rb, 1.0, 1, 127);
  layer(e.hpTrail2, rb, 1.25, 2, TriangleWave(frame, 1.66));
  whole(55, 27, grey, 1.0, 1, 127);
  layer(e.hpTrail, {255, 0, 0}, 1.0, 2, TriangleWave(frame, 1.66));
  layer(e.hp, CentredBarColour(e.typeCode, e.id), 1.0, 0, 255);
  layer(e.hp, kWhite, 1.0, 2, TriangleWave(frame, 1) / 2 + 32);
  whole(26, 29, kWhite, 1.0, 0, 255);
}

// The alpha of the last HP layer on the boss bar. Stagger or hit stun takes precedence and drops
// it to 50 on one frame in five. Otherwise a bar that is not ready holds 70, and a ready one
// swings about 70 with a wave whose last argument goes from 3 at HP ratio 1 to 19 at ratio 0.
int BossPulse(int slot, const EntityRecord& e) {
  if (e.staggerTimer > 0 || e.hitStun > 0) return ModInt(sFrame, 5) == 0 ? 50 : 100;
  if (!e.barReady) return 70;
  return TruncToInt(SineWave(60, sFrame, 19 - 16 * GetHpRatio(slot)) + 70);
}

void DrawBossOrbs(const EntityRecord& e, int f, int top) {
  // The orbs stop at the screen edge whatever the count asks.
  for (int n = 0; n < 5 - e.aiValues[11]; ++n) {
    const double x = f + 54 - 544 + 22.77 * n;
    if (x > screenWidth + 12) break;
    // Neighbouring orbs stand 67 entries apart in the rainbow, so they show different colours at
    // the same moment while the row cycles together.
    const double* c = RainbowEntry(7LL * sFrame + 67LL * n);
    const int glow = TruncToInt(SineWave(90, 30.0 * n + sFrame, 1) + 150);
    const int passes[][2] = {{1, 255}, {2, glow}};
    for (const auto& pass : passes) {
      SetBarColour({c[0], c[1], c[2]}, 1.0);
      DrawSlotCentred(8, 0, 81, 69, 66, x, top + 26, 0.33, SQUARE_REQUEST, 0, 0, pass[0], pass[1], 0);
    }
    SetBarColour(kWhite, 1.0);
    DrawSlotCentred(8, 0, 81, 69, 66, x, top + 26, 0.33, SQUARE_REQUEST, 0, 0, 13, glow, 0);
  }
}

// Builds the text in three steps: name with its suffix, then the level, then padding. The later
// suffix tests override the earlier ones, so type 1035 with id 2 reads "III" even while event flag
// 415 would add a question mark.
void DrawNamePlate(int slot, const EntityRecord& e, BarColour c, int f, int top) {
  char name[TEXT_BUFFER_BYTES];
  const char* row = NameRow(e.typeCode);
  const char* form = GetEventFlag(415) == 1 ? "%s?" : "%s";
  static const char* const kNumbered[] = {"%s I", "%s II", "%s III", "%s IV"};
  if (e.typeCode == 1035 && e.id >= 0 && e.id <= 3) form = kNumbered[e.id];
  // Swaps the name row as well as the suffix: row 35 is the one NameRow gives type 1035, so this
  // variant carries that type's name.
  if (e.typeCode == 1014 && e.id == 5) form = "%s II", row = characterNames[35];
  if ((e.typeCode == 1022 || e.typeCode == 1013) && e.id == 5) form = "%s?";
  std::snprintf(name, sizeof name, form, row);
  char levelled[TEXT_BUFFER_BYTES];
  std::snprintf(levelled, sizeof levelled, "%.400s Lv.%d", name, GetEntityLevel(slot));
  // Right-aligned through a local copy: the shared scratch string stays out of
  // its own format.
  std::snprintf(textBuffer, sizeof textBuffer, "%40.400s", levelled);
  const int r = TruncToInt(c.r * 1.3), g = TruncToInt(c.g * 1.3), b = TruncToInt(c.b * 1.3);
  SetSpriteTextOutlineColour(r, g, b, 0.55);
  // The brightened colour can pass 255 and is capped for the letters: a channel of 200 becomes 260
  // and is drawn as 255.
  DrawSpriteText(textBuffer, f - 684.9, top + 14.9, 26, 17, 170, 64, std::min(255, r), std::min(255, g),
                 std::min(255, b), 2, 1);
}

void DrawBossBar(int slot, const EntityRecord& e, HitJitter j) {
  // The absolute value lets a hit shake the bar downward but not lift it above its resting height.
  const int jy = std::abs(j.y);
  const int f = TruncToInt(screenWidth + j.x + 1.25 * shiftHud - 118.6);
  // The bar keeps to the bottom-right corner at every back-buffer height.
  const int top = TruncToInt(jy + hudBarStackY + 1.75 * eventDim + screenHeight - 115.2 + 10);
  GrowBarStack(74);
  const BarColour c = BarTypeColour(e);
  const BarColour rb = RainbowColour(static_cast<long long>(sFrame) * 28);
  // Every fill empties from the left toward the bar's right end.
  auto fill = [&](double value, BarColour colour, double k, int blend, int alpha) {
    const int w = BarFill(value, 557, e.maxHp);
    if (w <= 0) return;
    SetBarColour(colour, k);
    DrawSlotStretched(174, 560 - w, 4, w, 55, f - 512 + 557 - w, top + 46, w, 55, blend, alpha, 0);
  };
  // The darkened full-length fill is the empty bar. The trails go over it and the HP over the
  // trails, so this order decides what shows where they overlap.
  fill(e.maxHp, c, 0.43, 1, 200);
  fill(e.maxHp, c, 0.43, 2, 74);
  fill(e.hpTrail, c, 0.69, 1, 255);
  fill(e.hpTrail, c, 0.69, 2, 74);
  fill(e.hpTrail2, rb, 0.79, 1, 255);
  fill(e.hpTrail2, kWhite, 1.0, 2, 100);
  fill(e.hp, c, 1.0, 1, 255);
  fill(e.hp, c, 1.0, 2, 2);
  fill(e.hp, c, 1.0, 13, BossPulse(slot, e));
  for (const int blend : {1, 2}) {
    SetBarColour(c, 1.0);
    DrawSlotStretched(174, 3, 59, 557, 61, f - 512, top + 41, 557, 61, blend, blend == 1 ? 255 : 40, 0);
  }
  DrawPortrait(e, f + 54, top + 36, 0.495, 0);
  if (e.typeCode == 1011) DrawBossOrbs(e, f, top);
  if (e.typeCode >= 1000) DrawNamePlate(slot, e, c, f, top);
}

// Both sides share one layout, mirrored about x 640: the enemy bar starts at 710 and runs right,
// the heroine's starts at 570 and runs left. Positions are fixed for a 1280-wide screen and ignore
// the bar stack, though the bar still adds 59 to it.
void DrawRushBar(int slot, const EntityRecord& e, HitJitter j) {
  GrowBarStack(TruncToInt(0.8 * 72 + 2));
  const bool heroineSide = slot < PLAYER_SLOTS;
  int x0 = 710 + j.x;
  const int y0 = 68 + j.y;
  const int d = heroineSide ? -1 : 1;
  const int k = heroineSide ? -524 : 524;
  // Mirrors the jitter together with the position. The portraits, 524 further out, land at 46 and
  // 1234.
  if (heroineSide) x0 = 1280 - x0;
  DrawPortrait(e, x0 + k, y0 - 25, 0.58, heroineSide ? 1 : 0);

  const BarColour c = BarTypeColour(e);
  const bool defeated = e.defeat > 0;
  // For the heroine's side d is -1, so the target width turns negative and the piece extends left
  // from x0. Both directions are scaled by 0.8 (60 rows become 48).
  auto piece = [&](int sy, int sw, BarColour colour, double kk, int blend, int alpha) {
    SetBarColour(colour, kk);
    DrawSlotStretched(169, 7, sy, sw, 60, x0, y0, d * sw * 0.8, 48, blend, alpha, 0);
  };
  // The fill is measured unsigned and then turned toward the bar's side.
  auto fill = [&](double value, BarColour colour, double kk, int blend, int alpha) {
    const int w = BarFill(value, 617, e.maxHp);
    if (w > 0) piece(123, w, colour, kk, blend, alpha);
  };
  piece(6, 745, c, 1.0, 1, 255);
  piece(123, 617, c, 0.3, 1, 255);
  if (!defeated) {
    fill(e.hpTrail, c, 0.45, 1, 255);
    fill(e.hpTrail, c, 0.45, 2, TruncToInt(SineWave(40, e.aliveFrames, 4.5) + 40));
    const BarColour rb = RainbowColour(static_cast<long long>(sFrame) * 28);
    fill(e.hpTrail2, rb, 1.5, 1, 165);
    fill(e.hpTrail2, rb, 1.5, 13, TruncToInt(SineWave(30, e.aliveFrames, 31.5) + 50));
  }
  // While staggered or in hit stun the HP fill darkens to 0.7 on every third frame.
  const double flicker = (e.staggerTimer > 0 || e.hitStun > 0) && ModInt(sFrame, 3) == 0 ? 0.7 : 1.0;
  const double hp = defeated ? 0 : e.hp;
  fill(hp, c, flicker, 1, 255);
  fill(hp, c, flicker, 13, TruncToInt(SineWave(50, e.aliveFrames, 8.33) + 90));
  piece(6, 617, c, 1.0, 1, 255);

  const double outline = 0.5 + 0.0011 * TriangleWave(frame, 0.4);
  auto name = [&](const char* text, double x, BarColour o) {
    SetSpriteTextOutlineColour(TruncToInt(o.r), TruncToInt(o.g), TruncToInt(o.b), outline);
    DrawSpriteText(text, x, y0 - 22.272, 23, 17, 170, 32, 255, 255, 255, 2, 0);
  };
  // The name goes through textBuffer because UppercaseTextBuffer takes no argument and works on
  // that shared buffer.
  std::snprintf(textBuffer, sizeof textBuffer, "%s", NameRow(e.typeCode));
  UppercaseTextBuffer();
  char line[TEXT_BUFFER_BYTES];
  if (!heroineSide) {
    char levelled[TEXT_BUFFER_BYTES];
    std::snprintf(levelled, sizeof levelled, "%.400s Lv.%d", textBuffer, GetEntityLevel(slot));
    std::snprintf(line, sizeof line, "%25.400s", levelled);
    name(line, 726, c);
    return;
  }
  // Her name with the companion's, and her own over it: two colours in one line.
  std::snprintf(line, sizeof line, "%.400s & PIRREL", textBuffer);
  name(line, 115, TypeColourOf(1014));
  // textBuffer still holds her name alone, since the joined text was written to the local line.
  // Both draws start at x 115 so that the letters coincide.
  name(textBuffer, 115, c);
  DrawBoostCells(433, y0 + 30, 1.064, 1);
}

}  // namespace

// The first matching row decides. Type 1036 with variant 2 gives cell 6 and a source starting at x
// 1500. Callers have to check for -1 before drawing, because the previous source stays selected
// then.
int SelectPortraitCell(int type, int variant, int height, int slot) {
  for (const PortraitCell& row : kPortraitCells) {
    if (!Matches(type, variant, row.type, row.variant)) continue;
    SelectSpriteSource(row.cell * 250, 0, 250, height == 0 ? 250 : height, slot);
    return row.cell;
  }
  return -1;  // no portrait: nothing is selected
}

// Draws the emblem first and its ring over it, the second ring pass adding a weaker layer in
// another blend mode. The style picks a 94-pixel column, so style 2 starts at source x 188.
void DrawTypeEmblem(int type, int x, int y, double scale) {
  const int style = GetTypeColour(type, 3);
  SetDrawColour(255, 255, 255, 1.0);
  DrawSlotStretched(8, style * 94, 189, 94, 94, x + 7.5 * scale, y + 7.5 * scale, 94 * scale, 94 * scale, 0, 255, 0);
  const BarColour c = TypeColourOf(type);
  SetBarColour(c, 1.0);
  DrawSlotStretched(8, 0, 82, 106, 106, x, y, 106 * scale, 106 * scale, 0, 255, 0);
  SetBarColour(c, 1.0);
  DrawSlotStretched(8, 0, 82, 106, 106, x, y, 106 * scale, 106 * scale, 2, 96, 0);
}

// Prints hpTrail2 and not hp, so the number follows the trail value and may differ from the
// current HP.
void DrawRushGirlHp(int slot) {
  if (slot < 0 || slot >= ENTITY_SLOTS) return;
  char line[64];
  std::snprintf(line, sizeof line, "REVEDU GIRL  HP : %d", entityTable[slot].hpTrail2);
  DrawSpriteText(line, 33, 40, 23, 17, 170, 32, 255, 255, 255, 2, 0);
  DrawBoostCells(33, 69, 1.0, 1);
}

// Picks one of the three bar layouts for a slot, or none. A defeated entity keeps its bar while
// arenaState is 0 or above, which gives the centred bar time to slide out. Entities with maxHp
// below 1 are turned away here because the fills are measured against it.
void DrawHealthBar(int slot) {
  if (slot < 0 || slot >= ENTITY_SLOTS) return;
  EntityRecord& e = entityTable[slot];
  if ((e.defeat > 0 && arenaState < 0) || missionActive > 0 || e.maxHp < 1 || e.deathCounter > 0 ||
      GetOption(3, 2) > 0) {
    return;
  }
  if (e.typeCode == 1037 && IsBackgroundId(9)) {
    // 74 is the height the boss bar adds, so the notices below keep the same distance.
    GrowBarStack(74);  // the room's own display takes the place
    return;
  }
  HitJitter j{0, 0};
  // Hit stun of 5 gives strength 0, 8 gives 3, and 11 or more the full 6.
  if (e.hitStun >= 5) j = DrawHitJitter(std::min(6, e.hitStun - 5));
  if (bossRushActive > 0) {
    drawUnscaled = 0;
    DrawRushBar(slot, e, j);
    return;
  }
  // The two bars below place themselves by screenWidth, so this flag is raised around them. It has
  // to return to 0 afterwards, or later draws would inherit it.
  drawUnscaled = 1;
  // Type 1037 is the exception: with boss above 1 it still gets the centred bar once its bar is
  // ready and its mode has reached 600.
  const bool centred = (slot >= FIRST_SPAWN_SLOT && e.boss <= 1) ||
                       (e.typeCode == 1037 && e.boss > 1 && e.barReady && e.mode >= 600);
  if (centred) DrawCentredBar(slot, e, j);
  else DrawBossBar(slot, e, j);
  drawUnscaled = 0;
}

void DrawHealthBars() {
  if (bossRushActive > 0) {
    if (bossRushKind == 0 || bossRushKind == 1) DrawHealthBar(HEROINE_SLOT);
    if (bossRushKind == 2) DrawRushGirlHp(HEROINE_SLOT);
  }
  // Slot order is also stacking order, since each bar reads the height left by the ones before it.
  // An entity gets its bar after 59 frames, or sooner if barReady is set.
  for (int slot = FIRST_SPAWN_SLOT; slot < ENTITY_SLOTS; ++slot) {
    const EntityRecord& e = entityTable[slot];
    if (e.active > 0 && e.boss > 0 && (e.time > 59 || e.barReady) && e.typeCode > 0 && e.friendly <= 0) {
      DrawHealthBar(slot);
    }
  }
}
