// Effects: the effect table, its spawn and lookup functions and its renderer.
#pragma once

#include <cstddef>
#include <cstdint>

struct EntityRecord;

constexpr int EFFECT_HAMMER_BOX = 10;  // the box of a hammer strike
constexpr int EFFECT_COMPANION = 11;
constexpr int EFFECT_PATTERN = 21;

// One slot of the effect table: every short-lived object of play that is not
// an entity (attack boxes, the companion, bullets, pickups, particles).
// Positions are world pixels, angles degrees (0 right, 90 down), times
// update steps. The layout is fixed at 216 bytes.
struct EffectRecord {
  double x;
  double y;
  double speed;
  double angle;
  double size;
  double sizeY;           // -10000: the same as size
  std::int32_t hitRule;
  std::int32_t owner;     // entity slot, -1 none
  std::int32_t side;      // 0 harmless, 1 the player side's attack, 2 an enemy attack
  std::int32_t age;
  std::int32_t life;      // also the opacity of most visuals
  std::int32_t type;      // 0 or less: a free slot
  std::int32_t visual;
  std::int32_t spawnFrame;
  double strength;
  std::int32_t delay;
  std::int32_t hitHeight;
  std::int32_t hitWidth;
  double fvals[10];
  std::int32_t paramA;
  std::int32_t pattern;
  std::int32_t paramC;
  std::int32_t paramD;
  std::int32_t paramE;
  std::int32_t turnSide;
  std::int32_t layer;
  std::int32_t target;    // entity slot already struck, -1 none
};

static_assert(sizeof(EffectRecord) == 216, "an effect record is 216 bytes");
static_assert(offsetof(EffectRecord, sizeY) == 40);
static_assert(offsetof(EffectRecord, hitRule) == 48);
static_assert(offsetof(EffectRecord, spawnFrame) == 76);
static_assert(offsetof(EffectRecord, strength) == 80);
static_assert(offsetof(EffectRecord, hitWidth) == 96);
static_assert(offsetof(EffectRecord, fvals) == 104);
static_assert(offsetof(EffectRecord, paramA) == 184);
static_assert(offsetof(EffectRecord, target) == 212);

constexpr int EFFECT_SLOTS = 3000;
// Never filled: the finders answer it for "none", and it always reads blank.
constexpr int NO_EFFECT = 2999;

// The 3000 slots, allocated once and zeroed by every world reset.
extern EffectRecord* effectTable;

// The one checked way to index the table with a slot that comes from data,
// a spawn result or a field: EffectView reads a blank record outside
// 0..2999 (and "none", 2999, is never filled), EffectPtr gives null outside
// 0..2998, so nothing is ever written through -1 or into slot 2999.
const EffectRecord& EffectView(int slot);
EffectRecord* EffectPtr(int slot);
// The entity that owns an effect, or a blank record for none (-1) or a slot
// out of range.
const EntityRecord& OwnerView(const EffectRecord& effect);

// ---- the slot index ----
// Which slots are free, which may hold a live effect and which a live effect
// of the player's side (1), kept beside the table so a spawn, the draw
// layers, the finders and the player's attacks need not walk it. Every write that frees one slot (type to 0 or less) calls
// NoteEffectFreed; a write that makes a live effect side 1 outside its own
// step calls NotePlayerSideEffect (the effect update notes its own steps);
// a write of many slots at once (a clear, a reset, a table laid back in a
// test or benchmark) calls InvalidateEffectSlotIndex, after which the next
// use rebuilds the index in one walk. Sanitizer builds check the index
// against the table at each effect update and stop on a disagreement.
void NoteEffectFreed(int slot);
void NoteEffectTaken(int slot);
void NotePlayerSideEffect(int slot);
void InvalidateEffectSlotIndex();
// The lowest slot 0..2998 whose type is 0 or less, or NO_EFFECT.
int FindFreeEffectSlot();
// The next slot above after (from 0 when after is negative) that may hold a
// live side-1 effect, in slot order, or NO_EFFECT; read afresh each call, so
// an attack spawned above the current slot is met as a walk would meet it.
int NextPlayerSideCandidate(int after);
// The same for any live effect (type above 0): every slot that holds one is
// met, in slot order, also one spawned above after since the last call.
int NextLiveCandidate(int after);
// The first live effect (type above 0), in slot order, for which
// test(slot, record) answers true, or NO_EFFECT: the live slots are met as a
// walk of the table would meet them, also one made above the slot last
// tested, and the test may write the table. A test that answers false
// throughout visits every live effect.
template <typename Test>
int FindLiveEffect(Test test) {
  for (int slot = NextLiveCandidate(-1); slot < NO_EFFECT; slot = NextLiveCandidate(slot)) {
    if (effectTable[slot].type > 0 && test(slot, effectTable[slot])) return slot;
  }
  return NO_EFFECT;
}
// Sanitizer builds: stops naming the slot when a free slot is not marked
// free or a live effect (or a live side-1 effect) is not a candidate.
// Nothing otherwise.
void CheckEffectSlotIndex();

