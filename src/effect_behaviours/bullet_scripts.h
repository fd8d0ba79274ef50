// Scripted bullets (effect type 21): the words their pattern scripts are
// written in, and the chains the scripts are registered into.
//
// A pattern script is one compact function of a BulletStep, registered under
// its pattern id in one of six chains (RegisterPattern). Every step of a
// bullet runs chains 1 to 6 in order; in each chain the script of the
// bullet's pattern (read as the chain is entered) runs, if it has one. So a
// script that changes pattern hands the bullet on to the new id's scripts of
// the later chains in the same step.
//
// A script reads like its pattern's description, with the numbers literal:
//
//   // Brakes to a stop, turns on the heroine at step 40, then dives at her;
//   // walls destroy it.
//   void PatternN(BulletStep& s) {
//     if (s.b.age < 40) s.b.speed = std::max(0.0, s.b.speed - 0.5);
//     if (At(s.b.age, 40)) AimEffectAtPlayer(s.slot);
//     if (s.b.age > 40) s.b.speed += 0.3;
//     s.wallKillRadius = 1.0;
//   }
//   ...
//   RegisterPattern(3, N, PatternN);  // in the family's Register function
#pragma once

#include "core/math_random.h"
#include "core/timeline.h"
#include "effect_behaviours/effect_behaviours.h"
#include "effects/effects.h"

// One step of one bullet as its script sees it.
struct BulletStep {
  int slot;
  EffectRecord& b;
  EffectStep& step;
  // Above 0: walls destroy the bullet (probed at 11.52 times this many
  // pixels). 0 at the head of every step; most scripts that want it set 1.0.
  double wallKillRadius;
};
using PatternScript = void (*)(BulletStep& s);

constexpr int BULLET_CHAINS = 6;
// Registers a script under id in chain 1..6; refused (false, and a line on the
// standard error) for an id already in that chain or a chain out of range.
bool RegisterPattern(int chain, int id, PatternScript fn);
// The two scripts that stand alone between chains 4 and 5, each tested by
// itself, 22223422 before 22243422; other ids are refused.
bool RegisterStandAlonePattern(int id, PatternScript fn);
// The script of id in chain 1..6, or null.
PatternScript FindPatternScript(int chain, int id);

// The type-21 step: the head, the chains, the wall kill.
void UpdateScriptedBullet(int slot, EffectStep& step);

// ---- the words of the scripts ----

// A child of the bullet: a scripted bullet (type 21) at its position with
// its owner; every other argument keeps the spawn defaults of EffectArgs.
EffectArgs BulletFrom(const EffectRecord& b);
// A ring of n bullets: headings first, first + step, ... (args.angle is
// replaced); returns how many were made.
int SpawnRing(EffectArgs args, int n, double first, double step);
// Off screen by factor k (IsOnScreen(k, k) at its screen point): life 0.
void RemoveWhenOffScreen(EffectRecord& b, int k);
// Destroyed: life -128, so it bursts at the end of the step.
inline void Destroy(EffectRecord& b) { b.life = -128; }
// Terrain ahead along a heading: from the whole-pixel position, two steps of
// length pixels, each point truncated to whole pixels, each tested solid.
bool IsTerrainAlong(int slot, const EffectRecord& b, double heading, double length);
// Aiming at the heroine is AimEffectAtPlayer(s.slot) (core/math_random.h).
// An orb on its circle about the owner: at its heading, radius trunc(radius)
// from the owner's whole-pixel position, in whole pixels.
void PlaceAboutOwner(EffectRecord& b, const EntityRecord& owner, double radius);
// The ground below a boss-1012 pillar: from its whole-pixel y down in 5 px
// steps to the first solid point, at most 12800 (a bottomless column).
double FindPillarGround(int slot, const EffectRecord& b);
