// The idle life of townsfolk and other wandering entities: pauses, walks,
// hop runs and turn tiles, decided at random on a per-slot rhythm, and the
// random looks a far walker comes back with.
#include <cstdint>
#include <initializer_list>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entities/entity_driver.h"
#include "entities/motion_operations.h"
#include "events/events.h"
#include "resources/npc_looks.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

// aiValues of a wandering entity.
constexpr int kIdleClock = 6;
constexpr int kPause = 7;
constexpr int kWalk = 8;      // positive: walking; negative: hopping
constexpr int kDecision = 9;

bool InTown() { return saveRecord.town > 0; }

bool IsAnyType(int type, std::initializer_list<int> types) {
  for (int t : types) {
    if (t == type) return true;
  }
  return false;
}

// More than 1408 pixels across from the heroine.
bool IsFarFromHeroine(const EntityRecord& e) {
  const int dx = TruncToInt(e.x - entityTable[HEROINE_SLOT].x);
  return dx > 1408 || dx < -1408;
}

// The decision: maybe turn, a new wait, then what to do next.
void DecideNextMove(int slot, EntityRecord& e) {
  const int turn = RandomInt(0, 1);
  if (turn == 1) TurnAround(slot);
  const int wait = RandomInt(0, 40);
  e.aiValues[kDecision] = 100 - wait;
  if (e.typeCode == 1011) return;
  int g = RandomInt(0, 12);
  if (!InTown()) g = 2;  // outside the town only pauses
  if (g == 1 && e.talkEventId <= 0) {
    e.aiValues[kWalk] = RandomInt(1000, 1400);  // a long walk
  } else if (g == 12 && e.typeCode != 1025) {
    const int hops = RandomInt(25, 100);
    e.aiValues[kWalk] = -hops;
  } else if (g >= 7) {
    e.aiValues[kWalk] = RandomInt(25, 250);
  } else {
    const int pause = RandomInt(0, 4);
    if (pause == 0) {
      const int length = RandomInt(300, 650);
      e.aiValues[kPause] = length;
      if (IsAnyType(e.typeCode, {1009, 1015})) e.aiValues[kPause] = 50;
      if (IsAnyType(e.typeCode, {1, 1029})) e.aiValues[kPause] = 45;
    }
  }
}

void StepPause(EntityRecord& e) {
  e.aiValues[kPause] -= 1;
  if (e.atkF <= 0) {
    e.aFrame = 0;
    e.atkF = IsAnyType(e.typeCode, {1023, 1024}) ? 201 : 101;
    const int pose = RandomInt(0, 1);
    if (pose == 1) {
      if (e.typeCode == 1021) e.atkF = 201;
      if (e.typeCode == 1022) e.atkF = 501;
      if (e.typeCode == 1030) e.atkF = 301;
      if (IsAnyType(e.typeCode, {1029, 1})) {
        e.atkF = 1;
        e.aiValues[kPause] -= 16;
      }
    }
  }
  e.aiValues[kDecision] = -100;
  if (e.aiValues[kPause] <= 0) {
    e.aFrame = 0;
    e.atkF = 0;
  }
}

// A walk ends at 0, and a long one already at 260, where a far walker
// turns back as somebody else.
void StepWalk(int slot, EntityRecord& e) {
  e.aiValues[kWalk] -= 1;
  e.aiValues[kDecision] = 150;
  const double left = e.aiValues[kWalk];
  if (left != 0 && left != 260) return;
  if (IsFarFromHeroine(e)) {
    FacePlayer(slot);
    if (left == 260) RandomizeNpcLook(slot);
  }
  e.aiValues[kWalk] = 0;
}

void StepHops(int slot, EntityRecord& e) {
  e.aiValues[kWalk] += 1;
  e.aiValues[kDecision] = 150;
  if (ModInt(TruncToInt(-e.aiValues[kWalk]), 10) == 0 && e.air <= 1) StartJump(slot, 10);
  if (e.aiValues[kWalk] != 0 || !IsFarFromHeroine(e)) return;
  FacePlayer(slot);
  const int newLook = RandomInt(0, 8);
  if (newLook == 4) RandomizeNpcLook(slot);
}

