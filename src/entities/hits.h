// Hits, damage and the player side's attacks: the pieces of hit resolution
// that other code calls besides ResolveHit and ApplyDamage (entities.h).
#pragma once

// The damage an enemy deals to a player slot, after badges, difficulty and
// the scene.
int ScaleDamageTaken(int slot, int damage);
// The floating numbers over a hurt heroine (the colour of the hurt) and over
// a hurt enemy; the first returns the number's effect slot (-1 none).
int ShowPlayerDamageNumber(int slot, int amount, int red, int green, int blue);
void ShowEnemyDamageNumber(int slot, int amount);
// mp + max(1, maxMp x fraction), at most maxMp.
void RestoreMpFraction(int slot, double fraction);
// The last 30 effect hits of an entity, newest first, each visual + 10000 x type.
void RecordHitHistory(int slot, int visual, int type);
int CountHitHistory(int slot, int visual, int type);
void ShiftHitHistory(int slot);
void ClearMeleeKnockback(int slot);

// 1 hits even while invincible, 0 hits only while not invincible, -1 no hit.
int CheckHitRule(int slot, int effect);
bool IsInvincible(int slot);
void PlayBossHitReaction(int victim, bool blocked, int attacker);
// The experience counters of the saved game, with their notifications.
void AddMeleeExp(int amount, int victim);
void AddMagicExp(int amount, int victim);
void AddBombExp(int amount, int victim);
// A slowing field at an effect's position, its owner's; the new slot or -1.
int SpawnSlowFieldAtEffect(int effect);
// The heroine at world (x, y) picks up the money drops she touches.
void CollectMoneyDrops(int x, int y);
void AddMoney(int amount);

// Every fifth money pick-up heals; frames the money counter shows; frames
// of the combo meter's flash after a landed hit.
extern int moneyPickupCount;
extern double enShowTime;
extern int comboHitFlash;
