// The behaviour dispatch: per type code the contact damage written before
// the call and the behaviour, which the families register.
#include <algorithm>
#include <cstdio>

#include "behaviours/behaviour_idioms.h"
#include "behaviours/behaviours.h"
#include "core/math_random.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"

namespace {

// The contact damage of a type: fixed, or by a rule on the entity.
using DamageRule = int (*)(const EntityRecord& e);
// GetContactDamage returns false for this value and leaves its output alone. A fixed damage of 0
// is different: it counts as a real value and is written.
constexpr int kNotWritten = -1;  // the heroine keeps her own


// The table fixes type, damage and rule; fn is null in every row until RegisterBehaviour fills it,
// so a row can supply contact damage without having a behaviour.
struct BehaviourRow {
  int type;
  int damage;       // used when rule is null
  DamageRule rule;
  BehaviourFn fn;   // registered by the type's family
};

// Sorted by type.
BehaviourRow rows[] = {
    {1, kNotWritten, nullptr, nullptr},
    {1001, 7, nullptr, nullptr},
    {1009, 9, nullptr, nullptr},
    {1012, 11, nullptr, nullptr},
    {1013, 0, [](const EntityRecord& e) { return ById(7, e.id, 18); }, nullptr},
    {1014, 17, nullptr, nullptr},
    {1016, 23, nullptr, nullptr},
    {1017, 0, nullptr, nullptr},
    {1020, 23, nullptr, nullptr},
    {1028, 0, nullptr, nullptr},
    {1038, 123, nullptr, nullptr},
    {1043, 18, nullptr, nullptr},
    {1046, 0, nullptr, nullptr},
    {1096, 0, [](const EntityRecord& e) { return TruncToInt(4.8 * e.id + 5); }, nullptr},
    {1097, 0, [](const EntityRecord& e) { return ById(10, e.id, 7); }, nullptr},
    {1098, 0, [](const EntityRecord& e) { return ById(13, e.id, 9); }, nullptr},
    {1099, 9, nullptr, nullptr},
    {1101, 12, nullptr, nullptr},
    {1102, 12, nullptr, nullptr},
    {1103, 8, nullptr, nullptr},
    {1104, 8, nullptr, nullptr},
    {1105, 11, nullptr, nullptr},
    {1106, 12, nullptr, nullptr},
    {1107, 18, nullptr, nullptr},
    {1108, 14, nullptr, nullptr},
    {1110, 16, nullptr, nullptr},
    {1111, 13, nullptr, nullptr},
    {1112, 18, nullptr, nullptr},
    {1116, 0, [](const EntityRecord&) { const int d = GetDifficulty(); return d * d * d + 50; }, nullptr},
    {1117, 10, nullptr, nullptr},
    {1118, 10, nullptr, nullptr},
    {1119, 19, nullptr, nullptr},
    {1120, 10, nullptr, nullptr},
    {1124, 0, nullptr, nullptr},
    {1130, 11, nullptr, nullptr},
    {1138, 20, nullptr, nullptr},
    {1141, 110, nullptr, nullptr},
    {1145, 0, [](const EntityRecord&) { return bossBattle > 0 ? 44 : 8; }, nullptr},
    {1146, 0,
     [](const EntityRecord& e) { return e.id == 0 ? TruncToInt(3.33 * CountNpcsInTown() + 7) : ById(25, e.id, 7); },
     nullptr},
    {1147, 24, nullptr, nullptr},
};

int refusedRows = 0;

// The binary search relies on the rows being sorted; a row out of order could hide others.
// lower_bound returns the first row not below the type, so equality is still tested: 1002 lands on
// 1009 and gives null.
BehaviourRow* FindRow(int type) {
  BehaviourRow* end = rows + sizeof rows / sizeof rows[0];
  BehaviourRow* at = std::lower_bound(rows, end, type, [](const BehaviourRow& r, int t) { return r.type < t; });
  return at != end && at->type == type ? at : nullptr;
}

// Returns false so that a caller can return the refusal directly; the count feeds the result of
// RegisterBehaviours.
bool Refuse(const char* what, int type) {
  std::fprintf(stderr, "behaviours: %s %d refused\n", what, type);
  refusedRows += 1;
  return false;
}

}  // namespace

bool RegisterBehaviour(int type, BehaviourFn fn) {
  BehaviourRow* row = FindRow(type);
  // A null function is refused as well, so a null fn in a row can only mean that nothing is
  // registered yet.
  if (row == nullptr || fn == nullptr) return Refuse("type without a row", type);
  if (row->fn != nullptr) return Refuse("type twice", type);
  row->fn = fn;
  return true;
}

BehaviourFn FindBehaviour(int type) {
  const BehaviourRow* row = FindRow(type);
  return row != nullptr ? row->fn : nullptr;
}

bool HasBehaviourRow(int type) { return FindRow(type) != nullptr; }

// A rule wins over the fixed number, which is why rows with a rule carry a 0. Type 1013 with id 2
// gives 7 x 2 + 18 = 32. When the result is false, damage keeps its old value.
bool GetContactDamage(const EntityRecord& e, int& damage) {
  const BehaviourRow* row = FindRow(e.typeCode);
  if (row == nullptr || (row->rule == nullptr && row->damage == kNotWritten)) return false;
  damage = row->rule != nullptr ? row->rule(e) : row->damage;
  return true;
}

int RegisterBehaviours() {
  static bool done = false;
  if (done) return 0;
  // Set before the families run, so a call made during registration returns 0 instead of starting
  // the list again.
  done = true;
  // The counter also includes refusals from direct RegisterBehaviour calls, so only the difference
  // belongs to this run.
  const int before = refusedRows;
  RegisterBehaviourFamilies();
  return refusedRows - before;
}

void RunBehaviourStep(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  RegisterBehaviours();
  // Shared by all entities and put back before each behaviour, so a unit changed by one does not
  // carry over to the next.
  sizeUnit = 3.0;
  if (const BehaviourRow* row = FindRow(entity->typeCode)) {
    // Written into the entity on every step, so a behaviour that wants another attackPower has to
    // set it again in its own step.
    GetContactDamage(*entity, entity->attackPower);
    // The clocks advance after this call: a behaviour that sets time to 101 reads 102 at its next
    // step.
    if (row->fn != nullptr) row->fn(slot);
  }
  // Also after a behaviour that removed its entity (typeCode 0).
  entity->time += 1;
  entity->aliveFrames += 1;
}

// True means the effect was found at the time of the call, even when this same call has just ended
// its life.
bool HasCompanionEffect(int ownerSlot, int remove) {
  EffectRecord* companion = EffectPtr(FindEffectOfTypeAndOwner(EFFECT_COMPANION, ownerSlot));
  if (companion == nullptr) return false;
  if (remove != 0) companion->life = 0;
  return true;
}
