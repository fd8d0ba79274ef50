// Progress predicates over the saved game.
#include "entities/entities.h"
#include "events/events.h"
#include "resources/save_files.h"

bool HasMeleeExp(int n) { return saveRecord.hexp[0] >= n; }
bool HasMagicExp(int n) { return saveRecord.hexp[1] >= n; }
bool HasBombExp(int n) { return saveRecord.hexp[2] >= n; }

// A boss fight's own event counts as not done until the fight is over.
int GetSettledEventFlag(int id) {
  if (bossBattle > 0 && id == battleEventId) return 0;
  return GetEventFlag(id);
}

int CountMagicTypes(int type) {
  // Event 415 takes the magic away while its stored flag is exactly 1.
  if (GetEventFlag(415) == 1) return 0;
  const bool owned[6] = {GetPlayerMaxMp() > 0,       saveRecord.items[22] > 0, saveRecord.items[14] > 0,
                         saveRecord.items[25] > 0, saveRecord.items[27] > 0, saveRecord.items[35] > 0};
  if (type == -1) {
    int count = 0;
    for (bool has : owned) count += has ? 1 : 0;
    return count;
  }
  return type >= 0 && type <= 5 && owned[type] ? 1 : 0;
}

bool IsEventPhase411() { return GetEventFlag(411) > 0 && GetEventFlag(296) <= 0 && GetEventFlag(412) <= 0; }
