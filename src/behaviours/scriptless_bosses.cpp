// Bosses without an attack script: they stand in their arena in the boss
// state; what they do besides comes from the generic step, their drawing and
// the event scripts. Two drive a side effect: 1013 fades the white flash of
// its zone, 1043 keeps its aura and its rage statuses by remaining health.
#include <algorithm>

#include "behaviours/behaviour_idioms.h"
#include "behaviours/behaviours.h"
#include "core/frame_dispatcher.h"
#include "entities/entity_services.h"
#include "entities/motion_operations.h"
#include "events/events.h"
#include "world/world.h"

namespace {

// What all four do every step, in any slot: the standard body, the boss
// state, a slightly slowed clock and no armour.
EntityRecord* StandAsBoss(int slot) {
  EntityRecord* e = EntityPtr(slot);
  if (!e) return nullptr;
  SetBodyExtents(slot);
  e->boss = 2;
  e->timeScale = 0.9;
  e->super = 0;
  return e;
}

// A player slot in a pose above lowPose (up to highPose) does not fall.
void HoldPoseInAir(int slot, int lowPose, int highPose) {
  EntityRecord* e = EntityPtr(slot);
  if (e && IsPlayerSlot(slot) && e->atkF > lowPose && e->atkF <= highPose) e->ySpeed = 0;
}

constexpr int kAnyPose = 0x7fffffff;

// Rage by remaining health, held 3 frames at a time without a notice, so a
// status lasts while its condition does.
void HoldRageStatuses(int slot, const EntityRecord& e) {
  const double r = GetHpRatio(slot);
  const bool forced = e.aiValues[9] > 0;
  if (r <= 0.15) SetStatusEffect(0, slot, 39, 3);
  if (r <= 0.3 || forced) SetStatusEffect(0, slot, 40, 3);
  if (r <= 0.5 || forced) {
    SetStatusEffect(0, slot, 27, 3);
  } else if (r <= 0.75) {
    SetStatusEffect(0, slot, 28, 3);
  }
}

}  // namespace

void UpdateBoss1013(int slot) {
  const EntityRecord& seen = EntityView(slot);
  if (atArea == 6 && seen.time > 100) whiteF = std::max(0, whiteF - 25);
  HoldPoseInAir(slot, 200, 500);
  if (EntityRecord* e = StandAsBoss(slot)) e->damageScale = 1.0;
}

void UpdateBoss1020(int slot) {
  HoldPoseInAir(slot, 200, kAnyPose);
  if (EntityRecord* e = StandAsBoss(slot)) e->gravity = 0.75;
}

void UpdateBoss1038(int slot) {
  HoldPoseInAir(slot, 200, kAnyPose);
  if (EntityRecord* e = StandAsBoss(slot)) e->rankGainScale = 0.5;
}

void UpdateBoss1043(int slot) {
  const EntityRecord& seen = EntityView(slot);
  // The aura pauses while it teleports and ends for good with event 404.
  if (Every(frame, 2) && seen.teleportTimer < 10 && GetEventFlag(404) <= 0) SpawnAuraParticles(slot);
  if (slot >= FIRST_SPAWN_SLOT && seen.time > 99) HoldRageStatuses(slot, seen);
  if (EntityRecord* e = StandAsBoss(slot)) e->rankGainScale = 0.99 * companionMode + 0.5;
}

void RegisterScriptlessBosses() {
  RegisterBehaviour(1013, UpdateBoss1013);
  RegisterBehaviour(1020, UpdateBoss1020);
  RegisterBehaviour(1038, UpdateBoss1038);
  RegisterBehaviour(1043, UpdateBoss1043);
}
