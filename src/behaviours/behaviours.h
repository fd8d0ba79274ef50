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
void RegisterBoss1012();
void RegisterBoss1016();
void RegisterWalkingEnemies();
void RegisterFlyingEnemies();
void RegisterShootersAndTraps();
void RegisterAllyTownsfolkProps();
void RegisterScriptlessBosses();
void RegisterBoss1009();
void RegisterBoss1014();

// ---- hopping enemies ----
void UpdateEnemy1096(int slot);  // types 1001, 1096, 1111
void UpdateEnemy1098(int slot);
void UpdateEnemy1103(int slot);  // types 1103, 1105
void UpdateEnemy1102(int slot);
void UpdateEnemy1145(int slot);

// ---- arena enemies ----
void UpdateEnemy1110(int slot);  // types 1110, 1117, 1118, 1119, 1120, 1147

// ---- boss 1012 ----
void UpdateBoss1012(int slot);

// ---- boss 1016 ----
void UpdateBoss1016(int slot);

// ---- walking and leaping enemies ----
void UpdateEnemy1104(int slot);
void UpdateEnemy1107(int slot);
void UpdateEnemy1130(int slot);
void UpdateEnemy1138(int slot);
void UpdateEnemy1141(int slot);

// ---- flying enemies ----
void UpdateEnemy1099(int slot);
void UpdateEnemy1146(int slot);
void UpdateEnemy1108(int slot);
void UpdateEnemy1106(int slot);
void UpdateEnemy1101(int slot);

// ---- shooters and the wall trap ----
void UpdateEnemy1097(int slot);
void UpdateEnemy1112(int slot);
void UpdateEnemy1116(int slot);

// ---- ally, townsfolk and props ----
void UpdateAlly1046(int slot);
void UpdateNpc1028(int slot);
void UpdateProp1017(int slot);  // types 1017, 1124

// ---- bosses without an attack script ----
void UpdateBoss1013(int slot);
void UpdateBoss1020(int slot);
void UpdateBoss1038(int slot);
void UpdateBoss1043(int slot);

// ---- the shooting stage's wave script ----
// Spawns the type at the view point (fx, fy) (fractions of the view, (0, 0)
// its top left, (1, 1) its bottom right) from slot 4 up, active at once: a
// negative variant makes a stage boss (friendly 0, boss 2), any other is its
// id. The slot, or -1 when the table is full (nothing spawned).
int SpawnWaveEntity(int type, double fx, double fy, int variant);
// One call per advance of the stage timeline, t its new value: the waves,
// the closing talks, the stage boss and its battle, the hold at 10000 and the
// closing sequence to area 0. Nothing at all while a boss battle runs.
void RunWaveStageScript(int t);

// ---- bosses 1009 and 1014 ----
void UpdateBoss1009(int slot);
void UpdateBoss1014(int slot);
