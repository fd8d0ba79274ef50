// The heroine under player control: her behaviour step and attack timeline,
// the combos and special moves with the stamina that pays for them, the
// companion's cast, portrait cut-ins, the magic choice, the quick item ring
// and the gauges beside her.
#pragma once

#include <cstdint>

// ---- the heroine's behaviour (type 1) ----
void UpdateHeroine(int slot);
// The three pieces of her attack timeline: a hammer box (an attack box of
// lifetime life and hit sub-kind subKind), a break probe in front of her
// (low or high) and the spin probe along the ray of her animation frame.
void SpawnHammerBox(int slot, double strength, double x, double y, int life, int subKind, int visual = -1);
void ProbeBreakableAhead(int slot, bool high);
void ProbeBreakableSpin(int slot);

// ---- combos, special moves and stamina ----
bool HasStamina(int slot, double cost);
// Costs are shares of 100000 stamina points.
void SpendStamina(int slot, double cost);
// A share of the slot's maximum stamina.
void SpendStaminaShare(int slot, double share);
void UpdateSpecialMoves(int slot);
void UpdateCombos(int slot);
void StartCast(int slot);
void StartPortraitCutIn(int slot);
void CountWallKickFeats(int slot);
// An achievement counter of the saved game that rises by one until its cap
// (atCap, each counter's own test), and unlocks the achievement instead.
void CountFeat(std::int32_t& counter, bool atCap, int achievement);

// ---- magic and gauges ----
// Rotation (degrees) and opacity (0..1) of the magic selector ring.
extern double magicRingAngle;
extern double magicRingAlpha;
// Opacity (0..1) of the heroine's small HP and SP gauges.
extern double hpGaugeAlpha;
extern double spGaugeAlpha;
void CycleMagicType(int slot, int step);
void UpdateMagicChange(int slot);
void DrawMagicSelector();
bool CanPayMp(int slot, int cost);
void PayMp(int slot, int cost);
