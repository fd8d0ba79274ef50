// The small entity utilities behaviours, effects and scenes share: homing
// targets, effects out of walls, the start tile, money drops, the defeat
// burst, riding effects, body extents, angles to the heroine and the view.
#pragma once

// Frames during which the generic step neither decays the rank gauge nor
// counts down hpTrailDelay.
extern int rankDecayHold;

// The nearest living enemy on screen to effect e (only those in front of its
// owner with frontOnly above 0); 0 when there is none.
int FindNearestEnemyToEffect(int e, int frontOnly);
// Moves effect e to the nearest free point straight right, down, left or up,
// in steps of step pixels.
void PushEffectOutOfWalls(int e, int step);
// Puts the heroine on the first start tile (event code 34), scanning column by
// column; false when the area has none.
bool PlacePlayerAtStartTile();
void HoldRankDecay();
void SpawnMoneyDrops(int slot, int count);
void PlayDefeatBurst(int slot);
// A type-71 effect riding on the entity at offset (dx, dy), its values 7..9
// set to p1..p3; the effect slot or -1.
int SpawnAttachedEffect(int slot, int sound, double frequencyScale, int dx, int dy, int p1, int p2, int p3);
// Sprite size, body extents and contact box from scale and sizeUnit.
void SetBodyExtents(int slot);

// Degrees from the entity, from a point beside it or from a world point to
// the heroine (0 right, 90 down; 0 at the same point).
double GetAngleToPlayer(int slot);
double GetAngleToPlayerFromOffset(int slot, int dx, int dy);
double GetAngleToPlayerFromPoint(int x, int y);
// The world position at the centre of the view.
double GetScreenCentreX();
double GetScreenCentreY();
