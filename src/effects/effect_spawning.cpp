// Spawning effects, their hit rules and the small table services: clear,
// count, find, kill and the emote icon.
#include <cstring>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "resources/area_map.h"
#include "world/world.h"

namespace {

// The strength of an owned effect follows its owner: one row per owner type
// (and form or state), applied in this order, each to the last result.
struct OwnerStrengthRow {
  // Compared with the owner's typeCode; a row counts only when this matches and applies answers
  // true for the owner and its slot.
  int type;
  bool (*applies)(const EntityRecord& owner, int ownerSlot);
  // d is the value of GetDifficulty(), so a factor that subtracts a multiple of d weakens the
  // effect as d rises.
  double (*factor)(const EntityRecord& owner, int d);
};

bool Always(const EntityRecord&, int) { return true; }
bool EnemySlot(const EntityRecord&, int slot) { return slot >= 4; }
bool Variant1(const EntityRecord& o, int) { return o.id == 1; }
bool Variant5(const EntityRecord& o, int) { return o.id == 5; }
bool EnemySlotVariant1(const EntityRecord& o, int slot) { return slot >= 4 && o.id == 1; }
bool Mode99To200(const EntityRecord& o, int) { return o.mode >= 99 && o.mode <= 200; }

// The two 1037 rows stack: at mode 150 and d = 2 the first gives 0.4675 (mode is below 500) and
// the second 0.86, so a strength of 100 ends near 40.2.
const OwnerStrengthRow kOwnerStrength[] = {
    {1022, Variant5, [](const EntityRecord&, int) { return 1.25; }},
    {1011, EnemySlot, [](const EntityRecord&, int) { return 0.8; }},
    {1043, EnemySlot, [](const EntityRecord&, int d) { return (0.7 - 0.022 * d) * 0.2; }},
    {1037, Always, [](const EntityRecord& o, int) { return o.mode >= 500 ? 0.61 : 0.4675; }},
    {1037, Mode99To200, [](const EntityRecord&, int d) { return 0.88 - 0.01 * d; }},
    {1035, EnemySlotVariant1, [](const EntityRecord&, int) { return 0.8; }},
    {1036, EnemySlotVariant1, [](const EntityRecord&, int) { return 0.66; }},
    {1013, EnemySlot, [](const EntityRecord&, int d) { return 0.85 - 0.036 * d; }},
    {1032, Always, [](const EntityRecord&, int d) { return 0.98 - 0.043 * d; }},
    {1033, Variant1, [](const EntityRecord&, int) { return 0.45; }},
};

double ScaleStrengthByOwner(double strength, int ownerSlot) {
  const EntityRecord& owner = EntityView(ownerSlot);
  const int d = GetDifficulty();
  // No break after a match, since a later row for the same type may apply as well. An owner
  // without a matching row leaves the strength unchanged.
  for (const OwnerStrengthRow& row : kOwnerStrength) {
    if (owner.typeCode == row.type && row.applies(owner, ownerSlot)) strength *= row.factor(owner, d);
  }
  return strength;
}

// The heroine's hammer and sword boxes strike by attack kind.
int HitRuleOfAttackKind(int kind) {
  static const struct { int kind, rule; } kRules[] = {
      {0, 5}, {1, 6}, {2, 3}, {3, 4}, {6, 10}, {7, -7}, {8, 7}, {10, -2}, {11, -7}, {13, -2}, {15, 3}, {16, -3}};
  for (const auto& row : kRules) {
    if (row.kind == kind) return row.rule;
  }
  return 999;
}

// Reads type, pattern, paramA and fvals[4] from the record, so these must be filled in before the
// call; 999 is the answer for types, and for attack kinds of type 10, that have no entry.
int HitRuleOf(const EffectRecord& e) {
  switch (e.type) {
    case 3:
    case 103:
      return -10;
    case 10:
      return HitRuleOfAttackKind(e.pattern);
    case 13:
      return -1000;
    case 16:
      // A running stgTime wins over the record's own fields. SpawnEffect takes no fvals, so a
      // caller that writes fvals[4] after the spawn must call SetEffectHitRule for the rule to
      // follow.
      if (stgTime > 0) return -1;
      return (e.fvals[4] == 1.0 && e.paramA == 4) ? -5 : -1002;
    case 27:
      return 1;
    case 37:
    case 39:
    case 42:
    case 44:
    case 45:
    case 46:
    case 48:
      return -1;
    case 43:
      return 0;
    case 65:
      return -1001;
    default:
      return 999;
  }
}

}  // namespace

const EntityRecord& OwnerView(const EffectRecord& effect) { return EntityView(effect.owner); }