// The slot of the new effect, or -1 when none was made (a frozen world or a
// full table). The arguments in this order everywhere.
int SpawnEffect(double strength, int owner, int side, double x, double y, double size, double speed, double angle,
                int life, int type, int visual, int layer, int paramA, int pattern, int paramC, int paramD,
                int paramE);

// SpawnEffect's arguments with the usual defaults, so a spawner names only
// what differs.
struct EffectArgs {
  double strength = 1.0;
  int owner = -1;
  int side = 0;
  double x = 0;
  double y = 0;
  double size = 1.0;
  double speed = 0;
  double angle = 0;
  int life = 255;
  int type = 0;
  int visual = 0;
  int layer = 0;
  int paramA = 0;
  int pattern = 0;
  int paramC = 0;
  int paramD = 0;
  int paramE = 0;
};
int Spawn(const EffectArgs& args);

// A piece thrown out of an effect, its owner's: at its position on layer 2,
// heading angle at 3 to 6 pixels a step (speedDraw is a RandomInt(0, 300)).
EffectArgs PieceFrom(const EffectRecord& from, int angle, int speedDraw);

// A spawner's further writes into the effect it made, run only when a slot
// came back: AfterSpawn(Spawn(args), [&](EffectRecord& e) { e.fvals[6] = 80; }).
// Returns the slot (or -1) it was given.
template <typename Write>
int AfterSpawn(int slot, Write write) {
  if (EffectRecord* effect = EffectPtr(slot)) write(*effect);
  return slot;
}

// The hit rule of the slot's effect from its type and fields.
void SetEffectHitRule(int slot);
// Frees every effect (not while event 405 runs).
void ClearAllEffects();
int CountEffectsOfType(int type);
// The lowest slot of the type (and owner), or NO_EFFECT.
int FindEffectOfType(int type);
int FindEffectOfTypeAndOwner(int type, int owner);
// Ends the lowest effect of the type at the end of its next step; false
// when there is none.
bool KillEffectOfType(int type);
// An emote icon (type 20) over an entity (mode 0) or over the first effect
// of a type (mode 1); the slot, or -1 when none was made.
int SpawnEmoteIcon(double x, double y, int mode, int target, int dx, int dy, int icon, int duration);
// Whether the effect's screen point lies on screen by the factors.
bool IsEffectOnScreen(const EffectRecord& effect, int kx, int ky);
// The burst of a scripted bullet destroyed (life exactly -128); nothing for
// any other effect.
void SpawnKillBurst(int slot, bool flash);
// On room entry the frame counter restarts at 0: the effects kept over the
// change count as made before it.
void RewindEffectSpawnFrames();

void DrawEffectLayer(int layer);

// A row of count beam pieces from world (x, y), step pixels apart along the
// heading, drawn additively in the style's cell of the large effect sheet.
// Pieces before firstPiece are skipped but still advance. A style-0 beam
// with power above 0 and no jitter places an invisible hit box on every
// drawn piece from the third on that is on screen, each call anew.
void DrawBeam(double x, double y, int step, int count, int alpha, double scale, int colour, double heading,
              int style, int jitter, int firstPiece, int owner, int power);

// ---- heading and area helpers ----
// Side 1 reaches the entities 4..98, side 0 every slot, any other side the
// player slots. Power -4 stuns; power above 0 raises the slow-motion factor
// of those within the radius, most at the centre.
void ApplyAreaSlow(int x, int y, int side, double power, double radius);
// The player slots within halfWidth of column x (any height) get the
// status; in the shooting stage enemy effects in the band are braked too.
void ApplyColumnStatus(int x, int status, int halfWidth, int frames);
// Whether the effect's heading points at the entity within the tolerance
// (the difference of the two directions, not wrapped).
bool IsEffectAimedAtEntity(int effect, int tolerance, int entity);
// Turn the heading by degrees toward the heroine or an entity; true when
// the turn goes the other way than the effect's last turn (turnSide).
bool TurnEffectTowardPlayer(int effect, int degrees);
bool TurnEffectTowardEntity(int effect, int degrees, int entity);

// ---- the companion ----
// Her beam pieces so far (strength by the count); only the world reset
// clears it.
extern std::int32_t companionBeamCounter;
// The glow pulse of her charge rings in the last drawn frame (the heroine's
// gauge reads it).
extern int companionGlow;
// The companion's running values back to 0 (world reset).
void ResetEffectState();
// One call of her behaviour (slot i, type 11): where she floats, her shots,
// her charged release, then her cast.
void UpdateCompanion(int slot);
// The cast part of a call of hers (the companion c, owned by o): the cast
// timeline, its spells, light and glow; aimAngle is her aim angle of this
// call (the strike and the blast take it).
void UpdateCompanionCast(EffectRecord& c, EntityRecord& o, double aimAngle);
