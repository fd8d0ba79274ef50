// The dispatch of effect steps by type, filled by the families' rows.
#include <cstdio>

#include "effect_behaviours/effect_behaviours.h"

namespace {
// Indexed directly by type, so entry 0 stays null; null marks a type without a step.
EffectTypeStep typeSteps[EFFECT_TYPES] = {};
int refusedRows = 0;
}  // namespace

bool RefuseBehaviourRow(const char* what, int id, int where) {
  std::fprintf(stderr, "effect behaviours: %s %d (%d) refused\n", what, id, where);
  // Pattern registration refuses its rows through here too, so the count covers both tables.
  refusedRows += 1;
  return false;
}

bool RegisterEffectType(int type, EffectTypeStep fn) {
  if (type < 1 || type >= EFFECT_TYPES || fn == nullptr) return RefuseBehaviourRow("type out of range", type, 0);
  if (typeSteps[type] != nullptr) return RefuseBehaviourRow("type twice", type, 0);
  typeSteps[type] = fn;
  return true;
}

EffectTypeStep FindEffectTypeStep(int type) {
  return type >= 1 && type < EFFECT_TYPES ? typeSteps[type] : nullptr;
}

int RegisterEffectBehaviours() {
  static bool done = false;
  // UpdateEffects calls this every pass; without the guard each later pass would have its rows
  // refused as duplicates.
  if (done) return 0;
  done = true;
  // Subtracted below, so refusals from before the list ran are left out.
  const int before = refusedRows;
  RegisterEffectFamilies();
  return refusedRows - before;
}
