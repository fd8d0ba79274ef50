// The entity frame driver and the generic entity step: one frame of the whole
// entity table, and the part of each entity's sub-step every type shares.
#pragma once

// The number of sub-steps the entity gets this frame before hit-stun: the
// haste divisors and the type rules (UpdateEntities then applies hit-stun).
int CountEntitySubSteps(int slot);
// Whether the logic frame counter is a multiple of d (C's remainder).
bool FrameDivisibleBy(int d);
// Whether the saved game holds at least one of the item.
bool ItemOwned(int item);
// The hardest boss-rush variant is running.
bool InBossRushVariant2();
// True while a melee knock-back launches the entity (its behaviour step is
// then skipped).
bool StepMeleeKnockback(int slot);
// In boss rush: the boss's own track, started on its 65th step.
void PlayBossRushTrack(int slot);
// The contact flags of the terrain pass fade by one per step.
void DecayContactFlags(int slot);
// subStep is the index of the sub-step within the frame, 0 for the first.
void StepEntity(int slot, int subStep);

// The stages of StepEntity, in the order it runs them.
void StepEntityTimers(int slot, int subStep);   // stages 1 and 2: timers, drains, healing, items, boost
void StepPlayerGauges(int slot);                // stage 3: jump cut, charge, boost gauge, death zone, ammunition
void StepEntityUpkeep(int slot);                // stage 4: sizes, desperation, cast drain, trail, landing
void StepStatusEffects(int slot);               // stage 5
void StepInvincibility(int slot);               // stage 6
void StepPlayerMaxima(int slot);                // stage 7: actions, companion, stamina, magic, rank
void StepHitPointBars(int slot, int subStep);   // stage 8: hit points, bars and the boss intro
void StepEntityMotion(int slot);                // stages 9 and 10: motion, push-out, friction, gravity
void KeepEntityInView(int slot);                // stage 11
