// The motion operations every behaviour, the player control and the frame
// driver use on one entity slot: velocities that respect the entity's time
// scale, speed scale, stagger and knock-back, clamps, the jump, facing rules,
// the horizontal move with wall push-out, the action gate, the talk search,
// and a few world utilities. A slot outside the table changes nothing.
#pragma once

#include "entities/entities.h"

// Slots 0..3, the player side.
constexpr bool IsPlayerSlot(int slot) { return slot >= 0 && slot < PLAYER_SLOTS; }

// Velocities. Each divides v by motionDivisor first; the x members set
// moveTimer to 3.
void AddForwardVelocity(int slot, double v);
void SetForwardVelocity(int slot, double v);
void SetBackwardVelocity(int slot, double v);
void AddBackwardVelocity(int slot, double v);
void AddVelocityX(int slot, double v);
void AddVelocityY(int slot, double v);
void SetVelocityY(int slot, double v);

void ClampVelocity(int slot, double max);
void ClampVelocityX(int slot, double max);
void ClampVelocityY(int slot, double max);

void StartJump(int slot, double v);
void FaceScreenCentre(int slot);
void TurnAround(int slot);
void FacePlayer(int slot);
void FaceEntity(int slot, int other);
// Moves by dx (mirrored while knockDir is 1) and pushes the body back out of
// a wall it moved into, at most 192 pixels.
void MoveEntityX(int slot, double dx);
// Whether the entity may start an attack, an item or a spell now.
bool CanEntityAct(int slot);
// The first friendly character facing the slot whose talk box holds the
// heroine, or -1.
int FindTalkTarget(int slot);
void StartEntityTrail(int slot, int length, int red, int green, int blue);
void SetEntityMode(int slot, int mode);
void StartAction201(int slot);
void ResetActionClock(int slot);

// The item lying on the tile under world pixel (x, y); 0 outside the map.
int GetItemAt(int x, int y);
// A type-25 marker whose tag is a random 0..maxTag; 0 when there is none.
int PickRandomEffect25(int maxTag);
void SpawnAuraParticles(int slot);
// Removes from the loaded map every unbroken block of tile plane 1 whose
// picture code is key.
void OpenKeyBlocks(int slot, int key);
