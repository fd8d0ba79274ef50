// The effect update: once per logic sub-step, every effect that may run this
// frame gets its steps (the hit rule, its age, its type's step, the shared
// motion and death).
#include "core/frame_dispatcher.h"
#include "core/timeline.h"
#include "devtools/devtools.h"
#include "effect_behaviours/effect_behaviours.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "kit/kit.h"

namespace {

// While the world is frozen only the damage numbers of type 5 run, and only
// during the game-over sequence.
bool RunsThisFrame(const EffectRecord& e, bool frozen) {
  return !frozen || (e.type == 5 && gameOverTimer > 0);
}

}  // namespace

// Fast objects get more steps per frame rather than longer moves, so their
// terrain contacts stay per step.
int CountEffectStepsThisFrame(const EffectRecord& e) {
  const int f = frame;
  const int ownerType = EntityView(e.owner).typeCode;
  const bool playerOwned = e.owner < 4;
  int n = 1;
  if (e.type == 3 && playerOwned && e.fvals[4] <= 0) {
    if (HasBombExp(7) && PosMod(f, 4) == 0) n += 1;
    if (HasBombExp(50) && PosMod(f, 2) == 1) n += 1;
    if (HasBombExp(275)) n += 1;
  }
  if (e.type == 3 && ownerType == 1009 && PosMod(f, 2) == 1) n += 1;
  if (e.type == 79 || e.type == 80) n += 1;
  if (e.type == 104 && PosMod(f, 2) == 0) n += 1;
  if (e.type == 93 && e.pattern == 445) n += 1;
  if ((e.type == 13 || e.type == 16) && playerOwned && PosMod(f, 3) != 1) n += 1;
  if (e.type == 66 || e.type == 89) n += PosMod(f, 2) == 1 ? 2 : 1;
  if (e.owner >= 4 && brTime < 0 && PosMod(f, 3) == 0) n += 1;
  return n;
}

namespace {

// One update step; false when it was skipped.
bool RunStep(int slot) {
  EffectRecord& e = effectTable[slot];
  if (e.type <= 0) return false;
  SetEffectHitRule(slot);
  if (e.spawnFrame >= frame && gameOverTimer <= 0) return false;
  e.age += 1;
  EffectStep step;
  if (EffectTypeStep typeStep = FindEffectTypeStep(e.type)) typeStep(slot, step);
  MoveEffect(slot, step);
  RetireEffectIfDead(slot, step);
  return true;
}

}  // namespace

int effectStepsRun = 0;
unsigned int effectPassNumber = 0;

void UpdateEffects() {
  RegisterEffectBehaviours();
  CheckEffectSlotIndex();
  effectPassNumber += 1;
  int stepsRun = 0;
  FindLiveEffect([&stepsRun](int slot, EffectRecord& e) {
    if (!RunsThisFrame(e, IsWorldFrozen())) return false;
    if (e.delay < 0) {
      e.delay += 1;
    } else if (e.delay > 0) {
      e.delay -= 1;
      return false;
    }
    const int n = CountEffectStepsThisFrame(e);
    for (int k = 0; k < n; ++k) stepsRun += RunStep(slot) ? 1 : 0;
    // A step may turn its own effect into a player-side attack (a blast
    // after its rise, a shot after its delay).
    if (e.type > 0 && e.side == 1) NotePlayerSideEffect(slot);
    return false;
  });
  effectStepsRun = stepsRun;
  // The update's own zoom request is dropped; an effect that caps the zoom
  // asks in its own step.
  DiscardZoomRequest(roomTime, 1.0, 90);
  CheckEffectSlotIndex();
  if (debugDraw) DrawFormattedText(5, 425, MakeColourValue(255, 255, 0), "EFF COUNT %d", stepsRun);
}
