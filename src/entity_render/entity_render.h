// Entity rendering: the per-layer entity draw dispatcher, the after-image
// trails, the boss rage counter, the common sprite steps every draw routine
// ends with, the teleport beam and the heroine's drawing.
#pragma once

// The cell the last draw routine chose; the dispatcher records it in the
// entity's trail after the routine (also for an entity that draws nothing).
extern int drawCell;
// A copy of the heroine's body cell, shown by the developer variable dump.
extern int hue;

// Draws every entity whose layer is the key, in slot order: trail, per-type
// routine, overlays and rage, then the trail history moves on.
void DrawEntityLayer(int key);
void DrawEntityTrail(int slot);
// The rage of a boss in a running fight: it builds while the boss is
// staggered or stunned and ends when the boss attacks.
void UpdateBossRage(int slot);

// The standard step: cell drawCell of the sheet, mirrored when facing right
// (type 1130 the other way), with the beam, flicker and glow copies.
void DrawStdSprite(int slot, int sheet, int yOffset, int angle);
// The beam that replaces the sprite while the entity is beamed in or out;
// true while it does (the caller draws nothing more of the body). It draws
// from the source selected last, and moves the entity at the midpoint.
bool DrawTeleportBeam(int slot, bool turn);
// Puts the entity at its warp target in the event plane; the last column
// with a matching tile decides, and without one it stays where it is.
void PlaceAtWarpTarget(int slot);
// Whether the entity's action code lies in tier 0 (1..99), 1 (101..199) or
// 2 (201..299).
bool TestActionTier(int slot, int tier);

// The heroine, and every type without a draw routine of its own.
void DrawHeroine(int slot);

// What the drawn body of an entity sprite shares: where it stands on the
// screen, its scale, angle (degrees) and mirroring.
struct SpriteBody {
  double x;
  double y;
  double scale;
  double angle;
  int turn;
};
// The body from the source selected last: outlined in the entity tint
// (outlined by the given colour), then the yellow invincibility copy while
// flicker holds and the cyan beam glow while the beam runs.
void DrawSpriteBody(int slot, const SpriteBody& body, bool flicker, const int outline[3]);
// Stages the body (no mirroring beyond its own, nearest sampling, transparent).
void StageSpriteBody(const SpriteBody& body, int blendMode, int alpha);
// The same body again in a colour, blend and alpha (one copy).
void DrawSpriteBodyCopy(const SpriteBody& body, int r, int g, int b, int blendMode, int alpha);
// Selects the 64 x 64 cell of a sheet (ten cells to a row).
void SelectSheetCell(int cell, int sheet);

// The LED panel's dots, column x LED_PANEL_SIDE + row: 0 or less dark, 1
// white, 2 cyan, 3 red, 4 green, 5 yellow, 6 blue, 7 magenta. The panel
// shows columns 0..15 and rows 0..14.
constexpr int LED_PANEL_SIDE = 17;
extern int ledPanel[LED_PANEL_SIDE * LED_PANEL_SIDE];

// The beam's once-per-beam move marks back to clear (world reset).
void ResetEntityRenderState();
// A slot given to a new entity: what the draw remembered of the old one's
// beam is forgotten.
void ForgetEntityBeam(int slot);
