// Enemy and boss behaviours: the per-type behaviour steps the frame driver
// calls, their dispatch table, and the words the behaviours are written in.
#pragma once

struct EntityRecord;

// One behaviour step of the entity: the speed unit and the type's contact
// damage are set, the type's behaviour runs (types without one have none),
// and the entity's clocks time and aliveFrames advance by one.
void RunBehaviourStep(int slot);
// Whether an effect of type 11 (the companion) owned by the slot exists;
// with remove set that effect's life ends.
bool HasCompanionEffect(int ownerSlot, int remove);

// ---- the dispatch table ----
// A behaviour advances its entity by one step; it takes the slot.
using BehaviourFn = void (*)(int slot);
// The behaviour of a type of the dispatch table, filled by the families'
// Register functions (called from the one list in behaviour_list.cpp). A type
// without a row, a second behaviour for one type and a null behaviour are
// refused (false, and a line on the standard error).
bool RegisterBehaviour(int type, BehaviourFn fn);
// The registered behaviour of a type, or null.
BehaviourFn FindBehaviour(int type);
// Whether the type has a row: a contact damage and, once registered, a
// behaviour. Types without one are left alone by the dispatch.
bool HasBehaviourRow(int type);
// The contact damage the dispatch writes for the entity's type before its
// behaviour (false for no row and for the heroine, whose damage is her own).
bool GetContactDamage(const EntityRecord& e, int& damage);
// Runs the one list once; returns the number of refused rows (0 when the
// list is sound). Later calls do nothing and return 0.
int RegisterBehaviours();

// The one list of behaviour families and its members.
void RegisterBehaviourFamilies();
void RegisterHoppingEnemies();
void RegisterArenaEnemies();
void RegisterBoss1009();

// ---- hopping enemies ----
void UpdateEnemy1096(int slot);  // types 1001, 1096, 1111
void UpdateEnemy1098(int slot);
void UpdateEnemy1103(int slot);  // types 1103, 1105
void UpdateEnemy1102(int slot);
void UpdateEnemy1145(int slot);

// ---- arena enemies ----
void UpdateEnemy1110(int slot);  // types 1110, 1117, 1118, 1119, 1120, 1147

// ---- boss 1009 ----
void UpdateBoss1009(int slot);
