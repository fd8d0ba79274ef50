// Effects: the effect table, its spawn and lookup functions and its renderer.
#pragma once

#include <cstddef>
#include <cstdint>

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
// 0..2999, EffectPtr gives null there.
const EffectRecord& EffectView(int slot);
EffectRecord* EffectPtr(int slot);

void DrawEffectLayer(int layer);
int FindEffectOfType(int type);
int SpawnEmoteIcon(double x, double y, int mode, int target, int dx, int dy, int icon, int duration);
// The slot of the new effect, or -1 when none was made.
int SpawnEffect(double strength, int owner, int side, double x, double y, double size, double speed, double angle,
                int life, int type, int visual, int layer, int paramA, int pattern, int paramC, int paramD,
                int paramE);
