// Enemy and boss behaviours: the per-type behaviour steps the frame driver calls.
#pragma once

// One behaviour step of the entity: the speed unit and the type's contact
// damage are set, the type's behaviour runs (types without one have none),
// and the entity's clocks time and aliveFrames advance by one.
void RunBehaviourStep(int slot);
// Whether an effect of type 11 (the companion) owned by the slot exists;
// with remove set that effect's life ends.
bool HasCompanionEffect(int ownerSlot, int remove);