// The turn tiles under the entity. The column is x / 64 truncated, so -63..-1
// read column 0.
void FollowTurnTile(EntityRecord& e) {
  const int code = GetEventCell(TruncToInt(e.x / 64), TruncToInt(e.y / 64));
  if (code == 195) e.facing = 1;
  if (code == 196) e.facing = 0;
}

void StepIdle(int slot, EntityRecord& e) {
  e.aiValues[kDecision] += 1;
  e.aiValues[kIdleClock] += 1;
  const EntityRecord& heroine = entityTable[HEROINE_SLOT];
  if (eventId == 120) {
    const std::int64_t dx =
        static_cast<std::int64_t>(TruncToInt(heroine.x)) - static_cast<std::int64_t>(TruncToInt(e.x));
    if (dx < 800 && dx > -800) e.x += e.x > heroine.x ? 64 : -64;
  }
  if (ModInt(TruncToInt(e.aiValues[kIdleClock]), 600) == 0) {
    const int chance = RandomInt(0, 6);
    if (chance == 3) {
      const int icon = RandomInt(0, 5);
      SpawnEmoteIcon(0, 0, 0, slot, 0, -90, icon, 0);
    }
  }
  if (e.aiValues[kDecision] < 100) {
    const int growth = RandomInt(0, 6);
    e.aiValues[kDecision] += growth + slot;
  }
  if (e.aiValues[kDecision] > 130 && e.aiValues[kDecision] < 200) {
    if (e.typeCode == 1025) {
      if (e.air <= 1) StartJump(slot, 14);
    } else {
      AddForwardVelocity(slot, 0.7);
    }
  }
  int threshold = ModInt(slot * 47, 271) + 394;
  if (!InTown()) {
    e.layer = 3;
    threshold = TruncToInt(0.6 * threshold);
  }
  if (e.aiValues[kDecision] > threshold) DecideNextMove(slot, e);
  if (e.aiValues[kPause] > 0) StepPause(e);
  if (e.aiValues[kWalk] > 0) {
    StepWalk(slot, e);
  } else if (e.aiValues[kWalk] < 0) {
    StepHops(slot, e);
  }
  FollowTurnTile(e);
}

}  // namespace

void UpdateTownsfolkIdle(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  EntityRecord& e = *entity;
  if (GetEventFlag(415) > 0 || eventId == 419 || eventId == 139 || e.typeCode == talkPartnerType ||
      (e.typeCode == 1046 && eventId > 0) || e.noIdle != 0) {
    return;
  }
  if (!IsAnyType(e.typeCode, {1039, 1128, 1017})) StepIdle(slot, e);
  // In a boss battle everyone walks away from the middle of the screen.
  if (bossBattle > 0 && FrameDivisibleBy(10)) {
    e.aiValues[kWalk] = 1000;
    FaceScreenCentre(slot);
    TurnAround(slot);
  }
}

void RandomizeNpcLook(int slot) {
  if (slot < 0 || slot >= NPC_LOOK_SLOTS) return;
  NpcLook& look = npcLooks[slot];
  look.eyeColour = RandomInt(0, 9);
  look.hairColour = RandomInt(0, 9);
  look.cloth = RandomInt(0, 2);
  look.clothColour = RandomInt(0, 9);
  look.hatColour = RandomInt(0, 9);
  look.mouth = RandomInt(0, 2);
  look.hat = RandomInt(-1, 6);
  look.hair = RandomInt(0, 5);
  look.eye = RandomInt(0, 3);
  look.glasses = -1;
  if (RandomInt(0, 10) == 10) look.glasses = RandomInt(0, 9);
  look.bag = -1;
  if (RandomInt(0, 9) == 8) look.bag = RandomInt(0, 9);
}