// Returns the slot filled, or -1 when the world is frozen or no slot is free; the table is
// untouched in both cases.
int SpawnEffect(double strength, int owner, int side, double x, double y, double size, double speed, double angle,
                int life, int type, int visual, int layer, int paramA, int pattern, int paramC, int paramD,
                int paramE) {
  if (IsWorldFrozen()) return -1;
  // Must precede the scaling: an owner of 120 becomes 4, and it is entity 4 whose type, id and
  // mode then choose the strength rows.
  if (owner > 98) owner = 4;
  if (owner > 0) strength = ScaleStrengthByOwner(strength, owner);
  const int slot = FindFreeEffectSlot();
  if (slot == NO_EFFECT) return -1;
  if (EntityView(owner).typeCode == 1043 && currentArea == 7) layer = 4;

  EffectRecord& e = effectTable[slot];
  // Freeing a slot may clear no more than its type, so the whole record is reset here to keep the
  // last effect's fvals and other fields out of the new one.
  e = EffectRecord{};
  e.delay = 0;
  // DrawEffectLayer skips records with spawnFrame >= frame. At frame 100 a side -1 effect gets 99
  // and can be drawn at once, while other sides get 100 and wait for the next frame.
  e.spawnFrame = side == -1 ? frame - 1 : frame;
  e.owner = owner;
  e.side = side;
  e.x = x;
  e.y = y;
  e.type = type;
  e.sizeY = -10000;
  e.visual = visual;
  e.speed = speed;
  e.angle = angle;
  e.hitRule = 0;
  e.strength = strength;
  e.hitWidth = 1;
  e.hitHeight = 1;
  e.size = size;
  e.age = 0;
  e.target = -1;
  e.life = life;
  e.layer = layer;
  e.paramA = paramA;
  e.pattern = pattern;
  e.paramC = paramC;
  e.paramD = paramD;
  e.paramE = paramE;
  e.turnSide = 0;
  // Has to follow the writes of type and side, which NoteEffectTaken reads back to set the slot's
  // index bits.
  NoteEffectTaken(slot);
  SetEffectHitRule(slot);
  return slot;
}

int Spawn(const EffectArgs& a) {
  return SpawnEffect(a.strength, a.owner, a.side, a.x, a.y, a.size, a.speed, a.angle, a.life, a.type, a.visual,
                     a.layer, a.paramA, a.pattern, a.paramC, a.paramD, a.paramE);
}

// speedDraw counts hundredths above a base of 3: a draw of 250 gives a speed of 5.5. Fields not
// set here, such as type and visual, are left for the caller.
EffectArgs PieceFrom(const EffectRecord& from, int angle, int speedDraw) {
  EffectArgs a;
  a.owner = from.owner;
  a.x = from.x;
  a.y = from.y;
  a.angle = angle;
  a.speed = speedDraw * 0.01 + 3.0;
  a.layer = 2;
  return a;
}

void SetEffectHitRule(int slot) {
  if (EffectRecord* e = EffectPtr(slot)) e->hitRule = HitRuleOf(*e);
}

void ClearAllEffects() {
  if (eventId == 405) return;
  for (int i = 0; i < NO_EFFECT; ++i) effectTable[i].type = 0;
  // The loop writes types without NoteEffectFreed, so the index is dropped as a whole and rebuilt
  // at its next use; otherwise the emptied slots would not be found as free.
  InvalidateEffectSlotIndex();
}

namespace {

// Each effect of the type in slot order until act answers true; the slot it
// stopped at, or NO_EFFECT. A live type is met only in the slots the index
// holds live; a type of 0 or less is a free slot's, which takes the whole walk.
template <typename Act>
int ForEachEffectOfType(int type, Act act) {
  if (type <= 0) {
    for (int i = 0; i < NO_EFFECT; ++i) {
      if (effectTable[i].type == type && act(i)) return i;
    }
    return NO_EFFECT;
  }
  // The type test comes first, so act runs only on matching effects and may count or compare
  // without testing the type again.
  return FindLiveEffect([&](int i, const EffectRecord& e) { return e.type == type && act(i); });
}

}  // namespace

int CountEffectsOfType(int type) {
  int count = 0;
  ForEachEffectOfType(type, [&](int) {
    count += 1;
    return false;
  });
  return count;
}

int FindEffectOfType(int type) {
  return ForEachEffectOfType(type, [](int) { return true; });
}

int FindEffectOfTypeAndOwner(int type, int owner) {
  return ForEachEffectOfType(type, [owner](int i) { return effectTable[i].owner == owner; });
}

// Ends only the lowest matching slot. Life drops to 0 but the type stays, so the slot remains
// taken until other code frees it. With no match, EffectPtr turns NO_EFFECT into null.
bool KillEffectOfType(int type) {
  EffectRecord* e = EffectPtr(FindEffectOfType(type));
  if (e == nullptr) return false;
  e->life = 0;
  return true;
}

// In mode 1 target is an effect type, resolved to the lowest slot holding it; in other modes it is
// stored as given.
int SpawnEmoteIcon(double x, double y, int mode, int target, int dx, int dy, int icon, int duration) {
  if (target < 0) return -1;
  const int resolved = mode == 1 ? FindEffectOfType(target) : target;
  // No effect of the type (no companion out): no balloon rather than one
  // hanging on "none".
  if (resolved == NO_EFFECT) return -1;
  EffectArgs a;
  a.x = x;
  a.y = y;
  a.size = 2.5;
  a.life = 1;
  a.type = 20;
  a.visual = 15;
  a.layer = 4;
  a.paramA = mode;
  a.pattern = resolved;
  a.paramC = dx;
  a.paramD = dy;
  a.paramE = icon;
  return AfterSpawn(Spawn(a), [&](EffectRecord& e) { e.fvals[6] = duration; });
}

bool IsEffectOnScreen(const EffectRecord& e, int kx, int ky) {
  return IsOnScreen(kx, ky, TruncToInt(e.x + camX), TruncToInt(e.y + camY));
}

// A spawnFrame of -1 passes the renderer's test from frame 0 on. If the frame counter restarted at
// 0, an effect stamped 5000 would otherwise stay undrawn until the counter passed 5000.
void RewindEffectSpawnFrames() {
  FindLiveEffect([](int, EffectRecord& e) {
    e.spawnFrame = -1;
    return false;
  });
}
